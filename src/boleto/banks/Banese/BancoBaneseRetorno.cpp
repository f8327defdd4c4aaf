// Banese's return codes and reasons, and its CNAB 400 and CNAB 240 return files.

#include "boleto/banks/Banese/BancoBanese.h"

#include "boleto/Boleto.h"
#include "boleto/banks/RetornoBaneseBanestes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/cnab/RetornoConvenio.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// Rejections (of a title or a carnê share the table), tariffs, settlements and write-offs.
constexpr std::array<MotivoRow, 103> kBaneseMotivos{{
    {{K::RetornoRegistroRecusado, "01"}, "CODIGO DO BANCO INVALIDO"},
    {{K::RetornoRegistroRecusado, "02"}, "CODIGO DO REGISTRO DETALHE INVALIDO"},
    {{K::RetornoRegistroRecusado, "03"}, "CODIGO DE SEGMENTO INVALIDO"},
    {{K::RetornoRegistroRecusado, "04"}, "CODIGO DE MOVIMENTO NÃO PERMITIDO PARA CARTEIRA"},
    {{K::RetornoRegistroRecusado, "05"}, "CODIGO DE MOVIMENTO INVALIDO"},
    {{K::RetornoRegistroRecusado, "06"}, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
    {{K::RetornoRegistroRecusado, "07"}, "AGENCIA/CONTA/DV INVALIDO"},
    {{K::RetornoRegistroRecusado, "08"}, "NOSSO NUMERO INVALIDO"},
    {{K::RetornoRegistroRecusado, "09"}, "NOSSO NUMERO DUPLICADO"},
    {{K::RetornoRegistroRecusado, "10"}, "CARTEIRA INVALIDA"},
    {{K::RetornoRegistroRecusado, "11"}, "FORMA DE CADASTRAMENTO DE TITULO INVALIDA"},
    {{K::RetornoRegistroRecusado, "12"}, "TIPO DE DOCUMENTO INVALIDO"},
    {{K::RetornoRegistroRecusado, "13"}, "IDENTIFICAÇÃO DA EMISSAO DE BOLETA INVALIDA"},
    {{K::RetornoRegistroRecusado, "14"}, "IDENTIFICAÇÃO DA DISTRIBUIÇAO DA BOLETA INVALIDA"},
    {{K::RetornoRegistroRecusado, "15"}, "CARACTERISTICAS DA COBRANÇA INCOMPATIVEIS"},
    {{K::RetornoRegistroRecusado, "16"}, "DATA DE VENCIMENTO INVALIDA"},
    {{K::RetornoRegistroRecusado, "17"}, "DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO"},
    {{K::RetornoRegistroRecusado, "18"}, "VENCIMENTO FORA DO PRAZO DE OPERAÇÃO"},
    {{K::RetornoRegistroRecusado, "19"}, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {{K::RetornoRegistroRecusado, "20"}, "VALOR DO TITULO INVALIDO"},
    {{K::RetornoRegistroRecusado, "21"}, "ESPECIE DO TITULO INVALIDO"},
    {{K::RetornoRegistroRecusado, "22"}, "ESPECIE DO TITULO NAO PERMITIDO PARA A CARTEIRA"},
    {{K::RetornoRegistroRecusado, "23"}, "ACEITE INVALIDO"},
    {{K::RetornoRegistroRecusado, "24"}, "DATA DA EMISSÃO INVALIDA"},
    {{K::RetornoRegistroRecusado, "25"}, "DATA DA EMISSÃO POSTERIOR A DATA DE ENTRADA"},
    {{K::RetornoRegistroRecusado, "26"}, "CODIGO DE JUROS E MORA INVALIDO"},
    {{K::RetornoRegistroRecusado, "27"}, "VALOR/TAXA JUROS INVALIDO"},
    {{K::RetornoRegistroRecusado, "28"}, "CODIGO DO DESCONTO INVALIDO"},
    {{K::RetornoRegistroRecusado, "29"}, "VALOR DO DESCONTO MAIOR OU IGUAL VALOR DO TITULO"},
    {{K::RetornoRegistroRecusado, "30"}, "DESCONTO A CONCEDER NAO CONFERE"},
    {{K::RetornoRegistroRecusado, "31"}, "CONCESSÃO DE DESCONTO - JA EXISTE DESCONTO ANTERIOR"},
    {{K::RetornoRegistroRecusado, "32"}, "VALOR DO IOF INVALIDO"},
    {{K::RetornoRegistroRecusado, "33"}, "VALOR DO ABATIMENTO INVALIDO"},
    {{K::RetornoRegistroRecusado, "34"}, "VALOR DO ABATIMENTO MAIOR OU IGUAL AO TITULO"},
    {{K::RetornoRegistroRecusado, "35"}, "VALOR A CONCEDER NAO CONFERE"},
    {{K::RetornoRegistroRecusado, "36"}, "CONCESSÃO DE ABATIMENTO - JA EXISTE ABATIMENTO ANTERIOR"},
    {{K::RetornoRegistroRecusado, "37"}, "CODIGO PARA PROTESTO INVALIDO"},
    {{K::RetornoRegistroRecusado, "38"}, "PRAZO PARA PROTESTO INVALIDO"},
    {{K::RetornoRegistroRecusado, "39"}, "PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO"},
    {{K::RetornoRegistroRecusado, "40"}, "TITULO COM ORDEM DE PROTESTO EMITIDA"},
    {{K::RetornoRegistroRecusado, "41"}, "PEDIDO CANCELAMENTO/SUSTAÇÃO PARA TITULO SEM INSTRUÇÃO DE PROTESTO"},
    {{K::RetornoRegistroRecusado, "42"}, "CODIGO PARA BAIXA/DEVOLUÇÃO INVALIDO"},
    {{K::RetornoRegistroRecusado, "43"}, "PRAZO PARA BAIXA/DEVOLUÇÃO INVALIDO"},
    {{K::RetornoRegistroRecusado, "44"}, "CODIGO DA MOEDA INVALIDO"},
    {{K::RetornoRegistroRecusado, "45"}, "NOME DO SACADO NAO INFORMADO"},
    {{K::RetornoRegistroRecusado, "46"}, "TIPO/NUMERO DE INSCRIÇÃO DO SACADO INVALIDO"},
    {{K::RetornoRegistroRecusado, "47"}, "ENDEREÇO DO SACADO NÃO INFORMADO"},
    {{K::RetornoRegistroRecusado, "48"}, "CEP INVALIDO"},
    {{K::RetornoRegistroRecusado, "49"}, "CEP SEM PRAÇA DE COBRANÇA (NAO LOCALIZADO)"},
    {{K::RetornoRegistroRecusado, "50"}, "CEP REFERENTE A UM BANCO CORRESPODENTE"},
    {{K::RetornoRegistroRecusado, "51"}, "CEP INCOMPATIVEL COM A UNIDADE DA FEDERAÇÃO"},
    {{K::RetornoRegistroRecusado, "52"}, "UNIDADE DA FEDERAÇÃO INVALIDA"},
    {{K::RetornoRegistroRecusado, "53"}, "TIPO/NUMERO INSCRIÇÃO DO SACADOR/AVALISTA INVALIDO"},
    {{K::RetornoRegistroRecusado, "54"}, "SACADOR AVALISTA NAO INFORMADO"},
    {{K::RetornoRegistroRecusado, "55"}, "NOSSO NUMERO NO BANCO CORRESPODENTE NAO INFORMADO"},
    {{K::RetornoRegistroRecusado, "56"}, "CODIGO DO BANCO CORRESPODENTE NAO INFORMADO"},
    {{K::RetornoRegistroRecusado, "57"}, "CODIGO DA MULTA INVALIDO"},
    {{K::RetornoRegistroRecusado, "58"}, "DATA DA MULTA INVALIDA"},
    {{K::RetornoRegistroRecusado, "59"}, "VALOR PERCENTUAL DA MULTA INVALIDA"},
    {{K::RetornoRegistroRecusado, "60"}, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {{K::RetornoRegistroRecusado, "61"}, "ALTERAÇÃO DA AGÊNCIA COBRADORA DV INVALIDO"},
    {{K::RetornoRegistroRecusado, "62"}, "TIPO IMPRESSÃO INVALIDA"},
    {{K::RetornoRegistroRecusado, "63"}, "ENTRADA TITULO JA CADASTRADO"},
    {{K::RetornoRegistroRecusado, "64"}, "NUMERO LINHA INVALIDO"},
    {{K::RetornoRegistroRecusado, "65"}, "CODIGO BANCO PARA DEBITO INVALIDO"},
    {{K::RetornoRegistroRecusado, "66"}, "AGENCIA / CC /DV PARA DEBITO INVALIDO"},
    {{K::RetornoRegistroRecusado, "67"}, "DADOS PARA DEBITO INCOMPATIVEL COM A IDENTIFICACAO DA EMISSAO DO BOLETO"},
    {{K::RetornoRegistroRecusado, "68"}, "DEBITO AUTOMATICO AGENDADO"},
    {{K::RetornoTarifaOcorrencias, "01"}, "TARIFAS DE EXTRATO DE POSIÇÃO"},
    {{K::RetornoTarifaOcorrencias, "02"}, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
    {{K::RetornoTarifaOcorrencias, "03"}, "TARIFA DE SUSTAÇÃO"},
    {{K::RetornoTarifaOcorrencias, "04"}, "TARIFA DE PROTESTO"},
    {{K::RetornoTarifaOcorrencias, "05"}, "TARIFA DE OUTRAS INSTRUÇOES"},
    {{K::RetornoTarifaOcorrencias, "06"}, "TARIFA DE OUTRAS OCORRENCIAS"},
    {{K::RetornoTarifaOcorrencias, "07"}, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {{K::RetornoTarifaOcorrencias, "08"}, "CUSTAS DE PROTESTO"},
    {{K::RetornoTarifaOcorrencias, "09"}, "CUSTAS DE SUSTAÇÃO DE PROTESTO"},
    {{K::RetornoTarifaOcorrencias, "10"}, "CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
    {{K::RetornoTarifaOcorrencias, "11"}, "CUSTAS DE EDITAL"},
    {{K::RetornoTarifaOcorrencias, "12"}, "TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO"},
    {{K::RetornoTarifaOcorrencias, "13"}, "TARIFA SOBRE REGISTRO COBRADO NA BAIXA"},
    {{K::RetornoTarifaOcorrencias, "14"}, "TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA"},
    {{K::RetornoTarifaOcorrencias, "15"}, "TARIFA SOBRE RATEIO DE CRÉDITO"},
    {{K::RetornoTarifaOcorrencias, "16"}, "TARIFA SOBRE INFORMAÇÃO VIA FAX"},
    {{K::RetornoTarifaOcorrencias, "17"}, "TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO"},
    {{K::RetornoTarifaOcorrencias, "18"}, "TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO"},
    {{K::RetornoTarifaOcorrencias, "19"}, "TARIFA SOBRE ARQUIVO MENSAL"},
    {{K::RetornoTarifaOcorrencias, "20"}, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
    {{K::RetornoLiquidado, "01"}, "POR SALDO"},
    {{K::RetornoLiquidado, "02"}, "POR CONTA"},
    {{K::RetornoLiquidado, "03"}, "NO PROPRIO BANCO"},
    {{K::RetornoLiquidado, "04"}, "COMPENSAÇÃO ELETRONICA"},
    {{K::RetornoLiquidado, "05"}, "COMPENSAÇÃO CONVENCIONAL"},
    {{K::RetornoLiquidado, "06"}, "POR MEIO ELETRÔNICO"},
    {{K::RetornoLiquidado, "07"}, "DEPOIS DE FERIADO LOCAL"},
    {{K::RetornoLiquidado, "08"}, "EM CARTÓRIO"},
    {{K::RetornoBaixado, "09"}, "COMANDADA BANCO"},
    {{K::RetornoBaixado, "10"}, "COMANDADA CLIENTE ARQUIVO"},
    {{K::RetornoBaixado, "11"}, "COMANDADA CLIENTE ONLINE"},
    {{K::RetornoBaixado, "12"}, "DECURSO PRAZO CLIENTE"},
    {{K::RetornoBaixado, "13"}, "DECURSO PRAZO BANCO"},
    {{K::RetornoBaixado, "14"}, "PROTESTADO"},
    {{K::RetornoBaixado, "15"}, "TITULO EXCLUIDO"},
}};


// ---- CNAB 400 ----

constexpr auto kBaneseRetornoHeader400Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("conta", 27, 11, conta),
});
// Lays Banese's one row over the shared CNAB 400 header: the account is eleven characters from
// position 27, and BaneseCedente400 later compares it or copies it.
constexpr auto kBaneseRetornoHeader400 = layout::Overlay<layout::retorno400::kHeader, kBaneseRetornoHeader400Rows>();

// The rows in which Banese's detail line differs from the shared one. The eight characters from
// 378 are four reasons of two characters each, kept as one text here and split by BanesePasso400.
constexpr auto kBaneseRetornoDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_TEXT("codigo de liquidacao", 83, 2, d.titulo->CodigoLiquidacao = v),
    QK_RETORNO_AMOUNT("valor do titulo", 156, 10, SetValorDocumento(v)),
    QK_RETORNO_CODES("motivos", 378, 8, d.motivos = v),
});
// The shared detail rows with Banese's laid over them; the fields these do not cover, such as
// nosso número, carteira and espécie, are cut by position in BanesePasso400.
constexpr auto kBaneseRetornoDetalhe400 = layout::Overlay<layout::retorno400::kDetalhe, kBaneseRetornoDetalhe400Rows>();

// The document kinds by their number, the second ten of each the same as the first.
std::string BaneseEspecieLida(std::string_view campo) {
    // A blank field is told apart from an unknown kind: blanks give "99", while text that is no
    // number falls to -1 below and gives "DV".
    if (Trim(campo).empty()) return "99";
    // The paired numbers lie twenty apart: 2 and 22 both give "NP", 10 and 30 both give "LC". A
    // number between the listed ones, such as 6, falls to the default.
    switch (detail::NumberOr(Trim(campo), -1)) {
    case 1: case 21: return "DM";
    case 2: case 22: return "NP";
    case 3: case 23: return "NS";
    case 4: case 24: return "CS";
    case 5: case 25: return "RC";
    case 10: case 30: return "LC";
    case 11: case 31: return "DS";
    default: return "DV";
    }
}

// Each of the four reasons is kept with its text, "00" (or blanks) too, so codes and texts stay in step.
void BanesePasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The record's rows are read before this step, so d.ocorrencia, d.motivos and the title's
    // dates hold this line's values; the rest is cut from the line itself by position and length.
    TQkTitulo& t = *d.titulo;
    t.SetNossoNumero(detail::CutText(linha, 63, 8));
    t.SetCarteira(detail::CutText(linha, 108, 1));
    // The occurrence is settled before the loop below, which looks up each reason by
    // OcorrenciaOriginal.Tipo; moved after it, the reasons would be described for the wrong kind.
    // A code that is no number is passed as 0.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    // The six characters at 111 serve only as a switch: zeros or blanks leave DataCredito and
    // DataBaixa alone, anything else copies DataOcorrencia into both. The date itself is not
    // parsed here.
    const std::string_view data = detail::Cut(linha, 111, 6);
    if (detail::NumberOr(data, 0) != 0) t.DataCredito = t.DataBaixa = t.DataOcorrencia;
    t.EspecieDoc = BaneseEspecieLida(detail::Cut(linha, 174, 2));
    // Steps two characters at a time and stops before an incomplete pair. "03  0000" yields the
    // codes "03", "00", "00" and "00", the second from its blanks.
    for (size_t m = 0; m + 2 <= d.motivos.size(); m += 2) {
        std::string motivo = layout::CodigoEm(d.motivos, m);
        if (motivo == "  ") motivo = "00";
        t.CodigosMotivo.push_back(motivo);
        // A text is pushed for each code, even an empty one when the kind has no reasons, so
        // DescricoesMotivo[i] belongs to CodigosMotivo[i].
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(
            t.OcorrenciaOriginal.Tipo, static_cast<int>(detail::NumberOr(Trim(motivo), 0))));
    }
}

// Works in one of two ways, by the boleto's LeCedenteRetorno. Off, the file is only checked
// against the current beneficiary and a mismatch throws; on, nothing is checked and the file's
// data fill novo. The document comes from linha2, the name and account from the header already
// read.
void BaneseCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // Kind 1 is a person. The document field runs from 4 to 17, and a CPF fills its last eleven
    // places, so it is cut from 7: both cuts end at 17. Any other kind, an unreadable one
    // included, is cut as a CNPJ.
    const int64_t tipo = detail::NumberOr(detail::CutText(linha2, 2, 2), 0);
    const std::string inscricao = tipo == 1 ? detail::CutText(linha2, 7, 11) : detail::CutText(linha2, 4, 14);
    // The document is checked first, then the account. Both accounts are compared as numbers, so
    // "00000012345" matches a beneficiary's "1234-5". The fallbacks differ, -1 for the file and -2
    // for the beneficiary, so that two unreadable accounts do not count as equal.
    if (!banco.Boleto().LeCedenteRetorno) {
        if (!layout::MesmaInscricao(inscricao, banco.Cedente().CNPJCPF()))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        // the account as a number: the file writes it in eleven digits
        if (detail::NumberOr(h.conta, -1) != detail::NumberOr(OnlyDigits(banco.Cedente().Conta()), -2))
            throw std::runtime_error("Agencia\\Conta do arquivo inválido");
        // A file that passes the check leaves novo untouched.
        return;
    }
    // From here the file is the source, and novo takes its name, kind, document and account.
    novo.Nome = h.nomeEmpresa;
    // the document is judged by the file's kind, not by the one the beneficiary had
    novo.SetTipoInscricao(tipo == 1 ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    // Set after the kind, which decides how the document is judged; in the other order it would
    // meet the kind novo held before.
    novo.SetCNPJCPF(inscricao);
    // The account goes in as the header's single field gives it; unlike CNAB 240, no digit is
    // split off.
    novo.SetConta(h.conta);
}

const layout::Record<RetornoHeader> kBaneseRetornoHeader400Record{"header de retorno", 400, kBaneseRetornoHeader400, false};
const layout::Record<RetornoDetalhe> kBaneseRetornoDetalhe400Record{"detalhe de retorno", 400, kBaneseRetornoDetalhe400, false};
// A line with "1" in position 1 is a title: its fields are read by the record, then BanesePasso400
// finishes it.
const std::array<layout::RetornoRegistro, 1> kBaneseRegistros400{{
    {.pos = 1, .marca = "1", .record = &kBaneseRetornoDetalhe400Record, .passo = &BanesePasso400},
}};
// Ties the CNAB 400 pieces together for LerRetorno400: line length, header record, the one kind of
// detail line and the beneficiary step.
const layout::RetornoLayout kBaneseLayout400{.length = 400,
                                             .header = &kBaneseRetornoHeader400Record,
                                             .detalhes = kBaneseRegistros400,
                                             .cedente = &BaneseCedente400};

// ---- CNAB 240 ----

constexpr auto kBaneseHeader240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(18, 35),
    QK_RETORNO_HEADER_SKIP(58, 1),
    QK_RETORNO_HEADER_TEXT("conta", 59, 5, conta),
    QK_RETORNO_HEADER("digito da conta", 64, 1, Kind::Text, contaDigito),
    QK_RETORNO_HEADER_SKIP(71, 1),
    QK_RETORNO_HEADER_SKIP(144, 8),
    QK_RETORNO_HEADER("numero do arquivo", 158, 6, Kind::Number, numeroArquivo),
});
// In CNAB 240 the account takes positions 59 to 63 and its digit stands alone at 64, which lets
// BaneseCedente240 compare the account without the digit.
constexpr auto kBaneseHeader240 = layout::Overlay<layout::retorno240::kHeaderArquivo, kBaneseHeader240Rows>();
constexpr auto kBaneseRetornoHeaderLote240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(34, 39),
});
// The batch header keeps the shared rows except for positions 34 to 72, which Banese's row skips.
constexpr auto kBaneseRetornoHeaderLote240 =
    layout::Overlay<layout::retorno240::kHeaderLote, kBaneseRetornoHeaderLote240Rows>();

// Finishes the title opened by a segment T line. Order matters: the nosso número must be set
// before it can stand in for a missing seu número, and the occurrence before its reason is
// described. The same code field is read as a settlement channel or as a reason, depending on
// d.ocorrencia.
void BanesePassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    t.SetCarteira(detail::CutText(linha, 40, 2));
    // fifteen positions zero-filled: the number is read without the zeros in front, else nine digits could not hold it
    const std::string nn = OnlyDigits(detail::CutText(linha, 42, 15));
    // "000000012345678" becomes "12345678", and a field of zeros becomes "0". A field without
    // digits stays empty instead of turning into "0".
    t.SetNossoNumero(nn.empty() ? nn : std::to_string(detail::NumberOr(nn, 0)));
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    // Zeros in the collecting bank's field mean Banese itself, so 47 is stored. A field that is no
    // number is stored as -1, not as 47.
    const int64_t cobrador = detail::NumberOr(Trim(d.bancoCobrador), -1);
    t.Liquidacao.Banco = cobrador == 0 ? 47 : static_cast<int>(cobrador);
    t.Liquidacao.Agencia = d.agenciaCobradora;
    t.Liquidacao.Origem.clear();
    // The first two characters are the channel or the reason, the next two the form of payment.
    // Only these two codes are used here.
    const std::string canal = layout::CodigoEm(d.motivos, 0), forma = layout::CodigoEm(d.motivos, 2);
    const int64_t n = detail::NumberOr(Trim(canal), 0);
    // Occurrences 06, 09 and 17 are the settlements. For them the first code is a channel, and no
    // reason is added.
    if (d.ocorrencia == "06" || d.ocorrencia == "09" || d.ocorrencia == "17") {
        t.CodigoLiquidacao = canal;
        // The code is put in as the text first, since CanalLiquidacaoToDescricao writes only for
        // channels 2 to 8: "03" ends as "Agências CAIXA", "01" stays "01".
        t.DescricaoLiquidacao = canal;
        TQkBancoBanese::CanalLiquidacaoToDescricao(static_cast<int>(n), t.DescricaoLiquidacao);
        // Only 1 and 2 have a name; any other form, blanks included, leaves FormaPagto empty.
        const int64_t f = detail::NumberOr(Trim(forma), 0);
        t.Liquidacao.FormaPagto = f == 1 ? "Dinheiro" : f == 2 ? "Cheque" : "";
    }
    // A seu número that is empty or made of zeros alone identifies nothing, so the nosso número
    // replaces it and the document number too. "1020" leaves "12" after the replacement and is
    // kept whole.
    if (Replace(t.SeuNumero, "0", "").empty()) t.SeuNumero = t.NumeroDocumento = t.NossoNumero();
    // Here the first code is a reason, and zero or blanks add nothing. It is stored as a plain
    // number, "08" as "8", whereas the CNAB 400 step and segment W keep both characters.
    if ((d.ocorrencia == "02" || d.ocorrencia == "03" || d.ocorrencia == "26" || d.ocorrencia == "30") && n > 0) {
        t.CodigosMotivo.push_back(std::to_string(n));
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(n)));
    }
}

// Segment W is read by these two rows alone: its occurrence from 16 and a single reason from 29.
constexpr auto kBaneseSegmentoW = std::to_array<DF>({
    QK_RETORNO_CODE("ocorrencia", 16, 2, ocorrencia),
    QK_RETORNO_TEXT("motivo", 29, 2, d.motivos = v),
});

// A reason that is not a number is refused by its line.
void BanesePassoW(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view) {
    if (Trim(d.motivos).empty()) return; // blanks are no reason
    // Thrown before either list grows, so a refused line cannot leave a code without its text.
    if (!IsDigits(d.motivos)) throw std::runtime_error("motivo não é um número: \"" + d.motivos + "\"");
    TQkTitulo& t = *d.titulo;
    // Segment W does not open a title, so its reason joins those already gathered for the title of
    // the segment T before it.
    t.CodigosMotivo.push_back(d.motivos);
    // The kind comes from the occurrence on this line, not from the title's OcorrenciaOriginal,
    // which this step leaves unchanged.
    t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(
        banco.CodOcorrenciaToTipo(static_cast<int>(detail::NumberOr(d.ocorrencia, 0))),
        static_cast<int>(detail::NumberOr(d.motivos, 0))));
}

// Prepares the header's document and account and has them checked by ConferirDadosRetorno in both
// modes; only a file taken whole goes on to fill novo.
void BaneseCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    const std::string inscricao = Trim(h.inscricao);
    // a file taken whole is cut by its own kind, one checked by the beneficiary's
    const bool le = banco.Boleto().LeCedenteRetorno;
    // The kind decides the cut of the document. A company keeps the last fourteen characters. For
    // a person the first four are dropped and at most eleven kept, so "000011122233344" gives
    // "11122233344"; a document of four characters or fewer becomes empty.
    const bool pessoa = le ? h.tipoInscricao == "1" : banco.Cedente().TipoInscricao() == TQkPessoaCedente::pFisica;
    const std::string cnpj = !pessoa ? Ultimos(inscricao, 14)
                                     : Ultimos(Trim(inscricao.size() > 4 ? inscricao.substr(4) : std::string()), 11);
    // the account is compared without its digit: with it no account of ours would ever match
    banco.ConferirDadosRetorno({h.agencia, h.conta, false, cnpj});
    // When the file is only checked, the work ends with the comparison and novo stays as it was.
    if (!le) return;
    layout::CopiaCedenteConta240(h, pessoa, cnpj, novo);
}

const layout::Record<RetornoHeader> kBaneseHeader240Record{"header de arquivo", 240, kBaneseHeader240, false};
const layout::Record<RetornoHeader> kBaneseRetornoHeaderLote240Record{"header de lote", 240, kBaneseRetornoHeaderLote240, false};
// Segment T uses the shared rows unchanged; what is Banese's own about it is cut and interpreted
// in BanesePassoT.
const layout::Record<RetornoDetalhe> kBaneseSegmentoTRecord{"segmento T", 240, layout::retorno240::kSegmentoTCanal, false};
const layout::Record<RetornoDetalhe> kBaneseSegmentoWRecord{"segmento W", 240, kBaneseSegmentoW, false};

// The tables are local statics, built once on the first call, when SegmentoUPagoELiquido() is also
// called. Being static, they outlive the call, as the returned reference needs.
const layout::RetornoLayout& BaneseLayout240() {
    // Detail lines carry "3" in position 8 and their segment letter in 14. T opens a title, while
    // U and W add to the open one, so a T has to come before them in the file.
    static const std::array<layout::RetornoRegistro, 3> kRegistros{{
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kBaneseSegmentoTRecord, .passo = &BanesePassoT},
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false,
         .record = &layout::SegmentoUPagoELiquido()},
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "W", .abreTitulo = false, .record = &kBaneseSegmentoWRecord,
         .passo = &BanesePassoW},
    }};
    // Two header lines are read here, the file's and then the batch's, against one in CNAB 400.
    static const layout::RetornoLayout kLayout{.length = 240,
                                               .header = &kBaneseHeader240Record,
                                               .header2 = &kBaneseRetornoHeaderLote240Record,
                                               .posRetorno = 143,
                                               .posTrailer = 8,
                                               .detalhes = kRegistros,
                                               .cedente = &BaneseCedente240};
    return kLayout;
}

// The five kinds whose reasons the bank names; a carnê's rejection reads as a title's.
bool BaneseTemMotivos(OccurrenceKind tipo) {
    // Keep this in step with kBaneseMotivos: rows added for a new kind are not reached until the
    // kind is listed here. The carnê's rejection has no rows of its own and is mapped by
    // CodigoMotivoRejeicaoDescricao.
    switch (tipo) {
    case K::RetornoRegistroRecusado:
    case K::RetornoEntradaRejeitadaCarne:
    case K::RetornoTarifaOcorrencias:
    case K::RetornoLiquidado:
    case K::RetornoBaixado: return true;
    default: return false;
    }
}

} // namespace

// Joins the bank's own CNAB 240 codes with the common ones; the members not named here keep their
// defaults.
OcorrenciaTable TQkBancoBanese::TabelaRetorno() {
    return {.c240 = RetornoBanese240(), .comum = RetornoBaneseComum()};
}

// The kind has to be known, since the same number means different things: 1 is "CODIGO DO BANCO
// INVALIDO" for a rejection and "POR SALDO" for a settlement. Kinds without reasons return an
// empty text before the table is consulted. A carnê's rejection is looked up under the title's, so
// its 8 reads "NOSSO NUMERO INVALIDO".
std::string TQkBancoBanese::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    if (!BaneseTemMotivos(tipo)) return {};
    return MotivoOuOutros(kBaneseMotivos, tipo == K::RetornoEntradaRejeitadaCarne ? K::RetornoRegistroRecusado : tipo,
                          motivo);
}

// The names start at channel 2, so the index is the channel less two: 4 takes kCanais[2],
// "Compensação Eletrônica".
void TQkBancoBanese::CanalLiquidacaoToDescricao(int canal, std::string& descricao) {
    static constexpr std::array<std::string_view, 7> kCanais{"Casa Lotérica", "Agências CAIXA",
                                                             "Compensação Eletrônica", "Compensação Convencional",
                                                             "Internet Banking", "Correspondente Bancário",
                                                             "Em Cartório"};
    // The test comes before the cast and keeps the index within 0 to 6; a name added to the list
    // needs the upper limit raised with it. The caller's text survives any other channel, so it
    // should be set beforehand.
    if (canal >= 2 && canal <= 8) descricao = kCanais[static_cast<size_t>(canal - 2)];
}

// The shared reader does the walk through the file and calls back BaneseCedente400 and
// BanesePasso400 through the layout; a change in what is read belongs in the tables and steps
// above.
void TQkBancoBanese::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, kBaneseLayout400);
}
void TQkBancoBanese::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    // The layout is fetched by a call, not named as a constant, because it is built on first use.
    LerArquivoRetorno(arquivo, BaneseLayout240());
}

} // namespace qk::boleto
