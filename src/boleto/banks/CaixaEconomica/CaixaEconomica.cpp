/*
 * Builds Caixa's CNAB 400 and CNAB 240 remittance records, the barcode's free field and the
 * printed nosso número and agency texts, and feeds return files to the shared reader with Caixa's
 * own tables. The records are tables of positioned fields whose expressions run against one
 * Remessa, calling back into the bank class for values several records share. Two strings run
 * through nearly everything: the beneficiary code, six or seven digits wide, and the 17-digit
 * nosso número that starts with carteira and issuer. The layout versions decide the code's width
 * on each call, so they must be settled before anything is generated.
 */
#include "boleto/banks/CaixaEconomica/CaixaEconomica.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/CaixaEconomica/CaixaEconomicaCodigos.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The cast is unchecked, so these tables may only be run with a Remessa whose banco is a
// TQkCaixaEconomica; they are reached through this class's own record sets.
const TQkCaixaEconomica& CaixaEconomicaBank(const Remessa& r) { return static_cast<const TQkCaixaEconomica&>(r.banco); }

// Every kind of person other than pFisica takes the second code, so a new kind would be sent as a
// company.
std::string TipoInscricao(const Remessa& r, const char* fisica, const char* juridica) {
    return C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? fisica : juridica;
}

// The fifteen digits of the nosso número the records carry: zeros when the bank numbers the title.
std::string NossoNumero400(const Remessa& r) {
    // Only "11", carteira RG issued by the bank, gets zeros. "21", also issued by the bank, still
    // sends the digits the title holds.
    if (CaixaEconomicaBank(r).CodigoCarteiraEmissao(T(r)) == "11") return std::string(15, '0');
    // Drops the leading carteira-and-issuer pair, which has its own field at 57:
    // "14000000000000123" leaves "000000000000123".
    return CaixaEconomicaBank(r).NossoNumeroCompleto(T(r)).substr(2);
}
std::string NossoNumero240(const Remessa& r) {
    // The condition differs from the CNAB 400 one: a blank number gives the zeros, whoever issues
    // the boleto. The full number is built first, so a carteira other than RG or SR throws even
    // when the number is blank.
    const std::string nn = CaixaEconomicaBank(r).NossoNumeroCompleto(T(r)).substr(2);
    return Trim(T(r).NossoNumero()).empty() ? std::string(15, '0') : nn;
}

// Positions 18-27 of the 400 detail: the agency in its `agencia` places and the six-digit code, or the
// seven-digit code alone, zero-filled.
std::string CaixaEconomicaAgenciaCodigo(const Remessa& r, int agencia) {
    // Both forms feed the same ten places. Agency "0123" with code "123456" gives "0123123456",
    // while the seven-digit "1234567" goes without the agency and ends up as "0001234567".
    const std::string codigo = CaixaEconomicaBank(r).CodigoBeneficiario();
    return CaixaEconomicaBank(r).CodigoDeSeteDigitos()
               ? codigo
               : r.banco.AgenciaInteira(static_cast<size_t>(agencia), "na remessa CNAB 400") + codigo;
}

std::string Emissao400(const Remessa& r) {
    // Who issues is read here from the beneficiary's ResponEmissao, whereas the issuer digit of
    // CodigoCarteiraEmissao comes from the title's EmissaoPeloBanco. The two settings are
    // independent inputs to the same record.
    switch (C(r).ResponEmissao) {
    case TQkResponEmissao::tbCliEmite: return "20";
    case TQkResponEmissao::tbBancoEmite: return "11";
    default: break;
    }
    // An unsupported choice stops the remittance and names the title, so no file goes out with a
    // made-up issue code.
    throw std::runtime_error(NomeDoTitulo(T(r)) +
                             ": a Caixa só aceita no CNAB 400 boleto emitido pelo beneficiário ou pelo banco");
}

std::string Emissao240(const Remessa& r) {
    // CNAB 240 has codes for two more choices than CNAB 400, the reissue and no-reissue ones, so a
    // beneficiary set to either can send 240 but gets an exception in 400.
    switch (C(r).ResponEmissao) {
    case TQkResponEmissao::tbCliEmite: return "20";
    case TQkResponEmissao::tbBancoEmite: return "11";
    case TQkResponEmissao::tbBancoReemite: return "41";
    case TQkResponEmissao::tbBancoNaoReemite: return "50";
    default: break;
    }
    throw std::runtime_error(NomeDoTitulo(T(r)) +
                             ": a Caixa não tem código de emissão para boleto pré-emitido pelo banco");
}

// Positions 392-393: days to the protest, else to the write-off, else "99".
std::string Dias400(const TQkTitulo& t) {
    // Protest wins when a title has both dates. Due on the 10th with protest on the 15th gives
    // "5", even if a write-off date is also set. The field has two places, so the span must stay
    // within 99 days.
    if (t.ProtestoAposVencimento()) return std::to_string(DaysBetween(t.Vencimento(), t.DataProtesto()));
    if (t.BaixaAposVencimento()) return std::to_string(DaysBetween(t.Vencimento(), t.DataBaixa));
    return "99";
}

// The interest date counts only when there is interest to charge; otherwise the result is an empty
// date, which DataMulta400 tests before using it as its fallback.
DateTime DataMora(const TQkTitulo& t) { return Positive(t.ValorMoraJuros) ? t.DataMoraJuros : DateTime(); }

// Reaches the engine through kBancoCaixa's especies400; the codes are not consecutive, so they
// can't be derived from a row's place in the list.
constexpr EspecieRow kCaixaEspecies400[] = {{"DM", "01"}, {"NP", "02"}, {"DS", "03"},
                                            {"NS", "05"}, {"LC", "06"}, {"OU", "09"}};

// With a positive discount, kinds 2 to 6 pass through as their own digit and all others become
// "1": kind 4 gives "4", kinds 0 and 9 give "1". Without a discount the answer is "0" whatever the
// kind.
std::string CodigoDesconto400(const TQkTitulo& t) {
    if (!Positive(t.ValorDesconto)) return "0";
    return t.TipoDesconto >= 2 && t.TipoDesconto <= 6 ? std::to_string(t.TipoDesconto) : "1";
}

// Three outcomes: zeros for no discount, the date itself when it is later than 1 January 2000, and
// "777777" for a discount with no usable date. Dates up to and including that day count as not
// filled in.
std::string DataDesconto400(const TQkTitulo& t) {
    if (!Positive(t.ValorDesconto)) return "000000";
    return !t.DataDesconto.IsEmpty() && t.DataDesconto > DateTime::FromDate(2000, 1, 1)
               ? FormatDateTime("ddmmyy", t.DataDesconto)
               : "777777";
}

// A fine without its own date borrows the interest date, and that one exists only when interest is
// charged. A 2% fine with neither date therefore sends "000000", the same text as no fine at all.
std::string DataMulta400(const TQkTitulo& t) {
    if (t.PercentualMulta <= 0) return "000000";
    if (!t.DataMulta.IsEmpty()) return FormatDateTime("ddmmyy", t.DataMulta);
    const DateTime mora = DataMora(t);
    return mora.IsEmpty() ? "000000" : FormatDateTime("ddmmyy", mora);
}

// CNAB 400 wants the fine as an amount, so the percentage is applied to the document's value: 2%
// of 150.00 is 300.00 / 100 = 3.00. Multiplying before dividing keeps the cents from being rounded
// away early. Segment R of CNAB 240 sends the percentage itself instead.
Money ValorMulta(const TQkTitulo& t) {
    return t.ValorDocumento().Mul(Money::FromDouble(t.PercentualMulta), RoundMode::HalfEven).Div(Money::FromInt(100), RoundMode::HalfEven);
}

// The comma and the spaces are always written, even around empty parts, and they count towards the
// 40 places of the address field.
std::string CaixaEconomicaEndereco400(const TQkSacado& s) {
    return Trim(s.Logradouro) + ", " + Trim(s.Numero) + " " + Trim(s.Complemento);
}

// The rows cover the record's 400 places without a gap, so widening one means moving its
// neighbours. The version text at 101 follows the same test as the code's width: "007" goes with a
// seven-digit code, blanks with a six-digit one.
constexpr auto kCaixaEconomicaHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_AGENCIA("agencia", 27, 4, "na remessa CNAB 400"),
    QK_R_DO_CEDENTE(CodigoCedente, Text, "codigo do beneficiario", 31, 7, CaixaEconomicaBank(r).CodigoBeneficiario()),
    QK_R_BLANKS(38, 9),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_CONST("numero do banco", 77, 3, "104"),
    QK_R_CONST("nome do banco", 80, 15, "C ECON FEDERAL"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_TEXT("versao", 101, 3, CaixaEconomicaBank(r).CodigoDeSeteDigitos() ? "007" : ""),
    QK_R_BLANKS(104, 286),
    QK_R_NUMBER("numero da remessa", 390, 5, std::to_string(r.numeroRemessa)),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// Several columns are only meaningful together and must be changed together: the interest date at
// 78 with its amount at 161, the discount's code, date and amount at 84, 174 and 180, the fine's
// date and amount at 352 and 358. Instruction 1 at 157 is "01" exactly when Dias400 at 392 gives
// the days to protest; otherwise it is "02", with the write-off days or "99".
constexpr auto kCaixaEconomicaDetail = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, TipoInscricao(r, "01", "02")),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    // the places of a six-digit code; a seven-digit one takes the agency's last place too, after three zeros
    QK_R_AGENCIA_E(CodigoCedente, "agencia e codigo do beneficiario", 18, 10, 4, CaixaEconomicaAgenciaCodigo(r, agencia)),
    QK_R_NUMBER("emissao e entrega", 28, 2, Emissao400(r)),
    QK_R_CONST("taxa de permanencia", 30, 2, "00"),
    QK_R_TEXT("uso da empresa", 32, 25, T(r).SeuNumero),
    QK_R_NUMBER("carteira e emissao", 57, 2, CaixaEconomicaBank(r).CodigoCarteiraEmissao(T(r))),
    QK_R_NUMBER("nosso numero", 59, 15, NossoNumero400(r)),
    QK_R_BLANKS(74, 4),
    QK_R_DATE6("data dos juros", 78, DataMora(T(r))),
    QK_R_TEXT("codigo do desconto", 84, 1, CodigoDesconto400(T(r))),
    QK_R_BLANKS(85, 22),
    QK_R_CONST("carteira", 107, 2, "01"),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "104"),
    QK_R_CONST("agencia cobradora", 143, 5, "00000"),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, T(r).Aceite == 0 ? "A" : "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_TEXT("instrucao 1", 157, 2, T(r).ProtestoAposVencimento() ? "01" : "02"),
    QK_R_CONST("instrucao 2", 159, 2, "00"),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_TEXT("data do desconto", 174, 6, DataDesconto400(T(r))),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo de inscricao do pagador", 219, 2, T(r).Sacado.Pessoa == TQkPessoa::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 275, 40, CaixaEconomicaEndereco400(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_NUMBER("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, Trim(T(r).Sacado.Cidade)),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("data da multa", 352, 6, DataMulta400(T(r))),
    QK_R_AMOUNT("valor da multa", 358, 10, ValorMulta(T(r))),
    QK_R_TEXT("sacador avalista", 368, 22, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_NUMBER("instrucao 3", 390, 2, Trim(T(r).Instrucao3)),
    QK_R_NUMBER("dias de protesto ou devolucao", 392, 2, Dias400(T(r))),
    QK_R_CONST("moeda", 394, 1, "1"),
    QK_R_SEQ,
});

// N counts message lines from 1, as the field names do, while LinhaDe is asked from 0. Each line
// takes 40 places; the CNAB 400 message record and the CNAB 240 segment S both use it.
#define QK_MSG(N, POS) QK_R_TEXT("mensagem " #N, POS, 40, LinhaDe(T(r).Mensagem, N - 1))
// Repeats the detail's carteira and nosso número at the same columns, 57 to 73. Here the agency
// and the code have separate fields, so a seven-digit code doesn't displace the agency as it does
// in the detail. Six lines of 40 places run from 143 to 382.
constexpr auto kCaixaEconomicaMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_TEXT("tipo de inscricao", 2, 2, TipoInscricao(r, "01", "02")),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 400"),
    QK_R_DO_CEDENTE(CodigoCedente, Text, "codigo do beneficiario", 22, 7, CaixaEconomicaBank(r).CodigoBeneficiario()),
    QK_R_BLANKS(29, 28),
    QK_R_NUMBER("carteira e emissao", 57, 2, CaixaEconomicaBank(r).CodigoCarteiraEmissao(T(r))),
    QK_R_NUMBER("nosso numero", 59, 15, NossoNumero400(r)),
    QK_R_BLANKS(74, 33),
    QK_R_CONST("carteira", 107, 2, "01"),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_BLANKS(111, 29),
    QK_R_CONST("banco", 140, 3, "104"),
    QK_MSG(1, 143), QK_MSG(2, 183), QK_MSG(3, 223), QK_MSG(4, 263), QK_MSG(5, 303), QK_MSG(6, 343),
    QK_R_BLANKS(383, 12),
    QK_R_SEQ,
});

// ---- CNAB 240 ----

std::string TipoPessoa(const TQkSacado& s) { return s.Pessoa == TQkPessoa::pJuridica ? "2" : "1"; }

// Caixa refuses a write-off without its days (43): without a write-off date the title is not written off.
std::string CaixaEconomicaCodigoBaixa(const TQkTitulo& t) { return t.BaixaAposVencimento() ? "1" : "2"; }

// Segment S: message lines 1 and 2 in one text, or lines 3 to 7 when segment R carries 1 and 2.
std::string DuasLinhas(const TQkTitulo& t) {
    // Needs at least one line, as it reads the first without a test. SegmentoS240DoTitulo ensures
    // that by choosing no segment S for an empty message. Lines "A" and "B" give "A / B".
    return t.Mensagem.size() == 1 ? t.Mensagem[0] : t.Mensagem[0] + " / " + t.Mensagem[1];
}
bool MuitasLinhas(const TQkTitulo& t) { return t.Mensagem.size() >= 3; }

// Lists only the columns where Caixa departs from the base header; a column without a row here,
// such as 53 to 58, is left to cnab240::kFileHeader.
constexpr auto kFileHeader240Rows = std::to_array<RemessaField>({
    QK_R_ZEROS(33, 20),
    QK_R_DO_CEDENTE(CodigoCedente, NumberRight, "codigo do beneficiario", 59, 7, CaixaEconomicaBank(r).CodigoBeneficiario()),
    QK_R_ZEROS(66, 7),
    QK_R_CONST("nome do banco", 103, 30, "CAIXA ECONOMICA FEDERAL"),
    QK_R_BLANKS(172, 20),
    QK_R_TEXT("situacao do arquivo", 192, 20, r.boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"),
    QK_R_BLANKS(212, 29),
});

// The code appears twice, with seven places at 34 and only six at 60, so a seven-digit code can't
// be held whole in the second. The agency takes five places here, against four in CNAB 400.
constexpr auto kCaixaEconomicaLotHeader240Rows = std::to_array<RemessaField>({
    QK_R_CONST("zeros", 12, 2, "00"),
    QK_R_DO_CEDENTE(CodigoCedente, NumberRight, "codigo do beneficiario", 34, 7, CaixaEconomicaBank(r).CodigoBeneficiario()),
    QK_R_ZEROS(41, 13),
    QK_R_AGENCIA("agencia", 54, 5, "na remessa CNAB 240"),
    QK_R_SE_COUBER(CodigoCedente, "codigo do convenio", 60, 6, CaixaEconomicaBank(r).CodigoBeneficiario()),
    QK_R_ZEROS(66, 8),
});

// Columns 41 to 57 are the 17 digits of NossoNumeroCompleto, split after the second. The company's
// own reference falls back to the document number when SeuNumero is empty, which the CNAB 400
// detail doesn't do. The protest days at 222 are 0 unless ProtestoComDias holds, the same test
// that picks CodigoProtesto240's code.
constexpr auto kCaixaEconomicaSegmentPRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(CodigoCedente, NumberRight, "codigo do beneficiario", 24, 7, CaixaEconomicaBank(r).CodigoBeneficiario()),
    Propria(QK_R_ZEROS(31, 10)),
    Propria(QK_R_NUMBER("carteira e emissao", 41, 2, CaixaEconomicaBank(r).CodigoCarteiraEmissao(T(r)))),
    Propria(QK_R_NUMBER("nosso numero", 43, 15, NossoNumero240(r))),
    // every title of the simple kind and book-entry
    Propria(QK_R_CONST("carteira", 58, 1, "1")),
    QK_R_CONST("tipo de documento", 60, 1, "2"),
    Propria(QK_R_NUMBER("emissao e entrega", 61, 2, Emissao240(r))),
    QK_R_TEXT("numero do documento", 63, 11, T(r).NumeroDocumento),
    QK_R_BLANKS(74, 4),
    QK_R_ZEROS(101, 6),
    QK_R_TEXT("uso da empresa", 196, 25, T(r).SeuNumero.empty() ? T(r).NumeroDocumento : T(r).SeuNumero),
    QK_R_NUMBER("prazo de protesto", 222, 2, std::to_string(T(r).ProtestoComDias() ? T(r).DiasDeProtesto() : 0)),
    QK_R_TEXT("codigo de baixa", 224, 1, CaixaEconomicaCodigoBaixa(T(r))),
});

// Column 210 depends on the file layout: blanks for version 50, the constructor's default, and
// "000" for all others.
constexpr auto kCaixaEconomicaSegmentQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, TipoPessoa(T(r).Sacado)),
    QK_R_TEXT("endereco do pagador", 74, 40,
            LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_NUMBER("CEP do pagador", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("banco correspondente", 210, 3, r.banco.LayoutVersaoArquivo == 50 ? "" : "000"),
    QK_R_BLANKS(213, 28),
});

// The fine goes out as a percentage held in a money value, so 2% is written as 2.00, not as a
// share of the document. Message lines appear here only from three lines up; shorter messages
// travel whole in segment S.
constexpr auto kCaixaEconomicaSegmentRRows = std::to_array<RemessaField>({
    Propria(QK_R_ZEROS(18, 48)),
    QK_R_AMOUNT("multa", 75, 15, T(r).PercentualMulta > 0 ? Money::FromDouble(T(r).PercentualMulta) : Money()),
    QK_R_BLANKS(90, 10),
    QK_R_TEXT("mensagem 1", 100, 40, MuitasLinhas(T(r)) ? T(r).Mensagem[0] : ""),
    QK_R_TEXT("mensagem 2", 140, 40, MuitasLinhas(T(r)) ? T(r).Mensagem[1] : ""),
    QK_R_TEXT("e-mail do pagador", 180, 50, T(r).Sacado.Email),
    QK_R_BLANKS(230, 11),
});

// Lines 1 and 2 in one text, printing kind 2.
constexpr auto kSegmentS2Rows = std::to_array<RemessaField>({
    QK_R_CONST("tipo de impressao", 18, 1, "2"),
    QK_R_CONST("linha", 19, 2, "00"),
    RemessaField{.name = "mensagem", .pos = 21, .size = 140, .kind = Kind::Text,
                 .text = [](const Remessa& r) {
                     const std::string m = DuasLinhas(T(r));
                     // The length counts characters, not bytes, so accents don't use up extra
                     // places. The separator counts too: two lines of 70 make 143 and are refused
                     // rather than cut.
                     if (Utf8Length(m) > 140) throw layout::FieldTooLong("segmento S", "mensagem", 140, m);
                     return m;
                 }},
    QK_R_CONST("zeros", 161, 2, "00"),
    QK_R_BLANKS(163, 78),
});

// Lines 3 to 7 of the message; lines 1 and 2 ride in segment R.
constexpr auto kSegmentS3Rows = std::to_array<RemessaField>({
    QK_MSG(3, 19), QK_MSG(4, 59), QK_MSG(5, 99), QK_MSG(6, 139), QK_MSG(7, 179),
});

// The lot's count leaves out its own header and trailer, hence the 2: six records counted give 8.
constexpr auto kCaixaEconomicaLotTrailer240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_ZEROS(47, 46),
    QK_R_BLANKS(93, 148),
});

// Adds the file's header and trailer to the lot's two, so six records counted give 10. The total
// comes from a single lot, so it holds only for files with one.
constexpr auto kFileTrailer240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros", 24, 6, std::to_string(r.lote->registros + 4)),
    QK_R_BLANKS(30, 211),
});

#undef QK_MSG


} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
// six digits, as its free field's and CNAB 400 detail's rows carry it: seven only with the layout
// versions of the free field's other form, which the engine's check takes (`LarguraCodigoCedente`)
constexpr NecessidadeBanco kNecessidadesCaixa[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 6},
};
// These are the same two values CodigoCarteiraEmissao accepts; one added here alone would still
// throw there.
constexpr const char* kCarteirasCaixa[] = {"RG", "SR"};

// The nosso número's digits the free field takes from `de`, as wide as its row.
#define QK_CAIXA_NN(NOME, POS, SIZE, DE)                                                                    \
    QK_L_EXATO(NOME, POS, SIZE, CaixaEconomicaBank(r).NossoNumeroCompleto(T(r)).substr(DE, largura))
// The offsets index the 17-digit number: carteira at 0, issuer at 1, the fifteen digits from 2.
// For "14000000000000123" the pieces are "000", "1", "000", "4" and "000000123". The positions
// stay the same for both code forms because each form fills seven places before them.
#define QK_CAIXA_NOSSO_NUMERO                                                                                \
    QK_CAIXA_NN("nosso numero 3 a 5", 8, 3, 2), QK_CAIXA_NN("carteira", 11, 1, 0),                           \
        QK_CAIXA_NN("nosso numero 6 a 8", 12, 3, 5), QK_CAIXA_NN("emissao", 15, 1, 1),                       \
        QK_CAIXA_NN("nosso numero 9 a 17", 16, 9, 8)
// The free field before its check digit: the six-digit code and its digit, or the seven-digit code,
// then the nosso número's digits interleaved with the carteira and the issuer.
constexpr auto kCaixaCampoLivreSeis = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do beneficiario", 1, 6,
                    r.banco.CodigoCedenteInteiro(largura, "no boleto nem nas remessas")),
    QK_L_EXATO("digito do codigo", 7, 1, CaixaEconomicaBank(r).DigitoCodigoBeneficiario()),
    QK_CAIXA_NOSSO_NUMERO,
});
// The seventh digit of the code takes the place that the check digit has in the six-digit form, so
// this form carries no digit for the code.
constexpr auto kCaixaCampoLivreSete = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do beneficiario", 1, 7,
                    r.banco.CodigoCedenteInteiro(largura, "no boleto nem nas remessas")),
    QK_CAIXA_NOSSO_NUMERO,
});
#undef QK_CAIXA_NOSSO_NUMERO
#undef QK_CAIXA_NN
// Both forms must fill exactly 24 places, because CampoLivre appends the 25th itself. A gap or an
// overlap in the rows stops the build.
static_assert(layout::Tiles(kCaixaCampoLivreSeis, 24) && layout::Tiles(kCaixaCampoLivreSete, 24));
// The agency the boleto prints, in four of the CNAB 240's five places.
constexpr auto kCaixaAgenciaImpressa = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(Agencia, "agencia", 1, 4, r.banco.AgenciaInteira(largura, "no boleto")),
});
} // namespace

// These rows also serve as measures: CodigoBeneficiario, LarguraCodigoCedente and the printed
// agency read their widths from them, so resizing a row here changes the code in the remittance
// records too.
constexpr layout::CampoLivre TQkCaixaEconomica::kCampoLivre{
    .campos = kCaixaCampoLivreSeis, .outro = kCaixaCampoLivreSete, .boleto = kCaixaAgenciaImpressa};

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
namespace {
constexpr layout::Camada240 kCaixaEconomicaSegmentosS[] = {{layout::cnab240::kSegmentS, kSegmentS2Rows},
                                                          {layout::cnab240::kSegmentS, kSegmentS3Rows}};
} // namespace

constexpr layout::Registros240 TQkCaixaEconomica::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kFileHeader240Rows},
    .headerLote = {layout::cnab240::kLotHeader, kCaixaEconomicaLotHeader240Rows},
    .p = {layout::cnab240::kSegmentP, kCaixaEconomicaSegmentPRows},
    .q = {layout::cnab240::kSegmentQ, kCaixaEconomicaSegmentQRows},
    .r = {layout::cnab240::kSegmentR, kCaixaEconomicaSegmentRRows},
    .s = kCaixaEconomicaSegmentosS,
    .trailerLote = {layout::cnab240::kLotTrailer, kCaixaEconomicaLotTrailer240Rows},
    .trailerArquivo = {layout::cnab240::kFileTrailer, kFileTrailer240Rows},
};

// A title gives one detail record, plus a message record after it only when it has message lines.
constexpr layout::Registro400 kCaixaTitulo400[] = {
    {.registro = {.campos = kCaixaEconomicaDetail}},
    {.registro = {.campos = kCaixaEconomicaMensagem, .nome = "mensagem"}, .quando = [](const Remessa& r) { return !T(r).Mensagem.empty(); }},
};
constexpr layout::Registros400 TQkCaixaEconomica::kRegistros400{.header = {.campos = kCaixaEconomicaHeader},
                                                                .titulo = kCaixaTitulo400};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoCaixa{
    .tipo = TQkTipoCobranca::cobCaixaEconomica, .numero = 104, .make = &Fabrica<TQkCaixaEconomica>,
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoAgencia = true,
    .nomeNaTela = "Caixa Econômica Federal", .feminino = true, .necessidades = kNecessidadesCaixa,
    .carteiras = kCarteirasCaixa, .especies400 = kCaixaEspecies400, .especies240 = kEspeciesCnab240,
    .tamanhoAgencia = 5, .tamanhoCarteira = 2};
// Gives only the kind and the missing agency digit; the remaining fields keep BancoRow's defaults.
extern constexpr BancoRow kBancoCaixaSicob{
    .tipo = TQkTipoCobranca::cobCaixaSicob, .semDigitoAgencia = true};

// The values set here are defaults for the six-digit code; choosing other layout versions
// afterwards is what switches the class to the seven-digit form. Segment R is always written
// because three or more message lines depend on it.
TQkCaixaEconomica::TQkCaixaEconomica(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    TextoLocalPagamento = "Preferencialmente nas Casas Lotéricas até o valor limite";
    Digito = 0;
    Nome = "Caixa Economica Federal";
    // Must match the 15 places NossoNumeroCompleto pads to, since the slices taken from that
    // number assume its length.
    TamanhoMaximoNossoNum = 15;
    LayoutVersaoArquivo = 50;
    LayoutVersaoLote = 30;
    CodigosMoraAceitos = "123";
    OrientacoesBanco = {"SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                        "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                        "Ouvidoria: 0800 725 7474 - " + std::string(caixa::kEnderecoWeb)};
    Codigos = caixa::Codigos();
}

// Version 107 counts only together with lot version 67, while version 7 is enough alone. File 107
// with lot 30 therefore still means six digits.
bool TQkCaixaEconomica::CodigoDeSeteDigitos() const {
    return (LayoutVersaoArquivo == 107 && LayoutVersaoLote == 67) || LayoutVersaoArquivo == 7;
}

// The six-digit form returns 0 rather than 6; its six places are stated in kNecessidadesCaixa.
int TQkCaixaEconomica::LarguraCodigoCedente() const {
    return CodigoDeSeteDigitos() ? layout::LarguraDe(kCampoLivre.outro, layout::DoCedente::CodigoCedente) : 0;
}

std::string TQkCaixaEconomica::CodigoBeneficiario() const {
    return CodigoCedenteInteiro(
        layout::LarguraDe(CodigoDeSeteDigitos() ? kCampoLivre.outro : kCampoLivre.campos, layout::DoCedente::CodigoCedente),
        "no boleto nem nas remessas");
}

// For "123457" the sum from the right is 7x9 + 5x8 + 4x7 + 3x6 + 2x5 + 1x4 = 163, which leaves 9
// when divided by 11. "123451" sums to 109, which leaves 10, so its digit is 0. The remainder is
// used directly, not subtracted from 11.
int TQkCaixaEconomica::DigitoModulo11(std::string_view texto) {
    return WeightedModulus(texto, 9, 2, kMod11Remainder).digit;
}

std::string TQkCaixaEconomica::DigitoCodigoBeneficiario() const {
    return std::to_string(DigitoModulo11(CodigoBeneficiario()));
}

// The carteira must match exactly, so "rg" is refused. The records, the free field and the printed
// number all pass through here, and an invalid carteira stops each of them.
std::string TQkCaixaEconomica::CodigoCarteiraEmissao(const TQkTitulo& t) const {
    const char emissor = t.EmissaoPeloBanco ? '1' : '4';
    if (t.Carteira() == "RG") return std::string("1") + emissor;
    if (t.Carteira() == "SR") return std::string("2") + emissor;
    throw std::runtime_error("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
}

// Punctuation is dropped before padding: "12-3" in carteira RG, issued by the beneficiary, gives
// "14000000000000123". Callers cut this string at fixed offsets, so its first two characters must
// remain the carteira and the issuer.
std::string TQkCaixaEconomica::NossoNumeroCompleto(const TQkTitulo& t) const {
    return CodigoCarteiraEmissao(t) + PadLeft(OnlyDigits(t.NossoNumero()), 15, '0');
}

// The digit covers the carteira and the issuer as well, so changing either one changes it even
// when the number stays the same.
std::string TQkCaixaEconomica::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    return std::to_string(DigitoModulo11(NossoNumeroCompleto(t)));
}

std::string TQkCaixaEconomica::TextoNossoNumero(const TQkTitulo& t) {
    return NossoNumeroCompleto(t) + "-" + CalcularDigitoNossoNumero(t);
}

// Agency 0123 and code 123456 print as "0123/123456-0"; the digit is the code's alone and doesn't
// take in the agency.
std::string TQkCaixaEconomica::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return AgenciaInteira(layout::LarguraDe(kCampoLivre.boleto, layout::DoCedente::Agencia), "no boleto") + "/" +
           Cedente().CodigoCedente + "-" + DigitoCodigoBeneficiario();
}

// Returns "A" for 0 and "N" for everything else, never "S", in line with column 150 of the CNAB
// 400 detail.
std::string TQkCaixaEconomica::CodigoAceiteSN(const TQkTitulo& t) const { return t.Aceite == 0 ? "A" : "N"; }

// The check digit is taken over the 24 places already written, including the code's own digit in
// the six-digit form, so it must come last.
std::string TQkCaixaEconomica::CampoLivre(const TQkTitulo& t) {
    const std::string livre = EscreveCampoLivre(CodigoDeSeteDigitos() ? kCampoLivre.outro : kCampoLivre.campos, t);
    return livre + std::to_string(DigitoModulo11(livre));
}

std::string TQkCaixaEconomica::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return caixa::Motivo(LayoutArquivo(), tipo, motivo);
}

std::string TQkCaixaEconomica::TextoCodigoMora(const TQkTitulo& t) const { return CodigoMoraInformado(t); }

std::string TQkCaixaEconomica::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoDaMulta(t); }

std::string TQkCaixaEconomica::CodigoTipoAvalista(const TQkTitulo& t) const {
    return TipoInscricaoAvalista(t.Sacado.SacadoAvalista);
}

// Returns -1 for no segment S, otherwise the index into kCaixaEconomicaSegmentosS: two lines give
// 0, three give 1. The limit of seven is the two lines in segment R plus the five in segment S.
int TQkCaixaEconomica::SegmentoS240DoTitulo(const TQkTitulo& t) const {
    if (t.Mensagem.empty()) return -1;
    // lines 1 and 2 ride in segment R when there are more; seven is all the records hold
    RecusarMensagemLonga(t, 7, "a Caixa");
    return MuitasLinhas(t) ? 1 : 0;
}

// Both return readers share LerArquivoRetorno and differ only in the table they hand it, so a
// change to one layout's columns belongs in that table.
void TQkCaixaEconomica::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, caixa::Retorno400());
}

void TQkCaixaEconomica::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, caixa::Retorno240());
}

// Goes with the days in segment P: "1" comes with the title's protest days, "3" with 0.
std::string TQkCaixaEconomica::CodigoProtesto240(const TQkTitulo& t) const { return t.ProtestoComDias() ? "1" : "3"; }

// CNAB 240 uses one digit here, where the CNAB 400 records use "01" and "02".
std::string TQkCaixaEconomica::CodigoTipoInscricao() const {
    return Cedente().TipoInscricao() == TQkPessoaCedente::pFisica ? "1" : "2";
}

} // namespace qk::boleto
