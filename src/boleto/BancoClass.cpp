/*
 * Supplies the default behaviour of a bank layout: the barcode and digitable line, the check
 * digits, and the codes, dates and amounts that remittance records write and returns are read by.
 * MontarCodigoBarras is the main path for printing: it runs the optional title check, asks
 * CampoLivre for the bank's 25 digits, sets bank, due-date factor and amount before them and
 * closes the result with DigitoCodigoBarras, and LinhaDigitavel then rearranges those 44 digits.
 * The digit calculations that go through the CalcDigito member share its state, so each one resets
 * it, sets its weights and reads the result before another starts. Values too wide for a field are
 * refused by the Inteiro and Inteira methods, while the plain text helpers cut them.
 */
#include "boleto/BancoClass.h"
#include "boleto/layout/Remessa.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace qk::boleto {

namespace {
// The day whose factor is 1000. It lies 1000 days after 07/10/1997, so dates between the two give
// factors below 1000.
const DateTime kBaseFator = DateTime::FromDate(2000, 7, 3);
// Ticks are milliseconds; dividing by this turns a difference of dates into whole days.
constexpr int64_t kMsPerDay = 86400000;

// One zero for each character of the date pattern, so an absent date keeps the field's width:
// "ddmmyy" gives "000000".
std::string Zeros(std::string_view format) { return std::string(format.size(), '0'); }
} // namespace

// Raw counts ten-thousandths, so after rounding to two places a division by 100 leaves cents
// without loss: 12.345 rounds to 12.34, raw 123400, and gives "1234".
std::string CentsText(Money amount) {
    return std::to_string(amount.Round(2, RoundMode::HalfEven).Raw() / 100);
}

Money PercentualDaMulta(const TQkTitulo& t) {
    const Money multa = Money::FromDouble(t.PercentualMulta);
    if (!t.MultaValorFixo) return multa;
    // Guards the division below; a title with a zero or negative amount has no share to compute.
    if (t.ValorDocumento() <= Money()) return Money();
    return multa * 100 / t.ValorDocumento();
}

std::string CentesimosMulta(const TQkTitulo& t) {
    const double centesimos = t.PercentualMulta * 100;
    // Written as a negated comparison so that NaN is refused too; llrint has no defined result for
    // a value that does not fit its integer.
    if (!(std::fabs(centesimos) < 1e18)) throw std::overflow_error("Valor monetário fora do intervalo permitido");
    return std::to_string(std::llrint(centesimos));
}
std::string CodigoDaMulta(const TQkTitulo& t) {
    if (t.PercentualMulta <= 0) return "0";
    return t.MultaValorFixo ? "1" : "2";
}

// PercentualMulta is read as a percentage under code "1", whatever MultaValorFixo says: 2 on a
// title of 150.00 gives "300" (3.00 in cents) under "1" and "200" under "2".
std::string ValorMultaDoCodigo(const TQkTitulo& t, std::string_view codigo) {
    if (!(t.PercentualMulta > 0)) return {};
    if (codigo == "1") return CentsText(Money::FromDouble(t.PercentualMulta) * t.ValorDocumento() / 100);
    if (codigo == "2") return CentesimosMulta(t);
    return {};
}

// Only the first character of the title's own code is kept, where TextoCodigoMora writes that code
// whole.
std::string CodigoMoraInformado(const TQkTitulo& t) {
    if (t.CodigoMora().empty()) return Positive(t.ValorMoraJuros) ? "1" : "3";
    return t.CodigoMora().substr(0, 1);
}

std::string CodigoMoraDoValor(const TQkTitulo& t) { return Positive(t.ValorMoraJuros) ? "1" : "3"; }

std::string CodigoDescontoDaData(const TQkTitulo& t) {
    if (!Positive(t.ValorDesconto)) return "0";
    return t.DataDesconto.IsEmpty() ? "3" : "1";
}

std::string DataNoFormato(const DateFieldArgs& a, DateTime data) {
    return data.IsEmpty() ? Zeros(a.formato) : FormatDateTime(a.formato, data);
}

DateTime DataDaMultaCobrada(const TQkTitulo& t) { return t.PercentualMulta > 0 ? t.DataMulta : DateTime(); }

namespace {
// Texts are counted in characters, never split inside one; most are plain ASCII.
bool SoAscii(std::string_view s) {
    // The cast matters where char is signed: a byte of an accented letter would be negative and
    // never compare as 0x80 or more.
    return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}
// For ASCII a byte is a character, so the UTF-8 count is needed only for other texts.
size_t Caracteres(std::string_view s) { return SoAscii(s) ? s.size() : static_cast<size_t>(Utf8Length(s)); }
// `inicio` counts from 0 while Utf8Copy counts from 1, hence the + 1. The start is clamped because
// substr throws past the end, and `n` is clamped so that a huge count survives the cast to int.
std::string Trecho(std::string_view s, size_t inicio, size_t n) {
    if (SoAscii(s)) return std::string(s.substr(std::min(inicio, s.size()), n));
    return Utf8Copy(s, static_cast<int>(inicio) + 1, static_cast<int>(std::min(n, s.size())));
}
} // namespace

// "123" in 5 places gives "00123", but "123456" in 4 gives "1234". A caller that must not lose
// digits has to test the width first, as ContaInteira and AgenciaInteira do.
std::string ZerosAEsquerda(std::string_view s, size_t n) {
    const size_t len = Caracteres(s);
    if (len == n) return std::string(s);
    if (len > n) return Trecho(s, 0, n);
    std::string out(n - len, '0');
    out.append(s);
    return out;
}
// "00.120-3" gives "1203" and "000" gives "". Passed on to ZerosAEsquerda, that empty text becomes
// a field of zeros.
std::string DigitosSemZeros(std::string_view s) {
    const std::string d = OnlyDigits(s);
    const size_t nz = d.find_first_not_of('0');
    return nz == std::string::npos ? std::string() : d.substr(nz);
}

std::string Ultimos(std::string_view s, size_t n) {
    const size_t len = Caracteres(s);
    return len > n ? Trecho(s, len - n, n) : std::string(s);
}
std::string Primeiros(std::string_view s, size_t n) { return Trecho(s, 0, n); }
std::string PrimeiroOu(std::string_view s, char vazio) { return s.empty() ? std::string(1, vazio) : Trecho(s, 0, 1); }
std::string CodigoPessoa(TQkPessoa p, std::string_view outra) {
    return p == TQkPessoa::pFisica ? "1" : p == TQkPessoa::pJuridica ? "2" : std::string(outra);
}
// A kind outside these four yields no value instead of a default code, so the caller has to decide
// what its record carries.
std::optional<std::string> CodigoEmissaoDistribuicao(TQkResponEmissao e) {
    switch (e) {
    case TQkResponEmissao::tbCliEmite: return "22";
    case TQkResponEmissao::tbBancoEmite: return "11";
    case TQkResponEmissao::tbBancoReemite: return "41";
    case TQkResponEmissao::tbBancoNaoReemite: return "52";
    default: return std::nullopt;
    }
}
DateTime DataDesde2000(DateTime d) { return !d.IsEmpty() && d >= DateTime::FromDate(2000, 1, 1) ? d : DateTime(); }
std::string LogradouroNumeroComplemento(const TQkSacado& s) { return s.Logradouro + " " + s.Numero + " " + s.Complemento; }
std::string LogradouroNumero(const TQkSacado& s) { return s.Logradouro + " " + s.Numero; }
std::string LogradouroNumeroBairroCidadeUF(const TQkSacado& s) {
    return s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF;
}
std::string CodigoInscricao(const TQkCedente& c) { return c.TipoInscricao() == TQkPessoaCedente::pJuridica ? "2" : "1"; }
std::string TipoInscricaoAvalista(const TQkSacadoAvalista& a) {
    if (a.NomeAvalista.empty()) return "0";
    return a.Pessoa == TQkPessoa::pJuridica ? "2" : "1";
}

// The text is cut before its length is taken; otherwise a longer one would make the difference
// negative and the cast to size_t would ask for an enormous run of blanks.
std::string ADireita(std::string_view texto, int largura) {
    const std::string cut = Utf8Copy(texto, 1, largura);
    return std::string(static_cast<size_t>(largura - Utf8Length(cut)), ' ') + cut;
}

std::string LinhaDe(const std::vector<std::string>& linhas, size_t i) {
    return i < linhas.size() ? linhas[i] : std::string();
}

void RecusarMensagemLonga(const TQkTitulo& t, size_t maximo, std::string_view banco) {
    if (t.Mensagem.size() <= maximo) return;
    throw std::runtime_error(NomeDoTitulo(t) + ": " + std::string(banco) + " recebe no máximo " +
                             std::to_string(maximo) + " linhas de mensagem (" + std::to_string(t.Mensagem.size()) +
                             " informadas)");
}

// For "1234" the products from the right are 4*2=8, 3*1=3, 2*2=4 and 1*1=1; they add up to 16, and
// 10 - 6 gives "4".
std::string DigitoMod10(std::string_view digitos) {
    static constexpr int kPesos10[] = {2, 1};
    return std::to_string(WeightedModulus(digitos, kPesos10, kMod10ProductDigits).digit);
}

std::string DigitosMod10Mod11(std::string_view digitos, std::string_view campo) {
    // Checked before any sum, because DigitoMod10 counts a character that is not a digit as 0 and
    // would give a plausible digit for a bad number.
    if (!IsDigits(digitos))
        throw std::runtime_error("O campo " + std::string(campo) + " deve ter só dígitos para o número de controle: " +
                                 std::string(digitos));
    int d1 = DigitoMod10(digitos)[0] - '0';
    // Remainder 1 would call for the digit 10, which does not fit in one place, so the first digit
    // is raised and the sum taken again. Raising it, or wrapping it from 9 to 0, changes the sum
    // by an amount that is no multiple of 11, so the remainder leaves 1 and the second pass ends
    // the loop.
    for (;;) {
        const int r = WeightedModulus(std::string(digitos) + char('0' + d1), 2, 7, kMod11Remainder).remainder;
        // Remainder 0 gives digit 0; remainders 2 to 10 give 9 down to 1.
        if (r != 1) return std::to_string(d1) + std::to_string(r == 0 ? 0 : 11 - r);
        d1 = (d1 + 1) % 10;
    }
}

// Widths and accepted codes start from the factory row and stay public, so a bank's constructor
// can change them afterwards. The boleto and the row are kept by reference and must outlive the
// layout.
TQkBancoClass::TQkBancoClass(const OrigemDoLayout& origem)
    : Numero(origem.row.numero), TamanhoAgencia(origem.row.tamanhoAgencia), TamanhoCarteira(origem.row.tamanhoCarteira),
      TamanhoConta(origem.row.tamanhoConta), CodigosGeracaoAceitos(origem.row.codigosGeracao), boleto_(origem.boleto),
      row_(origem.row), checa_(origem.checa) {}
TQkBancoClass::~TQkBancoClass() = default;

std::string TQkBancoClass::LocalPagamento() const {
    if (!TextoLocalPagamento.empty()) return TextoLocalPagamento;
    return "Pagar preferencialmente nas agencias do " + Nome;
}

// An empty date gives "0000". Otherwise the factor is the day count from 03/07/2000, offset by
// 1000 and wrapped to stay within four digits.
std::string TQkBancoClass::FatorVencimento(DateTime data) const {
    if (data.IsEmpty()) return "0000";
    // Date() drops the time of day, so the hour of a due date cannot shift the factor.
    const int64_t d = (data.Date().Ticks() - kBaseFator.Ticks()) / kMsPerDay;
    // the factors begin at 07/10/1997: an earlier date would read as one of 2025 on
    if (d < -1000)
        throw std::runtime_error("Vencimento " + FormatDateTime("dd/mm/yyyy", data) +
                                 " anterior a 07/10/1997, a data base do fator de vencimento");
    // 03/07/2000 gives 1000, 21/02/2025 gives 8999 + 1000 = 9999, and the next day wraps to 1000.
    // The remainder of a negative count keeps its sign, so 08/10/1997 (-999) gives 1, written
    // "0001".
    int64_t f = d % 9000 + 1000;
    if (f <= 0) f = 0;
    return PadLeft(std::to_string(f), 4, '0');
}

// Overwrites whatever CalcDigito held from an earlier calculation.
std::string TQkBancoClass::DigitoCodigoBarras(std::string_view codigo43) {
    CalcDigito.Reset();
    CalcDigito.Digits = std::string(codigo43);
    CalcDigito.Calculate();
    const int d = CalcDigito.Digit;
    // The barcode's digit is never 0: a result of 0 or above 9 is written as "1".
    return (d == 0 || d > 9) ? "1" : std::to_string(d);
}

// The amount is rounded to CasasDecimaisMoraJuros places, then raw loses one digit for each of the
// four decimals not wanted. With 2 places, 1.2345 becomes 1.23, raw 12300, and 123 is zero-filled
// to `tamanho`.
std::string TQkBancoClass::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const {
    Money v = t.ValorMoraJuros.Round(CasasDecimaisMoraJuros, RoundMode::HalfEven);
    int64_t raw = v.Raw();
    for (int i = CasasDecimaisMoraJuros; i < 4; ++i) raw /= 10;
    return PadLeft(std::to_string(raw), tamanho, '0');
}

std::string TQkBancoClass::BaseDigitoNossoNumero(const TQkTitulo& t) { return t.Carteira() + t.NossoNumero(); }
std::string TQkBancoClass::TextoDigitoNossoNumero() { return std::to_string(CalcDigito.Digit); }
// The empty default fails the 25-digit test of MontarCodigoBarras, so a layout that does not
// override this gets no barcode.
std::string TQkBancoClass::CampoLivre(const TQkTitulo&) { return {}; }

// When the bank issues the boleto, the title's own number is not sent: the record gets zeros over
// the full width and digit "0".
NossoNumeroDigito TQkBancoClass::NossoNumeroRemessa(const TQkTitulo& t) {
    if (Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite)
        return {std::string(TamanhoMaximoNossoNumero(t.Carteira(), t.NossoNumero(), Cedente().Convenio), '0'), "0"};
    // Without a number there is nothing to calculate; the digit stays "0" and CalcDigito is left
    // untouched.
    if (t.NossoNumero().empty()) return {t.NossoNumero(), "0"};
    return {t.NossoNumero(), CalcularDigitoNossoNumero(t)};
}

std::span<const EspecieRow> TQkBancoClass::EspeciesDoArquivo() const {
    const BancoRow& row = Row();
    const bool c240 = LayoutArquivo() == TQkLayoutRemessa::c240;
    // a layout the bank does not write (the placeholder's, which serves none) is the base frame and its tables
    if (!(c240 ? row.remessa240 : row.remessa400))
        return c240 ? std::span<const EspecieRow>(kEspeciesCnab240) : kEspeciesCnab400;
    return c240 ? row.especies240 : row.especies400;
}

// Only an espécie the bank's row declares for the layout is written, by its code: any other would be
// written as another espécie than the boleto prints, or one the bank refuses.
std::string TQkBancoClass::CodigoEspecieDoc(const TQkTitulo& t) const {
    const std::span<const EspecieRow> especies = EspeciesDoArquivo();
    const std::string especie = Trim(t.EspecieDoc);
    // An empty code means the espécie was not found. The view is copied into a string before it is
    // returned.
    if (const std::string_view codigo = CodigoDaEspecie(especies, especie, true); !codigo.empty())
        return std::string(codigo);
    // Reached only to refuse. The three messages tell apart a layout that carries no espécie, a
    // title whose espécie is blank and one whose espécie the layout does not list.
    std::vector<std::string> nomes;
    for (const EspecieRow& e : especies) nomes.emplace_back(e.especie);
    const std::string layout = LayoutArquivo() == TQkLayoutRemessa::c240 ? "240" : "400";
    if (nomes.empty())
        throw std::runtime_error(NomeDoTitulo(t) + ": a remessa CNAB " + layout + " " + DoBanco(Row()) +
                                 " não leva espécie.");
    // a title saved without one (under a layout that carries none) is told where it comes from
    if (especie.empty())
        throw std::runtime_error(NomeDoTitulo(t) + ": o Código Espécie do título está em branco, e a remessa CNAB " +
                                 layout + " " + DoBanco(Row()) + " leva um destes: " + Join(nomes, ", ") +
                                 ". Informe-o em Cadastros > Tabelas > Bancos e, ao gerar a remessa, aceite levar "
                                 "os dados atuais do banco aos títulos.");
    throw std::runtime_error(NomeDoTitulo(t) + ": o Código Espécie \"" + especie + "\" " + DoBanco(Row()) +
                             " na remessa CNAB " + layout + " deve ser um destes: " + Join(nomes, ", ") + ".");
}

std::string TQkBancoClass::CodigoTipoSacado(const TQkTitulo& t) const {
    switch (t.Sacado.Pessoa) {
    case TQkPessoa::pFisica: return "01";
    case TQkPessoa::pJuridica: return "02";
    default: return "99";
    }
}

// One digit here, where CodigoTipoSacado gives two, and the fallbacks differ: an unspecified
// guarantor is "0", while an unlisted payer kind is "99".
std::string TQkBancoClass::CodigoTipoAvalista(const TQkTitulo& t) const {
    switch (t.Sacado.SacadoAvalista.Pessoa) {
    case TQkPessoa::pFisica: return "1";
    case TQkPessoa::pJuridica: return "2";
    case TQkPessoa::pOutras: return "9";
    default: return "0";
    }
}

std::string TQkBancoClass::CodigoEmissao(const TQkTitulo& t) const { return t.EmissaoPeloBanco ? "1" : "2"; }

// Gives four digits, the first rule that applies winning: protest, then the original occurrence's
// code, then the write-off, then the two plain instructions. With a blank Instrucao1 and protest
// five days after the due date the result is "0605".
std::string TQkBancoClass::CodigosInstrucao(const TQkTitulo& t) const {
    auto two = [](const std::string& s) { return PadLeft(Trim(s), 2, '0'); };
    auto days = [&](DateTime to) {
        return PadLeft(std::to_string(DaysBetween(t.Vencimento(), to)), 2, '0');
    };
    if (t.ProtestoAposVencimento()) {
        std::string c = two(t.Instrucao1);
        // A title to be protested cannot go out with an empty instruction, so "00" is replaced.
        if (c == "00") c = "06";
        return c + days(t.DataProtesto());
    }
    if (TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == "31") return "9999";
    if (t.BaixaAposVencimento())
        return two(t.Instrucao2) + days(t.DataBaixa);
    return two(t.Instrucao1) + two(t.Instrucao2);
}

// The code is the enum's position plus one, so reordering TQkTituloCarac values would change what
// the records say; positions above 4 fall back to "1".
std::string TQkBancoClass::CodigoCaracTitulo(const TQkTitulo& t) const {
    const int o = static_cast<int>(t.CaracTitulo);
    return o <= 4 ? std::to_string(o + 1) : "1";
}

// The title's value is an index, not the code itself: 4 gives "7" and 5 gives "8". Values outside
// 1 to 5 give "0" and never reach the table.
std::string TQkBancoClass::TextoCodigoNegativacao(const TQkTitulo& t) const {
    static const char* k[] = {"0", "1", "2", "3", "7", "8"};
    return t.CodigoNegativacao >= 1 && t.CodigoNegativacao <= 5 ? k[t.CodigoNegativacao] : "0";
}

// Kinds other than 0 and 1 give "3", where CodigoProtestoPorDias gives "0" for them.
std::string TQkBancoClass::CodigoTipoDiasProtesto(const TQkTitulo& t) const {
    return t.TipoDiasProtesto() == 0 ? "1" : t.TipoDiasProtesto() == 1 ? "2" : "3";
}

bool TemProtesto(const TQkTitulo& t) { return !t.DataProtesto().IsEmpty() || t.DiasDeProtesto() > 0; }

std::string CodigoProtestoPorDias(const TQkTitulo& t) {
    switch (t.TipoDiasProtesto()) {
    case 0: return "1";
    case 1: return "2";
    default: return "0";
    }
}

// "3" comes out both for a title without protest and for one whose kind of days is neither 0 nor
// 1.
std::string TQkBancoClass::CodigoProtesto240(const TQkTitulo& t) const {
    return TemProtesto(t) ? CodigoTipoDiasProtesto(t) : "3";
}

// An Aceite of 0 is the accepted state; CodigoAceiteSN uses the same test with other letters.
std::string TQkBancoClass::CodigoAceiteAN(const TQkTitulo& t) const { return t.Aceite == 0 ? "A" : "N"; }

// The title's own code wins and is written as it stands. Without it, CodigoMoraJuros matters only
// when there is interest to charge: 1 or 3 gives "2", other values "1".
std::string TQkBancoClass::TextoCodigoMora(const TQkTitulo& t) const {
    if (!t.CodigoMora().empty()) return t.CodigoMora();
    if (Positive(t.ValorMoraJuros)) return (t.CodigoMoraJuros == 1 || t.CodigoMoraJuros == 3) ? "2" : "1";
    return "3";
}

// The date is written only beside an interest amount above zero; a date left on a title without
// interest comes out as zeros.
std::string TQkBancoClass::TextoDataMoraJuros(const DateFieldArgs& a) const {
    if (Positive(a.titulo.ValorMoraJuros) && !a.titulo.DataMoraJuros.IsEmpty())
        return FormatDateTime(a.formato, a.titulo.DataMoraJuros);
    return Zeros(a.formato);
}

std::string TQkBancoClass::TextoCodigoDesconto(const TQkTitulo& t) const {
    if (!Positive(t.ValorDesconto)) return "0";
    return t.TipoDesconto == 2 ? "2" : "1";
}

std::string TQkBancoClass::TextoDataDesconto(const DateFieldArgs& a) const {
    if (Positive(a.titulo.ValorDesconto) && !a.titulo.DataDesconto.IsEmpty())
        return FormatDateTime(a.formato, a.titulo.DataDesconto);
    return Zeros(a.formato);
}

// A fixed fine gets "2" as well, the code CodigoDaMulta uses for a percentage; PercentualDaMulta
// turns such a fine into its share of the amount.
std::string TQkBancoClass::TextoCodigoMulta(const TQkTitulo& t) const { return t.PercentualMulta > 0 ? "2" : "0"; }

std::string TQkBancoClass::TextoDataMulta(const DateFieldArgs& a) const {
    if (a.titulo.PercentualMulta > 0) {
        if (!a.titulo.DataMulta.IsEmpty()) return FormatDateTime(a.formato, a.titulo.DataMulta);
        // A fine without a date of its own starts the day after the due date: due on 10/03, it is
        // written as 11/03.
        if (!a.titulo.Vencimento().IsEmpty()) return FormatDateTime(a.formato, a.titulo.Vencimento().AddDays(1));
    }
    return Zeros(a.formato);
}

int TQkBancoClass::TamanhoContaArquivo() const { return TamanhoConta; }
int TQkBancoClass::PosicaoNossoNumeroRetorno() const {
    return LayoutArquivo() == TQkLayoutRemessa::c240 ? 46 : 71;
}
int TQkBancoClass::TamanhoNossoNumeroRetorno() const { return TamanhoMaximoNossoNum; }
int TQkBancoClass::PosicaoCarteiraRetorno() const {
    return LayoutArquivo() == TQkLayoutRemessa::c240 ? 39 : 22;
}

std::string TQkBancoClass::CodigoTipoInscricao() const { return CodigoInscricao(Cedente()); }

std::string TQkBancoClass::CodigoResponEmissao(const TQkTitulo&) const {
    switch (Cedente().ResponEmissao) {
    case TQkResponEmissao::tbBancoEmite: return "1";
    case TQkResponEmissao::tbBancoReemite: return "4";
    case TQkResponEmissao::tbBancoNaoReemite: return "5";
    default: return "2";
    }
}

std::string TQkBancoClass::TextoDigitoAgencia() const { return PrimeiroOu(Cedente().AgenciaDigito, '0'); }
std::string TQkBancoClass::TextoDigitoConta() const { return PrimeiroOu(Cedente().ContaDigito, '0'); }
// A missing digit is written as a blank here, whereas the separate branch and account digits fall
// back to '0'.
std::string TQkBancoClass::TextoDigitoAgenciaConta() const {
    if (DigitoAgenciaContaEmBranco) return " ";
    return PrimeiroOu(Cedente().DigitoVerificadorAgenciaConta, ' ');
}

std::string TQkBancoClass::ContaCorrente240() const { return CodigoNaConta240 ? Cedente().CodigoCedente : std::string(); }
std::string TQkBancoClass::CodigoTipoDocumento() const {
    return Cedente().TipoDocumento == TQkTipoDocumento::Escritural ? "2" : "1";
}
std::string TQkBancoClass::CodigoAceiteSN(const TQkTitulo& t) const { return t.Aceite == 0 ? "S" : "N"; }

// The fixed sequence around two overridable steps: BaseDigitoNossoNumero supplies the digits and
// TextoDigitoNossoNumero words the result. Multipliers left at 0 keep the weights CalcDigito has
// after Reset.
std::string TQkBancoClass::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    CalcDigito.Reset();
    if (MultiplicadorInicialNN > 0) CalcDigito.FirstWeight = MultiplicadorInicialNN;
    if (MultiplicadorFinalNN > 0) CalcDigito.LastWeight = MultiplicadorFinalNN;
    if (MultiplicadorAtualNN > 0) CalcDigito.StartWeight = MultiplicadorAtualNN;
    // Runs after the weights are set, so an override of BaseDigitoNossoNumero must not use
    // CalcDigito itself.
    CalcDigito.Digits = BaseDigitoNossoNumero(t);
    CalcDigito.Calculate();
    return TextoDigitoNossoNumero();
}

int TQkBancoClass::TamanhoMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
    return TamanhoMaximoNossoNum;
}

std::string TQkBancoClass::TipoDescontoToCodigo(int tipo) const {
    return tipo >= 0 && tipo <= 7 ? std::to_string(tipo) : "0";
}
// A second discount with an amount but kind 0 is written as kind 1, since "0" would tell the bank
// there is none.
std::string TQkBancoClass::CodigoDesconto2R240(const TQkTitulo& t) const {
    return t.ValorDesconto2 > Money() ? TipoDescontoToCodigo(t.TipoDesconto2 == 0 ? 1 : t.TipoDesconto2) : "0";
}
std::string TQkBancoClass::CodigoDesconto3R240(const TQkTitulo& t) const {
    return t.ValorDesconto3 > Money() ? TipoDescontoToCodigo(1) : "0";
}
std::string TQkBancoClass::TipoOcorrenciaToDescricao(OccurrenceKind tipo) const {
    return TextOfKind(Codigos.retorno, LayoutArquivo(), tipo);
}
// A code the bank does not list is still a return: never a remittance kind, never another code's kind.
OccurrenceKind TQkBancoClass::CodOcorrenciaToTipo(int codigo) const {
    return KindOfCode(Codigos.retorno, LayoutArquivo(), TwoDigits(codigo),
                      OccurrenceKind::RetornoOutrasOcorrencias);
}
// An unlisted kind gives an empty text, which can never equal a two-digit code;
// LerOcorrenciaRetorno relies on that.
std::string TQkBancoClass::TipoOcorrenciaToCod(OccurrenceKind tipo) const {
    return CodeOfKind(Codigos.retorno, LayoutArquivo(), tipo, "");
}
std::string TQkBancoClass::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return MotivoText(Codigos.motivos, tipo, TwoDigits(motivo));
}
std::string TQkBancoClass::DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const {
    return MotivoText(Codigos.motivos, tipo, motivo);
}
void TQkBancoClass::LerOcorrenciaRetorno(TQkOcorrencia& o, int codigo) const {
    o.Codigo = TwoDigits(codigo);
    o.Tipo = CodOcorrenciaToTipo(codigo);
    // A bank may list the "other occurrences" kind under a code of its own. Only when the received
    // code is not that one is it treated as unlisted and shown in the text.
    if (o.Tipo == OccurrenceKind::RetornoOutrasOcorrencias && TipoOcorrenciaToCod(o.Tipo) != o.Codigo) {
        o.Descricao = std::string(OccurrenceDescription(o.Tipo)) + " (código " + o.Codigo + ")";
        return;
    }
    // The bank's wording comes first; the common description fills in where the bank has none.
    o.Descricao = TipoOcorrenciaToDescricao(o.Tipo);
    if (o.Descricao.empty()) o.Descricao = OccurrenceDescription(o.Tipo);
}
std::string TQkBancoClass::TextoExtra1(int) const { return {}; }
std::string TQkBancoClass::TextoExtra2(int) const { return {}; }
// Unlike a returned code, an unlisted remittance code reads as a registration, matching the "01"
// that TipoOcorrenciaToCodRemessa falls back to.
OccurrenceKind TQkBancoClass::CodOcorrenciaRemessaToTipo(int codigo) const {
    return KindOfCode(Codigos.remessa, LayoutArquivo(), TwoDigits(codigo), OccurrenceKind::RemessaRegistrar);
}
std::string TQkBancoClass::TipoOcorrenciaToCodRemessa(OccurrenceKind tipo) const {
    return CodeOfKind(Codigos.remessa, LayoutArquivo(), tipo, "01");
}

std::string TQkBancoClass::MontarCodigoBarras(const TQkTitulo& t) {
    // what the bank's boleto cannot carry whole is refused before any digit of it, in the bank form's words
    if (checa_) checa_(Boleto(), t);
    // what the bank's free field or the due date refuses names the title too
    return NomeandoTitulo(t, [&] {
        // The free field is tested on its own first, so that a wrong length is reported as such
        // and not as a bad barcode.
        const std::string livre = CampoLivre(t);
        if (livre.size() != 25 || !IsDigits(livre))
            throw std::runtime_error(NomeDoTitulo(t) + ": o campo livre do código de barras deve ter 25 dígitos: \"" +
                                     livre + "\"");
        const std::string valor = CentsText(t.ValorDocumento());
        // Bank (3), currency "9" (1), factor (4), amount (10) and free field (25) make 43 digits.
        // Bank 99, due on 03/07/2000, for 150.00, starts "099" "9" "1000" "0000015000".
        const std::string codigo = PadLeft(std::to_string(Numero), 3, '0') + "9" + FatorVencimento(t.Vencimento()) +
                                   PadLeft(valor, 10, '0') + livre;
        // Also stops a negative amount, whose minus sign is no digit.
        if (codigo.size() != 43 || !IsDigits(codigo))
            throw std::runtime_error(NomeDoTitulo(t) + ": código de barras inválido: " + codigo);
        // The check digit covers the other 43 digits and is then inserted as the fifth.
        return codigo.substr(0, 4) + DigitoCodigoBarras(codigo) + codigo.substr(4);
    });
}

std::string TQkBancoClass::TextoNossoNumero(const TQkTitulo& t) { return t.NossoNumero(); }

// Reorders the barcode into five groups, 47 digits in all: three parts of the free field, each
// closed by a modulus-10 digit of its own, then the barcode's check digit, then factor and amount.
// The title in the arguments is not read here.
std::string TQkBancoClass::LinhaDigitavel(const LinhaDigitavelArgs& a) {
    const std::string b(a.codigoBarras);
    if (b.size() != 44 || !IsDigits(b))
        throw std::runtime_error("Código de barras inválido: " + b);
    auto digit = [&](const std::string& s) {
        // The object is shared with the other digit calculations, so rule and weights are set
        // again for each of the three fields.
        CalcDigito.Reset();
        CalcDigito.Rule = TQkCalcDigito::Mod10;
        CalcDigito.FirstWeight = 1;
        CalcDigito.LastWeight = 2;
        CalcDigito.StartWeight = 2;
        CalcDigito.Digits = s;
        CalcDigito.Calculate();
        return std::to_string(CalcDigito.Digit);
    };
    // The first field joins the bank number and the "9" to the first five digits of the free
    // field, which starts at offset 19 of the barcode; the next two fields take its remaining
    // twenty, ten each.
    const std::string f1 = b.substr(0, 3) + "9" + b.substr(19, 5);
    const std::string f2 = b.substr(24, 10), f3 = b.substr(34, 10);
    return f1.substr(0, 5) + "." + f1.substr(5) + digit(f1) + " " + f2.substr(0, 5) + "." + f2.substr(5) +
           digit(f2) + " " + f3.substr(0, 5) + "." + f3.substr(5) + digit(f3) + " " + b.substr(4, 1) + " " +
           b.substr(5, 14);
}

// Prints the account, not CodigoCedente, in the form "1234-5/67890-1". The dashes stay even when a
// digit is empty.
std::string TQkBancoClass::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TQkBancoClass::TextoCarteira(const TQkTitulo& t) const { return t.Carteira(); }

// Tries counters from 1 up, so a number freed by a deleted file is used again. Nothing is created
// here: until the caller writes the file, another call returns the same name.
std::string PrimeiroNomeLivre(const std::filesystem::path& pasta, const std::string& prefixo, int largura,
                              std::string_view extensao, int maximo) {
    for (int n = 1; n <= maximo; ++n) {
        const auto path = pasta / (prefixo + PadLeft(std::to_string(n), largura, '0') + std::string(extensao));
        if (!std::filesystem::exists(path)) return path.string();
    }
    throw std::runtime_error("Não há nome livre para o arquivo de remessa do dia em " + pasta.string());
}

std::string TQkBancoClass::ContaInteira(size_t largura, bool comDigito, std::string_view onde) const {
    const TQkCedente& c = Cedente();
    // The digit is appended as the beneficiary holds it, without filtering, which is why the width
    // below is counted in characters. Account "0012345" with digit "6" in 8 places gives
    // "00123456".
    const std::string conta = DigitosSemZeros(c.Conta()) + (comDigito ? c.ContaDigito : std::string());
    if (static_cast<size_t>(Utf8Length(conta)) <= largura) return ZerosAEsquerda(conta, largura);
    // cut, the field would name another account
    const std::string digito = c.ContaDigito.empty() ? "" : "-" + c.ContaDigito;
    throw std::runtime_error("A Conta " + DigitosSemZeros(c.Conta()) + digito + " " + DoBanco(Row()) +
                             " não cabe " + std::string(onde) + ": " +
                             (comDigito ? "a conta e o dígito devem ter juntos" : "a conta deve ter") + " até " +
                             std::to_string(largura) + " dígitos.");
}

// An agency without significant digits is not refused: it comes out as zeros over the full width.
std::string TQkBancoClass::AgenciaInteira(size_t largura, std::string_view onde) const {
    const std::string agencia = DigitosSemZeros(Cedente().Agencia());
    if (agencia.size() <= largura) return ZerosAEsquerda(agencia, largura);
    throw std::runtime_error("A Agência " + agencia + " " + DoBanco(Row()) + " não cabe " + std::string(onde) +
                             ": a agência deve ter até " + std::to_string(largura) + " dígitos.");
}

std::string TQkBancoClass::EscreveCampoLivre(std::span<const layout::RemessaField> rows, const TQkTitulo& t) {
    return layout::EscreveCampoLivre(rows, layout::Remessa{*this, Boleto(), &t});
}

bool TQkBancoClass::TituloRegistrado(const TQkTitulo& t) const {
    if (Cedente().TipoCarteira == TQkTipoCarteira::tctRegistrada) return true;
    // Leading zeros are dropped on both sides, so "09" on the title matches "9" in the factory
    // row.
    const std::string carteira = DigitosSemZeros(Trim(t.Carteira()));
    return std::ranges::none_of(Row().carteirasSemRegistro,
                                [&](const char* c) { return DigitosSemZeros(c) == carteira; });
}

namespace {
// A contract value zero-filled to `largura`; one whose significant characters do not fit is refused.
std::string ValorInteiro(const TQkBancoClass& banco, const std::string& valor, size_t largura, const char* nome,
                         const char* oQue, std::string_view onde) {
    // read in place: a title's records write it once each
    const std::string_view v = TrimView(valor);
    const size_t nz = v.find_first_not_of('0');
    // Only leading zeros go before measuring, and letters stay, unlike in DigitosSemZeros:
    // "00012A" in 4 places gives "012A". A blank or all-zero value becomes a field of zeros.
    const std::string_view significativo = nz == std::string_view::npos ? std::string_view() : v.substr(nz);
    if (static_cast<size_t>(Utf8Length(significativo)) <= largura) return ZerosAEsquerda(significativo, largura);
    throw std::runtime_error(std::string(nome) + " " + std::string(v) + " " + DoBanco(banco.Row()) + " não cabe " +
                             std::string(onde) + ": " + oQue + " deve ter até " + std::to_string(largura) + " dígitos.");
}
} // namespace

std::string TQkBancoClass::CodigoCedenteInteiro(size_t largura, std::string_view onde) const {
    return ValorInteiro(*this, Cedente().CodigoCedente, largura, "O Código do Cedente", "o código", onde);
}

std::string TQkBancoClass::PostoInteiro(size_t largura, std::string_view onde) const {
    return ValorInteiro(*this, Cedente().AgenciaDigito, largura, "O Posto", "o posto", onde);
}

// Keeps only the digits of the convênio, as a barcode needs, whereas ConvenioInteiro lets letters
// through for a record's field.
std::string TQkBancoClass::ConvenioNosDigitos(const TQkTitulo& t, size_t largura, std::string_view onde) const {
    const std::string convenio = DigitosSemZeros(Cedente().Convenio);
    if (convenio.size() > largura)
        throw std::runtime_error(NomeDoTitulo(t) + ": o convênio " + convenio + " não cabe nos " +
                                 std::to_string(largura) + " dígitos " + std::string(onde));
    return ZerosAEsquerda(convenio, largura);
}

std::string TQkBancoClass::ConvenioInteiro(size_t largura, std::string_view onde) const {
    return ValorInteiro(*this, Cedente().Convenio, largura, "O Convênio", "o convênio", onde);
}

std::string TQkBancoClass::ModalidadeInteira(size_t largura, std::string_view onde) const {
    return ValorInteiro(*this, Cedente().Modalidade, largura, "A Modalidade", "a modalidade", onde);
}

std::string TQkBancoClass::OperacaoInteira(size_t largura, std::string_view onde) const {
    return ValorInteiro(*this, Cedente().Operacao, largura, "A Operação", "a operação", onde);
}

} // namespace qk::boleto
