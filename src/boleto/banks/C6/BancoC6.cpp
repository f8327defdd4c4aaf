/*
 * Fills in what is particular to C6 in the shared boleto machinery: the 400-column shipment
 * records, the tables that translate occurrence and reason codes, and the rules for the nosso
 * número and the fine. The record tables call back into the bank object and the title for their
 * values, so a change to a digit, fine or code rule here also changes the shipped columns. The
 * constructor hands the code tables and numeric settings to the base class, and
 * CodigoMotivoRejeicaoDescricao later reads its reasons back from there. The factory row describes
 * the bank to callers and names the function that creates it.
 */
#include "boleto/banks/C6/BancoC6.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/Santander/BancoSantander.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// Gives the fine as a whole-number string for the two columns at 383. The percentage comes from
// CalcularPercentualMulta, so a fine entered as a fixed amount has already been turned into a
// share of the title value. A fixed fine of 5.00 on a title of 250.00 arrives as 2 and is written
// as "2".
std::string C6PercentualMulta(const TQkTitulo& t) {
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // neighbour: 2.5 becomes 2 and 3.5 becomes 4. The cast to an integer matters because
    // std::to_string on a double would give "2.000000", decimals that have no place in a
    // two-column field.
    return std::to_string(static_cast<int64_t>(std::nearbyint(TQkBancoC6::CalcularPercentualMulta(t))));
}


// Header record, with each row giving a name, a 1-based start column and a width. The rows have to
// meet without gap or overlap: the blanks at 121 with width 266 end at 386, the shipment number
// takes 387 to 394, and the sequence at 395 with width 6 closes the line at column 400. The
// sequence is the fixed "000001" because the header is the first line, while the title records
// take theirs from QK_R_SEQ. The recording date is read from the boleto object's Agora(), so it
// follows that object's clock.
constexpr auto kC6Header = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 8, "COBRANCA"),
    QK_R_BLANKS(20, 7),
    QK_R_CODIGO_CEDENTE("codigo da empresa", 27, 12, "na remessa CNAB 400"),
    QK_R_BLANKS(39, 8),
    QK_R_TEXT("nome da empresa", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "336"),
    QK_R_BLANKS(80, 15),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 8),
    QK_R_CONTA("conta", 109, 12, "na remessa CNAB 400"),
    QK_R_BLANKS(121, 266),
    QK_R_NUMBER("numero da remessa", 387, 8, std::to_string(r.numeroRemessa)),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// Main record of a title, where changing one width means moving each start column after it. The
// payer and address macros carry no columns here, but they must fill 219 to 351, between the
// rebate that ends at 218 and the blanks that begin at 352. The registration type is "01" for a
// natural person and "02" for anything else. Punctuation is stripped from the CNPJ/CPF first,
// since a formatted CNPJ has 18 characters and the field holds 14. The fine flag tests
// PercentualMulta directly, which works for percentages and fixed amounts alike, as both are kept
// in that member; the percentage beside it is the converted one.
constexpr auto kC6Detalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    layout::Leva(layout::DoCedente::Conta, QK_R_TEXT("conta", 18, 12, C(r).Conta())),
    QK_R_BLANKS(30, 8),
    QK_R_TEXT("numero do documento", 38, 25, T(r).NumeroDocumento),
    QK_R_CONST("zero", 63, 1, "0"),
    QK_R_NUMBER("nosso numero", 64, 10, T(r).NossoNumero()),
    QK_R_TEXT("digito do nosso numero", 74, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_BLANKS(75, 8),
    QK_R_CONST("banco", 83, 3, "336"),
    QK_R_BLANKS(86, 21),
    QK_R_NUMBER("carteira", 107, 2, T(r).Carteira()),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("seu numero", 111, 10, T(r).SeuNumero),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_BLANKS(140, 8),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucao de protesto", 157, 4, r.banco.CodigosInstrucao(T(r))),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, DataDesde2000(T(r).DataDesconto)),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_DATE6("data da multa", 193, DataDesde2000(T(r).DataMulta)),
    QK_R_BLANKS(199, 7),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_PAGADOR400,
    QK_R_ENDERECO400(LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_BLANKS(352, 30),
    QK_R_TEXT("codigo da multa", 382, 1, T(r).PercentualMulta > 0 ? "2" : "0"),
    QK_R_NUMBER("percentual de multa", 383, 2, C6PercentualMulta(T(r))),
    QK_R_BLANKS(385, 1),
    QK_R_DATE6("data dos juros", 386, DataDesde2000(T(r).DataMoraJuros)),
    QK_R_NUMBER("dias de protesto", 392, 2, std::to_string(T(r).DiasDeProtesto())),
    QK_R_BLANKS(394, 1),
    QK_R_SEQ,
});

// Optional message record, told apart from the main one by "2" in the first column. The four lines
// of 80 columns take 2 to 321, which is why the blanks start at 322. Seu numero, due date and
// value repeat what the main record carries, read from the same title members, and they must stay
// equal: the bank's reasons 9084, 9085 and 9086 reject an optional record whose values differ from
// those of the title's line.
constexpr auto kC6Mensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_MENSAGENS4(2, 80),
    QK_R_BLANKS(322, 44),
    QK_R_TEXT("seu numero", 366, 10, T(r).SeuNumero),
    QK_R_DATE6("vencimento", 376, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 382, 13, T(r).ValorDocumento()),
    QK_R_SEQ,
});

// Records written for a title, the main one listed before its message. Each entry has a predicate,
// run against the shipment being written, that decides whether the record applies. The first
// builds the barcode just to see whether the result is empty. In the second, the order of the &&
// matters: the length check is reached only when there is a message, its own result is discarded
// by the comma, and the expression then yields true. A title without a message therefore gets no
// message record and no length check.
constexpr layout::Registro400 kC6Titulo[] = {
    // a title whose boleto cannot be printed is not sent either
    {.registro = {.campos = kC6Detalhe}, .quando = [](const Remessa& r) { return !r.banco.MontarCodigoBarras(T(r)).empty(); }},
    // the first four lines of the message, the first the one the application sends
    {.registro = {.campos = kC6Mensagem, .nome = "mensagem"},
     .quando = [](const Remessa& r) { return !T(r).Mensagem.empty() && (RecusarMensagemLonga(T(r), 4, "o C6"), true); }},
};

// Shipment codes for the occurrence kinds where C6 has its own number; the constructor installs
// this table ahead of kRemessaPadrao. The chosen code ends up in columns 109 and 110 of the main
// record, so it must be two digits. The third member stays empty because these rows carry no
// display text. These numbers are separate from the return codes: "10" sent means do not protest,
// while "10" received means a write-off requested by file.
constexpr auto kC6Remessa = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarUsoEmpresa, "07", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaCancelarInstrucaoProtesto, "19", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaBaixaPorPagtoDiretoCedente, "34", {}},
    {K::RemessaOutrasAlteracoes, "90", {}},
});

// Return codes with the kind each one stands for and the text shown for it. In this table a code
// appears once and a kind appears once, so a lookup in either direction has a single answer; a new
// row should keep that. The kind chosen here also selects the reasons: code "06" gives
// RetornoLiquidado, and only the rows of kC6Motivos filed under that kind, followed by the common
// ones, can then explain it. The text repeats its code at the front, so both have to be edited
// together.
constexpr auto kC6Retorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoAlteracaoDadosNovaEntrada, "04", "04-Alteração de Dados (Entrada)"},
    {K::RetornoAlteracaoDadosBaixa, "05", "05-Alteração de Dados (Baixa)"},
    {K::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "07", "07-Liquidação após Baixa"},
    {K::RetornoLiquidadoEmCartorio, "08", "08-Liquidação em Cartório"},
    {K::RetornoBaixaSimples, "09", "09-Baixa Simples"},
    {K::RetornoBaixadoViaArquivo, "10", "10-Baixa comandada do cliente arquivo"},
    {K::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {K::RetornoBaixaRejeitada, "15", "15-Baixa rejeitada"},
    {K::RetornoInstrucaoRejeitada, "16", "16-Instrução rejeitada"},
    {K::RetornoAlteracaoDadosRejeitados, "17", "17-Alterações de dados rejeitados"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirma instrução de protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirma instruão de sustação de protesto"},
    {K::RetornoRecebimentoInstrucaoNaoProtestar, "21", "21-Confirma instrução de não protestar"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Protesto enviado a cartório"},
    {K::RetornoBaixaPorProtesto, "32", "32-Baixa por ter sido protestado"},
    {K::RetornoAlegacaoDoSacado, "35", "35-Alegações do sacado"},
    {K::RetornoCustasEdital, "36", "36-Custas de Edital"},
    {K::RetornoCustasSustacaoJudicial, "37", "37-Custas de sustação judicial"},
    {K::RetornoTituloSustadoJudicialmente, "38", "38-Título sustado judicialmente"},
    {K::RetornoChequePendenteCompensacao, "65", "65-Pagamento com Cheque - Aguardando compensação"},
    {K::RetornoChequeDevolvido, "69", "69-Cancelamento de Liquidação por Cheque Devolvido"},
    {K::RetornoDevolvidoPeloCartorio, "71", "71-Protesto cancelado pelo Cartório"},
    {K::RetornoLiquidadoParcialmente, "75", "75-Pagamento Parcial"},
    {K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "90", "90-Instrução de Protesto Rejeitada"},
    {K::RetornoAlteracaoUsoCedente, "95", "95-Troca Uso Empresa"},
    {K::RetornoTarifaExtratoPosicao, "96", "96-Emissão Extrato Mov. Carteira"},
    {K::RetornoDespesasSustacaoProtesto, "97", "97-Tarifa de sustação de protesto"},
    {K::RetornoDespesasProtesto, "98", "98-Tarifa de protesto"},
    {K::RetornoCustasProtesto, "99", "99-Custas de protesto"},
});

// Reasons filed under the pair of occurrence kind and four-character code. The kind has to be part
// of the key because the same code can mean different things: "0000" is a write-off requested by
// file under RetornoBaixadoViaArquivo, but a judicial suspension under
// RetornoTituloSustadoJudicialmente. A reason shared by several kinds is therefore repeated, as
// with "9105" for full and partial payment, and a change of wording must be made in each copy.
// Codes keep their leading zeros, since they are compared as text with a padded number.
constexpr auto kC6Motivos = std::to_array<MotivoRow>({
    {{K::RetornoRegistroRecusado, "9000"}, "9000-Data vencimento menor que o prazo de aceitação do título"},
    {{K::RetornoRegistroRecusado, "9001"}, "9001-Sacado bloqueado por atraso"},
    {{K::RetornoRegistroRecusado, "9002"}, "9002-Registro opcional inválido"},
    {{K::RetornoRegistroRecusado, "9003"}, "9003-Cep sem praça de cobrança"},
    {{K::RetornoRegistroRecusado, "9004"}, "9004-Prazo insuficiente para cobrança do título"},
    {{K::RetornoRegistroRecusado, "9005"}, "9005-Campo numérico inválido"},
    {{K::RetornoRegistroRecusado, "9006"}, "9006-Campo texto inválido"},
    {{K::RetornoRegistroRecusado, "9007"}, "9007-Campo tipo data inválido"},
    {{K::RetornoRegistroRecusado, "9008"}, "9008-Caractere inválido"},
    {{K::RetornoRegistroRecusado, "9009"}, "9009-Cpf/Cnpj do sacado e emitente devem ser diferentes"},
    {{K::RetornoRegistroRecusado, "9010"}, "9010-Data vencimento menor que a data de emissão"},
    {{K::RetornoRegistroRecusado, "9011"}, "9011-Data emissão maior que a data atual"},
    {{K::RetornoRegistroRecusado, "9012"}, "9012-Uf sacado inválido"},
    {{K::RetornoRegistroRecusado, "9013"}, "9013-Uf emitente inválido"},
    {{K::RetornoRegistroRecusado, "9014"}, "9014-Campo obrigatório não preenchido"},
    {{K::RetornoRegistroRecusado, "9015"}, "9015-Cpf do sacado inválido"},
    {{K::RetornoRegistroRecusado, "9016"}, "9016-Cnpj do sacado inválido"},
    {{K::RetornoRegistroRecusado, "9017"}, "9017-O nome do sacado enviado não confere com o nome do sacado cadastrado no sistema para este Cnpj/Cpf"},
    {{K::RetornoRegistroRecusado, "9018"}, "9018-Tipo do sacado inválido"},
    {{K::RetornoRegistroRecusado, "9019"}, "9019-O sacado está bloqueado"},
    {{K::RetornoRegistroRecusado, "9020"}, "9020-O endereço do sacado esta com o tamanho esta maior que o permitido"},
    {{K::RetornoRegistroRecusado, "9021"}, "9021-Digito do nosso numero inválido"},
    {{K::RetornoRegistroRecusado, "9022"}, "9022-Não existe faixa cadastrada para o banco e a conta"},
    {{K::RetornoRegistroRecusado, "9023"}, "9023-O nosso numero esta fora da faixa cadastrada para o cedente"},
    {{K::RetornoRegistroRecusado, "9052"}, "9052-Data de desconto 2 inválida"},
    {{K::RetornoRegistroRecusado, "9081"}, "9081-Prazo insuficiente para cobrança do título neste Cep"},
    {{K::RetornoRegistroRecusado, "9084"}, "9084-Seu número do registro opcional diferente da linha do registro do título"},
    {{K::RetornoRegistroRecusado, "9085"}, "9085-Data de vencimento do registro opcional diferente da linha do registro do título"},
    {{K::RetornoRegistroRecusado, "9086"}, "9086-Valor do título no vencimento do registro opcional diferente da linha do registro do título"},
    {{K::RetornoRegistroRecusado, "9087"}, "9087-Os títulos de carteira de cobrança direta só podem ser enviados para contas de cobrnaça direta. acao: confira a carteira e a conta cobrança que está sendo enviada/atribuida ao título"},
    {{K::RetornoRegistroRecusado, "9089"}, "9089-Código cmc7 invalido"},
    {{K::RetornoRegistroRecusado, "9090"}, "9090-Entrada - nosso número já está sendo utilizado para mesmo banco/conta"},
    {{K::RetornoRegistroRecusado, "9091"}, "9091-Cep do sacado não pertence ao estado da federação (Uf) informado"},
    {{K::RetornoRegistroRecusado, "9092"}, "9092-Tipo de multa inválido"},
    {{K::RetornoRegistroRecusado, "9093"}, "9093-Registro opcional de emitente inválido"},
    {{K::RetornoRegistroRecusado, "9097"}, "9097-O campo Nosso Número não foi informado ou não foi possivel identificar o titulo"},
    {{K::RetornoRegistroRecusado, "9098"}, "9098-Foi encontrado mais de um título para esse nosso número"},
    {{K::RetornoRegistroRecusado, "9099"}, "9099-Preencha o campo de \"conta de cobrança\" no cadastro de carteira por cedente"},
    {{K::RetornoRegistroRecusado, "9100"}, "9100-Título possui registro opcional de emitente e a sua configuração não permite envio de títulos de terceiros"},
    {{K::RetornoRegistroRecusado, "9101"}, "9101-Título possui emitente, porém seus dados não foram informados"},
    {{K::RetornoRegistroRecusado, "9103"}, "9103-Ja existe titulo em aberto cadastrado para este cedente/seu numero/data vencimento/valor e emitente"},
    {{K::RetornoRegistroRecusado, "9104"}, "9104-Impedido pela legislação vigente"},
    {{K::RetornoRegistroRecusado, "9106"}, "9106-Nosso numero nao informado"},
    {{K::RetornoRegistroRecusado, "9230"}, "9230-Valor desconto 2 inválido"},
    {{K::RetornoRegistroRecusado, "9232"}, "9232-Sacado pertence a empresa do grupo (coligada)"},
    {{K::RetornoRegistroRecusado, "9233"}, "9233-Por solicitação da diretoria de crédito/comercial"},
    {{K::RetornoRegistroRecusado, "9234"}, "9234-Inexistência de relação com o cedente"},
    {{K::RetornoRegistroRecusado, "9235"}, "9235-Outros"},
    {{K::RetornoRegistroRecusado, "9236"}, "9236-Recusado - Outros Motivos"},
    {{K::RetornoRegistroRecusado, "9240"}, "9240-Data multa menor que data de vencimento do título"},
    {{K::RetornoRegistroRecusado, "9250"}, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
    {{K::RetornoRegistroRecusado, "9251"}, "9251-Indicativo Tipo de valor ou percentual inválido"},
    {{K::RetornoRegistroRecusado, "9252"}, "9252-Quantidade de pagamento parcial inválido"},
    {{K::RetornoRegistroRecusado, "9254"}, "9254-Mínimo não aceito para o título"},
    {{K::RetornoRegistroRecusado, "9255"}, "9255-Máximo não aceito para o título"},
    {{K::RetornoRegistroRecusado, "9258"}, "9258-Data de desconto 3 inválida"},
    {{K::RetornoRegistroRecusado, "9259"}, "9259-Valor desconto 3 inválido"},
    {{K::RetornoRegistroRecusado, "9260"}, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
    {{K::RetornoRegistroRecusado, "9261"}, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
    {{K::RetornoRegistroRecusado, "9262"}, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
    {{K::RetornoRegistroRecusado, "9263"}, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
    {{K::RetornoRegistroRecusado, "9264"}, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
    {{K::RetornoRegistroRecusado, "9265"}, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
    {{K::RetornoRegistroRecusado, "9266"}, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
    {{K::RetornoRegistroRecusado, "9267"}, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
    {{K::RetornoRegistroRecusado, "9999"}, "9999-Cep do sacado inválido"},
    {{K::RetornoLiquidado, "9105"}, "9105-Crédito retido"},
    {{K::RetornoLiquidado, "9210"}, "9210-Liquidação em cheque"},
    {{K::RetornoLiquidado, "9216"}, "9216-Liquidação no guichê de caixa em dinheiro"},
    {{K::RetornoLiquidado, "9217"}, "9217-Liquidação em banco correspondente"},
    {{K::RetornoLiquidado, "9218"}, "9218-Liquidação por compensação eletrônica"},
    {{K::RetornoLiquidado, "9219"}, "9219-Liquidação por conta"},
    {{K::RetornoLiquidado, "9223"}, "9223-Liquidação por STR"},
    {{K::RetornoLiquidadoEmCartorio, "9201"}, "9201-Liquidação em cartório"},
    {{K::RetornoBaixaSimples, "9202"}, "9202-Baixa decurso prazo - banco"},
    {{K::RetornoBaixaSimples, "9237"}, "9237-Baixa por outros motivos"},
    {{K::RetornoBaixadoViaArquivo, "0000"}, "0000-Baixa comandada cliente arquivo"},
    {{K::RetornoAlteracaoDadosRejeitados, "9052"}, "9052-Data de desconto 2 inválida"},
    {{K::RetornoAlteracaoDadosRejeitados, "9104"}, "9104-Impedido pela legislação vigente"},
    {{K::RetornoAlteracaoDadosRejeitados, "9113"}, "9113-Não permitimos troca de carteira no evento de Alteração de Outros Dados"},
    {{K::RetornoAlteracaoDadosRejeitados, "9114"}, "9114-Não permitimos troca de tipo titulo no evento de alteração de outros dados"},
    {{K::RetornoAlteracaoDadosRejeitados, "9230"}, "9230-Valor desconto 2 inválido"},
    {{K::RetornoAlteracaoDadosRejeitados, "9250"}, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
    {{K::RetornoAlteracaoDadosRejeitados, "9251"}, "9251-Indicativo Tipo de valor ou percentual inválido"},
    {{K::RetornoAlteracaoDadosRejeitados, "9252"}, "9252-Quantidade de pagamento parcial inválido"},
    {{K::RetornoAlteracaoDadosRejeitados, "9253"}, "9253-Quantidade de pagamento parcial inválido, somente é permitido um valor maior ou igual a quantidade de pagamentos já recebido"},
    {{K::RetornoAlteracaoDadosRejeitados, "9254"}, "9254-Mínimo não aceito para o título"},
    {{K::RetornoAlteracaoDadosRejeitados, "9255"}, "9255-Máximo não aceito para o título"},
    {{K::RetornoAlteracaoDadosRejeitados, "9258"}, "9258-Data de desconto 3 inválida"},
    {{K::RetornoAlteracaoDadosRejeitados, "9259"}, "9259-Valor desconto 3 inválido"},
    {{K::RetornoAlteracaoDadosRejeitados, "9260"}, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
    {{K::RetornoAlteracaoDadosRejeitados, "9261"}, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
    {{K::RetornoAlteracaoDadosRejeitados, "9262"}, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
    {{K::RetornoAlteracaoDadosRejeitados, "9263"}, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
    {{K::RetornoAlteracaoDadosRejeitados, "9264"}, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
    {{K::RetornoAlteracaoDadosRejeitados, "9265"}, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
    {{K::RetornoAlteracaoDadosRejeitados, "9266"}, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
    {{K::RetornoAlteracaoDadosRejeitados, "9267"}, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
    {{K::RetornoBaixaPorProtesto, "9203"}, "9203-Baixa protestado"},
    {{K::RetornoAlegacaoDoSacado, "9238"}, "9238-Pagador Rejeita Boleto"},
    {{K::RetornoAlegacaoDoSacado, "9239"}, "9239-Pagador Aceita Boleto"},
    {{K::RetornoCustasEdital, "9207"}, "9207-Custas de edital"},
    {{K::RetornoCustasSustacaoJudicial, "9208"}, "9208-Custas de sustação de protesto"},
    {{K::RetornoTituloSustadoJudicialmente, "0000"}, "0000-Título sustado judicialmente"},
    {{K::RetornoLiquidadoParcialmente, "9105"}, "9105-Crédito retido"},
    {{K::RetornoLiquidadoParcialmente, "9216"}, "9216-Liquidação no guichê de caixa em dinheiro"},
    {{K::RetornoLiquidadoParcialmente, "9217"}, "9217-Liquidação em banco correspondente"},
    {{K::RetornoLiquidadoParcialmente, "9218"}, "9218-Liquidação por compensação eletrônica"},
    {{K::RetornoLiquidadoParcialmente, "9219"}, "9219-Liquidação por conta"},
    {{K::RetornoLiquidadoParcialmente, "9223"}, "9223-Liquidação por STR"},
    {{K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "9108"}, "9108-Título pertence a uma espécie que não pode ser protestada"},
    {{K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "9109"}, "9109-Protesto não permitido para título com moeda diferente de real"},
    {{K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "9110"}, "9110-Cep do sacado não atendido pelos cartórios cadastrados"},
    {{K::RetornoTarifaExtratoPosicao, "9213"}, "9213-Tarifa de manutenção de título vencido"},
    {{K::RetornoTarifaExtratoPosicao, "9222"}, "9222-Emissão extrato mov. carteira"},
    {{K::RetornoDespesasSustacaoProtesto, "9204"}, "9204-Tarifa de sustacao de protesto"},
    {{K::RetornoDespesasProtesto, "9205"}, "9205-Tarifa de protesto"},
    {{K::RetornoCustasProtesto, "9206"}, "9206-Custas de protesto"},
});

// The reasons any kind may carry, looked up after the kind's own.
constexpr auto kC6MotivosComuns = std::to_array<MotivoRow>({
    {{K::Nenhum, "9024"}, "9024-Identificação do título inválida"},
    {{K::Nenhum, "9025"}, "9025-Ocorrência não permitida pois o título esta baixado"},
    {{K::Nenhum, "9026"}, "9026-Ocorrência não permitida pois o título esta liquidado"},
    {{K::Nenhum, "9027"}, "9027-Ocorrência não permitida pois o título esta em protesto"},
    {{K::Nenhum, "9028"}, "9028-Não é permitida alteração de vencimento para carteira de desconto"},
    {{K::Nenhum, "9029"}, "9029-Situação do título inválida"},
    {{K::Nenhum, "9030"}, "9030-Não foi possível conceder o abatimento"},
    {{K::Nenhum, "9031"}, "9031-Não existe abatimento a ser cancelado"},
    {{K::Nenhum, "9032"}, "9032-Não foi possível prorrogar a data de vencimento do título"},
    {{K::Nenhum, "9033"}, "9033-Evento não permitido para situação do título"},
    {{K::Nenhum, "9034"}, "9034-Evento não permitido para cheques"},
    {{K::Nenhum, "9035"}, "9035-O código do registro esta diferente de 1"},
    {{K::Nenhum, "9036"}, "9036-Agência inválida"},
    {{K::Nenhum, "9037"}, "9037-Número da Conta Corrente para depósito Inválido"},
    {{K::Nenhum, "9038"}, "9038-O Cnpj do cedente passado para o arquivo não confere com o Cnpj do cedente cadastrado para o arquivo"},
    {{K::Nenhum, "9040"}, "9040-Cnpj do cedente não encontrado no cadastro"},
    {{K::Nenhum, "9041"}, "9041-Tipo do emitente inválido"},
    {{K::Nenhum, "9042"}, "9042-Cnpj do emitente inválido"},
    {{K::Nenhum, "9045"}, "9045-Campo nosso numero deve ter um valor de, no máximo , 10 digitos quando a carteira de cobrança não é direta"},
    {{K::Nenhum, "9046"}, "9046-No campo nosso número a identificação do título esta inválida"},
    {{K::Nenhum, "9047"}, "9047-Banco e conta de cobrança direta não informados"},
    {{K::Nenhum, "9049"}, "9049-Campo aceite enviado com valor nulo ou inválido"},
    {{K::Nenhum, "9050"}, "9050-Data de emisão inválida"},
    {{K::Nenhum, "9051"}, "9051-Data de vencimento inválida"},
    {{K::Nenhum, "9052"}, "9052-Data de desconto inválida"},
    {{K::Nenhum, "9053"}, "9053-Especie de titulo invalida"},
    {{K::Nenhum, "9054"}, "9054-Especie de titulo não encontrada"},
    {{K::Nenhum, "9055"}, "9055-Valor de título inválido"},
    {{K::Nenhum, "9056"}, "9056-Prazo de cartorio invalido"},
    {{K::Nenhum, "9057"}, "9057-Valor de abatimento inválido"},
    {{K::Nenhum, "9058"}, "9058-Valor de desconto inválido"},
    {{K::Nenhum, "9059"}, "9059-Código de ocorrência inválida ou inexistente"},
    {{K::Nenhum, "9060"}, "9060-Tipo de mora inválido"},
    {{K::Nenhum, "9062"}, "9062-Valor de juros ao dia inválido"},
    {{K::Nenhum, "9063"}, "9063-A data de juros mora é anterior à data de vencimento. Favor verificar estes campos"},
    {{K::Nenhum, "9064"}, "9064-A data de juros mora inválida"},
    {{K::Nenhum, "9065"}, "9065-Número da sequência diferente do esperado"},
    {{K::Nenhum, "9066"}, "9066-Número de sequencia inválido"},
    {{K::Nenhum, "9067"}, "9067-Registro inválido"},
    {{K::Nenhum, "9068"}, "9068-Cpf do emitente inválido"},
    {{K::Nenhum, "9070"}, "9070-Nome do emitente inválido"},
    {{K::Nenhum, "9071"}, "9071-Endereço do emitente inválido"},
    {{K::Nenhum, "9072"}, "9072-Cidade do emitente inválida"},
    {{K::Nenhum, "9073"}, "9073-Cep do emitente inválido"},
    {{K::Nenhum, "9074"}, "9074-Este contrato não está cadastrado para o cedente"},
    {{K::Nenhum, "9075"}, "9075-Não é permitida a entrada de títulos vencidos"},
    {{K::Nenhum, "9078"}, "9078-Não existe endereço, uf e cidade para o título"},
    {{K::Nenhum, "9079"}, "9079-Nosso número inválido"},
    {{K::Nenhum, "9083"}, "9083-O cedente não pode enviar esse tipo de título com esta carteira"},
    {{K::Nenhum, "9107"}, "9107-Tamanho máximo do nosso número para cobrança direta é 10 posições + digito(layout padrao matera/bradesco)"},
    {{K::Nenhum, "9224"}, "9224-Carteira do Tipo G não pode inserir titulos"},
});

} // namespace

// Joins the header with the list of title records to form the bank's 400-column shipment. It
// belongs to the class and so sits outside the anonymous namespace, but it has to follow the
// tables there because it is built from them at compile time. Members left out of the initializer
// keep their defaults.
constexpr layout::Registros400 TQkBancoC6::kRegistros400{.header = {.campos = kC6Header}, .titulo = kC6Titulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoC6{
    .tipo = TQkTipoCobranca::cobBancoC6, .numero = 336, .make = &Fabrica<TQkBancoC6>, .remessa400 = true,
    .retorno400 = true, .retorno240 = true, .nomeNaTela = "C6 Bank", .necessidades = kSoCodigoEmpresa400,
    .naoAtendido = "o campo livre do C6 tem 24 dígitos, um a menos que o código de barras pede",
    .especies400 = kEspeciesCnab400, .tamanhoConta = 7, .tamanhoCarteira = 2};

// Lets the base class take the layout origin first, then sets the values in which C6 differs. The
// order matters: the body runs after the base constructor, so these assignments replace whatever
// the base put there. They need to be in place before a digit is calculated or a code is
// translated.
TQkBancoC6::TQkBancoC6(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 2;
    // A different string from the "C6 Bank" that the factory row gives for the screen; changing
    // one does not change the other.
    Nome = "C6BANK";
    // Must agree with the ten columns at 64 in the main record, where the check digit follows
    // directly at 74. The same length explains why the free field built by CampoLivre comes out
    // one digit short.
    TamanhoMaximoNossoNum = 10;
    LayoutVersaoArquivo = 22;
    // First and last weight for the check digit of the nosso número. TextoDigitoNossoNumero turns
    // the remainder of that calculation into a character, so a different range would change the
    // digits of titles already issued.
    MultiplicadorInicialNN = 2;
    MultiplicadorFinalNN = 7;
    // The slots are filled by position. The two empty ones keep C6's table in third place, and
    // dropping one would shift it into another slot without a type error to reveal it. The
    // standard table fills the two places after it.
    Codigos.remessa = {{}, {}, kC6Remessa, kRemessaPadrao, kRemessaPadrao};
    // C6's table has to stay in the third slot here too, matching the position it has in the
    // shipment codes.
    Codigos.retorno = {{}, {}, kC6Retorno};
    // Only the reasons tied to a kind are installed. The common ones stay out and are consulted by
    // CodigoMotivoRejeicaoDescricao as a second step, which lets a kind's own wording win.
    Codigos.motivos = kC6Motivos;
}

// A remainder of 1 is "P", of 0 is "0".
std::string TQkBancoC6::TextoDigitoNossoNumero() {
    // The remainder is state left in CalcDigito by its latest run, not something worked out here.
    // The calculation for the wanted nosso número must come first, with no other in between, or
    // the digit returned would belong to a different number.
    const int r = CalcDigito.Remainder;
    // The digit is 11 minus the remainder, so 2 gives "9" and 10 gives "1". The two special cases
    // are those where the subtraction yields two characters: a remainder of 1 would give 10 and a
    // remainder of 0 would give 11, while the field at column 74 has room for one.
    return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

// Bradesco's free field with a nosso número of ten digits: one short of its row's eleven, so
// the row refuses the barcode until the bank says which digit it lacks.
std::string TQkBancoC6::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kBradescoCampoLivre, t); }

// Builds the full number as one run of characters with no separators: a zero, the carteira, the
// nosso número and its check digit. Carteira "10" with nosso número "0000000123" gives
// "0100000000123" followed by the digit, 14 characters in total. The digit may be the letter "P",
// so the result cannot be treated as a number. The parts are joined as the title returns them,
// with no padding added here.
std::string TQkBancoC6::TextoNossoNumero(const TQkTitulo& t) {
    return "0" + t.Carteira() + t.NossoNumero() + CalcularDigitoNossoNumero(t);
}

// Returns the fine as a percentage whichever way it was entered. PercentualMulta has two meanings:
// a percentage normally, and an amount of money when MultaValorFixo is set. Code that needs a rate
// should therefore call this instead of reading the member. The result is not rounded here;
// C6PercentualMulta does that for the shipment.
double TQkBancoC6::CalcularPercentualMulta(const TQkTitulo& t) {
    // Already a percentage, so the title value plays no part and a title with no value still keeps
    // its rate.
    if (!t.MultaValorFixo) return t.PercentualMulta;
    const double valor = t.ValorDocumento().ToDouble();
    // A fixed fine of 5.00 on 200.00 gives 5 / 200 * 100 = 2.5. A title value of zero or less
    // yields 0, which avoids dividing by zero: the infinity or NaN that would result could not be
    // converted to an integer by C6PercentualMulta.
    return valor > 0 ? t.PercentualMulta / valor * 100 : 0;
}

// The kind's own reasons, then the common ones; else the code in four digits.
std::string TQkBancoC6::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // The tables store codes as four characters, so the number must regain its leading zeros
    // before the lookup. Reason 0 becomes "0000", the key of two rows, whereas a plain "0" would
    // match none; 9052 is already four digits and passes unchanged.
    const std::string code = PadLeft(std::to_string(motivo), 4, '0');
    // The specific table goes first because some codes are in both. Reason 9052 on a rejected
    // registration reads as an invalid second discount date, while for a kind with no row of its
    // own it falls through to the common text about the discount date.
    std::string texto = MotivoText(Codigos.motivos, tipo, code);
    // The common rows are filed under Nenhum, so that value is passed in place of tipo; with the
    // real kind the lookup would find nothing. An empty text is the sign that the first search
    // failed, which means a row in the kind's table must never have an empty description.
    if (texto.empty()) texto = MotivoText(kC6MotivosComuns, OccurrenceKind::Nenhum, code);
    // The 4 is the same width used for the padding above, so an unknown reason is shown in the
    // form the tables use.
    return MotivoOuOutros(texto, motivo, 4);
}

} // namespace qk::boleto
