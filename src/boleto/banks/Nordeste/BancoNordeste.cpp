/*
 * Turns a title and its beneficiary into Banco do Nordeste's CNAB 400 remittance lines and into
 * the bank's part of the barcode. Constant tables give fields their position, width and source
 * expression, and the helpers ahead of them work out values that are not plain copies. The
 * constructor loads the code tables that the base class looks codes up in, and the factory row
 * publishes the bank with its limits. One digit calculation feeds the detail line, the barcode and
 * the printed number, so the three agree. The barcode and the boleto code the title's carteira,
 * while the remittance derives its own from the beneficiary.
 */
#include "boleto/banks/Nordeste/BancoNordeste.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/HSBC/BancoHSBC.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

// Pairs a carteira with its two-character code. Two carteiras may share a code ("01" and "04" both
// give "21"), so a code cannot be turned back into one carteira.
struct NordesteCarteira {
    const char* carteira;
    std::string_view codigo;
};
// The carteiras the bank codes; any other is written as it is.
constexpr auto kNordesteCarteiras = std::to_array<NordesteCarteira>({
    {"01", "21"}, {"02", "41"}, {"04", "21"}, {"05", "41"}, {"06", "31"}, {"I", "51"},
});
// The same carteiras, as the bank form offers them.
constexpr auto kNordesteCarteirasOferecidas = [] {
    // The size comes from the table above, so a row added there reaches the form without a second
    // edit.
    std::array<const char*, kNordesteCarteiras.size()> nomes{};
    for (size_t i = 0; i < nomes.size(); ++i) nomes[i] = kNordesteCarteiras[i].carteira;
    return nomes;
}();

using namespace layout::nomes_remessa;


// Species and their codes in the remittance; the factory row hands this table to the base class as
// especies400.
constexpr auto kNordesteEspecies = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
});


// The whole part of the fine's percentage; a fixed fine is its share of the amount.
std::string PercentualMulta(const TQkTitulo& t) {
    // With MultaValorFixo set, this field holds an amount of money and not a percentage, hence the
    // conversion below.
    double pct = t.PercentualMulta;
    // A fixed fine of 5.00 on a title of 250.00 becomes 5 * 100 / 250 = 2. A title of zero value
    // gives 0, which avoids the division.
    if (t.MultaValorFixo) pct = t.ValorDocumento() > Money() ? pct * 100 / t.ValorDocumento().ToDouble() : 0;
    // The cast drops the fraction, so 2.9 is written as 2 and anything under 1 as 0: the record
    // has two digits for it and no decimals.
    return pct > 0 ? std::to_string(static_cast<int64_t>(pct)) : "0";
}

// Packs both instructions into one four-digit field, two digits each, the first on the left: "5"
// and "12" give "0512". The zero filling keeps the second instruction in its own half when the
// first is short.
std::string NordesteInstrucoes(const TQkTitulo& t) {
    const std::string i1 = Trim(t.Instrucao1), i2 = Trim(t.Instrucao2);
    if (i1.empty() && i2.empty()) return "0000";
    return ZerosAEsquerda(i1, 2) + ZerosAEsquerda(i2, 2);
}

// Carteira by the beneficiary: simple or linked, issued by the bank or not.
std::string CarteiraNordeste(const TQkCedente& c) {
    // Issuer and kind of title together choose the code: simple gives 1 or 4, linked 2 or 5, the
    // first of each pair when the bank issues. Any other kind gives "I", whoever issues.
    const bool banco = c.ResponEmissao == TQkResponEmissao::tbBancoEmite;
    if (c.CaracTitulo == TQkCaracTitulo::tcSimples) return banco ? "1" : "4";
    if (c.CaracTitulo == TQkCaracTitulo::tcVinculada) return banco ? "2" : "5";
    return "I";
}

// A title without nosso número would shorten the record.
std::string NossoNumeroNordeste(const TQkTitulo& t) {
    // A number made of spaces counts as missing too. Throwing here stops the remittance with the
    // title named in the message.
    if (Trim(t.NossoNumero()).empty())
        throw std::runtime_error(NomeDoTitulo(t) + ": nosso número não informado");
    return t.NossoNumero();
}

// Gives an empty date when there is no discount date or when it falls before 1 January 2000; that
// day itself is kept.
DateTime DataDescontoNordeste(const TQkTitulo& t) {
    return t.DataDesconto.IsEmpty() || t.DataDesconto < DateTime::FromDate(2000, 1, 1) ? DateTime() : t.DataDesconto;
}

// Positions count from 1, and a field starts where the one before it ends: the bank's number at 77
// with width 3 leads to its name at 80. The date takes 95 to 100. The sequence number can be a
// constant because the header is the first line.
constexpr auto kNordesteHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_AGENCIA("agencia", 27, 4, "na remessa CNAB 400"),
    QK_R_CONST("zeros", 31, 2, "00"),
    QK_R_CONTA("conta", 33, 7, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 40, 1, r.banco.TextoDigitoConta()),
    QK_R_BLANKS(41, 6),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_CONST("numero do banco", 77, 3, "004"),
    QK_R_CONST("nome do banco", 80, 15, "B. DO NORDESTE"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// One line per title, with the same agency and account as the header but nine columns further
// left. The discount amount goes out twice, at 87 and at 180, from the same source. Position 108
// comes from CarteiraNordeste and not from the title's carteira. Protest days of zero or less are
// written as 99. Moving or widening a field means adjusting its neighbours, since the bank reads
// by column.
constexpr auto kNordesteDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_BLANKS(2, 16),
    QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 400"),
    QK_R_CONST("zeros", 22, 2, "00"),
    QK_R_CONTA("conta", 24, 7, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 31, 1, r.banco.TextoDigitoConta()),
    QK_R_NUMBER("percentual da multa", 32, 2, PercentualMulta(T(r))),
    QK_R_BLANKS(34, 4),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 63, 7, NossoNumeroNordeste(T(r))),
    QK_R_NUMBER("digito do nosso numero", 70, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_ZEROS(71, 10),
    QK_R_ZEROS(81, 6),
    QK_R_AMOUNT("valor do desconto", 87, 13, T(r).ValorDesconto),
    QK_R_BLANKS(100, 8),
    QK_R_TEXT("carteira", 108, 1, CarteiraNordeste(C(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_ZEROS(140, 7),
    QK_R_BLANKS(147, 1),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, T(r).Aceite == 0 ? "S" : "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucoes", 157, 4, NordesteInstrucoes(T(r))),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, DataDescontoNordeste(T(r))),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo do pagador", 219, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 275, 40, LogradouroNumero(T(r).Sacado)),
    QK_R_TEXT("complemento", 315, 12, T(r).Sacado.Complemento),
    // the CEP's digits: a hyphen would push its last digit out
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("mensagem", 352, 40, LinhaDe(T(r).Mensagem, 0)),
    QK_R_NUMBER("dias de protesto", 392, 2, T(r).DiasDeProtesto() <= 0 ? "99" : std::to_string(T(r).DiasDeProtesto())),
    QK_R_CONST("zero", 394, 1, "0"),
    QK_R_SEQ,
});


// The agency, the account and its digit, the nosso número and its digit, the carteira's code and
// zeros: a carteira of other than two characters, or a title without nosso número, leaves the free
// field short, and the engine refuses it naming the title.
constexpr auto kNordesteCampoLivre = std::to_array<RemessaField>({
    QK_L_AGENCIA(1, 4),
    QK_L_CONTA(5, 7),
    QK_L_DO_CEDENTE(DigitoConta, "digito da conta", 12, 1, C(r).ContaDigito.empty() ? std::string("0") : C(r).ContaDigito),
    QK_L_EXATO("nosso numero", 13, 7, T(r).NossoNumero()),
    QK_L_EXATO("digito do nosso numero", 20, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_L_EXATO("carteira", 21, 2, TQkBancoNordeste::CodigoCarteira(T(r).Carteira())),
    QK_R_ZEROS(23, 3),
});
// Stops the build when the fields do not fill the 25 positions of the free field: 4 + 7 + 1 + 7 +
// 1 + 2 + 3 = 25.
static_assert(layout::Tiles(kNordesteCampoLivre, 25));
} // namespace

constexpr layout::CampoLivre TQkBancoNordeste::kCampoLivre{kNordesteCampoLivre};

// A title yields a single line here, with no optional records after it.
constexpr layout::Registro400 kNordesteTitulo[] = {{.registro = {.campos = kNordesteDetalhe}}};
constexpr layout::Registros400 TQkBancoNordeste::kRegistros400{.header = {.campos = kNordesteHeader}, .titulo = kNordesteTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoNordeste{
    .tipo = TQkTipoCobranca::cobBancoDoNordeste, .numero = 4, .make = &Fabrica<TQkBancoNordeste>, .remessa400 = true,
    .retorno400 = true, 
    .nomeNaTela = "Banco do Nordeste", .carteiras = kNordesteCarteirasOferecidas,
    .outrasCarteiras = true,
    .especies400 = kNordesteEspecies, .tamanhoConta = 7, .tamanhoCarteira = 2};

// The limit of 7 on the nosso número equals its width in the detail line and in the free field;
// change the three together. Remittance codes are the same for both layouts, and the return table
// is built by TabelaRetorno.
TQkBancoNordeste::TQkBancoNordeste(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 3;
    Nome = "Banco do Nordeste";
    TamanhoMaximoNossoNum = 7;
    Codigos.remessa = {.comum = kRemessaControleSustacao, .padrao400 = kRemessaPadrao, .padrao240 = kRemessaPadrao};
    Codigos.retorno = TabelaRetorno();
    // the bank words its reasons as HSBC does, row for row
    Codigos.motivos = TQkBancoHSBC::MotivosRetorno();
}

// Weights 2 to 8 from the right, modulus 11; the remainders 0 and 1 give 0.
std::string TQkBancoNordeste::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // For 1234567 the products from the right are 14 + 18 + 20 + 20 + 18 + 14 + 8 = 112; 112
    // leaves 2 over 11, and 11 - 2 gives the digit 9. Seven digits use each weight once.
    return std::to_string(WeightedModulus(t.NossoNumero(), 2, 8, kMod11).digit);
}

// Static, so that the free field table can call it without a bank object. The match is exact: "02"
// gives "41", while "2" is not found and comes back unchanged, one character long.
std::string TQkBancoNordeste::CodigoCarteira(const std::string& carteira) {
    for (const NordesteCarteira& c : kNordesteCarteiras)
        if (c.carteira == carteira) return std::string(c.codigo);
    return carteira;
}

std::string TQkBancoNordeste::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kNordesteCampoLivre, t); }

// Number and digit joined by a hyphen, as in 1234567-9; the digit is computed on each call, not
// stored.
std::string TQkBancoNordeste::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoNordeste::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + " / " + Cedente().Conta() + "-" + Cedente().ContaDigito;
}

// Shows the same code that the barcode carries at 21 and 22, not the carteira as the user entered
// it.
std::string TQkBancoNordeste::TextoCarteira(const TQkTitulo& t) const { return CodigoCarteira(t.Carteira()); }

} // namespace qk::boleto
