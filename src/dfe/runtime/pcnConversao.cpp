/*
 * Translates fiscal codes between their XML text and the program's enums, using one constant table
 * per code list. Most public functions are table-bound pairs, a writer from enum to text and a
 * reader from text to enum that reports through a bool whether the code was listed. Row order
 * matters: an unlisted code reads as the first row, and sequential tables take each enum value
 * from the row's position. Event codes are the exception: they are written from a table here, but
 * read by converters that each document type must register before the first lookup, since the same
 * number can mean different events.
 */
#include "dfe/runtime/pcnConversao.h"

#include <stdexcept>
#include <vector>

#include "dfe/runtime/CodeTable.h"
#include "dfe/runtime/pcnAuxiliar.h"

namespace qk::pcnConversao {

using codes::Code;
using codes::DescribedCode;
using std::to_array;

// Scans the shared state table for an exact, case-sensitive match, so "SP" gives 35 while "sp"
// does not match.
int UFtoCUF(std::string_view uf) {
    for (const auto& row : pcnAuxiliar::kStates)
        if (row.uf == uf) return row.code;
    // "EX" has no row in the table and also ends here. Callers must test for -1, not for the 0
    // that UFAbbreviationToCode uses for the same case.
    return -1;
}

// The reverse scan over the same table: 35 gives "SP". The codes 90 and 91 are not rows, so they
// give an empty string here, whereas UFCodeToAbbreviation turns them into "DF".
std::string CUFtoUF(int cuf) {
    for (const auto& row : pcnAuxiliar::kStates)
        if (row.code == cuf) return std::string(row.uf);
    return {};
}

namespace {

// --- general document codes -------------------------------------------------
constexpr auto kTpAmb = to_array<Code<TpcnTipoAmbiente>>({{taProducao, "1"}, {taHomologacao, "2"}});
// The normal emission type heads the table, so it is the value a reader hands back for an unlisted
// code; the reader's flag is what tells the two cases apart.
constexpr auto kTpEmis = to_array<Code<TpcnTipoEmissao>>({
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"}, {teDPEC, "4"}, {teFSDA, "5"},
    {teSVCAN, "6"}, {teSVCRS, "7"}, {teSVCSP, "8"}, {teOffLine, "9"}});
constexpr auto kTpImp = to_array<Code<TpcnTipoImpressao>>({
    {tiSemGeracao, "0"}, {tiRetrato, "1"}, {tiPaisagem, "2"}, {tiSimplificado, "3"}, {tiNFCe, "4"},
    {tiMsgEletronica, "5"}});
constexpr auto kProcEmi = to_array<Code<TpcnProcessoEmissao>>({
    {procEmi0, "0"}, {procEmi1, "1"}, {procEmi2, "2"}, {procEmi3, "3"}});
// The empty code has its own value, so a missing payment indicator can be read and written back as
// empty. It stands last, which leaves indPag0 as the value for unlisted codes.
constexpr auto kIndPag = to_array<Code<TpcnIndicadorPagamento>>({
    {indPag0, "0"}, {indPag1, "1"}, {indPag2, "2"}, {indPagNenhum, ""}});
constexpr auto kTpNF = to_array<Code<TpcnTipoNFe>>({{tpNF0, "0"}, {tpNF1, "1"}});
constexpr auto kIdDest = to_array<Code<TpcnDestinoOperacao>>({{idDest1, "1"}, {idDest2, "2"}, {idDest3, "3"}});
constexpr auto kIndFinal = to_array<Code<TpcnConsumidorFinal>>({{indFinal0, "0"}, {indFinal1, "1"}});
// The codes jump from 5 to 9, so the values are paired with their texts row by row; a table built
// by position could not name indPres9 without filling the gap.
constexpr auto kIndPres = to_array<Code<TpcnPresencaComprador>>({
    {indPres0, "0"}, {indPres1, "1"}, {indPres2, "2"}, {indPres3, "3"}, {indPres4, "4"},
    {indPres5, "5"}, {indPres9, "9"}});
// The empty code reads as the normal regime too, which makes it the fallback.
constexpr auto kCRT = to_array<Code<TpcnCRT>>({{crt3, ""}, {crt1, "1"}, {crt2, "2"}, {crt3, "3"}});
constexpr auto kIndIEDest = to_array<Code<TpcnIndicadorIEDest>>({
    {indIEDest1, "1"}, {indIEDest2, "2"}, {indIEDest9, "9"}});
constexpr auto kIndTot = to_array<Code<TpcnIndicadorTotal>>({{indTot0, "0"}, {indTot1, "1"}});
// The empty row comes first, so both an empty and an unlisted model read as modECFNenhum. Only the
// reader's flag separates them.
constexpr auto kModECF = to_array<Code<TpcnECFModRef>>({
    {modECFNenhum, ""}, {modECF2B, "2B"}, {modECF2C, "2C"}, {modECF2D, "2D"}});
constexpr auto kIndOp = to_array<Code<TpcnIndOperacao>>({{indOp1, "1"}, {indOp2, "2"}, {indOp3, "3"}});

// --- tax codes --------------------------------------------------------------
// The described rows are the published lists of the codes a product may
// carry, which the product screens show.
struct CstIcmsRow {
    // Several values may share a written code, so this field, not the text, identifies a row. For
    // instance cst10 and cst10part both write "10".
    TpcnCSTIcms value;
    std::string_view code;  // written
    // Differs from the written code where that code already belongs to another row. The value
    // cst10part writes "10" but is read from "10part", and cst91 writes "90" but is read from
    // "91". Text written for such a value therefore reads back as the plain one, cst10 or cst90,
    // and the caller must pass the longer form to get the special value.
    std::string_view read;
    // Not unique: 40, 41 and 50 all give "06", and both 80 and 90 give "10". It is empty for
    // cst45, cst91 and cstSN as well as for the blank value, so callers need to expect an empty
    // result.
    std::string_view idSuffix;
    // Left empty on rows that have no text to show, such as cst80 or the "part" and "rep"
    // variants, which repeat a code already described.
    std::string_view description = {};
};
// `cstVazio` comes first: it is what an unlisted code reads as.
constexpr auto kCSTIcms = to_array<CstIcmsRow>({
    {cstVazio, "", "", ""},
    {cst00, "00", "00", "02", "Tributada integralmente"},
    {cst10, "10", "10", "03", "Tributada e com cobrança do ICMS por substituição tributária"},
    {cst20, "20", "20", "04", "Com redução de base de cálculo"},
    {cst30, "30", "30", "05", "Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
    {cst40, "40", "40", "06", "Isenta"},
    {cst41, "41", "41", "06", "Não tributada"},
    {cst45, "45", "45", ""},
    {cst50, "50", "50", "06", "Suspensão"},
    {cst51, "51", "51", "07", "Diferimento"},
    {cst60, "60", "60", "08", "ICMS cobrado anteriormente por substituição tributária"},
    {cst70, "70", "70", "09", "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
    {cst80, "80", "80", "10"},
    {cst81, "81", "81", "11"},
    {cst90, "90", "90", "10", "Outros"},
    {cst10part, "10", "10part", "10a"}, {cst90part, "90", "90part", "10a"},
    {cst41rep, "41", "41rep", "10b"}, {cst91, "90", "91", ""}, {cstSN, "SN", "SN", ""},
    {cst60rep, "60", "60rep", "10b"}});

// One text serves for both writing and reading here, since no CSOSN code appears twice; the ICMS
// rows above need two.
struct CsosnRow {
    TpcnCSOSNIcms value;
    std::string_view code;
    // Codes that share a group carry the suffix of the group, not their own: 103, 300 and 400 give
    // "102", and 203 gives "202".
    std::string_view groupSuffix;
    // Runs parallel to the group suffix: the four codes grouped under "102" all give "10d", and
    // the two under "202" give "10f". A new code joining a group needs both columns to agree.
    std::string_view idSuffix;
    std::string_view description = {};
};
// The blank value comes first so that an unlisted code reads as it and not as a real situation
// code.
constexpr auto kCSOSN = to_array<CsosnRow>({
    {csosnVazio, "", "", ""},
    {csosn101, "101", "101", "10c", "Tributada pelo Simples Nacional com permissão de crédito"},
    {csosn102, "102", "102", "10d", "Tributada pelo Simples Nacional sem permissão de crédito"},
    {csosn103, "103", "102", "10d", "Isenção do ICMS no Simples Nacional para faixa de receita bruta"},
    {csosn201, "201", "201", "10e",
     "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
     "tributária"},
    {csosn202, "202", "202", "10f",
     "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
     "tributária"},
    {csosn203, "203", "202", "10f",
     "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por "
     "substituição tributária"},
    {csosn300, "300", "102", "10d", "Imune"},
    {csosn400, "400", "102", "10d", "Não tributada pelo Simples Nacional"},
    {csosn500, "500", "500", "10g",
     "ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação"},
    {csosn900, "900", "900", "10h", "Outros"}});

// Rows are not in numeric order, which is harmless because each names its value. The first row
// still counts: ipi00 is what an unlisted code reads as.
constexpr auto kCSTIpi = to_array<Code<TpcnCstIpi>>({
    {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"},
    {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"},
    {ipi54, "54"}, {ipi55, "55"}});

// PIS and COFINS share one list of situation codes, in declaration order.
constexpr std::array<codes::CodeText, 33> kPisCofinsCodes{{
    {"01", "Operação Tributável com Alíquota Básica"},
    {"02", "Operação Tributável com Alíquota Diferenciada"},
    {"03", "Operação Tributável com Alíquota por Unidade de Medida de Produto"},
    {"04", "Operação Tributável Monofásica - Revenda a Alíquota Zero"},
    {"05", "Operação Tributável por Substituição Tributária"},
    {"06", "Operação Tributável a Alíquota Zero"},
    {"07", "Operação Isenta da Contribuição"},
    {"08", "Operação sem Incidência da Contribuição"},
    {"09", "Operação com Suspensão da Contribuição"},
    {"49", "Outras Operações de Saída"},
    {"50", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno"},
    {"51", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno"},
    {"52", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação"},
    {"53", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno"},
    {"54", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação"},
    {"55", "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação"},
    {"56", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno, e "
           "de Exportação"},
    {"60", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado "
           "Interno"},
    {"61", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado "
           "Interno"},
    {"62", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação"},
    {"63", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
           "Interno"},
    {"64", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de "
           "Exportação"},
    {"65", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
           "Exportação"},
    {"66", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
           "Interno, e de Exportação"},
    {"67", "Crédito Presumido - Outras Operações"},
    {"70", "Operação de Aquisição sem Direito a Crédito"},
    {"71", "Operação de Aquisição com Isenção"},
    {"72", "Operação de Aquisição com Suspensão"},
    {"73", "Operação de Aquisição a Alíquota Zero"},
    {"74", "Operação de Aquisição sem Incidência da Contribuição"},
    {"75", "Operação de Aquisição por Substituição Tributária"},
    {"98", "Outras Operações de Entrada"},
    {"99", "Outras Operações"},
}};
// Each row takes its enum value from its position in the list: "49" is the tenth text, so it
// becomes the tenth enumerator. A code inserted in the middle of the list needs its enumerator at
// the same place in both enums, or all later codes shift to a wrong value.
constexpr auto kCSTPis = codes::SequentialDescribed<TpcnCstPis>(kPisCofinsCodes);
// Built from the same texts but typed with its own enum, so a PIS value cannot be passed where a
// COFINS one is expected without a cast.
constexpr auto kCSTCofins = codes::SequentialDescribed<TpcnCstCofins>(kPisCofinsCodes);

// The blank value is last, not first, so an empty code reads as origVazio while an unlisted one
// falls back to orig0. Code 9 is readable and writable but has no description.
constexpr auto kOrig = to_array<DescribedCode<TpcnOrigemMercadoria>>({
    {orig0, "0", "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8"},
    {orig1, "1", "Estrangeira - Importação direta, exceto a indicada no código 6"},
    {orig2, "2", "Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7"},
    {orig3, "3", "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% e inferior ou igual a 70%"},
    {orig4, "4",
     "Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que "
     "tratam as legislações citadas nos Ajustes"},
    {orig5, "5", "Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%"},
    {orig6, "6", "Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX e gás natural"},
    {orig7, "7",
     "Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista da CAMEX e gás natural"},
    {orig8, "8", "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"},
    {orig9, "9", ""},
    {origVazio, "", ""}});
// An empty code reads as modBCNenhum, but an unlisted one falls back to modBC0, a real method;
// callers that care must check the flag.
constexpr auto kModBC = to_array<Code<TpcnDeterminacaoBaseIcms>>({
    {modBC0, "0"}, {modBC1, "1"}, {modBC2, "2"}, {modBC3, "3"}, {modBCNenhum, ""}});
// Position and code coincide here: the first enumerator is "0" and the seventh is "6".
constexpr auto kModBCST = codes::Sequential<TpcnDeterminacaoBaseIcmsST, 7>(
    {"0", "1", "2", "3", "4", "5", "6"});
// The codes run from 1 to 12 and then jump to 16 and 90, so the values are listed one by one
// instead of being derived from position.
constexpr auto kMotDes = to_array<Code<TpcnMotivoDesoneracaoICMS>>({
    {motDes1, "1"}, {motDes2, "2"}, {motDes3, "3"}, {motDes4, "4"}, {motDes5, "5"},
    {motDes6, "6"}, {motDes7, "7"}, {motDes8, "8"}, {motDes9, "9"}, {motDes10, "10"},
    {motDes11, "11"}, {motDes12, "12"}, {motDes16, "16"}, {motDes90, "90"}});
// The "none" value leads, so an empty or unlisted indicator never reads as 0 or 1, which are real
// answers.
constexpr auto kIndSomaPISST = to_array<Code<TpcnIndSomaPISST>>({
    {indSomaPISSTNenhum, ""}, {indSomaPISST0, "0"}, {indSomaPISST1, "1"}});
constexpr auto kIndSomaCOFINSST = to_array<Code<TpcnIndSomaCOFINSST>>({
    {indSomaCOFINSSTNenhum, ""}, {indSomaCOFINSST0, "0"}, {indSomaCOFINSST1, "1"}});
constexpr auto kCSitTrib = to_array<Code<TpcnISSQNcSitTrib>>({
    {cSitTribNenhum, ""}, {cSitTribN, "N"}, {cSitTribR, "R"}, {cSitTribS, "S"}, {cSitTribI, "I"}});
// Codes start at "1" while positions start at zero, so code "3" is the third enumerator, with
// ordinal 2. Casting the code's number straight to the enum would be off by one.
constexpr auto kIndISS = codes::Sequential<TpcnIndISS, 7>({"1", "2", "3", "4", "5", "6", "7"});
constexpr auto kIndIncentivo = to_array<Code<TpcnIndIncentivo>>({{indIncentivo1, "1"}, {indIncentivo2, "2"}});
// "0" is the last value but the first row, so an unlisted code reads as it.
constexpr auto kRegTrib = to_array<Code<TpcnRegTribISSQN>>({
    {cRegTrib0, "0"}, {cRegTrib1, "1"}, {cRegTrib2, "2"}, {cRegTrib3, "3"}, {cRegTrib4, "4"},
    {cRegTrib5, "5"}, {cRegTrib6, "6"}});
constexpr auto kIndProc = to_array<DescribedCode<TpcnIndicadorProcesso>>({
    {indProc0, "0", "SEFAZ"}, {indProc1, "1", "JUSTIÇA FEDERAL"}, {indProc2, "2", "JUSTIÇA ESTADUAL"},
    {indProc3, "3", "SECEX / RFB"}, {indProc9, "9", "OUTROS"}});
// Texts carry no leading zero, unlike the two-digit codes of the transport modes further down.
constexpr auto kViaTransp = codes::Sequential<TpcnTipoViaTransp, 13>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
constexpr auto kIntermedio = to_array<Code<TpcnTipoIntermedio>>({
    {tpIntermedio1, "1"}, {tpIntermedio2, "2"}, {tpIntermedio3, "3"}});

// --- payment ----------------------------------------------------------------
constexpr auto kFormaPagamento = to_array<DescribedCode<TpcnFormaPagamento>>({
    {fpDinheiro, "01", "Dinheiro"},
    {fpCheque, "02", "Cheque"},
    {fpCartaoCredito, "03", "Cartão de Crédito"},
    {fpCartaoDebito, "04", "Cartão de Débito"},
    {fpCreditoLoja, "05", "Crédito Loja"},
    {fpValeAlimentacao, "10", "Vale Alimentação"},
    {fpValeRefeicao, "11", "Vale Refeição"},
    {fpValePresente, "12", "Vale Presente"},
    {fpValeCombustivel, "13", "Vale Combustível"},
    {fpDuplicataMercantil, "14", "Duplicata Mercantil"},
    {fpBoletoBancario, "15", "Boleto Bancário"},
    {fpDepositoBancario, "16", "Deposito Bancário"},
    {fpPagamentoInstantaneo, "17", "Pagamento Instantâneo (PIX)"},
    {fpTransferenciaBancaria, "18", "Transferência Bancária"},
    {fpProgramaFidelidade, "19", "Programa Fidelidade"},
    {fpSemPagamento, "90", "Sem Pagamento"},
    {fpRegimeEspecialNFF, "98", "Regime Especial NFF"},
    {fpOutro, "99", "Outro"}});
// The last row is the "no brand" value: it reads and writes the empty code.
constexpr auto kBandeira = to_array<DescribedCode<TpcnBandeiraCartao>>({
    {bcVisa, "01", "Visa"}, {bcMasterCard, "02", "MasterCard"},
    {bcAmericanExpress, "03", "AmericanExpress"}, {bcSorocred, "04", "Sorocred"},
    {bcDinersClub, "05", "Diners Club"}, {bcElo, "06", "Elo"}, {bcHipercard, "07", "Hipercard"},
    {bcAura, "08", "Aura"}, {bcCabal, "09", "Cabal"}, {bcAlelo, "10", "Alelo"},
    {bcBanesCard, "11", "BanesCard"}, {bcCalCard, "12", "CalCard"}, {bcCredz, "13", "Credz"},
    {bcDiscover, "14", "Discover"}, {bcGoodCard, "15", "GoodCard"}, {bcGreenCard, "16", "GreenCard"},
    {bcHiper, "17", "Hiper"}, {bcJcB, "18", "JcB"}, {bcMais, "19", "Mais"}, {bcMaxVan, "20", "MaxVan"},
    {bcPolicard, "21", "Policard"}, {bcRedeCompras, "22", "RedeCompras"}, {bcSodexo, "23", "Sodexo"},
    {bcValeCard, "24", "ValeCard"}, {bcVerocheque, "25", "Verocheque"}, {bcVR, "26", "VR"},
    {bcTicket, "27", "Ticket"}, {bcOutros, "99", "Outros"}, {bcNenhuma, "", ""}});
constexpr auto kTpIntegra = to_array<Code<TpcnTipoIntegracao>>({
    {tpIntegraNenhum, ""}, {tpIntegra1, "1"}, {tpIntegra2, "2"}});

// --- events: one row per value, in declaration order ---------------------------
struct EventRow {
    // Must equal the row's index, because the writer picks a row by ordinal instead of searching
    // for it.
    TpcnTipoEvento value;
    // Not unique: "110112" belongs to both teEncerramento and teCancelamentoPorSubstituicao, and
    // "110115" to both teNaoEmbarque and teEvento110115. That is why this table has no reader
    // beside it and reading goes through a converter chosen by document type.
    std::string_view code;
    // Empty on the rows that are known by number alone, such as teEvento110180, so a caller
    // showing it needs something to fall back on.
    std::string_view name;
};
// A new event goes in at the position of its enumerator, even if its code is already listed under
// another value.
constexpr auto kEvents = to_array<EventRow>({
    {teNaoMapeado, "-99999", "NaoMapeado"},
    {teCCe, "110110", "CCe"},
    {teCancelamento, "110111", "Cancelamento"},
    {teManifDestConfirmacao, "210200", "ManifDestConfirmacao"},
    {teManifDestCiencia, "210210", "ManifDestCiencia"},
    {teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento"},
    {teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada"},
    {teEncerramento, "110112", "Encerramento"},
    {teEPEC, "110113", "EPEC"},
    {teInclusaoCondutor, "110114", "InclusaoCondutor"},
    {teMultiModal, "110160", "MultiModal"},
    {teRegistroPassagem, "310620", "RegistroPassagem"},
    {teRegistroPassagemBRId, "510620", "RegistroPassagemBRId"},
    {teEPECNFe, "110140", "EPECNFe"},
    {teRegistroCTe, "610600", "RegistroCTe"},
    {teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID"},
    {teCTeCancelado, "610601", "CTeCancelado"},
    {teMDFeCancelado, "610611", "MDFeCancelado"},
    {teVistoriaSuframa, "990900", "VistoriaSuframa"},
    {tePedProrrog1, "111500", "PedProrrog1"},
    {tePedProrrog2, "111501", "PedProrrog2"},
    {teCanPedProrrog1, "111502", "CanPedProrrog1"},
    {teCanPedProrrog2, "111503", "CanPedProrrog2"},
    {teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
    {teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
    {teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
    {teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
    {teRegistroPassagemNFe, "610500", "RegistroPassagemNFe"},
    {teConfInternalizacao, "990910", "ConfInternalizacao"},
    {teCTeAutorizado, "000000", "CTeAutorizado"},
    {teMDFeAutorizado, "610610", "MDFeAutorizado"},
    {tePrestDesacordo, "610110", "PrestDesacordo"},
    {teGTV, "110170", "GTV"},
    {teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
    {teNaoEmbarque, "110115", "NaoEmbarque"},
    {teMDFeCancelado2, "310611", "MDFeCancelado2"},
    {teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe"},
    {teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe"},
    {teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte"},
    {teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte"},
    {teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe"},
    {teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
    {teAutCteComplementar, "240130", "AutCteComplementar"},
    {teCancCteComplementar, "240131", "CancCteComplementar"},
    {teCTeSubstituicao, "240140", "CTeSubstituicao"},
    {teCTeAnulacao, "240150", "CTeAnulacao"},
    {teLiberacaoEPEC, "240160", "LiberacaoEPEC"},
    {teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc"},
    {teAutorizadoRedespacho, "440130", "AutorizadoRedespacho"},
    {teAutorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
    {teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao"},
    {teAutorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
    {teCancelamentoPorSubstituicao, "110112", "CancelamentoPorSubstituicao"},
    {teAlteracaoPoltrona, "110116", "AlteracaoPoltrona"},
    {teEvento110180, "110180", ""},
    {teEvento110181, "110181", ""},
    {teEvento110115, "110115", ""},
    {teEvento240140, "240140", ""},
    {teEvento240150, "240150", ""},
    {teEvento240170, "240170", ""},
    {teEvento110116, "110116", ""},
    {teExcessoBagagem, "110117", "ExcessoBagagem"},
    {teEncerramentoFisco, "310112", "EncerramentoFisco"},
    {teComprEntregaNFe, "110130", "teComprEntregaNFe"},
    {teCancComprEntregaNFe, "110131", "CancComprEntregaNFe"},
    {teAtorInteressadoNFe, "110150", "AtorInteressadoNFe"},
    {teComprEntregaCTe, "610130", "teComprEntregaCTe"},
    {teCancComprEntregaCTe, "610131", "CancComprEntregaCTe"},
    {teEvento110117, "110117", ""},
    {teEvento110118, "110118", ""}});
// Compares the row count with the last enumerator, which it names. When an enumerator is added
// after teEvento110118, this line has to name the new one, since otherwise the count would still
// agree without a row for it.
static_assert(kEvents.size() == teEvento110118 + 1);
// Runs at compile time and compares each row's value with its index. Two swapped rows would keep
// the count right but make each event write the other's code, which this turns into a build error.
static_assert([] {
    for (std::size_t i = 0; i < kEvents.size(); ++i)
        if (kEvents[i].value != i) return false;
    return true;
}(), "the event table is read by ordinal");

// The author codes skip 4, 7 and 8, so position cannot supply them.
constexpr auto kTpAutor = to_array<Code<TpcnTipoAutor>>({
    {tpAutor1, "1"}, {tpAutor2, "2"}, {tpAutor3, "3"}, {tpAutor5, "5"}, {tpAutor6, "6"}, {tpAutor9, "9"}});

// --- transport manifest and distribution ---------------------------------------
constexpr auto kTpRod = codes::Sequential<TpcnTipoRodado, 7>({"00", "01", "02", "03", "04", "05", "06"});
constexpr auto kTpCar = codes::Sequential<TpcnTipoCarroceria, 6>({"00", "01", "02", "03", "04", "05"});
constexpr auto kTpProp = codes::Sequential<TpcnTipoProprietario, 3>({"0", "1", "2"});
constexpr auto kUnidMed = codes::Sequential<TpcnUnidadeMedida, 6>({"00", "01", "02", "03", "04", "05"});
// Starts at "1", unlike the unit and body tables above it that start at zero: the first enumerator
// writes "1" and the seventh "7".
constexpr auto kUnidTransp = codes::Sequential<TpcnUnidTransporte, 7>({"1", "2", "3", "4", "5", "6", "7"});
constexpr auto kUnidCarga = codes::Sequential<TpcnUnidCarga, 4>({"1", "2", "3", "4"});
constexpr auto kTpNav = codes::Sequential<TpcnTipoNavegacao, 2>({"0", "1"});
// Value 1 is listed ahead of 0, so an unlisted code reads as indicador1; reordering the rows would
// change that result.
constexpr auto kIndicador = to_array<Code<TpcnIndicador>>({{indicador1, "1"}, {indicador0, "0"}});
constexpr auto kModal = codes::Sequential<TpcnModalidadeTransporte, 6>({"01", "02", "03", "04", "05", "06"});
constexpr auto kSituacaoDFe = codes::Sequential<TpcnSituacaoDFe, 4>({"1", "2", "3", "4"});
// The value names are the table: "sch" followed by the schema file's stem.
constexpr auto kSchemaDFe = codes::Sequential<TSchemaDFe, 15>({
    "schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe", "schprocCTe",
    "schprocCTeOS", "schprocEventoCTe", "schresMDFe", "schprocMDFe", "schprocEventoMDFe", "schresBPe",
    "schprocBPe", "schprocEventoBPe", "schprocGTVe"});

// Ties a document type to the function that knows its event codes. There is at most one entry for
// a type.
struct RegistryEntry {
    // Stored in upper case; both registration and lookup convert the name they are given before
    // comparing.
    std::string documentType;
    TStrToTpEventoFn converter;
};

// The list is created on the first call, so registration works even from the static initialisers
// of other source files, whose order is not fixed. It has no lock, so registrations belong before
// any threads start looking up events.
std::vector<RegistryEntry>& Registry() {
    static std::vector<RegistryEntry> entries;
    return entries;
}

// Changes only the bytes a to z, whatever the locale, and leaves accented UTF-8 bytes as they are.
// For 'c' the sum is 99 - 97 + 65 = 67, which is 'C'.
std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

// Each of these lines defines two public functions over one table, the writer named first and the
// reader second. They stand outside the unnamed namespace so that other source files can link to
// them, while the tables stay private.
QK_CODE_PAIR(TpAmbToStr, StrToTpAmb, TpcnTipoAmbiente, kTpAmb)
QK_CODE_PAIR(TpEmisToStr, StrToTpEmis, TpcnTipoEmissao, kTpEmis)
QK_CODE_PAIR(TpImpToStr, StrToTpImp, TpcnTipoImpressao, kTpImp)
QK_CODE_PAIR(ProcEmiToStr, StrToProcEmi, TpcnProcessoEmissao, kProcEmi)
QK_CODE_PAIR(IndPagToStr, StrToIndPag, TpcnIndicadorPagamento, kIndPag)
QK_CODE_PAIR(TpNFToStr, StrToTpNF, TpcnTipoNFe, kTpNF)
QK_CODE_PAIR(IdDestToStr, StrToIdDest, TpcnDestinoOperacao, kIdDest)
QK_CODE_PAIR(IndFinalToStr, StrToIndFinal, TpcnConsumidorFinal, kIndFinal)
QK_CODE_PAIR(IndPresToStr, StrToIndPres, TpcnPresencaComprador, kIndPres)
QK_CODE_PAIR(CRTToStr, StrToCRT, TpcnCRT, kCRT)
QK_CODE_PAIR(IndIEDestToStr, StrToIndIEDest, TpcnIndicadorIEDest, kIndIEDest)
QK_CODE_PAIR(IndTotToStr, StrToIndTot, TpcnIndicadorTotal, kIndTot)
QK_CODE_PAIR(ModECFToStr, StrToModECF, TpcnECFModRef, kModECF)
QK_CODE_PAIR(IndOpToStr, StrToIndOp, TpcnIndOperacao, kIndOp)

QK_CODE_PAIR(CSTICMSToStr, StrToCSTICMS, TpcnCSTIcms, kCSTIcms)
std::string CSTICMSToIdSuffix(TpcnCSTIcms v) { return std::string(codes::Column(v, kCSTIcms, &CstIcmsRow::idSuffix)); }
QK_CODE_PAIR(CSOSNToStr, StrToCSOSN, TpcnCSOSNIcms, kCSOSN)
std::string CSOSNToGroupSuffix(TpcnCSOSNIcms v) { return std::string(codes::Column(v, kCSOSN, &CsosnRow::groupSuffix)); }
// Can differ from the group suffix for the same value: csosn103 gives "10d" here and "102" there.
std::string CSOSNToIdSuffix(TpcnCSOSNIcms v) { return std::string(codes::Column(v, kCSOSN, &CsosnRow::idSuffix)); }
QK_CODE_PAIR(CSTIPIToStr, StrToCSTIPI, TpcnCstIpi, kCSTIpi)
QK_CODE_PAIR(CSTPISToStr, StrToCSTPIS, TpcnCstPis, kCSTPis)
QK_CODE_PAIR(CSTCOFINSToStr, StrToCSTCOFINS, TpcnCstCofins, kCSTCofins)
QK_CODE_PAIR(OrigToStr, StrToOrig, TpcnOrigemMercadoria, kOrig)

namespace {
// A table's described rows, listed once.
template <const auto& table>
std::span<const codes::CodeText> Described() {
    // Each table instantiates its own copy of this function and so its own vector, built on the
    // first call and kept until the program ends. It is never changed afterwards, so the returned
    // span stays valid for callers that hold on to it.
    static const std::vector<codes::CodeText> rows = codes::DescribedRows(table);
    return rows;
}
}  // namespace

std::span<const codes::CodeText> OrigDescricoes() { return Described<kOrig>(); }
std::span<const codes::CodeText> CSTICMSDescricoes() { return Described<kCSTIcms>(); }
std::span<const codes::CodeText> CSOSNDescricoes() { return Described<kCSOSN>(); }
// The PIS table answers for both taxes, as both are built from the same list of codes and texts.
std::span<const codes::CodeText> CSTPISCOFINSDescricoes() { return Described<kCSTPis>(); }
QK_CODE_PAIR(ModBCToStr, StrToModBC, TpcnDeterminacaoBaseIcms, kModBC)
QK_CODE_PAIR(ModBCSTToStr, StrToModBCST, TpcnDeterminacaoBaseIcmsST, kModBCST)
QK_CODE_PAIR(MotDesICMSToStr, StrToMotDesICMS, TpcnMotivoDesoneracaoICMS, kMotDes)
QK_CODE_PAIR(IndSomaPISSTToStr, StrToIndSomaPISST, TpcnIndSomaPISST, kIndSomaPISST)
QK_CODE_PAIR(IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST, TpcnIndSomaCOFINSST, kIndSomaCOFINSST)
QK_CODE_PAIR(ISSQNcSitTribToStr, StrToISSQNcSitTrib, TpcnISSQNcSitTrib, kCSitTrib)
QK_CODE_PAIR(IndISSToStr, StrToIndISS, TpcnIndISS, kIndISS)
QK_CODE_PAIR(IndIncentivoToStr, StrToIndIncentivo, TpcnIndIncentivo, kIndIncentivo)
QK_CODE_PAIR(RegTribISSQNToStr, StrToRegTribISSQN, TpcnRegTribISSQN, kRegTrib)
QK_CODE_PAIR(IndProcToStr, StrToIndProc, TpcnIndicadorProcesso, kIndProc)
std::string IndProcToDescricao(TpcnIndicadorProcesso v) { return codes::DescriptionOf(v, kIndProc); }
QK_CODE_PAIR(TipoViaTranspToStr, StrToTipoViaTransp, TpcnTipoViaTransp, kViaTransp)
QK_CODE_PAIR(TipoIntermedioToStr, StrToTipoIntermedio, TpcnTipoIntermedio, kIntermedio)

QK_CODE_PAIR(FormaPagamentoToStr, StrToFormaPagamento, TpcnFormaPagamento, kFormaPagamento)
std::string FormaPagamentoToDescricao(TpcnFormaPagamento v, std::string_view freeText) {
    // The free text counts only for the "other" form: fpOutro with "Permuta" gives "Permuta",
    // while fpCheque with the same text still gives "Cheque". Without a text, fpOutro falls
    // through to its table description, "Outro".
    if (v == fpOutro && !freeText.empty()) return std::string(freeText);
    return codes::DescriptionOf(v, kFormaPagamento);
}
QK_CODE_PAIR(BandeiraCartaoToStr, StrToBandeiraCartao, TpcnBandeiraCartao, kBandeira)
std::string BandeiraCartaoToDescricao(TpcnBandeiraCartao v) { return codes::DescriptionOf(v, kBandeira); }
QK_CODE_PAIR(TpIntegraToStr, StrToTpIntegra, TpcnTipoIntegracao, kTpIntegra)

std::string TpEventoToStr(TpcnTipoEvento v) { return codes::EnumToStrByIndex(v, kEvents); }
// Gives an empty string for the values that have a code but no name.
std::string TpEventoToName(TpcnTipoEvento v) { return std::string(codes::Column(v, kEvents, &EventRow::name)); }
QK_CODE_PAIR(TpAutorToStr, StrToTpAutor, TpcnTipoAutor, kTpAutor)

void RegisterStrToTpEventoDFe(TStrToTpEventoFn converter, std::string_view documentType) {
    // Upper-cased before the search, so "nfe" and "NFe" count as the same type and cannot be
    // registered twice.
    auto name = AsciiUpper(documentType);
    for (const auto& entry : Registry())
        if (entry.documentType == name) return;
    // Reached only when the type is new: the first registration wins and later ones for the same
    // type are dropped without notice, so registering twice does no harm, but a converter cannot
    // be replaced this way.
    Registry().push_back({std::move(name), converter});
}

// Chooses the converter by document type first, because the code alone is ambiguous: "110112" may
// mean teEncerramento or teCancelamentoPorSubstituicao.
TpcnTipoEvento StrToTpEventoDFe(bool& ok, std::string_view code, std::string_view documentType) {
    // Set before the search so that a type nobody registered reports failure. Once a converter is
    // found, it receives this same flag and its answer is returned unchanged.
    ok = false;
    const auto name = AsciiUpper(documentType);
    for (const auto& entry : Registry())
        if (entry.documentType == name) return entry.converter(ok, code);
    // The document type is unknown here, whatever the code is. Callers need the flag to know the
    // lookup failed.
    return teNaoMapeado;
}

QK_CODE_PAIR(TpRodToStr, StrToTpRod, TpcnTipoRodado, kTpRod)
QK_CODE_PAIR(TpCarToStr, StrToTpCar, TpcnTipoCarroceria, kTpCar)
QK_CODE_PAIR(TpPropToStr, StrToTpProp, TpcnTipoProprietario, kTpProp)
QK_CODE_PAIR(UnidMedToStr, StrToUnidMed, TpcnUnidadeMedida, kUnidMed)
QK_CODE_PAIR(UnidTranspToStr, StrToUnidTransp, TpcnUnidTransporte, kUnidTransp)
QK_CODE_PAIR(UnidCargaToStr, StrToUnidCarga, TpcnUnidCarga, kUnidCarga)
QK_CODE_PAIR(TpNavToStr, StrToTpNav, TpcnTipoNavegacao, kTpNav)
QK_CODE_PAIR(IndicadorToStr, StrToIndicador, TpcnIndicador, kIndicador)
TpcnModalidadeTransporte StrToModal(bool& ok, std::string_view code) { return codes::StrToEnum(ok, code, kModal); }
QK_CODE_PAIR(SituacaoDFeToStr, StrToSituacaoDFe, TpcnSituacaoDFe, kSituacaoDFe)

TSchemaDFe StrToSchemaDFe(std::string_view schema) {
    // Keeps what precedes the first underscore, so "procNFe_v4.00.xsd" becomes "procNFe". With no
    // underscore, find returns npos and the whole text is kept, including any file extension.
    std::string name(schema.substr(0, schema.find('_')));
    // Accepts the name with or without the prefix: "resNFe" and "schresNFe" end up the same. An
    // empty schema becomes just "sch", which matches no row and leads to the exception below.
    if (!name.starts_with("sch")) name = "sch" + name;
    bool ok = false;
    const auto value = codes::StrToEnum(ok, name, kSchemaDFe);
    // Unlike the other readers, this one has no flag for its caller, so an unknown name must stop
    // here; otherwise the fallback row would pass for a real schema. The message quotes the name
    // after trimming and prefixing, not the text as received.
    if (!ok) throw std::runtime_error("\"" + name + "\" não é um valor TSchemaDFe válido.");
    return value;
}

}  // namespace qk::pcnConversao
