/*
 * Turns the closed code lists of the fiscal layouts into one-byte enumerations and back. Most
 * types have a pair of converters: one writes the layout code of a value, the other reads a code
 * and reports through `ok` beside the value it returns. An enumerator's number is its place in the
 * list and not its code: `crt1` is 0, so values go through the converters and not through casts.
 * Event codes are read by another path, where each document type registers its own reader and the
 * lookup takes the type's name. The option types near the end stay inside the program.
 */
#pragma once
// Enumerations of the fiscal layouts shared by every document type, with the
// converters between each value and its layout code.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dfe/runtime/CodeTable.h"

namespace qk {

// --- general document codes -------------------------------------------------
enum TpcnTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
// The enumerations are unscoped, so all their names land in namespace `qk` and must differ across
// types. This one shares the `te` prefix with TpcnTipoEvento: `teDPEC` here and `teEPEC` there are
// one letter apart, and a repeated name would not compile.
enum TpcnTipoEmissao : std::uint8_t {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
// A zeroed field reads as `tiSemGeracao`, so code that wants a printed layout has to set the
// field, as the sample note in DM_DFE.cpp does.
enum TpcnTipoImpressao : std::uint8_t {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum TpcnProcessoEmissao : std::uint8_t { procEmi0, procEmi1, procEmi2, procEmi3 };
// The "none" value stands last here, so a zeroed field is `indPag0` and not `indPagNenhum`.
enum TpcnIndicadorPagamento : std::uint8_t { indPag0, indPag1, indPag2, indPagNenhum };
enum TpcnTipoNFe : std::uint8_t { tpNF0, tpNF1 };
enum TpcnDestinoOperacao : std::uint8_t { idDest1, idDest2, idDest3 };
enum TpcnConsumidorFinal : std::uint8_t { indFinal0, indFinal1 };
// The codes jump from 5 to 9 but the numbers do not: `indPres9` has the value 6.
enum TpcnPresencaComprador : std::uint8_t {
    indPres0, indPres1, indPres2, indPres3, indPres4, indPres5, indPres9
};
enum TpcnCRT : std::uint8_t { crt1, crt2, crt3 };
enum TpcnIndicadorIEDest : std::uint8_t { indIEDest1, indIEDest2, indIEDest9 };
// Listed in reverse of the digits, which makes `indTot1` the value 0 and so the one a zeroed field
// holds. Sorting the two would silently change that default.
enum TpcnIndicadorTotal : std::uint8_t { indTot1, indTot0 };
// Here "none" comes first, so a zeroed field names no model.
enum TpcnECFModRef : std::uint8_t { modECFNenhum, modECF2B, modECF2C, modECF2D };
enum TpcnIndOperacao : std::uint8_t { indOp1, indOp2, indOp3 };

// --- tax codes --------------------------------------------------------------
enum TpcnCSTIcms : std::uint8_t {
    // The position tells nothing about the code: `cst20` is 2, `cst90` is 13 and `cst10part`, a
    // variant kept apart from `cst10`, is 14. The empty value `cstVazio` is 17, so a zeroed field
    // means `cst00` and "not given" has to be set by hand.
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
    cst90, cst10part, cst90part, cst41rep, cstVazio, cst91, cstSN, cst60rep
};
// Unlike TpcnCSTIcms, the empty value is first, so a zeroed field here does mean "no code".
enum TpcnCSOSNIcms : std::uint8_t {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
    csosn500, csosn900
};
// The list is not in code order: `ipi00`, `ipi49`, `ipi50` and `ipi99` take 0 to 3 and `ipi01` is
// 4. A range test such as `v < ipi50` would therefore miss `ipi01`; compare with named values
// instead.
enum TpcnCstIpi : std::uint8_t {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
// The 33 values run in code order with gaps closed up: `pis09` is 8, `pis49` is 9 and `pis99` is
// 32.
enum TpcnCstPis : std::uint8_t {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
    pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
    pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
// Holds the same 33 codes in the same order as TpcnCstPis, so equal codes have equal positions.
// The two are still distinct types, and one does not convert implicitly to the other. A code added
// to one list needs its twin here to keep them parallel.
enum TpcnCstCofins : std::uint8_t {
    cofins01, cofins02, cofins03, cofins04, cofins05, cofins06, cofins07, cofins08, cofins09,
    cofins49, cofins50, cofins51, cofins52, cofins53, cofins54, cofins55, cofins56, cofins60,
    cofins61, cofins62, cofins63, cofins64, cofins65, cofins66, cofins67, cofins70, cofins71,
    cofins72, cofins73, cofins74, cofins75, cofins98, cofins99
};
// `origVazio` is 10, after the ten real origins, so a zeroed field claims origin 0 and not
// "empty".
enum TpcnOrigemMercadoria : std::uint8_t {
    orig0, orig1, orig2, orig3, orig4, orig5, orig6, orig7, orig8, orig9, origVazio
};
// `modBCNenhum` is the explicit "none"; a zeroed field is `modBC0`. The ST list below has no such
// value, so there an absent mode cannot be told by the enumeration alone.
enum TpcnDeterminacaoBaseIcms : std::uint8_t { modBC0, modBC1, modBC2, modBC3, modBCNenhum };
enum TpcnDeterminacaoBaseIcmsST : std::uint8_t {
    modBCST0, modBCST1, modBCST2, modBCST3, modBCST4, modBCST5, modBCST6
};
// Position and code part ways by one from the start and by more after the gaps: `motDes12` is 11,
// `motDes16` is 12 and `motDes90` is 13.
enum TpcnMotivoDesoneracaoICMS : std::uint8_t {
    motDes1, motDes2, motDes3, motDes4, motDes5, motDes6, motDes7, motDes8, motDes9, motDes10,
    motDes11, motDes12, motDes16, motDes90
};
// With "none" in first place, code 0 is the value 1 and code 1 the value 2. Testing such a field
// as a boolean would take `indSomaPISST0` for true. The COFINS twin below follows the same order.
enum TpcnIndSomaPISST : std::uint8_t { indSomaPISSTNenhum, indSomaPISST0, indSomaPISST1 };
enum TpcnIndSomaCOFINSST : std::uint8_t { indSomaCOFINSSTNenhum, indSomaCOFINSST0, indSomaCOFINSST1 };
// These codes end in letters, so no arithmetic on the value can produce them; only the converter
// pair can.
enum TpcnISSQNcSitTrib : std::uint8_t { cSitTribNenhum, cSitTribN, cSitTribR, cSitTribS, cSitTribI };
enum TpcnIndISS : std::uint8_t { indISS1, indISS2, indISS3, indISS4, indISS5, indISS6, indISS7 };
enum TpcnIndIncentivo : std::uint8_t { indIncentivo1, indIncentivo2 };
// The zero code is placed last: `cRegTrib0` is 6, while a zeroed field is `cRegTrib1`.
enum TpcnRegTribISSQN : std::uint8_t {
    cRegTrib1, cRegTrib2, cRegTrib3, cRegTrib4, cRegTrib5, cRegTrib6, cRegTrib0
};
// `indProc9` follows `indProc3` directly and has the value 4.
enum TpcnIndicadorProcesso : std::uint8_t { indProc0, indProc1, indProc2, indProc3, indProc9 };
// Codes start at 1 and values at 0, so `tpViaTransp10` is 9.
enum TpcnTipoViaTransp : std::uint8_t {
    tpViaTransp1, tpViaTransp2, tpViaTransp3, tpViaTransp4, tpViaTransp5, tpViaTransp6,
    tpViaTransp7, tpViaTransp8, tpViaTransp9, tpViaTransp10, tpViaTransp11, tpViaTransp12,
    tpViaTransp13
};
enum TpcnTipoIntermedio : std::uint8_t { tpIntermedio1, tpIntermedio2, tpIntermedio3 };

// --- payment ----------------------------------------------------------------
enum TpcnFormaPagamento : std::uint8_t {
    // `fpDinheiro` is 0 and `fpOutro` 17. A zeroed payment therefore looks like cash, and "no
    // payment" is the separate value `fpSemPagamento`.
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
    fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
    fpDepositoBancario, fpPagamentoInstantaneo, fpTransferenciaBancaria, fpProgramaFidelidade,
    fpSemPagamento, fpRegimeEspecialNFF, fpOutro
};
// The brands fill 0 to 27. The "no brand" constant below sits at 255, the top of the one-byte
// range, so that brands can be appended without meeting it. A `switch` or an array indexed by
// brand has to handle 255 before anything else.
enum TpcnBandeiraCartao : std::uint8_t {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura,
    bcCabal, bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard, bcGreenCard, bcHiper,
    bcJcB, bcMais, bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo, bcValeCard, bcVerocheque, bcVR,
    bcTicket, bcOutros
};
// The card-brand field's "no brand": outside the 28 brands, written as the empty code.
inline constexpr TpcnBandeiraCartao bcNenhuma = static_cast<TpcnBandeiraCartao>(255);
// A zeroed field is `tpIntegraNenhum`, so integration codes 1 and 2 have matching values 1 and 2.
enum TpcnTipoIntegracao : std::uint8_t { tpIntegraNenhum, tpIntegra1, tpIntegra2 };

// --- events -----------------------------------------------------------------
enum TpcnTipoEvento : std::uint8_t {
    // `teNaoMapeado` is the value 0, so an event field that was not filled reads as unmapped and
    // not as a real event. Keep it in first place.
    teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
    teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
    teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
    teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
    teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
    teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
    teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
    tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
    teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
    teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
    teLiberacaoPrazoCanc, teAutorizadoRedespacho, teAutorizadoRedespIntermed,
    teAutorizadoSubcontratacao, teAutorizadoServMultimodal, teCancelamentoPorSubstituicao,
    teAlteracaoPoltrona, teEvento110180, teEvento110181, teEvento110115, teEvento240140,
    teEvento240150, teEvento240170, teEvento110116, teExcessoBagagem, teEncerramentoFisco,
    teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe, teComprEntregaCTe,
    teCancComprEntregaCTe, teEvento110117, teEvento110118
};
// There is no author 4, 7 or 8, so `tpAutor5` is 3 and `tpAutor9` is 5.
enum TpcnTipoAutor : std::uint8_t { tpAutor1, tpAutor2, tpAutor3, tpAutor5, tpAutor6, tpAutor9 };

// --- transport manifest and distribution ---------------------------------------
enum TpcnTipoRodado : std::uint8_t { tpRod00, tpRod01, tpRod02, tpRod03, tpRod04, tpRod05, tpRod06 };
// Digits and positions agree here, as `tpCar05` is 5, but the type below for transport units
// starts at 1 with the value 0. The match is no reason to skip the converter.
enum TpcnTipoCarroceria : std::uint8_t { tpCar00, tpCar01, tpCar02, tpCar03, tpCar04, tpCar05 };
enum TpcnTipoProprietario : std::uint8_t { tpProp0, tpProp1, tpProp2 };
enum TpcnUnidadeMedida : std::uint8_t { cUnid00, cUnid01, cUnid02, cUnid03, cUnid04, cUnid05 };
enum TpcnUnidTransporte : std::uint8_t {
    tpUnidTransp1, tpUnidTransp2, tpUnidTransp3, tpUnidTransp4, tpUnidTransp5, tpUnidTransp6,
    tpUnidTransp7
};
enum TpcnUnidCarga : std::uint8_t { tpUnidCarga1, tpUnidCarga2, tpUnidCarga3, tpUnidCarga4 };
enum TpcnTipoNavegacao : std::uint8_t { tpNav0, tpNav1 };
// Inverted like TpcnIndicadorTotal: `indicador1` is 0 and `indicador0` is 1. Cast to `bool`, each
// gives the opposite of its digit.
enum TpcnIndicador : std::uint8_t { indicador1, indicador0 };
// Only a reader is declared for this type; nothing here writes a modal back as a code.
enum TpcnModalidadeTransporte : std::uint8_t { modal01, modal02, modal03, modal04, modal05, modal06 };
enum TpcnSituacaoDFe : std::uint8_t { cSitNFe1, cSitNFe2, cSitNFe3, cSitNFe4 };
// Read by StrToSchemaDFe, which has no `ok` argument as the other readers have: an unknown schema
// raises, so a caller that meets mixed documents must be ready to catch.
enum TSchemaDFe : std::uint8_t {
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
    schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe,
    schprocEventoBPe, schprocGTVe
};

// --- option types of the writers and printers (no converters) ----------------
enum TDetFormato : std::uint8_t { tdetInteger, tdetMascara };
// Shares the `ta` prefix with TpcnTipoAmbiente, whose `taProducao` is also 0; the types keep them
// apart, the names alone do not.
enum TpcnTagAssinatura : std::uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TpcnPercentualTributos : std::uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TPosRecibo : std::uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : std::uint8_t { prlPadrao, prlBarra };
enum TpcnImprimeDescAcrescItem : std::uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TpcnTamanhoPapel : std::uint8_t { tpA4, tpA4_2vias, tpA5 };
enum TImprimirUnidQtdeValor : std::uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
// A zeroed option is `fgtNunca`, so forcing a tag has to be asked for.
enum TForcarGeracaoTag : std::uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };

// Reads an event code of one document type (see RegisterStrToTpEventoDFe).
using TStrToTpEventoFn = TpcnTipoEvento (*)(bool& ok, std::string_view code);

namespace pcnConversao {

// State letters <-> IBGE code over the 27 states (exact case; -1 / "" when absent).
int UFtoCUF(std::string_view uf);
// The inverse of UFtoCUF: "SP" gives 35 and 35 gives "SP", whereas "sp" gives -1 because letter
// case counts. Test for the empty result before writing it to a document.
std::string CUFtoUF(int cuf);

std::string TpAmbToStr(TpcnTipoAmbiente v);
// The pattern of the readers below: the code comes in as a view that the caller keeps alive during
// the call, and `ok` comes back by reference. Check `ok` before using the value, since the
// returned enumerator by itself cannot say that the code was unknown.
TpcnTipoAmbiente StrToTpAmb(bool& ok, std::string_view code);
std::string TpEmisToStr(TpcnTipoEmissao v);
TpcnTipoEmissao StrToTpEmis(bool& ok, std::string_view code);
std::string TpImpToStr(TpcnTipoImpressao v);
TpcnTipoImpressao StrToTpImp(bool& ok, std::string_view code);
std::string ProcEmiToStr(TpcnProcessoEmissao v);
TpcnProcessoEmissao StrToProcEmi(bool& ok, std::string_view code);
std::string IndPagToStr(TpcnIndicadorPagamento v);
TpcnIndicadorPagamento StrToIndPag(bool& ok, std::string_view code);
std::string TpNFToStr(TpcnTipoNFe v);
TpcnTipoNFe StrToTpNF(bool& ok, std::string_view code);
std::string IdDestToStr(TpcnDestinoOperacao v);
TpcnDestinoOperacao StrToIdDest(bool& ok, std::string_view code);
std::string IndFinalToStr(TpcnConsumidorFinal v);
TpcnConsumidorFinal StrToIndFinal(bool& ok, std::string_view code);
std::string IndPresToStr(TpcnPresencaComprador v);
TpcnPresencaComprador StrToIndPres(bool& ok, std::string_view code);
std::string CRTToStr(TpcnCRT v);
TpcnCRT StrToCRT(bool& ok, std::string_view code);
std::string IndIEDestToStr(TpcnIndicadorIEDest v);
TpcnIndicadorIEDest StrToIndIEDest(bool& ok, std::string_view code);
std::string IndTotToStr(TpcnIndicadorTotal v);
TpcnIndicadorTotal StrToIndTot(bool& ok, std::string_view code);
std::string ModECFToStr(TpcnECFModRef v);
TpcnECFModRef StrToModECF(bool& ok, std::string_view code);
std::string IndOpToStr(TpcnIndOperacao v);
TpcnIndOperacao StrToIndOp(bool& ok, std::string_view code);

std::string CSTICMSToStr(TpcnCSTIcms v);
TpcnCSTIcms StrToCSTICMS(bool& ok, std::string_view code);
// A one-way text beside the layout code: no reader is declared that turns a suffix back into a
// value.
std::string CSTICMSToIdSuffix(TpcnCSTIcms v);
std::string CSOSNToStr(TpcnCSOSNIcms v);
TpcnCSOSNIcms StrToCSOSN(bool& ok, std::string_view code);
// The CSOSN has two suffix functions, one for the group and one for the id, both apart from the
// code given by CSOSNToStr. Like the CST suffix, they have no readers.
std::string CSOSNToGroupSuffix(TpcnCSOSNIcms v);
std::string CSOSNToIdSuffix(TpcnCSOSNIcms v);
std::string CSTIPIToStr(TpcnCstIpi v);
TpcnCstIpi StrToCSTIPI(bool& ok, std::string_view code);
std::string CSTPISToStr(TpcnCstPis v);
TpcnCstPis StrToCSTPIS(bool& ok, std::string_view code);
std::string CSTCOFINSToStr(TpcnCstCofins v);
TpcnCstCofins StrToCSTCOFINS(bool& ok, std::string_view code);
std::string OrigToStr(TpcnOrigemMercadoria v);
TpcnOrigemMercadoria StrToOrig(bool& ok, std::string_view code);
// The published lists of the origin, CST, CSOSN and PIS/COFINS codes a product
// may carry, with their descriptions, in the order of the lists.
std::span<const codes::CodeText> OrigDescricoes();
// A span is a view: the caller gets read-only access to the entries and copies none of them. The
// position of an entry is its place in the published list, so it must not be used as an enumerator
// value.
std::span<const codes::CodeText> CSTICMSDescricoes();
std::span<const codes::CodeText> CSOSNDescricoes();
// One list can serve both taxes because TpcnCstPis and TpcnCstCofins carry the same codes.
std::span<const codes::CodeText> CSTPISCOFINSDescricoes();  // one list for both
std::string ModBCToStr(TpcnDeterminacaoBaseIcms v);
TpcnDeterminacaoBaseIcms StrToModBC(bool& ok, std::string_view code);
std::string ModBCSTToStr(TpcnDeterminacaoBaseIcmsST v);
TpcnDeterminacaoBaseIcmsST StrToModBCST(bool& ok, std::string_view code);
std::string MotDesICMSToStr(TpcnMotivoDesoneracaoICMS v);
TpcnMotivoDesoneracaoICMS StrToMotDesICMS(bool& ok, std::string_view code);
std::string IndSomaPISSTToStr(TpcnIndSomaPISST v);
TpcnIndSomaPISST StrToIndSomaPISST(bool& ok, std::string_view code);
std::string IndSomaCOFINSSTToStr(TpcnIndSomaCOFINSST v);
TpcnIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, std::string_view code);
std::string ISSQNcSitTribToStr(TpcnISSQNcSitTrib v);
TpcnISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view code);
std::string IndISSToStr(TpcnIndISS v);
TpcnIndISS StrToIndISS(bool& ok, std::string_view code);
std::string IndIncentivoToStr(TpcnIndIncentivo v);
TpcnIndIncentivo StrToIndIncentivo(bool& ok, std::string_view code);
std::string RegTribISSQNToStr(TpcnRegTribISSQN v);
TpcnRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view code);
std::string IndProcToStr(TpcnIndicadorProcesso v);
TpcnIndicadorProcesso StrToIndProc(bool& ok, std::string_view code);
// Gives a text for people to read; the code for the document comes from IndProcToStr.
std::string IndProcToDescricao(TpcnIndicadorProcesso v);
std::string TipoViaTranspToStr(TpcnTipoViaTransp v);
TpcnTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view code);
std::string TipoIntermedioToStr(TpcnTipoIntermedio v);
TpcnTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view code);

std::string FormaPagamentoToStr(TpcnFormaPagamento v);
TpcnFormaPagamento StrToFormaPagamento(bool& ok, std::string_view code);
// The free text (the payment's xPag) stands for `fpOutro` when given.
std::string FormaPagamentoToDescricao(TpcnFormaPagamento v, std::string_view freeText);
// Accepts `bcNenhuma` as well as the listed brands and writes it as the empty code, so an absent
// brand needs no special case at the call.
std::string BandeiraCartaoToStr(TpcnBandeiraCartao v);
TpcnBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view code);
std::string BandeiraCartaoToDescricao(TpcnBandeiraCartao v);
std::string TpIntegraToStr(TpcnTipoIntegracao v);
TpcnTipoIntegracao StrToTpIntegra(bool& ok, std::string_view code);

std::string TpEventoToStr(TpcnTipoEvento v);
// A name for the event, separate from its code. No direct reader is paired with these two
// functions, because reading an event code depends on the document type.
std::string TpEventoToName(TpcnTipoEvento v);
std::string TpAutorToStr(TpcnTipoAutor v);
TpcnTipoAutor StrToTpAutor(bool& ok, std::string_view code);

// Event-code registry: one reader per document type ("NFe", "MDFe"), the first
// registration of a name stays in force; names compare in ASCII upper case.
void RegisterStrToTpEventoDFe(TStrToTpEventoFn converter, std::string_view documentType);
// Picks the reader by `documentType`, so that type must have been registered before the first
// read. As names compare in upper case, "nfe" finds the reader of "NFe", and a later registration
// under either spelling changes nothing. Readers are plain function pointers: they can be free
// functions or lambdas without captures, and carry no state of their own.
TpcnTipoEvento StrToTpEventoDFe(bool& ok, std::string_view code, std::string_view documentType);

std::string TpRodToStr(TpcnTipoRodado v);
TpcnTipoRodado StrToTpRod(bool& ok, std::string_view code);
std::string TpCarToStr(TpcnTipoCarroceria v);
TpcnTipoCarroceria StrToTpCar(bool& ok, std::string_view code);
std::string TpPropToStr(TpcnTipoProprietario v);
TpcnTipoProprietario StrToTpProp(bool& ok, std::string_view code);
std::string UnidMedToStr(TpcnUnidadeMedida v);
TpcnUnidadeMedida StrToUnidMed(bool& ok, std::string_view code);
std::string UnidTranspToStr(TpcnUnidTransporte v);
TpcnUnidTransporte StrToUnidTransp(bool& ok, std::string_view code);
std::string UnidCargaToStr(TpcnUnidCarga v);
TpcnUnidCarga StrToUnidCarga(bool& ok, std::string_view code);
std::string TpNavToStr(TpcnTipoNavegacao v);
TpcnTipoNavegacao StrToTpNav(bool& ok, std::string_view code);
std::string IndicadorToStr(TpcnIndicador v);
TpcnIndicador StrToIndicador(bool& ok, std::string_view code);
TpcnModalidadeTransporte StrToModal(bool& ok, std::string_view code);
std::string SituacaoDFeToStr(TpcnSituacaoDFe v);
TpcnSituacaoDFe StrToSituacaoDFe(bool& ok, std::string_view code);
// The schema attribute of a distributed document ("resNFe_v1.01.xsd"); throws
// when it names none of the values.
TSchemaDFe StrToSchemaDFe(std::string_view schema);

}  // namespace pcnConversao
}  // namespace qk
