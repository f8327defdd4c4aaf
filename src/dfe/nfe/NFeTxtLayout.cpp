/*
 * Produces, for one layout version, the text that lists the records of an NF-e in pipe-delimited
 * form with their field names. A single constant table holds the rows of all versions, each tagged
 * with a bit mask. BuildTxtLayout turns the version text into one bit through LayoutOf, walks the
 * table once, formats the matching rows as bracketed key, padding and record, and hands them to
 * AddLayoutLine, which appends them in upper case. Nothing mutable is shared between calls: the
 * result lives in the caller's string, which ends up empty for an unknown version.
 */
#include "dfe/nfe/NFeTxtLayout.h"

#include <array>
#include <cstdint>

namespace qk::pcnNFeW {

namespace {

// The layouts a line belongs to.
enum : std::uint8_t { V110 = 1, V200 = 2, V310 = 4, V400 = 8 };
// The masks are ORs of one-bit values, so a row's membership is settled by a single AND. This one
// is 1 + 2 + 4 + 8 = 15; a layout added to the enum must also be added here, or rows marked kAll
// would be missing from its output.
constexpr std::uint8_t kAll = V110 | V200 | V310 | V400;
// 2 + 4 + 8 = 14. The kFrom masks list their layouts explicitly, so a newer layout inherits these
// rows only once its bit is added here and in kFrom310.
constexpr std::uint8_t kFrom200 = V200 | V310 | V400;
constexpr std::uint8_t kFrom310 = V310 | V400;
// 1 + 2 = 3, the complement of kFrom310 within kAll. A pair of rows marked with the two masks, as
// for I18, therefore gives each layout exactly one form of the record.
constexpr std::uint8_t kBefore310 = V110 | V200;
// 1 + 2 + 4 = 7, the complement of V400, for records whose form changes only with 4.00, such as F
// or Z10.
constexpr std::uint8_t kBefore400 = V110 | V200 | V310;

// One table row. The views point at string literals, which live as long as the program, so a row
// owns nothing and the table can be built at compile time.
struct Line {
    // Set of layout bits. Alternative forms of one record need masks without a common bit,
    // otherwise a layout would list the record twice: M has 3 for the form without fields and 12
    // for the one with vTotTrib.
    std::uint8_t layouts;
    // Printed between angle brackets. It is not unique and cannot serve for lookup: under 4.00,
    // E01 stands before E, E02, E03 and E03a.
    std::string_view key;
    // The name runs to the first '|', or to the end of the text when there are no fields, as in N.
    // The markers ¨ and ^ are not interpreted here; they reach the output as they stand.
    std::string_view record;  // the record name and its fields
};

// Every line of every layout, in table order. The record names stand right
// after the key so that key, blanks and name fill eleven columns.
constexpr auto kLines = std::to_array<Line>({
    {kBefore310, "B01", "NOTA FISCAL|1"},
    {kFrom310, "B", "NOTA FISCAL|1"},
    {V110, "B01", "A|1.10|^id^"},
    {V200, "B01", "A|2.00|^id^"},
    {V310, "B01", "A|3.10|^id^"},
    {V400, "B01", "A|4.00|^id^"},
    {V110, "B01", "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|tpNF¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨|tpAmb¨"
                  "|finNFe¨|procEmi¨|verProc¨"},
    {V200, "B01", "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|hSaiEnt¨|tpNF¨|cMunFG¨|tpImp¨|tpEmis¨"
                  "|CDV¨|tpAmb¨|finNFe¨|procEmi¨|verProc¨|dhCont¨|xJust¨"},
    {V310, "B01", "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨"
                  "|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨"},
    {V400, "B01", "B|cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨"
                  "|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨"},
    {V110, "BA", "BA02|refNFe¨"},
    {kFrom200, "BA", "BA02|refNFe¨|refCTe¨"},
    {kAll, "BA03", "BA03|cUF¨|AAMM¨|CNPJ¨|mod¨|serie¨|nNF¨"},
    {kFrom200, "BA10", "BA10|cUF¨|AAMM¨|IE¨|mod¨|serie¨|nNF¨"},
    {kFrom200, "BA13", "BA13|CNPJ¨"},
    {kFrom200, "BA14", "BA14|CPF¨"},
    {kFrom310, "BA20", "BA20|mod¨|nECF¨|nCOO¨"},
    {V110, "C01", "C|xNome¨|xFant¨|IE¨|IEST¨|IM¨|CNAE¨"},
    {kFrom200, "C01", "C|xNome¨|xFant¨|IE¨|IEST¨|IM¨|CNAE¨|CRT¨"},
    {kAll, "C01", "C02|CNPJ¨"},
    {kAll, "C01", "C02a|CPF¨"},
    {kAll, "C05", "C05|xLgr¨|nro¨|xCpl¨|xBairro¨|cMun¨|xMun¨|UF¨|CEP¨|cPais¨|xPais¨|fone¨"},
    {kAll, "D01", "D|CNPJ¨|xOrgao¨|matr¨|xAgente¨|fone¨|UF¨|nDAR¨|dEmi¨|vDAR¨|repEmi¨|dPag¨"},
    {V110, "E01", "E|xNome¨|IE¨|ISUF¨"},
    {V200, "E01", "E|xNome¨|IE¨|ISUF¨|email¨"},
    {kFrom310, "E01", "E|xNome¨|indIEDest¨|IE¨|ISUF¨|IM¨|email¨"},
    {kAll, "E01", "E02|CNPJ¨"},
    {kAll, "E01", "E03|CPF¨"},
    {kFrom310, "E01", "E03a|idEstrangeiro¨"},
    {kAll, "E05", "E05|xLgr¨|nro¨|xCpl¨|xBairro¨|cMun¨|xMun¨|UF¨|CEP¨|cPais¨|xPais¨|fone¨"},
    {kBefore400, "F01", "F|xLgr¨|nro¨|xCpl¨|xBairro¨|cMun¨|xMun¨|UF¨"},
    {V400, "F01", "F|xLgr¨|nro¨|xCpl¨|xBairro¨|cMun¨|xMun¨|UF¨|CEP¨|cPais¨|xPais¨|fone¨|email¨|IE¨"},
    {kAll, "F01", "F02|CNPJ¨"},
    {kFrom200, "F01", "F02a|CPF¨"},
    {V400, "F01", "F02b|xNome¨"},
    {kBefore400, "G01", "G|xLgr¨|nro¨|xCpl¨|xBairro¨|cMun¨|xMun¨|UF¨"},
    {V400, "G01", "G|xLgr¨|nro¨|xCpl¨|xBairro¨|cMun¨|xMun¨|UF¨|CEP¨|cPais¨|xPais¨|fone¨|email¨|IE¨"},
    {kAll, "G01", "G02|CNPJ¨"},
    {kFrom200, "G01", "G02a|CPF¨"},
    {V400, "G01", "G02b|xNome¨"},
    {kFrom310, "G01", "GA02|CNPJ¨"},
    {kFrom310, "G01", "GA03|CPF¨"},
    {kAll, "H01", "H|nItem¨|infAdProd¨"},
    {V110, "I01", "I|cProd¨|cEAN¨|xProd¨|NCM¨|EXTIPI¨|CFOP¨|uCom¨|qCom¨|vUnCom¨|vProd¨|cEANTrib¨|uTrib¨|qTrib¨|vUnTrib¨"
                  "|vFrete¨|vSeg¨|vDesc¨"},
    {V200, "I01", "I|cProd¨|cEAN¨|xProd¨|NCM¨|EXTIPI¨|CFOP¨|uCom¨|qCom¨|vUnCom¨|vProd¨|cEANTrib¨|uTrib¨|qTrib¨|vUnTrib¨"
                  "|vFrete¨|vSeg¨|vDesc¨|vOutro¨|indTot¨|xPed¨|nItemPed¨"},
    {V310, "I01", "I|cProd¨|cEAN¨|xProd¨|NCM¨|CEST¨|EXTIPI¨|CFOP¨|uCom¨|qCom¨|vUnCom¨|vProd¨|cEANTrib¨|uTrib¨|qTrib¨"
                  "|vUnTrib¨|vFrete¨|vSeg¨|vDesc¨|vOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨"},
    {V400, "I01", "I|cProd¨|cEAN¨|cBarra¨|xProd¨|NCM¨|cBenef¨|EXTIPI¨|CFOP¨|uCom¨|qCom¨|vUnCom¨|vProd¨|cEANTrib¨"
                  "|cBarraTrib¨|uTrib¨|qTrib¨|vUnTrib¨|vFrete¨|vSeg¨|vDesc¨|vOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨"},
    {kFrom310, "I05A", "I05a|NVE¨"},
    {V400, "I05c", "I05c|CEST¨|indEscala¨|CNPJFab¨"},
    {kBefore310, "I18", "I18|nDI¨|dDI¨|xLocDesemb¨|UFDesemb¨|dDesemb¨|cExportador¨"},
    {kFrom310, "I18", "I18|nDI¨|dDI¨|xLocDesemb¨|UFDesemb¨|dDesemb¨|tpViaTransp¨|vAFRMM¨|tpIntermedio¨|CNPJ¨"
                      "|UFTerceiro¨|cExportador¨"},
    {kBefore310, "I25", "I25|nAdicao¨|nSeqAdic¨|cFabricante¨|vDescDI¨"},
    {kFrom310, "I25", "I25|nAdicao¨|nSeqAdic¨|cFabricante¨|vDescDI¨|nDraw¨"},
    {kFrom310, "I50", "I50|nDraw¨"},
    {kFrom310, "I52", "I52|nRE¨|chNFe¨|qExport¨"},
    {V400, "I80", "I80|nLote¨|qLote¨|dFab¨|dVal¨|cAgreg¨"},
    {V110, "J01", "JA|tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|cilin¨|pesoL¨|pesoB¨|nSerie¨|tpComb¨|nMotor¨|CMT¨|dist¨|anoMod¨"
                  "|anoFab¨|tpPint¨|tpVeic¨|espVeic¨|VIN¨|condVeic¨|cMod¨"},
    {kFrom200, "J01", "JA|tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|cilin¨|pesoL¨|pesoB¨|nSerie¨|tpComb¨|nMotor¨|CMT¨|dist¨"
                      "|anoMod¨|anoFab¨|tpPint¨|tpVeic¨|espVeic¨|VIN¨|condVeic¨|cMod¨|cCorDENATRAN¨|lota¨|tpRest¨"},
    {kBefore400, "K01", "K|nLote¨|qLote¨|dFab¨|dVal¨|vPMC¨"},
    {V400, "K01", "K|cProdANVISA¨|xMotivoIsencao¨|vPMC¨"},
    {kAll, "L01", "L|tpArma¨|nSerie¨|nCano¨|descr¨"},
    {V110, "LA", "LA|cProdANP¨|CODIF¨|qTemp¨"},
    {V200 | V310, "LA", "LA|cProdANP¨|pMixGN¨|CODIF¨|qTemp¨|UFCons¨"},
    {V400, "LA", "LA|cProdANP¨|descANP¨|pGLP¨|pGNn¨|pGNi¨|vPart¨|CODIF¨|qTemp¨|UFCons¨"},
    {kAll, "LA07", "LA07|qBCProd¨|vAliqProd¨|vCIDE¨"},
    {V400, "LA11", "LA11|nBico¨|nBomba¨|nTanque¨|vEncIni¨|vEncFin¨"},
    {kFrom310, "LB", "LB|nRECOPI¨"},
    {kBefore310, "M01", "M"},
    {kFrom310, "M01", "M|vTotTrib¨"},
    {kAll, "N01", "N"},
    {kBefore400, "N02", "N02|orig¨|CST¨|modBC¨|vBC¨|pICMS¨|vICMS¨"},
    {V400, "N02", "N02|orig¨|CST¨|modBC¨|vBC¨|pICMS¨|vICMS¨|pFCP¨|vFCP¨"},
    {kBefore400, "N03", "N03|orig¨|CST¨|modBC¨|vBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨"},
    {V400, "N03", "N03|orig¨|CST¨|modBC¨|vBC¨|pICMS¨|vICMS¨|vBCFCP¨|pFCP¨|vFCP¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨"
                  "|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|vICMSSTDeson¨|motDesICMSST¨"},
    {kBefore400, "N04", "N04|orig¨|CST¨|modBC¨|pRedBC¨|vBC¨|pICMS¨|vICMS¨|vICMSDeson¨|motDesICMS¨"},
    {V400, "N04", "N04|orig¨|CST¨|modBC¨|pRedBC¨|vBC¨|pICMS¨|vICMS¨|vBCFCP¨|pFCP¨|vFCP¨|vICMSDeson¨|motDesICMS¨"},
    {kBefore400, "N05", "N05|orig¨|CST¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vICMSDeson¨|motDesICMS¨"},
    {V400, "N05", "N05|orig¨|CST¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"
                  "|vICMSDeson¨|motDesICMS¨"},
    {kAll, "N06", "N06|orig¨|CST¨|vICMSDeson¨|motDesICMS¨"},
    {kBefore400, "N07", "N07|orig¨|CST¨|modBC¨|pRedBC¨|vBC¨|pICMS¨|vICMSOp¨|pDif¨|vICMSDif¨|vICMS¨"},
    {V400, "N07", "N07|orig¨|CST¨|modBC¨|pRedBC¨|vBC¨|pICMS¨|vICMSOp¨|pDif¨|vICMSDif¨|vICMS¨|vBCFCP¨|pFCP¨|vFCP¨"
                  "|pFCPDif¨|vFCPDif¨|vFCPEfet¨"},
    {kBefore400, "N08", "N08|orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨"},
    {V400, "N08", "N08|orig¨|CST¨|vBCSTRet¨|pST¨|vICMSSubstituto¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨"
                  "|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {kBefore400, "N09", "N09|orig¨|CST¨|modBC¨|pRedBC¨|vBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨"
                        "|vICMSST¨|vICMSDeson¨|motDesICMS¨"},
    {V400, "N09", "N09|orig¨|CST¨|modBC¨|pRedBC¨|vBC¨|pICMS¨|vICMS¨|vBCFCP¨|pFCP¨|vFCP¨|modBCST¨|pMVAST¨|pRedBCST¨"
                  "|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|vICMSDeson¨|motDesICMS¨|vICMSSTDeson¨"
                  "|motDesICMSST¨"},
    {kBefore400, "N10", "N10|orig¨|CST¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨"
                        "|vICMSST¨|vICMSDeson¨|motDesICMS¨"},
    {V400, "N10", "N10|orig¨|CST¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|vBCFCP¨|pFCP¨|vFCP¨|modBCST¨|pMVAST¨|pRedBCST¨"
                  "|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|vICMSDeson¨|motDesICMS¨|vICMSSTDeson¨"
                  "|motDesICMSST¨"},
    {V200 | V310, "N10a", "N10a|orig¨|CST¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨"
                          "|pICMSST¨|vICMSST¨|pBCOp¨|UFST¨"},
    {V400, "N10a", "N10a|orig¨|CST¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨"
                   "|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pBCOp¨|UFST¨"},
    {V200 | V310, "N10b", "N10b|orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨|vBCSTDest¨|vICMSSTDest¨"},
    {V400, "N10b", "N10b|orig¨|CST¨|vBCSTRet¨|pST¨|vICMSSubstituto¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨"
                   "|vBCSTDest¨|vICMSSTDest¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {kFrom200, "N10c", "N10c|orig¨|CSOSN¨|pCredSN¨|vCredICMSSN¨"},
    {kFrom200, "N10d", "N10d|orig¨|CSOSN¨"},
    {V200 | V310, "N10e", "N10e|orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨"
                          "|vCredICMSSN¨"},
    {V400, "N10e", "N10e|orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"
                   "|pCredSN¨|vCredICMSSN¨"},
    {V200 | V310, "N10f", "N10f|orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨"},
    {V400, "N10f", "N10f|orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"},
    {V200 | V310, "N10g", "N10g|orig¨|CSOSN¨|vBCSTRet¨|vICMSSTRet¨"},
    {V400, "N10g", "N10g|orig¨|CSOSN¨|vBCSTRet¨|pST¨|vICMSSubstituto¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨"
                   "|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {V200 | V310, "N10h", "N10h|orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨"
                          "|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"},
    {V400, "N10h", "N10h|orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨"
                   "|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|vCredICMSSN¨"},
    {V310, "NA", "NA|vBCUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|vFCPUFDest¨|vICMSUFDest¨"
                 "|vICMSUFRemet¨"},
    {V400, "NA", "NA|vBCUFDest¨|vBCFCPUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|vFCPUFDest¨"
                 "|vICMSUFDest¨|vICMSUFRemet¨"},
    {kBefore400, "O01", "O|clEnq¨|CNPJProd¨|cSelo¨|qSelo¨|cEnq¨"},
    {V400, "O01", "O|CNPJProd¨|cSelo¨|qSelo¨|cEnq¨"},
    {kAll, "O07", "O07|CST¨|vIPI¨"},
    {kAll, "O07", "O10|vBC¨|pIPI¨"},
    {kAll, "O07", "O11|qUnid¨|vUnid¨"},
    {kAll, "O08", "O08|CST¨"},
    {kAll, "P01", "P|vBC¨|vDespAdu¨|vII¨|vIOF¨"},
    {kAll, "Q01", "Q"},
    {kAll, "Q02", "Q02|CST¨|vBC¨|pPIS¨|vPIS¨"},
    {kAll, "Q03", "Q03|CST¨|qBCProd¨|vAliqProd¨|vPIS¨"},
    {kAll, "Q04", "Q04|CST¨"},
    {kAll, "Q05", "Q05|CST¨|vPIS¨"},
    {kAll, "Q05", "Q07|vBC¨|pPIS¨"},
    {kAll, "Q05", "Q10|qBCProd¨|vAliqProd¨"},
    {kBefore400, "R01", "R|vPIS¨"},
    {V400, "R01", "R|vPIS¨|indSomaPISST¨"},
    {kAll, "R01", "R02|vBC¨|pPIS¨"},
    {kAll, "R01", "R04|qBCProd¨|vAliqProd¨"},
    {kAll, "S01", "S"},
    {kAll, "S02", "S02|CST¨|vBC¨|pCOFINS¨|vCOFINS¨"},
    {kAll, "S03", "S03|CST¨|qBCProd¨|vAliqProd¨|vCOFINS¨"},
    {kAll, "S04", "S04|CST¨"},
    {kAll, "S05", "S05|CST¨|vCOFINS¨"},
    {kAll, "S05", "S07|vBC¨|pCOFINS¨"},
    {kAll, "S05", "S09|qBCProd¨|vAliqProd¨"},
    {kBefore400, "T01", "T|vCOFINS¨"},
    {V400, "T01", "T|vCOFINS¨|indSomaCOFINSST¨"},
    {kAll, "T01", "T02|vBC¨|pCOFINS¨"},
    {kAll, "T01", "T04|qBCProd¨|vAliqProd¨"},
    {V110, "U01", "U|vBC¨|vAliq¨|vISSQN¨|cMunFG¨|cListServ¨"},
    {V200, "U01", "U|vBC¨|vAliq¨|vISSQN¨|cMunFG¨|cListServ¨|cSitTrib¨"},
    {kFrom310, "U01", "U|vBC¨|vAliq¨|vISSQN¨|cMunFG¨|cListServ¨|vDeducao¨|vOutro¨|vDescIncond¨|vDescCond¨|vISSRet¨"
                      "|indISS¨|cServico¨|cMun¨|cPais¨|nProcesso¨|indIncentivo¨"},
    {kFrom310, "U50", "UA|pDevol¨"},
    {kFrom310, "U60", "UA3|vIPIDevol¨"},
    {kAll, "W01", "W"},
    {V110, "W02", "W02|vBC¨|vICMS¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨"},
    {V200, "W02", "W02|vBC¨|vICMS¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨"
                  "|vTotTrib¨"},
    {V310, "W02", "W02|vBC¨|vICMS¨|vICMSDeson¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨|vBCST¨|vST¨|vProd¨|vFrete¨"
                  "|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {V400, "W02", "W02|vBC¨|vICMS¨|vICMSDeson¨|vFCP¨|vBCST¨|vST¨|vFCPST¨|vFCPSTRet¨|vProd¨|vFrete¨|vSeg¨|vDesc¨"
                  "|vII¨|vIPI¨|vIPIDevol¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {V400, "W04c", "W04c|vFCPUFDest¨"},
    {V400, "W04e", "W04e|vICMSUFDest¨"},
    {V400, "W04g", "W04g|vICMSUFRemet¨"},
    {kBefore310, "W17", "W17|vServ¨|vBC¨|vISS¨|vPIS¨|vCOFINS¨"},
    {kFrom310, "W17", "W17|vServ¨|vBC¨|vISS¨|vPIS¨|vCOFINS¨|dCompet¨|vDeducao¨|vOutro¨|vDescIncond¨|vDescCond¨"
                      "|vISSRet¨|cRegTrib¨"},
    {kAll, "W23", "W23|vRetPIS¨|vRetCOFINS¨|vRetCSLL¨|vBCIRRF¨|vIRRF¨|vBCRetPrev¨|vRetPrev¨"},
    {kAll, "X01", "X|modFrete¨"},
    {kAll, "X03", "X03|xNome¨|IE¨|xEnder¨|xMun¨|UF¨"},
    {kAll, "X03", "X04|CNPJ¨"},
    {kAll, "X03", "X05|CPF¨"},
    {kAll, "X11", "X11|vServ¨|vBCRet¨|pICMSRet¨|vICMSRet¨|CFOP¨|cMunFG¨"},
    {kAll, "X18", "X18|placa¨|UF¨|RNTC¨"},
    {kAll, "X22", "X22|placa¨|UF¨|RNTC¨"},
    {kFrom200, "X25a", "X25a|vagao¨"},
    {kFrom200, "X25b", "X25b|balsa¨"},
    {kAll, "X26", "X26|QVol¨|Esp¨|Marca¨|NVol¨|PesoL¨|PesoB¨"},
    {kAll, "X26", "X33|NLacre¨"},
    {kAll, "Y01", "Y"},
    {kAll, "Y02", "Y02|nFat¨|vOrig¨|vDesc¨|vLiq¨"},
    {kAll, "Y07", "Y07|nDup¨|dVenc¨|vDup¨"},
    {V310, "YA01", "YA|tPag¨|vPag¨"},
    {V400, "YA01", "YA"},
    {V400, "YA01a", "YA01|indPag¨|tPag¨|vPag¨"},
    {kFrom310, "YA04", "YA04|CNPJ¨|tBand¨|cAut¨"},
    {V400, "YA09", "YA09|vTroco¨"},
    {kAll, "Z01", "Z|infAdFisco¨|infCpl¨"},
    {kAll, "Z04", "Z04|xCampo¨|xTexto¨"},
    {kAll, "Z07", "Z07|xCampo¨|xTexto¨"},
    {kBefore400, "Z10", "Z10|nProc¨|indProc¨"},
    {V400, "Z10", "Z10|nProc¨|indProc¨|tpAto¨"},
    {kBefore310, "ZA", "ZA|UFEmbarq¨|xLocEmbarq¨"},
    {kFrom310, "ZA", "ZA|UFSaidaPais¨|xLocExporta¨|xLocDespacho¨"},
    {kAll, "ZB", "ZB|XNEmp¨|XPed¨|XCont¨"},
    {kFrom200, "ZC", "ZB|Safra¨|Ref¨|QTotMes¨|QTotAnt¨|QTotGer¨|VFor¨|VTotDed¨|VLiqFor¨"},
    {kFrom200, "ZC04", "ZC04|Dia¨|Qtde¨"},
    {kFrom200, "ZC10", "ZC10|xDed¨|vDed¨"},
    {V400, "ZD01", "ZD01|CNPJ¨|xContato¨|email¨|fone¨"},
    {V400, "ZD07", "ZD07|idCSRT¨|hashCSRT¨"},
});

// Width up to the end of the record name, both brackets included, which puts the first '|' in
// column 12 for the rows that fit. The key YA01a with the name YA01 uses exactly 11, so a longer
// key or name would push its '|' to the right.
constexpr std::size_t kNameColumns = 11;

// Maps the version text to its single layout bit. The comparison is exact, with no trimming or
// number parsing, so "4.00" gives 8 while "4.0" or an empty text gives 0.
std::uint8_t LayoutOf(std::string_view version) {
    // A new layout needs an entry here besides its enum bit, since this is the only way from a
    // version text to the rows of that layout.
    constexpr std::pair<std::string_view, std::uint8_t> versions[] = {
        {"1.10", V110}, {"2.00", V200}, {"3.10", V310}, {"4.00", V400}};
    for (const auto& [text, layout] : versions)
        if (text == version) return layout;
    // Zero has no bit in common with any mask, so it can stand for an unknown version without
    // clashing with a real layout.
    return 0;
}

}  // namespace

// Appends one line to layout without touching what is already there. The line must not be a view
// into layout itself, because the appends can move that string's buffer while the line is still
// being read.
void AddLayoutLine(std::string& layout, std::string_view line) {
    // Only a to z are changed, by plain arithmetic and independent of the locale; the bytes of ¨
    // fall outside that range and pass through intact. Keys are folded too, so the mixed case in
    // the table never shows: N10a comes out as N10A and NatOp as NATOP.
    for (char c : line) layout += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    // The line end is a bare line feed on every platform, and the last line gets one as well.
    layout += '\n';
}

// Replaces the content of layout with the lines of the given version, in table order. An unknown
// version is not reported by an exception; the caller can recognise it by the empty result.
void BuildTxtLayout(std::string_view version, std::string& layout) {
    // Clearing comes first so that an unknown version does not leave an earlier result behind. As
    // version is read only afterwards, it must not be a view into layout.
    layout.clear();
    const std::uint8_t wanted = LayoutOf(version);
    // The loop would select nothing for 0 anyway; returning here just spares the walk through the
    // table.
    if (wanted == 0) return;
    // The order of the output is simply the order of the rows, so moving a row moves its line in
    // the text.
    for (const Line& l : kLines) {
        // For 4.00 wanted is 8: a kFrom310 row has 12, and 12 & 8 is not zero, so it stays; a
        // kBefore400 row has 7, and 7 & 8 is 0, so it is skipped.
        if ((l.layouts & wanted) == 0) continue;
        // When the record has no '|', find returns npos and substr takes the whole text, so a bare
        // name such as W needs no special case.
        const std::string_view name = l.record.substr(0, l.record.find('|'));
        // The 2 counts the angle brackets. For B01 with the name A this gives 3 + 2 + 1 = 6.
        const std::size_t used = l.key.size() + 2 + name.size();
        std::string line = "<" + std::string(l.key) + ">";
        // The test guards an unsigned subtraction. With 6 columns used, 5 blanks are added and the
        // line starts as <B01>, five blanks, A. The name NOTA FISCAL under B01 uses 16, and 11 -
        // 16 would wrap to a huge count that append rejects with an exception; such a row gets no
        // blanks and its name follows the bracket directly.
        if (used < kNameColumns) line.append(kNameColumns - used, ' ');
        // The whole record is appended, name included; the name was cut out above only to measure
        // it.
        line += l.record;
        AddLayoutLine(layout, line);
    }
}

}  // namespace qk::pcnNFeW
