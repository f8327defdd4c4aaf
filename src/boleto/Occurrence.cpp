/*
 * Gives the display text of an occurrence kind from a constant table searched by kind. The texts
 * are literals, so the returned view stays valid for the whole run.
 */
#include "boleto/Occurrence.h"

#include "dfe/runtime/CodeTable.h"

#include <array>

namespace qk::boleto {

namespace {
struct KindRow {
    OccurrenceKind value;
    std::string_view description;
};
// Keep the size equal to the number of rows: a larger one compiles and adds zeroed rows, which
// carry kind 0, RemessaRegistrar, with an empty text.
constexpr std::array<KindRow, 11> kKinds{{
    {OccurrenceKind::RemessaRegistrar, "Remessa Registrar"},
    {OccurrenceKind::RemessaBaixar, "Remessa Baixar"},
    {OccurrenceKind::RemessaConcederAbatimento, "Remessa Conceder Abatimento"},
    {OccurrenceKind::RemessaCancelarAbatimento, "Remessa Cancelar Abatimento"},
    {OccurrenceKind::RemessaAlterarVencimento, "Remessa Alterar Vencimento"},
    {OccurrenceKind::RemessaAlterarNumeroControle, "Remessa Alterar Numero Controle"},
    {OccurrenceKind::RemessaProtestar, "Remessa Protestar"},
    {OccurrenceKind::RemessaCancelarInstrucaoProtestoBaixa, "Remessa Cancelar Instrucao Protesto Baixa"},
    {OccurrenceKind::RemessaCancelarInstrucaoProtesto, "Remessa Cancelar Instrucao Protesto"},
    {OccurrenceKind::RemessaOutrasOcorrencias, "Remessa Outras Ocorrencias"},
    {OccurrenceKind::Nenhum, "Tipo Ocorrencia Nenhum"},
}};
} // namespace

std::string_view OccurrenceDescription(OccurrenceKind kind) {
    return codes::Column(kind, kKinds, &KindRow::description);
}

} // namespace qk::boleto
