/*
 * Defines the bank numbered 237, Bradesco: the occurrence and reason codes it writes and reads,
 * how its nosso número and free field are composed, and which CNAB layouts it handles. The codes
 * sit in constant tables, and the constructor attaches them to Codigos; the factory row builds the
 * bank object. Much of the logic is in free functions that take the bank as a parameter, and the
 * class's methods are often thin calls to them. LayoutArquivo() picks the CNAB 240 or CNAB 400
 * form. The digit's text is taken from CalcDigito.Remainder, so that sum has to be computed
 * beforehand.
 */
#include "boleto/banks/Bradesco/BancoBradesco.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Bradesco/BancoBradesco240.h"
#include "boleto/banks/FamiliaBradesco400.h"
#include "boleto/cnab/Cnab240.h"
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

// Remittance codes, kind to code, per layout; any other kind writes "01".
constexpr std::array<OcorrenciaRow, 9> kBradescoRemessa400{{
    {K::RemessaProtestoFinsFalimentares, "03", {}},
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaCancelarInstrucaoProtesto, "19", {}},
    {K::RemessaAlterarValorTitulo, "20", {}},
    {K::RemessaTransferenciaCarteira, "23", {}},
    {K::RemessaDevTransferenciaCarteira, "24", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
}};
// One kind can have different codes in the two layouts: RemessaCancelarInstrucaoProtesto is "11"
// here and "19" in CNAB 400. One code can also stand for two kinds: "07" is
// RemessaConcederDesconto here and RemessaAlterarControleParticipante there. A row therefore can't
// be copied from one table to the other without checking its code for that layout. The third
// field, the text, stays empty in the remittance tables; only the return tables fill it.
constexpr std::array<OcorrenciaRow, 9> kBradescoRemessa240{{
    {K::RemessaConcederDesconto, "07", {}},
    {K::RemessaCancelarDesconto, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
    {K::RemessaDispensarJuros, "13", {}},
    {K::RemessaDispensarCobrancaDeMulta, "15", {}},
    {K::RemessaAlterarNomeEnderecoSacado, "31", {}},
    {K::RemessaNegativacaoSemProtesto, "45", {}},
    {K::RemessaBaixaTituloNegativadoSemProtesto, "46", {}},
}};
// Remittance codes read back, the same for both layouts: not the inverse of the
// tables above (20 reads "Remessa Registrar"; 22, 68 and 69 are written "01").
// Cresol SC-RS reads these back too, with its own protest cancellation codes.
constexpr std::array<OcorrenciaRow, 9> kBradescoRemessaLidaComum{{
    {K::RemessaProtestoFinsFalimentares, "03", {}},
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaTransfCessaoCreditoIDProd10, "22", {}},
    {K::RemessaTransferenciaCarteira, "23", {}},
    {K::RemessaDevTransferenciaCarteira, "24", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaAcertarRateioCredito, "68", {}},
    {K::RemessaCancelarRateioCredito, "69", {}},
}};
// These two rows stay out of the common ones because RemessaLidaComumBradesco() hands the common
// rows out alone. Moving them there would give code 18 and code 19 to a bank that brings its own
// codes for cancelling a protest.
constexpr std::array<OcorrenciaRow, 2> kBradescoProtestoLido{{
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaCancelarInstrucaoProtesto, "19", {}},
}};
// The slots are, in order, the CNAB 400 rows, the CNAB 240 rows, the rows common to both, and then
// kRemessaPadrao twice. The protest rows fill both of the first two slots, so 18 and 19 give the
// same kind in either layout. The table has static storage because RemessaLidaBradesco() returns a
// reference to it.
constexpr OcorrenciaTable kBradescoRemessaLidaTable{kBradescoProtestoLido, kBradescoProtestoLido, kBradescoRemessaLidaComum,
                                                     kRemessaPadrao, kRemessaPadrao};

// Several of these codes belong to another kind in CNAB 400, so a return must be read with the
// table of its own layout. Code "15" is RetornoBaixadoFrancoPagamento here but
// RetornoLiquidadoEmCartorio there, and "27" is RetornoRecebimentoInstrucaoAlterarDados here but
// RetornoBaixaRejeitada there. The text repeats the code at its start, so a changed code has to be
// changed in both fields.
constexpr std::array<OcorrenciaRow, 30> kBradescoRetorno240{{
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira/Entrada"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-Transferência de Carteira/Baixa"},
    {K::RetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {K::RetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {K::RetornoBaixadoFrancoPagamento, "15", "15-Franco de Pagamento"},
    {K::RetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {K::RetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {K::RetornoComandoRecusado, "26", "26-Instrução Rejeitada"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {K::RetornoAcertoDadosRateioCredito, "33", "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {K::RetornoCancelamentoDadosRateio, "34", "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {K::RetornoConfirmacaoEmailSMS, "36", "36-Confirmação de Envio de E-mail/SMS"},
    {K::RetornoEmailSMSRejeitado, "37", "37-Envio de E-mail/SMS Rejeitado"},
    {K::RetornoAlterarPrazoLimiteRecebimento, "38", "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {K::RetornoDispensarPrazoLimiteRecebimento, "39", "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {K::RetornoAlteracaoSeuNumero, "40", "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {K::RetornoAcertoControleParticipante, "41", "41-Confirmação da Alteração do Número Controle do Participante"},
    {K::RetornoRecebimentoInstrucaoAlterarNomeSacado, "42", "42-Confirmação da Alteração dos Dados do Pagador"},
    {K::RetornoAlterarSacadorAvalista, "43", "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {K::RetornoChequeDevolvido, "44", "44-Título Pago com Cheque Devolvido"},
    {K::RetornoChequeCompensado, "45", "45-Título Pago com Cheque Compensado"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
    {K::RetornoProtestoImediatoFalencia, "47", "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {K::RemessaTransferenciaCarteira, "48", "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {K::RetornoTipoCobrancaAlterado, "49", "49-Alteração de Contrato de Cobrança"},
    {K::RetornoChequePendenteCompensacao, "50", "50-Título Pago com Cheque Pendente de Liquidação"},
    {K::RetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Pagador"},
    {K::RetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA não Reconhecido pelo Pagador"},
    {K::RetornoTituloDDARecusadoCIP, "53", "53-Título DDA recusado pela CIP"},
    {K::RetornoBaixaTituloNegativadoSemProtesto, "54", "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
}};
// The row count is part of the type. An eighteenth row without raising the 17 does not compile,
// but removing a row without lowering it does, and leaves a blank row at the end.
// RetornoAcertoControleParticipante shows why this table is separate: it is "21" here and "41" in
// CNAB 240.
constexpr std::array<OcorrenciaRow, 17> kBradescoRetorno400{{
    {K::RetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Agência"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {K::RetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
    {K::RetornoAcertoDepositaria, "18", "18-Acerto de Depositária"},
    {K::RetornoAcertoControleParticipante, "21", "21-Acerto do Controle do Participante"},
    {K::RetornoTituloPagamentoCancelado, "22", "22-Titulo com Pagamento Cancelado"},
    {K::RetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada Rejeitada por CEP Irregular"},
    {K::RetornoProtestoImediatoFalencia, "25", "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {K::RetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {K::RetornoComandoRecusado, "32", "32-Instrução Rejeitada"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "33", "33-Confirmação Pedido Alteração Outros Dados"},
    {K::RetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
    {K::RetornoEstornoPagamento, "40", "40-Estorno de Pagamento"},
    {K::RetornoTituloSustadoJudicialmente, "55", "55-Sustado Judicial"},
    {K::RetornoAcertoDadosRateioCredito, "68", "68-Acerto dos Dados do Rateio de Crédito"},
    {K::RetornoCancelamentoDadosRateio, "69", "69-Cancelamento dos Dados do Rateio"},
    {K::RetornoConfirmacaoPedidoExclNegativacao, "74", "74-Confirmação Pedido de Exclusão de Negatativação"},
}};
// Codes that mean the same in both layouts. None of them appears in the CNAB 400 or CNAB 240
// return table, so a code's kind does not depend on which table is searched first; keep it so when
// adding a row. A kind, however, may have two codes: RetornoRecebimentoInstrucaoSustarProtesto is
// "20" here and also "46" in CNAB 240, so going from kind to code is not unique in that layout.
constexpr std::array<OcorrenciaRow, 17> kBradescoRetornoComum{{
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {K::RetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {K::RetornoTituloEmSer, "11", "11-Em Ser - Arquivo de Títulos Pendentes"},
    {K::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após baixa ou Título não registrado"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Entrada do Título em Cartório"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de tarifas/custas"},
    {K::RetornoOcorrenciasDoSacado, "29", "29-Ocorrências do Pagador"},
    {K::RetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {K::RetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
    {K::RetornoConfirmacaoRecebPedidoNegativacao, "73", "73-Confirmação Recebimento Pedido de Negativação"},
}};

// The reasons of the returned kinds, by kind and reason code.
constexpr std::array<MotivoRow, 268> kMotivos{{
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "01"}, "01-Código do Banco inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "04"}, "04-Código de ocorrência não permitida para a carteira"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "05"}, "05-Código de ocorrência não numérico"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "08"}, "08-Nosso número inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "15"}, "15-Características da cobrança incompatíveis"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "16"}, "16-Data de vencimento inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "17"}, "17-Data de vencimento anterior à data de emissão"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "18"}, "18-Vencimento fora do prazo de operação"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "24"}, "24-Data de emissão inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "26"}, "26-Código de juros de mora inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "27"}, "27-Valor/taxa de juros de mora inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "28"}, "28-Código do desconto inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "29"}, "29-Valor do desconto maior ou igual ao valor do título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "30"}, "30-Desconto a conceder não confere"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "31"}, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "32"}, "32-Valor do IOF inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "33"}, "33-Valor do abatimento inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "34"}, "34-Valor do abatimento maior ou igual ao valor do título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "39"}, "39-Pedido de protesto não permitido para o título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "40"}, "40-Título com ordem de protesto emitida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "42"}, "42-Código para baixa/devolução inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "46"}, "46-Tipo/número de inscrição do pagador inválidos"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "48"}, "48-CEP inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "53"}, "53-Tipo/número de inscrição do sacador/avalista inválidos"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "54"}, "54-Sacador/avalista não informado"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "57"}, "57-Código da multa inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "58"}, "58-Data da multa inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "60"}, "60-Movimento para título não cadastrado"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "79"}, "79-Data de juros de mora inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "80"}, "80-Data do desconto inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "85"}, "85-Título com pagamento vinculado"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "88"}, "88-E-mail do pagador não lido no prazo de 5 dias"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "91"}, "91-E-mail/número do celular do pagador não recebido"},
    {{K::RetornoBaixadoInstAgencia, "00"}, "00-Baixado conforme instrucoes na agencia"},
    {{K::RetornoBaixadoInstAgencia, "14"}, "14-Título protestado"},
    {{K::RetornoBaixadoInstAgencia, "15"}, "15-Título baixado por ter sido pago com cheque"},
    {{K::RetornoBaixadoInstAgencia, "16"}, "16-Título baixado por determinação judicial"},
    {{K::RetornoBaixadoInstAgencia, "20"}, "20-Título baixado e transferido para desconto"},
    {{K::RetornoBaixadoViaArquivo, "00"}, "00-Ocorrencia aceita"},
    {{K::RetornoBaixadoViaArquivo, "10"}, "10=Baixa comandada pelo cliente"},
    {{K::RetornoBaixaRejeitada, "04"}, "04-Código de ocorrência não permitida para a carteira"},
    {{K::RetornoBaixaRejeitada, "07"}, "07-Agência/conta/dígito inválido"},
    {{K::RetornoBaixaRejeitada, "08"}, "08-Nosso número inválido"},
    {{K::RetornoBaixaRejeitada, "10"}, "10-Carteira inválida"},
    {{K::RetornoBaixaRejeitada, "15"}, "15-Características da cobrança incompatíveis"},
    {{K::RetornoBaixaRejeitada, "40"}, "40-Título com ordem de protesto emitida"},
    {{K::RetornoBaixaRejeitada, "42"}, "42-Código para baixa/devolução inválido"},
    {{K::RetornoBaixaRejeitada, "60"}, "60-Movimento para título não cadastrado"},
    {{K::RetornoBaixaRejeitada, "77"}, "77-Transferência para desconto não permitida para a carteira do título"},
    {{K::RetornoBaixaRejeitada, "85"}, "85-Título com pagamento vinculado"},
    {{K::RetornoComandoRecusado, "01"}, "01-Código do Banco inválido"},
    {{K::RetornoComandoRecusado, "02"}, "02-Código do registro detalhe inválido"},
    {{K::RetornoComandoRecusado, "04"}, "04-Código de ocorrência não permitida para a carteira"},
    {{K::RetornoComandoRecusado, "05"}, "05-Código de ocorrência não numérico"},
    {{K::RetornoComandoRecusado, "07"}, "07-Agência/conta/dígito inválido"},
    {{K::RetornoComandoRecusado, "08"}, "08-Nosso número inválido"},
    {{K::RetornoComandoRecusado, "10"}, "10-Carteira inválida"},
    {{K::RetornoComandoRecusado, "15"}, "15-Características da cobrança incompatíveis"},
    {{K::RetornoComandoRecusado, "16"}, "16-Data de vencimento inválida"},
    {{K::RetornoComandoRecusado, "17"}, "17-Data de vencimento anterior à data de emissão"},
    {{K::RetornoComandoRecusado, "18"}, "18-Vencimento fora do prazo de operação"},
    {{K::RetornoComandoRecusado, "20"}, "20-Valor do título inválido"},
    {{K::RetornoComandoRecusado, "21"}, "21-Espécie do título inválida"},
    {{K::RetornoComandoRecusado, "22"}, "22-Espécie não permitida para a carteira"},
    {{K::RetornoComandoRecusado, "24"}, "24-Data de emissão inválida"},
    {{K::RetornoComandoRecusado, "28"}, "28-Código do desconto inválido"},
    {{K::RetornoComandoRecusado, "29"}, "29-Valor do desconto maior ou igual ao valor do título"},
    {{K::RetornoComandoRecusado, "30"}, "30-Desconto a conceder não confere"},
    {{K::RetornoComandoRecusado, "31"}, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {{K::RetornoComandoRecusado, "33"}, "33-Valor do abatimento inválido"},
    {{K::RetornoComandoRecusado, "34"}, "34-Valor do abatimento maior ou igual ao valor do título"},
    {{K::RetornoComandoRecusado, "36"}, "36-Concessão de abatimento já existente"},
    {{K::RetornoComandoRecusado, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoComandoRecusado, "39"}, "39-Pedido de protesto não permitido para o título"},
    {{K::RetornoComandoRecusado, "40"}, "40-Título com ordem de protesto emitida"},
    {{K::RetornoComandoRecusado, "41"}, "41-Pedido de cancelamento/sustação para título sem instrução de protesto"},
    {{K::RetornoComandoRecusado, "42"}, "42-Código para baixa/devolução inválido"},
    {{K::RetornoComandoRecusado, "45"}, "45-Nome do pagador não informado"},
    {{K::RetornoComandoRecusado, "46"}, "46-Tipo/número de inscrição do pagador inválidos"},
    {{K::RetornoComandoRecusado, "47"}, "47-Endereço do pagador não informado"},
    {{K::RetornoComandoRecusado, "48"}, "48-CEP inválido"},
    {{K::RetornoComandoRecusado, "50"}, "50-CEP irregular - banco correspondente"},
    {{K::RetornoComandoRecusado, "53"}, "53-Tipo/número de inscrição do sacador/avalista inválidos"},
    {{K::RetornoComandoRecusado, "60"}, "60-Movimento para título não cadastrado"},
    {{K::RetornoComandoRecusado, "85"}, "85-Título com pagamento vinculado"},
    {{K::RetornoComandoRecusado, "86"}, "86-Seu número inválido"},
    {{K::RetornoComandoRecusado, "94"}, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {{K::RetornoDebitoTarifas, "02"}, "02-Tarifa de permanência título cadastrado"},
    {{K::RetornoDebitoTarifas, "03"}, "03-Tarifa de sustação/exclusão de negativação"},
    {{K::RetornoDebitoTarifas, "04"}, "04-Tarifa de protesto"},
    {{K::RetornoDebitoTarifas, "05"}, "05-Tarifa de outras instruções"},
    {{K::RetornoDebitoTarifas, "06"}, "06-Tarifa de outras ocorrências"},
    {{K::RetornoDebitoTarifas, "08"}, "08-Custas de protesto"},
    {{K::RetornoDebitoTarifas, "12"}, "12-Tarifa de registro"},
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa título pago no Bradesco"},
    {{K::RetornoDebitoTarifas, "14"}, "14-Tarifa título pago compensação"},
    {{K::RetornoDebitoTarifas, "15"}, "15-Tarifa título baixado não pago"},
    {{K::RetornoDebitoTarifas, "16"}, "16-Tarifa alteração de vencimento"},
    {{K::RetornoDebitoTarifas, "17"}, "17-Tarifa concessão de abatimento"},
    {{K::RetornoDebitoTarifas, "18"}, "18-Tarifa cancelamento de abatimento"},
    {{K::RetornoDebitoTarifas, "19"}, "19-Tarifa concessão de desconto"},
    {{K::RetornoDebitoTarifas, "20"}, "20-Tarifa cancelamento de desconto"},
    {{K::RetornoDebitoTarifas, "21"}, "21-Tarifa título pago nos terminais de autoatendimento"},
    {{K::RetornoDebitoTarifas, "22"}, "22-Tarifa título pago pela internet"},
    {{K::RetornoDebitoTarifas, "23"}, "23-Tarifa título pago no terminal gerencial de serviços"},
    {{K::RetornoDebitoTarifas, "24"}, "24-Tarifa título pago no Pag-Contas"},
    {{K::RetornoDebitoTarifas, "25"}, "25-Tarifa título pago pelo telefone"},
    {{K::RetornoDebitoTarifas, "26"}, "26-Tarifa título com débito de postagem"},
    {{K::RetornoDebitoTarifas, "27"}, "27-Tarifa impressão de títulos pendentes"},
    {{K::RetornoDebitoTarifas, "28"}, "28-Tarifa título pago no BDN"},
    {{K::RetornoDebitoTarifas, "29"}, "29-Tarifa título pago no terminal multifunção"},
    {{K::RetornoDebitoTarifas, "30"}, "30-Impressão de títulos baixados"},
    {{K::RetornoDebitoTarifas, "31"}, "31-Impressão de títulos pagos"},
    {{K::RetornoDebitoTarifas, "32"}, "32-Tarifa título pago no Pagfor"},
    {{K::RetornoDebitoTarifas, "33"}, "33-Tarifa reg/pagto no guichê de caixa"},
    {{K::RetornoDebitoTarifas, "34"}, "34-Tarifa título pago na retaguarda"},
    {{K::RetornoDebitoTarifas, "35"}, "35-Tarifa título pago no subcentro"},
    {{K::RetornoDebitoTarifas, "36"}, "36-Tarifa título pago com cartão de crédito"},
    {{K::RetornoDebitoTarifas, "37"}, "37-Tarifa título pago na compensação eletrônica"},
    {{K::RetornoDebitoTarifas, "38"}, "38-Tarifa título baixado por pagamento em cartório"},
    {{K::RetornoDebitoTarifas, "39"}, "39-Tarifa título baixado por acerto do banco"},
    {{K::RetornoDebitoTarifas, "40"}, "40-Baixa de registro em duplicidade"},
    {{K::RetornoDebitoTarifas, "41"}, "41-Tarifa título baixado por decurso de prazo"},
    {{K::RetornoDebitoTarifas, "42"}, "42-Tarifa título baixado judicialmente"},
    {{K::RetornoDebitoTarifas, "43"}, "43-Tarifa título baixado via remessa"},
    {{K::RetornoDebitoTarifas, "44"}, "44-Tarifa título baixado por rastreamento"},
    {{K::RetornoDebitoTarifas, "45"}, "45-Tarifa título baixado conforme pedido"},
    {{K::RetornoDebitoTarifas, "46"}, "46-Tarifa título baixado protestado"},
    {{K::RetornoDebitoTarifas, "47"}, "47-Tarifa título baixado para devolução"},
    {{K::RetornoDebitoTarifas, "48"}, "48-Tarifa título baixado franco de pagamento"},
    {{K::RetornoDebitoTarifas, "49"}, "49-Tarifa título baixado sustado judicialmente"},
    {{K::RetornoDebitoTarifas, "50"}, "50-Tarifa título baixado sem remessa"},
    {{K::RetornoDebitoTarifas, "51"}, "51-Tarifa título baixado por transferência de carteira"},
    {{K::RetornoDebitoTarifas, "52"}, "52-Tarifa de envio de aviso ao pagador"},
    {{K::RetornoDebitoTarifas, "53"}, "53-Tarifa de e-mail ao pagador"},
    {{K::RetornoDebitoTarifas, "54"}, "54-Tarifa de SMS ao pagador"},
    {{K::RetornoDebitoTarifas, "55"}, "55-Tarifa de reemissão de bloqueto"},
    {{K::RetornoDebitoTarifas, "56"}, "56-Tarifa de segunda via de bloqueto"},
    {{K::RetornoDebitoTarifas, "57"}, "57-Tarifa de alteração de seu número"},
    {{K::RetornoDebitoTarifas, "58"}, "58-Tarifa de alteração de dados do pagador"},
    {{K::RetornoDebitoTarifas, "59"}, "59-Tarifa de alteração de outros dados"},
    {{K::RetornoDebitoTarifas, "60"}, "60-Tarifa de entrada do título em cartório"},
    {{K::RetornoDebitoTarifas, "61"}, "61-Tarifa de sustação de protesto"},
    {{K::RetornoDebitoTarifas, "62"}, "62-Tarifa de retirada de cartório"},
    {{K::RetornoDebitoTarifas, "63"}, "63-Tarifa de protesto para fins falimentares"},
    {{K::RetornoDebitoTarifas, "64"}, "64-Tarifa de negativação"},
    {{K::RetornoDebitoTarifas, "65"}, "65-Tarifa de exclusão de negativação"},
    {{K::RetornoDebitoTarifas, "66"}, "66-Tarifa de manutenção de título vencido"},
    {{K::RetornoDebitoTarifas, "67"}, "67-Tarifa de débito automático agendado"},
    {{K::RetornoDebitoTarifas, "68"}, "68-Tarifa de rateio de crédito"},
    {{K::RetornoDebitoTarifas, "69"}, "69-Tarifa de cancelamento de rateio de crédito"},
    {{K::RetornoDebitoTarifas, "70"}, "70-Tarifa de título em ser"},
    {{K::RetornoDebitoTarifas, "71"}, "71-Tarifa de arquivo de retorno"},
    {{K::RetornoDebitoTarifas, "72"}, "72-Tarifa de transmissão de arquivo"},
    {{K::RetornoDebitoTarifas, "73"}, "73-Tarifa de registro on-line"},
    {{K::RetornoDebitoTarifas, "74"}, "74-Tarifa de título DDA"},
    {{K::RetornoDebitoTarifas, "75"}, "75-Tarifa de título DDA recusado"},
    {{K::RetornoDebitoTarifas, "76"}, "76-Tarifa de título pago no correspondente"},
    {{K::RetornoDebitoTarifas, "77"}, "77-Tarifa de título pago na lotérica"},
    {{K::RetornoDebitoTarifas, "78"}, "78-Tarifa de título pago nos Correios"},
    {{K::RetornoDebitoTarifas, "79"}, "79-Tarifa de título pago por débito em conta"},
    {{K::RetornoDebitoTarifas, "80"}, "80-Tarifa de título pago com cheque"},
    {{K::RetornoDebitoTarifas, "81"}, "81-Tarifa de cheque devolvido"},
    {{K::RetornoDebitoTarifas, "82"}, "82-Tarifa de título pago após o vencimento"},
    {{K::RetornoDebitoTarifas, "83"}, "83-Tarifa de título pago antes do vencimento"},
    {{K::RetornoDebitoTarifas, "84"}, "84-Tarifa de título pago com valor divergente"},
    {{K::RetornoDebitoTarifas, "85"}, "85-Tarifa de baixa por pagamento vinculado"},
    {{K::RetornoDebitoTarifas, "86"}, "86-Tarifa de emissão de carnê"},
    {{K::RetornoDebitoTarifas, "87"}, "87-Tarifa de postagem de carnê"},
    {{K::RetornoDebitoTarifas, "88"}, "88-Tarifa de impressão de relatório"},
    {{K::RetornoDebitoTarifas, "89"}, "89-Tarifa de consulta de título"},
    {{K::RetornoDebitoTarifas, "90"}, "90-Tarifa de alteração do prazo limite de recebimento"},
    {{K::RetornoDebitoTarifas, "91"}, "91-Tarifa de dispensa do prazo limite de recebimento"},
    {{K::RetornoDebitoTarifas, "92"}, "92-Tarifa de alteração de sacador/avalista"},
    {{K::RetornoDebitoTarifas, "93"}, "93-Tarifa de instrução de protesto"},
    {{K::RetornoDebitoTarifas, "94"}, "94-Tarifa de cancelamento de instrução"},
    {{K::RetornoDebitoTarifas, "95"}, "95-Tarifa de título transferido de carteira"},
    {{K::RetornoDebitoTarifas, "96"}, "96-Tarifa de título devolvido ao beneficiário"},
    {{K::RetornoDebitoTarifas, "97"}, "97-Tarifa de custódia de título"},
    {{K::RetornoDebitoTarifas, "98"}, "98-Tarifa de cobrança de título vinculado"},
    {{K::RetornoDebitoTarifas, "99"}, "99-Tarifa de cobrança de título caucionado"},
    {{K::RetornoDebitoTarifas, "100"}, "100-Tarifa de cobrança de título descontado"},
    {{K::RetornoDebitoTarifas, "101"}, "101-Tarifa de cobrança escritural"},
    {{K::RetornoDebitoTarifas, "102"}, "102-Tarifa de cobrança com registro"},
    {{K::RetornoDebitoTarifas, "103"}, "103-Tarifa de cobrança sem registro"},
    {{K::RetornoDebitoTarifas, "104"}, "104-Tarifa de registro por arquivo"},
    {{K::RetornoDebitoTarifas, "105"}, "105-Tarifa de registro na agência"},
    {{K::RetornoDebitoTarifas, "106"}, "106-Tarifa de liquidação por arquivo"},
    {{K::RetornoDebitoTarifas, "107"}, "107-Tarifa de liquidação na agência"},
    {{K::RetornoDebitoTarifas, "110"}, "110-Tarifa reg/pagto Bradesco Expresso"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "81"}, "81-Tentativas esgotadas, baixado"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "82"}, "82-Tentativas esgotadas, pendente"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "83"}, "83-Cancelado pelo pagador e mantido pendente, conforme negociação"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "84"}, "84-Cancelado pelo pagador e baixado, conforme negociação"},
    {{K::RetornoEntradaRejeitaCEPIrregular, "48"}, "48-CEP invalido"},
    {{K::RetornoLiquidado, "00"}, "00-Titulo pago com dinheiro"},
    {{K::RetornoLiquidado, "15"}, "15-Titulo pago com cheque"},
    {{K::RetornoLiquidado, "42"}, "42-Rateio nao efetuado"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "00"}, "00-Pago com dinheiro"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "15"}, "15-Pago com cheque"},
    {{K::RetornoLiquidadoEmCartorio, "00"}, "00-Pago com dinheiro"},
    {{K::RetornoLiquidadoEmCartorio, "15"}, "15-Pago com cheque"},
    {{K::RetornoOcorrenciasDoSacado, "78"}, "78-Pagador alega que faturamento é indevido"},
    {{K::RetornoOcorrenciasDoSacado, "116"}, "116-Sacado aceita/reconhece o faturamento"},
    {{K::RetornoRegistroConfirmado, "00"}, "00-Ocorrencia aceita"},
    {{K::RetornoRegistroConfirmado, "01"}, "01-Código do Banco inválido"},
    {{K::RetornoRegistroConfirmado, "04"}, "04-Código de ocorrência não permitida para a carteira"},
    {{K::RetornoRegistroConfirmado, "15"}, "15-Características da cobrança incompatíveis"},
    {{K::RetornoRegistroConfirmado, "17"}, "17-Data de vencimento anterior à data de emissão"},
    {{K::RetornoRegistroConfirmado, "21"}, "21-Espécie do título inválida"},
    {{K::RetornoRegistroConfirmado, "24"}, "24-Data de emissão inválida"},
    {{K::RetornoRegistroConfirmado, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoRegistroConfirmado, "39"}, "39-Pedido de protesto não permitido para o título"},
    {{K::RetornoRegistroConfirmado, "43"}, "43-Prazo para baixa/devolução inválido"},
    {{K::RetornoRegistroConfirmado, "45"}, "45-Nome do pagador não informado"},
    {{K::RetornoRegistroConfirmado, "46"}, "46-Tipo/número de inscrição do pagador inválidos"},
    {{K::RetornoRegistroConfirmado, "47"}, "47-Endereço do pagador não informado"},
    {{K::RetornoRegistroConfirmado, "48"}, "48-CEP inválido"},
    {{K::RetornoRegistroConfirmado, "50"}, "50-CEP irregular - banco correspondente"},
    {{K::RetornoRegistroConfirmado, "53"}, "53-Tipo/número de inscrição do sacador/avalista inválidos"},
    {{K::RetornoRegistroConfirmado, "54"}, "54-Sacador/avalista não informado"},
    {{K::RetornoRegistroConfirmado, "67"}, "67-Débito automático agendado"},
    {{K::RetornoRegistroConfirmado, "68"}, "68-Débito não agendado - erro nos dados da remessa"},
    {{K::RetornoRegistroConfirmado, "69"}, "69-Débito não agendado - pagador não consta do cadastro de autorizante"},
    {{K::RetornoRegistroConfirmado, "70"}, "70-Débito não agendado - beneficiário não autorizado pelo pagador"},
    {{K::RetornoRegistroConfirmado, "71"}, "71-Débito não agendado - beneficiário não participa da modalidade débito automático"},
    {{K::RetornoRegistroConfirmado, "72"}, "72-Débito não agendado - Código de moeda diferente de R$"},
    {{K::RetornoRegistroConfirmado, "73"}, "73-Débito não agendado - data de vencimento inválida"},
    {{K::RetornoRegistroConfirmado, "75"}, "75-Débito não agendado - tipo/número de inscrição do debitado inválido"},
    {{K::RetornoRegistroConfirmado, "76"}, "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {{K::RetornoRegistroConfirmado, "86"}, "86-Seu número inválido"},
    {{K::RetornoRegistroConfirmado, "89"}, "89-E-mail do pagador não enviado - título com débito automático"},
    {{K::RetornoRegistroConfirmado, "90"}, "90-E-mail do pagador não enviado - título de cobrança sem registro"},
    {{K::RetornoRegistroRecusado, "02"}, "02-Codigo do registro detalhe invalido"},
    {{K::RetornoRegistroRecusado, "03"}, "03-Codigo da ocorrencia invalido"},
    {{K::RetornoRegistroRecusado, "04"}, "04-Codigo de ocorrencia nao permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "05"}, "05-Codigo de ocorrencia nao numerico"},
    {{K::RetornoRegistroRecusado, "07"}, "Agencia/conta/digito invalido"},
    {{K::RetornoRegistroRecusado, "08"}, "Nosso numero invalido"},
    {{K::RetornoRegistroRecusado, "09"}, "Nosso numero duplicado"},
    {{K::RetornoRegistroRecusado, "10"}, "Carteira invalida"},
    {{K::RetornoRegistroRecusado, "13"}, "Identificacao da emissao do bloqueto invalida"},
    {{K::RetornoRegistroRecusado, "16"}, "Data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "18"}, "Vencimento fora do prazo de operacao"},
    {{K::RetornoRegistroRecusado, "20"}, "Valor do titulo invalido"},
    {{K::RetornoRegistroRecusado, "21"}, "Especie do titulo invalida"},
    {{K::RetornoRegistroRecusado, "22"}, "Especie nao permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "24"}, "Data de emissao invalida"},
    {{K::RetornoRegistroRecusado, "28"}, "Codigo do desconto invalido"},
    {{K::RetornoRegistroRecusado, "38"}, "Prazo para protesto invalido"},
    {{K::RetornoRegistroRecusado, "44"}, "Codigo da moeda invalido"},
    {{K::RetornoRegistroRecusado, "45"}, "Nome do pagador nao informado"},
    {{K::RetornoRegistroRecusado, "46"}, "Tipo/numero de inscricao do pagador invalidos"},
    {{K::RetornoRegistroRecusado, "47"}, "Endereco do pagador nao informado"},
    {{K::RetornoRegistroRecusado, "48"}, "CEP invalido"},
    {{K::RetornoRegistroRecusado, "50"}, "CEP irregular - banco correspondente"},
    {{K::RetornoRegistroRecusado, "63"}, "Entrada para titulo ja cadastrado"},
    {{K::RetornoRegistroRecusado, "65"}, "Limite excedido"},
    {{K::RetornoRegistroRecusado, "66"}, "Numero de autorizacao inexistente"},
    {{K::RetornoRegistroRecusado, "68"}, "Debito nao agendado - erro nos dados da remessa"},
    {{K::RetornoRegistroRecusado, "69"}, "Debito nao agendado - pagador nao consta do cadastro de autorizante"},
    {{K::RetornoRegistroRecusado, "70"}, "Debito nao agendado - beneficiario nao autorizado pelo pagador"},
    {{K::RetornoRegistroRecusado, "71"}, "Debito nao agendado - beneficiario nao participa da modalidade debito automatico"},
    {{K::RetornoRegistroRecusado, "72"}, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {{K::RetornoRegistroRecusado, "73"}, "Debito nao agendado - data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "74"}, "Debito nao agendado - conforme seu pedido, titulo nao registrado"},
    {{K::RetornoRegistroRecusado, "75"}, "Debito nao agendado - tipo/numero de inscricao do debitado invalido"},
}};


// The digit of a nosso número by the remainder of its sum: 0 reads "0", 1 reads "P".
constexpr std::array<RestoDigito, 2> kBradescoRestoDigito{{{0, "0"}, {1, "P"}}};


// A named array with static storage, because the factory row takes its .necessidades from it and
// lasts as long as the program. Anything more the beneficiary must supply for this bank is added
// here, not in the row.
constexpr NecessidadeBanco kNecessidadesBradesco[] = {kCodigoEmpresa};
} // namespace


// The records of one title in CNAB 400. The detail has no condition, while the message record has
// the .quando of kMensagemDoTitulo400, so it depends on the title. The detail is listed before the
// message that goes with it, and the layout itself comes from bradesco400, not from this bank
// alone.
constexpr layout::Registro400 kBradescoTitulo[] = {
    {.registro = {.base = bradesco400::kDetalhe}},
    // lines 2 to 5 of the message, upper-cased as the detail
    {.registro = {.base = layout::cnab400::kMensagem, .nome = "mensagem"}, .quando = layout::kMensagemDoTitulo400.quando},
};
// Only .titulo is set; the other members of Registros400 keep their defaults, so this bank adds
// nothing of its own to them. The constant is a static member because the class's table is chosen
// through it, as the template argument in the next statement.
constexpr layout::Registros400 TQkBancoBradesco::kRegistros400{.titulo = kBradescoTitulo};
// Instantiates the table for this bank in this translation unit. It has to come after the
// definition of kRegistros400, whose value is needed as a constant when the template is
// instantiated.
template const layout::Tabela400 layout::kTabela400<TQkBancoBradesco::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBradesco{
    .tipo = TQkTipoCobranca::cobBradesco, .numero = 237, .make = &Fabrica<TQkBancoBradesco>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .nomeNaTela = "Bradesco",
    .necessidades = kNecessidadesBradesco, .convenioNoCodigo = true, .especies400 = kEspeciesCnab400,
    .especies240 = kEspeciesCnab240,
    .tamanhoConta = 7, .tamanhoCarteira = 2};

// The base constructor runs first with origem, so the assignments in the body replace what it set.
// They are fixed facts of the bank and do not depend on the beneficiary or on a title, which the
// methods read later, at each call.
TQkBancoBradesco::TQkBancoBradesco(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    // Segments exist only in CNAB 240, so this setting has no meaning for a CNAB 400 file. Sempre
    // makes segment R independent of what the title contains.
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    // The check digit of the bank code, which in full reads 237-2. The 237 itself is in the
    // factory row, so the two have to be kept in step.
    Digito = 2;
    Nome = "BRADESCO";
    // The same 11 is written out as a literal in NossoNumeroRemessaZerado, for its string of
    // zeros, and in NossoNumeroBradesco240, as the width of the number. Changing it here alone
    // would leave those two with the old width.
    TamanhoMaximoNossoNum = 11;
    // CNAB 240 versions the file and the batch separately, in the header of each, which is why
    // this value and the next differ. Moving to another edition of the layout means checking both.
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    // Kept as text so that the leading zero is not lost; as a number, 06250 would come out as 6250
    // and no longer fill five positions.
    DensidadeGravacao = "06250";
    MultiplicadorFinalNN = 7;
    IdentificacaoSistema = "MX";
    // The three assignments from here on attach the code tables. The tables have static storage,
    // so whatever Codigos keeps of them, copy or view, remains valid for the life of the bank
    // object. The table for reading a remittance back is not among them:
    // CodOcorrenciaRemessaToTipo fetches that one itself through RemessaLidaBradesco().
    Codigos.remessa = RemessaBradesco();
    Codigos.retorno = RetornoBradesco();
    // CodigoMotivoRejeicaoDescricao reads the reasons through this member and not from kMotivos
    // directly, so a class that assigned another table here would also change the texts that
    // method gives.
    Codigos.motivos = kMotivos;
}

// The table for writing: from an occurrence kind to the code the file carries. It is not for
// reading, which has its own table in RemessaLidaBradesco(). The result is a reference to a
// constant with static storage, so callers may keep it.
const OcorrenciaTable& RemessaBradesco() {
    // The third slot, for rows common to both layouts, is empty because the bank's own remittance
    // codes are listed per layout. The last two hold the standard rows, which cover kinds the
    // bank's tables do not list.
    static constexpr OcorrenciaTable kTabela{kBradescoRemessa400, kBradescoRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    return kTabela;
}

// Gives the bare CNAB 400 rows, without kRemessaPadrao. A caller that builds its own table from
// them has to add the standard rows itself, as RemessaBradesco() does, or the kinds found only
// there are missing.
std::span<const OcorrenciaRow> RemessaBradesco400() { return kBradescoRemessa400; }
// Serves the direction from code to kind, with the same protest and common rows for CNAB 400 and
// CNAB 240.
const OcorrenciaTable& RemessaLidaBradesco() { return kBradescoRemessaLidaTable; }
// Leaves out codes 18 and 19 as well as the standard rows, so on its own this span is not enough
// to read a Bradesco remittance. Use RemessaLidaBradesco() for that.
std::span<const OcorrenciaRow> RemessaLidaComumBradesco() { return kBradescoRemessaLidaComum; }

// The table for return files, in which each row has a kind, a code and the text to show. The
// constructor places it in Codigos.retorno.
const OcorrenciaTable& RetornoBradesco() {
    // Unlike the remittance tables, this one names no standard rows and leaves the remaining slots
    // at their defaults. A return code the bank uses must therefore be in one of these three
    // tables, such as "06" in the common one for RetornoLiquidado.
    static constexpr OcorrenciaTable kTabela{kBradescoRetorno400, kBradescoRetorno240, kBradescoRetornoComum};
    return kTabela;
}

// Turns the remainder of a modulo 11 sum into the single character printed after the nosso número.
// The expected range is 0 to 10. It needs no bank object, so code that already has a remainder can
// use it directly.
std::string DigitoNossoNumeroBradesco(int resto) {
    // The table holds just the two remainders for which the subtraction would not give one digit:
    // 11 - 0 is 11 and 11 - 1 is 10. They become "0" and "P". The result is text and not a number
    // because of the "P", so code that takes the digit must accept a letter.
    const std::string_view d = codes::Column(resto, kBradescoRestoDigito, &RestoDigito::digito);
    // An empty column means the remainder has no row in the table, and the digit is what is
    // missing to 11. Remainder 2 gives "9", remainder 3 gives "8" and remainder 10 gives "1", so
    // from 2 to 10 the result is one character long.
    return d.empty() ? std::to_string(11 - resto) : std::string(d);
}

// Computes no sum of its own: it reads the remainder that the last calculation left in CalcDigito.
// Called before one, or after one made for another number, it would give the digit of that earlier
// state. To get the digit of a title, go through CalcularDigitoNossoNumero, as the other functions
// here do.
std::string TQkBancoBradesco::TextoDigitoNossoNumero() { return DigitoNossoNumeroBradesco(CalcDigito.Remainder); }

// Checks the carteira and then lets the bank write the free field, the part of the barcode that
// each bank lays out for itself. The order of the fields is in kBradescoCampoLivre; here is only
// the rule that the title must satisfy first. Any bank object can be passed in, so banks with the
// same free field can share it.
std::string CampoLivreBradesco(const TQkTitulo& t, TQkBancoClass& banco) {
    // The length is tested as well as the digits, because "9" and "009" consist of digits too and
    // would not fit a carteira of two. The value is neither trimmed nor padded, so "09" passes
    // while "9" and " 9" throw, and the message names the title and quotes the value. The same
    // length stands in the factory row as .tamanhoCarteira, so change both together.
    if (t.Carteira().size() != 2 || !IsDigits(t.Carteira()))
        throw std::runtime_error(NomeDoTitulo(t) + ": Carteira inválida: \"" + t.Carteira() +
                                 "\" (são 2 dígitos)");
    // Reached only with a carteira of exactly two digits. The other parts of the free field are
    // not checked here.
    return banco.EscreveCampoLivre(kBradescoCampoLivre, t);
}


// The form shown to people, not the one written to a file: carteira, slash, number, hyphen, digit.
// Carteira "09", number "12345678901" and digit "P" read "09/12345678901-P".
std::string TextoNossoNumeroBradesco(TQkBancoClass& banco, const TQkTitulo& t) {
    // The carteira and number are used just as the title holds them, with no check or padding, so
    // a title without a number would show nothing between the slash and the hyphen. The digit is
    // computed anew at each call, which is why the bank is taken by non-const reference.
    return t.Carteira() + "/" + t.NossoNumero() + "-" + banco.CalcularDigitoNossoNumero(t);
}

// A variant of the number and digit for a remittance that also treats a number equal to zero as
// not yet given when the bank issues the boleto. It is not interchangeable with
// TQkBancoBradesco::NossoNumeroRemessa, which tests only for an empty number and then writes zeros
// if the bank issues.
NossoNumeroDigito NossoNumeroRemessaZerado(TQkBancoClass& banco, const TQkTitulo& t) {
    // An empty number is settled before looking at who issues the boleto: it stays empty, with "0"
    // as its digit, and no digit is calculated.
    if (t.NossoNumero().empty()) return {"", "0"};
    int64_t n = 0;
    // Punctuation is dropped before parsing, so "000.000-00" counts as zero. A text that does not
    // parse is handled like zero. The issuer is tested first, so when the beneficiary issues the
    // boleto a number of zeros is kept and gets its calculated digit below.
    if (banco.Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite &&
        (!TryParseInt(OnlyDigits(t.NossoNumero()), n) || n == 0))
        return {std::string(11, '0'), "0"};
    // The number goes out as the title has it, punctuation included, since OnlyDigits was applied
    // only for the test above.
    return {t.NossoNumero(), banco.CalcularDigitoNossoNumero(t)};
}

// Passes itself as the bank, so the shared function works with this object's own settings and
// overrides. It throws for a carteira that is not two digits, so callers must be ready for an
// exception.
std::string TQkBancoBradesco::CampoLivre(const TQkTitulo& t) {
    return CampoLivreBradesco(t, *this);
}

// Builds the identification used in segment P of CNAB 240, where the carteira is part of the
// number field. The widths 3 + 5 + 11 make 19 positions, and the digit goes apart in one more. The
// labels given to Fit name the segment and the field being fitted.
NossoNumeroDigito NossoNumeroBradesco240(TQkBancoClass& banco, const TQkTitulo& t) {
    // The carteira is fitted as a number in 3 positions although the bank uses 2 digits, and the
    // five zeros separate it from the number. The carteira is trimmed here, unlike in
    // CampoLivreBradesco, which refuses spaces. The digit is fitted as Text because it can be the
    // letter "P"; as a Number that value would not be valid.
    return {layout::detail::Fit("segmento P", "carteira", layout::Kind::Number, 3, Trim(t.Carteira())) + "00000" +
                layout::detail::Fit("segmento P", "nosso numero", layout::Kind::Number, 11, t.NossoNumero()),
            layout::detail::Fit("segmento P", "digito do nosso numero", layout::Kind::Text, 1,
                                banco.CalcularDigitoNossoNumero(t))};
}

// One door for both layouts: CNAB 400 writes the number and its digit (zeros
// for one the bank numbers), segment P the carteira, zeros, number and digit.
NossoNumeroDigito TQkBancoBradesco::NossoNumeroRemessa(const TQkTitulo& t) {
    // This test comes first because segment P needs the composed field in all cases. The handling
    // of an empty number below applies only when the layout is not CNAB 240.
    if (LayoutArquivo() == TQkLayoutRemessa::c240) return NossoNumeroBradesco240(*this, t);
    if (t.NossoNumero().empty()) {
        // Zeros leave the numbering to the bank. Their count comes from TamanhoMaximoNossoNumero,
        // which is given the carteira and the agreement, instead of a literal. With a width of 11
        // the result is "00000000000" and "0", and no digit is calculated, as there is no number
        // to take it from.
        if (Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite)
            return {std::string(TamanhoMaximoNossoNumero(t.Carteira(), t.NossoNumero(), Cedente().Convenio), '0'),
                    "0"};
        // The beneficiary issues the boleto but has given no number. The field is left empty
        // instead of zeroed, so this case can still be told apart from the one in which the bank
        // does the numbering.
        return {"", "0"};
    }
    // Any number that is not empty comes here, whoever issues the boleto, and keeps the form it
    // has in the title. The digit is calculated from the title again, not read from a stored one.
    return {t.NossoNumero(), CalcularDigitoNossoNumero(t)};
}

// An unlisted reason keeps its whole code: reason 123 reads "123 - Outros Motivos".
std::string TQkBancoBradesco::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // The kind is part of the key because the same reason code has other meanings elsewhere: 15 is
    // "15-Título protestado" for no kind here, but it is a payment by cheque under
    // RetornoLiquidado and a tariff under RetornoDebitoTarifas. A number without its kind can't be
    // described.
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}

// Reads a remittance code back into a kind. The argument is a number, while the tables store codes
// as text.
OccurrenceKind TQkBancoBradesco::CodOcorrenciaRemessaToTipo(int codigo) const {
    // TwoDigits restores the leading zero that the number lost: 7 must be looked up as "07", which
    // gives RemessaAlterarControleParticipante. A code with no row gives RemessaRegistrar, so the
    // result does not show whether the code was really known or the default was used.
    return KindOfCode(RemessaLidaBradesco(), LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

// The digit in the text comes from this object's own calculation, since the shared function
// receives the bank itself.
std::string TQkBancoBradesco::TextoNossoNumero(const TQkTitulo& t) { return TextoNossoNumeroBradesco(*this, t); }

// Chooses the protest code for CNAB 240. A title with protest days takes the code that the bank
// object derives from its type of days; otherwise the code is "3". As a free function it also
// works for other bank classes.
std::string CodigoProtestoBradesco240(const TQkBancoClass& banco, const TQkTitulo& t) {
    // The days are tested first, so CodigoTipoDiasProtesto is consulted only for a title that has
    // them, and the "3" never depends on the bank passed in.
    return t.ProtestoComDias() ? banco.CodigoTipoDiasProtesto(t) : "3";
}
// Const, like the function it calls: choosing the code changes neither the bank nor the title,
// unlike the nosso número functions, which need a bank they may change.
std::string TQkBancoBradesco::CodigoProtesto240(const TQkTitulo& t) const { return CodigoProtestoBradesco240(*this, t); }

// Chooses the code of the fine. Only a positive fine marked as a fixed value is decided here; the
// remaining cases go to the base class, so a change to its rule also reaches this bank.
std::string CodigoMultaBradesco240(const TQkBancoClass& banco, const TQkTitulo& t) {
    // Both conditions are needed for "1": PercentualMulta 2 with MultaValorFixo set gives it,
    // while 0 with the flag set goes to the base rule. The name TQkBancoClass:: calls the base
    // version directly. An ordinary virtual call would arrive at the override below, which calls
    // this function again, and the two would go round without end.
    return t.PercentualMulta > 0 && t.MultaValorFixo ? "1" : banco.TQkBancoClass::TextoCodigoMulta(t);
}
// The override and the shared function depend on each other: this one passes the object in, and
// the function must go back to the base class by its qualified name, never to this method.
std::string TQkBancoBradesco::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoMultaBradesco240(*this, t); }

} // namespace qk::boleto
