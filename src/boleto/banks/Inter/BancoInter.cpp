/*
 * Lays out Banco Inter's CNAB 400 files as constant tables of place, width and value, with a bank
 * class for the rules that tables cannot hold. Writing goes through a header, one detail per title
 * and a trailer; field expressions read the title, the beneficiary and the bank from r, some
 * through the helpers at the top. Reading fills titles from the return tables, and two callbacks
 * then handle the occurrence and the company check. Widths recur in tables, helpers and
 * constructor, so they have to change together.
 */
#include "boleto/banks/Inter/BancoInter.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/banks/CodigosInterBS2.h"
#include "boleto/banks/Itau/BancoItauCodigos.h"

#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/RetornoNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;
using namespace layout::nomes_retorno;


// The fine in hundredths: of the currency when fixed, of a percent otherwise.
std::string InterMultaCentesimos(const TQkTitulo& t) {
    // A negative fine counts as none. 2.5 becomes 250, whether it is later read as 2.50 in money
    // or as 2.50%.
    return CentsText(Money::FromDouble(t.PercentualMulta > 0 ? t.PercentualMulta : 0));
}

std::string InterJurosCodigo(const TQkTitulo& t) {
    // "0" is no interest, "1" an amount per day, "2" a rate. The detail calls this again for each
    // interest field, so the answer decides which one of the two value fields is filled.
    if (!(t.ValorMoraJuros > Money())) return "0";
    return t.CodigoMoraJuros == 0 ? "1" : "2";
}

std::string InterDesconto(const TQkTitulo& t) {
    // Indexed by TipoDesconto, and not in numeric order: 2 writes "4", 3 writes "2" and 4 writes
    // "3". The range test has to come before the index; a type outside 0 to 6 writes "0".
    static constexpr const char* kCodigos[] = {"0", "1", "4", "2", "3", "5", "6"};
    return t.TipoDesconto >= 0 && t.TipoDesconto <= 6 ? kCodigos[t.TipoDesconto] : "0";
}

// Days the title may still be paid after its due date: none when no limit is set;
// a limit before the due date or more than 99 days after it is refused.
std::string InterDiasLimite(const TQkTitulo& t) {
    if (t.DataLimitePagto.IsEmpty() || t.Vencimento().IsEmpty()) return "00";
    // Compared without the time of day, so a limit on the due date itself passes and gives 0 days.
    if (t.DataLimitePagto.Date() < t.Vencimento().Date())
        throw std::runtime_error(NomeDoTitulo(t) +
                                 ": a data limite de pagamento é anterior ao vencimento");
    // A title due on 1 March with a limit of 31 March gives 30. The field has two places, hence
    // the ceiling of 99.
    const int64_t dias = DaysBetween(t.Vencimento().Date(), t.DataLimitePagto.Date());
    if (dias > 99)
        throw std::runtime_error(NomeDoTitulo(t) +
                                 ": a data limite de pagamento passa de 99 dias após o vencimento");
    return std::to_string(dias);
}

std::string InterEndereco(const TQkSacado& s) {
    const std::string junto =
        s.Logradouro + " " + s.Numero + " " + s.Complemento + " " + s.Bairro + " " + s.Cidade + " " + s.UF;
    std::string out;
    // An empty part leaves two blanks in a row, as with no Complemento in "Rua A 10  Centro"; a
    // blank is kept only when the last character kept is not one. The empty() test comes before
    // back(), which may not be called on an empty string.
    for (char c : Trim(junto))
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// Every message line followed by a blank, in one text.
std::string InterMensagem(const TQkTitulo& t) {
    std::string out;
    // Lines "A" and "B" give "A B ", with the last blank left in. The detail has 70 places for the
    // whole text.
    for (const auto& l : t.Mensagem) out += l + " ";
    return out;
}

// Entries give name, first place and width, and each starts where the one before ends: 118 + 277 =
// 395, where the six-digit sequence closes the 400 places. That sequence is fixed at 1 because the
// header is the first record.
constexpr auto kInterHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_BLANKS(27, 20),
    QK_R_TEXT("nome da empresa", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "077"),
    QK_R_CONST("nome do banco", 80, 15, "INTER"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 10),
    QK_R_TEXT("numero da remessa", 111, 7, ZerosAEsquerda(std::to_string(r.numeroRemessa), 7)),
    QK_R_BLANKS(118, 277),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// Fine and interest each have a code and two value fields, one for an amount and one for a
// percentage; the code fills one and hands empty text to the other. A 2% fine with code "2" puts
// 0200 in places 80 to 83 and nothing in the amount at 67. Their dates depend on the same facts:
// no fine, no fine date; interest code "0", no interest date. The command is fixed at "01", so a
// title's other commands do not reach this record.
constexpr auto kInterDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_BLANKS(2, 19),
    QK_R_CONST("carteira", 21, 7, "1120001"),
    QK_R_CONTA_E_DIGITO("conta", 28, 10, "na remessa CNAB 400"),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_BLANKS(63, 3),
    QK_R_TEXT("codigo da multa", 66, 1, CodigoDaMulta(T(r))),
    QK_R_NUMBER("valor da multa", 67, 13,
                CodigoDaMulta(T(r)) == "1" ? InterMultaCentesimos(T(r)) : std::string()),
    QK_R_NUMBER("percentual de multa", 80, 4,
                CodigoDaMulta(T(r)) == "2" ? InterMultaCentesimos(T(r)) : std::string()),
    QK_R_DATE6("data da multa", 84, T(r).PercentualMulta > 0 ? T(r).DataMulta : DateTime()),
    QK_R_ZEROS(90, 11),
    QK_R_BLANKS(101, 8),
    QK_R_CONST("ocorrencia", 109, 2, "01"),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_NUMBER("dias apos o vencimento", 140, 2, InterDiasLimite(T(r))),
    QK_R_BLANKS(142, 6),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_BLANKS(151, 9),
    QK_R_TEXT("codigo de juros", 160, 1, InterJurosCodigo(T(r))),
    QK_R_NUMBER("juros por dia", 161, 13,
                InterJurosCodigo(T(r)) == "1" ? CentsText(T(r).ValorMoraJuros) : std::string()),
    QK_R_NUMBER("taxa de juros", 174, 4,
                InterJurosCodigo(T(r)) == "2" ? CentsText(T(r).ValorMoraJuros) : std::string()),
    QK_R_NUMBER("data dos juros", 178, 6,
                InterJurosCodigo(T(r)) == "0" ? std::string()
                                                   : r.banco.TextoDataMoraJuros({T(r), "ddmmyy"})),
    QK_R_TEXT("codigo de desconto", 184, 1, InterDesconto(T(r))),
    QK_R_AMOUNT("desconto", 185, 13, T(r).ValorDesconto),
    QK_R_ZEROS(198, 4),
    QK_R_DATE6("data do desconto", 202, T(r).ValorDesconto > Money() ? T(r).DataDesconto : DateTime()),
    QK_R_AMOUNT("abatimento", 208, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo de pagador", 221, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 223, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 237, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 277, 40, InterEndereco(T(r).Sacado)),
    QK_R_NUMBER("CEP do pagador", 317, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("mensagem", 325, 70, InterMensagem(T(r))),
    QK_R_SEQ,
});

// The record's sequence less header and trailer: a trailer numbered 5 closes a file of 3 details.
// This holds because a title writes exactly one record.
constexpr auto kInterTrailer = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "9"),
    QK_R_NUMBER("detalhes", 2, 6, std::to_string(r.sequencia - 2)),
    QK_R_BLANKS(8, 387),
    QK_R_SEQ,
});


// Goes in the CNAB 400 place of Codigos.retorno, while RetornoInterBS2() fills the place shared by
// both layouts.
constexpr auto kInterRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoBaixaSimples, "07", "07-Baixa Simples"},
});


// Bank number and file date are all that is taken from the header; the company is read from the
// second line, by InterCedente.
constexpr auto kInterHeaderRetorno = std::to_array<layout::Field<RetornoHeader>>({
    QK_RETORNO_HEADER("numero do banco", 77, 3, layout::Kind::Text, banco),
    layout::Field<RetornoHeader>{.name = "data do arquivo", .pos = 95, .size = 6, .kind = layout::Kind::Date6,
                                 .readDate = [](RetornoHeader& h, DateTime v) { h.dataArquivo = v; }},
});

// Places differ from the remittance's: the due date is at 119 here and at 121 there, the amount at
// 125 and not 127. The tables cannot be shared or corrected from one another. Places not listed
// are skipped.
constexpr auto kInterDetalheRetorno = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("seu numero", 38, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("nosso numero", 71, 11, d.titulo->SetNossoNumero(Trim(v))),
    QK_RETORNO_TEXT("carteira", 87, 3, d.titulo->SetCarteira(Trim(v))),
    QK_RETORNO_TEXT("ocorrencia", 90, 2, d.ocorrencia = v),
    QK_RETORNO_DATE("data da ocorrencia", 92, layout::Kind::Date6, DataOcorrencia = v),
    QK_RETORNO_TEXT("numero do documento", 98, 10, d.titulo->NumeroDocumento = v),
    QK_RETORNO_DATE("vencimento", 119, layout::Kind::Date6, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 125, 13, SetValorDocumento(v)),
    QK_RETORNO_AMOUNT("valor recebido", 160, 13, ValorRecebido = v),
    QK_RETORNO_DATE("data do credito", 173, layout::Kind::Date6, DataCredito = v),
    QK_RETORNO_TEXT("nome do pagador", 182, 40, d.titulo->Sacado.NomeSacado = v),
    QK_RETORNO_TEXT("CNPJ/CPF do pagador", 227, 14, d.titulo->Sacado.CNPJCPF = Trim(v)),
});

void InterPassoDetalhe(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view) {
    d.titulo->EspecieDoc = "DM";
    // Needs d.ocorrencia, which the detail table reads from places 90 and 91. "06" is looked up as
    // 6, and text that is not a number as 0.
    banco.LerOcorrenciaRetorno(d.titulo->OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
}

// The file's company, by the document of its first detail, is the beneficiary's unless told to take it.
void InterCedente(TQkBancoClass& banco, const RetornoHeader&, std::string_view linha2, TQkCedente&) {
    // Type 1 is a person. The document ends at place 17 either way: a CPF's 11 digits start at 7,
    // a CNPJ's 14 at 4. An unreadable type reads as 0 and takes all 14 places.
    const bool fisica = detail::NumberOr(detail::Cut(linha2, 2, 2), 0) == 1;
    const std::string documento = OnlyDigits(detail::TextOf(fisica ? detail::Cut(linha2, 7, 11) : detail::Cut(linha2, 4, 14)));
    banco.ConferirDadosRetorno({{}, {}, false, documento});
}

// the bank says an amount it cannot read is 0
const layout::RetornoDeUmDetalhe400 kInterLeitura{kInterHeaderRetorno, kInterDetalheRetorno, &InterPassoDetalhe,
                                                 &InterCedente};

// The free field carries the beneficiary code in seven digits.
constexpr NecessidadeBanco kNecessidadesInter[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Cedente", .minimo = 1},
};

} // namespace

// The detail codes DM as 99, and its return reads every title as DM.
constexpr EspecieRow kInterEspecies[] = {{"DM", "99"}};

// No condition is set, so every title writes this one record; the trailer's count relies on it.
constexpr layout::Registro400 kInterTitulo[] = {{.registro = {.campos = kInterDetalhe}}};
constexpr layout::Registros400 TQkBancoInter::kRegistros400{.header = {.campos = kInterHeader}, .titulo = kInterTitulo, .trailer = {.campos = kInterTrailer}};

// The agency, the carteira, the beneficiary code and the nosso número in eleven digits.
constexpr auto kInterCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_EXATO("agencia", 1, 4, layout::C(r).Agencia()),
    QK_L_EXATO("carteira", 5, 3, layout::T(r).Carteira()),
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do cedente", 8, 7, r.banco.CodigoCedenteInteiro(largura, "no código de barras")),
    QK_L_EXATO("nosso numero", 15, 11, ZerosAEsquerda(layout::T(r).NossoNumero(), largura)),
});
// 4 + 3 + 7 + 11 = 25. A width changed alone stops the build here instead of shifting the barcode.
static_assert(layout::Tiles(kInterCampoLivre, 25));
constexpr layout::CampoLivre TQkBancoInter::kCampoLivre{kInterCampoLivre};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoInter{
    .tipo = TQkTipoCobranca::cobBancoInter, .numero = 77, .make = &Fabrica<TQkBancoInter>, .remessa400 = true,
    .retorno400 = true, .numeraArquivoPelaRemessa = true, .nomeNaTela = "Banco Inter", .necessidades = kNecessidadesInter,
    .especies400 = kInterEspecies, .tamanhoConta = 9, .tamanhoCarteira = 3};

TQkBancoInter::TQkBancoInter(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    TextoLocalPagamento = "Pagavel em qualquer banco até o vencimento.";
    Digito = 9;
    Nome = "INTER";
    RecusaCnab240 = kCnab240NaoPermitido;
    // The same eleven as in the free field, the printed number and the return's nosso número.
    TamanhoMaximoNossoNum = 11;
    // InterJurosCodigo reads 0 as an amount per day and the other codes as a rate.
    CodigosMoraAceitos = "012";
    Codigos.remessa = {{}, {}, RemessaInterBS2()};
    Codigos.retorno = {kInterRetorno, {}, RetornoInterBS2()};
    Codigos.motivos = MotivosInterBS2();
}

std::string TQkBancoInter::CampoLivre(const TQkTitulo& t) {
    // Refused before anything is written: zero-filling would turn an empty number into eleven
    // zeros, which looks like a valid field. Text that is not a number also counts as 0.
    if (layout::detail::NumberOr(t.NossoNumero(), 0) == 0)
        throw std::runtime_error("Banco " + Nome + " Nosso Número não Informado");
    return EscreveCampoLivre(kInterCampoLivre, t);
}

// The nosso número's last digit is printed as its check digit.
std::string TQkBancoInter::TextoNossoNumero(const TQkTitulo& t) {
    // Filled to eleven first so that there is a last digit to split off: "123" becomes
    // "00000000123" and prints as "0000000012-3".
    const std::string n = PadLeft(t.NossoNumero(), 11, '0');
    return Cedente().Agencia() + Cedente().AgenciaDigito + "/" + t.Carteira() + "/" + n.substr(0, 10) + "-" +
           n.substr(10, 1);
}

std::string TQkBancoInter::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + Cedente().AgenciaDigito + "/" + Cedente().CodigoCedente;
}

// Whatever name was set, the file is named by the remittance's number.
std::string TQkBancoInter::NomeArquivoRemessa() {
    TQkBoleto& b = Boleto();
    // Taken from the boleto on each call, before the name is built from it. Number 12 gives
    // "CI400_001_0000012.rem", which replaces NomeArqRemessa on the boleto as a side effect.
    NumeroRemessa = b.NumeroArquivo;
    b.NomeArqRemessa = "CI400_001_" + PadLeft(std::to_string(NumeroRemessa), 7, '0') + ".rem";
    return (b.DirArqRemessa / b.NomeArqRemessa).string();
}

std::string TQkBancoInter::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // Itaú's grouping picks the list for the occurrence kind, but the texts come from this bank's
    // own motives, set in the constructor. The two must agree on the lists.
    return MotivoOuOutros(Codigos.motivos, ListaDeMotivosItau(tipo), motivo);
}
std::string TQkBancoInter::DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const {
    // The qualified name calls the base, with the list in place of the kind, and does not come
    // back to this override.
    return TQkBancoClass::DescricaoMotivoTexto(ListaDeMotivosItau(tipo), motivo);
}

// The layout ties together the header fields, the detail fields and the two callbacks above.
void TQkBancoInter::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kInterLeitura.layout); }

} // namespace qk::boleto
