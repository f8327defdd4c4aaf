#pragma once
// One NF-e (model 55) or NFC-e (model 65) document in memory. Each layout
// group is a class, each repeatable group a list of items, and each field is
// named after the XML element it is written to. Amounts, rates, quantities and
// weights are exact four-decimal values; an empty date-time means "not set".

#include <string>
#include <string_view>

#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/pcnConversao.h"
#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/runtime/ProcNFe.h"
#include "dfe/runtime/Signature.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk {

class TInfNFe {
public:
    std::string Id;      // "NFe" + the access key
    double Versao = 0;   // layout version; 0 until set

    // The version every rule of the layouts follows: 2.0 while never set.
    double GetVersao() const { return Versao > 0 ? Versao : 2.0; }
    // versao="4.00"
    std::string VersaoAttribute() const;
};

// --- referenced documents -----------------------------------------------------
class TRefNF {
public:
    int cUF = 0;
    std::string AAMM;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
};

class TRefNFP {
public:
    int cUF = 0;
    std::string AAMM;
    std::string CNPJCPF;
    std::string IE;
    std::string modelo;
    int serie = 0;
    int nNF = 0;
};

class TRefECF {
public:
    TpcnECFModRef modelo = modECFNenhum;
    std::string nECF;
    std::string nCOO;
};

class TNFrefCollectionItem {
public:
    std::string refNFe;
    std::string refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};
using TNFrefCollection = TQkObjectList<TNFrefCollectionItem>;

class TIde {
public:
    // The numeric code of a document whose key carries eight zeros. Composing
    // the key with it keeps those zeros; 0 would draw a new code.
    static constexpr int cNFZero = -2;

    int cUF = 0;
    int cNF = 0;  // 0: drawn when the key is composed; cNFZero: an explicit 00000000
    std::string natOp;
    TpcnIndicadorPagamento indPag = indPag0;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    DateTime dEmi;
    DateTime dSaiEnt;
    DateTime hSaiEnt;
    TpcnTipoNFe tpNF = tpNF0;
    TpcnDestinoOperacao idDest = idDest1;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnFinNFe finNFe = finNFe1;
    TpcnConsumidorFinal indFinal = indFinal0;
    TpcnPresencaComprador indPres = indPres0;
    TpcnIndIntermed indIntermed = indIntermedNenhum;
    TpcnProcessoEmissao procEmi = procEmi0;
    std::string verProc;
    DateTime dhCont;
    std::string xJust;
    // The UTC offsets a read document gave with dhEmi, dhSaiEnt and dhCont;
    // empty: the configured time zone.
    std::string dEmiOffset, dSaiEntOffset, dhContOffset;

    // The code as read from a document: a zero becomes the explicit zero.
    void SetcNFRead(int code) { cNF = code == 0 ? cNFZero : code; }
    // The code as the key and the cNF element show it.
    int cNFValue() const { return cNF == cNFZero ? 0 : cNF; }
};

// --- parties ------------------------------------------------------------------
class TEndereco {
public:
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
    int CEP = 0;
    int cPais = 0;
    std::string xPais;
    std::string fone;
};
class TenderEmit : public TEndereco {
public:
    TenderEmit() { cPais = 1058, xPais = "BRASIL"; }
};
class TenderDest : public TEndereco {
public:
    TenderDest() { cPais = 1058, xPais = "BRASIL"; }
};

class TEmit {
public:
    std::string CNPJCPF;
    std::string xNome;
    std::string xFant;
    TenderEmit EnderEmit;
    std::string IE;
    std::string IEST;
    std::string IM;
    std::string CNAE;
    TpcnCRT CRT = crt3;
};

class TAvulsa {
public:
    std::string CNPJ;
    std::string xOrgao;
    std::string matr;
    std::string xAgente;
    std::string fone;
    std::string UF;
    std::string nDAR;
    DateTime dEmi;
    Money vDAR;
    bool vDARLido = false;  // present in a read document: written even at zero
    std::string repEmi;
    DateTime dPag;
};

class TDest {
public:
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string xNome;
    TenderDest EnderDest;
    TpcnIndicadorIEDest indIEDest = indIEDest1;
    std::string IE;
    std::string ISUF;
    std::string IM;
    std::string email;
};

// Pickup (retirada) and delivery (entrega) places.
class TLocal {
public:
    std::string CNPJCPF;
    std::string xNome;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
    int CEP = 0;
    int cPais = 0;
    std::string xPais;
    std::string fone;
    std::string email;
    std::string IE;
};
class TRetirada : public TLocal {};
class TEntrega : public TLocal {};

class TautXMLCollectionItem {
public:
    std::string CNPJCPF;
};
using TautXMLCollection = TQkObjectList<TautXMLCollectionItem>;

// --- products -----------------------------------------------------------------
class TNVECollectionItem {
public:
    std::string NVE;
};
using TNVECollection = TQkObjectList<TNVECollectionItem>;

class TAdiCollectionItem {
public:
    int nAdicao = 0;
    int nSeqAdic = 0;
    std::string cFabricante;
    Money vDescDI;
    std::string nDraw;
};
using TAdiCollection = TQkObjectList<TAdiCollectionItem>;

class TDICollectionItem {
public:
    std::string nDI;
    DateTime dDI;
    std::string xLocDesemb;
    std::string UFDesemb;
    DateTime dDesemb;
    TpcnTipoViaTransp tpViaTransp = tpViaTransp1;
    Money vAFRMM;
    TpcnTipoIntermedio tpIntermedio = tpIntermedio1;
    std::string CNPJ;
    std::string UFTerceiro;
    std::string cExportador;
    TAdiCollection adi;
};
using TDICollection = TQkObjectList<TDICollectionItem>;

class TdetExportCollectionItem {
public:
    std::string nDraw;
    std::string nRE;
    std::string chNFe;
    Money qExport;
};
using TdetExportCollection = TQkObjectList<TdetExportCollectionItem>;

class TRastroCollectionItem {
public:
    std::string nLote;
    Money qLote;
    DateTime dFab;
    DateTime dVal;
    std::string cAgreg;
};
using TRastroCollection = TQkObjectList<TRastroCollectionItem>;

class TveicProd {
public:
    TpcnTpOp tpOp = tpOp1;
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string pot;
    std::string cilin;  // element CM3 from layout 4.00
    std::string pesoL;
    std::string pesoB;
    std::string nSerie;
    std::string tpComb;
    std::string nMotor;
    std::string CMT;  // element CMKG from layout 4.00
    std::string dist;
    int anoMod = 0;
    int anoFab = 0;
    std::string tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    std::string VIN;
    TpcnCondVeic condVeic = condVeic1;
    std::string cMod;
    std::string cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
};

class TmedCollectionItem {
public:
    std::string cProdANVISA;
    std::string xMotivoIsencao;
    std::string nLote;
    Money qLote;
    DateTime dFab;
    DateTime dVal;
    Money vPMC;
};
using TmedCollection = TQkObjectList<TmedCollectionItem>;

class TarmaCollectionItem {
public:
    TpcnTpArma tpArma = tpArma0;
    std::string nSerie;
    std::string nCano;
    std::string descr;
};
using TarmaCollection = TQkObjectList<TarmaCollectionItem>;

class TCIDE {
public:
    Money qBCProd;
    Money vAliqProd;
    Money vCIDE;
};
class TICMSComb {
public:
    Money vBCICMS;
    Money vICMS;
    Money vBCICMSST;
    Money vICMSST;
};
class TICMSInter {
public:
    Money vBCICMSSTDest;
    Money vICMSSTDest;
};
class TICMSCons {
public:
    Money vBCICMSSTCons;
    Money vICMSSTCons;
    std::string UFCons;
};
class Tencerrante {
public:
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Money vEncIni;
    Money vEncFin;
};

class TComb {
public:
    int cProdANP = 0;
    Money pMixGN;
    std::string descANP;
    Money pGLP;
    Money pGNn;
    Money pGNi;
    Money vPart;
    std::string CODIF;
    Money qTemp;
    std::string UFCons;
    TCIDE CIDE;
    TICMSComb ICMSComb;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

// What cEAN and cEANTrib carry for a product without a barcode.
inline constexpr std::string_view kSemGtin = "SEM GTIN";
// A GTIN a note gives: "SEM GTIN" is none.
inline bool GtinGiven(std::string_view ean) { return !ean.empty() && ean != kSemGtin; }

class TProd {
public:
    std::string cProd;
    int nItem = 0;
    std::string cEAN;
    std::string xProd;
    std::string NCM;
    std::string EXTIPI;
    std::string CFOP;
    std::string uCom;
    Money qCom;
    double vUnCom = 0;  // written with ten decimals
    Money vProd;
    std::string cEANTrib;
    std::string uTrib;
    Money qTrib;
    double vUnTrib = 0;  // written with ten decimals
    Money vFrete;
    Money vSeg;
    Money vDesc;
    Money vOutro;
    TpcnIndicadorTotal indTot = indTot1;
    TDICollection DI;
    std::string xPed;
    std::string nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    std::string nRECOPI;
    std::string nFCI;
    TNVECollection NVE;
    std::string CEST;
    TpcnIndEscala indEscala = indEscalaNenhum;
    std::string CNPJFab;
    std::string cBenef;
    bool cBenefLido = false;  // present in a read document, even empty: written again
    // cEAN and cEANTrib present in a read document: written as they were, an
    // empty one empty rather than "SEM GTIN"
    bool cEANLido = false, cEANTribLido = false;
    std::string cBarra;
    std::string cBarraTrib;

    void SetCFOP(std::string_view value) { CFOP = std::string(value); }
};

// --- taxes --------------------------------------------------------------------
class TICMS {
public:
    TpcnOrigemMercadoria orig = orig0;
    TpcnCSTIcms CST = cst00;
    TpcnCSOSNIcms CSOSN = csosnVazio;
    TpcnDeterminacaoBaseIcms modBC = modBC0;
    Money pRedBC, vBC, pICMS, vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST = modBCST0;
    Money pMVAST, pRedBCST, vBCST, pICMSST, vICMSST;
    std::string UFST;
    Money pBCOp, vBCSTRet, vICMSSTRet;
    // The retained ST of CST 60/CSOSN 500 (and its vICMSSubstituto) was in a
    // read document: written again even at zero.
    bool retidoLido = false, vICMSSubstitutoLido = false;
    bool pMVASTLido = false;  // present in a read document: written even at zero
    TpcnMotivoDesoneracaoICMS motDesICMS = motDes1;
    Money pCredSN, vCredICMSSN, vBCSTDest, vICMSSTDest, vICMSDeson, vICMSOp, pDif, vICMSDif, vBCFCP, pFCP, vFCP,
        vBCFCPST, pFCPST, vFCPST, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, pST, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet,
        vICMSSubstituto, vICMSSTDeson;
    TpcnMotivoDesoneracaoICMS motDesICMSST = motDes1;
    Money vFCPDif, vFCPEfet, pFCPDif;
};

class TIPI {
public:
    std::string clEnq;
    std::string CNPJProd;
    std::string cSelo;
    int qSelo = 0;
    std::string cEnq;
    TpcnCstIpi CST = ipi00;
    Money vBC, qUnid, vUnid, pIPI, vIPI;
};

class TII {
public:
    Money vBC, vDespAdu, vII, vIOF;
};

class TPIS {
public:
    TpcnCstPis CST = pis01;
    Money vBC, pPIS, vPIS, qBCProd, vAliqProd;
};

class TPISST {
public:
    Money vBC, pPIS, qBCProd, vAliqProd, vPIS;
    TpcnIndSomaPISST indSomaPISST = indSomaPISSTNenhum;
};

class TCOFINS {
public:
    TpcnCstCofins CST = cofins01;
    Money vBC, pCOFINS, vCOFINS, vAliqProd, qBCProd;
};

class TCOFINSST {
public:
    Money vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
    TpcnIndSomaCOFINSST indSomaCOFINSST = indSomaCOFINSSTNenhum;
};

class TISSQN {
public:
    Money vBC, vAliq, vISSQN;
    int cMunFG = 0;
    std::string cListServ;
    TpcnISSQNcSitTrib cSitTrib = cSitTribNenhum;
    Money vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TpcnIndISS indISS = indISS1;
    std::string cServico;
    int cMun = 0;
    int cPais = 0;
    std::string nProcesso;
    TpcnIndIncentivo indIncentivo = indIncentivo1;
};

class TICMSUFDest {
public:
    Money vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
        vICMSUFRemet;
};

class TImposto {
public:
    Money vTotTrib;
    bool vTotTribLido = false;  // present in a read document: written even at zero
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

class TobsItem {
public:
    std::string xCampo;  // written as attribute
    std::string xTexto;
};

class TDetCollectionItem {
public:
    TProd Prod;
    TImposto Imposto;
    Money pDevol;
    Money vIPIDevol;
    std::string infAdProd;
    TobsItem obsCont;
    TobsItem obsFisco;
};
using TDetCollection = TQkObjectList<TDetCollectionItem>;

// --- totals, transport, billing, payment -------------------------------------------
class TICMSTot {
public:
    Money vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd,
        vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib;
    // The optional totals a read document carried: written again even at zero.
    bool vFCPUFDestLido = false, vICMSUFDestLido = false, vICMSUFRemetLido = false, vTotTribLido = false;
};
class TISSQNtot {
public:
    Money vServ, vBC, vISS, vPIS, vCOFINS;
    DateTime dCompet;
    Money vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TpcnRegTribISSQN cRegTrib = cRegTrib1;
};
class TretTrib {
public:
    Money vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};
class TTotal {
public:
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

class TTransporta {
public:
    std::string CNPJCPF, xNome, IE, xEnder, xMun, UF;
};
class TretTransp {
public:
    Money vServ, vBCRet, pICMSRet, vICMSRet;
    std::string CFOP;
    int cMunFG = 0;
};
class TVeiculo {
public:
    std::string placa, UF, RNTC;
};
class TveicTransp : public TVeiculo {};
class TreboqueCollectionItem : public TVeiculo {};
using TreboqueCollection = TQkObjectList<TreboqueCollectionItem>;

class TLacresCollectionItem {
public:
    std::string nLacre;
};
using TLacresCollection = TQkObjectList<TLacresCollectionItem>;

class TVolCollectionItem {
public:
    int qVol = 0;
    std::string esp, marca, nVol;
    Money pesoL, pesoB;
    bool pesoLLido = false, pesoBLido = false;  // present in a read document: written even at zero
    TLacresCollection Lacres;
};
using TVolCollection = TQkObjectList<TVolCollectionItem>;

class TTransp {
public:
    TpcnModFrete modFrete = modFrete0;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    std::string vagao;
    std::string balsa;
};

class TFat {
public:
    std::string nFat;
    Money vOrig, vDesc, vLiq;
};
class TDupCollectionItem {
public:
    std::string nDup;
    DateTime dVenc;
    Money vDup;
};
using TDupCollection = TQkObjectList<TDupCollectionItem>;
class TCobr {
public:
    TFat Fat;
    TDupCollection Dup;
};

class TpagCollectionItem {
public:
    TpcnFormaPagamento tPag = fpDinheiro;
    std::string xPag;
    Money vPag;
    TpcnTipoIntegracao tpIntegra = tpIntegraNenhum;
    std::string CNPJ;
    TpcnBandeiraCartao tBand = bcVisa;
    std::string cAut;
    TpcnIndicadorPagamento indPag = indPag0;
    bool cardLido = false;  // the read document had a card group: written again whatever tPag
};
class TpagCollection : public TQkObjectList<TpagCollectionItem> {
public:
    Money vTroco;
    bool vTrocoLido = false;  // present in a read document: written even at zero
    // Without a payment indicator and without a card brand.
    TpagCollectionItem& New() override {
        TpagCollectionItem& item = TQkObjectList::New();
        item.indPag = indPagNenhum;
        item.tBand = bcNenhuma;
        return item;
    }
};

class TinfIntermed {
public:
    std::string CNPJ, idCadIntTran;
};

// --- additional information and the closing groups -------------------------------------
class TobsContCollectionItem : public TobsItem {};
using TobsContCollection = TQkObjectList<TobsContCollectionItem>;
class TobsFiscoCollectionItem : public TobsItem {};
using TobsFiscoCollection = TQkObjectList<TobsFiscoCollectionItem>;
class TprocRefCollectionItem {
public:
    std::string nProc;
    TpcnIndicadorProcesso indProc = indProc0;
    TpcnTpAto tpAto = tpAtoNenhum;
};
using TprocRefCollection = TQkObjectList<TprocRefCollectionItem>;

class TInfAdic {
public:
    std::string infAdFisco;
    std::string infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
    bool Lido = false;  // present in a read document, even empty: written again
};

class TExporta {
public:
    std::string UFEmbarq, xLocEmbarq;                  // before layout 3.10
    std::string UFSaidaPais, xLocExporta, xLocDespacho;  // from layout 3.10
};

class TCompra {
public:
    std::string xNEmp, xPed, xCont;
    bool Lido = false;  // present in a read document, even empty: written again
};

class TForDiaCollectionItem {
public:
    int dia = 0;  // written as attribute
    Money qtde;
};
using TForDiaCollection = TQkObjectList<TForDiaCollectionItem>;
class TDeducCollectionItem {
public:
    std::string xDed;
    Money vDed;
};
using TDeducCollection = TQkObjectList<TDeducCollectionItem>;
class TCana {
public:
    std::string safra;
    std::string ref;
    TForDiaCollection forDia;
    double qTotMes = 0, qTotAnt = 0, qTotGer = 0;
    TDeducCollection deduc;
    Money vFor, vTotDed, vLiqFor;
};

class TinfNFeSupl {
public:
    std::string qrCode, urlChave;
};

class TinfRespTec {
public:
    std::string CNPJ, xContato, email, fone;
    int idCSRT = 0;
    std::string hashCSRT;
};

class TNFe {
public:
    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TSignature Signature;
    TProcNFe procNFe;
    TautXMLCollection autXML;
    TinfNFeSupl infNFeSupl;
    TinfRespTec infRespTec;
};

}  // namespace qk
