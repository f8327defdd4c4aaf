/*
 * Turns Banco da Amazônia titles into barcode free fields, printed numbers and CNAB 240 remittance
 * records, and reads the bank's returns in CNAB 240 and CNAB 400. Constant tables of rows describe
 * the records by position and width; the class methods supply the values that need a decision. Two
 * facts steer nearly all of those decisions: whether the title is in carteira 001, and how long
 * the beneficiary's convênio is. The constructor's settings must agree with the tables, since the
 * trailers' counts and the free field's widths rely on them. The factory row near the middle ties
 * the class to its files, limits and refusal check.
 */
#include "boleto/banks/Amazonia/BancoAmazonia.h"

#include "boleto/banks/MotivosConvenio.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/cnab/RetornoConvenio.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// Where the bank's refusal texts differ from those it shares.
constexpr std::array<MotivoTexto, 8> kRecusaPropria{{
    {45, "45-Carteira"},
    {67, "67-Título/carne rejeitado"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (desconto/vendor)"},
    {75, "75–Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76–Titulo excluído automaticamente por decurso de prazo CIOPE (desconto/vendor)"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {84, "84-Título não localizado na existencia"},
}};

// The convênio banks' CNAB 400 return codes (RetornoConvenio400Comum), but for 03, a refused
// entry here, and 09, which it does not send.
constexpr std::array<OcorrenciaRow, 1> kAmazoniaRetorno400{{
    {K::RetornoRegistroRecusado, "03", "03-Comando recusado"},
}};


// Ties a set of occurrence kinds to the reason texts that explain them, one table per file layout.
// The spans own nothing, so whatever they point at has to live as long as the program.
struct AmazoniaGrupoMotivos {
    std::span<const K> kinds;
    std::span<const MotivoTexto> c400, c240;
};
// These kind lists are named arrays because kAmazoniaGrupos keeps spans over them; a temporary
// list there would leave the spans dangling.
constexpr std::array<K, 3> kKBaixa{K::RetornoBaixado, K::RetornoBaixaSolicitada, K::RetornoDebitoEmConta};
constexpr std::array<K, 1> kAmazoniaKRecusa{K::RetornoComandoRecusado};
constexpr std::array<K, 1> kAmazoniaKTarifas{K::RetornoDebitoTarifas};
constexpr std::array<K, 6> kAmazoniaKLiquidacao{K::RetornoLiquidado, K::RetornoLiquidadoAposBaixaOuNaoRegistro,
                                        K::RetornoLiquidadoEmCartorio, K::RetornoLiquidadoPorConta,
                                        K::RetornoLiquidadoSemRegistro, K::RetornoTituloPagoEmCheque};
constexpr std::array<K, 1> kKEntrada{K::RetornoRegistroConfirmado};
constexpr std::array<K, 1> kAmazoniaKTipoCobranca{K::RetornoTipoCobrancaAlterado};
// No kind stands in two groups, so the search in CodigoMotivoRejeicaoDescricao, which stops at the
// first match, does not depend on their order. Write-offs alone have different texts for CNAB 400
// and CNAB 240; the other groups name the same table twice.
const std::array<AmazoniaGrupoMotivos, 6> kAmazoniaGrupos{{
    {kKBaixa, MotivosBaixa400(), MotivosBaixa240()},
    {kAmazoniaKRecusa, MotivosRecusa(), MotivosRecusa()},
    {kAmazoniaKTarifas, MotivosTarifas(), MotivosTarifas()},
    {kAmazoniaKLiquidacao, MotivosLiquidacao(), MotivosLiquidacao()},
    {kKEntrada, MotivosEntrada(), MotivosEntrada()},
    {kAmazoniaKTipoCobranca, MotivosTipoCobranca(), MotivosTipoCobranca()},
}};

// Pairs the title's species abbreviation with its two-digit CNAB 240 code; the factory row hands
// this table on as especies240.
constexpr std::array<EspecieRow, 6> kAmazoniaEspecies240{{
    {"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"},
}};

// The digit of the nosso número by the remainder of its sum: 0 reads "0", 1 reads "X".
constexpr std::array<RestoDigito, 2> kAmazoniaRestoDigito{{{0, "0"}, {1, "X"}}};
// Positions 1 to 11 from the left weigh 7, 8, 9, 2 ... 9: listed from the right.
constexpr std::array<int, 11> kAmazoniaPesos{9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7};

// Fills positions 61 and 62 of segment P. The lookup returns an optional, and an absent code stops
// the title with its name in the message.
std::string AmazoniaEmissao(const Remessa& r) {
    if (auto codigo = CodigoEmissaoDistribuicao(C(r).ResponEmissao)) return *codigo;
    // the bank has no code for it: the segment would be two positions short
    throw std::runtime_error(NomeDoTitulo(T(r)) + ": o Banco da Amazônia não aceita a emissão pré-emitida pelo banco");
}

// The two numbers in a row are its first position and its width: 33 and 20 cover 33 to 52.
// Positions left out here, such as 53 to 58, come from the base file header under these rows. The
// account digit is forced to one character: an empty one becomes "0" and a longer one keeps its
// first.
constexpr auto kAmazoniaFileHeaderRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 33, 20, OnlyDigits(C(r).Convenio)),
    QK_R_CONTA("conta", 59, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 71, 1, PadLeft(C(r).ContaDigito, 1, '0').substr(0, 1)),
    QK_R_BLANKS(72, 1),
    QK_R_TEXT("nome da empresa", 73, 30, C(r).Nome),
    QK_R_TEXT("nome do banco", 103, 30, "BANCO DA AMAZONIA"),
    QK_R_CONST("versao e densidade", 164, 8, "09000000"),
    QK_R_BLANKS(172, 20),
    QK_R_TEXT("ambiente", 192, 20, r.boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"),
    QK_R_BLANKS(212, 29),
});

// The shared fields sit one position further right than in the file header, the account at 60
// instead of 59, so rows cannot be copied between the two. The account digit comes from the bank's
// TextoDigitoConta here, not straight from the beneficiary.
constexpr auto kAmazoniaLotHeaderRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 34, 20, OnlyDigits(C(r).Convenio)),
    QK_R_AGENCIA("agencia", 54, 5, "na remessa CNAB 240"),
    QK_R_CONTA("conta", 60, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 72, 1, r.banco.TextoDigitoConta()),
    QK_R_BLANKS(73, 1),
    QK_R_TEXT("nome da empresa", 74, 30, C(r).Nome),
});

// The protest days are counted from the due date to the protest date, and are "0" when the title
// has no protest after the due date. They must agree with CodigoProtesto240, which tests the same
// condition and the same difference.
constexpr auto kAmazoniaSegmentoPRows = std::to_array<RemessaField>({
    QK_R_AGENCIA("agencia", 18, 5, "na remessa CNAB 240"),
    QK_R_CONTA("conta", 24, 12, "na remessa CNAB 240"),
    Propria(QK_R_TEXT("emissao", 61, 2, AmazoniaEmissao(r))),
    QK_R_AGENCIA("agencia cobradora", 101, 5, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia cobradora", 106, 1, r.banco.TextoDigitoAgencia()),
    // the code is written, never stored into the title
    // 100 days or more do not fit: refused
    QK_R_FIELD(Number, "dias de protesto", 222, 2, T(r).ProtestoAposVencimento() ? std::to_string(DaysBetween(T(r).Vencimento(), T(r).DataProtesto())) : "0"),
    QK_R_CONST("baixa", 224, 4, "0000"),
});

// Name, address, district, CEP, city and state are right-aligned.
constexpr auto kAmazoniaSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("nome do sacado", 34, 40, ADireita(T(r).Sacado.NomeSacado, 40)),
    QK_R_TEXT("endereco do sacado", 74, 40, ADireita(LogradouroNumeroComplemento(T(r).Sacado), 40)),
    QK_R_TEXT("bairro do sacado", 114, 15, ADireita(T(r).Sacado.Bairro, 15)),
    // the digits: a hyphen would push the last one out
    QK_R_TEXT("CEP do sacado", 129, 8, ADireita(OnlyDigits(T(r).Sacado.CEP), 8)),
    QK_R_TEXT("cidade do sacado", 137, 15, ADireita(T(r).Sacado.Cidade, 15)),
    QK_R_TEXT("UF do sacado", 152, 2, ADireita(T(r).Sacado.UF, 2)),
    Propria(QK_R_CONST("avalista", 154, 16, "0000000000000000")),
    QK_R_BLANKS(170, 40),
    QK_R_BLANKS(213, 28),
});

// The fine is a percentage, but it passes through Money so that it is laid out like an amount;
// zero or a negative percentage writes an empty Money. The second and third discounts are always
// zeros.
constexpr auto kAmazoniaSegmentoRRows = std::to_array<RemessaField>({
    Propria(QK_R_CONST("descontos 2 e 3", 18, 48, "000000000000000000000000000000000000000000000000")),
    QK_R_AMOUNT("multa", 75, 15, T(r).PercentualMulta > 0 ? Money::FromDouble(T(r).PercentualMulta) : Money()),
    QK_R_CONST("debito em conta", 200, 32, "00000000000000000000000000000000"),
});

// A title takes three records, P, Q and R, and the lot adds its header and trailer: 10 titles give
// 3 * 10 + 2 = 32. This holds only while the constructor keeps segment R written for every title.
constexpr auto kAmazoniaLotTrailerRows = std::to_array<RemessaField>({
    QK_R_FIELD(Number, "registros do lote", 18, 6, std::to_string(3 * r.lote->titulos + 2)),
    QK_R_CONST("totais", 24, 92, "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"),
});
// Counts the lot's records plus the file's own header and trailer, two more than the lot trailer:
// 10 titles give 34.
constexpr auto kAmazoniaFileTrailerRows = std::to_array<RemessaField>({
    QK_R_FIELD(Number, "registros", 24, 6, std::to_string(3 * r.lote->titulos + 4)),
    QK_R_TEXT("contas", 30, 6, r.banco.TamanhoMaximoNossoNum == 20 ? "000003" : ""),
});


// Returns: CNAB 400 by the beneficiary's convênio, CNAB 240 with segments T and U.
using layout::RetornoDetalhe;
using layout::RetornoHeader;

// Runs the shared occurrence step, then sets the nosso número from the place this bank uses. Its
// twenty characters start at 44 when the configured convênio has exactly six characters and at 38
// otherwise, so the beneficiary's convênio must be right before the file is read.
void AmazoniaPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    layout::OcorrenciaSegmentoT(banco, d);
    const int pos = banco.Cedente().Convenio.size() == 6 ? 44 : 38;
    t.SetNossoNumero(std::string(layout::detail::Cut(linha, pos, 20)));
}

// Decides whose file this is. The documents are compared by digits, so punctuation on either side
// makes no difference.
void AmazoniaCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    const std::string documento = OnlyDigits(h.inscricao);
    if (!banco.Boleto().LeCedenteRetorno) {
        if (documento != OnlyDigits(banco.Cedente().CNPJCPF())) throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        // The configured beneficiary stays as it is: novo is left untouched when the caller did
        // not ask to read it from the file.
        return;
    }
    layout::CopiaCedente240(h, documento, layout::ConvenioLido(h.convenio), novo);
}

// Position 8 marks a detail record and position 14 its segment. T opens a title; U has abreTitulo
// off because it completes the title the preceding T opened.
const std::array<layout::RetornoRegistro, 2> kAmazoniaRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &layout::SegmentoTConvenio240(), .passo = &AmazoniaPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false, .record = &layout::SegmentoU240()},
}};
// A "2" at position 143 of the header identifies a return, and a "9" at position 8 the trailer.
// The cedente step is the ownership check above.
const layout::RetornoLayout kAmazoniaRetorno240Layout{.length = 240,
                                              .header = &layout::HeaderConvenio240(),
                                              .posRetorno = 143,
                                              .marcaRetorno = "2",
                                              .posTrailer = 8,
                                              .marcaTrailer = "9",
                                              .detalhes = kAmazoniaRegistros240,
                                              .cedente = &AmazoniaCedente240};

} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it. The convênio's length
// chooses the nosso número's form, so its leading zeros beyond four are none of its digits.
constexpr NecessidadeBanco kNecessidadesAmazonia[] = {
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 4, .maximo = 7, .semZeros = true},
};
// A number in its places: zeros on the left, cut on the right.
std::string NosLugares(const std::string& s, int n) { return PadLeft(s, n, '0').substr(0, static_cast<size_t>(n)); }
// Outside carteira 001: the agency, its digit, the convênio, the nosso número in the bank's places and "8".
constexpr auto kAmazoniaCampoLivre = std::to_array<RemessaField>({
    QK_L_AGENCIA(1, 3),
    QK_L_DO_CEDENTE(DigitoAgencia, "digito da agencia", 4, 1, NosLugares(Trim(C(r).AgenciaDigito), largura)),
    QK_L_DO_CEDENTE(Convenio, "convenio", 5, 4, r.banco.ConvenioNosDigitos(T(r), largura, "do código de barras")),
    QK_L_EXATO("nosso numero", 9, 16, NosLugares(OnlyDigits(T(r).NossoNumero()), r.banco.TamanhoMaximoNossoNum)),
    QK_R_CONST("constante", 25, 1, "8"),
});
// Stops the build if the rows leave a gap or overlap: 3 + 1 + 4 + 16 + 1 = 25 places.
static_assert(layout::Tiles(kAmazoniaCampoLivre, 25));
// Carteira 001: the agency and its digit as held, the nosso número's last seven, the due date and zeros.
constexpr auto kAmazoniaCampoLivre001 = std::to_array<RemessaField>({
    QK_L_AGENCIA(1, 3),
    QK_L_DO_CEDENTE(DigitoAgencia, "digito da agencia", 4, 1, Trim(C(r).AgenciaDigito)),
    QK_L_EXATO("nosso numero", 5, 7, PadLeft(Ultimos(OnlyDigits(T(r).NossoNumero()), largura), largura, '0')),
    QK_L_EXATO("vencimento", 12, 6, FormatDateTime("ddmmyy", T(r).Vencimento())),
    QK_R_ZEROS(18, 8),
});
// Here the places are 3 + 1 + 7 + 6 + 8 = 25. The nosso número keeps its last seven digits:
// 123456789 gives 3456789, and 42 gives 0000042.
static_assert(layout::Tiles(kAmazoniaCampoLivre001, 25));
// Every carteira but 001 (its number, however many zeros lead it) writes that form.
bool ForaDaCarteira001(std::string_view carteira) {
    const std::string c = Trim(std::string(carteira));
    // The order of the tests matters: ParseInt is reached only with one to eighteen digits. "1"
    // and "001" are both carteira 001, while an empty or non-numeric carteira counts as outside
    // it.
    return c.empty() || !IsDigits(c) || c.size() >= 19 || ParseInt(c) != 1;
}
} // namespace

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoAmazonia::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kAmazoniaFileHeaderRows},
    .headerLote = {layout::cnab240::kLotHeader, kAmazoniaLotHeaderRows},
    .p = {layout::cnab240::kSegmentP, kAmazoniaSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kAmazoniaSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kAmazoniaSegmentoRRows},
    .trailerLote = {layout::cnab240::kLotTrailer, kAmazoniaLotTrailerRows},
    .trailerArquivo = {layout::cnab240::kFileTrailer, kAmazoniaFileTrailerRows},
};

// When daCarteira answers true the porCarteira rows apply, otherwise the outro rows. CampoLivre
// and the convênio refusal both ask this same function, so they agree on which form a title takes.
constexpr layout::CampoLivre TQkBancoAmazonia::kCampoLivre{.outro = kAmazoniaCampoLivre001,
                                                             .porCarteira = kAmazoniaCampoLivre,
                                                             .daCarteira = &ForaDaCarteira001};

namespace {
// Outside carteira 001 the free field carries the convênio, in the places the factory read from its row.
std::optional<RecusaBanco> RecusaConvenioAmazonia(const RemessaDados& r, const PadroesTitulo& padroes) {
    // The width is read from the free field's convênio row, four places, so the limit and the
    // message follow the table if it changes.
    const int largura = Fabrica<TQkBancoAmazonia>.campoLivrePorCarteira.DoCampo(CampoBanco::Convenio);
    if (!TQkBancoAmazonia::kCampoLivre.daCarteira(padroes.carteira) ||
        DigitosSemZeros(r.CONVENIO).size() <= static_cast<size_t>(largura))
        return std::nullopt;
    // Leading zeros are not counted: outside carteira 001, 0001234 passes with four digits and
    // 123456 is refused. Carteira 001 has no convênio in its free field and so has no such limit.
    return RecusaBanco{"CONVENIO", "O Convênio do Banco da Amazônia deve ter até " + std::to_string(largura) +
                                       " dígitos fora da carteira 001: o código de barras o leva inteiro."};
}
} // namespace

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoAmazonia{
    .tipo = TQkTipoCobranca::cobBancoDaAmazonia, .numero = 3, .make = &Fabrica<TQkBancoAmazonia>, .remessa240 = true,
    .retorno400 = true, .retorno240 = true,
    .nomeNaTela = "Banco da Amazônia", .necessidades = kNecessidadesAmazonia,
    .recusaPropria = &RecusaConvenioAmazonia,
    .especies240 = kAmazoniaEspecies240, .tamanhoAgencia = 3, .tamanhoConta = 7, .tamanhoCarteira = 3};

TQkBancoAmazonia::TQkBancoAmazonia(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    // The lot and file trailers count three records per title, which needs segment R even for a
    // title with no fine.
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    LayoutVersaoLote = 47;
    Digito = 5;
    Nome = "Banco da Amazônia";
    // Must stay equal to the sixteen places of the nosso número row in kAmazoniaCampoLivre, which
    // pads and cuts the number to this value.
    TamanhoMaximoNossoNum = 16;
    DigitoAgenciaContaEmBranco = true;
    CodigosMoraAceitos = "123";
    Codigos.remessa = {{}, RemessaConvenio240(), {}, {}, kRemessaPadrao};
    Codigos.retorno = {kAmazoniaRetorno400, {}, {}, RetornoConvenio400Comum(), kRetornoPadrao240};
}

// Chooses the nosso número's length: 20 in carteira "001", 16 with a convênio of up to four
// characters, 10 with a longer one. It uses the beneficiary's own convênio and ignores the one
// passed in.
int TQkBancoAmazonia::TamanhoMaximoNossoNumero(const std::string& carteira, const std::string&, const std::string&) {
    const int max = carteira == "001" ? 20 : 10;
    // Checked for carteira "001" too, although its length of 20 does not depend on the convênio.
    if (Cedente().Convenio.empty())
        throw std::runtime_error("Banco da Amazonia requer que o número do convênio seja informado.");
    return max != 20 && Trim(Cedente().Convenio).size() <= 4 ? 16 : max;
}

std::string TQkBancoAmazonia::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    const std::string digits = OnlyDigits(t.NossoNumero());
    const int w = TamanhoMaximoNossoNum;
    std::string base = Carteira001(t) ? PadRight(digits, w, ' ') : PadLeft(digits, w, '0');
    // A negative maximum converted to size_t would become huge, so it is raised to zero first. The
    // second cut leaves at most eleven characters, one per weight.
    base = base.substr(0, std::min<size_t>(static_cast<size_t>(std::max(w, 0)), base.size())).substr(0, 11);
    const int r = WeightedModulus(base, kAmazoniaPesos, kMod11Remainder).remainder;
    const std::string_view d = codes::Column(r, kAmazoniaRestoDigito, &RestoDigito::digito);
    // An empty column means the remainder has no fixed digit. Remainders 2 to 10 then give 9 to 1,
    // always a single character: 4 gives 7.
    return d.empty() ? std::to_string(11 - r) : std::string(d);
}

// Carteira 001 fills with blanks on the right, the others with zeros on the left: "123" becomes
// "0000000123" with a six-digit convênio. A number longer than its maximum loses its last
// characters.
std::string TQkBancoAmazonia::FormatarNossoNumero(const TQkTitulo& t) {
    const int n = TamanhoMaximoNossoNumero(t.Carteira(), t.NossoNumero(), Cedente().Convenio);
    const std::string s = Carteira001(t) ? PadRight(t.NossoNumero(), n, ' ') : PadLeft(t.NossoNumero(), n, '0');
    return s.substr(0, static_cast<size_t>(n));
}

// Builds the nosso número for segment P: a placeholder when the bank assigns the number, otherwise
// the formatted number without leading zeros, followed by its digit where the form has one.
std::string TQkBancoAmazonia::NossoNumero240(const TQkTitulo& t) {
    // A carteira that is not a number reads as 0, which is not in the list of those the bank
    // numbers.
    const int64_t carteira = layout::detail::NumberOr(t.Carteira(), 0);
    const bool bancoNumera = carteira == 11 || carteira == 31 || carteira == 51 || carteira == 12 || carteira == 15 ||
                             carteira == 17;
    // a number of only zeros: one past 32 bits is still a number
    if (bancoNumera && Cedente().ResponEmissao != TQkResponEmissao::tbCliEmite &&
        OnlyDigits(t.NossoNumero()).find_first_not_of('0') == std::string::npos)
        return "0 ";
    const std::string numero = FormatarNossoNumero(t);
    // The twenty-place form and a seven-character convênio carry no check digit; the other forms
    // have it appended directly, with no separator.
    const bool semDigito = TamanhoMaximoNossoNumero(t.Carteira(), t.NossoNumero(), Cedente().Convenio) == 20 ||
                           Cedente().Convenio.size() == 7;
    const size_t first = numero.find_first_not_of('0');
    // A number of nothing but zeros has no first significant digit, so a single "0" stands for it.
    // Trim removes the blanks carteira 001 was filled with.
    return (first == std::string::npos ? std::string("0") : Trim(numero.substr(first))) +
           (semDigito ? std::string() : CalcularDigitoNossoNumero(t));
}

std::string TQkBancoAmazonia::CampoLivre(const TQkTitulo& t) {
    const TQkCedente& c = Cedente();
    if (!kCampoLivre.daCarteira(t.Carteira())) {
        // the agency and its digit enter as held, in their rows' places
        const size_t agencia = static_cast<size_t>(layout::LarguraDe(kCampoLivre.outro, layout::DoCedente::Agencia));
        // Those rows do no padding or cutting on the agency or its digit, so a wrong length is
        // refused here with the title's name. The expected width comes from the table and is
        // three.
        if (c.Agencia().size() != agencia || !IsDigits(c.Agencia()) || c.AgenciaDigito.size() != 1 || !IsDigits(c.AgenciaDigito))
            throw std::runtime_error(NomeDoTitulo(t) + ": a carteira 001 requer agência de " + std::to_string(agencia) +
                                     " dígitos e dígito de 1: " + c.Agencia() + "-" + c.AgenciaDigito);
        // The due date fills positions 12 to 17 as day, month and two-digit year, so a title
        // without one has nothing to put there.
        if (t.Vencimento().IsEmpty())
            throw std::runtime_error(NomeDoTitulo(t) + ": a carteira 001 requer o vencimento");
        return EscreveCampoLivre(kCampoLivre.outro, t);
    }
    // These rows fill the agency digit and the nosso número with zeros themselves, so the checks
    // made for carteira 001 are not repeated.
    return EscreveCampoLivre(kCampoLivre.porCarteira, t);
}

std::string TQkBancoAmazonia::TextoNossoNumero(const TQkTitulo& t) {
    // The printed number shows its digit only with a four-character convênio outside carteira 001,
    // after a dot. NossoNumero240 follows its own rule for the digit, so the two texts can differ.
    if (Cedente().Convenio.size() == 4 && !Carteira001(t)) return FormatarNossoNumero(t) + "." + CalcularDigitoNossoNumero(t);
    return FormatarNossoNumero(t);
}

std::string TQkBancoAmazonia::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    // Going through a number drops the account's leading zeros, "0012345" printing as 12345. An
    // account that is not a number prints as 0.
    int64_t conta = layout::detail::NumberOr(c.Conta(), 0);
    // An account above the 32-bit maximum is also printed as 0.
    if (conta > 2147483647) conta = 0;
    return c.Agencia() + "-" + c.AgenciaDigito + " / " + std::to_string(conta) + "-" + c.ContaDigito;
}

// Looks for the reason's text in the bank's own refusals first, then in the group of the
// occurrence kind, taking the table of the layout in use.
std::string TQkBancoAmazonia::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    const bool c240 = LayoutArquivo() == TQkLayoutRemessa::c240;
    if (tipo == K::RetornoComandoRecusado) {
        const std::string_view own = codes::Column(motivo, kRecusaPropria, &MotivoTexto::text);
        // The own text must win: code 84 returns the wording in kRecusaPropria and never reaches
        // the shared table. An empty result means the code is not among the bank's own, and the
        // search goes on.
        if (!own.empty()) return std::string(own);
    }
    for (const AmazoniaGrupoMotivos& g : kAmazoniaGrupos)
        if (std::find(g.kinds.begin(), g.kinds.end(), tipo) != g.kinds.end())
            return std::string(codes::Column(motivo, c240 ? g.c240 : g.c400, &MotivoTexto::text));
    // A kind in none of the groups has no reason texts, and the caller receives an empty string.
    return {};
}

void TQkBancoAmazonia::GerarRegistroHeader400(int, LineList&) { throw std::runtime_error("CNAB 400 não implementado."); }
void TQkBancoAmazonia::GerarRegistroDetalhe400(const TQkTitulo&, LineList&) {
    throw std::runtime_error("CNAB 400 não implementado.");
}
void TQkBancoAmazonia::GerarRegistroTrailler400(LineList&) { throw std::runtime_error("CNAB 400 não implementado."); }

std::string TQkBancoAmazonia::TextoCodigoMora(const TQkTitulo& t) const { return CodigoMoraDoValor(t); }

std::string TQkBancoAmazonia::TextoCodigoDesconto(const TQkTitulo& t) const { return CodigoDescontoDaData(t); }

// Gives the first digit of the carteira's number. Parsing first removes the leading zeros, so
// "017" gives "1"; a carteira that is not a number gives "0".
std::string TQkBancoAmazonia::CodigoCaracTitulo(const TQkTitulo& t) const {
    const std::string n = std::to_string(layout::detail::NumberOr(t.Carteira(), 0));
    return n.substr(0, 1);
}

namespace {
// Serves both as the limit on the code's length and as the width it is zero-filled to, so the
// names keep a constant length.
constexpr size_t kCodigoNoNome = 10; // the beneficiary code's places in the file name
} // namespace

std::string TQkBancoAmazonia::NomeArquivoRemessa() {
    TQkBoleto& b = Boleto();
    // A name chosen by the caller is used as given: no check for an existing file and no
    // numbering.
    if (!b.NomeArqRemessa.empty()) return (b.DirArqRemessa / b.NomeArqRemessa).string();
    const std::string sufixo = b.LayoutRemessa == TQkLayoutRemessa::c240 ? "_CNAB240REM" : "_CNAB400REM";
    // the name carries the code whole: a cut one would name another beneficiary's file, and
    // anything but letters and digits could lead the name out of the folder
    const std::string& codigo = Cedente().CodigoCedente;
    const std::string quem = "O Código do Cedente " + codigo + " " + DoBanco(Row());
    const auto letraOuDigito = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    // The ranges are plain ASCII, so accented letters, dots and slashes are refused. An empty code
    // passes and becomes ten zeros in the name.
    if (!std::ranges::all_of(codigo, letraOuDigito))
        throw std::runtime_error(quem + " não pode nomear o arquivo de remessa: ele deve ter só letras e dígitos.");
    // PadLeft only lengthens, so a longer code has to be refused before the name is put together.
    if (codigo.size() > kCodigoNoNome)
        throw std::runtime_error(quem + " não cabe no nome do arquivo de remessa: ele tem até " +
                                 std::to_string(kCodigoNoNome) + " caracteres.");
    const std::string stem =
        "VAN_AMZ" + FormatDateTime("yyyymmdd", b.Agora()) + PadLeft(codigo, kCodigoNoNome, '0') + sufixo;
    // Takes the first free extension from .001 to .999. Nothing is created here: two calls with no
    // file written between them return the same path.
    for (int n = 1; n <= 999; ++n) {
        const auto path = b.DirArqRemessa / (stem + "." + PadLeft(std::to_string(n), 3, '0'));
        if (!std::filesystem::exists(path)) return path.string();
    }
    throw std::runtime_error("Não há nome livre para o arquivo de remessa do dia em " + b.DirArqRemessa.string() +
                             ": " + stem + ".001 a .999 já existem");
}

namespace {
// The file's code is the convênio zero-filled: the nosso número's maximum follows
// the convênio's own length, so it is taken without those zeros.
void CedenteAmazonia6(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // The shared step must run first, because it fills novo with the convênio that the next line
    // strips of zeros.
    layout::CedenteConvenio6(banco, h, linha2, novo);
    if (banco.Boleto().LeCedenteRetorno) novo.Convenio = layout::ConvenioSemZeros(novo.Convenio);
}
// Copies the shared six-digit layout and replaces just its beneficiary step, leaving the shared
// one unchanged. The copy is built on the first call and lives to the end of the program, so the
// reference stays valid.
const layout::RetornoLayout& RetornoAmazonia6() {
    static const layout::RetornoLayout r = [] {
        layout::RetornoLayout l = layout::RetornoConvenio6();
        l.cedente = &CedenteAmazonia6;
        return l;
    }();
    return r;
}
} // namespace

void TQkBancoAmazonia::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    // Up to six characters, blanks aside, take the six-digit layout, and a longer convênio takes
    // the seven-digit one. The choice rests on the configured convênio, not on the file's
    // contents.
    LerArquivoRetorno(arquivo, Trim(Cedente().Convenio).size() <= 6 ? RetornoAmazonia6() : layout::RetornoConvenio7());
}
void TQkBancoAmazonia::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kAmazoniaRetorno240Layout); }

// "3" means no protest after the due date. Otherwise the days between the dates decide: 6 or more
// give "1", and 5 or fewer give "2".
std::string TQkBancoAmazonia::CodigoProtesto240(const TQkTitulo& t) const { return !t.ProtestoAposVencimento() ? "3" : DaysBetween(t.Vencimento(), t.DataProtesto()) > 5 ? "1" : "2"; }

// Segment P's twenty places; CNAB 400 writes the number as every bank does.
NossoNumeroDigito TQkBancoAmazonia::NossoNumeroRemessa(const TQkTitulo& t) {
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoClass::NossoNumeroRemessa(t);
    // The digit half is empty because NossoNumero240 has already appended the digit where there is
    // one; filling it too would write the digit twice.
    return {NossoNumero240(t), ""};
}

} // namespace qk::boleto
