// HSBC's return codes and texts, and its CNAB 400 (CSB and CNR) and CNAB 240 return files.

#include "boleto/banks/HSBC/BancoHSBC.h"

#include "boleto/Boleto.h"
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

// The codes HSBC adds to the common CNAB 400 ones, which it reads in both
// layouts (16, a cheque not yet cleared, is no settlement there either).
constexpr auto kHsbcRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoLiquidadoPorConta, "31", "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"},
    {K::RetornoLiquidadoSemRegistro, "38", "38-Liquidação de título não registrado - em dinheiro"},
});
// Serves the reading of codes, in CodOcorrenciaToTipo, while TabelaRetorno gives out the same HSBC
// rows over the plain kRetornoPadrao400. Both layouts are given the same common list here, so a
// code has the same kind in a 400 and in a 240 file. A change meant for reading alone belongs
// here; a row added to kHsbcRetorno reaches both tables.
constexpr OcorrenciaTable kHsbcLidos{
    .comum = kHsbcRetorno, .padrao400 = kRetornoPadrao400Lido, .padrao240 = kRetornoPadrao400Lido};

// The reasons of the returned kinds, by kind and reason code, as the bank words them.
constexpr auto kHsbcMotivos = JuntarLinhas(JuntarLinhas(kMotivosEntradaConfirmadaHSBC, kMotivosHSBCUnicred400),
                                           std::to_array<MotivoRow>({
    {{K::RetornoRegistroConfirmado, "86"}, "86-Seu número do documento inválido"},
    {{K::RetornoRegistroConfirmado, "89"}, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {{K::RetornoRegistroConfirmado, "90"}, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {{K::RetornoRegistroRecusado, "07"}, "Agencia\\Conta\\Digito invalido"},
    {{K::RetornoRegistroRecusado, "08"}, "Nosso numero invalido"},
    {{K::RetornoRegistroRecusado, "09"}, "Nosso numero duplicado"},
    {{K::RetornoRegistroRecusado, "10"}, "Carteira invalida"},
    {{K::RetornoRegistroRecusado, "13"}, "Idetificacao da emissao do boleto invalida"},
    {{K::RetornoRegistroRecusado, "16"}, "Data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "18"}, "Vencimento fora do prazo de operacao"},
    {{K::RetornoRegistroRecusado, "20"}, "Valor do titulo invalido"},
    {{K::RetornoRegistroRecusado, "21"}, "Especie do titulo invalida"},
    {{K::RetornoRegistroRecusado, "22"}, "Especie nao permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "24"}, "Data de emissao invalida"},
    {{K::RetornoRegistroRecusado, "28"}, "Codigo de desconto invalido"},
    {{K::RetornoRegistroRecusado, "38"}, "Prazo para protesto invalido"},
    {{K::RetornoRegistroRecusado, "44"}, "Agencia cedente nao prevista"},
    {{K::RetornoRegistroRecusado, "45"}, "Nome cedente nao informado"},
    {{K::RetornoRegistroRecusado, "46"}, "Tipo/numero inscricao sacado invalido"},
    {{K::RetornoRegistroRecusado, "47"}, "Endereco sacado nao informado"},
    {{K::RetornoRegistroRecusado, "48"}, "CEP invalido"},
    {{K::RetornoRegistroRecusado, "50"}, "CEP irregular - Banco correspondente"},
    {{K::RetornoRegistroRecusado, "63"}, "Entrada para titulo ja cadastrado"},
    {{K::RetornoRegistroRecusado, "65"}, "Limite excedido"},
    {{K::RetornoRegistroRecusado, "66"}, "Numero autorizacao inexistente"},
    {{K::RetornoRegistroRecusado, "68"}, "Debito nao agendado - Erro nos dados da remessa"},
    {{K::RetornoRegistroRecusado, "69"}, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {{K::RetornoRegistroRecusado, "70"}, "Debito nao agendado - Cedente nao autorizado pelo sacado"},
    {{K::RetornoRegistroRecusado, "71"}, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {{K::RetornoRegistroRecusado, "72"}, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {{K::RetornoRegistroRecusado, "73"}, "Debito nao agendado - Data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "74"}, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {{K::RetornoRegistroRecusado, "75"}, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "26"}, "26-Código de juros de mora inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "27"}, "27-Valor/taxa de juros de mora inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "28"}, "28-Código de desconto inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "32"}, "32-Valor do IOF inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "46"}, "46-Tipo/número de inscrição do sacado inválidos"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "48"}, "48-Cep Inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "53"}, "53-Tipo/Número de inscrição do sacador/avalista inválidos"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "54"}, "54-Sacador/avalista não informado"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "57"}, "57-Código da multa inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "58"}, "58-Data da multa inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "79"}, "79-Data de Juros de mora Inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "80"}, "80-Data do desconto inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "88"}, "88-E-mail Sacado não lido no prazo 5 dias"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "91"}, "91-E-mail sacado não recebido"},
    {{K::RetornoBaixadoInstAgencia, "00"}, "00-Baixado conforme instrucoes na agencia"},
    {{K::RetornoBaixadoInstAgencia, "14"}, "14-Titulo protestado"},
    {{K::RetornoBaixadoInstAgencia, "15"}, "15-Titulo excluido"},
    {{K::RetornoBaixadoInstAgencia, "16"}, "16-Titulo baixado pelo banco por decurso de prazo"},
    {{K::RetornoBaixadoInstAgencia, "20"}, "20-Titulo baixado e transferido para desconto"},
    {{K::RetornoBaixaRejeitada, "42"}, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {{K::RetornoBaixaRejeitada, "77"}, "77-Transferencia para desconto nao permitido para a carteira"},
    {{K::RetornoComandoRecusado, "01"}, "01-Código do Banco inválido"},
    {{K::RetornoComandoRecusado, "02"}, "02-Código do registro detalhe inválido"},
    {{K::RetornoComandoRecusado, "04"}, "04-Código de ocorrência não permitido para a carteira"},
    {{K::RetornoComandoRecusado, "05"}, "05-Código de ocorrência não numérico"},
    {{K::RetornoComandoRecusado, "07"}, "07-Agência/Conta/dígito inválidos"},
    {{K::RetornoComandoRecusado, "08"}, "08-Nosso número inválido"},
    {{K::RetornoComandoRecusado, "10"}, "10-Carteira inválida"},
    {{K::RetornoComandoRecusado, "15"}, "15-Características da cobrança incompatíveis"},
    {{K::RetornoComandoRecusado, "16"}, "16-Data de vencimento inválida"},
    {{K::RetornoComandoRecusado, "17"}, "17-Data de vencimento anterior a data de emissão"},
    {{K::RetornoComandoRecusado, "18"}, "18-Vencimento fora do prazo de operação"},
    {{K::RetornoComandoRecusado, "20"}, "20-Valor do título inválido"},
    {{K::RetornoComandoRecusado, "21"}, "21-Espécie do Título inválida"},
    {{K::RetornoComandoRecusado, "22"}, "22-Espécie não permitida para a carteira"},
    {{K::RetornoComandoRecusado, "24"}, "24-Data de emissão inválida"},
    {{K::RetornoComandoRecusado, "28"}, "28-Código de desconto via Telebradesco inválido"},
    {{K::RetornoComandoRecusado, "29"}, "29-Valor do desconto maior/igual ao valor do Título"},
    {{K::RetornoComandoRecusado, "30"}, "30-Desconto a conceder não confere"},
    {{K::RetornoComandoRecusado, "31"}, "31-Concessão de desconto - Já existe desconto anterior"},
    {{K::RetornoComandoRecusado, "33"}, "33-Valor do abatimento inválido"},
    {{K::RetornoComandoRecusado, "34"}, "34-Valor do abatimento maior/igual ao valor do Título"},
    {{K::RetornoComandoRecusado, "36"}, "36-Concessão abatimento - Já existe abatimento anterior"},
    {{K::RetornoComandoRecusado, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoComandoRecusado, "39"}, "39-Pedido de protesto não permitido para o Título"},
    {{K::RetornoComandoRecusado, "40"}, "40-Título com ordem de protesto emitido"},
    {{K::RetornoComandoRecusado, "41"}, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {{K::RetornoComandoRecusado, "42"}, "42-Código para baixa/devolução inválido"},
    {{K::RetornoComandoRecusado, "45"}, "45-Nome do Sacado não informado"},
    {{K::RetornoComandoRecusado, "46"}, "46-Tipo/número de inscrição do Sacado inválidos"},
    {{K::RetornoComandoRecusado, "47"}, "47-Endereço do Sacado não informado"},
    {{K::RetornoComandoRecusado, "48"}, "48-CEP Inválido"},
    {{K::RetornoComandoRecusado, "50"}, "50-CEP referente a um Banco correspondente"},
    {{K::RetornoComandoRecusado, "53"}, "53-Tipo de inscrição do sacador avalista inválidos"},
    {{K::RetornoComandoRecusado, "60"}, "60-Movimento para Título não cadastrado"},
    {{K::RetornoComandoRecusado, "85"}, "85-Título com pagamento vinculado"},
    {{K::RetornoComandoRecusado, "86"}, "86-Seu número inválido"},
    {{K::RetornoComandoRecusado, "94"}, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {{K::RetornoDebitoTarifas, "02"}, "02-Tarifa de permanência título cadastrado"},
    {{K::RetornoDebitoTarifas, "03"}, "03-Tarifa de sustação"},
    {{K::RetornoDebitoTarifas, "04"}, "04-Tarifa de protesto"},
    {{K::RetornoDebitoTarifas, "05"}, "05-Tarifa de outras instrucoes"},
    {{K::RetornoDebitoTarifas, "06"}, "06-Tarifa de outras ocorrências"},
    {{K::RetornoDebitoTarifas, "08"}, "08-Custas de protesto"},
    {{K::RetornoDebitoTarifas, "12"}, "12-Tarifa de registro"},
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa titulo pago no Bradesco"},
    {{K::RetornoDebitoTarifas, "14"}, "14-Tarifa titulo pago compensacao"},
    {{K::RetornoDebitoTarifas, "15"}, "15-Tarifa título baixado não pago"},
    {{K::RetornoDebitoTarifas, "16"}, "16-Tarifa alteracao de vencimento"},
    {{K::RetornoDebitoTarifas, "17"}, "17-Tarifa concessão abatimento"},
    {{K::RetornoDebitoTarifas, "18"}, "18-Tarifa cancelamento de abatimento"},
    {{K::RetornoDebitoTarifas, "19"}, "19-Tarifa concessão desconto"},
    {{K::RetornoDebitoTarifas, "20"}, "20-Tarifa cancelamento desconto"},
    {{K::RetornoDebitoTarifas, "21"}, "21-Tarifa título pago cics"},
    {{K::RetornoDebitoTarifas, "22"}, "22-Tarifa título pago Internet"},
    {{K::RetornoDebitoTarifas, "23"}, "23-Tarifa título pago term. gerencial serviços"},
    {{K::RetornoDebitoTarifas, "24"}, "24-Tarifa título pago Pág-Contas"},
    {{K::RetornoDebitoTarifas, "25"}, "25-Tarifa título pago Fone Fácil"},
    {{K::RetornoDebitoTarifas, "26"}, "26-Tarifa título Déb. Postagem"},
    {{K::RetornoDebitoTarifas, "27"}, "27-Tarifa impressão de títulos pendentes"},
    {{K::RetornoDebitoTarifas, "28"}, "28-Tarifa título pago BDN"},
    {{K::RetornoDebitoTarifas, "29"}, "29-Tarifa título pago Term. Multi Funcao"},
    {{K::RetornoDebitoTarifas, "30"}, "30-Impressão de títulos baixados"},
    {{K::RetornoDebitoTarifas, "31"}, "31-Impressão de títulos pagos"},
    {{K::RetornoDebitoTarifas, "32"}, "32-Tarifa título pago Pagfor"},
    {{K::RetornoDebitoTarifas, "33"}, "33-Tarifa reg/pgto – guichê caixa"},
    {{K::RetornoDebitoTarifas, "34"}, "34-Tarifa título pago retaguarda"},
    {{K::RetornoDebitoTarifas, "35"}, "35-Tarifa título pago Subcentro"},
    {{K::RetornoDebitoTarifas, "36"}, "36-Tarifa título pago Cartao de Credito"},
    {{K::RetornoDebitoTarifas, "37"}, "37-Tarifa título pago Comp Eletrônica"},
    {{K::RetornoDebitoTarifas, "38"}, "38-Tarifa título Baix. Pg. Cartorio"},
    {{K::RetornoDebitoTarifas, "39"}, "39-Tarifa título baixado acerto BCO"},
    {{K::RetornoDebitoTarifas, "40"}, "40-Baixa registro em duplicidade"},
    {{K::RetornoDebitoTarifas, "41"}, "41-Tarifa título baixado decurso prazo"},
    {{K::RetornoDebitoTarifas, "42"}, "42-Tarifa título baixado Judicialmente"},
    {{K::RetornoDebitoTarifas, "43"}, "43-Tarifa título baixado via remessa"},
    {{K::RetornoDebitoTarifas, "44"}, "44-Tarifa título baixado rastreamento"},
    {{K::RetornoDebitoTarifas, "45"}, "45-Tarifa título baixado conf. Pedido"},
    {{K::RetornoDebitoTarifas, "46"}, "46-Tarifa título baixado protestado"},
    {{K::RetornoDebitoTarifas, "47"}, "47-Tarifa título baixado p/ devolucao"},
    {{K::RetornoDebitoTarifas, "48"}, "48-Tarifa título baixado franco pagto"},
    {{K::RetornoDebitoTarifas, "49"}, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {{K::RetornoDebitoTarifas, "50"}, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {{K::RetornoDebitoTarifas, "51"}, "51-Tarifa título transferido desconto"},
    {{K::RetornoDebitoTarifas, "52"}, "52-Cobrado baixa manual"},
    {{K::RetornoDebitoTarifas, "53"}, "53-Baixa por acerto cliente"},
    {{K::RetornoDebitoTarifas, "54"}, "54-Tarifa baixa por contabilidade"},
    {{K::RetornoDebitoTarifas, "55"}, "55-BIFAX"},
    {{K::RetornoDebitoTarifas, "56"}, "56-Consulta informações via internet"},
    {{K::RetornoDebitoTarifas, "57"}, "57-Arquivo retorno via internet"},
    {{K::RetornoDebitoTarifas, "58"}, "58-Tarifa emissão Papeleta"},
    {{K::RetornoDebitoTarifas, "59"}, "59-Tarifa fornec papeleta semi preenchida"},
    {{K::RetornoDebitoTarifas, "60"}, "60-Acondicionador de papeletas (RPB)S"},
    {{K::RetornoDebitoTarifas, "61"}, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {{K::RetornoDebitoTarifas, "62"}, "62-Papeleta formulário branco"},
    {{K::RetornoDebitoTarifas, "63"}, "63-Formulário A4 serrilhado"},
    {{K::RetornoDebitoTarifas, "64"}, "64-Fornecimento de softwares transmiss"},
    {{K::RetornoDebitoTarifas, "65"}, "65-Fornecimento de softwares consulta"},
    {{K::RetornoDebitoTarifas, "66"}, "66-Fornecimento Micro Completo"},
    {{K::RetornoDebitoTarifas, "67"}, "67-Fornecimento MODEN"},
    {{K::RetornoDebitoTarifas, "68"}, "68-Fornecimento de máquina FAX"},
    {{K::RetornoDebitoTarifas, "69"}, "69-Fornecimento de maquinas oticas"},
    {{K::RetornoDebitoTarifas, "70"}, "70-Fornecimento de Impressoras"},
    {{K::RetornoDebitoTarifas, "71"}, "71-Reativação de título"},
    {{K::RetornoDebitoTarifas, "72"}, "72-Alteração de produto negociado"},
    {{K::RetornoDebitoTarifas, "73"}, "73-Tarifa emissao de contra recibo"},
    {{K::RetornoDebitoTarifas, "74"}, "74-Tarifa emissao 2ª via papeleta"},
    {{K::RetornoDebitoTarifas, "75"}, "75-Tarifa regravação arquivo retorno"},
    {{K::RetornoDebitoTarifas, "76"}, "76-Arq. Títulos a vencer mensal"},
    {{K::RetornoDebitoTarifas, "77"}, "77-Listagem auxiliar de crédito"},
    {{K::RetornoDebitoTarifas, "78"}, "78-Tarifa cadastro cartela instrução permanente"},
    {{K::RetornoDebitoTarifas, "79"}, "79-Canalização de Crédito"},
    {{K::RetornoDebitoTarifas, "80"}, "80-Cadastro de Mensagem Fixa"},
    {{K::RetornoDebitoTarifas, "81"}, "81-Tarifa reapresentação automática título"},
    {{K::RetornoDebitoTarifas, "82"}, "82-Tarifa registro título déb. Automático"},
    {{K::RetornoDebitoTarifas, "83"}, "83-Tarifa Rateio de Crédito"},
    {{K::RetornoDebitoTarifas, "84"}, "84-Emissão papeleta sem valor"},
    {{K::RetornoDebitoTarifas, "85"}, "85-Sem uso"},
    {{K::RetornoDebitoTarifas, "86"}, "86-Cadastro de reembolso de diferença"},
    {{K::RetornoDebitoTarifas, "87"}, "87-Relatório fluxo de pagto"},
    {{K::RetornoDebitoTarifas, "88"}, "88-Emissão Extrato mov. Carteira"},
    {{K::RetornoDebitoTarifas, "89"}, "89-Mensagem campo local de pagto"},
    {{K::RetornoDebitoTarifas, "90"}, "90-Cadastro Concessionária serv. Publ."},
    {{K::RetornoDebitoTarifas, "91"}, "91-Classif. Extrato Conta Corrente"},
    {{K::RetornoDebitoTarifas, "92"}, "92-Contabilidade especial"},
    {{K::RetornoDebitoTarifas, "93"}, "93-Realimentação pagto"},
    {{K::RetornoDebitoTarifas, "94"}, "94-Repasse de Créditos"},
    {{K::RetornoDebitoTarifas, "95"}, "95-Tarifa reg. pagto Banco Postal"},
    {{K::RetornoDebitoTarifas, "96"}, "96-Tarifa reg. Pagto outras mídias"},
    {{K::RetornoDebitoTarifas, "97"}, "97-Tarifa Reg/Pagto – Net Empresa"},
    {{K::RetornoDebitoTarifas, "98"}, "98-Tarifa título pago vencido"},
    {{K::RetornoDebitoTarifas, "99"}, "99-TR Tít. Baixado por decurso prazo"},
    {{K::RetornoDebitoTarifas, "100"}, "100-Arquivo Retorno Antecipado"},
    {{K::RetornoDebitoTarifas, "101"}, "101-Arq retorno Hora/Hora"},
    {{K::RetornoDebitoTarifas, "102"}, "102-TR. Agendamento Déb Aut"},
    {{K::RetornoDebitoTarifas, "103"}, "103-TR. Tentativa cons Déb Aut"},
    {{K::RetornoDebitoTarifas, "104"}, "104-TR Crédito on-line"},
    {{K::RetornoDebitoTarifas, "105"}, "105-TR. Agendamento rat. Crédito"},
    {{K::RetornoDebitoTarifas, "106"}, "106-TR Emissão aviso rateio"},
    {{K::RetornoDebitoTarifas, "107"}, "107-Extrato de protesto"},
    {{K::RetornoDebitoTarifas, "110"}, "110-Tarifa reg/pagto Bradesco Expresso"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "81"}, "81-Tentativas esgotadas, baixado"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "82"}, "82-Tentativas esgotadas, pendente"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "83"}, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "84"}, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {{K::RetornoEntradaRejeitaCEPIrregular, "48"}, "48-CEP invalido"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "00"}, "00-Pago com dinheiro"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "15"}, "15-Pago com cheque"},
    {{K::RetornoOcorrenciasDoSacado, "78"}, "78-Sacado alega que faturamento e indevido"},
    {{K::RetornoOcorrenciasDoSacado, "116"}, "116-Sacado aceita/reconhece o faturamento"},
}));

// The callers choose the fallback with care: in the checks below the file's value falls back to -1
// and the beneficiary's to 0, so a code or account unreadable on both sides does not pass as
// equal.
int64_t HsbcNumberOr(const std::string& s, int64_t fallback) { return detail::NumberOr(s, fallback); }

// A mismatch named with both values, as the bank's messages give them.
std::string HsbcDiferente(std::string_view campo, const std::string& informado, const std::string& esperado) {
    // The order of the arguments matters, since both are plain strings: "Informado" is the value
    // set in the beneficiary and "Esperado" the one found in the file. With "Agencia", "0123" and
    // "0456" the text says that the agency is invalid, then after a blank line "Informado = 0123"
    // and "Esperado = 0456".
    return std::string(campo) + " do arquivo inválido\r\n\r\nInformado = " + informado + "\r\nEsperado = " + esperado;
}

// ---- CNAB 400 ----

constexpr auto kHsbcHeader400Rows = std::to_array<HF>({
    // the product: "COBRANCA CNR" or CSB's
    QK_RETORNO_HEADER_TEXT("servico", 12, 15, versao),
    QK_RETORNO_HEADER_TEXT("agencia", 28, 4, agencia),
    QK_RETORNO_HEADER_TEXT("conta", 38, 5, conta),
    QK_RETORNO_HEADER("digito da conta", 43, 2, Kind::Text, contaDigito),
    QK_RETORNO_HEADER("codigo do beneficiario", 109, 11, Kind::Text, codigoEmpresa),
    QK_RETORNO_HEADER_DATE("data do credito", 120, Kind::Date6, dataCredito),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 389, 5, numeroArquivo),
});
// Joins the shared CNAB 400 header and the rows above at compile time. The result is an array of
// fields, which the CNR header below copies and alters, so a change made here reaches both
// products.
constexpr auto kHsbcHeader400 = layout::Overlay<layout::retorno400::kHeader, kHsbcHeader400Rows>();

// Positions count from 1, as in the bank's layouts. Columns 38 to 62 are skipped because
// HsbcPasso400 cuts them itself, and for CSB alone: a CNR line has its seu número elsewhere. The
// reasons take columns 319 to 328, room for five codes of two digits.
constexpr auto kHsbcDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_SKIP(38, 25),
    QK_RETORNO_SKIP(215, 13),
    QK_RETORNO_SKIP(280, 13),
    QK_RETORNO_TEXT("aceite", 295, 1, d.aceite = v),
    QK_RETORNO_CODES("motivos", 319, 10, d.motivos = v),
});
// One field list serves CSB and CNR. What differs between their details is cut from the line in
// HsbcPasso400, so a column that only one product has should be read there and not be added to
// these rows.
constexpr auto kHsbcDetalhe400 = layout::Overlay<layout::retorno400::kDetalhe, kHsbcDetalhe400Rows>();

// Fills in what the shared field list cannot, since the two products keep the same data in
// different columns. It works on the raw line, so it does not depend on the fields already read
// into the detail.
void HsbcPasso400(RetornoDetalhe& d, std::string_view linha, bool cnr) {
    // The título has to exist before this step runs, as the pointer is followed without a test.
    TQkTitulo& t = *d.titulo;
    // CNR gives six characters, columns 117 to 122, and CSB gives 25, columns 38 to 62.
    t.SeuNumero = cnr ? detail::CutText(linha, 117, 6) : detail::CutText(linha, 38, 25);
    t.SetCarteira(detail::CutText(linha, 108, 1));
    // CNR has 13 characters in columns 63 to 75, CSB has 11 in columns 127 to 137. Cutting one
    // product by the other's columns would still give text, just not the number of this título, so
    // the flag has to agree with the file.
    t.SetNossoNumero(cnr ? detail::CutText(linha, 63, 13) : detail::CutText(linha, 127, 11));
    // In CNR the credit date comes with each detail, in columns 83 to 88, because the header has
    // none. The six digits are first read as a number: "000000" gives 0 and blanks give the
    // fallback 0, so in both cases the date stays as it was and nothing is parsed, while "010124"
    // gives 10124 and is parsed.
    if (cnr && HsbcNumberOr(detail::CutText(linha, 83, 6), 0) != 0)
        t.DataCredito = detail::ParseDate(Kind::Date6, detail::Cut(linha, 83, 6));
}
// Fixes the product, because a layout holds a plain function pointer with no place for a flag. The
// shared helper gets the detail without the line, so it relies on the occurrence and reasons that
// the record has already read.
void HsbcPassoCsb(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    layout::OcorrenciaEMotivos400(banco, d);
    HsbcPasso400(d, linha, false);
}
// The CNR twin of HsbcPassoCsb. Occurrence and reasons are handled alike in both, so a change to
// that part has to be made in the two functions.
void HsbcPassoCnr(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    layout::OcorrenciaEMotivos400(banco, d);
    HsbcPasso400(d, linha, true);
}

// The file's inscription, code, branch and account are checked against ours, or taken when asked.
void HsbcCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo,
                    bool cnr) {
    // The kind of inscription is read from columns 2 and 3 of the file's second line, not from the
    // header. An unreadable kind becomes 0, which matches neither case below.
    const int64_t tipo = HsbcNumberOr(detail::CutText(linha2, 2, 2), 0);
    // The inscription field is 14 wide and starts at column 4. A CPF has 11 digits set to the
    // right, so it starts at 4 + 14 - 11 = 7. With any other kind the text is empty, and the check
    // below is then passed over.
    const std::string inscricao = tipo == 11 ? detail::CutText(linha2, 7, 11) : tipo == 14 ? detail::CutText(linha2, 4, 14) : "";
    const TQkCedente& c = banco.Cedente();
    // Two ways of working part here. Without LeCedenteRetorno the file has to belong to the
    // beneficiary already set, and the first difference stops the reading with an exception; with
    // it, the values of the file are copied into novo and none is compared.
    if (!banco.Boleto().LeCedenteRetorno) {
        // Our document is reduced to its digits because the file carries no dots, bars or dashes.
        // An empty inscription means the kind was not recognised, and then the other three checks
        // decide alone.
        if (!inscricao.empty() && inscricao != OnlyDigits(c.CNPJCPF()))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        // Compared as numbers, so the zeros that fill the 11 columns do not count: "00000012345"
        // equals "12345". Eleven digits do not fit in 32 bits, hence the 64-bit result. A code
        // missing on both sides gives -1 against 0 and is refused.
        if (HsbcNumberOr(h.codigoEmpresa, -1) != HsbcNumberOr(OnlyDigits(c.CodigoCedente), 0))
            throw std::runtime_error(HsbcDiferente("Cedente", OnlyDigits(c.CodigoCedente), h.codigoEmpresa));
        // Compared as text, unlike the code above and the account below, so leading zeros count:
        // "0123" and "123" differ. The beneficiary's agency has to be written with the same
        // characters that the file has in its four columns.
        if (h.agencia != OnlyDigits(c.Agencia()))
            throw std::runtime_error(HsbcDiferente("Agencia", OnlyDigits(c.Agencia()), h.agencia));
        // A comparison of numbers again, so "00123" in the file equals "123". The message prints
        // both sides after the same conversion, without filling zeros, and shows 0 for a value
        // that is not a number.
        if (HsbcNumberOr(h.conta, -1) != HsbcNumberOr(c.Conta(), 0))
            throw std::runtime_error(HsbcDiferente("Conta", std::to_string(HsbcNumberOr(c.Conta(), 0)),
                                                   std::to_string(HsbcNumberOr(h.conta, 0))));
        // Ends the checking mode. Nothing has been written to novo up to here, so a file that
        // passes leaves it as the caller gave it.
        return;
    }
    // From here on the file is the source, and each field of novo that is not set below keeps the
    // value it came with.
    novo.Nome = h.nomeEmpresa;
    // the document is judged by the file's kind; the header has no agency digit, which stays the beneficiary's
    novo.SetTipoInscricao(tipo == 11 ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    // For CNR the document in novo is left as it came; only CSB takes the inscription cut from the
    // second line. With a kind other than 11 or 14 that inscription is an empty text.
    if (!cnr) novo.SetCNPJCPF(inscricao);
    novo.SetAgencia(h.agencia);
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
}
// Adapts HsbcCedente400 to the signature that a layout's cedente pointer needs, with the product
// fixed as CSB.
void HsbcCedenteCsb(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    HsbcCedente400(banco, h, linha2, novo, false);
}
// For CNR the flag changes the taking mode alone; the checks against the beneficiary are the same
// four as for CSB.
void HsbcCedenteCnr(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    HsbcCedente400(banco, h, linha2, novo, true);
}

// A CNR file sets no credit date: its header holds none.
constexpr auto kHsbcHeaderCnr400 = [] {
    // Starts from a copy of the full HSBC header, so the CNR rows follow any change made to the
    // CSB ones and differ in a single field.
    auto rows = kHsbcHeader400;
    // The field is found by its position. If the credit date row above ever moves from column 120,
    // this number has to move with it, or no row matches and the CNR header goes on being read
    // with a date. The replacement covers the same six columns, 120 to 125, so the fields around
    // it are not disturbed.
    for (auto& f : rows)
        if (f.pos == 120) f = HF{.name = "brancos", .pos = 120, .size = 6, .kind = Kind::Blanks};
    return rows;
}();

// The two header records have the same name and length and differ in their field lists alone, one
// with the credit date and one with blanks in its place.
const layout::Record<RetornoHeader> kHsbcHeader400Record{"header de retorno", 400, kHsbcHeader400, false};
const layout::Record<RetornoHeader> kHsbcHeaderCnr400Record{"header de retorno", 400, kHsbcHeaderCnr400, false};
// Shared by both products; the step attached to it in the lists below is what tells them apart.
const layout::Record<RetornoDetalhe> kHsbcDetalhe400Record{"detalhe de retorno", 400, kHsbcDetalhe400, false, true};
// A line counts as a detail when its first column is "1". The record reads the common fields, and
// the step then adds what is particular to CSB.
const std::array<layout::RetornoRegistro, 1> kHsbcRegistrosCsb{{
    {.pos = 1, .marca = "1", .record = &kHsbcDetalhe400Record, .passo = &HsbcPassoCsb},
}};
// Has the same mark and record as the CSB list, with the CNR step. The mark cannot tell the
// products apart, which is why the choice is made once for the whole file, in LerRetorno400.
const std::array<layout::RetornoRegistro, 1> kHsbcRegistrosCnr{{
    {.pos = 1, .marca = "1", .record = &kHsbcDetalhe400Record, .passo = &HsbcPassoCnr},
}};
// Brings together the parts of a CSB file. The layout keeps the addresses of the records and
// functions, so these have to live as long as it does; all of them are at namespace scope and last
// until the program ends.
const layout::RetornoLayout kHsbcLayoutCsb{.length = 400,
                                           .header = &kHsbcHeader400Record,
                                           .detalhes = kHsbcRegistrosCsb,
                                           .cedente = &HsbcCedenteCsb,
                                           .outroBanco = &layout::OutroBancoComEspaco};
// Differs from the CSB layout in three members that belong together: the header, the detail list
// and the cedente function. Mixing parts of the two would read seu número, nosso número or the
// credit date from the wrong columns.
const layout::RetornoLayout kHsbcLayoutCnr{.length = 400,
                                           .header = &kHsbcHeaderCnr400Record,
                                           .detalhes = kHsbcRegistrosCnr,
                                           .cedente = &HsbcCedenteCnr,
                                           .outroBanco = &layout::OutroBancoComEspaco};

// ---- CNAB 240 ----

constexpr auto kHsbcSegmentoTRows = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = v),
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
    QK_RETORNO_TEXT("banco cobrador", 97, 3, d.bancoCobrador = v),
    QK_RETORNO_TEXT("agencia cobradora", 100, 5, d.titulo->Liquidacao.Agencia = v),
    QK_RETORNO_SKIP(106, 25),
});
// Joins the shared segment T and the HSBC rows. Column 58 is skipped in them because HsbcPassoT
// reads the carteira from it.
constexpr auto kHsbcSegmentoT = layout::Overlay<layout::retorno240::kSegmentoT, kHsbcSegmentoTRows>();

// Runs once the record has filled the detail, since it uses the document number, the reasons and
// the collecting bank read from the same line.
void HsbcPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // Segment T gives the document number in columns 59 to 73, and the seu número is taken from
    // it. Only the copy is trimmed here; NumeroDocumento keeps the text it was read with.
    t.SeuNumero = Trim(t.NumeroDocumento);
    layout::OcorrenciaSegmentoT(banco, d);
    t.SetCarteira(detail::CutText(linha, 58, 1));
    // Thirteen characters, columns 38 to 50, cut from the line itself, the same width that a CNR
    // detail has in CNAB 400.
    t.SetNossoNumero(detail::CutText(linha, 38, 13));
    // The reasons of the line also serve as the settlement code, so a change to how the reasons
    // are read changes this field too.
    t.CodigoLiquidacao = layout::detail::TextOf(d.motivos);
    const int64_t cobrador = HsbcNumberOr(d.bancoCobrador, -1);
    // A collecting bank of zeros stands for HSBC itself: "000" gives 0 and is stored as 399, while
    // "104" stays 104. A text that is not a number falls back to -1 and is stored as -1, so it is
    // not mistaken for HSBC. Three columns hold at most 999, so the cast to int loses nothing.
    t.Liquidacao.Banco = cobrador == 0 ? 399 : static_cast<int>(cobrador);
    // Origin and form of payment end up empty for each segment T, whatever an earlier step may
    // have set. Code that needs them has to fill them after this step.
    t.Liquidacao.Origem.clear();
    t.Liquidacao.FormaPagto.clear();
}

// The second line is left unnamed because everything needed is already in the header object,
// unlike in CNAB 400, where the inscription is cut from that line.
void HsbcCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // a file taken whole is cut by its own kind, one checked by the beneficiary's
    const bool le = banco.Boleto().LeCedenteRetorno;
    // When the file is the source, the kind "1" marks a person and any other value a company. When
    // it is checked, the beneficiary's own kind decides how the field is cut, so a beneficiary of
    // the other kind shows up as a different inscription.
    const bool pessoa = le ? h.tipoInscricao == "1" : banco.Cedente().TipoInscricao() == TQkPessoaCedente::pFisica;
    // A company's number is the last 14 characters of the trimmed field. For a person the first
    // four characters are dropped before trimming, so the offset counts from the field's first
    // column: 19 + 4 = 23, and 11 digits then reach column 33. The field has to arrive with its
    // full width, as substr throws std::out_of_range on a text shorter than four characters.
    const std::string inscricao = !pessoa ? Ultimos(Trim(h.inscricao), 14)
                                          : Ultimos(Trim(h.inscricao.substr(4)), 11); // 23-33
    // Called in both modes, before they part. Account and digit are joined into one text, so
    // "12345" and "67" go in as "1234567".
    banco.ConferirDadosRetorno({h.agencia, h.conta + h.contaDigito, true, inscricao});
    // When the file is only checked, novo is left untouched.
    if (!le) return;
    // Receives the same kind and inscription worked out above, so that the two stored in novo
    // agree with each other.
    layout::CopiaCedenteConta240(h, pessoa, inscricao, novo);
}

// This record and the batch one below both fill a RetornoHeader, so HsbcCedente240 finds the data
// of the file's two opening lines in one object.
const layout::Record<RetornoHeader> kHsbcHeader240Record{"header de arquivo", 240,
                                                            layout::retorno240::kHeaderArquivoContaDigito, false};
const layout::Record<RetornoHeader> kHsbcLote240Record{"header de lote", 240,
                                                         layout::retorno240::kHeaderLoteInscricaoCredito, false};
const layout::Record<RetornoDetalhe> kHsbcSegmentoTRecord{"segmento T", 240, kHsbcSegmentoT, false, true};
// A line has to match in two places: "3" in column 8 and the segment letter in column 14. Segment
// T opens a título, while U has abreTitulo false and adds its data to the one already open, so a U
// line has to follow the T it belongs to. U needs no step of its own, as its record is enough.
const std::array<layout::RetornoRegistro, 2> kHsbcRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kHsbcSegmentoTRecord, .passo = &HsbcPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false,
     .record = &layout::SegmentoUPagoELiquido()},
}};
// Unlike the 400 layouts, this one has a second header record and serves every HSBC file of 240
// columns, with no split by product.
const layout::RetornoLayout kHsbcLayout240{.length = 240,
                                           .header = &kHsbcHeader240Record,
                                           .header2 = &kHsbcLote240Record,
                                           .posRetorno = 143,
                                           .posTrailer = 8,
                                           .detalhes = kHsbcRegistros240,
                                           .cedente = &HsbcCedente240,
                                           .outroBanco = &layout::OutroBancoComEspaco};

} // namespace

// The table given out to others, over the plain common list and not the one used for reading. The
// 240 entry holds the 400 list on purpose: HSBC's codes are the same in both layouts.
OcorrenciaTable TQkBancoHSBC::TabelaRetorno() {
    return {.comum = kHsbcRetorno, .padrao400 = kRetornoPadrao400, .padrao240 = kRetornoPadrao400};
}
// The rows are joined in the order confirmed entry, those shared with Unicred, then HSBC's own. No
// pair of kind and code occurs twice across the three parts, so the order does not affect a
// lookup; a new row should keep it so.
std::span<const MotivoRow> TQkBancoHSBC::MotivosRetorno() { return kHsbcMotivos; }

OccurrenceKind TQkBancoHSBC::CodOcorrenciaToTipo(int codigo) const {
    // The tables are keyed by text, so the number first gets its leading zero back: 3 becomes "03"
    // and finds the refused entry. A code found in no list gives RetornoOutrasOcorrencias, so an
    // unknown one does not stop the reading.
    return KindOfCode(kHsbcLidos, LayoutArquivo(), TwoDigits(codigo), K::RetornoOutrasOcorrencias);
}

std::string TQkBancoHSBC::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // Looks in the bank object's own Codigos.motivos and not in kHsbcMotivos directly, so the
    // table held by the object decides the text. The kind is part of the key, so it has to be
    // resolved before a reason can be described.
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}

void TQkBancoHSBC::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    // The product has to be known before the header is read, because it decides which header
    // layout applies, so the name is cut straight from the first line. "COBRANCA CNR" has 12
    // characters in a field of 15, hence the trim. Testing for an empty file first keeps linhas[0]
    // from being read when there is no line; such a file, like any other name, goes on with the
    // CSB layout.
    const bool cnr = !arquivo.linhas.empty() && Trim(detail::CutText(arquivo.linhas[0], 12, 15)) == "COBRANCA CNR";
    LerArquivoRetorno(arquivo, cnr ? kHsbcLayoutCnr : kHsbcLayoutCsb);
}
// No product is looked for here: the single layout reads carteira and nosso número from the same
// columns for all files.
void TQkBancoHSBC::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kHsbcLayout240); }

} // namespace qk::boleto
