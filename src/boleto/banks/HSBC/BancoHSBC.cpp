/*
 * Writes HSBC's CNAB 400 header and title records, and the nosso número and free field of its
 * boletos. Two carteiras split most of the work: CSB builds its number from the convênio and
 * closes it with one check digit, while CNR ties the number to the beneficiary code and due date
 * through a three-digit check. The field tables call back into the bank's methods for these
 * values, so a change to the printed nosso número also reaches the detail record and the CSB free
 * field. Values of the complement that do not fit are refused with the title named.
 */
#include "boleto/banks/HSBC/BancoHSBC.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


constexpr auto kHsbcEspecies = std::to_array<EspecieRow>({
    {"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"},
});

// An exact comparison: where this is the only test, any other carteira takes the CNR path.
bool Csb(const TQkTitulo& t) { return t.Carteira() == "CSB"; }

// Two numbers written in decimal digits, added digit by digit: the CNR sum is exact however long the code.
std::string SomaDecimal(std::string_view a, std::string_view b) {
    std::string out;
    int carry = 0;
    // Digits are taken from the right and the shorter number counts as zeros beyond its start. The
    // carry keeps the loop going past both: "95" and "7" give "102".
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        const int da = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int db = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int s = da + db + carry;
        out.insert(out.begin(), static_cast<char>('0' + s % 10));
        carry = s / 10;
    }
    // Leading zeros go, but one "0" stays, so the sum is never empty.
    const size_t nz = out.find_first_not_of('0');
    return nz == std::string::npos ? "0" : out.substr(nz);
}

// A number of the complement, refused when it does not fit its width.
std::string HsbcNumero(const std::string& s, size_t largura, std::string_view campo, const TQkTitulo& t) {
    if (s.size() > largura)
        throw std::runtime_error(NomeDoTitulo(t) + ": " + std::string(campo) + " não cabe em " +
                                 std::to_string(largura) + " dígitos: " + s);
    return std::string(largura - s.size(), '0') + s;
}

std::string HsbcNumero(int64_t valor, size_t largura, std::string_view campo, const TQkTitulo& t) {
    // The sign is dropped before the width is measured, so it never takes a place in the field.
    return HsbcNumero(std::to_string(valor < 0 ? -valor : valor), largura, campo, t);
}

// Five account digits and a two-digit digit fill the seven places of the header and the detail.
// Only the account is stripped to its digits; the digit goes as it was typed.
std::string ContaEDigito(const Remessa& r) { return OnlyDigits(C(r).Conta()) + C(r).ContaDigito; }
// Blanks without a protest; days that do not fit are refused.
std::string DiasProtesto(const TQkTitulo& t) {
    // Two blanks keep the field's width. A protest five days after the due date gives "05", and
    // 100 days throw.
    if (t.DataProtesto().IsEmpty()) return "  ";
    return HsbcNumero(DaysBetween(t.Vencimento(), t.DataProtesto()), 2, "os dias de protesto", t);
}
DateTime HSBCDataDesconto(const Remessa& r) {
    // A date before 2000 is treated as no discount date, like an empty one.
    const DateTime d = T(r).DataDesconto;
    return d.IsEmpty() || d < DateTime::FromDate(2000, 1, 1) ? DateTime() : d;
}

// The branch is written twice, on both sides of the sub-account. The sequence number can be a
// constant because the header is the file's first record.
constexpr auto kHsbcHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_CONST("zero", 27, 1, "0"),
    QK_R_AGENCIA("agencia", 28, 4, "na remessa CNAB 400"),
    QK_R_CONST("sub-conta", 32, 2, "55"),
    QK_R_AGENCIA("agencia", 34, 4, "na remessa CNAB 400"),
    layout::Leva(layout::DoCedente::ContaEDigito, QK_R_NUMBER("conta", 38, 7, ContaEDigito(r))),
    QK_R_BLANKS(45, 2),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_CONST("numero do banco", 77, 3, "399"),
    QK_R_CONST("nome do banco", 80, 15, "HSBC"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_CONST("densidade", 101, 5, "01600"),
    QK_R_CONST("unidade", 106, 3, "BPI"),
    QK_R_BLANKS(109, 2),
    QK_R_CONST("layout", 111, 7, "LANCV08"),
    QK_R_BLANKS(118, 277),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// Discount date and value stand in three places, at 74, 91 and 174, all from the same source, so a
// change to one belongs in all three. Position 206 changes its meaning with the occurrence and the
// first instruction, which is why `Complemento` receives the occurrence's code.
constexpr auto kHsbcDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_CONST("tipo de inscricao", 2, 2, "02"),
    QK_R_NUMBER("CNPJ do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_CONST("zero", 18, 1, "0"),
    QK_R_AGENCIA("agencia", 19, 4, "na remessa CNAB 400"),
    QK_R_CONST("sub-conta", 23, 2, "55"),
    QK_R_AGENCIA("agencia", 25, 4, "na remessa CNAB 400"),
    layout::Leva(layout::DoCedente::ContaEDigito, QK_R_NUMBER("conta", 29, 7, ContaEDigito(r))),
    QK_R_BLANKS(36, 2),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    // a CNR number and its check take 16 digits and are refused here
    QK_R_NUMBER("nosso numero", 63, 11, OnlyDigits(r.banco.TextoNossoNumero(T(r)))),
    QK_R_DATE6("data do desconto", 74, HSBCDataDesconto(r)),
    QK_R_AMOUNT("valor do desconto", 80, 11, T(r).ValorDesconto),
    QK_R_DATE6("data do desconto", 91, HSBCDataDesconto(r)),
    QK_R_AMOUNT("valor do desconto", 97, 11, T(r).ValorDesconto),
    QK_R_CONST("carteira", 108, 1, "1"),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "399"),
    QK_R_CONST("agencia cobradora", 143, 5, "00000"),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucao 1", 157, 2, Trim(T(r).Instrucao1)),
    QK_R_NUMBER("instrucao 2", 159, 2, Trim(T(r).Instrucao2)),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, HSBCDataDesconto(r)),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_TEXT("complemento", 206, 13,
              TQkBancoHSBC::Complemento(T(r), r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo))),
    QK_R_TEXT("tipo do pagador", 219, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 275, 38, T(r).Sacado.Logradouro + T(r).Sacado.Numero + T(r).Sacado.Complemento),
    QK_R_BLANKS(313, 2),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_NUMBER("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("sacador avalista", 352, 39, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_TEXT("emissao pelo banco", 391, 1, C(r).ResponEmissao == TQkResponEmissao::tbCliEmite ? " " : "S"),
    QK_R_TEXT("dias de protesto", 392, 2, DiasProtesto(T(r))),
    QK_R_CONST("moeda", 394, 1, "9"),
    QK_R_SEQ,
});


} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesHSBC[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 1},
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1, .obrigatorio = false},
};
constexpr const char* kCarteirasHSBC[] = {"CSB", "CNR"};

// Carteira CSB: the printed nosso número's last eleven, the agency, the account and its two-digit
// digit, zeros and "1".
constexpr auto kHsbcCampoLivreCsb = std::to_array<RemessaField>({
    QK_L_EXATO("nosso numero", 1, 11, Ultimos(ZerosAEsquerda(r.banco.TextoNossoNumero(T(r)), 13), largura)),
    QK_L_AGENCIA(12, 4),
    QK_L_CONTA(16, 5),
    QK_L_DO_CEDENTE(DigitoConta, "digito da conta", 21, 2, ZerosAEsquerda(Trim(C(r).ContaDigito), largura)),
    QK_R_ZEROS(23, 2),
    QK_R_CONST("produto", 25, 1, "1"),
});
// Carteira CNR: the beneficiary code, the nosso número, the due date as a Julian day and "2".
constexpr auto kHsbcCampoLivreCnr = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do beneficiario", 1, 7,
                    r.banco.CodigoCedenteInteiro(largura, "no código de barras")),
    QK_L_EXATO("nosso numero", 8, 13, ZerosAEsquerda(Ultimos(T(r).NossoNumero(), largura), largura)),
    QK_L_EXATO("vencimento", 21, 4, TQkBancoHSBC::DataJuliana(T(r).Vencimento())),
    QK_R_CONST("produto", 25, 1, "2"),
});
// Both free fields must fill the 25 places exactly: 11+4+5+2+2+1 for CSB and 7+13+4+1 for CNR.
static_assert(layout::Tiles(kHsbcCampoLivreCsb, 25) && layout::Tiles(kHsbcCampoLivreCnr, 25));
// The CSB nosso número of a number of up to five digits, before its digit: the convênio and the number.
constexpr auto kHsbcNossoNumeroConvenio = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(Convenio, "convenio", 1, 5, r.banco.ConvenioInteiro(largura, "no nosso número")),
    QK_L_EXATO("numero", 6, 5, Ultimos(T(r).NossoNumero(), largura)),
});
// Ten places here, and the check digit that `TextoNossoNumero` adds makes the eleven that the
// detail and the free field take.
static_assert(layout::Tiles(kHsbcNossoNumeroConvenio, 10));
} // namespace

// `CampoLivre` picks by these slots: `campos` is CSB's and `outro` is CNR's, so they cannot be
// swapped here alone.
constexpr layout::CampoLivre TQkBancoHSBC::kCampoLivre{
    .campos = kHsbcCampoLivreCsb, .outro = kHsbcCampoLivreCnr, .nossoNumero = kHsbcNossoNumeroConvenio};

constexpr layout::Registro400 kHsbcTitulo[] = {{.registro = {.campos = kHsbcDetalhe}}};
constexpr layout::Registros400 TQkBancoHSBC::kRegistros400{.header = {.campos = kHsbcHeader}, .titulo = kHsbcTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoHSBC{
    .tipo = TQkTipoCobranca::cobHSBC, .numero = 399, .make = &Fabrica<TQkBancoHSBC>, .remessa400 = true,
    .retorno400 = true, .retorno240 = true, 
    .tamanhoDigitoConta = 2, .nomeNaTela = "HSBC", .necessidades = kNecessidadesHSBC,
    .carteiras = kCarteirasHSBC,
    .especies400 = kHsbcEspecies, .tamanhoConta = 5, .tamanhoCarteira = 3};

// The maximum of 13 set here is the CNR width; `TamanhoMaximoNossoNumero` gives the limit for a
// given carteira.
TQkBancoHSBC::TQkBancoHSBC(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 9;
    Nome = "HSBC";
    TamanhoMaximoNossoNum = 13;
    Codigos.remessa = {.comum = kRemessaControleSustacao, .padrao400 = kRemessaPadrao, .padrao240 = kRemessaPadrao};
    Codigos.retorno = TabelaRetorno();
    Codigos.motivos = MotivosRetorno();
}

// Each title's maximum follows its own carteira: a CSB title never shortens a later CNR one.
int TQkBancoHSBC::TamanhoMaximoNossoNumero(const std::string& carteira, const std::string&, const std::string&) {
    // No width can be chosen without a carteira, so an empty one throws. CSB's 5 is the room its
    // number has after the five places of the convênio.
    const std::string c = Trim(carteira);
    if (c.empty()) throw std::runtime_error("Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
    return c == "CSB" ? 5 : 13;
}

// The CNR check: a digit over the number, "4", and a digit over the number, its digit and 4 added
// to the beneficiary code and the due date.
std::string TQkBancoHSBC::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    const std::string codigo = Trim(Cedente().CodigoCedente);
    // `SomaDecimal` takes '0' away from every character without looking at it, so a letter or a
    // dash in the code would yield a wrong check instead of an error.
    if (codigo.empty() || !IsDigits(codigo))
        throw std::runtime_error(NomeDoTitulo(t) +
                                 ": o código do beneficiário deve ter só dígitos: \"" + Cedente().CodigoCedente + "\"");
    // The first digit is computed over exactly 13 places, the same 13 that the CNR free field
    // carries.
    const std::string n13 = ZerosAEsquerda(Ultimos(t.NossoNumero(), 13), 13);
    const std::string d1 = std::to_string(WeightedModulus(n13, 2, 9, kMod11).digit);
    // A title with no due date adds zero to the sum.
    const std::string data = t.Vencimento().IsEmpty() ? "0" : FormatDateTime("ddmmyy", t.Vencimento());
    // For number 123, were its first digit 6, the first term is 12364. Code 1234567 brings it to
    // 1246931, and a due date of 1 July 2024, read as 010724, to 1257655. The last digit is taken
    // over that sum, so changing the due date means computing the check again.
    const std::string soma = SomaDecimal(SomaDecimal(OnlyDigits(n13 + d1 + "4"), codigo), data);
    return d1 + "4" + std::to_string(WeightedModulus(soma, 2, 9, kMod11).digit);
}

std::string TQkBancoHSBC::TextoNossoNumero(const TQkTitulo& t) {
    // The CNR number is printed as the title holds it, without padding, then a dash and the three
    // check digits.
    if (!Csb(t)) return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
    const std::string& nn = t.NossoNumero();
    // The limit is read from the layout's last row, so it follows that row's width. Up to five
    // digits get the convênio in front; a longer number is taken without it and cut to its last
    // ten, so 12345678901 becomes 2345678901.
    const std::string base = nn.size() <= static_cast<size_t>(kHsbcNossoNumeroConvenio.back().size)
                                 ? EscreveCampoLivre(kHsbcNossoNumeroConvenio, t)
                                 : Ultimos(nn, 10);
    // The weights here run from 2 to 7, not to 9 as in the CNR check.
    return Ultimos(base, 10) + std::to_string(WeightedModulus(base, 2, 7, kMod11).digit);
}

std::string TQkBancoHSBC::TextoAgenciaCodigoCedente(const TQkTitulo& t) const {
    return Csb(t) ? Cedente().Agencia() + "-" + Cedente().CodigoCedente : Cedente().CodigoCedente;
}

std::string TQkBancoHSBC::DataJuliana(DateTime data) {
    // Three places for the day of the year and one for the year's last digit: 1 February 2024 is
    // day 32 and gives "0324". No due date gives "0000".
    if (data.IsEmpty()) return "0000";
    return ZerosAEsquerda(std::to_string(data.DayOfYear()), 3) + std::to_string(data.Year() % 10);
}

std::string TQkBancoHSBC::CampoLivre(const TQkTitulo& t) {
    const std::string& carteira = t.Carteira();
    // Checked before any field is written, since the choice below would send every carteira other
    // than CSB to the CNR layout.
    if (carteira != "CSB" && carteira != "CNR")
        throw std::runtime_error("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
    return EscreveCampoLivre(carteira == "CSB" ? kCampoLivre.campos : kCampoLivre.outro, t);
}

// Every branch returns 13 characters, the width of position 206. The order matters: a rebate under
// occurrence 04 or 05 wins over any fine, and without a fine the field is zeros.
std::string TQkBancoHSBC::Complemento(const TQkTitulo& t, const std::string& ocorrencia) {
    const double pct = t.PercentualMulta;
    const std::string instrucao = Trim(t.Instrucao1);
    if ((ocorrencia == "04" || ocorrencia == "05") && t.ValorAbatimento > Money())
        return HsbcNumero(CentsText(t.ValorAbatimento), 13, "o abatimento", t);
    if (pct <= 0) return std::string(13, '0');
    // Hundredths of a percent, rounded and not truncated: 1.15 times 100 falls just under 115 in
    // binary, and a plain cast would give 114.
    const int64_t pct100 = std::llrint(pct * 100);
    // The distance counts the same in either direction, and is zero when one of the dates is
    // absent.
    const int64_t dias = t.DataMoraJuros.IsEmpty() || t.Vencimento().IsEmpty()
                             ? 0
                             : std::llabs(DaysBetween(t.DataMoraJuros, t.Vencimento()));
    // The fine as an amount in cents: 2% of 1,000.00 is 20.00, written "0000002000" in ten places.
    const std::string multa = CentsText(t.ValorDocumento() * Money::FromDouble(pct) / 100);
    // Date, percentage and three blanks, 6+4+3: a fine of 2% from 1 July 2024 gives "0107240200"
    // and the blanks.
    if (instrucao == "15" || instrucao == "16")
        return (t.DataMoraJuros.IsEmpty() ? std::string("000000") : FormatDateTime("ddmmyy", t.DataMoraJuros)) +
               HsbcNumero(pct100, 4, "o percentual da multa", t) + "   ";
    // Here the amount goes instead of the percentage, followed by three places of days:
    // "0000002000005" for 20.00 and five days.
    if (instrucao == "22")
        return HsbcNumero(multa, 10, "a multa", t) + HsbcNumero(dias, 3, "os dias da multa", t);
    if (instrucao == "24") return HsbcNumero(multa, 10, "a multa", t) + "000";
    // Six blanks stand where instructions 15 and 16 put the date; then come the percentage and the
    // days.
    if (instrucao == "73" || instrucao == "74")
        return "      " + HsbcNumero(pct100, 4, "o percentual da multa", t) + HsbcNumero(dias, 3, "os dias da multa", t);
    // With any other instruction the fine's percentage is not written at all.
    return std::string(13, '0');
}

} // namespace qk::boleto
