// CrediSIS's return codes and reasons, and its CNAB 400 and CNAB 240 return files.

#include "boleto/banks/Credisis/BancoCredisis.h"

#include "boleto/Boleto.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/layout/RetornoNomes.h"
#include "boleto/cnab/RetornoConvenio.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// The reasons of its own: CNAB 240 settlements and write-offs, CNAB 240 rejections, CNAB 400 refusals.
// CNAB 240: the settlement channels in plain letters, and the bank's own.
constexpr auto kCredisisLiquidacaoPropria240 = std::to_array<MotivoTexto>({
    {2, "Parcial"},
    {3, "No proprio banco"},
    {30, "Liquidação no Guichê de Caixa em cheque"},
    {99, {}}, // not the bank's
});
// The bank's rows are laid over the shared words, and the empty text at 99 takes that reason away,
// so that a lookup goes on as if it were not listed. It is built at start-up and must stay above
// kCredisisMotivos240, which takes its contents: objects of one source file are initialised in the
// order they are written.
const MotivosNoEstilo kCredisisLiquidacao240(kPalavrasLiquidacao240, {.semAcentos = true},
                                             kCredisisLiquidacaoPropria240);
// CNAB 400: row 67 is written "66-" by the bank.
constexpr std::array<MotivoTexto, 83> kCredisisRecusa400{{
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O Banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador"},
    {15, "15-Título sacado contra orgão do Poder Público"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereco do cliente não informado /ECT/"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereco não informado"},
    {30, "30-Registro de título já liquidado"},
    {31, "31-Numero do bordero inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Numero da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP do sacado inválido /ECT/"},
    {43, "43-Codigo de unidade variavel incompativel com a data emissão do título"},
    {44, "44-Dados para debito ao sacado inválidos"},
    {45, "45-Carteira"},
    {46, "46-Convenio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompativel com a carteira"},
    {51, "51-Codigo do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompativel com a carteira"},
    {58, "58-Impossivel a transferencia para a carteira indicada"},
    {59, "59-Título vencido em transferencia para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de debito inválida para o codigo de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passivel de debito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar-não pode ser encaminhado a cartorio"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "66-Título/carne rejeitado"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de Juros Inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de Juros Inválido"},
    {72, "72-Prefixo da Ag. cobradora inválido"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (Desconto/Vendor)"},
    {75, "75–Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76–Titulo excluído automaticamente por decurso deprazo CIOPE (Desconto/Vendor)"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
}};

// Which reasons a kind reads, in the order they are looked up: the layout's own, then those of both.
struct CredisisGrupoMotivos {
    // Both members only point at their data, so a group may be built only from tables that live as
    // long as the program does, as the ones below do.
    std::span<const OccurrenceKind> kinds;
    // One table serves all the kinds of its group, and a kind may stand in more than one group.
    std::span<const MotivoTexto> motivos;
};
// CNAB 400 refusals arrive under this kind and CNAB 240 ones under RetornoRegistroRecusado, each
// with its own table of reasons; the same number means different things in the two.
constexpr std::array<K, 1> kCredisisKRecusa400{K::RetornoComandoRecusado};
constexpr std::array<K, 5> kCredisisKLiquidacao400{K::RetornoLiquidado, K::RetornoLiquidadoEmCartorio,
                                                   K::RetornoLiquidadoPorConta, K::RetornoLiquidadoSaldoRestante,
                                                   K::RetornoLiquidadoSemRegistro};
constexpr std::array<K, 2> kCredisisKTipoCobranca{K::RetornoTipoCobrancaAlterado, K::RetornoTituloPagoEmCheque};
// RetornoBaixaAutomatica is here as well as in kCredisisKBaixa, so in CNAB 240 its reason is
// looked for among the settlement channels first.
constexpr std::array<K, 3> kCredisisKLiquidacao240{K::RetornoBaixaAutomatica, K::RetornoLiquidado,
                                                   K::RetornoLiquidadoSemRegistro};
constexpr std::array<K, 1> kCredisisKTarifas{K::RetornoDebitoTarifas};
constexpr std::array<K, 1> kCredisisKRecusa240{K::RetornoRegistroRecusado};
// Used by both layouts, each pairing it with its own table of write-off reasons.
constexpr std::array<K, 3> kCredisisKBaixa{K::RetornoBaixaAutomatica, K::RetornoBaixaSolicitada, K::RetornoDebitoEmConta};
constexpr std::array<K, 1> kCredisisKEntrada{K::RetornoRegistroConfirmado};
// No kind appears in two of these groups, so a reason has one table to be found in and the order
// does not change the answer.
const std::array<CredisisGrupoMotivos, 5> kCredisisMotivos400{{
    {kCredisisKRecusa400, kCredisisRecusa400},
    {kCredisisKLiquidacao400, MotivosLiquidacao()},
    {kCredisisKTipoCobranca, MotivosTipoCobranca()},
    {kCredisisKBaixa, MotivosBaixa400()},
    {kCredisisKEntrada, MotivosEntrada()},
}};
// Here the order counts. An automatic write-off looks in the first group and, when that has no
// text for the reason, in the fourth: with reason 99, emptied in the first, the text can only come
// from MotivosBaixa240. Swapping the two would change the text of any reason that both tables
// describe.
const std::array<CredisisGrupoMotivos, 5> kCredisisMotivos240{{
    {kCredisisKLiquidacao240, kCredisisLiquidacao240},
    {kCredisisKTarifas, MotivosTarifas()},
    {kCredisisKRecusa240, MotivosRecusaPadrao240()},
    {kCredisisKBaixa, MotivosBaixa240()},
    {kCredisisKEntrada, MotivosEntrada()},
}};


// The convênio is read as text from nine places and kept without its leading zeros, so that it has
// the form a beneficiary's convênio has when typed in. CredisisCedente240 later relies on this
// cleaned value.
constexpr auto kCredisisHeader240Rows = std::to_array<HF>({
    HF{.name = "convenio", .pos = 33, .size = 9, .kind = Kind::Text,
       .readText = [](RetornoHeader& h, const std::string& v) { h.convenio = Trim(layout::ConvenioSemZeros(v)); }},
    QK_RETORNO_HEADER("numero do arquivo", 158, 6, Kind::Number, numeroArquivo),
});
// Joined at compile time: the positions given above take the bank's reading and the others keep
// that of the standard header.
constexpr auto kCredisisHeader240 = layout::Overlay<layout::retorno240::kHeaderArquivo, kCredisisHeader240Rows>();

// Position 58 is passed over because CredisisPassoT cuts the carteira from it itself; the document
// number then starts right after it, at 59.
constexpr auto kCredisisSegmentoTRows = std::to_array<DF>({
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
});
constexpr auto kCredisisSegmentoT = layout::Overlay<layout::retorno240::kSegmentoT, kCredisisSegmentoTRows>();

// The occurrence code of a detail must be a number: another refuses the line.
void CredisisCodigoNumerico(const RetornoDetalhe& d) {
    // Without this test a code with letters would go on to the search for its kind. The message
    // quotes the code as it was read, to help find the line in the file.
    if (!IsDigits(d.ocorrencia))
        throw std::runtime_error("código de ocorrência não é um número: \"" + d.ocorrencia + "\"");
}

// A reason that is not a number is kept, described as reason 0 of its kind.
void CredisisPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // Cut from the raw line, since the segment's table skips this position.
    t.SetCarteira(detail::CutText(linha, 58, 1));
    // These are the last six of the twenty places that begin at 38. The remittance puts the
    // title's own number in the fifteenth to twentieth of them, and 37 + 15 is 52, so the number
    // read back is the one the title was sent with, without bank, digit, agency and convênio.
    t.SetNossoNumero(detail::CutText(linha, 52, 6));
    // Has to precede the next call, which works from the occurrence code.
    CredisisCodigoNumerico(d);
    layout::OcorrenciaSegmentoT(banco, d);
    // Runs after the nosso número is set, because it copies it: a title that comes back without a
    // document number, or with blanks alone, is shown under its nosso número.
    if (Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.NossoNumero();
}

// CNAB 400: the convênio readers' steps once the code is known to be a number.
void CredisisPassoSeis(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The shared step takes the code as it finds it, so the test must come before it; a refused
    // line never reaches that step.
    CredisisCodigoNumerico(d);
    layout::PassoConvenio6(banco, d, linha);
}
// The same order for the longer convênio; only the shared step differs.
void CredisisPassoSete(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    CredisisCodigoNumerico(d);
    layout::PassoConvenio7(banco, d, linha);
}

void CredisisCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // There are two ways to treat the beneficiary. Unless the boleto is told to read it from the
    // file, the file must belong to the one already set, and the new beneficiary is left
    // untouched.
    if (!banco.Boleto().LeCedenteRetorno) {
        // A different CNPJ or CPF stops the reading at the header, before the titles of another
        // beneficiary can be taken in.
        if (!layout::MesmaInscricao(h.inscricao, banco.Cedente().CNPJCPF()))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        return;
    }
    // The header's field is wide enough for a CNPJ, so a person's number arrives with zeros in
    // front; its last eleven digits are the CPF, "00012345678901" giving "12345678901".
    const std::string documento = OnlyDigits(h.inscricao);
    // Comes before the assignment of the convênio below, which must have the last word over what
    // this copy writes.
    layout::CopiaCedente240(h, layout::Pessoa(h.tipoInscricao) ? Ultimos(documento, 11) : documento, h.convenio, novo);
    novo.Convenio = h.convenio; // as the header row left it
}

const layout::Record<RetornoHeader> kCredisisHeader240Record{"header de arquivo", 240, kCredisisHeader240, false};
const layout::Record<RetornoDetalhe> kCredisisSegmentoTRecord{"segmento T", 240, kCredisisSegmentoT, false};
const layout::Record<RetornoDetalhe>& CredisisSegmentoU() { return layout::SegmentoU240(); }

// Both tables are static because the layout only points at them and the caller receives a
// reference: they have to outlive the call. They are built on the first call, when the records
// they point to are ready for use.
const layout::RetornoLayout& CredisisLayout240() {
    // A detail is known by "3" at position 8 and its segment letter at 14. T opens a title and U
    // does not: it adds to the one opened before it, so the file must bring them in that order.
    static const std::array<layout::RetornoRegistro, 2> kRegistros{{
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kCredisisSegmentoTRecord,
         .passo = &CredisisPassoT},
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false, .record = &CredisisSegmentoU()},
    }};
    // Position 143 is where a CNAB 240 file header tells a return from a remittance, and position
    // 8 holds the record type by which a trailer is known.
    static const layout::RetornoLayout kLayout{.length = 240,
                                               .header = &kCredisisHeader240Record,
                                               .posRetorno = 143,
                                               .posTrailer = 8,
                                               .detalhes = kRegistros,
                                               .cedente = &CredisisCedente240,
                                               .outroBanco = &layout::OutroBancoComEspaco};
    return kLayout;
}

// Up to six characters of convênio: details "1", nosso número of eleven; more: "7" or "1", read in twenty.
const layout::RetornoLayout& CredisisLayout400(bool convenioLongo) {
    // Only lines that begin with "1" are details here.
    static const std::array<layout::RetornoRegistro, 1> kSeis{{
        {.pos = 1, .marca = "1", .record = &layout::DetalheConvenio6(), .passo = &CredisisPassoSeis},
    }};
    // Either mark leads to the same record and the same step, so a file may bring type "1" or type
    // "7" for a long convênio.
    static const std::array<layout::RetornoRegistro, 2> kSete{{
        {.pos = 1, .marca = "7", .record = &layout::DetalheConvenio7(), .passo = &CredisisPassoSete},
        {.pos = 1, .marca = "1", .record = &layout::DetalheConvenio7(), .passo = &CredisisPassoSete},
    }};
    // Eleven is the length that MontarNossoNumeroRemessa builds for a convênio of up to six
    // characters, four and seven places or six and five.
    static const layout::RetornoLayout kLayoutSeis{.length = 400,
                                                   .header = &layout::HeaderConvenio400(),
                                                   .detalhes = kSeis,
                                                   .cedente = &layout::CedenteConvenio6,
                                                   .tamanhoNossoNumero = 11,
                                                   .outroBanco = &layout::OutroBancoComEspaco};
    // Differs from the short one in its details, its beneficiary step and the twenty places of the
    // nosso número; the header is read alike in both.
    static const layout::RetornoLayout kLayoutSete{.length = 400,
                                                   .header = &layout::HeaderConvenio400(),
                                                   .detalhes = kSete,
                                                   .cedente = &layout::CedenteConvenio7,
                                                   .tamanhoNossoNumero = 20,
                                                   .outroBanco = &layout::OutroBancoComEspaco};
    // The two layouts are built on the first call whichever is asked for, and the reference
    // returned stays good for the whole run.
    return convenioLongo ? kLayoutSete : kLayoutSeis;
}

} // namespace

// Static, so the constructor can call it without relying on anything the object has yet to set.
// The CNAB 400 codes are those of the convênio readers and the CNAB 240 ones are the standard set.
OcorrenciaTable TQkBancoCredisis::TabelaRetorno() {
    return {.padrao400 = RetornoConvenio400(), .padrao240 = kRetornoPadrao240};
}

// The first group of the layout, then of both, that lists the kind and the reason.
std::string TQkBancoCredisis::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // The bank's current layout picks the list, so it must be the one of the file being read:
    // reason 67 of a refused command gives "66-Título/carne rejeitado" in CNAB 400 and is not
    // looked up there in CNAB 240.
    const bool c240 = LayoutArquivo() == TQkLayoutRemessa::c240;
    for (const CredisisGrupoMotivos& g : c240 ? std::span<const CredisisGrupoMotivos>(kCredisisMotivos240)
                                              : std::span<const CredisisGrupoMotivos>(kCredisisMotivos400)) {
        // Groups that do not list the kind are passed over, even when their table has the same
        // number.
        if (std::find(g.kinds.begin(), g.kinds.end(), tipo) == g.kinds.end()) continue;
        const std::string_view texto = codes::Column(motivo, g.motivos, &MotivoTexto::text);
        // An empty text counts as not found and the search goes on to the next group; this is what
        // makes the emptied reason 99 work.
        if (!texto.empty()) return std::string(texto);
    }
    // An unknown reason is no error: in CNAB 400 reason 78 of a refused command, which its table
    // lacks, gives an empty text.
    return {};
}

// The layout is chosen from the beneficiary's convênio before the file is read, not from what the
// file says, so the convênio must be set by then even when the beneficiary's data will come from
// the header.
void TQkBancoCredisis::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, CredisisLayout400(ConvenioLongo()));
}

// One layout serves every convênio, as the CNAB 240 positions do not depend on its length.
void TQkBancoCredisis::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, CredisisLayout240());
}

} // namespace qk::boleto
