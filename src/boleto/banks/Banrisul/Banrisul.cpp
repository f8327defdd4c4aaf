/*
 * Writes Banrisul's CNAB 400 remittance and the bank's texts on the boleto. Three tables describe
 * the header, the detail of a title and the trailer; each row gives a position, a width and the
 * expression that fills it, with small helpers for values that depend on a condition. The
 * constructor sets the limits and code tables that the base class works with. The free field, the
 * printed nosso número and the detail all take their two check digits from the same modulo 10 and
 * 11 routine.
 */
#include "boleto/banks/Banrisul/Banrisul.h"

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
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// False when either date is empty and when both are equal, so the callers need no test of their
// own for a missing date.
bool DepoisDoVencimento(const TQkTitulo& t, DateTime d) {
    return !d.IsEmpty() && !t.Vencimento().IsEmpty() && d > t.Vencimento();
}
// Days after the due date, in the width; more days than fit are refused.
std::string BanrisulDias(const TQkTitulo& t, DateTime d, int size, std::string_view campo) {
    // Both callers ask DepoisDoVencimento first, so the count is never negative. In two places, 3
    // days become "03", while 100 days stay three characters long and are refused below instead of
    // being cut.
    const std::string n = PadLeft(std::to_string(DaysBetween(t.Vencimento(), d)), size, '0');
    if (static_cast<int>(n.size()) > size) throw layout::FieldTooLong("detalhe", campo, size, n);
    return n;
}

// The instructions as the bank wants them; the title keeps its own.
std::string Instrucao1(const TQkTitulo& t) {
    // Without a protest date after the due date the answer is "23", even if the title has an
    // instruction of its own. The row of protest days uses the same test, so the instruction and
    // the days agree.
    if (!DepoisDoVencimento(t, t.DataProtesto())) return "23";
    return Trim(t.Instrucao1).empty() ? "09" : Trim(t.Instrucao1);
}
std::string Instrucao2(const TQkTitulo& t) {
    // The title's own second instruction wins over the fine: "18" is written only when there is a
    // fine and the instruction is blank.
    return t.PercentualMulta > 0 && Trim(t.Instrucao2).empty() ? "18" : Trim(t.Instrucao2);
}

// An amount in cents, or blanks when there is none.
std::string ValorOuBrancos(std::string_view campo, int size, Money v) {
    // The width is given twice, here and in the row that calls this, and the two must match. For
    // 13 places 12.34 becomes "0000000001234"; zero gives an empty text, which the row leaves
    // blank.
    return Positive(v) ? layout::detail::FormatAmount("detalhe", campo, size, 2, v) : std::string();
}

// The rate goes in tenths of a percent over three places: 2.5 becomes "025". The largest that fits
// is 99.9, as "999"; 100 would be "1000" and is refused. Without a fine the field stays blank.
std::string BanrisulMulta(const TQkTitulo& t) {
    if (t.PercentualMulta <= 0) return {};
    const std::string n = PadLeft(std::to_string(std::llrint(t.PercentualMulta * 10)), 3, '0');
    if (n.size() > 3) throw layout::FieldTooLong("detalhe", "percentual de multa", 3, n);
    return n;
}

// Taken from the title's characteristic, not from its carteira text; whatever is neither Vinculada
// nor Vendor goes as "1".
std::string BanrisulCarteira(const TQkTitulo& t) {
    switch (t.CaracTitulo) {
    case TQkCaracTitulo::tcVinculada: return "C";
    case TQkCaracTitulo::tcVendor: return "F";
    default: return "1";
    }
}

// The default also covers the boleto issued by the client.
std::string BanrisulEmissao(const TQkCedente& c) {
    switch (c.ResponEmissao) {
    case TQkResponEmissao::tbBancoEmite: return "06";
    case TQkResponEmissao::tbBancoReemite: return "04";
    default: return "08";
    }
}

// The rows follow one another without a gap from 1 to 400, so widening one means moving those
// after it. The sequence number is fixed because the header is the first line.
constexpr auto kBanrisulHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 9, "01REMESSA"),
    QK_R_BLANKS(10, 17),
    QK_R_AGENCIA_E_CODIGO("agencia e codigo do beneficiario", 27, 13, 4, "na remessa CNAB 400"),
    QK_R_BLANKS(40, 7),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 11, "041BANRISUL"),
    QK_R_BLANKS(88, 7),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// The check digits at 71 are computed over the nosso número padded to eight digits, as in
// TextoNossoNumero, so the file and the boleto show the same pair. With no date after the due
// date, the days for interest are "00" but the days for protest are blank.
constexpr auto kBanrisulDetail = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_BLANKS(2, 16),
    QK_R_AGENCIA_E_CODIGO("agencia e codigo do beneficiario", 18, 13, 4, "na remessa CNAB 400"),
    QK_R_BLANKS(31, 7),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 63, 8, T(r).NossoNumero()),
    QK_R_TEXT("numero de controle", 71, 2, DigitosMod10Mod11(PadLeft(T(r).NossoNumero(), 8, '0'), "nosso número")),
    QK_R_TEXT("mensagem", 73, 32, T(r).Mensagem.empty() ? std::string() : T(r).Mensagem[0]),
    QK_R_BLANKS(105, 3),
    QK_R_TEXT("carteira", 108, 1, BanrisulCarteira(T(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "041"),
    QK_R_BLANKS(143, 5),
    QK_R_TEXT("tipo de emissao", 148, 2, BanrisulEmissao(C(r))),
    QK_R_TEXT("aceite", 150, 1, T(r).Aceite == 0 ? "A" : "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_TEXT("instrucao 1", 157, 2, PadLeft(Instrucao1(T(r)), 2, ' ')),
    QK_R_TEXT("instrucao 2", 159, 2, PadLeft(Instrucao2(T(r)), 2, ' ')),
    QK_R_TEXT("tipo de juros", 161, 1, Trim(T(r).CodigoMora()).empty() ? "0" : Trim(T(r).CodigoMora()).substr(0, 1)),
    QK_R_TEXT("juros", 162, 12, ValorOuBrancos("juros", 12, T(r).ValorMoraJuros)),
    QK_R_TEXT("data do desconto", 174, 6, FormatDateTime("ddmmyy", T(r).DataDesconto)),
    QK_R_TEXT("valor do desconto", 180, 13, ValorOuBrancos("valor do desconto", 13, T(r).ValorDesconto)),
    QK_R_TEXT("IOF", 193, 13, ValorOuBrancos("IOF", 13, T(r).ValorIOF)),
    QK_R_TEXT("abatimento", 206, 13, ValorOuBrancos("abatimento", 13, T(r).ValorAbatimento)),
    QK_R_TEXT("tipo de pagador", 219, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 35, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(270, 5),
    QK_R_TEXT("endereco do pagador", 275, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_BLANKS(315, 7),
    QK_R_TEXT("percentual de multa", 322, 3, BanrisulMulta(T(r))),
    QK_R_TEXT("dias para juros", 325, 2,
              DepoisDoVencimento(T(r), T(r).DataMoraJuros) ? BanrisulDias(T(r), T(r).DataMoraJuros, 2, "dias para juros")
                                                           : "00"),
    QK_R_NUMBER_RIGHT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_BLANKS(352, 18),
    QK_R_TEXT("dias de protesto", 370, 2,
              DepoisDoVencimento(T(r), T(r).DataProtesto()) ? BanrisulDias(T(r), T(r).DataProtesto(), 2, "dias de protesto")
                                                             : ""),
    QK_R_BLANKS(372, 23),
    QK_R_SEQ,
});

// The total covers the titles of the whole boleto component, so it must be written after they are
// all loaded.
constexpr auto kBanrisulTrailer = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "9"),
    QK_R_BLANKS(2, 26),
    QK_R_AMOUNT("valor total", 28, 13, TotalTitulos(r.boleto)),
    QK_R_BLANKS(41, 354),
    QK_R_SEQ,
});


} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesBanrisul[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 9, .maximo = 9},
    // the CNAB 240 headers carry it at 33-45
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1, .so240 = true},
};
} // namespace

// The CNAB 240 segment P codes DM alone, whatever the espécie; the CNAB 400 detail carries none.
constexpr EspecieRow kBanrisulEspecies240[] = {{"DM", "02"}};

// Its factory is built beside its CNAB 240 table (Banrisul240.cpp).
extern template const FabricaDoLayout Fabrica<TQkBanrisul>;

// One record here, so a title takes a single line of the file.
constexpr layout::Registro400 kBanrisulTitulo[] = {{.registro = {.campos = kBanrisulDetail}}};
constexpr layout::Registros400 TQkBanrisul::kRegistros400{
    .header = {.campos = kBanrisulHeader}, .titulo = kBanrisulTitulo, .trailer = {.campos = kBanrisulTrailer}};
// Laid here, beside its table; its factory is built beside its CNAB 240 table.
template const layout::Tabela400 layout::kTabela400<TQkBanrisul::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBanrisul{
    .tipo = TQkTipoCobranca::cobBanrisul, .numero = 41, .make = &Fabrica<TQkBanrisul>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoAgencia = true,
    .nomeNaTela = "Banrisul",
    .necessidades = kNecessidadesBanrisul,
    .especies240 = kBanrisulEspecies240, .tamanhoConta = 12, .tamanhoCarteira = 1};

TQkBanrisul::TQkBanrisul(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    Digito = 8;
    Nome = "Banrisul";
    // Matches the eight places of the nosso número in the detail and the padding used for its
    // check digits; the three have to change together.
    TamanhoMaximoNossoNum = 8;
    DigitoAgenciaContaEmBranco = true;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 20;
    CodigosMoraAceitos = "01";
    OrientacoesBanco = {"SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200"};
    Codigos = Tabelas();
}

// The key is written first, because the two check digits are computed over the whole of it and
// then appended.
std::string TQkBanrisul::CampoLivre(const TQkTitulo& t) {
    const std::string livre = EscreveCampoLivre(banrisul::kChave, t);
    return livre + DigitosMod10Mod11(livre, "agência, código do beneficiário e nosso número");
}

// The number is padded before the digits are computed, so "123" prints as "00000123." and its two
// digits.
std::string TQkBanrisul::TextoNossoNumero(const TQkTitulo& t) {
    const std::string nn = PadLeft(t.NossoNumero(), 8, '0');
    return nn + "." + DigitosMod10Mod11(nn, "nosso número");
}

std::string TQkBanrisul::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    const std::string& codigo = c.CodigoCedente;
    // Guards `substr`, which throws when it starts past the end: a code that is too short prints
    // with empty parts.
    auto part = [&](size_t from, size_t n) { return from < codigo.size() ? codigo.substr(from, n) : std::string(); };
    // The code is split 6, 1 and 2, so "123456789" prints as "123456.7.89". The branch takes its
    // width from the barcode key, which keeps the printed branch and the barcode alike, and its
    // digit appears only when there is one.
    return AgenciaInteira(layout::LarguraDe(banrisul::kChave, layout::DoCedente::Agencia), "no boleto") + (c.AgenciaDigito.empty() ? "" : "-" + c.AgenciaDigito) + "/" + part(0, 6) + "." +
           part(6, 1) + "." + part(7, 2);
}

} // namespace qk::boleto
