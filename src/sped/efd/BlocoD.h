/*
 * Holds the block's records as plain structs that nest through RegisterList, so a record's parent
 * is the struct whose list contains it. TRegistroD001 is the root of that tree, and TBloco_D owns
 * it together with the closing line count. Callers fill the tree; the overrides of the base class
 * then write the opening and closing registers and read or reset the count. The structs do no
 * checking or arithmetic of their own, so amounts and codes stay as the caller set them.
 * TEventsBloco_D is a thin holder for hooks that are kept in the block.
 */
#pragma once
// Block D of the EFD ICMS/IPI file: the documents of transport and
// communication services.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/efd/BlocoEFD.h"

namespace qk::sped::efd {

struct TRegistroD101 {
    Money VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM;
};

struct TRegistroD120 {
    std::string COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID, UF_ID;
};

// An item of a D100. The D120 list sits here, so a D120 belongs to one item and not to the
// document as a whole.
struct TRegistroD110 {
    std::string COD_ITEM;
    int NUM_ITEM = 0;
    Money VL_SERV, VL_OUT;
    RegisterList<TRegistroD120> RegistroD120;
};

struct TRegistroD130 {
    std::string COD_PART_CONSG, COD_PART_RED;
    // The default 0 is a code in its own right, so a record left unset does not mean none.
    int IND_FRT_RED = 0;  // "0", "1", "2", "9", none
    std::string COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID;
    Money VL_LIQ_FRT, VL_SEC_CAT, VL_DESP, VL_PEDG, VL_OUT, VL_FRT;
    std::string UF_ID;
};

struct TRegistroD140 {
    std::string COD_PART_CONSG, COD_MUN_ORIG, COD_MUN_DEST;
    int IND_VEIC = 0;
    std::string VEIC_ID;
    int IND_NAV = 0;
    std::string VIAGEM;
    Money VL_FRT_LIQ, VL_DESP_PORT, VL_DESP_CAR_DESC, VL_OUT, VL_FRT_BRT, VL_FRT_MM;
};

struct TRegistroD150 {
    std::string COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID, VIAGEM;
    // Unlike IND_FRT_RED of D130 there is no empty choice: a value such as 3 becomes 9.
    int IND_TFA = 0;  // 0 to 2, any other written 9
    Money VL_PESO_TX, VL_TX_TERR, VL_TX_RED, VL_OUT, VL_TX_ADV;
};

struct TRegistroD161 {
    // The digits run to 5 here, so 3 stands as it is, where IND_TFA of D150 would give 9.
    int IND_CARGA = 0;  // 0 to 5, any other written 9
    std::string CNPJ_CPF_COL, IE_COL, COD_MUN_COL, CNPJ_CPF_ENTG, IE_ENTG, COD_MUN_ENTG;
};

struct TRegistroD162 {
    std::string COD_MOD, SER, NUM_DOC;
    DateTime DT_DOC;
    Money VL_DOC, VL_MERC;
    int QTD_VOL = 0;
    Money PESO_BRT, PESO_LIQ;
};

// D161 and D162 are siblings: a D162 is tied to its D160, not to any one D161.
struct TRegistroD160 {
    std::string DESPACHO, CNPJ_CPF_REM, IE_REM, COD_MUN_ORI, CNPJ_CPF_DEST, IE_DEST, COD_MUN_DEST;
    RegisterList<TRegistroD161> RegistroD161;
    RegisterList<TRegistroD162> RegistroD162;
};

struct TRegistroD170 {
    std::string COD_PART_CONSG, COD_PART_RED, COD_MUN_ORIG, COD_MUN_DEST, OTM;
    int IND_NAT_FRT = 0;
    Money VL_LIQ_FRT, VL_GRIS, VL_PDG, VL_OUT, VL_FRT;
    std::string VEIC_ID, UF_ID;
};

struct TRegistroD180 {
    std::string NUM_SEQ;
    int IND_EMIT = 0;
    std::string CNPJ_CPF_EMIT, UF_EMIT, IE_EMIT, COD_MUN_ORIG, CNPJ_CPF_TOM, UF_TOM, IE_TOM, COD_MUN_DEST, COD_MOD,
        SER, SUB, NUM_DOC;
    DateTime DT_DOC;
    Money VL_DOC;
};

struct TRegistroD190 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    std::string COD_OBS;
};

struct TRegistroD197 {
    std::string COD_AJ, DESCR_COMPL_AJ, COD_ITEM;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_OUTROS;
};

// D197 hangs below D195 and not below D100, so an adjustment needs its D195 first.
struct TRegistroD195 {
    std::string COD_OBS, TXT_COMPL;
    RegisterList<TRegistroD197> RegistroD197;
};

// The top of one document's subtree. Of its ten child lists, those of D110, D160 and D195 hold
// records that have lists of their own.
struct TRegistroD100 {
    int IND_OPER = 0, IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    int COD_SIT = 0;  // "00" to "08"
    std::string SER, SUB, NUM_DOC, CHV_CTE;
    DateTime DT_DOC, DT_A_P;
    std::string TP_CT_e, CHV_CTE_REF;
    Money VL_DOC, VL_DESC;
    TQkIndFrt IND_FRT = TQkIndFrt::f0;
    Money VL_SERV, VL_BC_ICMS, VL_ICMS, VL_NT;
    std::string COD_INF, COD_CTA, COD_MUN_ORIG, COD_MUN_DEST;
    RegisterList<TRegistroD101> RegistroD101;
    RegisterList<TRegistroD110> RegistroD110;
    RegisterList<TRegistroD130> RegistroD130;
    RegisterList<TRegistroD140> RegistroD140;
    RegisterList<TRegistroD150> RegistroD150;
    RegisterList<TRegistroD160> RegistroD160;
    RegisterList<TRegistroD170> RegistroD170;
    RegisterList<TRegistroD180> RegistroD180;
    RegisterList<TRegistroD190> RegistroD190;
    RegisterList<TRegistroD195> RegistroD195;
};

struct TRegistroD301 {
    std::string NUM_DOC_CANC;
};

// The amounts of one origin municipality: D310 and D420.
struct TRegistroD310 {
    std::string COD_MUN_ORIG;
    Money VL_SERV, VL_BC_ICMS, VL_ICMS;
};
using TRegistroD420 = TRegistroD310;

struct TRegistroD300 {
    std::string COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN, CST_ICMS, CFOP;
    Money ALIQ_ICMS;
    DateTime DT_DOC;
    Money VL_OPR, VL_DESC, VL_SERV, VL_SEG, VL_OUT_DESP, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    std::string COD_OBS, COD_CTA;
    RegisterList<TRegistroD301> RegistroD301;
    RegisterList<TRegistroD310> RegistroD310;
};

struct TRegistroD360 {
    Money VL_PIS, VL_COFINS;
};

struct TRegistroD370 {
    std::string COD_MUN_ORIG;
    Money VL_SERV;
    int QTD_BILH = 0;
    Money VL_BC_ICMS, VL_ICMS;
};

struct TRegistroD365 {
    std::string COD_TOT_PAR;
    Money VLR_ACUM_TOT;
    std::string NR_TOT, DESCR_NR_TOT;
    RegisterList<TRegistroD370> RegistroD370;
};

struct TRegistroD390 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ISSQN, ALIQ_ISSQN, VL_ISSQN, VL_BC_ICMS, VL_ICMS;
    std::string COD_OBS;
};

// D360, D365 and D390 are siblings under one D355; D370 lies one level deeper, under D365.
struct TRegistroD355 {
    DateTime DT_DOC;
    int CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    Money GT_FIN, VL_BRT;
    RegisterList<TRegistroD360> RegistroD360;
    RegisterList<TRegistroD365> RegistroD365;
    RegisterList<TRegistroD390> RegistroD390;
};

struct TRegistroD350 {
    std::string COD_MOD, ECF_MOD, ECF_FAB, ECF_CX;
    RegisterList<TRegistroD355> RegistroD355;
};

using TRegistroD411 = TRegistroD301;

struct TRegistroD410 {
    std::string COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN;
    DateTime DT_DOC;
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_DESC, VL_SERV, VL_BC_ICMS, VL_ICMS;
    RegisterList<TRegistroD411> RegistroD411;
};

struct TRegistroD400 {
    std::string COD_PART, COD_MOD;
    int COD_SIT = 0;
    std::string SER, SUB, NUM_DOC;
    DateTime DT_DOC;
    Money VL_DOC, VL_DESC, VL_SERV, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
    std::string COD_CTA;
    RegisterList<TRegistroD410> RegistroD410;
    // D420 is an alias of D310, as D411 is of D301. The compiler cannot tell the two apart, so the
    // list a record sits in decides which register it is.
    RegisterList<TRegistroD420> RegistroD420;
};

struct TRegistroD510 {
    // NUM_ITEM is text here but an int in D110, so a value moved between the two needs converting.
    std::string NUM_ITEM, COD_ITEM, COD_CLASS;
    Money QTD;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    std::string CST_ICMS, CFOP;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF;
    // Position and code part ways at the end: 5 gives 5, but 6 gives 9.
    int IND_REC = 0;  // 0 to 5 as they are, the seventh 9
    std::string COD_PART;
    Money VL_PIS, VL_COFINS;
    std::string COD_CTA;
};

struct TRegistroD530 {
    // Values on both sides of the range count as other, so -1 and 5 both give 9.
    int IND_SERV = 0;  // 0 to 4, any other written 9
    DateTime DT_INI_SERV, DT_FIN_SERV;
    std::string PER_FISCAL, COD_AREA, TERMINAL;
};

// An analytic record with the destination state's amounts: D590 and D696.
struct TRegistroD590 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF, VL_RED_BC;
    std::string COD_OBS;
};

struct TRegistroD500 {
    int IND_OPER = 0, IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    int COD_SIT = 0;
    std::string SER, SUB, NUM_DOC;
    DateTime DT_DOC, DT_A_P;
    Money VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS;
    std::string COD_INF;
    Money VL_PIS, VL_COFINS;
    std::string COD_CTA;
    // Here the default 0 does mean none, so a record left unset carries no subscriber type.
    int TP_ASSINANTE = 0;  // the first none, then 1 to 6
    RegisterList<TRegistroD510> RegistroD510;
    RegisterList<TRegistroD530> RegistroD530;
    RegisterList<TRegistroD590> RegistroD590;
};

struct TRegistroD610 {};
struct TRegistroD690 {};
struct TRegistroD600 {
    RegisterList<TRegistroD610> RegistroD610;
    RegisterList<TRegistroD690> RegistroD690;
};

struct TRegistroD697 {
    std::string UF;
    Money VL_BC_ICMS, VL_ICMS;
};

// Derives from D590 to share its fields and adds just the list of D697.
struct TRegistroD696 : TRegistroD590 {
    RegisterList<TRegistroD697> RegistroD697;
};

struct TRegistroD695 {
    std::string COD_MOD, SER;
    int NRO_ORD_INI = 0, NRO_ORD_FIN = 0;
    DateTime DT_DOC_INI, DT_DOC_FIN;
    std::string NOM_MEST, CHV_COD_DIG;
    RegisterList<TRegistroD696> RegistroD696;
};

// The base brings IND_MOV, the flag that HasData tests.
struct TRegistroD001 : TOpenBlocos {
    RegisterList<TRegistroD100> RegistroD100;
    RegisterList<TRegistroD300> RegistroD300;
    RegisterList<TRegistroD350> RegistroD350;
    RegisterList<TRegistroD400> RegistroD400;
    RegisterList<TRegistroD500> RegistroD500;
    RegisterList<TRegistroD600> RegistroD600;
    RegisterList<TRegistroD695> RegistroD695;
};

struct TRegistroD990 {
    int QTD_LIN_D = 0;
};

// The tree is a public member: callers fill it directly or through GetRegistroD001, which returns
// a reference to the same object and not a copy.
class TBloco_D : public TBlocoEFD {
public:
    TBloco_D();

    TRegistroD001 RegistroD001;
    TRegistroD990 RegistroD990;

    TRegistroD001& GetRegistroD001() { return RegistroD001; }

    void WriteRegistroD001();
    void WriteRegistroD990();

    // The flag is inverted: IND_MOV 0 gives true and 1 gives false. Only the flag is looked at,
    // not whether the lists hold records.
    bool HasData() const override { return RegistroD001.IND_MOV == 0; }
    // These forwards let code that knows just the base class write the block without the D
    // register names.
    void WriteOpening() override { WriteRegistroD001(); }
    void WriteClosing() override { WriteRegistroD990(); }
    int ClosingCount() const override { return RegistroD990.QTD_LIN_D; }
    // Only the count goes back to 0; the records stay as they are.
    void ResetClosingCount() override { RegistroD990.QTD_LIN_D = 0; }
    void ClearRegisters() override;

private:
    void WriteRegistroD100();
    void WriteRegistroD500();
    // Consolidations are not the first profile's: the file stops.
    void RefuseInProfileA(int items, const char* code);
};

// Keeps a reference to the block, so the block must outlive it. A hook set here is stored in the
// block under its register code and stays there when the holder is gone.
class TEventsBloco_D {
public:
    explicit TEventsBloco_D(TBloco_D& block) : block_(block) {}
    // Each use makes six methods, a getter and a setter for three moments. D100 gives
    // OnBeforeWriteRegistroD100, OnWriteRegistroD100 and OnAfterWriteRegistroD100, with setters
    // such as setOnBeforeWriteRegistroD100.
    QK_EFD_FAMILY(D100)
    QK_EFD_FAMILY(D110)
    QK_EFD_FAMILY(D510)

private:
    TBloco_D& block_;
};

}  // namespace qk::sped::efd
