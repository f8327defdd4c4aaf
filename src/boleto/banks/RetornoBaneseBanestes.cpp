/*
 * Keeps one table of return codes for two banks and hands out read-only views of it, so a shared
 * code and its text are written once. The rows sit in two runs, the common ones first and Banese's
 * CNAB 240 ones last, and the functions return the whole table, the first run or the last run. The
 * views point into a constant with static storage, so they stay valid for the whole program and
 * callers own nothing.
 */
#include "boleto/banks/RetornoBaneseBanestes.h"

#include <array>

namespace qk::boleto {

namespace {

using K = OccurrenceKind;

// Length of the table's closing run: codes 29, 33, 34 and 35. Both partial views are cut by this
// count, so a row added to that run needs it raised too, or code 29 slips into the common view.
constexpr size_t kBaneseSo240 = 4;
// Row order matters: a new common row goes above the closing four, not at the end. The size must
// follow the rows: a 37th would not compile, while 35 would leave an empty row at the end, inside
// the view of RetornoBanese240.
constexpr std::array<OcorrenciaRow, 36> kRetornoBaneseBanestes{{
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira - Entrada"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-Transferencia Carteira - Baixa"},
    {K::RetornoLiquidado, "06", "06-Liquidação"},
    {K::RetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {K::RetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {K::RetornoBaixado, "09", "09-Baixa"},
    {K::RetornoTituloEmSer, "11", "11-Título em Carteira(Em Ser)"},
    {K::RetornoAbatimentoConcedido, "12", "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {K::RetornoVencimentoAlterado, "14", "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação de Recebimento de Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"},
    {K::RetornoSegundaViaInstrumentoProtesto, "21", "21-Solicitação de Segunda Via de Instrumento de Protesto"},
    {K::RetornoSegundaViaInstrumentoProtestoCartorio, "22", "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Remessa a Cartório"},
    {K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {K::RetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {K::RetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {K::RetornoDadosAlterados, "27", "27-Confirmação do Pedido de Alteração Outros Dados"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de Tarifas/Custas"},
    {K::RetornoAlteracaoDadosRejeitados, "30", "30-Alteração de Outros Dados Rejeitada"},
    {K::RetornoAlteracaoSeuNumero, "40", "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "42", "42-Confirmação da Alteração dos Dados do Sacado"},
    {K::RetornoAlterarSacadorAvalista, "43", "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {K::RetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Sacado"},
    {K::RetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA Não Reconhecido pelo Sacado"},
    {K::RetornoTituloDDARecusadoCIP, "53", "53-Título DDA Recusado pela CIP"},
    {K::RetornoProtestado, "98", "98-Instrução de Protesto Processada"},
    {K::RetornoRemessaRejeitada, "99", "99-Remessa Rejeitada"},
    // Banese's CNAB 240 only
    {K::RetornoOcorrenciasDoSacado, "29", "29-Ocorrência do Sacado"},
    {K::RetornoAcertoDadosRateioCredito, "33", "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {K::RetornoCancelamentoDadosRateio, "34", "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {K::RetornoDesagendamentoDebitoAutomatico, "35", "35-Confirmação do Cancelamento do Débito Automático Agendado"},
}};

} // namespace

std::span<const OcorrenciaRow> RetornoBaneseBanestes() { return kRetornoBaneseBanestes; }
std::span<const OcorrenciaRow> RetornoBaneseComum() {
    // 36 rows less 4 leaves the first 32, codes 02 to 99 as listed; 29 is the first row left out.
    return std::span(kRetornoBaneseBanestes).first(kRetornoBaneseBanestes.size() - kBaneseSo240);
}
std::span<const OcorrenciaRow> RetornoBanese240() { return std::span(kRetornoBaneseBanestes).last(kBaneseSo240); }

} // namespace qk::boleto
