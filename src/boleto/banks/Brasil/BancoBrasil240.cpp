// Banco do Brasil's CNAB 240 remittance: one batch, segments P, Q and R for
// every title, and its own headers and trailers.

#include "boleto/banks/Brasil/BancoBrasil.h"

#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto {

// The species the CNAB 240 segment P codes, which the bank's row offers as well.
extern constexpr EspecieRow kBrasilEspecies240[22] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"},
    {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
    {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"}, {"RC", "17"},  {"FAT", "18"},
    {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},
};

namespace {

using namespace layout::nomes_remessa;


// The file's layout version and the batch's that goes with it; any other file version writes 30.
struct Versao {
    // The first number goes to positions 164-166 of the file header, the second to 14-16 of the
    // batch header.
    int arquivo, lote;
};
// The first entry doubles as the fallback of VersaoDe, so 30 with 20 has to stay in front when a
// version is added.
constexpr std::array<Versao, 7> kVersoes{{{30, 20}, {40, 30}, {80, 40}, {82, 41}, {83, 42}, {84, 43}, {87, 45}}};
// Both headers take their version from here, so the file's and the batch's come from one entry. A
// configured 84 gives 84 and 43; a configured 85, which is not in the table, gives 30 and 20.
Versao VersaoDe(const Remessa& r) {
    for (const Versao& v : kVersoes)
        if (v.arquivo == r.banco.LayoutVersaoArquivo) return v;
    return kVersoes[0];
}
// Tests the version resolved by the table and not the configured one, so an unlisted version
// counts as 30 too and gets "CSP000" in the file header.
bool Versao30(const Remessa& r) { return VersaoDe(r).arquivo == 30; }

// The headers carry the carteira of the first title; the writer refuses an empty list before them.
std::string CarteiraDoArquivo(const Remessa& r) { return r.boleto.ListadeBoletos().front()->Carteira(); }

std::string Brasil240Emissao(const Remessa& r) {
    // "22" stands in when the setting of who issues the slip has no code of its own.
    return CodigoEmissaoDistribuicao(C(r).ResponEmissao).value_or("22");
}

// The characteristic's digit and, from it and the carteira, the carteira's kind.
char Caracteristica(const TQkTitulo& t) {
    switch (t.CaracTitulo) {
    case TQkCaracTitulo::tcVinculada: return '2';
    case TQkCaracTitulo::tcCaucionada: return '3';
    case TQkCaracTitulo::tcDescontada: return '4';
    case TQkCaracTitulo::tcVendor: return '5';
    case TQkCaracTitulo::tcDiretaEspecial: return '7';
    // Every characteristic without a case above becomes '1', which CodigoCaracTitulo keeps for
    // carteiras 11, 12, 31 and 51 and turns into "7" for the others.
    default: return '1';
    }
}

// The value decides first, then the date: no positive value gives "0" even if a date is set, and a
// value without a date gives "3". TipoDesconto is looked at only when both are there, where 2
// gives "2" and anything else "1".
std::string Brasil240CodigoDesconto(const TQkTitulo& t) {
    if (Positive(t.ValorDesconto) && !t.DataDesconto.IsEmpty()) return t.TipoDesconto == 2 ? "2" : "1";
    return Positive(t.ValorDesconto) ? "3" : "0";
}
// Returns a date under the same test that makes Brasil240CodigoDesconto answer "1" or "2", so code
// and date agree; change one with the other. For "0" and "3" the date is empty.
DateTime Brasil240DataDesconto(const TQkTitulo& t) {
    return Positive(t.ValorDesconto) && !t.DataDesconto.IsEmpty() ? t.DataDesconto : DateTime();
}
// The second date counts only with a positive value and when strictly later than the first; one on
// the same day comes back empty.
DateTime DataDesconto2(const TQkTitulo& t) {
    return Positive(t.ValorDesconto2) && t.DataDesconto2 > t.DataDesconto ? t.DataDesconto2 : DateTime();
}
// The same rule one step on: the third date has to be strictly later than the title's second.
DateTime DataDesconto3(const TQkTitulo& t) {
    return Positive(t.ValorDesconto3) && t.DataDesconto3 > t.DataDesconto2 ? t.DataDesconto3 : DateTime();
}

// Positions 221-223: the protest (or negativation) code and its days; "300" without any.
std::string Brasil240Protesto(const Remessa& r) {
    const TQkTitulo& t = T(r);
    std::string codigo;
    // Codes 1 to 4 of the title choose directly, with 4 written as "8". For any other value the
    // kind of protest days decides: 0 gives "1", the rest "2".
    switch (t.CodigoNegativacao) {
    case 1: codigo = "1"; break;
    case 2: codigo = "2"; break;
    case 3: codigo = "3"; break;
    case 4: codigo = "8"; break;
    default: codigo = t.TipoDiasProtesto() == 0 ? "1" : "2";
    }
    // Code "8" counts its own days of negativation; the other codes use the protest days.
    const int dias = codigo == "8" ? t.DiasDeNegativacao : t.DiasDeProtesto();
    // Code "3" ends here whatever its days are, and so does any code whose days are zero or
    // negative.
    if (codigo == "3" || dias <= 0) return "300";
    const std::string texto = PadLeft(std::to_string(dias), 2, '0');
    // The code takes one of the three positions, so the days have two: code "1" with 5 days gives
    // "105", while 100 days throws instead of being cut to another term.
    if (texto.size() > 2) throw layout::FieldTooLong("segmento P", "dias de protesto", 2, texto);
    return codigo + texto;
}

// Positions 225-227: for a registration, the days from the due date to the later of write-off and payment limit.
std::string DiasLimite(const Remessa& r) {
    const TQkTitulo& t = T(r);
    const DateTime limite = std::max(t.DataBaixa, t.DataLimitePagto);
    // Three blanks unless the title's occurrence translates to remittance code "01", it has a due
    // date and the limit falls strictly after that date. A limit on the due date itself is
    // therefore left blank.
    if (r.banco.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) != "01" || t.Vencimento().IsEmpty() ||
        !(limite > t.Vencimento()))
        return "   ";
    const std::string dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), limite)), 3, '0');
    // A limit 30 days after the due date gives "030"; 1000 days no longer fit and throw.
    if (dias.size() > 3) throw layout::FieldTooLong("segmento P", "dias limite", 3, dias);
    return dias;
}

std::string CodigoAvalista(const TQkTitulo& t) {
    const TQkSacadoAvalista& a = t.Sacado.SacadoAvalista;
    // The kind of person is tested before the document: a legal entity gives "2" without a look at
    // its number, and otherwise an empty document means no guarantor, "0".
    if (a.Pessoa == TQkPessoa::pJuridica) return "2";
    return a.CNPJCPF.empty() ? "0" : "1";
}

std::string Mensagem(const TQkTitulo& t) {
    // The test for an empty list has to come first, since front() on one is undefined. Lines that
    // are all blank count as no message.
    return !t.Mensagem.empty() && !Trim(Join(t.Mensagem, "")).empty() ? t.Mensagem.front() : std::string();
}

// The frame of both headers from the bank's number up to the beneficiary's account.
#define QK_BB_CONTA(AT)                                                                                      \
    QK_R_FIELD(Number, "inscricao", 19, 14 + AT, OnlyDigits(C(r).CNPJCPF())),                          \
        QK_R_DO_CEDENTE(Convenio, Number, "convenio", 33 + AT, 9, Trim(C(r).Convenio)),                   \
        QK_R_CONST("cobranca", 42 + AT, 4, "0014"), QK_R_TEXT("carteira", 46 + AT, 2, CarteiraDoArquivo(r)), \
        QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 48 + AT, 3, Trim(C(r).Modalidade)),             \
        QK_R_BLANKS(51 + AT, 2),                                                                            \
        QK_R_AGENCIA("agencia", 53 + AT, 5, "na remessa CNAB 240"),                             \
        QK_R_CONTA("conta", 59 + AT, 12, "na remessa CNAB 240"),                       \
        QK_R_DIGITO_CONTA(Text, "digito da conta", 71 + AT, 1, r.banco.TextoDigitoConta()),              \
        QK_R_BLANKS(72 + AT, 1)

// The shared account frame is laid with offset 0 here, which puts the convênio at 33-41.
constexpr auto kBrasil240FileHeaderRows = std::to_array<RemessaField>({
    QK_BB_CONTA(0),
    QK_R_TEXT("nome da empresa", 73, 30, C(r).Nome),
    QK_R_CONST("nome do banco", 103, 30, "BANCO DO BRASIL"),
    QK_R_FIELD(Number, "versao do layout", 164, 3, std::to_string(VersaoDe(r).arquivo)),
    QK_R_BLANKS(172, 20),
    QK_R_CONST("zeros", 192, 20, "00000000000000000000"),
    QK_R_BLANKS(212, 11),
    QK_R_TEXT("identificacao", 223, 6, Versao30(r) ? "CSP000" : ""),
    QK_R_BLANKS(229, 12),
});

// The same frame moves one position to the right in the batch header, so the convênio starts at 34
// and each later field follows it.
constexpr auto kBrasil240LotHeaderRows = std::to_array<RemessaField>({
    QK_R_FIELD(Number, "versao do lote", 14, 3, std::to_string(VersaoDe(r).lote)),
    QK_BB_CONTA(1),
});
#undef QK_BB_CONTA

// The discount amount depends on the value alone, unlike its date, so a discount coded "3" still
// carries its amount. Positions 221 to 227 are three adjoining fields: protest, write-off and
// limit days.
constexpr auto kBrasil240SegmentoPRows = std::to_array<RemessaField>({
    QK_R_AGENCIA("agencia", 18, 5, "na remessa CNAB 240"),
    QK_R_CONTA("conta", 24, 12, "na remessa CNAB 240"),
    Propria(QK_R_TEXT("emissao e distribuicao", 61, 2, Brasil240Emissao(r))),
    QK_R_CONST("agencia cobradora", 101, 6, "00000 "),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    Propria(RemessaField{.name = "protesto", .pos = 221, .size = 3, .kind = layout::Kind::Text, .text = Brasil240Protesto}),
    QK_R_CONST("baixa", 224, 1, "0"),
    RemessaField{.name = "dias limite", .pos = 225, .size = 3, .kind = layout::Kind::Text, .text = DiasLimite},
});

constexpr auto kBrasil240SegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("endereco do sacado", 74, 40,
        LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_FIELD(Number, "CEP do sacado", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_BLANKS(213, 28),
});

// The fine is a percentage carried in an amount field: a rate of 2 is written as the amount 2.00,
// and zero or less as a zero amount.
constexpr auto kBrasil240SegmentoRRows = std::to_array<RemessaField>({
    QK_R_DATE8("data do desconto 2", 19, DataDesconto2(T(r))),
    QK_R_AMOUNT("desconto 2", 27, 15, SePositivo(T(r).ValorDesconto2)),
    QK_R_DATE8("data do desconto 3", 43, DataDesconto3(T(r))),
    QK_R_AMOUNT("desconto 3", 51, 15, SePositivo(T(r).ValorDesconto3)),
    QK_R_AMOUNT("multa", 75, 15, T(r).PercentualMulta > 0 ? Money::FromDouble(T(r).PercentualMulta) : Money()),
    QK_R_BLANKS(90, 10),
    QK_R_TEXT("mensagem", 100, 40, Mensagem(T(r))),
    QK_R_BLANKS(140, 60),
    QK_R_CONST("debito em conta", 200, 32, "00000000000000000000000000000000"),
});

// The two added records are the batch's own header and trailer: a count of 6 is written as 8.
constexpr auto kBrasil240LotTrailerRows = std::to_array<RemessaField>({
    QK_R_FIELD(Number, "registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_CONST("totais", 24, 92, "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"),
});
// Four are added here, the headers and trailers of both batch and file, so the same count of 6 is
// written as 10. This holds for a file of one batch.
constexpr auto kBrasil240FileTrailerRows = std::to_array<RemessaField>({
    QK_R_FIELD(Number, "registros", 24, 6, std::to_string(r.lote->registros + 4)),
    QK_R_BLANKS(30, 211),
});


} // namespace

NossoNumeroDigito TQkBancoBrasil::NossoNumero240(const TQkTitulo& t) {
    const std::string numero = MontarNossoNumero(t);
    const int max = TamanhoMaximoNossoNumero(t.Carteira(), t.NossoNumero(), Cedente().Convenio);
    // A carteira that is not a number becomes 0, which matches none of those the bank may number.
    const int64_t c = layout::detail::NumberOr(t.Carteira(), 0);
    // These carteiras only make numbering by the bank possible; the next test also needs that the
    // client does not issue the slip and that the title has no number. An empty nosso número
    // passes that test like one of zeros.
    const bool bancoNumera = c == 11 || c == 31 || c == 51 || c == 12 || c == 15 || c == 17;
    // only a number of zeros is the bank's to give: one past 32 bits is still the title's own
    if (bancoNumera && Cedente().ResponEmissao != TQkResponEmissao::tbCliEmite &&
        OnlyDigits(t.NossoNumero()).find_first_not_of('0') == std::string::npos)
        return {std::string(20, '0'), " "};
    const size_t l = Cedente().Convenio.size();
    // A seven-digit convênio, or a six-digit one whose nosso número may have 17 digits, goes
    // without a check digit; the other lengths get the calculated one.
    if (l == 7 || (l == 6 && max == 17)) return {numero, ""};
    return {numero, CalcularDigitoNossoNumero(t)};
}

std::string TQkBancoBrasil::TextoCodigoMora(const TQkTitulo& t) const {
    // An empty code becomes one blank, so the text is at least one character long.
    return PadLeft(Trim(CodigoMoraInformado(t)), 1, ' ');
}

std::string TQkBancoBrasil::TextoCodigoDesconto(const TQkTitulo& t) const { return Brasil240CodigoDesconto(t); }

std::string TQkBancoBrasil::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoDaMulta(t); }

std::string TQkBancoBrasil::TextoDataMulta(const DateFieldArgs& a) const {
    return DataNoFormato(a, DataDaMultaCobrada(a.titulo));
}

// The carteira limits which characteristic digits may pass, and what it does not admit becomes
// "7". Carteira 17 with a discounted title gives "4", but with a simple one "7"; carteira 12
// admits only the simple kind.
std::string TQkBancoBrasil::CodigoCaracTitulo(const TQkTitulo& t) const {
    const int64_t c = layout::detail::NumberOr(t.Carteira(), 0);
    const char d = Caracteristica(t);
    if ((c == 11 || c == 12) && d == '1') return "1";
    if ((c == 11 || c == 17) && (d == '2' || d == '3' || d == '4')) return std::string(1, d);
    // These two carteiras pass any digit on, including the '5' of vendor titles that 11 and 17
    // turn into "7".
    if (c == 31 || c == 51) return std::string(1, d);
    return "7";
}

std::string TQkBancoBrasil::CodigoTipoAvalista(const TQkTitulo& t) const { return CodigoAvalista(t); }

// Both by the first discount, as segment P codes it.
std::string TQkBancoBrasil::CodigoDesconto2R240(const TQkTitulo& t) const { return Brasil240CodigoDesconto(t); }
std::string TQkBancoBrasil::CodigoDesconto3R240(const TQkTitulo& t) const { return Brasil240CodigoDesconto(t); }

// Segment P's number and digit; CNAB 400 writes them as every bank does.
NossoNumeroDigito TQkBancoBrasil::NossoNumeroRemessa(const TQkTitulo& t) {
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoClass::NossoNumeroRemessa(t);
    return NossoNumero240(t);
}

// Segment P's interest amount.
std::string TQkBancoBrasil::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const { return JurosSePositivo(tamanho, t); }

// Segment P's discount date.
std::string TQkBancoBrasil::TextoDataDesconto(const DateFieldArgs& a) const { return DataNoFormato(a, Brasil240DataDesconto(a.titulo)); }

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoBrasil::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kBrasil240FileHeaderRows},
    .headerLote = {layout::cnab240::kLotHeader, kBrasil240LotHeaderRows},
    .p = {layout::cnab240::kSegmentP, kBrasil240SegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kBrasil240SegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kBrasil240SegmentoRRows},
    .trailerLote = {layout::cnab240::kLotTrailer, kBrasil240LotTrailerRows},
    .trailerArquivo = {layout::cnab240::kFileTrailer, kBrasil240FileTrailerRows},
};

// Built where its table is.
template const FabricaDoLayout Fabrica<TQkBancoBrasil>;

} // namespace qk::boleto
