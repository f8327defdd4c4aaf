// Sicoob's CNAB 240 remittance: its headers, the segments P, Q, R and S of
// every title and the batch trailer (the file trailer is the engine's).

#include "boleto/banks/Bancoob/Bancoob.h"

#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

// The species the CNAB 240 segment P codes, which the bank's row offers as well.
extern constexpr EspecieRow kBancoobEspecies240[25] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"}, {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"},
};

namespace {

using namespace layout::nomes_remessa;

// The nosso número and its digit; a title the bank numbers (zeros) has no digit.
std::string Sicoob240NossoNumero(const Remessa& r) {
    const std::string& nn = T(r).NossoNumero();
    // An empty number leaves here too, because it has no character other than zero either.
    if (nn.find_first_not_of('0') == std::string::npos) return nn;
    return nn + r.banco.CalcularDigitoNossoNumero(T(r));
}

// Turns who issues the slip into the bank's code. A value outside the four cases stops the
// remittance with the title's name instead of sending a code the bank would read otherwise.
std::string Sicoob240Emissao(const TQkCedente& c, const TQkTitulo& t) {
    switch (c.ResponEmissao) {
    case TQkResponEmissao::tbCliEmite: return "2";
    case TQkResponEmissao::tbBancoEmite: return "1";
    case TQkResponEmissao::tbBancoReemite: return "3";
    case TQkResponEmissao::tbBancoNaoReemite: return "4";
    default: throw std::runtime_error(NomeDoTitulo(t) + ": o Sicoob não recebe boleto pré-emitido");
    }
}

// Code and days travel together because one depends on the other: "3" goes with "00", and the
// other codes go with a day count from 01 to 99.
struct Sicoob240Protesto {
    std::string codigo, dias;
};
// Both halves of the protest instruction come from here: CodigoProtesto240 takes the code and the
// segment P row takes the days. As both make the same calculation, they can't disagree within a
// record.
Sicoob240Protesto ProtestoDe(const TQkTitulo& t) {
    std::string codigo;
    int dias = 0;
    // CodigoNegativacao is looked at first, and TipoDiasProtesto decides only when it is not 1, 2
    // or 4. With neither of those, a TipoDiasProtesto of 0 gives "1", 1 gives "2" and anything
    // else gives "3".
    if (t.CodigoNegativacao == 1 || t.CodigoNegativacao == 2) codigo = "1";
    else if (t.CodigoNegativacao == 4) codigo = "8";
    else codigo = t.TipoDiasProtesto() == 0 ? "1" : t.TipoDiasProtesto() == 1 ? "2" : "3";
    // Code "8" counts its days in a field of its own; "1" and "2" use the protest days, and "3"
    // leaves zero.
    if (codigo == "8") dias = t.DiasDeNegativacao;
    else if (codigo != "3") dias = t.DiasDeProtesto();
    // A code without a positive number of days falls back to "3" and "00". So TipoDiasProtesto 1
    // with 5 days gives "2" and "05", but with 0 days it gives "3" and "00".
    if (codigo == "3" || dias <= 0) return {"3", "00"};
    const std::string d = PadLeft(std::to_string(dias), 2, '0');
    // The field has two places, so 100 days is refused here rather than cut to a different term.
    if (d.size() > 2) throw layout::FieldTooLong("segmento P", "dias de protesto", 2, d);
    return {codigo, d};
}

// The document decides first: without one there is no guarantor and the answer is "0", whatever
// Pessoa says.
std::string TipoAvalista(const TQkSacadoAvalista& a) {
    if (a.CNPJCPF.empty()) return "0";
    switch (a.Pessoa) {
    case TQkPessoa::pFisica: return "1";
    case TQkPessoa::pJuridica: return "2";
    case TQkPessoa::pOutras: return "9";
    default: return " ";
    }
}

// The message run together, its line breaks dropped, cut every 40 characters.
std::string Trecho(const TQkTitulo& t, int i) {
    // The piece `i` counts from 0, so i = 1 takes characters 41 to 80. Segment S asks for pieces 0
    // to 4, which makes 200 characters of message.
    std::string texto;
    for (size_t l = 0; l < t.Mensagem.size(); ++l) texto += t.Mensagem[l];
    // Breaks go before the cut, so they take none of the 40 places and do not reach the
    // fixed-width record.
    texto = Replace(Replace(texto, "\r", ""), "\n", "");
    return Utf8Copy(texto, 1 + 40 * i, 40);
}

// Gives an empty date when the condition fails, so that a date is not sent without the amount it
// belongs to.
DateTime Se(bool cond, DateTime d) { return cond ? d : DateTime(); }

// These rows replace slots of the shared file header; kRegistros240 names the base record they are
// laid over.
constexpr auto kSicoob240FileHeaderRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 33, 20, C(r).Convenio),
    QK_R_CONST("zero", 53, 1, "0"),
    QK_R_AGENCIA("agencia", 54, 4, "na remessa CNAB 240"),
    QK_R_CONTA("conta", 59, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 71, 1, r.banco.TextoDigitoConta()),
    QK_R_TEXT("digito da agencia e conta", 72, 1, r.banco.TextoDigitoAgenciaConta()),
    QK_R_BLANKS(172, 69),
});

// The account block sits one place further right than in the file header: agency at 55 instead of
// 54, account at 60 instead of 59. Rows can't be copied between the two tables without moving
// them.
constexpr auto kSicoob240LotHeaderRows = std::to_array<RemessaField>({
    QK_R_BLANKS(34, 20),
    QK_R_CONST("zero", 54, 1, "0"),
    QK_R_AGENCIA("agencia", 55, 4, "na remessa CNAB 240"),
    QK_R_CONTA("conta", 60, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 72, 1, r.banco.TextoDigitoConta()),
    QK_R_BLANKS(73, 1),
});

// The rows wrapped in Propria divide the twenty places from 38 to 57 among nosso número,
// instalment, modality, form type and blanks: 10 + 2 + 2 + 1 + 5. An empty modality goes out as
// "02", and an instalment of 0 as 1.
constexpr auto kSicoob240SegmentPRows = std::to_array<RemessaField>({
    QK_R_CONST("zero", 18, 1, "0"),
    QK_R_AGENCIA("agencia", 19, 4, "na remessa CNAB 240"),
    QK_R_BLANKS(37, 1),
    Propria(QK_R_NUMBER("nosso numero", 38, 10, Sicoob240NossoNumero(r))),
    Propria(QK_R_NUMBER("parcela", 48, 2, std::to_string(T(r).Parcela == 0 ? 1 : T(r).Parcela))),
    Propria(QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 50, 2, Trim(C(r).Modalidade).empty() ? "02" : Trim(C(r).Modalidade))),
    Propria(QK_R_CONST("tipo de formulario", 52, 1, "4")),
    Propria(QK_R_BLANKS(53, 5)),
    QK_R_CONST("cadastramento", 59, 1, "0"),
    QK_R_CONST("tipo de documento", 60, 1, " "),
    QK_R_TEXT("distribuicao", 62, 1, T(r).EmissaoPeloBanco ? "1" : "2"),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    QK_R_NUMBER("dias de protesto", 222, 2, ProtestoDe(T(r)).dias),
    QK_R_CONST("codigo de baixa", 224, 1, "0"),
    QK_R_BLANKS(225, 3),
    QK_R_DO_CEDENTE(Operacao, Number, "contrato", 230, 10, OnlyDigits(C(r).Operacao)),
});

// The payer's type follows the document itself and not the Pessoa field: a document that does not
// read as a CNPJ is sent as "1".
constexpr auto kSicoob240SegmentQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, ReadsAsCnpj(T(r).Sacado.CNPJCPF) ? "2" : "1"),
    QK_R_TEXT("endereco do pagador", 74, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_NUMBER("CEP do pagador", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("nome do avalista", 170, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(200, 10),
    QK_R_BLANKS(213, 28),
});

// The second discount's date is sent only when its amount is positive. The fine goes as a
// percentage, and a title without one supplies an empty text.
constexpr auto kSicoob240SegmentRRows = std::to_array<RemessaField>({
    QK_R_DATE8("data do desconto 2", 19, Se(Positive(T(r).ValorDesconto2), T(r).DataDesconto2)),
    QK_R_AMOUNT("desconto 2", 27, 15, SePositivo(T(r).ValorDesconto2)),
    Propria(QK_R_ZEROS(42, 24)),
    QK_R_NUMBER("multa", 75, 15, T(r).PercentualMulta > 0 ? CentsText(Money::FromDouble(T(r).PercentualMulta)) : ""),
    QK_R_BLANKS(90, 10),
    QK_R_MENSAGENS2(100, 40),
    QK_R_BLANKS(180, 20),
    QK_R_DATE8("data limite", 200, T(r).DataLimitePagto),
    QK_R_CONST("zeros", 208, 8, "00000000"),
    QK_R_BLANKS(216, 1),
    QK_R_ZEROS(217, 12),
    QK_R_BLANKS(229, 2),
});

// N is the number shown in the field's name and counts from 1, while Trecho counts from 0, hence N
// - 1.
#define QK_S_TRECHO(N, POS) QK_R_TEXT("mensagem " #N, POS, 40, Trecho(T(r), N - 1))
// Starts are 40 apart, matching the length of a piece, so the five fields join without a gap from
// 19 to 218.
constexpr auto kSicoob240SegmentSRows = std::to_array<RemessaField>({
    QK_S_TRECHO(1, 19),
    QK_S_TRECHO(2, 59),
    QK_S_TRECHO(3, 99),
    QK_S_TRECHO(4, 139),
    QK_S_TRECHO(5, 179),
});
#undef QK_S_TRECHO

// The two added are the batch's own header and trailer: a count of 8 is written as 000010.
constexpr auto kSicoob240LotTrailerRows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
});


} // namespace

// The late-interest code the title asks for, computed and never stored into it.
std::string TQkBancoob::TextoCodigoMora(const TQkTitulo& t) const {
    // The amount rules: without positive interest the code is "0" even if the title names another.
    // TextoValorMoraJuros relies on this to send a zero amount together with a "0" code.
    if (!Positive(t.ValorMoraJuros)) return "0";
    // A code set on the title wins over CodigoMoraJuros, and only its first character is used, as
    // the field holds one.
    if (!t.CodigoMora().empty()) return t.CodigoMora().substr(0, 1);
    return t.CodigoMoraJuros == 0 ? "1" : t.CodigoMoraJuros == 1 ? "2" : "0";
}

std::string TQkBancoob::TextoCodigoDesconto(const TQkTitulo& t) const { return TipoDescontoToCodigo(t.TipoDesconto); }

std::string TQkBancoob::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoDaMulta(t); }

std::string TQkBancoob::TextoDataMulta(const DateFieldArgs& a) const {
    return DataNoFormato(a, DataDaMultaCobrada(a.titulo));
}

std::string TQkBancoob::CodigoCaracTitulo(const TQkTitulo& t) const { return PrimeiroOu(t.Carteira(), ' '); }

std::string TQkBancoob::CodigoTipoAvalista(const TQkTitulo& t) const { return TipoAvalista(t.Sacado.SacadoAvalista); }


// A day count too long for its field throws from here as well, since the days are worked out along
// with the code.
std::string TQkBancoob::CodigoProtesto240(const TQkTitulo& t) const { return ProtestoDe(t).codigo; }

// The second discount by its kind, with or without an amount.
std::string TQkBancoob::CodigoDesconto2R240(const TQkTitulo& t) const { return TipoDescontoToCodigo(t.TipoDesconto2); }

// Can throw, as Sicoob240Emissao refuses the kinds of issue it has no code for.
std::string TQkBancoob::CodigoResponEmissao(const TQkTitulo& t) const { return Sicoob240Emissao(Cedente(), t); }

// Segment P's interest amount.
std::string TQkBancoob::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const { return JurosNoSegmento(tamanho, TextoCodigoMora(t) == "0" ? Money() : t.ValorMoraJuros); }

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
namespace {
// The S slot takes a list of layers instead of a single one, so even one segment S record needs an
// array.
constexpr layout::Camada240 kSicoob240SegmentosS[] = {{layout::cnab240::kSegmentS, kSicoob240SegmentSRows}};
} // namespace

// A pair names a base record and the rows laid over it. A slot not replaced by a row keeps the
// base's field, so the tables above list only what this bank fills its own way.
constexpr layout::Registros240 TQkBancoob::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kSicoob240FileHeaderRows},
    .headerLote = {layout::cnab240::kLotHeader, kSicoob240LotHeaderRows},
    .p = {layout::cnab240::kSegmentP, kSicoob240SegmentPRows},
    .q = {layout::cnab240::kSegmentQ, kSicoob240SegmentQRows},
    .r = {layout::cnab240::kSegmentR, kSicoob240SegmentRRows},
    .s = kSicoob240SegmentosS,
    .trailerLote = {layout::cnab240::kLotTrailer, kSicoob240LotTrailerRows},
};

// Built where its table is.
template const FabricaDoLayout Fabrica<TQkBancoob>;

} // namespace qk::boleto
