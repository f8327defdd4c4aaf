// Banrisul's CNAB 240 remittance: its headers, the segments P, Q and R (R
// only for a fine) and the batch trailer. File version 103 on (and batch
// version 60 on, for the trailer) changes a few fields in place.

#include "boleto/banks/Banrisul/Banrisul.h"

#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// Supplies what this bank changes in the common CNAB 240 records: six tables of field rows, which
// kRegistros240 pairs with the shared table of the same record. A row takes its value from the
// title, the beneficiary or the bank object, through small functions where a choice or a
// calculation is needed. Some of those functions throw on a value that is too long or not
// accepted, so the record is refused instead of having its columns shifted. The file version,
// tested here, picks between two forms of several fields.
bool VersaoB(const Remessa& r) { return r.banco.LayoutVersaoArquivo >= 103; }
// A one-character digit field: its first character, or a blank.

// Positions 221-223: "1" and the days from the due date to the protest, "000" without one.
std::string Banrisul240Protesto(const Remessa& r) {
    const TQkTitulo& t = T(r);
    // Tested before the dates: with this code the newer version writes "300" even when the title
    // also has a protest date.
    if (VersaoB(r) && t.CodigoNegativacao == 3) return "300";
    if (t.DataProtesto().IsEmpty() || t.Vencimento().IsEmpty()) return "000";
    // Five days become "05" and then "105". A hundred days or more take three digits and are
    // refused, since two columns remain after the "1".
    const std::string dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataProtesto())), 2, '0');
    if (dias.size() > 2) throw layout::FieldTooLong("segmento P", "dias de protesto", 2, dias);
    // A protest on the due date itself counts zero days and is written like no protest at all.
    return dias == "00" ? "000" : "1" + dias;
}

// Position 224: the title's write-off code, or "1" when it is written off after its due date.
std::string Banrisul240CodigoBaixa(const TQkTitulo& t) {
    const std::string codigo = Trim(t.Instrucao2);
    // The untrimmed text is tested: a field never filled in falls back on BaixaAposVencimento,
    // while one holding just blanks asks for a blank and skips that fallback.
    if (t.Instrucao2.empty()) {
        const bool depois = t.BaixaAposVencimento();
        return depois ? "1" : " ";
    }
    if (codigo.empty()) return " ";
    if (codigo == "0" || codigo == "1" || codigo == "2") return codigo;
    throw std::runtime_error(NomeDoTitulo(t) + ": Código de Baixa/Devolução informado incorretamente!");
}

std::string Banrisul240DiasBaixa(const TQkTitulo& t) {
    // Without both dates there is no count, and the result is empty text, not "000".
    if (t.DataBaixa.IsEmpty() || t.Vencimento().IsEmpty()) return {};
    const std::string dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataBaixa)), 3, '0');
    // 30 days give "030"; 1000 days need a fourth column and throw.
    if (dias.size() > 3) throw layout::FieldTooLong("segmento P", "dias para baixa", 3, dias);
    return dias;
}

std::string Contrato(const Remessa& r) {
    // Empty before file version 103. From then on the title's kind picks the number, and kinds
    // without a case stay empty.
    if (!VersaoB(r)) return {};
    switch (T(r).CaracTitulo) {
    case TQkCaracTitulo::tcSimples: return "805076";
    case TQkCaracTitulo::tcDescontada: return "603015";
    default: return {};
    }
}

// The fine as an amount: the title's percentage of its value, cut (never rounded) to the cent.
// One that does not fit the field's fifteen digits is refused, never wrapped.
Money Banrisul240Multa(const TQkTitulo& t) {
    // Raw amounts count ten-thousandths, so dividing by 10000 gives cents: 123.45 is 1234500, and
    // at 2 % yields 246.9 cents.
    const auto centesimos = static_cast<long double>(t.ValorDocumento().Raw()) * t.PercentualMulta / 10000.0L;
    // Must precede the cast, because converting a long double too large for int64_t is undefined.
    // Written as a negation, it also refuses a NaN.
    if (!(centesimos < 1e15L))
        throw layout::FieldTooLong("segmento R", "multa", 15, FormatDecimal(t.PercentualMulta, 2) + " %");
    // The tiny addition keeps a product that lands just under a whole cent from losing it. Then
    // 246.9 is cut to 246, and times 100 is raw again: 2.46.
    return Money::FromRaw(static_cast<int64_t>(centesimos + 1e-9L) * 100);
}

// Both endings must stay 61 characters long, the width of the row at 180 that takes them: 28 + 33
// here, 20 + 8 + 3 + 5 + 1 + 12 + 2 + 1 + 9 in the other.
constexpr std::string_view kFimRA = "0000000000000000000000000000" "                                 ";
constexpr std::string_view kFimRB = "                    " "00000000" "000" "00000" " " "000000000000" "  " "0" "         ";

// The branch has four columns here, after a fixed zero at 53. A check digit that is not filled in
// is written as a blank.
constexpr auto kBanrisul240FileHeaderRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 33, 13, OnlyDigits(C(r).Convenio)),
    QK_R_BLANKS(46, 7),
    QK_R_CONST("zero", 53, 1, "0"),
    QK_R_AGENCIA("agencia", 54, 4, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 58, 1, PrimeiroOu(C(r).AgenciaDigito, ' ')),
    QK_R_CONTA("conta", 59, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 71, 1, PrimeiroOu(C(r).ContaDigito, ' ')),
    QK_R_BLANKS(72, 1),
    QK_R_TEXT("nome do banco", 103, 30, UpperAsciiLetters(r.banco.Nome)),
    QK_R_BLANKS(172, 69),
});

// The branch takes five columns here, so its digit, the account and the account's digit each sit
// one position later than in the file header. Don't share rows between the two.
constexpr auto kBanrisul240LotHeaderRows = std::to_array<RemessaField>({
    QK_R_TEXT("zeros", 12, 2, VersaoB(r) ? "" : "00"),
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 34, 13, OnlyDigits(C(r).Convenio)),
    QK_R_BLANKS(47, 7),
    QK_R_AGENCIA("agencia", 54, 5, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 59, 1, PrimeiroOu(C(r).AgenciaDigito, ' ')),
    QK_R_CONTA("conta", 60, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 72, 1, PrimeiroOu(C(r).ContaDigito, ' ')),
    QK_R_BLANKS(73, 1),
    QK_R_TEXT("nome do beneficiario", 74, 30, VersaoB(r) ? C(r).Nome : ADireita(C(r).Nome, 30)),
    QK_R_TEXT("data do credito", 200, 8, VersaoB(r) ? "" : "00000000"),
});

// The nosso número fills ten columns and the next ten are blanked, covering 38 to 57. Protest,
// write-off code and write-off days stand side by side from 221 to 227, so a value of the wrong
// width in one would disturb its neighbours.
constexpr auto kBanrisul240SegmentPRows = std::to_array<RemessaField>({
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 23, 1, PrimeiroOu(C(r).AgenciaDigito, ' ')),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 36, 1, PrimeiroOu(C(r).ContaDigito, ' ')),
    Propria(QK_R_NUMBER("nosso numero", 38, 10, OnlyDigits(r.banco.TextoNossoNumero(T(r))))),
    Propria(QK_R_BLANKS(48, 10)),
    QK_R_TEXT("tipo de documento", 60, 1, VersaoB(r) ? "1" : "0"),
    QK_R_TEXT("distribuicao", 62, 1,
              !VersaoB(r) ? "0" : C(r).IdentDistribuicao == TQkIdentDistribuicao::tbClienteDistribui ? "2" : "1"),
    QK_R_CONST("agencia cobradora", 101, 6, "000000"),
    QK_R_DATE8("data de processamento", 110, T(r).DataProcessamento),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    QK_R_TEXT("uso da empresa", 196, 25, T(r).SeuNumero.empty() ? T(r).NumeroDocumento : T(r).SeuNumero),
    Propria(QK_R_NUMBER("protesto", 221, 3, Banrisul240Protesto(r))),
    QK_R_TEXT("codigo de baixa", 224, 1, Banrisul240CodigoBaixa(T(r))),
    QK_R_TEXT("dias para baixa", 225, 3, Banrisul240DiasBaixa(T(r))),
    QK_R_NUMBER("contrato", 230, 10, Contrato(r)),
    QK_R_TEXT("uso livre", 240, 1, VersaoB(r) ? "1" : ""),
});

// Just the street goes into the address columns. Positions 210 to 212 have no row here and stay as
// the common segment defines them.
constexpr auto kBanrisul240SegmentQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, CodigoPessoa(T(r).Sacado.Pessoa, "9")),
    QK_R_TEXT("endereco do pagador", 74, 40, T(r).Sacado.Logradouro),
    Propria(QK_R_ZEROS(154, 16)),
    QK_R_BLANKS(170, 40),
    QK_R_BLANKS(213, 28),
});

// From 75 on the rows run without a gap to 240; positions 67 to 74 are left to the common segment.
constexpr auto kBanrisul240SegmentRRows = std::to_array<RemessaField>({
    Propria(QK_R_ZEROS(18, 48)),
    // the fine always written as an amount
    Propria(QK_R_CONST("codigo da multa", 66, 1, "1")),
    QK_R_AMOUNT("multa", 75, 15, Banrisul240Multa(T(r))),
    QK_R_BLANKS(90, 90),
    QK_R_TEXT("final", 180, 61, VersaoB(r) ? kFimRB : kFimRA),
});

// The count adds two to the batch's records, so 10 gives 12. The zeros end at 115 or 123, chosen
// by the batch version and not by the file version used elsewhere.
constexpr auto kBanrisul240LotTrailerRows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_TEXT("zeros", 47, 194, std::string(r.banco.LayoutVersaoLote >= 60 ? 69 : 77, '0')),
});


} // namespace

// Interest is charged only from the date the title gives.
std::string TQkBanrisul::TextoCodigoMora(const TQkTitulo& t) const { return t.DataMoraJuros.IsEmpty() ? "0" : "1"; }

std::string TQkBanrisul::TextoCodigoDesconto(const TQkTitulo& t) const { return CodigoDescontoDaData(t); }

std::string TQkBanrisul::TextoDataMulta(const DateFieldArgs& a) const { return DataNoFormato(a, a.titulo.DataMulta); }

// Any kind without a case, tcSimples included, is written as "1".
std::string TQkBanrisul::CodigoCaracTitulo(const TQkTitulo& t) const {
    switch (t.CaracTitulo) {
    case TQkCaracTitulo::tcVinculada: return "2";
    case TQkCaracTitulo::tcCaucionada: return "3";
    case TQkCaracTitulo::tcDescontada: return "4";
    default: return "1";
    }
}

std::string TQkBanrisul::TextoDataMoraJuros(const DateFieldArgs& a) const {
    return DataNoFormato(a, a.titulo.DataMoraJuros);
}

// The same test picks the first digit of the barcode key in banrisul::kChave; change both together
// or slip and file would disagree.
std::string TQkBanrisul::CodigoResponEmissao(const TQkTitulo&) const {
    return Cedente().ResponEmissao == TQkResponEmissao::tbCliEmite ? "2" : "1";
}

// A zero percentage means no segment R, so a fine date alone is not sent.
bool TQkBanrisul::TemSegmentoR240(const TQkTitulo& t) const { return t.PercentualMulta > 0; }

// Segment P's interest amount.
std::string TQkBanrisul::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const { return JurosNoSegmento(tamanho, t.DataMoraJuros.IsEmpty() ? Money() : t.ValorMoraJuros); }

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBanrisul::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kBanrisul240FileHeaderRows},
    .headerLote = {layout::cnab240::kLotHeader, kBanrisul240LotHeaderRows},
    .p = {layout::cnab240::kSegmentP, kBanrisul240SegmentPRows},
    .q = {layout::cnab240::kSegmentQ, kBanrisul240SegmentQRows},
    .r = {layout::cnab240::kSegmentR, kBanrisul240SegmentRRows},
    .trailerLote = {layout::cnab240::kLotTrailer, kBanrisul240LotTrailerRows},
};

// Built where its table is.
template const FabricaDoLayout Fabrica<TQkBanrisul>;

} // namespace qk::boleto
