// Itaú's return codes and texts, and its CNAB 400 return file; its CNAB 240
// return is the engine's, with these tables.

#include "boleto/banks/Itau/BancoItau.h"
#include "boleto/banks/Itau/BancoItauCodigos.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// Codes of one layout only; every other code reads alike in both.
constexpr auto kItauRetorno400 = std::to_array<OcorrenciaRow>({
    {K::RetornoLiquidadoParcialmente, "07", "07-Liquidação Parcial – Cobrança Inteligente"},
    {K::RetornoBaixaCreditoCCAtravesSispag, "59", "59-Baixa Por Crédito em C/C Através do Sispag"},
    {K::RetornoEntradaConfirmadaRateioCredito, "64", "64-Entrada Confirmada com Rateio de Crédito"},
    {K::RetornoChequePendenteCompensacao, "65", "65-Pagamento com Cheque – Aguardando Compensação"},
    {K::RetornoChequeDevolvido, "69", "69-Cheque Devolvido"},
    {K::RetornoEntradaRegistradaAguardandoAvaliacao, "71", "71-Entrada Registrada Aguardando Avaliação"},
    {K::RetornoBaixaCreditoCCAtravesSispagSemTituloCorresp, "72",
     "72-Baixa Por Crédito em C/C Através do Sispag Sem Título Correspondente"},
    {K::RetornoConfirmacaoEntradaCobrancaSimples, "73",
     "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual"},
    {K::RetornoChequeCompensado, "76", "76-Cheque Compensado"},
});
// Code 94 is listed for CNAB 240 alone. TabelasRetorno hands the three lists over by position,
// CNAB 400 first, this one second and the common one last, so a new layout-specific row must go in
// the right array.
constexpr auto kItauRetorno240 = std::to_array<OcorrenciaRow>({
    {K::RetornoConfirmaRecebimentoInstrucaoNaoNegativar, "94",
     "94-Confirma Recebimento de Instrução de não Negativar"},
});
// A code stands either here or in a layout's own list, not in both: 07, 59, 64, 65, 69, 71, 72, 73
// and 76 are left out because the CNAB 400 list has them, and 94 because the CNAB 240 list does.
// Each text repeats its code before the hyphen, so the two have to be changed together.
constexpr auto kItauRetornoComum = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoAlteracaoDadosNovaEntrada, "04",
     "04-Alteração de Dados - Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {K::RetornoAlteracaoDadosBaixa, "05", "05-Alteração de Dados - Baixa"},
    {K::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {K::RetornoLiquidadoEmCartorio, "08", "08-Liquidação em Cartório"},
    {K::RetornoBaixaSimples, "09", "09-Baixa Simples"},
    {K::RetornoBaixaPorTerSidoLiquidado, "10", "10-Baixa por ter sido Liquidado"},
    {K::RetornoTituloEmSer, "11", "11-Em Ser"},
    {K::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {K::RetornoBaixaRejeitada, "15", "15-Baixas Rejeitadas"},
    {K::RetornoInstrucaoRejeitada, "16", "16-Instruções Rejeitadas"},
    {K::RetornoAlteracaoDadosRejeitados, "17", "17-Alteração/Exclusão de Dados Rejeitados"},
    {K::RetornoCobrancaContratual, "18", "18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirma Recebimento de Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa"},
    {K::RetornoRecebimentoInstrucaoNaoProtestar, "21", "21-Confirma Recebimento de Instrução de Não Protestar"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Título Enviado a Cartório/Tarifa"},
    {K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24",
     "24-Instrução de Protesto Rejeitada/Sustada/Pendente"},
    {K::RetornoAlegacaoDoSacado, "25", "25-Alegações do Pagador"},
    {K::RetornoTarifaAvisoCobranca, "26", "26-Tarifa de Aviso de Cobrança"},
    {K::RetornoTarifaExtratoPosicao, "27", "27-Tarifa de Extrato Posição"},
    {K::RetornoTarifaDeRelacaoDasLiquidacoes, "28", "28-Tarifa de Relação das Liquidações"},
    {K::RetornoTarifaDeManutencaoDeTitulosVencidos, "29", "29-Tarifa de Manutenção de Títulos Vencidos"},
    {K::RetornoDebitoTarifas, "30", "30-Débito Mensal de Tarifas (Para Entradas e Baixas)"},
    {K::RetornoBaixaPorProtesto, "32", "32-Baixa por ter sido Protestado"},
    {K::RetornoCustasProtesto, "33", "33-Custas de Protesto"},
    {K::RetornoCustasSustacao, "34", "34-Custas de Sustação"},
    {K::RetornoCustasCartorioDistribuidor, "35", "35-Custas de Cartório Distribuidor"},
    {K::RetornoCustasEdital, "36", "36-Custas de Edital"},
    {K::RetornoTarifaEmissaoBoletoEnvioDuplicata, "37", "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {K::RetornoTarifaInstrucao, "38", "38-Tarifa de Instrução"},
    {K::RetornoTarifaOcorrencias, "39", "39-Tarifa de Ocorrências"},
    {K::RetornoTarifaMensalEmissaoBoletoEnvioDuplicata, "40",
     "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio de Duplicata"},
    {K::RetornoDebitoMensalTarifasExtradoPosicao, "41", "41-Débito Mensal de Tarifas - Extrato de Posição"},
    {K::RetornoDebitoMensalTarifasOutrasInstrucoes, "42", "42-Débito Mensal de Tarifas - Outras Instruções"},
    {K::RetornoDebitoMensalTarifasManutencaoTitulosVencidos, "43",
     "43-Débito Mensal de Tarifas - Manutenção de Títulos Vencidos"},
    {K::RetornoDebitoMensalTarifasOutrasOcorrencias, "44", "44-Débito Mensal de Tarifas - Outras Ocorrências"},
    {K::RetornoDebitoMensalTarifasProtestos, "45", "45-Débito Mensal de Tarifas - Protesto"},
    {K::RetornoDebitoMensalTarifasSustacaoProtestos, "46", "46-Débito Mensal de Tarifas - Sustação de Protesto"},
    {K::RetornoBaixaTransferenciaParaDesconto, "47", "47-Baixa com Transferência para Desconto"},
    {K::RetornoCustasSustacaoJudicial, "48", "48-Custas de Sustação Judicial"},
    {K::RetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51",
     "51-Tarifa Mensal Referente a Entradas Bancos Correspondentes na Carteira"},
    {K::RetornoTarifaMensalBaixasCarteira, "52", "52-Tarifa Mensal Baixas na Carteira"},
    {K::RetornoTarifaMensalBaixasBancosCorrespCarteira, "53",
     "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {K::RetornoTarifaMensalLiquidacoesCarteira, "54", "54-Tarifa Mensal de Liquidações na Carteira"},
    {K::RetornoTarifaMensalLiquidacoesBancosCorrespCarteira, "55",
     "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {K::RetornoCustasIrregularidade, "56", "56-Custas de Irregularidade"},
    {K::RetornoInstrucaoCancelada, "57", "57-Instrução Cancelada"},
    {K::RetornoEntradaRejeitadaCarne, "60", "60-Entrada Rejeitada Carnê"},
    {K::RetornoTarifaEmissaoAvisoMovimentacaoTitulos, "61", "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {K::RetornoDebitoMensalTarifaAvisoMovimentacaoTitulos, "62",
     "62-Débito Mensal de Tarifa - Aviso de Movimentação de Títulos"},
    {K::RetornoTituloSustadoJudicialmente, "63", "63-Título Sustado Judicialmente"},
    {K::RetornoInstrucaoNegativacaoExpressaRejeitada, "74", "74-Instrução de Negativação Expressa Rejeitada"},
    {K::RetornoConfRecebimentoInstEntradaNegativacaoExpressa, "75",
     "75-Confirmação de Recebimento de Instrução de Entrada em Negativação Expressa"},
    {K::RetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa, "77",
     "77-Confirmação de Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {K::RetornoConfRecebimentoInstCancelamentoNegativacaoExpressa, "78",
     "78-Confirmação de Recebimento de Instrução de Cancelamento de Negativação Expressa"},
    {K::RetornoNegativacaoExpressaInformacional, "79", "79-Negativação Expressa Informacional"},
    {K::RetornoConfEntradaNegativacaoExpressaTarifa, "80",
     "80-Confirmação de Entrada em Negativação Expressa – Tarifa"},
    {K::RetornoConfCancelamentoNegativacaoExpressaTarifa, "82",
     "82-Confirmação do Cancelamento de Negativação Expressa – Tarifa"},
    {K::RetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa, "83",
     "83-Confirmação da Exclusão de Entrada em Negativação Expressa por Liquidação – Tarifa"},
    {K::RetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica, "85",
     "85-Tarifa por Boleto (até 03 Envios) Cobrança Ativa Eletrônica"},
    {K::RetornoTarifaEmailCobrancaAtivaEletronica, "86", "86-Tarifa E-mail Cobrança Ativa Eletrônica"},
    {K::RetornoTarifaSMSCobrancaAtivaEletronica, "87", "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {K::RetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica, "88",
     "88-Tarifa Mensal por Boleto (até 03 Envios) Cobrança Ativa Eletrônica"},
    {K::RetornoTarifaMensalEmailCobrancaAtivaEletronica, "89", "89-Tarifa Mensal E-mail Cobrança Ativa Eletrônica"},
    {K::RetornoTarifaMensalSMSCobrancaAtivaEletronica, "90", "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {K::RetornoTarifaMensalExclusaoEntradaNegativacaoExpressa, "91",
     "91-Tarifa Mensal de Exclusão de Entrada em Negativação Expressa"},
    {K::RetornoTarifaMensalCancelamentoNegativacaoExpressa, "92",
     "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {K::RetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao, "93",
     "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação"},
});

// Reasons by kind, Itaú's own beside those Inter and BS2 word alike; a refused
// carnê entry reads the refused entry's list.
constexpr auto kItauMotivosProprios = std::to_array<MotivoRow>({
    {{K::RetornoAlegacaoDoSacado, "1313"}, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
    {{K::RetornoAlegacaoDoSacado, "1842"}, "BOLETO DDA, DIVIDA NÃO RECONHECIDA PELO PAGADOR"},
    {{K::RetornoAlteracaoDadosRejeitados, "43"}, "ALTERAÇÃO BLOQUEADA – VENCIMENTO JÁ ALTERADO"},
    {{K::RetornoCobrancaContratual, "41"}, "AUTOMATICAMENTE REJEITADA"},
    {{K::RetornoRegistroRecusado, "08"}, "NOME DO PAGADOR -NÃO INFORMADO OU DESLOCADO"},
    {{K::RetornoRegistroRecusado, "11"}, "CEP -CEP NÃO NUMÉRICO OU CEP INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "21"}, "AG. COBRADORA -CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE"},
    {{K::RetornoRegistroRecusado, "27"}, "CNPJ INAPTO -CNPJ DO BENEFICIÁRIO INAPTO"},
    {{K::RetornoRegistroRecusado, "37"}, "CNPJ/CPF DO PAGADOR -NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {{K::RetornoRegistroRecusado, "62"}, "DESCONTO -VALOR DO DESCONTO MAIOR QUE VALOR DO TÍTULO"},
    {{K::RetornoRegistroRecusado, "68"}, "CARTEIRA -CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
    {{K::RetornoInstrucaoNegativacaoExpressaRejeitada, "6379"}, "REJEIÇÃO POR DADO(S) INCONSISTENTE(S)"},
    {{K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "3137"}, "AGUARDAR UM DIA UTIL APOS O VENCTO PARA PROTESTAR"},
    {{K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "3772"}, "PAGADOR FALECIDO"},
    {{K::RetornoInstrucaoRejeitada, "43"},
     "PRAZO INVÁLIDO PARA NEGATIVAÇÃO EXPRESSA – MÍNIMO: 02 DIAS CORRIDOS APÓS O VENCIMENTO"},
    {{K::RetornoNegativacaoExpressaInformacional, "6049"}, "INFORMAÇÃO DOS CORREIOS – MUDOU-SE"},
    {{K::RetornoNegativacaoExpressaInformacional, "6478"}, "AR - ENTREGUE COM SUCESSO"},
    {{K::RetornoRegistroConfirmado, "02"},
     "ESTADO COM DETERMINAÇÃO LEGAL QU EIMPEDE A INSCRIÇÃO DE INADIMPLENTES NOS CADASTROS DE PROTEÇÃO AO CRÉDITO "
     "NO PRAZO SOLICITADO – PRAZO SUPERIOR AO SOLICITADO"},
});
// The two lists share no pair of kind and code, so the order of joining does not decide which text
// is found. For a refused entry, "07" comes from the shared rows and "08" from Itaú's own. A new
// row should keep the pairs distinct.
constexpr auto kItauMotivos = JuntarLinhas(kMotivosPadraoItau, kItauMotivosProprios);

// The species of a returned code; 0 (or no number) reads "99", a code the bank does not list "DV".
constexpr auto kItauEspeciesRetorno = std::to_array<codes::DescribedCode<int>>({
    {0, {}, "99"}, {1, {}, "DM"}, {2, {}, "NP"}, {3, {}, "NS"}, {4, {}, "ME"}, {5, {}, "RC"}, {6, {}, "CT"},
    {7, {}, "CS"}, {8, {}, "DS"}, {9, {}, "LC"}, {13, {}, "ND"}, {15, {}, "DD"}, {16, {}, "EC"}, {17, {}, "PS"},
});

// A settlement channel's two-character code and its text. Both views point at string literals,
// which live as long as the program; a row built from a temporary string would dangle.
struct CanalLiquidacao {
    std::string_view codigo, texto;
};
// Letters and zeros look alike in these codes: "AO" ends in the letter O, while "B0" and "Q0" end
// in the digit zero. No code occurs twice, so the order of the rows does not affect the search in
// DescricaoCanalLiquidacao.
constexpr auto kItauCanais = std::to_array<CanalLiquidacao>({
    {"AA", "CAIXA ELETRÔNICO BANCO ITAÚ"},
    {"AC", "PAGAMENTO EM CARTÓRIO AUTOMATIZADO"},
    {"AO", "ACERTO ONLINE"},
    {"BC", "BANCOS CORRESPONDENTES"},
    {"BF", "ITAÚ BANKFONE"},
    {"BL", "ITAÚ BANKLINE"},
    {"B0", "OUTROS BANCOS – RECEBIMENTO OFF-LINE"},
    {"B1", "OUTROS BANCOS – PELO CÓDIGO DE BARRAS"},
    {"B2", "OUTROS BANCOS – PELA LINHA DIGITÁVEL"},
    {"B3", "OUTROS BANCOS – PELO AUTO ATENDIMENTO"},
    {"B4", "OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"},
    {"B5", "OUTROS BANCOS – CORRESPONDENTE"},
    {"B6", "OUTROS BANCOS – TELEFONE"},
    {"B7", "OUTROS BANCOS – ARQUIVO ELETRÔNICO"},
    {"CC", "AGÊNCIA ITAÚ – COM CHEQUE DE OUTRO BANCO ou (CHEQUE ITAÚ)"},
    {"CI", "CORRESPONDENTE ITAÚ"},
    {"CK", "SISPAG – SISTEMA DE CONTAS A PAGAR ITAÚ"},
    {"CP", "AGÊNCIA ITAÚ – POR DÉBITO EM CONTA CORRENTE, CHEQUE ITAÚ OU DINHEIRO"},
    {"DG", "AGÊNCIA ITAÚ – CAPTURADO EM OFF-LINE"},
    {"LC", "PAGAMENTO EM CARTÓRIO DE PROTESTO COM CHEQUE"},
    {"EA", "TERMINAL DE CAIXA"},
    {"Q0", "AGENDAMENTO – PAGAMENTO AGENDADO VIA BANKLINE OU OUTRO CANAL ELETRÔNICO E LIQUIDADO NA DATA INDICADA"},
    {"RA", "DIGITAÇÃO – REALIMENTAÇÃO AUTOMÁTICA"},
    {"ST", "PAGAMENTO VIA SELTEC"},
});

// With the default fallback, a field without a number reads as 0, the same as one filled with
// zeros. The callers below count on this: a single test against 0 covers both ways a return leaves
// a field unset. A caller that must tell the two apart passes its own fallback, as the collecting
// bank does. The narrowing to int holds because the fields ItauPasso400 cuts and converts have at
// most six digits.
int ItauNumber(const std::string& s, int fallback = 0) { return static_cast<int>(detail::NumberOr(s, fallback)); }

// The kinds whose one reason is the four characters at 302-305.
bool MotivoDeQuatro(OccurrenceKind k) {
    // The reason rows of these kinds have four-digit codes, such as "1313", "1156" and "3137", so
    // they cannot be read as the two-digit list at 378. The test works on the resolved kind, not
    // on the code in the file: occurrences 25, 57 and 24 lead here through the return tables.
    return k == K::RetornoAlegacaoDoSacado || k == K::RetornoInstrucaoCancelada ||
           k == K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente;
}

// Positions count from 1. The account takes columns 33 to 37 and its digit follows at once in 38,
// so widening the account would swallow the digit. The agency, account and digit read here are
// what ItauCedente400 later checks or copies to the beneficiary.
constexpr auto kItauHeader400Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("agencia", 27, 4, agencia),
    QK_RETORNO_HEADER_TEXT("conta", 33, 5, conta),
    QK_RETORNO_HEADER("digito da conta", 38, 1, Kind::Text, contaDigito),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 109, 5, numeroArquivo),
    QK_RETORNO_HEADER_DATE("data do credito", 114, Kind::Date6, dataCredito),
});
// Itaú's rows are laid over the common header, whose other fields stay in force. The company name
// that ItauCedente400 copies is one of these: no row above reads it.
constexpr auto kItauHeader400 = layout::Overlay<layout::retorno400::kHeader, kItauHeader400Rows>();

// These rows store plain text straight into the title. The channel's code, columns 393 and 394, is
// only half the work: ItauPasso400 turns it into a description afterwards, so the field must be
// read before that step runs.
constexpr auto kItauDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_TEXT("agencia cobradora", 169, 4, d.titulo->Liquidacao.Agencia = v),
    QK_RETORNO_TEXT("nome do pagador", 325, 30, d.titulo->Sacado.NomeSacado = v),
    QK_RETORNO_TEXT("canal de liquidacao", 393, 2, d.titulo->CodigoLiquidacao = v),
});
// The occurrence code that ItauPasso400 resolves is not among Itaú's rows, so it has to come from
// the common detail underneath.
constexpr auto kItauDetalhe400 = layout::Overlay<layout::retorno400::kDetalhe, kItauDetalhe400Rows>();

// Codes, reasons, the species, the dates that count only when set, and the collecting bank.
void ItauPasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The detail must already have its title, with the plain fields read into it: this step takes
    // the occurrence from d, and the channel's code and the occurrence date from the title.
    TQkTitulo& t = *d.titulo;
    t.SetCarteira(detail::CutText(linha, 83, 3));
    // This has to come before the kind is read on the next line. The kind decides both where the
    // reasons lie in the line and which list their texts are taken from, so a stale one would
    // misread the columns and the texts alike.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, ItauNumber(d.ocorrencia));
    const OccurrenceKind tipo = t.OcorrenciaOriginal.Tipo;
    if (MotivoDeQuatro(tipo)) {
        const std::string motivo = detail::CutText(linha, 302, 4);
        // Zeros or blanks mean that no reason was given, and nothing is added. Otherwise the code
        // is kept as the file writes it and its text goes to the second list, so that the same
        // index in both lists names one reason. Occurrence 25 with "1842" adds that code and the
        // text about a DDA boleto whose debt the payer does not recognise.
        if (ItauNumber(motivo) != 0) {
            t.CodigosMotivo.push_back(motivo);
            t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(tipo, ItauNumber(motivo)));
        }
    } else {
        // Up to four reasons of two digits stand side by side, at 378, 380, 382 and 384. With
        // occurrence 03, "03150000" adds reasons 03 and 15, in that order, and skips the two empty
        // pairs.
        for (int pos = 378; pos < 386; pos += 2) {
            const std::string motivo = detail::CutText(linha, pos, 2);
            // An empty pair is skipped and does not end the loop, so in "03001500" the reason 15
            // is still found after the gap.
            if (ItauNumber(motivo) == 0) continue;
            t.CodigosMotivo.push_back(motivo);
            t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(tipo, ItauNumber(motivo)));
        }
    }
    const int especie = ItauNumber(detail::CutText(linha, 174, 2));
    // The listed species all have a text, so an empty result can only mean an unlisted code. "01"
    // gives "DM", a blank field reads as 0 and gives "99", and "10", which has no row, falls to
    // "DV".
    const std::string_view e = codes::Column(especie, kItauEspeciesRetorno, &codes::DescribedCode<int>::description);
    t.EspecieDoc = e.empty() ? "DV" : std::string(e);
    // Columns 63 to 70 hold the number without its check digit, the same eight digits the
    // barcode's free field takes from NossoNumero8.
    t.SetNossoNumero(detail::CutText(linha, 63, 8));
    // Uses the code that the detail rows read at 393. For a blank or unlisted code the description
    // becomes empty, so no text from an earlier read is left on the title.
    t.DescricaoLiquidacao = TQkBancoItau::DescricaoCanalLiquidacao(t.CodigoLiquidacao);
    // The fallback of -1 keeps a missing bank apart from one written as zeros: "341" gives 341,
    // "000" gives 0 and blanks give -1.
    t.Liquidacao.Banco = ItauNumber(detail::CutText(linha, 166, 3), -1);
    t.Liquidacao.Origem.clear();
    // Zeros or blanks in 296 to 301 mean that no credit date was given. The title's date is then
    // reset to the default value, and the empty field never reaches ParseDate.
    if (ItauNumber(detail::CutText(linha, 296, 6)) == 0) t.DataCredito = DateTime();
    else t.DataCredito = detail::ParseDate(Kind::Date6, detail::Cut(linha, 296, 6));
    // The columns at 111 serve only as a test here; the value assigned is the occurrence date the
    // title already holds. Unlike the credit date, the write-off date is not reset when the field
    // is empty, so an earlier value stays.
    if (ItauNumber(detail::CutText(linha, 111, 6)) != 0) t.DataBaixa = t.DataOcorrencia;
}

// The account is matched against the right-hand digits of ours. The inscription is the first
// detail's: a file of a header and a trailer names none, and the beneficiary's stays.
void ItauCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // The mark "1" in the first column is the one kItauRegistros400 uses for a detail. Without
    // this test, a trailer in second place would have its columns read as an inscription.
    const bool detalhe = detail::Cut(linha2, 1, 1) == "1";
    // Only type 1 is a person; any other value, a blank one included, is treated as a company.
    const bool fisica = ItauNumber(detail::CutText(linha2, 2, 2)) == 1;
    // The inscription's field covers columns 4 to 17, fourteen digits for a company. A person's
    // eleven are aligned to the right of it, so they start at 4 + 14 - 11 = 7, and cutting there
    // leaves out the three filling digits in front.
    const std::string inscricao = detalhe ? Trim(fisica ? detail::CutText(linha2, 7, 11) : detail::CutText(linha2, 4, 14)) : "";
    // The check comes before the early return below, so it also runs when the beneficiary is not
    // to be taken from the file. It gets the agency and account from the header and an empty
    // inscription when there is no detail.
    banco.ConferirDadosRetorno({h.agencia, h.conta, false, inscricao});
    // With this option off, the new beneficiary is left untouched.
    if (!banco.Boleto().LeCedenteRetorno) return;
    if (detalhe) {
        novo.SetTipoInscricao(fisica ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
        novo.SetCNPJCPF(inscricao);
    }
    // These values come from the header, so they are set even when the file has no detail to give
    // the type and inscription.
    novo.Nome = h.nomeEmpresa;
    novo.SetAgencia(h.agencia);
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
}

// The record descriptions, the list of records and the layout below refer to one another by
// address. They therefore need to live as long as the program and to be declared in this order,
// each before the one that points to it.
const layout::Record<RetornoHeader> kItauHeader400Record{"header de retorno", 400, kItauHeader400, false};
const layout::Record<RetornoDetalhe> kItauDetalhe400Record{"detalhe de retorno", 400, kItauDetalhe400, false, true};
// A line with "1" in column 1 is read through the detail record, and ItauPasso400 handles what
// plain fields cannot express. Another kind of detail would need its own entry here, with its
// mark, and a larger array size.
const std::array<layout::RetornoRegistro, 1> kItauRegistros400{{
    {.pos = 1, .marca = "1", .record = &kItauDetalhe400Record, .passo = &ItauPasso400},
}};
// Gathers what LerRetorno400 passes to the engine: the line length, the header, the details and
// the handler that checks and fills the beneficiary. The length of 400 must agree with the one
// given in both records.
const layout::RetornoLayout kItauLayout400{.length = 400,
                                           .header = &kItauHeader400Record,
                                           .detalhes = kItauRegistros400,
                                           .cedente = &ItauCedente400,
                                           .outroBanco = &layout::OutroBancoComEspaco};

// The CNAB 240 return is the common one but for the account's digit, which the
// bank writes at 72 after a blank, as its remittance does.
void ItauCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // The common handler runs first so that the digit set below is the one that stays. The digit
    // is the 14th character of the account block: twelve for the account, a blank, then the digit.
    // With the block starting at column 59, as in the remittance's file header, this is 59 + 13 =
    // 72.
    layout::Cedente240(banco, h, linha2, novo);
    // cut by characters: each is one byte of the file
    if (banco.Boleto().LeCedenteRetorno) novo.ContaDigito = Utf8Copy(h.conta, 14, 1);
}
// The layout is built on the first call and kept, so it does not depend on the order in which the
// program's static objects are initialised. The reference returned stays valid until the program
// ends.
const layout::RetornoLayout& ItauRetorno240() {
    static const layout::RetornoLayout l = [] {
        // This is a copy, so replacing the beneficiary handler affects Itaú alone and leaves the
        // common CNAB 240 layout as it was for other banks.
        layout::RetornoLayout r = layout::Retorno240();
        r.cedente = &ItauCedente240;
        return r;
    }();
    return l;
}

} // namespace

// The tables are constants with static storage, so the result can refer to them for as long as it
// lives.
CodeTables TQkBancoItau::TabelasRetorno() {
    CodeTables t;
    // The order matters: the codes of CNAB 400 alone, those of CNAB 240 alone, then those of both.
    // Swapping the first two would make code 07 or 94 known in the wrong layout.
    t.retorno = {kItauRetorno400, kItauRetorno240, kItauRetornoComum};
    t.motivos = kItauMotivos;
    return t;
}

std::string TQkBancoItau::DescricaoCanalLiquidacao(std::string_view codigo) {
    // A field of blanks is trimmed to an empty text, which matches no row and so gives an empty
    // description.
    const std::string c = Trim(codigo);
    for (const CanalLiquidacao& canal : kItauCanais)
        if (SameText(canal.codigo, c)) return std::string(canal.texto);
    return {};
}

std::string TQkBancoItau::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // The kind is mapped first, because the refused carnê entry's reasons are filed under the
    // refused entry. ItauPasso400 reaches this override through the base class, once for each
    // reason it finds in the line.
    return MotivoTextOuOutros(Codigos.motivos, ListaDeMotivosItau(tipo), motivo);
}

// The column where segment P writes the carteira, three characters wide. The CNAB 400 step does
// not ask for it and cuts the carteira at 83 itself.
int TQkBancoItau::PosicaoCarteiraRetorno() const { return 38; }
// segment T holds the nosso número where segment P writes it, after the carteira
int TQkBancoItau::PosicaoNossoNumeroRetorno() const {
    // The carteira takes columns 38 to 40, so the eight digits start at 38 + 3 = 41 and the check
    // digit follows at 49. Any other layout keeps the base class's position, though ItauPasso400
    // cuts at 63 directly.
    return LayoutArquivo() == TQkLayoutRemessa::c240 ? 41 : TQkBancoClass::PosicaoNossoNumeroRetorno();
}

// Both readers hand the file to the same engine routine and differ only in the layout they pass,
// so a change in how a record is read belongs in the layout's tables and handlers.
void TQkBancoItau::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kItauLayout400); }
// The CNAB 240 layout is fetched through its function because it is assembled from the common one
// on first use.
void TQkBancoItau::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, ItauRetorno240()); }

} // namespace qk::boleto
