#pragma once
// Bradesco's CNAB 240 segments, which MoneyPlus, derived from it, writes too:
// declared where both classes' factories lay them for their own slots.

#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>
#include <string>

namespace qk::boleto {

namespace bradesco240 {

using layout::Propria;
using layout::RemessaField;
using layout::T;

// The payer's CEP cut in its five and three digits; a CEP of any other length would repeat or lose digits.
inline std::string Cep(const TQkTitulo& t) {
    const std::string cep = OnlyDigits(t.Sacado.CEP);
    if (cep.empty()) return "00000   ";
    if (cep.size() != 8)
        throw std::runtime_error(NomeDoTitulo(t) + ": CEP do sacado inválido: " + t.Sacado.CEP);
    return cep;
}

inline constexpr auto kSegmentoPRows = std::to_array<RemessaField>({
    QK_R_BLANKS(37, 1),
    QK_R_CONST("cadastramento e documento", 59, 2, "11"),
    QK_R_TEXT("distribuicao", 62, 1, r.banco.CodigoResponEmissao(T(r))),
    QK_R_CONST("agencia cobradora", 101, 6, "000000"),
    QK_R_TEXT("uso da empresa", 196, 25, T(r).SeuNumero.empty() ? T(r).NumeroDocumento : T(r).SeuNumero),
    // 100 days or more do not fit: refused
    QK_R_FIELD(Number, "dias de protesto", 222, 2, T(r).ProtestoComDias() ? std::to_string(T(r).DiasDeProtesto()) : "0"),
    QK_R_FIELD(Number, "dias da baixa", 225, 3, T(r).BaixaAposVencimento() ? std::to_string(DaysBetween(T(r).Vencimento(), T(r).DataBaixa)) : "0"),
});

inline constexpr auto kSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("endereco do sacado", 74, 40, LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_TEXT("CEP do sacado", 129, 8, Cep(T(r))),
    Propria(QK_R_CONST("avalista", 154, 16, "0000000000000000")),
    QK_R_BLANKS(170, 40),
    QK_R_BLANKS(213, 28),
});

// A fixed fine is written as an amount with code "1"; a percentage with "2".
inline constexpr auto kSegmentoRRows = std::to_array<RemessaField>({
    Propria(QK_R_CONST("descontos 2 e 3", 18, 48, "000000000000000000000000000000000000000000000000")),
    QK_R_AMOUNT("multa", 75, 15, T(r).PercentualMulta > 0 ? Money::FromDouble(T(r).PercentualMulta) : Money()),
    QK_R_CONST("debito em conta", 200, 32, "0000000000000000 000000000000  3"),
});

} // namespace bradesco240

inline constexpr layout::Registros240 TQkBancoBradesco::kRegistros240{
    .p = {layout::cnab240::kSegmentP, bradesco240::kSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, bradesco240::kSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, bradesco240::kSegmentoRRows},
};

} // namespace qk::boleto
