#pragma once
// Unicred RS's CNAB 240 segments, which Unicred ES, derived from it, writes
// too: declared where both classes' factories lay them for their own slots.

#include "boleto/banks/UnicredRS/BancoUnicredRS.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Strings.h"

#include <array>
#include <string>

namespace qk::boleto {

namespace unicredrs240 {

using layout::C;
using layout::Propria;
using layout::Remessa;
using layout::RemessaField;
using layout::T;

// The segments are written for the Unicred layouts only.
inline const TQkBancoUnicredRS& U(const Remessa& r) { return static_cast<const TQkBancoUnicredRS&>(r.banco); }

inline std::string UnicredGuarantorKind(const TQkSacadoAvalista& a) {
    if (a.Pessoa == TQkPessoa::pJuridica) return "2";
    return a.CNPJCPF.empty() ? "0" : "1";
}

// The headers' account block carries the beneficiary's code, whole or refused; one without a code, the account.
inline std::string CodigoOuConta(const Remessa& r, int largura) {
    if (C(r).CodigoCedente.empty()) return layout::cnab240::AccountBlock(r);
    return r.banco.CodigoCedenteInteiro(static_cast<size_t>(largura), "nos cabeçalhos da remessa CNAB 240");
}
inline constexpr auto kHeaderArquivoRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(CodigoCedente, Text, "conta", 59, 14, CodigoOuConta(r, largura)),
});
inline constexpr auto kHeaderLoteRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(CodigoCedente, Text, "conta", 60, 14, CodigoOuConta(r, largura)),
});

inline constexpr auto kSegmentoPRows = std::to_array<RemessaField>({
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 23, 1, C(r).AgenciaDigito),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 36, 1, C(r).ContaDigito),
    QK_R_CONST("zero", 37, 1, "0"),
    Propria(QK_R_NUMBER_RIGHT("nosso numero e digito", 38, 11, layout::cnab240::NossoNumeroEDigito(r))),
    Propria(QK_R_BLANKS(49, 8)),
    Propria(QK_R_NUMBER("carteira", 57, 2, U(r).Carteira240(T(r)))),
    Propria(QK_R_BLANKS(59, 4)),
    QK_R_BLANKS(101, 6),
    Propria(QK_R_CONST("especie", 107, 1, "N")),
    Propria(QK_R_BLANKS(108, 1)),
    Propria(QK_R_BLANKS(119, 8)),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    QK_R_BLANKS(166, 15),
    // over 99 days is refused, never cut to its first two digits
    QK_R_NUMBER("dias de protesto", 222, 2,
                U(r).CodigoProtesto240(T(r)) == "3" ? "" : std::to_string(T(r).DiasDeProtesto())),
    QK_R_BLANKS(224, 4),
});

inline constexpr auto kSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("endereco do pagador", 74, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_NUMBER("CEP do pagador", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_BLANKS(210, 31),
});

inline constexpr auto kSegmentoRRows = std::to_array<RemessaField>({
    Propria(QK_R_BLANKS(18, 48)),
    Propria(QK_R_BLANKS(67, 8)),
    QK_R_NUMBER("multa", 75, 15, U(r).ValorMulta(T(r))),
    QK_R_BLANKS(90, 151),
});

} // namespace unicredrs240

// The class's CNAB 240 segments; Unicred ES, derived from it, writes them too.
inline constexpr layout::Registros240 TQkBancoUnicredRS::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, unicredrs240::kHeaderArquivoRows},
    .headerLote = {layout::cnab240::kLotHeader, unicredrs240::kHeaderLoteRows},
    .p = {layout::cnab240::kSegmentP, unicredrs240::kSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, unicredrs240::kSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, unicredrs240::kSegmentoRRows},
};

} // namespace qk::boleto
