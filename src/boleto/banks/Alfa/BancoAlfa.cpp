/*
 * Writes Banco Alfa's CNAB 400 remittance and the free field of its barcode, prints its numbers on
 * the boleto and gives its return codes their meaning. Tables of fields lay out the records, and
 * their expressions call back into the bank object for computed values such as the nosso número
 * and its digit. The constructor loads the code lists that remittance and return look up. The
 * nosso número has eleven places in the file and ten in the barcode and in print, which
 * AlfaNossoNumero10 reconciles. The agency width is shared state, narrowed while a CNAB 400 return
 * is read.
 */
#include "boleto/banks/Alfa/BancoAlfa.h"
#include "boleto/banks/HSBC/BancoHSBC.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// A text read as a whole number, 0 when it is none; `digitos` first drops what is not a digit.
int64_t AlfaValor(std::string_view s, bool digitos = false) {
    // "1234-5" gives 12345 with digitos and 0 without it, since the hyphen then makes the text no
    // number. Agency and account ask for the first, while the carteira has to be a clean number.
    return layout::detail::NumberOr(digitos ? OnlyDigits(s) : Trim(s), 0);
}
// Passing through a number drops leading zeros and never leaves an empty text: "00123" becomes
// "123", and "" becomes "0". The callers pad the result again to the width they need.
std::string AlfaNumero(std::string_view s, bool digitos = false) { return std::to_string(AlfaValor(s, digitos)); }

// The nosso número in the ten places of the free field and the printed number;
// one of eleven digits is refused rather than cut.
std::string AlfaNossoNumero10(const TQkTitulo& t, const std::string& nossoNumero) {
    // Leading zeros are dropped before the length is tested, so the eleven places 01234567890 pass
    // as the ten digits 1234567890, while 12345678901 is refused.
    const std::string n = AlfaNumero(nossoNumero, true);
    // Cutting a digit would give a barcode and a printed number that point to another title, so
    // the writing stops here. The title t is used for nothing but naming the culprit in this
    // message.
    if (n.size() > 10)
        throw std::runtime_error(NomeDoTitulo(t) +
                                 ": o nosso número do Banco Alfa tem no máximo 10 dígitos significativos: " + n);
    // A short number is filled on the left: 123 becomes 0000000123, and an empty one becomes ten
    // zeros.
    return ZerosAEsquerda(n, 10);
}

std::string AlfaMensagem(const Remessa& r, size_t i) { return LinhaDe(T(r).Mensagem, i); }

// A field gives its first column and then its width, and the next one starts where it ends:
// carteira at 22 with 3 places, agência at 25 with 5, conta at 30 with 7. Widening one means
// moving those after it, up to the sequence number that closes the line. The nosso número and its
// digit both come from NossoNumeroRemessa, so they turn to zeros together when the bank issues the
// boleto. The agency and account widths here agree with the tamanhoAgencia and tamanhoConta of
// kBancoAlfa.
constexpr auto kAlfaDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_BLANKS(2, 19),
    QK_R_CONST("zero", 21, 1, "0"),
    QK_R_NUMBER("carteira", 22, 3, AlfaNumero(T(r).Carteira())),
    layout::Leva(layout::DoCedente::Agencia, QK_R_NUMBER("agencia", 25, 5, AlfaNumero(C(r).Agencia(), true))),
    layout::Leva(layout::DoCedente::Conta, QK_R_NUMBER("conta", 30, 7, AlfaNumero(C(r).Conta(), true))),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 37, 1, ZerosAEsquerda(Trim(C(r).ContaDigito), 1)),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_CONST("banco", 63, 3, "025"),
    QK_R_ZEROS(66, 5),
    QK_R_NUMBER("nosso numero", 71, 11, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_TEXT("digito do nosso numero", 82, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_AMOUNT("desconto por dia", 83, 10, T(r).DescontoPorDia),
    QK_R_TEXT("emissao", 93, 1, r.banco.CodigoEmissao(T(r))),
    QK_R_BLANKS(94, 1),
    QK_R_DO_CEDENTE(Operacao, Text, "operacao", 95, 10, C(r).Operacao),
    QK_R_BLANKS(105, 4),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_ZEROS(140, 8),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucao de protesto", 157, 4, r.banco.CodigosInstrucao(T(r))),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_NUMBER("data do desconto", 174, 6, r.banco.TextoDataDesconto({T(r), "ddmmyy"})),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_PAGADOR400,
    QK_R_TEXT("endereco do pagador", 275, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_BLANKS(315, 12),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_NUMBER("CNPJ/CPF do avalista", 335, 15, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_BLANKS(350, 2),
    QK_R_TEXT("avalista", 352, 43, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_SEQ,
});

// Four message lines of 80 places fill columns 2 to 321. Columns 367 to 394 then repeat the
// carteira, agência, conta and nosso número of the detail, in the same widths, so the record still
// tells which title it belongs to. A change to how the detail writes one of these has to be made
// here as well.
constexpr auto kAlfaMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_TEXT("mensagem 1", 2, 80, AlfaMensagem(r, 0)),
    QK_R_TEXT("mensagem 2", 82, 80, AlfaMensagem(r, 1)),
    QK_R_TEXT("mensagem 3", 162, 80, AlfaMensagem(r, 2)),
    QK_R_TEXT("mensagem 4", 242, 80, AlfaMensagem(r, 3)),
    QK_R_BLANKS(322, 45),
    QK_R_NUMBER("carteira", 367, 3, AlfaNumero(T(r).Carteira())),
    layout::Leva(layout::DoCedente::Agencia, QK_R_NUMBER("agencia", 370, 5, AlfaNumero(C(r).Agencia(), true))),
    layout::Leva(layout::DoCedente::Conta, QK_R_NUMBER("conta", 375, 7, AlfaNumero(C(r).Conta(), true))),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 382, 1, AlfaNumero(C(r).ContaDigito, true)),
    QK_R_NUMBER("nosso numero", 383, 11, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_TEXT("digito do nosso numero", 394, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_SEQ,
});


// The codes the bank adds to the common remittance list; the constructor places them ahead of
// kRemessaPadrao. They are for writing alone, hence no description text.
constexpr auto kAlfaRemessa = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarExclusivoCliente, "07", {}},
    {K::RemessaAlterarNumeroTituloBeneficiario, "08", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaSustarProtestoEBaixar, "18", {}},
    {K::RemessaSustarProtestoEManterEmCarteira, "19", {}},
    {K::RemessaAlterarOutrosDados, "31", {}},
});

// One list for both layouts, as the constructor leaves the layout slots empty. The kinds are also
// the keys of kAlfaMotivos: code 27 becomes RetornoBaixaRejeitada, and its reasons are looked up
// under that name. Giving a code another kind without moving its reasons would leave them out of
// reach.
constexpr auto kAlfaRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoLiquidado, "06", "06-Liquidação normal"},
    {K::RetornoLiquidadoPorConta, "07", "07-Liquidação por conta"},
    {K::RetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {K::RetornoBaixadoInstAgencia, "10", "10-Baixado conforme instruções da Agência"},
    {K::RetornoTituloEmSer, "11", "11-Em Ser – Arquivo de títulos pendentes"},
    {K::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {K::RetornoTituloPagoEmCheque, "16", "16-Título Pago em Cheque – Vinculado"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após baixa ou Título não registrado"},
    {K::RetornoAcertoDepositaria, "18", "18-Acerto de Depositária"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {K::RetornoAcertoControleParticipante, "21", "21-Acerto do Controle do Participante"},
    {K::RetornoTituloPagamentoCancelado, "22", "22-Título Com Pagamento Cancelado"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Entrada do Título em Cartório"},
    {K::RetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada rejeitada por CEP Irregular"},
    {K::RetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de tarifas/custas"},
    {K::RetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {K::RetornoInstrucaoRejeitada, "32", "32-Instrução Rejeitada"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "33", "33-Confirmação Pedido Alteração Outros Dados"},
    {K::RetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
    {K::RetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
    {K::RetornoAcertoDadosRateioCredito, "68", "68-Acerto dos dados do rateio de Crédito"},
});

// HSBC's reasons for a confirmed entry come first and the bank's own rows are joined to them, so
// an edit to that shared list shows up here too. A reason has meaning only together with its kind:
// "00" is a cash payment under RetornoLiquidado and a write-off at the agency under
// RetornoBaixadoInstAgencia. Reasons common to several kinds are therefore written once for each.
// The texts already begin with their code, so whoever shows them need not add it.
constexpr auto kAlfaMotivos = JuntarLinhas(kMotivosEntradaConfirmadaHSBC, std::to_array<MotivoRow>({
    {{K::RetornoRegistroConfirmado, "76"}, "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {{K::RetornoRegistroConfirmado, "86"}, "86-Seu número do documento inválido"},
    {{K::RetornoRegistroConfirmado, "89"}, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {{K::RetornoRegistroConfirmado, "90"}, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {{K::RetornoRegistroRecusado, "02"}, "02– Código do registro detalhe inválido"},
    {{K::RetornoRegistroRecusado, "03"}, "03– Código da ocorrência inválida"},
    {{K::RetornoRegistroRecusado, "04"}, "04– Código de ocorrência não permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "05"}, "05– Código de ocorrência não numérico"},
    {{K::RetornoRegistroRecusado, "07"}, "07– Agência/conta/Digito - |Inválido"},
    {{K::RetornoRegistroRecusado, "08"}, "08– Nosso número inválido"},
    {{K::RetornoRegistroRecusado, "09"}, "09– Nosso número duplicado"},
    {{K::RetornoRegistroRecusado, "10"}, "10– Carteira inválida"},
    {{K::RetornoRegistroRecusado, "16"}, "16– Data de vencimento inválida"},
    {{K::RetornoRegistroRecusado, "18"}, "18– Vencimento fora do prazo de operação"},
    {{K::RetornoRegistroRecusado, "20"}, "20– Valor do Título inválido"},
    {{K::RetornoRegistroRecusado, "21"}, "21– Espécie do Título inválida"},
    {{K::RetornoRegistroRecusado, "22"}, "22– Espécie não permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "24"}, "24– Data de emissão inválida"},
    {{K::RetornoRegistroRecusado, "38"}, "38– Prazo para protesto inválido"},
    {{K::RetornoRegistroRecusado, "44"}, "44– Agência Cedente não prevista"},
    {{K::RetornoRegistroRecusado, "50"}, "50– CEP irregular - Banco Correspondente"},
    {{K::RetornoRegistroRecusado, "63"}, "63– Entrada para Título já cadastrado"},
    {{K::RetornoRegistroRecusado, "65"}, "65– Título rejeitado na operação - Cevar."},
    {{K::RetornoRegistroRecusado, "68"}, "68– Débito não agendado – erro nos dados de remessa"},
    {{K::RetornoRegistroRecusado, "69"}, "69– Débito não agendado – Sacado não consta no cadastro de autorizante"},
    {{K::RetornoRegistroRecusado, "70"}, "70– Débito não agendado – Cedente não autorizado pelo Sacado"},
    {{K::RetornoRegistroRecusado, "71"}, "71– Débito não agendado – Cedente não participa do débito Automático"},
    {{K::RetornoRegistroRecusado, "72"}, "72– Débito não agendado – Código de moeda diferente de R$"},
    {{K::RetornoRegistroRecusado, "73"}, "73– Débito não agendado – Data de vencimento inválida"},
    {{K::RetornoRegistroRecusado, "74"}, "74– Débito não agendado – Conforme seu pedido, Título não registrado"},
    {{K::RetornoRegistroRecusado, "75"}, "75– Débito não agendado – Tipo de número de inscrição do debitado inválido"},
    {{K::RetornoLiquidado, "00"}, "00- Titulo pago com dinheiro"},
    {{K::RetornoLiquidado, "15"}, "15- Titulo pago com cheque"},
    {{K::RetornoBaixadoViaArquivo, "10"}, "10- Baixa comandada pelo cliente"},
    {{K::RetornoBaixadoInstAgencia, "00"}, "00- Baixado conforme instrucoes na agencia"},
    {{K::RetornoBaixadoInstAgencia, "14"}, "14- Titulo protestado"},
    {{K::RetornoBaixadoInstAgencia, "15"}, "15- Titulo excluido"},
    {{K::RetornoBaixadoInstAgencia, "16"}, "16- Titulo baixado pelo banco por decurso de prazo"},
    {{K::RetornoBaixadoInstAgencia, "20"}, "20- Titulo baixado e transferido para desconto"},
    {{K::RetornoLiquidadoEmCartorio, "00"}, "00- Pago com dinheiro"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "00"}, "00- Pago com dinheiro"},
    {{K::RetornoLiquidadoEmCartorio, "15"}, "15- Pago com cheque"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "15"}, "15- Pago com cheque"},
    {{K::RetornoEntradaRejeitaCEPIrregular, "48"}, "48- CEP invalido"},
    {{K::RetornoBaixaRejeitada, "04"}, "04- Codigo de ocorrencia nao permitido para a carteira"},
    {{K::RetornoBaixaRejeitada, "07"}, "07- Agencia\\Conta\\Digito invalidos"},
    {{K::RetornoBaixaRejeitada, "08"}, "08- Nosso numero invalido"},
    {{K::RetornoBaixaRejeitada, "10"}, "10- Carteira invalida"},
    {{K::RetornoBaixaRejeitada, "15"}, "15- Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {{K::RetornoBaixaRejeitada, "40"}, "40- Titulo com ordem de protesto emitido"},
    {{K::RetornoBaixaRejeitada, "42"}, "42- Codigo para baixa/devolucao via Telebradesco invalido"},
    {{K::RetornoBaixaRejeitada, "60"}, "60- Movimento para titulo nao cadastrado"},
    {{K::RetornoBaixaRejeitada, "77"}, "77- Transferencia para desconto nao permitido para a carteira"},
    {{K::RetornoBaixaRejeitada, "85"}, "85- Titulo com pagamento vinculado"},
    {{K::RetornoDebitoTarifas, "03"}, "03- Tarifa de sustação"},
    {{K::RetornoDebitoTarifas, "04"}, "04- Tarifa de protesto"},
    {{K::RetornoDebitoTarifas, "08"}, "08- Custas de protesto"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "01"}, "01- Código do Banco inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "04"}, "04- Código de ocorrência não permitido para a carteira"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "05"}, "05- Código da ocorrência não numérico"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "08"}, "08- Nosso número inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "15"}, "15- Característica da cobrança incompatível"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "16"}, "16- Data de vencimento inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "17"}, "17- Data de vencimento anterior a data de emissão"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "18"}, "18- Vencimento fora do prazo de operação"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "24"}, "24- Data de emissão Inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "29"}, "29- Valor do desconto maior/igual ao valor do Título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "30"}, "30- Desconto a conceder não confere"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "31"}, "31- Concessão de desconto já existente ( Desconto anterior )"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "33"}, "33- Valor do abatimento inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "34"}, "34- Valor do abatimento maior/igual ao valor do Título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "38"}, "38- Prazo para protesto inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "39"}, "39- Pedido de protesto não permitido para o Título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "40"}, "40- Título com ordem de protesto emitido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "42"}, "42- Código para baixa/devolução inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "60"}, "60- Movimento para Título não cadastrado"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "85"}, "85- Título com Pagamento Vinculado."},
    {{K::RetornoInstrucaoRejeitada, "01"}, "01- Código do Banco inválido"},
    {{K::RetornoInstrucaoRejeitada, "02"}, "02- Código do registro detalhe inválido"},
    {{K::RetornoInstrucaoRejeitada, "04"}, "04- Código de ocorrência não permitido para a carteira"},
    {{K::RetornoInstrucaoRejeitada, "05"}, "05- Código de ocorrência não numérico"},
    {{K::RetornoInstrucaoRejeitada, "07"}, "07- Agência/Conta/dígito inválidos"},
    {{K::RetornoInstrucaoRejeitada, "08"}, "08- Nosso número inválido"},
    {{K::RetornoInstrucaoRejeitada, "10"}, "10- Carteira inválida"},
    {{K::RetornoInstrucaoRejeitada, "15"}, "15- Características da cobrança incompatíveis"},
    {{K::RetornoInstrucaoRejeitada, "16"}, "16- Data de vencimento inválida"},
    {{K::RetornoInstrucaoRejeitada, "17"}, "17- Data de vencimento anterior a data de emissão"},
    {{K::RetornoInstrucaoRejeitada, "18"}, "18- Vencimento fora do prazo de operação"},
    {{K::RetornoInstrucaoRejeitada, "20"}, "20- Valor do título inválido"},
    {{K::RetornoInstrucaoRejeitada, "21"}, "21- Espécie do Título inválida"},
    {{K::RetornoInstrucaoRejeitada, "22"}, "22- Espécie não permitida para a carteira"},
    {{K::RetornoInstrucaoRejeitada, "24"}, "24- Data de emissão inválida"},
    {{K::RetornoInstrucaoRejeitada, "28"}, "28- Código de desconto via Telebradesco inválido"},
    {{K::RetornoInstrucaoRejeitada, "29"}, "29- Valor do desconto maior/igual ao valor do Título"},
    {{K::RetornoInstrucaoRejeitada, "30"}, "30- Desconto a conceder não confere"},
    {{K::RetornoInstrucaoRejeitada, "31"}, "31- Concessão de desconto - Já existe desconto anterior"},
    {{K::RetornoInstrucaoRejeitada, "33"}, "33- Valor do abatimento inválido"},
    {{K::RetornoInstrucaoRejeitada, "34"}, "34- Valor do abatimento maior/igual ao valor do Título"},
    {{K::RetornoInstrucaoRejeitada, "36"}, "36- Concessão abatimento - Já existe abatimento anterior"},
    {{K::RetornoInstrucaoRejeitada, "38"}, "38- Prazo para protesto inválido"},
    {{K::RetornoInstrucaoRejeitada, "39"}, "39- Pedido de protesto não permitido para o Título"},
    {{K::RetornoInstrucaoRejeitada, "40"}, "40- Título com ordem de protesto emitido"},
    {{K::RetornoInstrucaoRejeitada, "41"}, "41- Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {{K::RetornoInstrucaoRejeitada, "42"}, "42- Código para baixa/devolução inválido"},
    {{K::RetornoInstrucaoRejeitada, "45"}, "45- Nome do Sacado não informado"},
    {{K::RetornoInstrucaoRejeitada, "46"}, "46- Tipo/número de inscrição do Sacado inválidos"},
    {{K::RetornoInstrucaoRejeitada, "47"}, "47- Endereço do Sacado não informado"},
    {{K::RetornoInstrucaoRejeitada, "48"}, "48- CEP Inválido"},
    {{K::RetornoInstrucaoRejeitada, "50"}, "50- CEP referente a um Banco correspondente"},
    {{K::RetornoInstrucaoRejeitada, "53"}, "53- Tipo de inscrição do sacador avalista inválidos"},
    {{K::RetornoInstrucaoRejeitada, "60"}, "60- Movimento para Título não cadastrado"},
    {{K::RetornoInstrucaoRejeitada, "77"}, "77- Transferência para desconto não permitido para a carteira"},
    {{K::RetornoInstrucaoRejeitada, "85"}, "85- Título com pagamento vinculado"},
    {{K::RetornoInstrucaoRejeitada, "86"}, "86- Seu número inválido"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "81"}, "81- Tentativas esgotadas, baixado"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "82"}, "82- Tentativas esgotadas, pendente"},
}));

// Maps the document's abbreviation to the two places at 148-149 of the detail, so a note typed as
// NP is written as 02. The list reaches the bank through especies400 in kBancoAlfa.
constexpr auto kAlfaEspecies = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"RC", "03"}, {"NS", "04"}, {"CH", "05"},
});

// The detail carries the operação as typed at 95-104.
constexpr NecessidadeBanco kNecessidadesAlfa[] = {
    {.campo = CampoBanco::Operacao, .rotulo = "Operação", .minimo = 1, .obrigatorio = false,
     .letras = true},
    kCodigoEmpresa400,
};
// The free field carries four of the remittance's five agency places, and the account and its digit together.
constexpr auto kAlfaCampoLivre = std::to_array<RemessaField>({
    QK_L_AGENCIA(1, 4),
    QK_L_EXATO("carteira", 5, 2, ZerosAEsquerda(AlfaNumero(T(r).Carteira()), largura)),
    QK_L_EXATO("nosso numero", 7, 10, AlfaNossoNumero10(T(r), r.banco.NossoNumeroRemessa(T(r)).numero)),
    QK_L_EXATO("digito do nosso numero", 17, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_L_CONTA_E_DIGITO(18, 7),
    QK_R_CONST("zero", 25, 1, "0"),
});
// The free field of a barcode has exactly 25 places, and the compiler checks here that the table
// fills them: 4 of agency, 2 of carteira, 10 of nosso número, 1 digit, 7 of account with its
// digit, and the closing zero. A width changed without moving its neighbours fails to build.
static_assert(layout::Tiles(kAlfaCampoLivre, 25));
// The account the boleto prints before its digit, in the seven places of the remittance's.
constexpr auto kAlfaContaImpressa = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(Conta, "conta", 1, 7, r.banco.ContaInteira(largura, false, "no boleto")),
});
} // namespace

// Two tables because the widths differ: the barcode has seven places for the account and its digit
// together, while the printed text has seven for the account alone. TextoAgenciaCodigoCedente
// takes its account width from the second.
constexpr layout::CampoLivre TQkBancoAlfa::kCampoLivre{.campos = kAlfaCampoLivre, .boleto = kAlfaContaImpressa};

// A title gives its detail and then, if it has a message, a message record. The condition does two
// jobs: the && ends it at once for an empty message; otherwise RecusarMensagemLonga runs with the
// limit of four lines, and the comma throws its result away and answers true. Four is the number
// of lines kAlfaMensagem has room for, so the two change together.
constexpr layout::Registro400 kAlfaTitulo[] = {
    {.registro = {.campos = kAlfaDetalhe}},
    // the first four lines of the message, the first the one the application sends
    {.registro = {.campos = kAlfaMensagem, .nome = "mensagem"},
     .quando = [](const Remessa& r) { return !T(r).Mensagem.empty() && (RecusarMensagemLonga(T(r), 4, "o Banco Alfa"), true); }},
};
// Only the records of a title are the bank's own here; the other members keep their defaults.
constexpr layout::Registros400 TQkBancoAlfa::kRegistros400{.titulo = kAlfaTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoAlfa{
    .tipo = TQkTipoCobranca::cobBancoAlfa, .numero = 25, .make = &Fabrica<TQkBancoAlfa>, .remessa400 = true,
    .retorno400 = true, .retorno240 = true, .nomeNaTela = "Banco Alfa",
    .necessidades = kNecessidadesAlfa,
    .especies400 = kAlfaEspecies, .tamanhoAgencia = 5, .tamanhoConta = 7, .tamanhoCarteira = 2};

// Sets the values that the shared class and the field tables read later through this object, so
// they have to be in place before a title is written or a return is read.
TQkBancoAlfa::TQkBancoAlfa(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    TextoLocalPagamento = "Pagável em qualquer Banco, mesmo após o vencimento.";
    Digito = 2;
    Nome = "BANCO ALFA S.A.";
    // Agrees with the eleven places at 71-81 of the detail and with the padding in
    // BaseDigitoNossoNumero and NossoNumeroRemessa. The barcode takes no more than ten significant
    // digits, which AlfaNossoNumero10 enforces on its own.
    TamanhoMaximoNossoNum = 11;
    IdentificacaoSistema = "32";
    MultiplicadorFinalNN = 7;
    // The bank's own codes stand in the third place, before the standard list. The first two
    // places are left empty, as in the return table below.
    Codigos.remessa = {{}, {}, kAlfaRemessa, kRemessaPadrao, kRemessaPadrao};
    // The first two places are those that a bank with different codes per layout fills, CNAB 400
    // and then CNAB 240. Left empty, they make a code mean the same in both.
    Codigos.retorno = {{}, {}, kAlfaRetorno};
    // CodigoMotivoRejeicaoDescricao searches this list by the kinds that kAlfaRetorno gives.
    Codigos.motivos = kAlfaMotivos;
}

// Carteiras 11, 21, 31 and 41 weigh the nosso número alone.
std::string TQkBancoAlfa::BaseDigitoNossoNumero(const TQkTitulo& t) {
    // Padded first, so the digit does not depend on whether the number was typed with its leading
    // zeros: 123 and 00000000123 give the same base.
    const std::string nn = ZerosAEsquerda(t.NossoNumero(), 11);
    // Compared below as text: a carteira typed as "011" is not "11", and would enter the base as
    // it stands.
    const std::string& c = t.Carteira();
    // The base keeps thirteen places with a carteira of two: carteira 09 and number 123 give
    // 0900000000123, while carteira 11 gives 0000000000123. The two zeros add nothing to a
    // weighted sum, which is how these four carteiras are left out without shifting the weight of
    // any digit of the number.
    return (c == "11" || c == "21" || c == "31" || c == "41" ? std::string("00") : c) + nn;
}

// The one source of number and digit for the detail, the message record and the free field, which
// keeps the three in agreement.
NossoNumeroDigito TQkBancoAlfa::NossoNumeroRemessa(const TQkTitulo& t) {
    // When the bank issues the boleto the number goes as zeros, with "0" as its digit, whatever
    // the title holds. In the free field those zeros are read as the number 0 and written again as
    // ten places.
    if (Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite)
        return {std::string(TamanhoMaximoNossoNumero(t.Carteira(), t.NossoNumero(), Cedente().Convenio), '0'), "0"};
    // Otherwise the title's own number goes in eleven places, and the digit is worked out from the
    // title, over the same eleven.
    return {ZerosAEsquerda(t.NossoNumero(), 11), CalcularDigitoNossoNumero(t)};
}

std::string TQkBancoAlfa::CampoLivre(const TQkTitulo& t) {
    // The number comes through NossoNumeroRemessa and then AlfaNossoNumero10, so a number of
    // eleven significant digits throws here, before a barcode exists.
    return EscreveCampoLivre(kAlfaCampoLivre, t);
}

std::string TQkBancoAlfa::TextoNossoNumero(const TQkTitulo& t) {
    // Takes the number straight from the title, without the zeros NossoNumeroRemessa gives when
    // the bank issues. Number 123 prints as 0000000123, a hyphen and the digit. That digit is
    // worked out over eleven places although ten are shown; the place not shown can only be a
    // zero, since AlfaNossoNumero10 refuses anything else.
    return AlfaNossoNumero10(t, t.NossoNumero()) + "-" + CalcularDigitoNossoNumero(t);
}

// Prints the agency, a slash, and the account followed directly by its digit with no hyphen
// between them.
std::string TQkBancoAlfa::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    // The widths are read from the field tables and not written again, so the printed agency keeps
    // the four places of the barcode even though TamanhoAgencia is five. The account uses the
    // printed table, because in the barcode its seven places include the digit.
    return AgenciaInteira(layout::LarguraDe(kAlfaCampoLivre, layout::DoCedente::Agencia), "no boleto") + "/" +
           ContaInteira(layout::LarguraDe(kCampoLivre.boleto, layout::DoCedente::Conta), false, "no boleto") + c.ContaDigito;
}

std::string TQkBancoAlfa::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // The reason arrives as a number while kAlfaMotivos keys it by two characters, so reason 8 of
    // a refused write-off corresponds to the row "08" under RetornoBaixaRejeitada.
    return MotivoOuOutros(Codigos.motivos, tipo, motivo);
}

// The return gives the branch in four places; the remittance's five are back however the reading ends.
void TQkBancoAlfa::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    // Puts the width back when the method is left, by return or by exception. Without it a file
    // that fails halfway would leave the bank at four places, and the next remittance would work
    // with the wrong agency width.
    struct Agencia5 {
        // A reference to the bank's own member, so the destructor writes to the object and not to
        // a copy.
        int& tamanho;
        // A copy by value, taken before the change below. The same member is given twice in the
        // braces: once to be bound, once to be remembered.
        int antes;
        ~Agencia5() { tamanho = antes; }
    } volta{TamanhoAgencia, TamanhoAgencia};
    // Has to stay after volta is built; set earlier, four would be the value remembered and
    // restored. Until the method ends, whatever reads TamanhoAgencia on this object sees four.
    TamanhoAgencia = 4;
    // Named with its class because a plain call would enter this method again without end. The
    // shared reading does the rest, and volta outlives it.
    TQkBancoClass::LerRetorno400(arquivo);
}

} // namespace qk::boleto
