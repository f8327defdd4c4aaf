#pragma once
// The occurrence kinds of a title: what a remittance asks of the bank and what
// a return file reports. Kinds are never stored; each bank translates them to
// and from its own codes.

#include <cstdint>
#include <string_view>

namespace qk::boleto {

enum class OccurrenceKind : uint16_t {
    RemessaRegistrar = 0,
    RemessaBaixar = 1,
    RemessaConcederAbatimento,
    RemessaCancelarAbatimento,
    RemessaAlterarVencimento,
    RemessaAlterarNumeroControle,
    RemessaProtestar,
    RemessaCancelarInstrucaoProtestoBaixa,
    RemessaCancelarInstrucaoProtesto,
    RemessaOutrasOcorrencias,
    Nenhum = 290,
};

// "Remessa Registrar", "Tipo Ocorrencia Nenhum", ...
std::string_view OccurrenceDescription(OccurrenceKind kind);

} // namespace qk::boleto
