// Santander's return codes and texts, and its CNAB 400 and CNAB 240 return files.

#include "boleto/banks/Santander/BancoSantander.h"

#include "boleto/Boleto.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// Codes of one layout only; every other code reads alike in both.
constexpr auto kSantanderRetornoRetorno400 = std::to_array<OcorrenciaRow>({
    {K::RetornoLiquidadoEmCartorio, "17", "17-Liquidado em Cartório"},
    {K::RetornoCustasCartorio, "24", "24-Custas de Cartório"},
    {K::RetornoRecebimentoInstrucaoProtestar, "25", "25-Protestar Título"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "26", "26-Sustar Protesto"},
    {K::RetornoTituloDDAReconhecidoPagador, "35", "35-Título DDA Reconhecido Pelo Sacado"},
    {K::RetornoTituloDDANaoReconhecidoPagador, "36", "36-Título DDA Não Reconhecido Pelo Sacado"},
    {K::RetornoTituloDDARecusadoCIP, "37", "37-Título DDA Recusado Pela CIP"},
});
// The same number can mean another thing than in CNAB 400: 25 is there a protest instruction, here
// a title protested and written off. The DDA answers also move, from 35, 36 and 37 to 51, 52 and
// 53.
constexpr auto kSantanderRetornoRetorno240 = std::to_array<OcorrenciaRow>({
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
    {K::RetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório/Manutenção em Carteira"},
    {K::RetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {K::RetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {K::RetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido Pelo Sacado"},
    {K::RetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA Não Reconhecido Pelo Sacado"},
    {K::RetornoTituloDDARecusadoCIP, "53", "53-Título DDA Recusado Pela CIP"},
});
// Codes 17, 24, 25 and 26 are left out because the two layouts disagree on them; a code added here
// must mean the same in both. Several codes may share a kind, as 19 here and 25 of CNAB 400 do, so
// a kind does not lead back to a single code.
constexpr auto kSantanderRetornoRetornoComum = std::to_array<OcorrenciaRow>({
    {K::RetornoTituloNaoExiste, "01", "01-Título Não Existe"},
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Tít.Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Tít.Rejeitada"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-Transf. de Carteira/Entrada"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-Transf. de Carteira/Baixa"},
    {K::RetornoLiquidado, "06", "06-Liquidação"},
    {K::RetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
    {K::RetornoLiquidadoSaldoRestante, "08", "08-Liquidação por Saldo"},
    {K::RetornoBaixaAutomatica, "09", "09-Baixa Automática"},
    {K::RetornoBaixadoInstAgencia, "10", "10-Tít.Baix.Conf.Instrução"},
    {K::RetornoTituloEmSer, "11", "11-Em Ser"},
    {K::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Prorrogação de Vencimento"},
    {K::RetornoProtestado, "15", "15-Confirmação de Protesto"},
    {K::RetornoTituloJaBaixado, "16", "16-Tít.Já Baixado/Liquidado"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Recebimento da Instrução Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Recebimento da Instrução Não Protestar"},
    {K::RetornoEncaminhadoACartorio, "21", "21-Tít. Enviado a Cartório"},
    {K::RetornoRetiradoDeCartorio, "22", "22-Tít. Retirado de Cartório"},
    {K::RetornoEntradaEmCartorio, "23", "23-Remessa a Cartório"},
    {K::RetornoAlteracaoUsoCedente, "27", "27-Confirmação alt.de outros dados"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de tarifas e custas"},
    {K::RetornoOcorrenciasDoSacado, "29", "29-Ocorrência do sacado"},
    {K::RetornoAlteracaoDadosRejeitados, "30", "30-Alteração de dados rejeitada"},
    {K::RetornoIOFInvalido, "32", "32-Código IOF Inválido"},
    {K::RetornoRecebimentoInstrucaoNaoProtestar, "38", "38-Recebimento da Instrução Não Protestar"},
});

// The CNAB 400 reasons, whatever the kind; each text begins with its code.
constexpr auto kSantanderRetornoMotivos400 = std::to_array<MotivoTexto>({
    {1, "001-NOSSO NUMERO NAO NUMERICO"},
    {2, "002-VALOR DO ABATIMENTO NAO NUMERICO"},
    {3, "003-DATA VENCIMENTO NAO NUMERICA"},
    {4, "004-CONTA COBRANCA NAO NUMERICA"},
    {5, "005-CODIGO DA CARTEIRA NAO NUMERICO"},
    {6, "006-CODIGO DA CARTEIRA INVALIDO"},
    {7, "007-ESPECIE DO DOCUMENTO INVALIDA"},
    {8, "008-UNIDADE DE VALOR NAO NUMERICA"},
    {9, "009-UNIDADE DE VALOR INVALIDA"},
    {10, "010-CODIGO PRIMEIRA INSTRUCAO NAO NUMERICA"},
    {11, "011-CODIGO SEGUNDA INSTRUCAO NAO NUMERICA"},
    {12, "012-VALOR DO TITULO EM OUTRA UNIDADE"},
    {13, "013-VALOR DO TITULO NAO NUMERICO"},
    {14, "014-VALOR DE MORA NAO NUMERICO"},
    {15, "015-DATA EMISSAO NÃO NUMERICA"},
    {16, "016-DATA DE VENCIMENTO INVALIDA"},
    {17, "017-CODIGO DA AGENCIA COBRADORA NAO NUMERICA"},
    {18, "018-VALOR DO IOC NAO NUMERICO"},
    {19, "019-NUMERO DO CEP NAO NUMERICO"},
    {20, "020-TIPO INSCRICAO NAO NUMERICO"},
    {21, "021-NUMERO DO CGC OU CPF NAO NUMERICO"},
    {22, "022-CODIGO OCORRENCIA INVALIDO"},
    {24, "024-TOTAL PARCELA NAO NUMERICO"},
    {25, "025-VALOR DESCONTO NAO NUMERICO"},
    {26, "026-CODIGO BANCO COBRADOR INVALIDO"},
    {27, "027-NUMERO PARCELAS CARNE NAO NUMERICO"},
    {28, "028-NUMERO PARCELAS CARNE ZERADO"},
    {29, "029-VALOR DE MORA INVALIDO"},
    {30, "030-DT VENC MENOR DE 15 DIAS DA DT PROCES"},
    {39, "039-PERFIL NAO ACEITA TITULO EM BCO CORRESP"},
    {41, "041-AGENCIA COBRADORA NAO ENCONTRADA"},
    {42, "042-CONTA COBRANCA INVALIDA"},
    {43, "043-NAO BAIXAR,  COMPL. INFORMADO INVALIDO"},
    {44, "044-NAO PROTESTAR, COMPL. INFORMADO INVALIDO"},
    {45, "045-QTD DE DIAS DE BAIXA NAO PREENCHIDO"},
    {46, "046-QTD DE DIAS PROTESTO NAO PREENCHIDO"},
    {47, "047-TOT PARC. INF. NAO BATE C/ QTD PARC GER"},
    {48, "048-CARNE COM PARCELAS COM ERRO"},
    {49, "049-SEU NUMERO NAO CONFERE COM O CARNE"},
    {51, "051-TITULO NAO ENCONTRADO"},
    {52, "052-OCOR.  NAO ACATADA, TITULO  LIQUIDADO"},
    {53, "053-OCOR. NAO ACATADA, TITULO BAIXADO"},
    {54, "054-TITULO COM ORDEM DE PROTESTO JA EMITIDA"},
    {55, "055-OCOR. NAO ACATADA, TITULO JA PROTESTADO"},
    {56, "056-OCOR. NAO ACATADA, TIT. NAO VENCIDO"},
    {57, "057-CEP DO SACADO INCORRETO"},
    {58, "058-CGC/CPF INCORRETO"},
    {59, "059-INSTRUCAO ACEITA SO P/ COBRANCA SIMPLES"},
    {60, "060-ESPECIE DOCUMENTO NAO PROTESTAVEL"},
    {61, "061-CEDENTE SEM CARTA DE PROTESTO"},
    {62, "062-SACADO NAO PROTESTAVEL"},
    {63, "063-CEP NAO ENCONTRADO NA TABELA DE PRACAS"},
    {64, "064-TIPO DE COBRANCA NAO PERMITE PROTESTO"},
    {65, "065-PEDIDO SUSTACAO JA SOLICITADO"},
    {66, "066-SUSTACAO PROTESTO FORA DE PRAZO"},
    {67, "067-CLIENTE NAO TRANSMITE REG. DE OCORRENCIA"},
    {68, "068-TIPO DE VENCIMENTO INVALIDO"},
    {69, "069-PRODUTO DIFERENTE DE COBRANCA SIMPLES"},
    {70, "070-DATA PRORROGACAO MENOR QUE DATA VENCTO"},
    {71, "071-DATA ANTECIPACAO MAIOR QUE DATA VENCTO"},
    {72, "072-DATA DOCUMENTO SUPERIOR A DATA INSTRUCAO"},
    {73, "073-ABATIMENTO MAIOR/IGUAL AO VALOR TITULO"},
    {74, "074-PRIM. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {75, "075-SEG. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {76, "076-TERC. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {77, "077-DESC. POR ANTEC. MAIOR/IGUAL VLR TITULO"},
    {78, "078-NAO EXISTE ABATIMENTO P/ CANCELAR"},
    {79, "079-NAO EXISTE PRIM. DESCONTO P/ CANCELAR"},
    {80, "080-NAO EXISTE SEG. DESCONTO P/ CANCELAR"},
    {81, "081-NAO EXISTE TERC. DESCONTO P/ CANCELAR"},
    {82, "082-NAO EXISTE DESC. POR ANTEC. P/ CANCELAR"},
    {84, "084-JA EXISTE SEGUNDO DESCONTO"},
    {85, "085-JA EXISTE TERCEIRO DESCONTO"},
    {86, "086-DATA SEGUNDO DESCONTO INVALIDA"},
    {87, "087-DATA TERCEIRO DESCONTO INVALIDA"},
    {89, "089-DATA MULTA MENOR/IGUAL QUE VENCIMENTO"},
    {90, "090-JA EXISTE DESCONTO POR DIA ANTECIPACAO"},
    {91, "091-JA EXISTE CONCESSAO DE DESCONTO"},
    {92, "092-NOSSO NUMERO JA CADASTRADO"},
    {93, "093-VALOR DO TITULO NAO INFORMADO"},
    {94, "094-VALOR TIT. EM OUTRA MOEDA NAO INFORMADO"},
    {95, "095-PERFIL NAO ACEITA VALOR TITULO ZERADO"},
    {96, "096-ESPECIE DOCTO NAO PERMITE PROTESTO"},
    {97, "097-ESPECIE DOCTO NAO PERMITE IOC ZERADO"},
    {98, "098-DATA EMISSAO INVALIDA"},
    {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"},
    {100, "100-DATA EMISSAO MAIOR QUE A DATA VENCIMENTO"},
    {101, "101-NOME DO SACADO NÃO INFORMADO"},
    {102, "102-ENDERECO DO SACADO NÃO INFORMADO"},
    {103, "103-MUNICIPIO DO SACADO NAO INFORMADO"},
    {104, "104-UNIDADE DA FEDERACAO NAO INFORMADA"},
    {105, "105-TIPO INSCRICAO NÃO EXISTE"},
    {106, "106-CGC/CPF NAO INFORMADO"},
    {107, "107-UNIDADE DA FEDERACAO INCORRETA"},
    {108, "108-DIGITO CGC/CPF INCORRETO"},
    {109, "109-VALOR MORA TEM QUE SER ZERO (TIT = ZERO)"},
    {110, "110-DATA PRIMEIRO DESCONTO INVALIDA"},
    {111, "111-DATA  DESCONTO NAO NUMERICA"},
    {112, "112-VALOR DESCONTO NAO INFORMADO"},
    {113, "113-VALOR DESCONTO INVALIDO"},
    {114, "114-VALOR ABATIMENTO NAO INFORMADO"},
    {115, "115-VALOR ABATIMENTO MAIOR VALOR TITULO"},
    {116, "116-DATA MULTA NAO NUMERICA"},
    {117, "117-VALOR DESCONTO MAIOR VALOR TITULO"},
    {118, "118-DATA MULTA NAO INFORMADA"},
    {119, "119-DATA MULTA MAIOR QUE DATA DE VENCIMENTO"},
    {120, "120-PERCENTUAL MULTA NAO NUMERICO"},
    {121, "121-PERCENTUAL MULTA NAO INFORMADO"},
    {122, "122-VALOR IOF MAIOR QUE VALOR TITULO"},
    {123, "123-CEP DO SACADO NAO NUMERICO"},
    {124, "124-CEP SACADO NAO ENCONTRADO"},
    {126, "126-CODIGO P. BAIXA / DEVOL. INVALIDO"},
    {127, "127-CODIGO P. BAIXA / DEVOL. NAO NUMERICA"},
    {128, "128-CODIGO PROTESTO INVALIDO"},
    {129, "129-ESPEC DE DOCUMENTO NAO NUMERICA"},
    {130, "130-FORMA DE CADASTRAMENTO NAO NUMERICA"},
    {131, "131-FORMA DE CADASTRAMENTO INVALIDA"},
    {132, "132-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 3"},
    {133, "133-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 4"},
    {134, "134-CODIGO DO MOV. REMESSA NAO NUMERICO"},
    {135, "135-CODIGO DO MOV. REMESSA INVALIDO"},
    {136, "136-CODIGO BCO NA COMPENSACAO NAO NUMERICO"},
    {138, "138-NUM. LOTE REMESSA(DETALHE) NAO NUMERICO"},
    {140, "140-COD. SEQUEC.DO REG. DETALHE INVALIDO"},
    {141, "141-NUM. SEQ. REG. DO LOTE NAO NUMERICO"},
    {142, "142-NUM.AG.CEDENTE/DIG.NAO NUMERICO"},
    {144, "144-TIPO DE DOCUMENTO NAO NUMERICO"},
    {145, "145-TIPO DE DOCUMENTO INVALIDO"},
    {146, "146-CODIGO P. PROTESTO NAO NUMERICO"},
    {147, "147-QTDE DE DIAS P. PROTESTO INVALIDO"},
    {148, "148-QTDE DE DIAS P. PROTESTO NAO NUMERICO"},
    {149, "149-CODIGO DE MORA INVALIDO"},
    {150, "150-CODIGO DE MORA NAO NUMERICO"},
    {151, "151-VL.MORA IGUAL A ZEROS P. COD.MORA 1"},
    {152, "152-VL. TAXA MORA IGUAL A ZEROS P.COD MORA 2"},
    {154, "154-VL. MORA NAO NUMERICO P. COD MORA 2"},
    {155, "155-VL. MORA INVALIDO P. COD.MORA 4"},
    {156, "156-QTDE DIAS P.BAIXA/DEVOL. NAO NUMERICO"},
    {157, "157-QTDE DIAS BAIXA/DEV. INVALIDO P. COD. 1"},
    {158, "158-QTDE DIAS BAIXA/DEV. INVALIDO P.COD. 2"},
    {160, "160-BAIRRO DO SACADO NAO INFORMADO"},
    {161, "161-TIPO INSC.CPF/CGC SACADOR/AVAL.NAO NUM."},
    {162, "162-INDICADOR DE CARNE NAO NUMERICO"},
    {163, "163-NUM. TOTAL DE PARC.CARNE NAO NUMERICO"},
    {164, "164-NUMERO DO PLANO NAO NUMERICO"},
    {165, "165-INDICADOR DE PARCELAS CARNE INVALIDO"},
    {166, "166-N.SEQ. PARCELA INV.P.INDIC. MAIOR 0"},
    {167, "167-N. SEQ.PARCELA INV.P.INDIC.DIF.ZEROS"},
    {168, "168-N.TOT.PARC.INV.P.INDIC. MAIOR ZEROS"},
    {169, "169-NUM.TOT.PARC.INV.P.INDIC.DIFER.ZEROS"},
    {170, "170-FORMA DE CADASTRAMENTO 2 INV.P.CART.5"},
    {199, "199-TIPO INSC.CGC/CPF SACADOR.AVAL.INVAL."},
    {200, "200-NUM.INSC.(CGC)SACADOR/AVAL.NAO NUMERICO"},
    {201, "201-ALT. DO CONTR. PARTICIPANTE INVALIDO"},
    {202, "202-ALT. DO SEU NUMERO INVALIDA"},
    {218, "218-BCO COMPENSACAO NAO NUMERICO (D3Q)"},
    {219, "219-BCO COMPENSACAO INVALIDO (D3Q)"},
    {220, "220-NUM. DO LOTE REMESSA NAO NUMERICO(D3Q)"},
    {221, "221-NUM. SEQ. REG. NO LOTE (D3Q)"},
    {222, "222-TIPO INSC.SACADO NAO NUMERICO (D3Q)"},
    {223, "223-TIPO INSC.SACADO INVALIDO (D3Q)"},
    {224, "224-NUM.INSC.SACADO NAO NUMERICO (D3Q)"},
    {225, "225-NUM.INSC.SAC.INV.P.TIPO INSC.0 E 9(D3Q)"},
    {226, "226-NUM.BCO COMPENSACAO NAO NUMERICO (D3R)"},
    {228, "228-NUM. LOTE REMESSA NAO NUMERICO (D3R)"},
    {229, "229-NUM. SEQ. REG. LOTE NAO NUMERICO (D3R)"},
    {246, "246-COD.BCO COMPENSACAO NAO NUMERICO (D3S)"},
    {247, "247-COD. BANCO COMPENSACAO INVALIDO (D3S)"},
    {248, "248-NUM.LOTE REMESSA NAO NUMERICO (D3S)"},
    {249, "249-NUM.SEQ.DO REG.LOTE NAO NUMERICO (D3S)"},
    {250, "250-NUM.IDENT.DE IMPRESSAO NAO NUMERICO(D3S)"},
    {251, "251-NUM.IDENT.DE IMPRESSAO INVALIDO (D3S)"},
    {252, "252-NUM.LINHA IMPRESSA NAO NUMERICO(D3S)"},
    {253, "253-COD.MSG. P.REC. SAC. NAO NUMERICO (D3S)"},
    {254, "254-COD.MSG.P.REC.SACADO INVALIDO(D3S)"},
    {258, "258-VL.MORA NAO NUMERICO P.COD=4(D3P)"},
    {259, "259-CAD.TXPERM.SK.INV.P.COD.MORA=4(D3P)"},
    {260, "260-VL.TIT(REAL).INV.P.COD.MORA = 1(DEP)"},
    {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
});

// The CNAB 240 reasons of a refusal: the standard ones in the bank's words.
constexpr auto kSantanderRejeicoesProprias240 = std::to_array<MotivoTexto>({
    {6, "Tipo/numero de inscricao do beneficiário invalidos"},
    {45, "Nome do pagador nao informado"},
    {46, "Tipo/numero de inscricao do pagador invalidos"},
    {47, "Endereco do pagador nao informado"},
    {65, "A espécie de título não permite a instrução"},
    {66, {}}, // not the bank's
    {67, {}}, // not the bank's
    {72, "Entrada de título Sem Registro"},
    {88, {}}, // not the bank's
    {90, "Identificador/Quantidade de Parcelas de carnê invalido"},
    {92, "Data de Desconto Inválida"},
    {99, {}}, // not the bank's
});
// The bank's rows are laid over the standard list: 45 takes the bank's wording, a reason without a
// row here keeps the standard one, and the rows with an empty text (66, 67, 88 and 99) mark
// standard reasons the bank does not use.
const MotivosNoEstilo kSantanderRejeicoes240(MotivosRecusaPadrao240(), {}, kSantanderRejeicoesProprias240);

// The CNAB 240 reasons of a settlement.
constexpr auto kLiquidacoes240 = std::to_array<MotivoTexto>({
    {1, "01-Por saldo"},
    {2, "02-Por conta"},
    {3, "03-No próprio banco"},
    {4, "04-Compensação eletrônica"},
    {5, "05-Compensação convencional"},
    {6, "06-Arquivo magnético"},
    {7, "07-Após feriado local"},
    {8, "08-Em cartório"},
    {9, "09-Pagamento Parcial"},
});

// Finds a reason by its number in whichever table it is given. The result is a view, so a caller
// that returns the text makes a std::string of it.
std::string_view Texto(std::span<const MotivoTexto> rows, int motivo) {
    return codes::Column(motivo, rows, &MotivoTexto::text);
}

// Decides which list a CNAB 240 reason is looked up in, since the same number is worded
// differently by kind: 3 on a settlement is "03-No próprio banco", while on a refused registration
// it comes from the refusal list.
bool Liquidacao(OccurrenceKind k) {
    return k == K::RetornoLiquidado || k == K::RetornoLiquidadoEmCartorio || k == K::RetornoLiquidadoPorConta ||
           k == K::RetornoLiquidadoSaldoRestante || k == K::RetornoLiquidadoSemRegistro;
}

// Species of a CNAB 400 return, by code.
std::string EspecieDoCodigo(const std::string& codigo) {
    // Compared as a number, so "02" and "2" both give "NP"; text that is not a number counts as 0.
    switch (detail::NumberOr(codigo, 0)) {
    case 1: return "DM";
    case 2: return "NP";
    case 3: return "NS";
    case 5: return "RC";
    case 6: return "DS";
    case 7: return "LS";
    case 8: return "BDP";
    case 19: return "BCC";
    // Code 4, zero and whatever else has no case leave the title without a species instead of a
    // guessed one.
    default: return {};
    }
}


// The message for a file that belongs to another bank, with this bank's name on a second line.
// CNAB 400 uses the shared layout::OutroBancoComEspaco in its place.
std::string OutroBanco240(const TQkBancoClass& banco, const std::string& arquivo) {
    return arquivo + " não é um arquivo de retorno do banco\r\n" + banco.Nome;
}

// The beneficiary as the file gives it: checked against ours, taken only when asked.
struct CedenteArquivo {
    // The inscription is a CPF or a CNPJ according to pessoaFisica, already cut to the right
    // length by the reader of the layout.
    std::string agencia, agenciaDigito, conta, contaDigito, inscricao;
    // Stays false, a legal person, unless the file's inscription type is 1.
    bool pessoaFisica = false;
};
// Shared end of both layouts' beneficiary steps: they differ in where they find the data, not in
// what is done with it.
void TomaCedente(TQkBancoClass& banco, const RetornoHeader& h, const CedenteArquivo& a, TQkCedente& novo) {
    // Runs whether or not the beneficiary is to be read from the file, so it has to stay ahead of
    // the return below.
    banco.ConferirDadosRetorno({a.agencia, a.conta, false, a.inscricao});
    // With the option off, `novo` is left as it came.
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = h.nomeEmpresa;
    // The type and the number come from the same flag, which also chose how many digits were cut,
    // so they agree.
    novo.SetTipoInscricao(a.pessoaFisica ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.SetCNPJCPF(a.inscricao);
    novo.SetAgencia(a.agencia);
    novo.AgenciaDigito = a.agenciaDigito;
    novo.SetConta(a.conta);
    novo.ContaDigito = a.contaDigito;
    // Both layouts take this code from the file header, at 109 to 117 in CNAB 400 and at 53 to 61
    // in CNAB 240, and not from CedenteArquivo.
    novo.CodigoCedente = h.codigoEmpresa;
}

// ---- CNAB 400 ----

constexpr auto kSantanderRetornoHeader400Rows = std::to_array<HF>({
    HF{.name = "data do arquivo", .pos = 95, .size = 6, .kind = Kind::Date6,
       .readDate = [](RetornoHeader& h, DateTime v) { h.dataArquivo = h.dataCredito = v; }},
    QK_RETORNO_HEADER_TEXT("codigo do beneficiario", 109, 9, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 392, 3, numeroArquivo),
});
// The bank's three rows laid over the common header; what they do not name is read as the common
// layout has it.
constexpr auto kSantanderRetornoHeader400 =
    layout::Overlay<layout::retorno400::kHeader, kSantanderRetornoHeader400Rows>();

// Interest comes in two amounts: the field at 202 assigns ValorMoraJuros and the one at 267 adds
// to it, so 10.00 and 2.50 give 12.50. The assignment has to be read first or it would wipe out
// the addition. The 11 characters of reasons are an indicator of two and three codes of three,
// which SantanderRetornoPasso400 takes apart. For Aceite, "N" gives 1 and anything else, a blank
// included, gives 0.
constexpr auto kSantanderRetornoDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_CODES("motivos", 135, 11, d.motivos = v),
    QK_RETORNO_TEXT("especie", 174, 2, d.titulo->EspecieDoc = EspecieDoCodigo(v)),
    QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),
    QK_RETORNO_AMOUNT("juros", 202, 13, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("juros de mora", 267, 13, ValorMoraJuros += v),
    QK_RETORNO_TEXT("aceite", 294, 1, d.titulo->Aceite = v == "N" ? 1 : 0),
    QK_RETORNO_DATE("data do credito", 296, Kind::Date6, DataCredito = v),
    QK_RETORNO_TEXT("nome do pagador", 302, 36, d.titulo->Sacado.NomeSacado = v),
});
// The occurrence code the step below relies on is not among the bank's rows, so it comes from the
// common detail underneath.
constexpr auto kSantanderRetornoDetalhe400 =
    layout::Overlay<layout::retorno400::kDetalhe, kSantanderRetornoDetalhe400Rows>();

// The reasons: an indicator above 0, then three fields of three characters; blanks are none.
void SantanderRetornoPasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // The cast is unchecked: this step may run only for a TQkBancoSantander or a class derived
    // from it. The call is virtual, so a derived bank can read its number from other places of the
    // line while sharing the rest of the step.
    t.SetNossoNumero(static_cast<const TQkBancoSantander&>(banco).NossoNumeroRetorno400(linha));
    t.SetCarteira(detail::CutText(linha, 108, 1));
    // Must come before the reasons, whose descriptions are asked for by the kind set here, and
    // before the early return, so that a title without reasons still gets its occurrence.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, layout::NumeroOuZero(d.ocorrencia));
    // The first two characters are the indicator. At "00" or blank the fields after it are not
    // looked at.
    if (layout::NumeroOuZero(layout::CodigoEm(d.motivos, 0)) <= 0) return;
    // With 11 characters m takes 2, 5 and 8, and the bound drops an incomplete code at the end of
    // a shorter text. "01" followed by "051" and blanks gives the single reason 51, "051-TITULO
    // NAO ENCONTRADO".
    for (size_t m = 2; m + 3 <= d.motivos.size(); m += 3) {
        const std::string motivo = layout::CodigoEm(d.motivos, m, 3);
        // Goes on to the next field instead of stopping, so a reason that follows a blank field is
        // still read.
        if (motivo == "   ") continue;
        // Code and description are added together, which keeps the two lists in step: the same
        // index in both is the same reason.
        t.CodigosMotivo.push_back(motivo);
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, layout::NumeroOuZero(motivo)));
    }
}

// The branch, account and inscription come from the first detail; a file without one names none.
void SantanderRetornoCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // Leaves before the comparison in TomaCedente as well: without a detail line the beneficiary
    // is neither checked nor replaced.
    if (detail::Cut(linha2, 1, 1) != "1") return;
    CedenteArquivo a;
    // The branch is four characters, at 18 to 21.
    a.agencia = Trim(detail::CutText(linha2, 18, 4));
    // a letter is no digit to drop: it stays, and the file is refused if it is to replace the account
    a.conta = PadLeft(Trim(Trim(detail::CutText(linha2, 22, 8)) + detail::CutText(linha2, 384, 1)), banco.TamanhoConta, '0');
    // The account lies in two pieces, 22 to 29 and then 384, with its check digit next to the
    // second piece. "01234567" and "8" make "012345678", filled with zeros on the left up to
    // TamanhoConta.
    a.contaDigito = detail::CutText(linha2, 385, 1);
    // Read as a number, so "01" is a natural person and any other type counts as a legal one.
    a.pessoaFisica = layout::NumeroOuZero(detail::CutText(linha2, 2, 2)) == 1;
    // Both cuts end at 17: a CNPJ takes the 14 places from 4, and a CPF the last 11 of them, from
    // 7, leaving out the three filler places in front.
    a.inscricao = Trim(a.pessoaFisica ? detail::CutText(linha2, 7, 11) : detail::CutText(linha2, 4, 14));
    TomaCedente(banco, h, a, novo);
}

// The layouts further down hold pointers to these records, so they live at namespace scope for the
// whole run.
const layout::Record<RetornoHeader> kSantanderRetornoHeader400Record{"header de retorno", 400, kSantanderRetornoHeader400, false};
const layout::Record<RetornoDetalhe> kSantanderRetornoDetalhe400Record{"detalhe de retorno", 400, kSantanderRetornoDetalhe400, false, true};
// A line is a detail when its first character is "1". The step needs the occurrence and reasons
// that the record's fields put into the RetornoDetalhe, and cuts the remaining values from the
// line itself.
const std::array<layout::RetornoRegistro, 1> kSantanderRetornoRegistros400{{
    {.pos = 1, .marca = "1", .record = &kSantanderRetornoDetalhe400Record, .passo = &SantanderRetornoPasso400},
}};

// ---- CNAB 240 ----

// The agency and account where the common header keeps the convênio, the
// beneficiary's code where it keeps the agency.
constexpr auto kSantanderRetornoHeader240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("tipo de inscricao", 17, 1, tipoInscricao),
    QK_RETORNO_HEADER_SKIP(18, 1),
    QK_RETORNO_HEADER_TEXT("agencia", 33, 4, agencia),
    QK_RETORNO_HEADER_TEXT("digito da agencia", 37, 1, agenciaDigito),
    QK_RETORNO_HEADER_TEXT("conta", 38, 9, conta),
    QK_RETORNO_HEADER_TEXT("digito da conta", 47, 1, contaDigito),
    QK_RETORNO_HEADER_TEXT("codigo do beneficiario", 53, 9, codigoEmpresa),
    QK_RETORNO_HEADER_SKIP(71, 1),
});
// The inscription number has no row of the bank's, so it is read where the common header keeps it;
// its type does have one, at 17.
constexpr auto kSantanderRetornoHeader240 =
    layout::Overlay<layout::retorno240::kHeaderArquivo, kSantanderRetornoHeader240Rows>();

// A complete table, not an overlay on a common segment T. The nosso número, the carteira and the
// payer's inscription are absent because SantanderRetornoPassoT cuts them from the line. The 10
// characters of reasons are five codes of two.
constexpr auto kSantanderRetornoSegmentoT = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = v),
    QK_RETORNO_TEXT("numero do documento", 55, 15, d.titulo->NumeroDocumento = v),
    QK_RETORNO_DATE("vencimento", 70, Kind::Date8, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 78, 15, SetValorDocumento(v)),
    QK_RETORNO_TEXT("seu numero", 101, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("nome do pagador", 144, 40, d.titulo->Sacado.NomeSacado = Trim(v)),
    QK_RETORNO_AMOUNT("tarifa", 194, 15, ValorDespesaCobranca = v),
    QK_RETORNO_CODES("motivos", 209, 10, d.motivos = v),
});


// The kind is the table's for the layout; a refusal, a settlement or a write-off carries up to five reasons.
void SantanderRetornoPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // Thirteen places, 41 to 53, the same width kLayout240 declares for the number; the carteira
    // is the next character.
    t.SetNossoNumero(Trim(detail::CutText(linha, 41, 13)));
    t.SetCarteira(detail::CutText(linha, 54, 1));
    // The type chooses the cut of the inscription. Both cuts end at 143: a legal person takes the
    // 15 places from 129, a natural person the last 11 of them, from 133.
    const bool fisica = detail::CutText(linha, 128, 1) == "1";
    t.Sacado.Pessoa = fisica ? TQkPessoa::pFisica : TQkPessoa::pJuridica;
    t.Sacado.CNPJCPF = Trim(fisica ? detail::CutText(linha, 133, 11) : detail::CutText(linha, 129, 15));
    const int codigo = layout::NumeroOuZero(d.ocorrencia);
    // Comes ahead of the filter below, so a title whose code carries no reasons still gets its
    // kind, and the descriptions further down have a kind to go by.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, codigo);
    // Tests the number in the file and not the kind it was turned into. Codes 3, 26 and 30 are
    // refusals, 6 and 17 settlements and 9 a write-off; with 2, a confirmed entry, the reasons
    // field is left unread.
    if (codigo != 3 && codigo != 6 && codigo != 9 && codigo != 17 && codigo != 26 && codigo != 30) return;
    // Unlike CNAB 400 there is no indicator in front and a code has two characters, so m goes 0,
    // 2, 4, 6 and 8. "0345000000" on a refused registration gives the reasons 3 and 45.
    for (size_t m = 0; m + 2 <= d.motivos.size(); m += 2) {
        const int motivo = layout::NumeroOuZero(layout::CodigoEm(d.motivos, m));
        // Unused places may hold zeros or blanks, and both read as 0. The loop goes on, so a gap
        // does not hide a later reason.
        if (motivo <= 0) continue;
        // The code is stored with its two characters, "03", while the description is looked up by
        // the number 3.
        t.CodigosMotivo.push_back(layout::CodigoEm(d.motivos, m));
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
}

// The line parameter has no name because it is not used: the file header holds all of the
// beneficiary's data here. The check in TomaCedente therefore also runs for a file without titles,
// which the CNAB 400 step skips.
void SantanderRetornoCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    CedenteArquivo a;
    a.agencia = h.agencia;
    a.agenciaDigito = h.agenciaDigito;
    // Filled with zeros to TamanhoConta, as the CNAB 400 step does, so that TomaCedente gets
    // accounts of one form from both layouts.
    a.conta = PadLeft(Trim(h.conta), banco.TamanhoConta, '0');
    a.contaDigito = h.contaDigito;
    a.pessoaFisica = layout::NumeroOuZero(h.tipoInscricao) == 1;
    // A CPF has three filler places in front of its 11 digits within the 14 of the field, and
    // these are dropped. The std::min keeps substr from throwing when the header gave fewer than
    // three characters; the result is then empty.
    a.inscricao = a.pessoaFisica ? h.inscricao.substr(std::min<size_t>(3, h.inscricao.size())) : h.inscricao;
    TomaCedente(banco, h, a, novo);
}

// As with the CNAB 400 records, kLayout240 keeps the addresses of these.
const layout::Record<RetornoHeader> kSantanderRetornoHeader240Record{"header de arquivo", 240, kSantanderRetornoHeader240, false};
const layout::Record<RetornoDetalhe> kSantanderRetornoSegmentoTRecord{"segmento T", 240, kSantanderRetornoSegmentoT, false, true};
// Both entries ask for a "3" at place 8 and are told apart by the segment letter at 14. T starts a
// title and U, with abreTitulo false, adds its amounts to the title already started, so T has to
// come before its U. U needs no step of its own, as the shared record does the reading.
const std::array<layout::RetornoRegistro, 2> kSantanderRetornoRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kSantanderRetornoSegmentoTRecord, .passo = &SantanderRetornoPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U",
     .abreTitulo = false, .record = &layout::SegmentoUPagoELiquido()},
}};

// Ties the CNAB 400 pieces together for the common reader. The alternative number lets files
// marked 353, a code the bank is also chosen by, be read as its own; the CNAB 240 layout sets
// none.
const layout::RetornoLayout kLayout400{.length = 400,
                                       .header = &kSantanderRetornoHeader400Record,
                                       .detalhes = kSantanderRetornoRegistros400,
                                       .cedente = &SantanderRetornoCedente400,
                                       .outroBanco = &layout::OutroBancoComEspaco,
                                       .numeroAlternativo = 353};
// The nosso número is declared with 13 characters, check digit included, which is how segment P of
// the remittance writes it and how segment T is cut. If one of these widths changes, the others
// must follow.
const layout::RetornoLayout kLayout240{.length = 240,
                                       .header = &kSantanderRetornoHeader240Record,
                                       .posRetorno = 143,
                                       .posTrailer = 8,
                                       .detalhes = kSantanderRetornoRegistros240,
                                       .cedente = &SantanderRetornoCedente240,
                                       .tamanhoNossoNumero = 13,
                                       .outroBanco = &OutroBanco240};

} // namespace

// The order is CNAB 400, CNAB 240, then the common codes. The first two tables have the same type
// and size, so swapping them would still compile and would turn the protest instruction 25 into a
// write-off.
OcorrenciaTable TQkBancoSantander::TabelaRetorno() { return {kSantanderRetornoRetorno400, kSantanderRetornoRetorno240, kSantanderRetornoRetornoComum}; }

// Called back by both detail steps once per reason, after the title's kind is known.
std::string TQkBancoSantander::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // Whatever is not CNAB 240 is read with the CNAB 400 list, which ignores the kind.
    if (LayoutArquivo() != TQkLayoutRemessa::c240) {
        const std::string_view texto = Texto(kSantanderRetornoMotivos400, motivo);
        // The text found is passed on together with the number and a width of 3, the number of
        // digits the codes of this list are written with.
        return MotivoOuOutros(texto, motivo, 3);
    }
    // From here on the kind picks the list. Reason 45 on a refused registration gives "Nome do
    // pagador nao informado".
    if (tipo == K::RetornoComandoRecusado || tipo == K::RetornoRegistroRecusado)
        return std::string(Texto(kSantanderRejeicoes240, motivo));
    // Reason 3 on a settlement gives "03-No próprio banco".
    if (Liquidacao(tipo)) return std::string(Texto(kLiquidacoes240, motivo));
    // Kinds with no list of the bank's, such as the automatic write-off of code 09, get the shared
    // wording for the number.
    return OutrosMotivos(motivo);
}

// Seven characters, 63 to 69, taken as text so that leading zeros stay.
std::string TQkBancoSantander::NossoNumeroRetorno400(std::string_view linha) const { return detail::CutText(linha, 63, 7); }
// kLayout400 is visible in this file alone; this gives other classes a reference to it. Its detail
// step casts the bank to TQkBancoSantander, so the layout suits that class and those derived from
// it.
const layout::RetornoLayout& TQkBancoSantander::Retorno400() { return kLayout400; }

// Both readers hand the work to the common LerArquivoRetorno; the layout passed is what makes them
// differ, through its records, steps and beneficiary function.
void TQkBancoSantander::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kLayout400); }
void TQkBancoSantander::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kLayout240); }

} // namespace qk::boleto
