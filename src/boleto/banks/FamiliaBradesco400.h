/*
 * Describes one 400-character title record as a table: each row gives a field's place, its width
 * and the expression that fills it from the title, the beneficiary or the bank. Nosso número,
 * occurrence, issue, species and instruction codes are asked of `r.banco`, so the same rows serve
 * another bank of the pattern that answers them its own way. The layout is proved at compile time.
 */
#pragma once
// Bradesco's CNAB 400 detail record. The banks of its pattern (Cresol SC/RS,
// Uniprime, Uniprime Norte do Paraná) lay only their own fields over it (`layout::Overlay`).

#include "boleto/BancoClass.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Strings.h"

#include <array>
#include <string>

namespace qk::boleto::bradesco400 {

using layout::C;
using layout::T;

// Nosso número and its digit come from two calls to `NossoNumeroRemessa`, so that method must give
// the same answer both times. The account digit keeps one character: "12" is written "1", and a
// blank one "0". A discount date before 2000 counts as no date. Only the first message line goes
// out.
inline constexpr auto kDetalhe = std::to_array<layout::RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_CONST("debito automatico", 2, 20, "00000000000000000000"),
    QK_R_FIELD(Number, "carteira", 22, 3, Trim(T(r).Carteira())),
    // the check takes them in these places, before any record
    layout::Leva(layout::DoCedente::Agencia, QK_R_FIELD(Number, "agencia", 25, 5, OnlyDigits(C(r).Agencia()))),
    layout::Leva(layout::DoCedente::Conta, QK_R_FIELD(Number, "conta", 30, 7, OnlyDigits(C(r).Conta()))),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 37, 1, Trim(C(r).ContaDigito).empty() ? "0" : Trim(C(r).ContaDigito).substr(0, 1)),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_CONST("banco do debito", 63, 3, "000"),
    QK_R_TEXT("codigo da multa", 66, 1, T(r).PercentualMulta > 0 ? "2" : "0"),
    QK_R_AMOUNT("percentual da multa", 67, 4, PercentualDaMulta(T(r))),
    QK_R_FIELD(Number, "nosso numero", 71, 11, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_TEXT("digito do nosso numero", 82, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_AMOUNT("desconto por dia", 83, 10, T(r).DescontoPorDia),
    QK_R_TEXT("emissao", 93, 1, r.banco.CodigoEmissao(T(r))),
    QK_R_BLANKS(94, 12),
    QK_R_CONST("rateio", 106, 1, "2"),
    QK_R_BLANKS(107, 2),
    QK_R_FIELD(Number, "ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco e agencia cobradora", 140, 8, "00000000"),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    // instructions and protest days; a protest of 100 days or more does not fit and is refused
    QK_R_FIELD(Number, "instrucoes", 157, 4, r.banco.CodigosInstrucao(T(r))),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, T(r).DataDesconto < DateTime::FromDate(2000, 1, 1) ? DateTime() : T(r).DataDesconto),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_SACADO400,
    QK_R_TEXT("endereco do sacado", 275, 40, LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_TEXT("mensagem curta", 315, 12, T(r).Sacado.MensagemCurta),
    QK_R_TEXT("CEP do sacado", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("mensagem", 335, 60, T(r).Mensagem.empty() ? std::string() : T(r).Mensagem.front()),
    QK_R_FIELD(Number, "sequencial", 395, 6, std::to_string(r.sequencia)),
});

// The rows must meet end to end: the title's value starts at 127 and takes 13, so the next starts
// at 140. Widen one row without moving those after it and the build stops.
static_assert(layout::Tiles(kDetalhe, 400));

} // namespace qk::boleto::bradesco400
