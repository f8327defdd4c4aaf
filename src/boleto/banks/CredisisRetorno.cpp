// CrediSIS's return codes and reasons, and its CNAB 240 return file.

#include "boleto/banks/BancoCredisis.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using K = OccurrenceKind;
using layout::Kind;
using layout::RetornoDetalhe;
using layout::RetornoHeader;
using HF = layout::Field<RetornoHeader>;
using DF = layout::Field<RetornoDetalhe>;
namespace detail = layout::detail;

// The CNAB 240 codes, with the bank's texts.
constexpr std::array<OcorrenciaRow, 24> kCredisisRetorno240{{
    {K::RetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
    {K::RetornoRegistroRecusado, "03", "03 – Entrada Rejeitada"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04 – Transferência de Carteira/Entrada"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05 – Transferência de Carteira/Baixa"},
    {K::RetornoLiquidado, "06", "06 – Liquidação"},
    {K::RetornoBaixaAutomatica, "09", "09 – Baixa"},
    {K::RetornoTituloEmSer, "11", "11 – Títulos em Carteira (em ser)"},
    {K::RetornoAbatimentoConcedido, "12", "12 – Confirmação Recebimento Instrução de Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {K::RetornoVencimentoAlterado, "14", "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {K::RetornoBaixadoFrancoPagamento, "15", "15 – Franco de Pagamento"},
    {K::RetornoLiquidadoSemRegistro, "17", "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19 – Confirmação Recebimento Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {K::RetornoEntradaEmCartorio, "23", "23 – Remessa a Cartório"},
    {K::RetornoRetiradoDeCartorio, "24", "24 – Retirada de Cartório e Manutenção em Carteira"},
    {K::RetornoBaixaPorProtesto, "25", "25 – Protestado e Baixado"},
    {K::RetornoInstrucaoRejeitada, "26", "26 – Instrução Rejeitada"},
    {K::RetornoAlteracaoUsoCedente, "27", "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {K::RetornoDebitoTarifas, "28", "28 – Débito de Tarifas/Custas"},
    {K::RetornoOcorrenciasDoSacado, "29", "29 – Ocorrências do Sacado"},
    {K::RetornoAlteracaoDadosRejeitados, "30", "30 – Alteração de Dados Rejeitada"},
    {K::RetornoChequeDevolvido, "44", "44 – Título pago com cheque devolvido"},
    {K::RetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
}};

// The reasons: settlements and write-offs, tariffs, rejections, write-offs of any layout, entries.
constexpr std::array<MotivoRow, 14> kCredisisMotivosLiquidacao240{{
    {{K::RetornoLiquidado, "01"}, "Por saldo"},
    {{K::RetornoLiquidado, "02"}, "Parcial"},
    {{K::RetornoLiquidado, "03"}, "No proprio banco"},
    {{K::RetornoLiquidado, "04"}, "Compensacao eletronica"},
    {{K::RetornoLiquidado, "05"}, "Compensacao convencional"},
    {{K::RetornoLiquidado, "06"}, "Por meio eletronico"},
    {{K::RetornoLiquidado, "07"}, "Apos feriado local"},
    {{K::RetornoLiquidado, "08"}, "Em cartorio"},
    {{K::RetornoLiquidado, "09"}, "Comandada banco"},
    {{K::RetornoLiquidado, "10"}, "Comandada cliente arquivo"},
    {{K::RetornoLiquidado, "11"}, "Comandada cliente on-line"},
    {{K::RetornoLiquidado, "12"}, "Decurso prazo - cliente"},
    {{K::RetornoLiquidado, "13"}, "Decurso prazo - banco"},
    {{K::RetornoLiquidado, "30"}, "Liquidação no Guichê de Caixa em cheque"},
}};
// Reached only for RetornoDebitoTarifas. The array's size is written by hand: one row too many
// fails to compile, but one row too few leaves a blank row at the end, so change the number
// together with the rows. These texts carry their code, as in "04-Tarifa de Protesto", so they
// need no prefix when shown.
constexpr std::array<MotivoRow, 20> kCredisisMotivosTarifa240{{
    {{K::RetornoDebitoTarifas, "01"}, "01-Tarifa de Extrato de Posição"},
    {{K::RetornoDebitoTarifas, "02"}, "02-Tarifa de Manutenção de Título Vencido"},
    {{K::RetornoDebitoTarifas, "03"}, "03-Tarifa de Sustação"},
    {{K::RetornoDebitoTarifas, "04"}, "04-Tarifa de Protesto"},
    {{K::RetornoDebitoTarifas, "05"}, "05-Tarifa de Outras Instruções"},
    {{K::RetornoDebitoTarifas, "06"}, "06-Tarifa de Outras Ocorrências"},
    {{K::RetornoDebitoTarifas, "07"}, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {{K::RetornoDebitoTarifas, "08"}, "08-Custas de Protesto"},
    {{K::RetornoDebitoTarifas, "09"}, "09-Custas de Sustação de Protesto"},
    {{K::RetornoDebitoTarifas, "10"}, "10-Custas de Cartório Distribuidor"},
    {{K::RetornoDebitoTarifas, "11"}, "11-Custas de Edital"},
    {{K::RetornoDebitoTarifas, "12"}, "12-Tarifa Sobre Devolução de Título Vencido"},
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {{K::RetornoDebitoTarifas, "14"}, "14-Tarifa Sobre Reapresentação Automática"},
    {{K::RetornoDebitoTarifas, "15"}, "15-Tarifa Sobre Rateio de Crédito"},
    {{K::RetornoDebitoTarifas, "16"}, "16-Tarifa Sobre Informações Via Fax"},
    {{K::RetornoDebitoTarifas, "17"}, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {{K::RetornoDebitoTarifas, "18"}, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {{K::RetornoDebitoTarifas, "19"}, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {{K::RetornoDebitoTarifas, "20"}, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
}};
// Codes 01 to 67 run without a gap, then come 88 and 99, which makes the 69 rows. Unlike the
// tariff texts, these do not begin with their code, so a caller that wants the number must take it
// from the title's CodigosMotivo.
constexpr std::array<MotivoRow, 69> kCredisisMotivosRejeicao240{{
    {{K::RetornoRegistroRecusado, "01"}, "Codigo do banco invalido"},
    {{K::RetornoRegistroRecusado, "02"}, "Codigo do registro detalhe invalido"},
    {{K::RetornoRegistroRecusado, "03"}, "Codigo do segmento invalido"},
    {{K::RetornoRegistroRecusado, "04"}, "Codigo do movimento nao permitido para carteira"},
    {{K::RetornoRegistroRecusado, "05"}, "Codigo de movimento invalido"},
    {{K::RetornoRegistroRecusado, "06"}, "Tipo/numero de inscricao do cedente Invalidos"},
    {{K::RetornoRegistroRecusado, "07"}, "Agencia/Conta/DV invalido"},
    {{K::RetornoRegistroRecusado, "08"}, "Nosso numero invalido"},
    {{K::RetornoRegistroRecusado, "09"}, "Nosso numero duplicado"},
    {{K::RetornoRegistroRecusado, "10"}, "Carteira invalida"},
    {{K::RetornoRegistroRecusado, "11"}, "Forma de cadastramento do titulo invalido"},
    {{K::RetornoRegistroRecusado, "12"}, "Tipo de documento invalido"},
    {{K::RetornoRegistroRecusado, "13"}, "Identificacao da emissao do bloqueto invalida"},
    {{K::RetornoRegistroRecusado, "14"}, "Identificacao da distribuicao do bloqueto invalida"},
    {{K::RetornoRegistroRecusado, "15"}, "Caracteristicas da cobranca incompativeis"},
    {{K::RetornoRegistroRecusado, "16"}, "Data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "17"}, "Data de vencimento anterior a data de emissao"},
    {{K::RetornoRegistroRecusado, "18"}, "Vencimento fora do prazo de operacao"},
    {{K::RetornoRegistroRecusado, "19"}, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {{K::RetornoRegistroRecusado, "20"}, "Valor do titulo invalido"},
    {{K::RetornoRegistroRecusado, "21"}, "Especie do titulo invalida"},
    {{K::RetornoRegistroRecusado, "22"}, "Especie nao permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "23"}, "Aceite invalido"},
    {{K::RetornoRegistroRecusado, "24"}, "Data da emissao invalida"},
    {{K::RetornoRegistroRecusado, "25"}, "Data da emissao posterior a data"},
    {{K::RetornoRegistroRecusado, "26"}, "Codigo de juros de mora invalido"},
    {{K::RetornoRegistroRecusado, "27"}, "Valor/Taxa de juros de mora invalido"},
    {{K::RetornoRegistroRecusado, "28"}, "Codigo do desconto invalido"},
    {{K::RetornoRegistroRecusado, "29"}, "Valor do desconto maior ou igual ao valor do titulo "},
    {{K::RetornoRegistroRecusado, "30"}, "Desconto a conceder nao confere"},
    {{K::RetornoRegistroRecusado, "31"}, "Concessao de desconto - ja existe desconto anterior"},
    {{K::RetornoRegistroRecusado, "32"}, "Valor do IOF invalido"},
    {{K::RetornoRegistroRecusado, "33"}, "Valor do abatimento invalido"},
    {{K::RetornoRegistroRecusado, "34"}, "Valor do abatimento maior ou igual ao valor do titulo"},
    {{K::RetornoRegistroRecusado, "35"}, "Abatimento a conceder nao confere"},
    {{K::RetornoRegistroRecusado, "36"}, "Concessao de abatimento - ja existe abatimento anterior"},
    {{K::RetornoRegistroRecusado, "37"}, "Codigo para protesto invalido"},
    {{K::RetornoRegistroRecusado, "38"}, "Prazo para protesto invalido"},
    {{K::RetornoRegistroRecusado, "39"}, "Pedido de protesto nao permitido para o titulo"},
    {{K::RetornoRegistroRecusado, "40"}, "Titulo com ordem de protesto emitida"},
    {{K::RetornoRegistroRecusado, "41"}, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {{K::RetornoRegistroRecusado, "42"}, "Codigo para baixa/devolucao invalido"},
    {{K::RetornoRegistroRecusado, "43"}, "Prazo para baixa/devolucao invalido"},
    {{K::RetornoRegistroRecusado, "44"}, "Codigo da moeda invalido"},
    {{K::RetornoRegistroRecusado, "45"}, "Nome do sacado nao informado"},
    {{K::RetornoRegistroRecusado, "46"}, "Tipo/numero de inscricao do sacado invalidos"},
    {{K::RetornoRegistroRecusado, "47"}, "Endereco do sacado nao informado"},
    {{K::RetornoRegistroRecusado, "48"}, "CEP invalido"},
    {{K::RetornoRegistroRecusado, "49"}, "CEP sem praca de cobranca /nao localizado"},
    {{K::RetornoRegistroRecusado, "50"}, "CEP referente a um Banco Correspondente"},
    {{K::RetornoRegistroRecusado, "51"}, "CEP incompativel com a unidade da federacao"},
    {{K::RetornoRegistroRecusado, "52"}, "Unidade da federacao invalida"},
    {{K::RetornoRegistroRecusado, "53"}, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {{K::RetornoRegistroRecusado, "54"}, "Sacador/Avalista nao informado"},
    {{K::RetornoRegistroRecusado, "55"}, "Nosso numero no Banco Correspondente nao informado"},
    {{K::RetornoRegistroRecusado, "56"}, "Codigo do Banco Correspondente nao informado"},
    {{K::RetornoRegistroRecusado, "57"}, "Codigo da multa invalido"},
    {{K::RetornoRegistroRecusado, "58"}, "Data da multa invalida"},
    {{K::RetornoRegistroRecusado, "59"}, "Valor/Percentual da multa invalido"},
    {{K::RetornoRegistroRecusado, "60"}, "Movimento para titulo nao cadastrado"},
    {{K::RetornoRegistroRecusado, "61"}, "Alteracao da agencia cobradora/dv invalida"},
    {{K::RetornoRegistroRecusado, "62"}, "Tipo de impressao invalido"},
    {{K::RetornoRegistroRecusado, "63"}, "Entrada para titulo ja cadastrado"},
    {{K::RetornoRegistroRecusado, "64"}, "Numero da linha invalido"},
    {{K::RetornoRegistroRecusado, "65"}, "Codigo do banco para debito invalido"},
    {{K::RetornoRegistroRecusado, "66"}, "Agencia/conta/DV para debito invalido"},
    {{K::RetornoRegistroRecusado, "67"}, "Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {{K::RetornoRegistroRecusado, "88"}, "Arquivo em duplicidade"},
    {{K::RetornoRegistroRecusado, "99"}, "Contrato inexistente"},
}};
// None of these codes occurs in the settlement table, whose codes are 01 to 13 and 30. A write-off
// is looked up in both, so keep them apart: a code added here that the settlements already have
// would never be reached for RetornoBaixaAutomatica.
constexpr std::array<MotivoRow, 13> kCredisisMotivosBaixa{{
    {{K::RetornoBaixaAutomatica, "00"}, "00-Solicitada pelo cliente"},
    {{K::RetornoBaixaAutomatica, "14"}, "14-Protestado"},
    {{K::RetornoBaixaAutomatica, "15"}, "15-Título Excluído"},
    {{K::RetornoBaixaAutomatica, "18"}, "18-Por alteração de carteira"},
    {{K::RetornoBaixaAutomatica, "19"}, "19-Débito automático"},
    {{K::RetornoBaixaAutomatica, "31"}, "31-Liquidado anteriormente"},
    {{K::RetornoBaixaAutomatica, "32"}, "32-Habilitado em processo"},
    {{K::RetornoBaixaAutomatica, "33"}, "33-Incobrável por nosso intermédio"},
    {{K::RetornoBaixaAutomatica, "34"}, "34-Transferido para créditos em liquidação"},
    {{K::RetornoBaixaAutomatica, "46"}, "46-Por alteração da variação"},
    {{K::RetornoBaixaAutomatica, "47"}, "47-Por alteração da variação"},
    {{K::RetornoBaixaAutomatica, "51"}, "51-Acerto"},
    {{K::RetornoBaixaAutomatica, "90"}, "90-Baixa automática"},
}};
// Code 00 is a real reason here, so a confirmed entry with "00" gets the text "00-Por meio
// magnético". The same code on a settlement finds no row and is described by an empty text.
constexpr std::array<MotivoRow, 5> kCredisisMotivosEntrada{{
    {{K::RetornoRegistroConfirmado, "00"}, "00-Por meio magnético"},
    {{K::RetornoRegistroConfirmado, "11"}, "11-Por via convencional"},
    {{K::RetornoRegistroConfirmado, "16"}, "16-Por alteração do código do cedente"},
    {{K::RetornoRegistroConfirmado, "17"}, "17-Por alteração da variação"},
    {{K::RetornoRegistroConfirmado, "18"}, "18-Por alteração de carteira"},
}};

// The reason table of a kind, with the kind its rows are keyed by; the write-offs' and entries' after the layout's.
struct CredisisTabelaMotivos {
    // A view over one of the constant arrays above, which live as long as the program, so the
    // struct can be returned and copied freely. An empty view means the kind has no table.
    std::span<const MotivoRow> rows;
    // May differ from the kind that was asked for: RetornoLiquidadoSemRegistro borrows the
    // settlement rows, which are all keyed by RetornoLiquidado. A search with the original kind
    // would match none of them.
    OccurrenceKind chave;
};
// First of the two lookups made by CodigoMotivoRejeicaoDescricao. Several kinds may share one
// table, and the returned key tells the search which kind the rows really carry.
CredisisTabelaMotivos CredisisMotivos240(OccurrenceKind tipo) {
    switch (tipo) {
    // A write-off falls through to the settlement reasons, because one list of codes serves both.
    // Its other codes, such as 14 or 90, come from CredisisMotivosComuns, which is asked second.
    case K::RetornoBaixaAutomatica:
    case K::RetornoLiquidado:
    case K::RetornoLiquidadoSemRegistro: return {kCredisisMotivosLiquidacao240, K::RetornoLiquidado};
    case K::RetornoDebitoTarifas: return {kCredisisMotivosTarifa240, K::RetornoDebitoTarifas};
    case K::RetornoRegistroRecusado: return {kCredisisMotivosRejeicao240, K::RetornoRegistroRecusado};
    // An empty result has no rows and a zeroed key, and that key says nothing about the kind.
    // Callers must test rows before they use chave.
    default: return {};
    }
}
// Second lookup, asked after CredisisMotivos240 and used when that one has no text.
// RetornoBaixaAutomatica is the kind that has a table in both functions; requested write-offs,
// account debits and confirmed entries have theirs here alone.
CredisisTabelaMotivos CredisisMotivosComuns(OccurrenceKind tipo) {
    switch (tipo) {
    case K::RetornoBaixaAutomatica:
    case K::RetornoBaixaSolicitada:
    // The three kinds share the rows keyed by RetornoBaixaAutomatica. For example,
    // RetornoBaixaSolicitada with reason 51 is searched under that key and gives "51-Acerto".
    case K::RetornoDebitoEmConta: return {kCredisisMotivosBaixa, K::RetornoBaixaAutomatica};
    case K::RetornoRegistroConfirmado: return {kCredisisMotivosEntrada, K::RetornoRegistroConfirmado};
    default: return {};
    }
}

// For values that the segment step takes straight from the line instead of from the field table.
// The positions use the same numbering as the table: the wallet cut at 58 ends just before the
// document number at 59.
std::string CredisisCut(std::string_view linha, int pos, int size) { return detail::TextOf(detail::Cut(linha, pos, size)); }

// The convênio without its leading zeros, keeping at least its last character.
std::string CredisisConvenioLido(const std::string& v) {
    // Trimming comes first so that a leading blank does not count as the first character that is
    // not a zero, which would leave the zeros after it in place.
    const std::string t = Trim(v);
    const size_t i = t.find_first_not_of('0');
    // "000012345" gives "12345", "000000000" gives "0", and a blank field stays empty. The last
    // Trim matters when blanks follow the zeros: "00 12" is cut to " 12" and then becomes "12".
    return i == std::string::npos ? (t.empty() ? t : t.substr(t.size() - 1)) : Trim(t.substr(i));
}

// The agency, the account and their digits sit side by side from 53 to 71, so changing one size
// means moving its neighbours. The convênio has a reader of its own because its leading zeros must
// be gone before CredisisCedente240 copies it. Position 143 is not a field here; the layout names
// it as posRetorno.
constexpr auto kCredisisHeader240 = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("numero do banco", 1, 3, banco),
    QK_RETORNO_HEADER_TEXT("tipo de inscricao", 18, 1, tipoInscricao),
    QK_RETORNO_HEADER_TEXT("inscricao", 19, 14, inscricao),
    HF{.name = "convenio", .pos = 33, .size = 9, .kind = Kind::Text,
       .readText = [](RetornoHeader& h, const std::string& v) { h.convenio = CredisisConvenioLido(v); }},
    QK_RETORNO_HEADER_TEXT("agencia", 53, 5, agencia),
    QK_RETORNO_HEADER_TEXT("digito da agencia", 58, 1, agenciaDigito),
    QK_RETORNO_HEADER_TEXT("conta", 59, 12, conta),
    QK_RETORNO_HEADER_TEXT("digito da conta", 71, 1, contaDigito),
    QK_RETORNO_HEADER_TEXT("nome do beneficiario", 73, 30, nomeEmpresa),
    HF{.name = "data do arquivo", .pos = 144, .size = 8, .kind = Kind::Date8,
       .readDate = [](RetornoHeader& h, DateTime v) { h.dataArquivo = v; }},
    QK_RETORNO_HEADER("numero do arquivo", 158, 6, Kind::Number, numeroArquivo),
});

// The wallet and the nosso número, at 52 to 58, are missing here because CredisisPassoT cuts them
// from the line itself. The ten places of "motivos" hold up to five reasons of two characters,
// kept as one text until that step splits them.
constexpr auto kCredisisSegmentoT = std::to_array<DF>({
    QK_RETORNO_CODE("ocorrencia", 16, 2, ocorrencia),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
    QK_RETORNO_DATE("vencimento", 74, Kind::Date8, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 82, 15, SetValorDocumento(v)),
    QK_RETORNO_TEXT("seu numero", 106, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_AMOUNT("tarifa", 199, 15, ValorDespesaCobranca = v),
    QK_RETORNO_TEXT("motivos", 214, 10, d.motivos = v),
});

// A code that is not a number is refused; a reason that is not one is kept, described as reason 0 of its kind.
void CredisisPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The record must already have its title: the pointer is followed without a test. The step
    // also counts on the table's fields having been read, since it uses d.ocorrencia, d.motivos
    // and the document number.
    TQkTitulo& t = *d.titulo;
    t.SetCarteira(CredisisCut(linha, 58, 1));
    // Six places, 52 to 57, directly before the wallet at 58. It has to be set before the end of
    // the step, where it may stand in for a missing document number.
    t.SetNossoNumero(CredisisCut(linha, 52, 6));
    // NumberOr falls back to 0, so without this test a code such as "A2" would pass as occurrence
    // 0. The exception leaves before the occurrence and the reasons are set, though the wallet and
    // the nosso número are already on the title.
    if (!IsDigits(d.ocorrencia))
        throw std::runtime_error("código de ocorrência não é um número: \"" + d.ocorrencia + "\"");
    // Has to run before the loop, which picks the reason table by OcorrenciaOriginal.Tipo. The
    // code goes in as a number, so "06" is passed as 6.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    // Reads pairs: "0104" gives "01" and "04", while "010" gives "01" and drops the odd character.
    // Adding 2 to m, rather than taking 2 from the size, keeps the unsigned arithmetic from
    // wrapping when the text is empty or has one character.
    for (size_t m = 0; m + 2 <= d.motivos.size(); m += 2) {
        const std::string motivo = d.motivos.substr(m, 2);
        // A blank pair is skipped and does not end the loop, so a reason written after a gap is
        // still read.
        if (Trim(motivo).empty()) continue;
        // The code is stored exactly as the file has it, and each code gets one description, even
        // an empty one. Entry i of CodigosMotivo therefore always belongs with entry i added to
        // DescricoesMotivo by this loop.
        t.CodigosMotivo.push_back(motivo);
        // The reason passes through a number and back: a pair " 4" becomes 4 and is then looked up
        // as "04", so a padded code finds its row while the list above keeps " 4".
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(
            t.OcorrenciaOriginal.Tipo, static_cast<int>(detail::NumberOr(Trim(motivo), 0))));
    }
    // The title can then still be identified when the file leaves the document number blank. It
    // works only after SetNossoNumero, and after the table has read the field.
    if (Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.NossoNumero();
}

// Works in two ways, chosen by LeCedenteRetorno: either the file must belong to the beneficiary
// already configured, or the beneficiary is read from the file's header into novo.
void CredisisCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // With the option off, the header's registration is compared with the configured one and a
    // mismatch throws, which keeps another beneficiary's file from being applied to these titles.
    if (!banco.Boleto().LeCedenteRetorno) {
        if (!layout::MesmaInscricao(h.inscricao, banco.Cedente().CNPJCPF()))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        // novo is left untouched on this path, so nothing from the header reaches the beneficiary.
        return;
    }
    // The header's registration type decides both the beneficiary's kind and how many digits of
    // the number are kept, so the two cannot disagree.
    const bool pessoa = layout::Pessoa(h.tipoInscricao);
    novo.Nome = h.nomeEmpresa;
    novo.SetTipoInscricao(pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    // The header field has fourteen places, while a CPF has eleven digits. For a person
    // "00011122233344" is cut to "11122233344"; a company keeps all the digits.
    novo.SetCNPJCPF(pessoa ? Ultimos(OnlyDigits(h.inscricao), 11) : OnlyDigits(h.inscricao));
    // Already without its leading zeros, which CredisisConvenioLido removed when the header was
    // read.
    novo.Convenio = h.convenio;
    novo.SetAgencia(h.agencia);
    novo.AgenciaDigito = h.agenciaDigito;
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
}

std::string CredisisOutroBanco(const TQkBancoClass& banco, const std::string& arquivo) {
    return arquivo + "não é um arquivo de retorno do " + banco.Nome;
}

const layout::Record<RetornoHeader> kCredisisHeader240Record{"header de arquivo", 240, kCredisisHeader240, false};
const layout::Record<RetornoDetalhe> kCredisisSegmentoTRecord{"segmento T", 240, kCredisisSegmentoT, false};
// Segment U is the shared one, unchanged, so an edit to SegmentoU240 also changes what is read for
// this bank. Only the header and segment T have tables here.
const layout::Record<RetornoDetalhe>& CredisisSegmentoU() { return layout::SegmentoU240(); }

// The tables are built on the first call, not at program start, so the segment U record is fetched
// when it is needed and does not depend on the order in which source files are initialized.
const layout::RetornoLayout& CredisisLayout240() {
    // A line is told by two marks: "3" at position 8 for a detail record, then the segment letter
    // at 14. The T row carries the step that fills the title. The U row has abreTitulo off, so its
    // amounts go to the title that the T before it opened. It is static because the layout below
    // refers to it.
    static const std::array<layout::RetornoRegistro, 2> kRegistros{{
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kCredisisSegmentoTRecord,
         .passo = &CredisisPassoT},
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false, .record = &CredisisSegmentoU()},
    }};
    // Position 143, just before the file date at 144, is where a CNAB 240 header tells a return
    // from a remittance. Position 8 holds the record type, which is why the trailer is looked for
    // in the same place as the details.
    static const layout::RetornoLayout kLayout{.length = 240,
                                               .header = &kCredisisHeader240Record,
                                               .posRetorno = 143,
                                               .posTrailer = 8,
                                               .detalhes = kRegistros,
                                               .cedente = &CredisisCedente240,
                                               .outroBanco = &CredisisOutroBanco};
    return kLayout;
}

} // namespace

// Only the CNAB 240 slot is filled; the others keep their empty defaults.
OcorrenciaTable TQkBancoCredisis::TabelaRetorno() { return {.c240 = kCredisisRetorno240}; }

// Gives the text of a reason for the kind of occurrence it came with. The kind matters as much as
// the number: reason 4 is "Compensacao eletronica" on a settlement and "04-Tarifa de Protesto" on
// a tariff debit.
std::string TQkBancoCredisis::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // The rows are keyed by two characters, so 4 has to become "04" before the search.
    const std::string codigo = TwoDigits(motivo);
    // The order decides which text wins: the layout's table first, then the common one. A
    // write-off with reason 90 finds nothing among the settlements and goes on to "90-Baixa
    // automática", while one with reason 2 stops at "Parcial".
    for (const CredisisTabelaMotivos& t : {CredisisMotivos240(tipo), CredisisMotivosComuns(tipo)}) {
        if (t.rows.empty()) continue;
        // Searches with the table's own key and not with tipo. RetornoLiquidadoSemRegistro with
        // reason 3 is searched as RetornoLiquidado "03" and gives "No proprio banco".
        std::string texto = MotivoText(t.rows, t.chave, codigo);
        if (!texto.empty()) return texto;
    }
    // An unknown reason is not an error: the empty text goes back, and CredisisPassoT stores it
    // beside the code so that its lists stay in step.
    return {};
}

// The shared reader walks the file, and the layout supplies the tables and the callbacks defined
// above.
void TQkBancoCredisis::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, CredisisLayout240());
}

} // namespace qk::boleto
