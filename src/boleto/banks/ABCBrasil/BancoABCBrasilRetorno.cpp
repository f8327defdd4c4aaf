// ABC Brasil's return codes and reasons, and its CNAB 240 return file.

#include "boleto/banks/ABCBrasil/BancoABCBrasil.h"

#include "boleto/Boleto.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// Codes whose kind depends on the layout the beneficiary sends, then the common ones.
constexpr std::array<OcorrenciaRow, 7> kABCRetorno240{{
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {K::RetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {K::RetornoBaixaPorProtesto, "25", "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
    {K::RetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {K::RetornoTituloDDAReconhecidoPagador, "35", ""},
    {K::RetornoTituloDDANaoReconhecidoPagador, "36", ""},
    {K::RetornoTituloDDARecusadoCIP, "37", ""},
}};
// Codes 17, 24, 25 and 26 carry the same text as in kABCRetorno240 but become other kinds: 25 is
// RetornoRecebimentoInstrucaoProtestar here and RetornoBaixaPorProtesto there. The three DDA
// answers move from 35-37 to 51-53. What acts on the kind thus depends on the layout, so a row
// cannot be carried from one list to the other by its text alone.
constexpr std::array<OcorrenciaRow, 7> kABCRetorno400{{
    {K::RetornoLiquidadoEmCartorio, "17", "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {K::RetornoCustasCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {K::RetornoRecebimentoInstrucaoProtestar, "25", "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "26", "26-Instrução Rejeitada"},
    {K::RetornoTituloDDAReconhecidoPagador, "51", ""},
    {K::RetornoTituloDDANaoReconhecidoPagador, "52", ""},
    {K::RetornoTituloDDARecusadoCIP, "53", ""},
}};
// These codes mean the same in both layouts, and none of them repeats a code of the two lists
// above. A kind can still stand at two codes: RetornoRetiradoDeCartorio is 22 here and 24 in
// kABCRetorno240. The size is part of the type, so it changes with the rows: one row too many does
// not compile, one too few leaves a blank row at the end.
constexpr std::array<OcorrenciaRow, 28> kABCRetorno{{
    {K::RetornoTituloNaoExiste, "01", "01-Título Não Existe"},
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira/Entrada"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-Transferência de Carteira/Baixa"},
    {K::RetornoLiquidado, "06", "06-Liquidação"},
    {K::RetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {K::RetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {K::RetornoBaixaAutomatica, "09", "09-Baixa"},
    {K::RetornoBaixadoInstAgencia, "10", ""},
    {K::RetornoTituloEmSer, "11", "11-Títulos em Carteira (Em Ser)"},
    {K::RetornoAbatimentoConcedido, "12", "12-Confirmação Recebimento Instrução de Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {K::RetornoVencimentoAlterado, "14", "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {K::RetornoProtestado, "15", ""},
    {K::RetornoTituloJaBaixado, "16", ""},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {K::RetornoEncaminhadoACartorio, "21", ""},
    {K::RetornoRetiradoDeCartorio, "22", ""},
    {K::RetornoEntradaEmCartorio, "23", "23-Remessa a Cartório (Aponte em Cartório)"},
    {K::RetornoAlteracaoUsoCedente, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de Tarifas/Custas"},
    {K::RetornoOcorrenciasDoSacado, "29", "29-Ocorrências do Sacado"},
    {K::RetornoAlteracaoDadosRejeitados, "30", "30-Alteração de Dados Rejeitada"},
    {K::RemessaAlterarVencSustarProtesto, "94", "94-Confirma Recebimento de Instrução de Sustar e Alterar Vencimento"},
    {K::RemessaAlterarSeuNumero, "96", "96-Confirma Recebimento de Instrução de Alteração do ‘Seu Número’"},
    {K::RetornoConfirmacaoAlteracaoJurosMora, "98", "98-Confirma Recebimento de Instrução de Alteração de Mora"},
}};

// The reasons of a rejected entry or instruction: the standard ones in capitals, the bank's own, and those of letters.
constexpr auto kABCRejeicaoPropria = std::to_array<MotivoTexto>({
    {1, "BANCO INVÁLIDO"},
    {4, "CÓDIGO DO MOVIMENTO NAO PERMITIDO PARA CARTEIRA"},
    {6, "TIPO/NÚMERO DE INSCRIÇÃO DO CEDENTE INVÁLIDO"},
    {8, "NOSSO NÚMERO INVÁLIDO/DV INVÁLIDO"},
    {11, "FORMA DE CADASTRAMENTO DO TÍTULO INVÁLIDA"},
    {16, "DATA DE VENCIMENTO INVÁLIDA OU IGUAL A ATUAL"},
    {17, "DATA DE VENCIMENTO INVÁLIDA"},
    {19, "TÍTULO A CARGO DE BANCOS E VENCTO < XX DIAS"},
    {22, "ESPÉCIE NAO PERMITIDA PARA A CARTEIRA"},
    {24, "DATA DE EMISSÃO INVÁLIDA"},
    {25, "DATA DE EMISSÃO POSTERIOR A DATA DE ENTRADA"},
    {29, "VALOR DESCONTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {31, "CONCESSÃO DE DESCONTO - JÁ EXISTE DESCTO ANTERIOR"},
    {32, "VALOR DE IOF INVÁLIDO"},
    {33, "VALOR DE ABATIMENTO INVÁLIDO"},
    {34, "VALOR DE ABTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {36, "CONCESSÃO DE ABTO - JÁ EXISTE ABTO ANTERIOR"},
    {41, "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
    {47, "ENDEREÇO DO SACADO NÃO INFORMADO (TODO BRANCO)"},
    {53, "TIPO/NÚMERO DE INSCRIÇÃO SACADOR/AVALISTA INVÁLIDO"},
    {56, "CÓDIGO DO BANCO CORRESPONDENTE INVÁLIDO"},
    {67, "DADOS DÉB. INCOMPATÍVEL COM A IDENT. EMIS. BLOQ."},
    {68, "DÉBITO AUTOMÁTICO AGENDADO"},
    {69, "DÉBITO NÃO AGENDADO - ERRO NOS DADOS DA REMESSA"},
    {70, "DÉBITO NÃO AGEND.- SAC NÃO CONSTA CAD. AUTORIZANTE"},
    {71, "DÉBITO NÃO AGEND.- CEDENTE NÃO AUTORIZ PELO SACADO"},
    {72, "DÉBITO NÃO AGEND.-CED. NÃO PARTIC. MODAL. DEB. AUT"},
    {73, "DÉBITO NÃO AGEND.- CÓD. MOEDA DIFERENTE DE REAL"},
    {74, "DÉBITO NÃO AGENDADO - DATA VENCIMENTO INVÁLIDA"},
    {75, "DÉBITO NÃO AGEND., CONF. SEU PED., TIT. NÃO REGIST"},
    {76, "DÉBITO NÃO AGEND., TIPO/NUM. INSCR. DEBITADO INVÁL"},
    {78, "DATA INF. OU IGUAL AO VENC. PARA DÉBITO AUTOMATICO"},
    {79, "DATA JUROS DE MORA INVÁLIDO"},
    {80, "DATA DESCONTO INVÁLIDA"},
    {81, "TENTATIVAS DE DÉBITO ESGOTADAS - BAIXADO"},
    {82, "TENTATIVAS DE DÉBITO ESGOTADAS - PENDENTE"},
    {83, "LIMITE EXCEDIDO"},
    {84, "NÚMERO AUTORIZAÇÃO INEXISTENTE"},
    {85, "TÍTULO COM PAGAMENTO VINCULADO"},
    {86, "SEU NÚMERO INVÁLIDO (TODO BRANCO)"},
    {87, "EXCEDE PRAZO MÁXIMO ENTRE EMISSÃO E VENCTO"},
    {88, {}}, // not the bank's
    {99, {}}, // not the bank's
});
// This object is built when the program starts and kABCTabelasMotivos takes a span of it, so it
// has to stay defined above that array: within one source file such objects are built in the order
// they are written.
const MotivosNoEstilo kABCRejeicao(kPalavrasRecusa240, {.maiusculas = true}, kABCRejeicaoPropria);
// Reasons whose code holds a letter, which a numbered list cannot key. The rows are all under
// RetornoRegistroRecusado, although occurrences 26 and 30 read them too; DescricaoMotivoTexto
// searches by the table's key and not by the title's kind, so a new row needs this same kind to be
// found.
constexpr std::array<MotivoRow, 71> kABCMotivosRejeicao{{
    {{K::RetornoRegistroRecusado, "AA"}, "SERVIÇO DE COBRANÇA INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "AB"}, "SERVIÇO DE \"0\" OU \"5\" E BANCO COBRADOR <> ZEROS"},
    {{K::RetornoRegistroRecusado, "AC"}, "VALOR. DESC + VALOR. ABTO. > VALOR. TITULO"},
    {{K::RetornoRegistroRecusado, "AD"}, "TÍTULO PAGO OU BAIXADO OU PROTESTADO"},
    {{K::RetornoRegistroRecusado, "AE"}, "TÍTULO NÃO POSSUI ABATIMENTO"},
    {{K::RetornoRegistroRecusado, "AF"}, "MOVIMENTO NÃO PERMITIDO P/ A CARTEIRA DE DESCONTO"},
    {{K::RetornoRegistroRecusado, "AG"}, "MOV. NÃO PERMITIDO P/ TIT. A VISTA/CONTRA APRES."},
    {{K::RetornoRegistroRecusado, "AH"}, "CANCELAMENTO DE VALORES INVÁLIDOS"},
    {{K::RetornoRegistroRecusado, "AI"}, "NOSSA CARTEIRA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "AJ"}, "MODALIDADE COM BANCOS CORRESPONDENTES INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "AK"}, "TÍTULO PERTENCE A OUTRO CLIENTE"},
    {{K::RetornoRegistroRecusado, "AL"}, "SACADO IMPEDIDO DE ENTRAR"},
    {{K::RetornoRegistroRecusado, "AM"}, "SACADO ISENTO DE PROTESTO E TENTATIVA DE PROTESTO"},
    {{K::RetornoRegistroRecusado, "AN"}, "SACADO INVÁLIDO, ACEITO COM RESTRIÇÕES"},
    {{K::RetornoRegistroRecusado, "AO"}, "NOSSO NÚMERO BANCOS FORA DA FAIXA OU NÃO INFORMADO"},
    {{K::RetornoRegistroRecusado, "AP"}, "TÍTULO DEVE ESTAR EM ABERTO SEM PROTESTO EFETIVADO"},
    {{K::RetornoRegistroRecusado, "AQ"}, "ENTRADA REJEITADA. REPRESAMENTO REPROVADO"},
    {{K::RetornoRegistroRecusado, "AR"}, "INSTRUÇÃO REJEITADA. REPRESAMENTO REPROVADO"},
    {{K::RetornoRegistroRecusado, "AS"}, "NOSSO NÚMERO FORA DA FAIXA CEDIDA AO CLIENTE"},
    {{K::RetornoRegistroRecusado, "AU"}, "DATA DA OCORRÊNCIA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "AV"}, "VALOR DA TARIFA DE COBRANÇA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "AX"}, "TÍTULO EM PAGAMENTO PARCIAL"},
    {{K::RetornoRegistroRecusado, "AY"}, "TÍTULO EM ABERTO E VENCIDO PARA ACATAR PROTESTO"},
    {{K::RetornoRegistroRecusado, "AZ"}, "SEU NÚMERO DUPLICADO"},
    {{K::RetornoRegistroRecusado, "BC"}, "ANÁLISE GERENCIAL-SACADO INVÁLIDO P/OPERAÇÃO CRED."},
    {{K::RetornoRegistroRecusado, "BD"}, "ANÁLISE GERENCIAL-SACADO INADIMPLENTE."},
    {{K::RetornoRegistroRecusado, "BE"}, "ANÁLISE GERENCIAL-SACADO DIFERE DO EXIGIDO"},
    {{K::RetornoRegistroRecusado, "BF"}, "ANÁLISE GERENCIAL-VENCTO EXCEDE VENCTO DA OPCRED"},
    {{K::RetornoRegistroRecusado, "BG"}, "ANÁLISE GERENCIAL-SACADO COM BAIXA LIQUIDEZ"},
    {{K::RetornoRegistroRecusado, "BH"}, "ANÁLISE GERENCIAL-SACADO EXCEDE CONCENTRAÇÃO"},
    {{K::RetornoRegistroRecusado, "BI"}, "NÃO FOI POSSÍVEL O REPASSE DE TARIFAS"},
    {{K::RetornoRegistroRecusado, "CB"}, "TÍTULO POSSUI PROTESTO EFETIVADO/A EFETIVAR HOJE"},
    {{K::RetornoRegistroRecusado, "CC"}, "VALOR DE IOF INCOMPATÍVEL COM A ESPÉCIE DOCUMENTO"},
    {{K::RetornoRegistroRecusado, "CD"}, "EFETIVAÇÃO DE PROTESTO SEM AGENDA VÁLIDA"},
    {{K::RetornoRegistroRecusado, "CE"}, "TÍTULO NÃO ACEITO - PESSOA FÍSICA"},
    {{K::RetornoRegistroRecusado, "CF"}, "EXCEDE PRAZO MAX DA ENTRADA AO VENCIMENTO"},
    {{K::RetornoRegistroRecusado, "CG"}, "TÍTULO NÃO ACEITO - POR ANÁLISE GERENCIAL"},
    {{K::RetornoRegistroRecusado, "CH"}, "TÍTULO EM ESPERA - EM ANÁLISE PELO BANCO"},
    {{K::RetornoRegistroRecusado, "CJ"}, "ANÁLISE GERENCIAL-VENCTO DO TITULO ABAIXO PRZCURTO"},
    {{K::RetornoRegistroRecusado, "CK"}, "ANÁLISE GERENCIAL-VENCTO DO TITULO ACIMA PRZLONGO"},
    {{K::RetornoRegistroRecusado, "CL"}, "CÓDIGO DA TARIFA INVÁLIDO PARA O PRODUTO"},
    {{K::RetornoRegistroRecusado, "CM"}, "CÓDIGO DA TARIFA NÃO CONCORDA COM O VALOR INFORMADO"},
    {{K::RetornoRegistroRecusado, "CN"}, "VALOR DA TARIFA INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "CO"}, "VALOR DA TARIFA É MAIOR OU IGUAL AO VALOR NOMINAL."},
    {{K::RetornoRegistroRecusado, "CS"}, "TITULO REJEITADO PELA CHECAGEM DE DUPLICATAS"},
    {{K::RetornoRegistroRecusado, "CT"}, "TÍTULO JÁ BAIXADO"},
    {{K::RetornoRegistroRecusado, "CW"}, "TÍTULO JÁ TRANSFERIDO"},
    {{K::RetornoRegistroRecusado, "DA"}, "ANÁLISE GERENCIAL - TD COM LIMITE CANCELADO"},
    {{K::RetornoRegistroRecusado, "DB"}, "ANÁLISE GERENCIAL - TD COM LIMITE VENCIDO"},
    {{K::RetornoRegistroRecusado, "DC"}, "ANÁLISE GERENCIAL - CEDENTE COM LIMITE CANCELADO"},
    {{K::RetornoRegistroRecusado, "DD"}, "ANÁLISE GERENCIAL - CED-SAC COM LIMITE CANCELADO"},
    {{K::RetornoRegistroRecusado, "DE"}, "ANÁLISE GERENCIAL - APONTAMENTO NO SERASA"},
    {{K::RetornoRegistroRecusado, "DF"}, "SACADO NÃO PODE SER PROCESSADO PARCIALMENTE"},
    {{K::RetornoRegistroRecusado, "DG"}, "ENDEREÇO SACADOR/AVALISTA NÃO INFORMADO"},
    {{K::RetornoRegistroRecusado, "DH"}, "CEP DO SACADOR/AVALISTA NÃO INFORMADO"},
    {{K::RetornoRegistroRecusado, "DI"}, "CIDADE DO SACADOR/AVALISTA NÃO INFORMADO"},
    {{K::RetornoRegistroRecusado, "DJ"}, "ESTADO DO SACADOR/AVALISTA INVÁLIDO OU N INFORMADO"},
    {{K::RetornoRegistroRecusado, "DM"}, "CLIENTE SEM CÓDIGO DE FLASH CADASTRADO NO COBRADOR"},
    {{K::RetornoRegistroRecusado, "DN"}, "TÍTULO DESCONTADO COM PRAZO ZERO- RECUSADO"},
    {{K::RetornoRegistroRecusado, "DO"}, "TÍTULO EM PREJUÍZO"},
    {{K::RetornoRegistroRecusado, "DP"}, "DATA DEREFERÊNCIA MENOR QUE DATA DE EMISSÃO DO TÍTULO"},
    {{K::RetornoRegistroRecusado, "DT"}, "NOSSO NUMERO DO CORRESP NÃO DEVE SER INFORMADO"},
    {{K::RetornoRegistroRecusado, "EB"}, "HSBC NÃO ACEITA ENDEREÇO SACADO COM MAIS DE 38 CARACTERES"},
    {{K::RetornoRegistroRecusado, "G1"}, "ENDEREÇO DO SACADOR INCOMPLETO ( LEI 12.039)"},
    {{K::RetornoRegistroRecusado, "G2"}, "SACADOR IMPEDIDO DE MOVIMENTAR"},
    {{K::RetornoRegistroRecusado, "G3"}, "CONCENTRAÇÃO DE CEP NÃO PERMITIDA"},
    {{K::RetornoRegistroRecusado, "G4"}, "VALOR DO TÍTULO NÃO PERMITIDO"},
    {{K::RetornoRegistroRecusado, "HA"}, "SERVIÇO E MODALIDADE INCOMPATÍVEIS"},
    {{K::RetornoRegistroRecusado, "HB"}, "INCONSISTÊNCIAS ENTRE REGISTROS TÍTULO E SACADOR"},
    {{K::RetornoRegistroRecusado, "HC"}, "OCORRÊNCIA NÃO DISPONÍVEL"},
    {{K::RetornoRegistroRecusado, "HD"}, "TÍTULO COM ACEITE"},
}};// The tariffs: the standard ones and the bank's own.
// Read for occurrence 28, by number. Rows 14 and 15 hold an empty text, so those two numbers carry
// no wording for this bank; 96 to 99 are the tariffs of the previous month.
constexpr auto kABCTarifasProprias = std::to_array<MotivoTexto>({
    {14, {}}, // not the bank's
    {15, {}}, // not the bank's
    {96, "Tarifa Sobre Instruções – Mês anterior"},
    {97, "Tarifa Sobre Baixas – Mês anterior"},
    {98, "Tarifa Sobre Entradas – Mês anterior"},
    {99, "Tarifa Sobre Instruções de Protesto/Sustação – Mês anterior"},
});
// The empty style leaves the standard words without the capitals kABCRejeicao asks for. Like that
// one, it must stay above kABCTabelasMotivos, which looks into it.
const MotivosNoEstilo kABCTarifas(kPalavrasTarifas240, {}, kABCTarifasProprias);
// Shared by occurrences 06, 09 and 17 and keyed by RetornoLiquidado for all three, so reason 10
// reads "Comandada Cliente Arquivo" on a write-off as well. The codes are text of two characters,
// and a reason given as "1" would not meet the row "01".
constexpr std::array<MotivoRow, 15> kABCMotivosLiquidacao{{
    {{K::RetornoLiquidado, "01"}, "Por Saldo"},
    {{K::RetornoLiquidado, "02"}, "Por Conta"},
    {{K::RetornoLiquidado, "03"}, "No Próprio Banco"},
    {{K::RetornoLiquidado, "04"}, "Compensação Eletrônica"},
    {{K::RetornoLiquidado, "05"}, "Compensação Convencional"},
    {{K::RetornoLiquidado, "06"}, "Por Meio Eletrônico"},
    {{K::RetornoLiquidado, "07"}, "Após Feriado Local"},
    {{K::RetornoLiquidado, "08"}, "Em Cartório"},
    {{K::RetornoLiquidado, "09"}, "Comandada Banco"},
    {{K::RetornoLiquidado, "10"}, "Comandada Cliente Arquivo"},
    {{K::RetornoLiquidado, "11"}, "Comandada Cliente On-line"},
    {{K::RetornoLiquidado, "12"}, "Decurso Prazo - Cliente"},
    {{K::RetornoLiquidado, "13"}, "Decurso Prazo - Banco"},
    {{K::RetornoLiquidado, "14"}, "Protestado"},
    {{K::RetornoLiquidado, "15"}, "Título Excluído"},
}};

// The reason table each occurrence code reads its reasons from.
struct ABCTabelaMotivos {
    // Two-digit codes parted by spaces, searched as plain text. The spaces keep a code from
    // matching across two neighbours: in "02032630" a search for 20 would succeed at the second
    // character, while in "02 03 26 30" it fails as it should.
    std::string_view codigos;
    OccurrenceKind chave; // the kind the table's rows are keyed by
    std::span<const MotivoRow> rows;
    std::span<const MotivoTexto> numeros = {}; // the reasons of two digits, where the table has them so
};
// Tables are tried from the top and the first that lists the code answers, so a code belongs in
// one row alone. Occurrence 28 has no rows of letters and the settlement table has no numbered
// reasons. The rows are spans over the lists above and own nothing, so those lists have to live as
// long as this array does.
const std::array<ABCTabelaMotivos, 3> kABCTabelasMotivos{{
    {"02 03 26 30", K::RetornoRegistroRecusado, kABCMotivosRejeicao, kABCRejeicao},
    {"28", K::RetornoDebitoTarifas, {}, kABCTarifas},
    {"06 09 17", K::RetornoLiquidado, kABCMotivosLiquidacao},
}};


// Fits the outroBanco slot of ABCLayout240, which fixes the parameters; the bank object goes
// unnamed because the wording does not depend on it.
std::string ABCOutroBanco(const TQkBancoClass&, const std::string& arquivo) {
    // The text takes two lines: for "x.ret" the first says that x.ret is not a return file of the
    // bank, and the second names the bank.
    return arquivo + " não é um arquivo de retorno do banco\r\nBanco ABC Brasil";
}

// Numbers and amounts the bank cannot give read 0, as its manual says.
constexpr auto kABCSegmentoTRows = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = Trim(v)),
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = Trim(v)),
    QK_RETORNO_SKIP(106, 25),
    QK_RETORNO_TEXT("tipo de inscricao do pagador", 133, 1,
                    d.titulo->Sacado.Pessoa = v == "1" ? TQkPessoa::pFisica : TQkPessoa::pJuridica),
    QK_RETORNO_TEXT("inscricao do pagador", 134, 15, d.titulo->Sacado.CNPJCPF = Trim(v)),
    QK_RETORNO_TEXT("nome do pagador", 149, 40, d.titulo->Sacado.NomeSacado = Trim(v)),
});
// The bank's rows are laid over the generic segment T. Column 58 is left out of the fields because
// ABCPassoT cuts it from the line itself, and 106-130 are left out because the document number at
// 59-73 serves as the seu número too. A payer type other than "1", a blank included, reads as a
// company.
constexpr auto kABCSegmentoT = layout::Overlay<layout::retorno240::kSegmentoT, kABCSegmentoTRows>();

// The amount paid is also the amount received.
constexpr auto kABCSegmentoURows = std::to_array<DF>({
    QK_RETORNO_AMOUNT("valor pago", 78, 15, ValorPago = v),
    QK_RETORNO_AMOUNT("valor recebido", 78, 15, ValorRecebido = v),
});
// Both rows name columns 78-92, so one printed amount fills two members of the title. Moving the
// column means changing the two together, or paid and received drift apart.
constexpr auto kABCSegmentoU = layout::Overlay<layout::retorno240::kSegmentoU, kABCSegmentoURows>();

// Finishes a title once the segment T fields are in d: it relies on ocorrencia and motivos having
// been filled from the same line, and takes from the raw line what those fields leave out.
void ABCPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // The skipped columns 106-130 give no separate number, so the title's seu número is the
    // document number just read at 59-73.
    t.SeuNumero = t.NumeroDocumento;
    // This has to come before the loop below, which asks for each reason's text by the kind set
    // here. A code that is no number is passed on as 0.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    // The reasons come as pairs with no separator: "0308000000" gives 03 and 08 and then three
    // fillers. The test m + 2 <= size drops a lone last character and also copes with an empty
    // text, where a size minus two would wrap round.
    for (size_t m = 0; m + 2 <= d.motivos.size(); m += 2) {
        const std::string motivo = layout::CodigoEm(d.motivos, m);
        // Blank and "00" pairs are filler. They are passed over without ending the loop, so a
        // reason that follows a gap is still read.
        if (Trim(motivo).empty() || motivo == "00") continue;
        // The code and its text are added together, even when the text is empty, so that the same
        // index in the two lists speaks of the same reason.
        t.CodigosMotivo.push_back(motivo);
        t.DescricoesMotivo.push_back(banco.DescricaoMotivoTexto(t.OcorrenciaOriginal.Tipo, motivo));
    }
    // The carteira is the single character at column 58, the one kABCSegmentoTRows skips.
    t.SetCarteira(detail::CutText(linha, 58, 1));
    // Ten places from column 47, so the number ends at 56, just before the carteira.
    t.SetNossoNumero(detail::CutText(linha, 47, 10));
}

// Handles the beneficiary named in the file header in one of two ways: it either checks it against
// the one already set, or fills novo from the file. In the first case novo is left untouched.
void ABCCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // Brings the registration to fourteen digits whatever its length or punctuation: a CPF of
    // 12345678901 becomes 00012345678901, and of a longer text the last fourteen digits count.
    const std::string documento = PadLeft(Ultimos(OnlyDigits(h.inscricao), 14), 14, '0');
    // With LeCedenteRetorno off, the file has to belong to the beneficiary in use, and another
    // registration stops the reading with an exception.
    if (!banco.Boleto().LeCedenteRetorno) {
        if (!layout::MesmaInscricao(documento, banco.Cedente().CNPJCPF()))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        return;
    }
    // True for a person. It decides both the type stored and how many digits of the document are
    // kept.
    const bool pessoa = layout::Pessoa(h.tipoInscricao);
    novo.Nome = h.nomeEmpresa;
    novo.CodigoCedente = h.convenio;
    novo.SetTipoInscricao(pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    // For a person the three padding zeros go again: 00012345678901 is stored as 12345678901. A
    // company keeps the full fourteen.
    novo.SetCNPJCPF(pessoa ? Ultimos(documento, 11) : documento);
}

const layout::Record<RetornoDetalhe> kABCSegmentoTRecord{"segmento T", 240, kABCSegmentoT, false, true};
const layout::Record<RetornoDetalhe> kABCSegmentoURecord{"segmento U", 240, kABCSegmentoU, false, true};
// A line is known by "3" at column 8 and its segment letter at column 14. T comes first and
// carries the step that completes the title; U sets abreTitulo to false, so its amounts go to the
// title already open and do not start another.
const std::array<layout::RetornoRegistro, 2> kABCRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kABCSegmentoTRecord, .passo = &ABCPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false, .record = &kABCSegmentoURecord},
}};

// The generic file header (the beneficiary code is at its convênio) with the bank's details.
const layout::RetornoLayout& ABCLayout240() {
    // Built on the first call and kept from then on. Being inside the function, it asks for the
    // generic layout's header when it is needed, and not while other files' objects may still be
    // waiting to be built. Column 8, given for the trailer, is the record type column that
    // kABCRegistros240 also tests.
    static const layout::RetornoLayout kLayout{.length = 240,
                                               .header = layout::Retorno240().header,
                                               .posRetorno = 143,
                                               .posTrailer = 8,
                                               .detalhes = kABCRegistros240,
                                               .cedente = &ABCCedente240,
                                               .outroBanco = &ABCOutroBanco};
    return kLayout;
}

} // namespace

// The order is CNAB 400, CNAB 240, common. The first two lists have the same type and size, so
// swapping them would compile and quietly turn code 25 into the other layout's kind.
OcorrenciaTable TQkBancoABCBrasil::TabelaRetorno() { return {kABCRetorno400, kABCRetorno240, kABCRetorno}; }

// A code with no table of its own reads "NN - Outros Motivos"; one its table lacks reads empty.
std::string TQkBancoABCBrasil::DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const {
    // The tables are listed by code, so the kind is turned back into one first.
    const std::string codigo = TipoOcorrenciaToCod(tipo);
    // The size is tested because searching for an empty text succeeds at position 0: a kind
    // without a code would otherwise be answered by the rejection table.
    if (codigo.size() == 2)
        for (const auto& tabela : kABCTabelasMotivos)
            if (tabela.codigos.find(codigo) != std::string_view::npos) {
                // Two digits go to the numbered list, so "08" becomes 8 and reads "NOSSO NÚMERO
                // INVÁLIDO/DV INVÁLIDO"; "AD" goes on to the rows below. The digit test also keeps
                // std::stoi from throwing on letters.
                if (!tabela.numeros.empty() && motivo.size() == 2 && IsDigits(motivo))
                    return std::string(codes::Column(std::stoi(motivo), tabela.numeros, &MotivoTexto::text));
                // The search uses tabela.chave and not tipo: reason AD of occurrence 26 is found
                // though its row is written under RetornoRegistroRecusado.
                return MotivoText(tabela.rows, tabela.chave, motivo);
            }
    // Reached for codes in none of the tables: reason 05 of occurrence 12 gives "05 - Outros
    // Motivos".
    return motivo + " - Outros Motivos";
}

// The reading itself is the shared one; what is particular to the bank reaches it through the
// layout, whose steps call back into this object for occurrence kinds and reason texts.
void TQkBancoABCBrasil::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, ABCLayout240()); }

} // namespace qk::boleto
