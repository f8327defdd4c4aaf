/*
 * Writes Daycoval's 400-column remittance, reads its return file and builds the free field of the
 * barcode. Field tables describe the records, and the class supplies what they can't express: the
 * check digit, the printed nosso número and the file name. In a return, the header and second line
 * first confirm or fill the beneficiary, then each detail goes through its field table and a step
 * that settles occurrence, reasons and nosso número. The nosso número padded to ten digits is the
 * common base of the record, the check digit, the barcode and the printed text, so these must keep
 * using the same padding.
 */
#include "boleto/banks/Daycoval/BancoDaycoval.h"

#include "boleto/banks/Itau/BancoItauCodigos.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// Remittance codes; any other kind, a registration among them, writes "01".
constexpr std::array<OcorrenciaRow, 9> kDaycovalRemessa{{
    {K::RemessaBaixar, "02", {}},
    {K::RemessaConcederAbatimento, "04", {}},
    {K::RemessaCancelarAbatimento, "05", {}},
    {K::RemessaAlterarVencimento, "06", {}},
    {K::RemessaAlterarUsoEmpresa, "07", {}},
    {K::RemessaAlterarSeuNumero, "08", {}},
    {K::RemessaProtestar, "09", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaDispensarJuros, "11", {}},
}};
// The remittance codes read back, a table of their own: 10 and 11 read otherwise than they are written.
// Codes that read a kind of the table above, which writes its own code back.
constexpr std::array<OcorrenciaRow, 6> kDaycovalRetornoOutros{{
    {K::RetornoAlteracaoSeuNumero, "22", {}},
    {K::RetornoDebitoTarifas, "40", {}},
    {K::RetornoDebitoTarifas, "96", {}},
    {K::RetornoDebitoTarifas, "97", {}},
    {K::RetornoDebitoTarifas, "98", {}},
    {K::RetornoDebitoTarifas, "99", {}},
}};
// Only the third place is filled, with Itaú's codes, so the first two add nothing of their own. It
// serves reading alone; the codes written come from the table set in the constructor.
constexpr OcorrenciaTable kDaycovalRemessaLidaTable{{}, {}, kRemessaLidaItau};

// Return codes, each kind's own; the kind's text is its code's.
constexpr std::array<OcorrenciaRow, 18> kDaycovalRetorno{{
    {K::RetornoRegistroConfirmado, "02", "02 Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03 Entrada Rejeitada"},
    {K::RetornoAlteracaoSeuNumero, "05", "05 Campo Livre Alterado"},
    {K::RetornoLiquidado, "06", "06 Liquidação Normal"},
    {K::RetornoLiquidadoEmCartorio, "08", "08 Liquidação em Cartório"},
    {K::RetornoBaixaAutomatica, "09", "09 Baixa Automática"},
    {K::RetornoBaixaPorTerSidoLiquidado, "10", "10 Baixa pôr ter sido liquidado"},
    {K::RetornoAbatimentoConcedido, "12", "12 Confirma Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "13 Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14 Vencimento Alterado"},
    {K::RetornoBaixaRejeitada, "15", "15 Baixa Rejeitada"},
    {K::RetornoInstrucaoRejeitada, "16", "16 Instrução Rejeitada"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19 Confirma Recebimento de Ordem de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20 Confirma Recebimento de Ordem de Sustação"},
    {K::RetornoEncaminhadoACartorio, "23", "23 Título enviado para Cartório"},
    {K::RetornoRecebimentoInstrucaoNaoProtestar, "24", "24 Confirma recebimento de ordem de não protestar"},
    {K::RetornoDebitoTarifas, "28", "28 Débito de tarifas/custas – Correspondentes"},
    {K::RetornoProtestado, "43", "43 Baixado por ter sido protestado"},
}};

// The factory row takes this table for the detail's columns 148 and 149. The codes are the bank's
// own and have gaps, so they can't be derived from a row's position.
constexpr std::array<EspecieRow, 5> kDaycovalEspecies{{
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"},
}};

// The carteiras whose nosso-número digit leaves out the agency.
constexpr std::array<std::string_view, 18> kDaycovalCarteirasSemAgencia{{
    "116", "117", "119", "134", "135", "136", "104", "147", "105",
    "112", "212", "166", "113", "126", "131", "145", "150", "168",
}};

// The nosso número in the bank's ten digits.
std::string Daycoval10(const TQkTitulo& t) { return PadLeft(t.NossoNumero(), 10, '0'); }
// The payer's kind has a third outcome, "03", for a person marked as neither sort. The
// beneficiary's field in the detail knows only "01" and "02".
std::string DaycovalPessoa(TQkPessoa p) { return p == TQkPessoa::pFisica ? "01" : p == TQkPessoa::pJuridica ? "02" : "03"; }
// The batch layout version serves as a switch here: 4 selects the other form of the detail. It
// changes two fields together, columns 71 to 83 and column 108, so both must ask this same
// function.
bool DaycovalModalidade4(const Remessa& r) { return r.banco.LayoutVersaoLote == 4; }

// The blanks start at 101 and take 294 places, up to 394, and leave the last six columns to the
// sequence number.
constexpr auto kDaycovalHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_DO_CEDENTE(CodigoCedente, Text, "codigo da empresa", 27, 20, C(r).CodigoCedente),
    QK_R_TEXT("nome da empresa", 47, 30, C(r).Nome),
    QK_R_NUMBER("numero do banco", 77, 3, std::to_string(r.banco.Numero)),
    QK_R_TEXT("nome do banco", 80, 15, r.banco.Nome),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_SEQ,
});

// Covers the line from column 1 to the sequence number without a gap, so a changed width shifts
// all that follows. The nosso número loses its first two digits here: 0012345678 is written as
// 12345678. In the form chosen by version 4 those eight digits are repeated after five zeros,
// which fills the thirteen places at 71; otherwise these are blank and column 108 holds "6".
constexpr auto kDaycovalDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo do cedente", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do cedente", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_DO_CEDENTE(CodigoCedente, Text, "codigo da empresa", 18, 20, C(r).CodigoCedente),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_TEXT("nosso numero", 63, 8, Daycoval10(T(r)).substr(2, 8)),
    QK_R_TEXT("modalidade", 71, 13, DaycovalModalidade4(r) ? "00000" + Daycoval10(T(r)).substr(2, 8) : std::string()),
    QK_R_BLANKS(84, 24),
    QK_R_TEXT("codigo da modalidade", 108, 1, DaycovalModalidade4(r) ? "4" : "6"),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("seu numero", 111, 10, T(r).SeuNumero),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_NUMBER("banco", 140, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("agencia cobradora", 143, 5, "00000"),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_CONST("instrucoes", 157, 4, "0000"),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, T(r).DataDesconto),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_ZEROS(193, 26),
    QK_R_TEXT("tipo do sacado", 219, 2, DaycovalPessoa(T(r).Sacado.Pessoa)),
    QK_R_NUMBER("CNPJ/CPF do sacado", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do sacado", 235, 30, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(265, 10),
    QK_R_TEXT("endereco do sacado", 275, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_TEXT("bairro do sacado", 315, 12, T(r).Sacado.Bairro),
    QK_R_NUMBER_RIGHT("CEP do sacado", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do sacado", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do sacado", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("sacador avalista", 352, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(382, 10),
    QK_R_CONST("prazo de protesto", 392, 3, "000"),
    QK_R_SEQ,
});


// Return: the header's company, name, number and date; the detail's fields.
using HF = layout::Field<layout::RetornoHeader>;
// Columns not named here are not read. The company code and name are the parts that
// CedenteDaycoval uses afterwards.
constexpr auto kDaycovalRetornoHeader = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("codigo da empresa", 27, 20, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("nome da empresa", 47, 30, nomeEmpresa),
    QK_RETORNO_HEADER("numero do banco", 77, 3, Kind::Number, banco),
    HF{.name = "data do arquivo", .pos = 95, .size = 6, .kind = Kind::Date6,
       .readDate = [](layout::RetornoHeader& h, DateTime d) { h.dataArquivo = d; }},
    QK_RETORNO_HEADER("numero do arquivo", 109, 5, Kind::Number, numeroArquivo),
});
// Refers to the field array without copying it, so the array has to be defined above and keep
// static storage.
const layout::Record<layout::RetornoHeader> kDaycovalRetornoHeaderRecord{"header de retorno", 400,
                                                                         kDaycovalRetornoHeader, false};

// The rows need not follow the order of the line, since each gives its own column. The occurrence
// is only stored as text here, and the reason is trimmed so that two blanks become an empty text;
// the step below relies on both.
constexpr auto kDaycovalRetornoDetalhe = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("seu numero", 38, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("numero do documento", 117, 10, d.titulo->NumeroDocumento = v),
    QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),
    QK_RETORNO_TEXT("motivo", 378, 2, d.motivos = Trim(v)),
    QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date6, DataOcorrencia = v),
    QK_RETORNO_DATE("vencimento", 147, Kind::Date6, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 153, 13, SetValorDocumento(v)),
    QK_RETORNO_AMOUNT("IOF", 215, 13, ValorIOF = v),
    QK_RETORNO_AMOUNT("abatimento", 228, 13, ValorAbatimento = v),
    QK_RETORNO_AMOUNT("desconto", 241, 13, ValorDesconto = v),
    QK_RETORNO_AMOUNT("juros de mora", 267, 13, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("valor recebido", 254, 13, ValorRecebido = v),
    QK_RETORNO_AMOUNT("despesas de cobranca", 176, 13, ValorDespesaCobranca = v),
});
const layout::Record<layout::RetornoDetalhe> kDaycovalRetornoDetalheRecord{"detalhe de retorno", 400,
                                                                           kDaycovalRetornoDetalhe, false};

// Runs once the field table has filled the detail, and completes what needs the bank or depends on
// another field.
void PassoDaycoval(TQkBancoClass& banco, layout::RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // The default of -1 stands for a text that is not a number, as a real code is zero or more.
    const int64_t codigo = layout::detail::NumberOr(d.ocorrencia, -1);
    // Stops the reading: without a code there is no kind, and the title would carry amounts with
    // no meaning attached. The message repeats the text as found in the file.
    if (codigo < 0) throw std::runtime_error("código de ocorrência inválido: " + d.ocorrencia);
    // Must come before the reasons, whose description is looked up by the kind set here.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(codigo));
    if (!d.motivos.empty()) {
        // Code and description are added as a pair, so the two lists stay the same length and an
        // index means the same reason in both. A blank reason adds to neither.
        t.CodigosMotivo.push_back(d.motivos);
        t.DescricoesMotivo.push_back(banco.DescricaoMotivoTexto(t.OcorrenciaOriginal.Tipo, d.motivos));
    }
    // With the constructor's length of 10 this takes columns 63 to 72. The length is asked of the
    // bank, so changing it there moves the end of this cut as well.
    t.SetNossoNumero(layout::detail::TextOf(layout::detail::Cut(linha, 63, banco.TamanhoMaximoNossoNum)));
    t.SetCarteira(layout::detail::TextOf(layout::detail::Cut(linha, 108, 1)));
}

// Works in two modes: with LeCedenteRetorno off the file must belong to the known beneficiary,
// with it on the file supplies one.
void CedenteDaycoval(TQkBancoClass& banco, const layout::RetornoHeader& h, std::string_view linha2,
                     TQkCedente& novo) {
    using layout::detail::Cut;
    const std::string_view tipo = Cut(linha2, 2, 2);
    // Decides the kind and also where the document starts, so it is worked out once.
    const bool pessoa = layout::Pessoa(tipo);
    // Comes before the first change to novo, so a file from another company is refused with novo
    // as it was.
    if (!banco.Boleto().LeCedenteRetorno && !layout::MesmoCodigo(h.codigoEmpresa, banco.Cedente().CodigoCedente))
        throw std::runtime_error("Código da Empresa do arquivo inválido.");
    // Done in both modes, while the document, code and name below are taken only when the file
    // supplies the beneficiary.
    novo.SetTipoInscricao(pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    if (!banco.Boleto().LeCedenteRetorno) return;
    // Both documents end at column 17. A CPF has 11 digits and so starts at 7, after three filler
    // places, while a CNPJ fills all 14 from column 4.
    novo.SetCNPJCPF(layout::detail::TextOf(pessoa ? Cut(linha2, 7, 11) : Cut(linha2, 4, 14)));
    novo.CodigoCedente = h.codigoEmpresa;
    novo.Nome = h.nomeEmpresa;
}

// A line that starts with "1" is a detail. Its fields are read by the record before the step runs,
// an order the step depends on.
const std::array<layout::RetornoRegistro, 1> kDaycovalRegistros{{
    {.pos = 1, .marca = "1", .record = &kDaycovalRetornoDetalheRecord, .passo = &PassoDaycoval},
}};
// Ties header, details and beneficiary check together. It keeps pointers to the objects above, so
// these have to outlive it, which static storage ensures.
const layout::RetornoLayout kDaycovalRetornoLayout{.length = 400,
                                                   .header = &kDaycovalRetornoHeaderRecord,
                                             .detalhes = kDaycovalRegistros,
                                             .cedente = &CedenteDaycoval};

} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesDaycoval[] = {
    {.campo = CampoBanco::Operacao, .rotulo = "Operação", .minimo = 7},
    kCodigoEmpresa400,
};
} // namespace

// A title writes its detail first and then the shared invoice record, which brings its own
// condition and fields from the common layout.
constexpr layout::Registro400 kDaycovalTitulo[] = {{.registro = {.campos = kDaycovalDetalhe}}, layout::kNFeDoTitulo400};
// Defined constexpr here although the header only declares it, so that the tables can be checked
// and combined while compiling.
constexpr layout::Registros400 TQkBancoDaycoval::kRegistros400{.header = {.campos = kDaycovalHeader},
                                                               .titulo = kDaycovalTitulo};

// The agency, the carteira, the operação, the nosso número in ten digits and its digit.
constexpr auto kDaycovalCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_EXATO("agencia", 1, 4, layout::C(r).Agencia()),
    QK_L_EXATO("carteira", 5, 3, layout::T(r).Carteira()),
    QK_L_DO_CEDENTE(Operacao, "operacao", 8, 7, r.banco.OperacaoInteira(largura, "no código de barras")),
    QK_L_EXATO("nosso numero", 15, 10, Daycoval10(layout::T(r))),
    QK_L_EXATO("digito do nosso numero", 25, 1, r.banco.CalcularDigitoNossoNumero(layout::T(r))),
});
// Stops the build if the fields leave a gap, overlap or miss the 25 columns: 4 + 3 + 7 + 10 + 1.
// The barcode has no room for any other length.
static_assert(layout::Tiles(kDaycovalCampoLivre, 25));
constexpr layout::CampoLivre TQkBancoDaycoval::kCampoLivre{kDaycovalCampoLivre};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoDaycoval{
    .tipo = TQkTipoCobranca::cobDaycoval, .numero = 707, .make = &Fabrica<TQkBancoDaycoval>, .remessa400 = true,
    .retorno400 = true, .nomeNaTela = "Daycoval", .necessidades = kNecessidadesDaycoval,
    .especies400 = kDaycovalEspecies, .tamanhoConta = 7, .tamanhoCarteira = 3};

// The bank number is not set here; it comes from the factory row, which has 707. Anything that
// prints the number relies on the object having been made with that row.
TQkBancoDaycoval::TQkBancoDaycoval(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 2;
    Nome = "Banco Daycoval";
    TamanhoMaximoNossoNum = 10;
    // The own codes go in the third place and no shared table follows them. A kind missing from
    // the list is therefore written as "01".
    Codigos.remessa = {{}, {}, kDaycovalRemessa};
    // The same table serves both of the first places. The third holds further codes that lead to a
    // kind but are not the one written for it, such as 96 to 99 for tariffs.
    Codigos.retorno = {kDaycovalRetorno, kDaycovalRetorno, kDaycovalRetornoOutros};
}

// The digits the check digit is computed over. Carteira 112 is in the list, so nosso número 123
// gives 1120000000123; carteira 121 is not, and branch 0001 goes in front: 00011210000000123.
std::string TQkBancoDaycoval::BaseDigitoNossoNumero(const TQkTitulo& t) {
    // Compared as text, so the carteira has to be written with its three digits to be found. One
    // not found gets the branch in front, which changes the digit.
    const bool semAgencia = std::find(kDaycovalCarteirasSemAgencia.begin(), kDaycovalCarteirasSemAgencia.end(),
                                      t.Carteira()) != kDaycovalCarteirasSemAgencia.end();
    return (semAgencia ? std::string() : Cedente().Agencia()) + t.Carteira() + Daycoval10(t);
}

// Modulus 10 with weights 2 and 1 from the right, a product above 9 as the sum of its digits.
std::string TQkBancoDaycoval::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // The weights start at the right end. For 1120000000123 the products are 6, 2, 2, 4, 1 and 2,
    // the zeros adding nothing; they sum to 17, and 3 more reach the next ten, so the digit is 3.
    static constexpr int kPesos[] = {2, 1};
    return std::to_string(WeightedModulus(BaseDigitoNossoNumero(t), kPesos, kMod10ProductDigits).digit);
}

// Agency, carteira, the beneficiary's seven-digit operation, the nosso número and its digit.
std::string TQkBancoDaycoval::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kDaycovalCampoLivre, t); }

OccurrenceKind TQkBancoDaycoval::CodOcorrenciaRemessaToTipo(int codigo) const {
    // The integer goes back to two characters to match the table's text. An unknown code reads as
    // a registration, the same default the writing side has with "01".
    return KindOfCode(kDaycovalRemessaLidaTable, LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

// Carteira, "/" as the fourth character, "-" as the fifteenth, then the digit.
std::string TQkBancoDaycoval::TextoNossoNumero(const TQkTitulo& t) {
    // Carteira 112 and nosso número 123 start as 1120000000123, become 112/0000000123 and end as
    // 112/0000000123-3.
    std::string s = t.Carteira() + Daycoval10(t);
    // The limit keeps the position inside the text, since insert throws beyond its end.
    s.insert(std::min<size_t>(3, s.size()), "/");
    // Counts the slash just added, so the two inserts can't change places. With a three-digit
    // carteira position 14 is the end of the text; with a shorter one the limit puts the hyphen
    // there.
    s.insert(std::min<size_t>(14, s.size()), "-");
    return s + CalcularDigitoNossoNumero(t);
}

void TQkBancoDaycoval::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, kDaycovalRetornoLayout);
}

// The bank's own name: the prefix ("2HQ" unless the boleto gives one), the day
// and month, and the first counter no file of the folder has.
std::string TQkBancoDaycoval::NomeArquivoRemessa() {
    TQkBoleto& b = Boleto();
    // A name given by the user wins and is returned even if such a file already exists: the search
    // for a free one below is skipped.
    if (!b.NomeArqRemessa.empty()) return (b.DirArqRemessa / b.NomeArqRemessa).string();
    // On 5 March the default prefix gives 2HQ0503. The date comes from the boleto's own clock, the
    // one that also dates the header.
    const std::string prefixo = (b.PrefixArqRemessa.empty() ? "2HQ" : b.PrefixArqRemessa) + FormatDateTime("ddmm", b.Agora());
    // The result depends on what the folder holds at this moment. Asking again after the file has
    // been saved gives another name, so a caller should keep the first answer.
    return PrimeiroNomeLivre(b.DirArqRemessa, prefixo, 1, ".txt", 999);
}

} // namespace qk::boleto
