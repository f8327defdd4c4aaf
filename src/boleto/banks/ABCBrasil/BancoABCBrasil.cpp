/*
 * Describes the ABC Brasil bank mostly as tables: rows that put title and beneficiary values at
 * fixed columns of the CNAB 400 and CNAB 240 remittance files and of the barcode's free field. The
 * CNAB 400 file is Santander's with ABC's rows laid over it, and the CNAB 240 records lie over the
 * shared frames in the same way. Row expressions call the helpers here and the bank's own methods,
 * so a wrong instruction or characteristic is refused while its title is being written. The class
 * supplies check digits, codes and texts, and the kBancoABCBrasil row presents it to the factory.
 */
#include "boleto/banks/ABCBrasil/BancoABCBrasil.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Santander/BancoSantander.h"
#include "boleto/banks/FamiliaSantander400.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// The espécie codes of the CNAB 400 detail, columns 148 and 149, handed over as especies400 in the
// bank's row. The CNAB 240 list is separate, so a new espécie here does not reach segment P.
constexpr std::array<EspecieRow, 6> kABCEspecies{{
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"},
}};
// Segment P writes 02, a DM, whatever the espécie: it codes DM alone.
constexpr std::array<EspecieRow, 1> kABCEspecies240{{{"DM", "02"}}};


// The carteira's one-digit code: 101, 201 and 102 are 5, 6 and 4; a code of more digits does not fit.
std::string ABCCarteira(const TQkTitulo& t) {
    // Stays 0 unless the carteira parses, so a carteira that is not a number is written as "0".
    int64_t n = 0;
    if (!TryParseInt(Trim(t.Carteira()), n)) n = 0;
    // Comparing the number, not the text, makes leading zeros irrelevant: a carteira stored as
    // "001" becomes 1 and is written "1", while "101" becomes "5". The detail row for the
    // collecting branch also tests for that "5", so the two must change together.
    switch (n) {
    case 101: return "5";
    case 201: return "6";
    case 102: return "4";
    default: return std::to_string(n);
    }
}

// Santander's detail, with ABC's own kind of inscription, fine, carteira and guarantor.
constexpr auto kABCDetalheRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao", 2, 2, OnlyDigits(C(r).CNPJCPF()).size() > 12 ? "02" : "01"),
    QK_R_AMOUNT("percentual de multa", 79, 4, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_DATE6("data dos juros", 102, DataDesde2000(T(r).DataMoraJuros)),
    QK_R_NUMBER("carteira", 108, 1, ABCCarteira(T(r))),
    QK_SANTANDER400_AGENCIA_COBRADORA(ABCCarteira(T(r)) == "5"),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    // a company beneficiary names no guarantor
    QK_R_TEXT("avalista", 352, 30,
              C(r).TipoInscricao() == TQkPessoaCedente::pJuridica ? std::string() : T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_TEXT("conta", 384, 1, Ultimos(C(r).Conta(), 1)),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 385, 1, C(r).ContaDigito.substr(0, 1)),
});

// A message line: the transmission code zero-filled on the right, as the detail writes it.
constexpr auto kABCMensagemRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(CodigoTransmissao, NumberRight, "codigo de transmissao", 18, 20, Trim(C(r).CodigoTransmissao)),
    QK_R_TEXT("conta", 384, 1, Ultimos(C(r).Conta(), 1)),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 385, 1, C(r).ContaDigito.substr(0, 1)),
});

// ---- CNAB 240 ----

// Movement codes of the CNAB 240 file beyond the shared ones; any other kind writes "01".
constexpr std::array<OcorrenciaRow, 5> kABCRemessa240{{
    {K::RemessaConcederDesconto, "07", {}},
    {K::RemessaCancelarDesconto, "08", {}},
    {K::RemessaSustarProtestoEBaixar, "10", {}},
    {K::RemessaSustarProtestoEManterEmCarteira, "11", {}},
    {K::RemessaRecusaAlegacaoDoPagador, "30", {}},
}};

std::string ABCNome240(const TQkCedente& c) { return c.Nome; }
// A payer whose kind was never set gives a blank, not a digit.
std::string ABCPessoa240(TQkPessoa p) {
    switch (p) {
    case TQkPessoa::pFisica: return "1";
    case TQkPessoa::pJuridica: return "2";
    case TQkPessoa::pOutras: return "9";
    default: return " ";
    }
}
// The document decides first: a guarantor without one is "0" whatever its kind says. One with a
// document but no kind falls through to the blank of ABCPessoa240.
std::string ABCTipoAvalista240(const TQkSacadoAvalista& a) {
    return Trim(a.CNPJCPF).empty() ? "0" : ABCPessoa240(a.Pessoa);
}

// The carteira code of the title's characteristic; the batch trailer counts these four only.
constexpr std::array<std::pair<TQkCaracTitulo, char>, 4> kABCCaracteristicas{{
    {TQkCaracTitulo::tcSimples, '1'},
    {TQkCaracTitulo::tcVinculada, '5'},
    {TQkCaracTitulo::tcCaucionada, '3'},
    {TQkCaracTitulo::tcDescontada, '4'},
}};
struct ABCCarteiraTotal {
    int quantidade = 0;
    Money valor;
};
// Walks the component's whole title list on each call, and reads the characteristic of the title
// itself, not the beneficiary's, which is only the default copied when the title is made. Two
// simple titles of 100.00 and 50.50 give a count of 2 and a value of 150.50.
ABCCarteiraTotal ABCTotalCaracteristica(const Remessa& r, TQkCaracTitulo carac) {
    ABCCarteiraTotal total;
    for (const auto& t : r.boleto.ListadeBoletos())
        if (t->CaracTitulo == carac) {
            ++total.quantidade;
            total.valor += t->ValorDocumento();
        }
    return total;
}

// Protest and write-off codes and days as the records take them; the title keeps its own instructions.
struct ABCInstrucoes240 {
    // Days are kept as plain text without padding; the number fields of segment P fit them to two
    // columns for the protest and three for the write-off.
    std::string protesto, diasProtesto, baixa, diasBaixa;
};
// Instrucao1 is read as the protest code and Instrucao2 as the write-off code. The result is built
// anew for each field that asks, so the fields of one title agree as long as the title does not
// change between them.
ABCInstrucoes240 ABCInstrucoes(const TQkTitulo& t) {
    ABCInstrucoes240 in{Trim(t.Instrucao1), "00", Trim(t.Instrucao2), "000"};
    const DateTime protesto = t.DataProtesto();
    // Only a protest date later than the due date counts as a protest; one on the due date itself
    // takes the other branch.
    if (!protesto.IsEmpty() && protesto > t.Vencimento()) {
        // An empty code becomes "1". The size test is needed because only the first character is
        // searched: without it "12" would pass as "1".
        if (in.protesto.empty()) in.protesto = "1";
        else if (in.protesto.size() != 1 || std::string_view("01239").find(in.protesto[0]) == std::string_view::npos)
            throw std::runtime_error(NomeDoTitulo(t) + ": Código de protesto informado incorretamente!");
        // Due on 10 May with protest on 15 May gives "5".
        in.diasProtesto = std::to_string(DaysBetween(t.Vencimento(), protesto));
    } else {
        // Replaces whatever Instrucao1 held, unchecked, so a leftover protest code neither reaches
        // the record nor stops the file. The days stay "00".
        in.protesto = "3";
    }
    // An empty write-off code becomes "2"; otherwise exactly one of 1, 2 or 3 is taken, with the
    // same size test as the protest code.
    if (in.baixa.empty()) in.baixa = "2";
    else if (in.baixa.size() != 1 || std::string_view("123").find(in.baixa[0]) == std::string_view::npos)
        throw std::runtime_error(NomeDoTitulo(t) + ": Código de Baixa/Devolução informado incorretamente!");
    // Counted from the due date and independent of the code above: due on 10 May with write-off on
    // 9 June gives "30", and no write-off date leaves "000".
    if (!t.DataBaixa.IsEmpty()) in.diasBaixa = std::to_string(DaysBetween(t.Vencimento(), t.DataBaixa));
    return in;
}

// The outer Trim removes the joining space when the street, or both the number and the complement,
// are empty.
std::string ABCEndereco240(const TQkSacado& s) {
    return Trim(Trim(s.Logradouro) + " " + Trim(s.Numero) + Trim(s.Complemento));
}
// Ten digits and the check digit make the 11 columns segment P gives this number at 47. The
// padding matters for a title whose number was never set, as SetNossoNumero already zero-fills the
// others.
std::string ABCNossoNumero240(const Remessa& r) {
    return PadLeft(T(r).NossoNumero(), 10, '0') + r.banco.CalcularDigitoNossoNumero(T(r));
}
// Null when the title has no NF-e at that index. The pointer looks into the title's own list, so
// it holds only while that list is unchanged. The Y-52 rows use index 0 without a test because
// SegmentoS240DoTitulo asks for the segment only when the list has an entry; index 1 is tested
// each time.
const TQkDadosNFe* ABCNFe(const Remessa& r, size_t i) {
    return i < T(r).ListaDadosNFe.size() ? &T(r).ListaDadosNFe[i] : nullptr;
}

// The convenio again where the branch and account stand.
constexpr auto kABCHeaderArquivo240Rows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 33, 20, C(r).Convenio),
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 53, 20, C(r).Convenio),
    QK_R_TEXT("nome da empresa", 73, 30, ABCNome240(C(r))),
    QK_R_CONST("nome do banco", 103, 30, "BANCO ABC BRASIL              "),
    QK_R_BLANKS(172, 69),
});

// The same three fields as in the file header, each one column further right: 34, 54 and 74
// against 33, 53 and 73.
constexpr auto kABCHeaderLote240Rows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 34, 20, C(r).Convenio),
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 54, 20, C(r).Convenio),
    QK_R_TEXT("nome da empresa", 74, 30, ABCNome240(C(r))),
});

// The protest code has no row here: it comes through CodigoProtesto240, which reads the same
// ABCInstrucoes as the days at 222, so code and days cannot disagree.
constexpr auto kABCSegmentoPRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 18, 20, C(r).Convenio),
    Propria(QK_R_CONST("constantes", 38, 6, "500000")),
    Propria(QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 44, 3, C(r).Modalidade)),
    Propria(QK_R_NUMBER("nosso numero", 47, 11, ABCNossoNumero240(r))),
    // registered, book-entry, issued by the customer: whatever the beneficiary says
    Propria(QK_R_CONST("cadastramento, documento e emissao", 59, 3, "122")),
    QK_R_TEXT("seu numero", 63, 15, T(r).SeuNumero),
    QK_R_CONST("agencia cobradora", 101, 6, "000000"),
    QK_R_TEXT("uso da empresa", 196, 25, T(r).NossoNumero() + r.banco.CalcularDigitoNossoNumero(T(r))),
    // 100 days or more do not fit: refused
    QK_R_NUMBER("dias de protesto", 222, 2, ABCInstrucoes(T(r)).diasProtesto),
    QK_R_TEXT("codigo de baixa", 224, 1, ABCInstrucoes(T(r)).baixa),
    QK_R_NUMBER("dias para baixa", 225, 3, ABCInstrucoes(T(r)).diasBaixa),
});

// The CEP is split into five and three digits: 01310-100 gives 01310 and 100. The suffix starts at
// 5 or at the end of the digits, whichever comes first, because substr throws when its start lies
// past the end; a CEP of four digits thus gives an empty suffix.
constexpr auto kABCSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, ABCPessoa240(T(r).Sacado.Pessoa)),
    QK_R_TEXT("nome do pagador", 34, 40, Trim(T(r).Sacado.NomeSacado)),
    QK_R_TEXT("endereco do pagador", 74, 40, ABCEndereco240(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 114, 15, Trim(T(r).Sacado.Bairro)),
    QK_R_NUMBER("CEP do pagador", 129, 5, OnlyDigits(T(r).Sacado.CEP).substr(0, 5)),
    QK_R_NUMBER("sufixo do CEP", 134, 3,
                OnlyDigits(T(r).Sacado.CEP).substr(std::min<size_t>(5, OnlyDigits(T(r).Sacado.CEP).size()), 3)),
    QK_R_TEXT("cidade do pagador", 137, 15, Trim(T(r).Sacado.Cidade)),
    QK_R_BLANKS(213, 28),
});

// A fine of 2 percent is written as 20000, right-aligned in the 15 columns at 75; without a fine
// the field gets an empty text.
constexpr auto kABCSegmentoRRows = std::to_array<RemessaField>({
    Propria(QK_R_ZEROS(18, 48)),
    // the percentage with four decimals
    QK_R_NUMBER("multa", 75, 15,
                T(r).PercentualMulta > 0 ? std::to_string(Money::FromDouble(T(r).PercentualMulta).Raw()) : ""),
    QK_R_BLANKS(90, 10),
    QK_R_MENSAGENS2(100, 40),
    QK_R_BLANKS(180, 61),
});

// Two NF-e of the title; a second it lacks is blanks and zeros.
constexpr auto kABCSegmentoY52Rows = std::to_array<RemessaField>({
    QK_R_CONST("segmento", 14, 1, "Y"),
    QK_R_CONST("registro opcional", 18, 2, "52"),
    QK_R_TEXT("NF-e 1", 20, 15, ABCNFe(r, 0)->NumNFe),
    QK_R_AMOUNT("valor da NF-e 1", 35, 15, ABCNFe(r, 0)->ValorNFe),
    QK_R_DATE8("emissao da NF-e 1", 50, ABCNFe(r, 0)->EmissaoNFe),
    QK_R_TEXT("chave da NF-e 1", 58, 44, ABCNFe(r, 0)->ChaveNFe),
    QK_R_TEXT("NF-e 2", 102, 15, ABCNFe(r, 1) ? ABCNFe(r, 1)->NumNFe : std::string()),
    QK_R_AMOUNT("valor da NF-e 2", 117, 15, ABCNFe(r, 1) ? ABCNFe(r, 1)->ValorNFe : Money()),
    QK_R_DATE8("emissao da NF-e 2", 132, ABCNFe(r, 1) ? ABCNFe(r, 1)->EmissaoNFe : DateTime()),
    QK_R_TEXT("chave da NF-e 2", 140, 44,
              ABCNFe(r, 1) ? ABCNFe(r, 1)->ChaveNFe : std::string(44, '0')),
    QK_R_BLANKS(184, 57),
});

// Expands to two rows, a count of 6 columns and a value of 17 right after it. Each characteristic
// therefore takes 23 columns, which is why the starts below are 24, 47, 70 and 93.
#define QK_ABC_CARAC(NOME, POS, CARAC)                                                                       \
    QK_R_NUMBER("titulos " NOME, POS, 6, std::to_string(ABCTotalCaracteristica(r, CARAC).quantidade)),      \
        QK_R_AMOUNT("valor " NOME, POS + 6, 17, ABCTotalCaracteristica(r, CARAC).valor)
// The count at 18 is the lot's counter plus two: a counter of 6 is written as 000008. The four
// blocks then fill columns 24 to 115 without a gap.
constexpr auto kABCTrailerLote240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_ABC_CARAC("simples", 24, TQkCaracTitulo::tcSimples),
    QK_ABC_CARAC("vinculados", 47, TQkCaracTitulo::tcVinculada),
    QK_ABC_CARAC("caucionados", 70, TQkCaracTitulo::tcCaucionada),
    QK_ABC_CARAC("descontados", 93, TQkCaracTitulo::tcDescontada),
});
#undef QK_ABC_CARAC



} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesABC[] = {
    {.campo = CampoBanco::CodigoTransmissao, .rotulo = "Código de Transmissão", .minimo = 15, .maximo = 20, .soExtremos = true},
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1},
    {.campo = CampoBanco::Modalidade, .rotulo = "Modalidade", .minimo = 3},
    {.campo = CampoBanco::Operacao, .rotulo = "Operação", .minimo = 7},
};
} // namespace

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
namespace {
// The NF-e segment Y-52, over the frame every segment after R shares.
constexpr layout::Camada240 kABCSegmentosS[] = {{layout::cnab240::kSegmentS, kABCSegmentoY52Rows, "segmento Y-52"}};
} // namespace

// Each slot pairs a shared frame with ABC's rows, so a column that no ABC row covers follows the
// frame, and a change to the frame reaches this bank's file there.
constexpr layout::Registros240 TQkBancoABCBrasil::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kABCHeaderArquivo240Rows},
    .headerLote = {layout::cnab240::kLotHeader, kABCHeaderLote240Rows},
    .p = {layout::cnab240::kSegmentP, kABCSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kABCSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kABCSegmentoRRows},
    .s = kABCSegmentosS,
    .trailerLote = {layout::cnab240::kLotTrailer, kABCTrailerLote240Rows},
};

// The records of one title: the detail, then the message record, repeated as many times as
// LinhasDaMensagem says for the title.
constexpr layout::Registro400 kABCTitulo[] = {
    {.registro = {.base = santander400::kDetalhe, .campos = kABCDetalheRows}},
    {.registro = {.base = santander400::kMensagem, .campos = kABCMensagemRows, .nome = "mensagem"},
     .vezes = &santander400::LinhasDaMensagem},
};
// Santander's file, with its own detail and message rows.
constexpr layout::Registros400 TQkBancoABCBrasil::kRegistros400{
    .header = {.campos = santander400::kHeader}, .titulo = kABCTitulo, .trailer = {.campos = santander400::kTrailer}};

// The agency, the modalidade and the operação (ten digits together), the nosso número and its digit.
constexpr auto kAbcCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_AGENCIA(1, 4),
    QK_L_DO_CEDENTE(Modalidade, "modalidade", 5, 3, layout::C(r).Modalidade),
    QK_L_DO_CEDENTE(Operacao, "operacao", 8, 7, r.banco.OperacaoInteira(largura, "no código de barras")),
    QK_L_EXATO("nosso numero", 15, 10, layout::T(r).NossoNumero()),
    QK_L_EXATO("digito do nosso numero", 25, 1, r.banco.CalcularDigitoNossoNumero(layout::T(r))),
});
// Stops the build unless the fields cover the free field's 25 columns: 4 + 3 + 7 + 10 + 1. A
// changed width must be made up in a neighbouring field.
static_assert(layout::Tiles(kAbcCampoLivre, 25));
constexpr layout::CampoLivre TQkBancoABCBrasil::kCampoLivre{kAbcCampoLivre};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoABCBrasil{
    .tipo = TQkTipoCobranca::cobBancoABCBrasil, .numero = 246, .make = &Fabrica<TQkBancoABCBrasil>,
    .remessa400 = true, .remessa240 = true, .retorno240 = true, .nomeNaTela = "ABC Brasil",
    .necessidades = kNecessidadesABC, .carteiras = kCarteirasCodigoDeUmDigito,
    .especies400 = kABCEspecies, .especies240 = kABCEspecies240, .tamanhoConta = 8, .tamanhoCarteira = 3};

// Sets the layout values the base class works from. Widths given here have to agree with the row
// tables above, which state their columns on their own.
TQkBancoABCBrasil::TQkBancoABCBrasil(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    // Segment R is not tied to a fine, so its rows must also cope with a title that has none.
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    TextoLocalPagamento = "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso";
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    Digito = 2;
    Nome = "ABC Brasil";
    // The free field and the segment P number also count on ten digits; change all three together.
    TamanhoMaximoNossoNum = 10;
    // The tables are told apart by position alone, Santander's movement codes first and ABC's CNAB
    // 240 additions second, so keep the order and the empty third entry.
    Codigos.remessa = {RemessaSantander(), kABCRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    Codigos.retorno = TabelaRetorno();
}

// Agency and modality are part of the base, so the same nosso número gets another digit under
// another agency. The digit is worked out on each use and not stored, hence it follows a later
// change of the beneficiary.
std::string TQkBancoABCBrasil::BaseDigitoNossoNumero(const TQkTitulo& t) {
    return Cedente().Agencia() + Cedente().Modalidade + t.NossoNumero();
}

// Modulus 10 with weights 2 and 1 from the right, a product above 9 as the sum of its digits.
std::string TQkBancoABCBrasil::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // For agency 0001, modality 019 and number 0000000123, the products that are not zero, from
    // the right, are 3x2=6, 2x1=2, 1x2=2, 9x2=18 taken as 1+8=9, 1x1=1 and 1x1=1, which add up to
    // 21.
    static constexpr int kPesos[] = {2, 1};
    return std::to_string(WeightedModulus(BaseDigitoNossoNumero(t), kPesos, kMod10ProductDigits).digit);
}

// Agency, modality and operation (ten digits between them), nosso número and its digit.
std::string TQkBancoABCBrasil::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kAbcCampoLivre, t); }

// Modality 019 and number 0000000123 read "019/0000000123-" followed by the check digit.
std::string TQkBancoABCBrasil::TextoNossoNumero(const TQkTitulo& t) {
    return Cedente().Modalidade + "/" + t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoABCBrasil::TextoCodigoMora(const TQkTitulo& t) const { return CodigoMoraDoValor(t); }

// Needs both the amount and its date: a discount of 5.00 without a date is coded "0", no discount.
std::string TQkBancoABCBrasil::TextoCodigoDesconto(const TQkTitulo& t) const {
    return Positive(t.ValorDesconto) && !t.DataDesconto.IsEmpty() ? "1" : "0";
}

std::string TQkBancoABCBrasil::TextoDataMulta(const DateFieldArgs& a) const {
    return DataNoFormato(a, DataDaMultaCobrada(a.titulo));
}

// A characteristic outside the table stops the file with the title's name. The batch trailer names
// its four characteristics itself, so a new entry in the table needs a block there too.
std::string TQkBancoABCBrasil::CodigoCaracTitulo(const TQkTitulo& t) const {
    for (const auto& [carac, codigo] : kABCCaracteristicas)
        if (carac == t.CaracTitulo) return std::string(1, codigo);
    throw std::runtime_error(NomeDoTitulo(t) +
                             ": o ABC Brasil aceita títulos simples, vinculados, caucionados ou descontados");
}

std::string TQkBancoABCBrasil::CodigoTipoAvalista(const TQkTitulo& t) const {
    return ABCTipoAvalista240(t.Sacado.SacadoAvalista);
}

// The index into kABCSegmentosS: 0 is the Y-52 segment, and -1 asks for none.
int TQkBancoABCBrasil::SegmentoS240DoTitulo(const TQkTitulo& t) const {
    return t.ListaDadosNFe.empty() ? -1 : 0;
}

std::string TQkBancoABCBrasil::CodigoProtesto240(const TQkTitulo& t) const { return ABCInstrucoes(t).protesto; }

// Segment P 109 takes the aceite as S or N.
std::string TQkBancoABCBrasil::CodigoAceiteAN(const TQkTitulo& t) const { return t.Aceite == 0 ? "S" : "N"; }

} // namespace qk::boleto
