/*
 * Plain data classes with hardly any behaviour, joined by value into one tree whose root is TMDFe.
 * The classes neither validate nor calculate: totals, counts and choices between alternative
 * fields are up to whoever fills them. Flags such as CEPLido and semTpNav, and the offset strings,
 * record what a read text contained where the value alone cannot show it. The event messages reuse
 * the payment rows and the namespace defined here, so a change to those reaches the events as
 * well.
 */
#pragma once
// One transport manifest (model 58, layouts 1.00 and 3.00) in memory. Each
// layout group is a class, each repeatable group a list, and each field bears
// the name of the XML element that carries it. Amounts, weights and
// quantities are exact four-decimal values; an empty date-time means "not set".

#include <array>
#include <string>
#include <string_view>

#include "dfe/mdfe/ProcMDFe.h"
#include "dfe/mdfe/pmdfeConversaoMDFe.h"
#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/Signature.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::mdfe {

// The national portal's namespace of the manifest and of its messages.
inline constexpr std::string_view kNamespaceMDFe = "http://www.portalfiscal.inf.br/mdfe";

class TinfMDFe {
public:
    // With a 44-digit key this makes 4 + 44 = 48 characters.
    std::string Id;     // "MDFe" + the access key, set by the writer
    double versao = 0;  // 3.00 or 1.00

    // versao="3.00"; versao="1.00" while the version is not set.
    std::string VersaoAttribute() const;
};

// --- identification -----------------------------------------------------------
class TinfMunCarregaCollectionItem {
public:
    // Municipality codes have seven digits and begin with the state's two-digit code, so 3550308
    // lies in state 35. Zero is the unset value.
    int cMunCarrega = 0;
    std::string xMunCarrega;
};
using TinfMunCarregaCollection = TQkObjectList<TinfMunCarregaCollectionItem>;

class TinfPercursoCollectionItem {
public:
    std::string UFPer;
};
using TinfPercursoCollection = TQkObjectList<TinfPercursoCollectionItem>;

// States occur in two forms: cUF is the numeric code, while UFIni, UFFim and the UFPer of each
// route row are text.
class TIde {
public:
    int cUF = 0;
    // A new manifest starts in production, whereas the consult requests and the events start in
    // homologation. Set tpAmb on each of them, or a manifest and the messages about it address
    // different environments.
    TpcnTipoAmbiente tpAmb = taProducao;
    TTipoEmitenteMDFe tpEmit = emPrestadorServico;
    // Has a value of its own for "not informed", unlike tpEmit above, where a forgotten assignment
    // looks like a deliberate choice.
    TTipoTransportadorMDFe tpTransp = ttNaoInformado;
    std::string mod;
    int serie = 0;
    int nMDF = 0;
    int cMDF = 0;  // 0: drawn when the key is composed
    int cDV = 0;
    TModalMDFe modal = mdlRodoviario;
    DateTime dhEmi;
    TpcnTipoEmissao tpEmis = teNormal;
    TpcnProcessoEmissao procEmi = procEmi0;
    std::string verProc;
    std::string UFIni;
    std::string UFFim;
    TinfMunCarregaCollection infMunCarrega;
    TinfPercursoCollection infPercurso;
    DateTime dhIniViagem;
    TpcnIndicador indCanalVerde = indicador0;
    TpcnIndicador indCarregaPosterior = indicador0;
    // The UTC offsets a read manifest gave with dhEmi and dhIniViagem;
    // empty: the issuer's state's.
    std::string dhEmiOffset, dhIniViagemOffset;
};

// --- issuer -------------------------------------------------------------------
class TenderEmit {
public:
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    // A postcode has eight digits, and as a number it loses its leading zeros: 01001000 is held as
    // 1001000. Output has to pad it again.
    int CEP = 0;
    bool CEPLido = false;  // a zero a read manifest wrote is kept
    std::string UF;
    std::string fone;
    std::string email;
};

class Temit {
public:
    // One string for either kind of number; the digit count tells them apart, 14 for a CNPJ and 11
    // for a CPF.
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string xFant;
    TenderEmit enderEmit;
};

// --- seals (lacres, lacRodo, lacUnidTransp, lacUnidCarga) ----------------------
class TlacresCollectionItem {
public:
    // The same row type serves all the seal lists, so a field added here appears in every one of
    // them.
    std::string nLacre;
};
using TlacresCollection = TQkObjectList<TlacresCollectionItem>;

// --- road -----------------------------------------------------------------------
class TinfCIOTCollectionItem {
public:
    std::string CIOT;
    std::string CNPJCPF;
};
using TinfCIOTCollection = TQkObjectList<TinfCIOTCollectionItem>;

class TinfContrato {
public:
    std::string NroContrato;
    Money vContratoGlobal;
};

// CNPJCPF and idEstrangeiro are separate fields, so that a party without a Brazilian tax number
// can still be identified.
class TinfContratanteCollectionItem {
public:
    std::string xNome;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    TinfContrato infContrato;
};
// A class of its own rather than an alias, in order to offer Add(). That makes it a distinct type:
// a plain TQkObjectList of the same rows cannot stand in for it.
class TinfContratanteCollection : public TQkObjectList<TinfContratanteCollectionItem> {
public:
    // Returns the new row by reference, to be filled in place.
    TinfContratanteCollectionItem& Add() { return New(); }
};

class TdispCollectionItem {
public:
    std::string CNPJForn;
    std::string CNPJPg;  // a CNPJ (14 digits) or a CPF (11)
    std::string nCompra;
    Money vValePed;
    // tvpNenhum says that no kind was chosen, so it can be told from a real one.
    TTipoValePedagioMDFe tpValePed = tvpNenhum;
};
using TdispCollection = TQkObjectList<TdispCollectionItem>;

class TvalePed {
public:
    TdispCollection disp;
    TCategCombVeicMDFe categCombVeic = ccvNenhuma;
};

class TCompCollectionItem {
public:
    // The default is a real component type, not a "none" value, so set it on each row.
    TTipoComponenteMDFe tpComp = tcpValePedagio;
    Money vComp;
    std::string xComp;
};
using TCompCollection = TQkObjectList<TCompCollectionItem>;

class TInfPrazoCollectionItem {
public:
    // Stored, not derived from the row's position, so each instalment must be given its number.
    int nParcela = 0;
    DateTime dVenc;
    Money vParcela;
};
using TInfPrazoCollection = TQkObjectList<TInfPrazoCollectionItem>;

// Holds the alternative ways of paying side by side. No field names the one chosen; it shows only
// in which strings are filled.
class TinfBanc {
public:
    std::string codBanco;
    std::string codAgencia;
    std::string CNPJIPEF;
    std::string PIX;
};

// Shared by the road group and by the payment events, which pass these rows to the same group
// writer. A fresh row already carries real choices (iadSim, ipgVista and indicador1); only
// tpAntecip starts at a "none" value, so review the others when adding a payment.
class TinfPagCollectionItem {
public:
    std::string xNome;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    TCompCollection Comp;
    Money vContrato;
    TIndAltoDesempMDFe indAltoDesemp = iadSim;
    TIndPagMDFe indPag = ipgVista;
    Money vAdiant;
    TpcnIndicador indAntecipaAdiant = indicador1;
    TInfPrazoCollection infPrazo;
    TTipoAntecipacaoMDFe tpAntecip = tanNenhum;
    TinfBanc infBanc;
};
using TinfPagCollection = TQkObjectList<TinfPagCollectionItem>;

class TinfANTT {
public:
    std::string RNTRC;
    TinfCIOTCollection infCIOT;
    TinfContratanteCollection infContratante;
    TvalePed valePed;
    TinfPagCollection infPag;
};

// The owner of a tractor or trailer. No flag says whether one was given, so that can be seen only
// from its contents.
class Tprop {
public:
    std::string CNPJCPF;
    std::string RNTRC;
    std::string xNome;
    std::string IE;
    std::string UF;
    TpcnTipoProprietario tpProp = tpProp0;
};

class TcondutorCollectionItem {
public:
    std::string xNome;
    std::string CPF;
};
using TcondutorCollection = TQkObjectList<TcondutorCollectionItem>;

class TveicTracao {
public:
    std::string cInt;
    std::string placa;
    std::string RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    bool capKGLido = false, capM3Lido = false;  // a zero a read manifest wrote is kept
    Tprop prop;
    TcondutorCollection condutor;
    TpcnTipoRodado tpRod = tpRod00;
    TpcnTipoCarroceria tpCar = tpCar00;
    std::string UF;
};

class TveicReboqueCollectionItem {
public:
    std::string cInt;
    std::string placa;
    std::string RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    // Only the volume has such a flag here, while the tractor has one for capKG too.
    bool capM3Lido = false;  // a zero a read manifest wrote is kept
    Tprop prop;
    TpcnTipoCarroceria tpCar = tpCar00;
    std::string UF;
};
using TveicReboqueCollection = TQkObjectList<TveicReboqueCollectionItem>;

// Keeps the fields of both layouts next to each other. RNTRC and valePed exist twice, here for
// 1.00 and inside infANTT for 3.00, and nothing in these classes copies one to the other. Fill the
// set that matches infMDFe.versao.
class Trodo {
public:
    std::string RNTRC;  // layout 1.00
    std::string CIOT;   // layout 1.00
    TinfANTT infANTT;   // layout 3.00
    TveicTracao veicTracao;
    TveicReboqueCollection veicReboque;
    TvalePed valePed;  // layout 1.00
    std::string codAgPorto;
    TlacresCollection lacRodo;  // layout 3.00
};

// --- air, waterway, rail ---------------------------------------------------------
class Taereo {
public:
    std::string nac;
    std::string matr;
    std::string nVoo;
    std::string cAerEmb;
    std::string cAerDes;
    DateTime dVoo;
};

// Loading and unloading terminals have the same shape but separate classes, because the fields
// carry different element names.
class TinfTermCarregCollectionItem {
public:
    std::string cTermCarreg;
    std::string xTermCarreg;
};
using TinfTermCarregCollection = TQkObjectList<TinfTermCarregCollectionItem>;

class TinfTermDescarregCollectionItem {
public:
    std::string cTermDescarreg;
    std::string xTermDescarreg;
};
using TinfTermDescarregCollection = TQkObjectList<TinfTermDescarregCollectionItem>;

class TinfEmbCombCollectionItem {
public:
    std::string cEmbComb;
    std::string xBalsa;
};
using TinfEmbCombCollection = TQkObjectList<TinfEmbCombCollectionItem>;

class TinfUnidCargaVaziaCollectionItem {
public:
    std::string idUnidCargaVazia;
    TpcnUnidCarga tpUnidCargaVazia = tpUnidCarga1;
};
using TinfUnidCargaVaziaCollection = TQkObjectList<TinfUnidCargaVaziaCollectionItem>;

class TinfUnidTranspVaziaCollectionItem {
public:
    std::string idUnidTranspVazia;
    TpcnUnidTransporte tpUnidTranspVazia = tpUnidTransp1;
};
using TinfUnidTranspVaziaCollection = TQkObjectList<TinfUnidTranspVaziaCollectionItem>;

class Taquav {
public:
    std::string CNPJAgeNav;  // layout 1.00
    std::string irin;        // layout 3.00
    std::string tpEmb;
    std::string cEmbar;
    std::string xEmbar;
    std::string nViag;
    std::string cPrtEmb;
    std::string cPrtDest;
    std::string prtTrans;
    TpcnTipoNavegacao tpNav = tpNav0;
    // Needed because the default tpNav0 is a real value and cannot itself mean "absent". It is
    // phrased as a negative so that a manifest built in memory counts as having tpNav.
    bool semTpNav = false;  // a read manifest without tpNav writes none
    TinfTermCarregCollection infTermCarreg;
    TinfTermDescarregCollection infTermDescarreg;
    TinfEmbCombCollection infEmbComb;
    TinfUnidCargaVaziaCollection infUnidCargaVazia;
    TinfUnidTranspVaziaCollection infUnidTranspVazia;
};

class TvagCollectionItem {
public:
    // Weights use Money as well, for its exact decimals: 0.1 is held as such, which a double
    // cannot do.
    Money pesoBC;
    Money pesoR;
    std::string tpVag;
    std::string serie;
    int nVag = 0;
    int nSeq = 0;
    Money TU;
};
using TvagCollection = TQkObjectList<TvagCollectionItem>;

class Tferrov {
public:
    std::string xPref;
    DateTime dhTrem;
    std::string dhTremOffset;  // as read; empty: the issuer's state's
    std::string xOri;
    std::string xDest;
    // Independent of the vag list, so it has to be updated when wagons are added or removed.
    int qVag = 0;
    TvagCollection vag;
};

// --- documents by unloading municipality ------------------------------------------
class TinfUnidCargaCollectionItem {
public:
    TpcnUnidCarga tpUnidCarga = tpUnidCarga1;
    std::string idUnidCarga;
    TlacresCollection lacUnidCarga;
    Money qtdRat;
};
using TinfUnidCargaCollection = TQkObjectList<TinfUnidCargaCollectionItem>;

// Transport units contain cargo units, and each level has its own seals and its own apportioned
// quantity. Despite the CTe in its name, the list type below serves all five kinds of document.
class TinfUnidTranspCollectionItem {
public:
    TpcnUnidTransporte tpUnidTransp = tpUnidTransp1;
    std::string idUnidTransp;
    TlacresCollection lacUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
    Money qtdRat;
};
using TinfUnidTranspCTeCollection = TQkObjectList<TinfUnidTranspCollectionItem>;

// Used by the CT-e, NF-e and manifest rows, but not by infCT or infNF. The quantities are text
// here, not numbers.
class TPeriCollectionItem {
public:
    std::string nONU;
    std::string xNomeAE;
    std::string xClaRisco;
    std::string grEmb;
    std::string qTotProd;
    std::string qVolTipo;
};
using TPeriCTeCollection = TQkObjectList<TPeriCollectionItem>;

class TinfEntregaParcial {
public:
    Money qtdTotal;
    Money qtdParcial;
};

class TinfCTeCollectionItem {
public:
    std::string chCTe;
    std::string SegCodBarra;
    std::string indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    TinfEntregaParcial infEntregaParcial;
};
using TinfCTeCollection = TQkObjectList<TinfCTeCollectionItem>;

// This document has no access key, so number, series, subseries and date identify it.
// TinfNFCollectionItem below likewise relies on issuer, state, number and series.
class TinfCTCollectionItem {
public:
    std::string nCT;
    int serie = 0;
    int subser = 0;
    DateTime dEmi;
    Money vCarga;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfCTCollection = TQkObjectList<TinfCTCollectionItem>;

class TinfNFeCollectionItem {
public:
    std::string chNFe;
    std::string SegCodBarra;
    std::string indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfNFeCollection = TQkObjectList<TinfNFeCollectionItem>;

class TinfNFCollectionItem {
public:
    std::string CNPJ;
    std::string UF;
    int nNF = 0;
    int serie = 0;
    DateTime dEmi;
    Money vNF;
    int PIN = 0;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfNFCollection = TQkObjectList<TinfNFCollectionItem>;

class TinfMDFeTranspCollectionItem {
public:
    std::string chMDFe;
    std::string indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfMDFeTranspCollection = TQkObjectList<TinfMDFeTranspCollectionItem>;

// Documents are grouped by the place where they are unloaded, with one list per kind. The five
// counters in Ttot correspond to these five lists.
class TinfMunDescargaCollectionItem {
public:
    int cMunDescarga = 0;
    std::string xMunDescarga;
    TinfCTeCollection infCTe;
    TinfCTCollection infCT;
    TinfNFeCollection infNFe;
    TinfNFCollection infNF;
    TinfMDFeTranspCollection infMDFeTransp;
};
using TinfMunDescargaCollection = TQkObjectList<TinfMunDescargaCollectionItem>;

class TinfDoc {
public:
    TinfMunDescargaCollection infMunDescarga;
};

// --- insurance, totals and closing groups --------------------------------------------
class TAverCollectionItem {
public:
    std::string nAver;
};
using TAverCollection = TQkObjectList<TAverCollectionItem>;

class TSegCollectionItem {
public:
    TResponsavelSeguroMDFe respSeg = rsEmitente;
    // The number of the party responsible for the insurance; CNPJ further down belongs to the
    // insurer named in xSeg.
    std::string CNPJCPF;
    std::string xSeg;
    std::string CNPJ;
    std::string nApol;
    TAverCollection aver;
};
using TSegCollection = TQkObjectList<TSegCollectionItem>;

// The counters are not calculated from the documents: with two infCTe rows in one municipality and
// one in another, qCTe must be set to 3 by whoever fills the manifest.
class Ttot {
public:
    // The order of these five counters is also the index order of lidos, so lidos[2] belongs to
    // qNFe. Keep the two in step when changing either.
    int qCTe = 0;
    int qCT = 0;
    int qNFe = 0;
    int qNF = 0;
    int qMDFe = 0;
    Money vCarga;
    TpcnUnidadeMedida cUnid = cUnid00;
    Money qCarga;
    // Which of qCTe, qCT, qNFe, qNF and qMDFe a read manifest wrote: a zero
    // it wrote is written back.
    std::array<bool, 5> lidos{};
};

class TautXMLCollectionItem {
public:
    std::string CNPJCPF;
};
using TautXMLCollection = TQkObjectList<TautXMLCollectionItem>;

class TinfAdic {
public:
    std::string infAdFisco;
    std::string infCpl;
};

class TinfRespTec {
public:
    std::string CNPJ;
    std::string xContato;
    std::string email;
    std::string fone;
    int idCSRT = 0;        // read from a document; the writer takes its own
    std::string hashCSRT;  // likewise
};

class TinfMDFeSupl {
public:
    std::string qrCodMDFe;
};

// Only CEP can tell a zero that was read from a missing value. For the coordinates, 0 is both the
// default and a possible reading.
class TinfLocal {
public:
    int CEP = 0;
    bool CEPLido = false;  // a zero a read manifest wrote is kept
    double latitude = 0;
    double longitude = 0;
};

class TprodPred {
public:
    TTipoCargaMDFe tpCarga = tcGranelSolido;
    std::string xProd;
    std::string cEAN;
    std::string NCM;
    TinfLocal infLocalCarrega;
    TinfLocal infLocalDescarrega;
};

// --- the document -------------------------------------------------------------------
class TMDFe {
public:
    TMDFe() = default;
    // Without copy operations, and therefore without implicit move operations, a manifest stays
    // where it was created. Pass it by reference or hold it through a pointer; a std::vector of
    // TMDFe could not grow.
    TMDFe(const TMDFe&) = delete;
    TMDFe& operator=(const TMDFe&) = delete;

    TinfMDFe infMDFe;
    TIde Ide;
    Temit Emit;
    // The groups for all four transport modes are present in every manifest, whichever is in use.
    // Ide.modal names the one that applies and starts as road, so set it together with the group
    // you fill.
    Trodo rodo;
    Taereo aereo;
    Taquav aquav;
    Tferrov ferrov;
    TinfDoc infDoc;
    TSegCollection seg;
    Ttot tot;
    TlacresCollection lacres;
    TautXMLCollection autXML;
    TinfAdic infAdic;
    TinfRespTec infRespTec;
    TinfMDFeSupl infMDFeSupl;
    TprodPred prodPred;
    TProcMDFeValues procMDFe;
    TSignature signature;
};

}  // namespace qk::mdfe
