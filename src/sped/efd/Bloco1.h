/*
 * Holds the data of Block 1 as a tree of plain structs and gives the common block code its hooks.
 * Callers fill the tree through Registro1001, which has one list per top-level record; a parent
 * keeps its children in lists of its own, so a record's place in the hierarchy comes from nesting,
 * not from a stored parent key. The structs declare no methods, so totals, indicators and balances
 * are whatever the caller assigns. TBloco_1 exposes the tree through overrides for opening,
 * closing and line count, and IND_MOV alone decides whether the block counts as having data.
 */
#pragma once
// Block 1 of the EFD ICMS/IPI file: the other information (exports, credit
// control, fuel, sugar-cane mills, value added, card totals, document devices,
// sub-assessments and the incentive guides of Pernambuco).

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/efd/BlocoEFD.h"

namespace qk::sped::efd {

// Thirteen separate answers kept as text that starts out empty. Nothing ties them to the sibling
// lists: adding a Registro1100, for example, leaves IND_EXP as it was, so the caller has to keep
// the two in step.
struct TRegistro1010 {
    std::string IND_EXP;
    std::string IND_CCRF;
    std::string IND_COMB;
    std::string IND_USINA;
    std::string IND_VA;
    std::string IND_EE;
    std::string IND_CART;
    std::string IND_FORM;
    std::string IND_AER;
    std::string IND_GIAF1;
    std::string IND_GIAF3;
    std::string IND_GIAF4;
    std::string IND_REST_RESSARC_COMPL_ICMS;
};

// A child of TRegistro1105, not of TRegistro1100, whatever the numbers suggest. It is declared
// ahead of its parent because the parent names it in a list member; the same children-first order
// runs through the header, so a new child type goes above its parent.
struct TRegistro1110 {
    std::string COD_PART;
    std::string COD_MOD;
    std::string SER;
    std::string NUM_DOC;
    DateTime DT_DOC;
    std::string CHV_NFE;
    std::string NR_MEMO;
    double QTD = 0;
    std::string UNID;
};

struct TRegistro1105 {
    std::string COD_MOD;
    std::string SERIE;
    std::string NUM_DOC;
    std::string CHV_NFE;
    DateTime DT_DOC;
    std::string COD_ITEM;
    RegisterList<TRegistro1110> Registro1110;
};

struct TRegistro1100 {
    // Here and in the other records an int starts at 0, so a value nobody set looks the same as a
    // deliberate 0; an unset text field can still be told apart because it is empty.
    int IND_DOC = 0;
    std::string NRO_DE;
    DateTime DT_DE;
    int NAT_EXP = 0;
    std::string NRO_RE;
    DateTime DT_RE;
    std::string CHC_EMB;
    DateTime DT_CHC;
    DateTime DT_AVB;
    int TP_CHC = 0;
    std::string PAIS;
    RegisterList<TRegistro1105> Registro1105;
};

struct TRegistro1210 {
    std::string TIPO_UTIL;
    std::string NR_DOC;
    Money VL_CRED_UTIL;
    std::string CHV_DOCe;
};

struct TRegistro1200 {
    std::string COD_AJ_APUR;
    Money SLD_CRED;
    Money CRED_APR;
    Money CRED_RECEB;
    Money CRED_UTIL;
    Money SLD_CRED_FIM;
    RegisterList<TRegistro1210> Registro1210;
};

// Breaks the five amounts of TRegistro1250 down by COD_MOT_REST_COMPL. The names match the
// parent's with _MOT added, but the structs don't check that the rows add up to it.
struct TRegistro1255 {
    std::string COD_MOT_REST_COMPL;
    Money VL_CREDITO_ICMS_OP_MOT;
    Money VL_ICMS_ST_REST_MOT;
    Money VL_FCP_ST_REST_MOT;
    Money VL_ICMS_ST_COMPL_MOT;
    Money VL_FCP_ST_COMPL_MOT;
};

struct TRegistro1250 {
    Money VL_CREDITO_ICMS_OP;
    Money VL_ICMS_ST_REST;
    Money VL_FCP_ST_REST;
    Money VL_ICMS_ST_COMPL;
    Money VL_FCP_ST_COMPL;
    RegisterList<TRegistro1255> Registro1255;
};

struct TRegistro1320 {
    std::string NUM_BICO;
    std::string NR_INTERV;
    std::string MOT_INTERV;
    std::string NOM_INTERV;
    std::string CNPJ_INTERV;
    std::string CPF_INTERV;
    double VAL_FECHA = 0;
    double VAL_ABERT = 0;
    double VOL_AFERI = 0;
    double VOL_VENDAS = 0;
};

// Repeats the eight quantities of TRegistro1300 for a single NUM_TANQUE. Nothing is summed upward:
// with VOL_ENTR at 100 and 50 in two tanks, the parent's VOL_ENTR stays 0 until the caller sets
// it.
struct TRegistro1310 {
    std::string NUM_TANQUE;
    double ESTQ_ABERT = 0;
    double VOL_ENTR = 0;
    double VOL_DISP = 0;
    double VOL_SAIDAS = 0;
    double ESTQ_ESCR = 0;
    double VAL_AJ_PERDA = 0;
    double VAL_AJ_GANHO = 0;
    double FECH_FISICO = 0;
    RegisterList<TRegistro1320> Registro1320;
};

struct TRegistro1300 {
    std::string COD_ITEM;
    DateTime DT_FECH;
    double ESTQ_ABERT = 0;
    double VOL_ENTR = 0;
    double VOL_DISP = 0;
    double VOL_SAIDAS = 0;
    double ESTQ_ESCR = 0;
    double VAL_AJ_PERDA = 0;
    double VAL_AJ_GANHO = 0;
    double FECH_FISICO = 0;
    RegisterList<TRegistro1310> Registro1310;
};

struct TRegistro1360 {
    std::string NUM_LACRE;
    DateTime DT_APLICACAO;
};

struct TRegistro1370 {
    std::string NUM_BICO;
    std::string COD_ITEM;
    std::string NUM_TANQUE;
};

// The two child lists are independent of each other. NUM_BICO and NUM_TANQUE in Registro1370 are
// plain text, with no link to the records of the same field names under TRegistro1300.
struct TRegistro1350 {
    std::string SERIE;
    std::string FABRICANTE;
    std::string MODELO;
    int TIPO_MEDICAO = 0;
    RegisterList<TRegistro1360> Registro1360;
    RegisterList<TRegistro1370> Registro1370;
};

// Most quantities here are Money, unlike the doubles of TRegistro1300, and QTD_RESIDUO is the one
// double. Code shared by the two records can't treat their quantities as one type.
struct TRegistro1391 {
    DateTime DT_REGISTRO;
    Money QTD_MOID;
    Money ESTQ_INI;
    Money QTD_PRODUZ;
    Money ENT_ANID_HID;
    Money OUTR_ENTR;
    Money PERDA;
    Money CONS;
    Money SAI_ANI_HID;
    Money SAIDAS;
    Money ESTQ_FIN;
    Money ESTQ_INI_MEL;
    Money PROD_DIA_MEL;
    Money UTIL_MEL;
    Money PROD_ALC_MEL;
    std::string OBS;
    std::string COD_ITEM;
    int TP_RESIDUO = 0;
    double QTD_RESIDUO = 0;
};

struct TRegistro1390 {
    std::string COD_PROD;
    RegisterList<TRegistro1391> Registro1391;
};

struct TRegistro1400 {
    std::string COD_ITEM_IPM;
    std::string MUN;
    Money VALOR;
};

struct TRegistro1510 {
    std::string NUM_ITEM;
    std::string COD_ITEM;
    std::string COD_CLASS;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM;
    Money VL_DESC;
    std::string CST_ICMS;
    std::string CFOP;
    Money VL_BC_ICMS;
    Money ALIQ_ICMS;
    Money VL_ICMS;
    Money VL_BC_ICMS_ST;
    Money ALIQ_ST;
    Money VL_ICMS_ST;
    int IND_REC = 0;
    std::string COD_PART;
    Money VL_PIS;
    Money VL_COFINS;
    std::string COD_CTA;
};

// Document amounts and the Registro1510 items are stored side by side. VL_DOC, VL_ICMS and the
// other amounts don't follow the items, so changing an item means updating these as well.
struct TRegistro1500 {
    std::string IND_OPER;
    std::string IND_EMIT;
    std::string COD_PART;
    std::string COD_MOD;
    int COD_SIT = 0;
    std::string SER;
    std::string SUB;
    int COD_CONS = 0;
    std::string NUM_DOC;
    DateTime DT_DOC;
    DateTime DT_E_S;
    Money VL_DOC;
    Money VL_DESC;
    Money VL_FORN;
    Money VL_SERV_NT;
    Money VL_TERC;
    Money VL_DA;
    Money VL_BC_ICMS;
    Money VL_ICMS;
    Money VL_BC_ICMS_ST;
    Money VL_ICMS_ST;
    std::string COD_INF;
    Money VL_PIS;
    Money VL_COFINS;
    int TP_LIGACAO = 0;
    int COD_GRUPO_TENSAO = 0;
    RegisterList<TRegistro1510> Registro1510;
};

struct TRegistro1600 {
    std::string COD_PART;
    Money TOT_CREDITO;
    Money TOT_DEBITO;
};

struct TRegistro1601 {
    std::string COD_PART_IP;
    std::string COD_PART_IT;
    Money TOT_VS;
    Money TOT_ISS;
    Money TOT_OUTROS;
};

// Both ends of the range are text, which keeps leading zeros but compares character by character:
// "9" sorts after "10", so a numeric range check has to convert first.
struct TRegistro1710 {
    std::string NUM_DOC_INI;
    std::string NUM_DOC_FIN;
};

struct TRegistro1700 {
    int COD_DISP = 0;
    std::string COD_MOD;
    std::string SER;
    std::string SUB;
    std::string NUM_DOC_INI;
    std::string NUM_DOC_FIN;
    std::string NUM_AUT;
    RegisterList<TRegistro1710> Registro1710;
};

struct TRegistro1800 {
    Money VL_CARGA;
    Money VL_PASS;
    Money VL_FAT;
    Money IND_RAT;
    Money VL_ICMS_ANT;
    Money VL_BC_ICMS;
    Money VL_ICMS_APUR;
    Money VL_BC_ICMS_APUR;
    Money VL_DIF;
};

struct TRegistro1922 {
    std::string NUM_DA;
    std::string NUM_PROC;
    std::string IND_PROC;
    std::string PROC;
    std::string TXT_COMPL;
};

struct TRegistro1923 {
    std::string COD_PART;
    std::string COD_MOD;
    std::string SER;
    std::string SUB;
    std::string NUM_DOC;
    DateTime DT_DOC;
    std::string COD_ITEM;
    Money VL_AJ_ITEM;
    std::string CHV_DOCe;
};

// Details go into two separate lists, so the order in which a caller mixed 1922 and 1923 records
// is not kept, only the order within each list.
struct TRegistro1921 {
    std::string COD_AJ_APUR;
    std::string DESCR_COMPL_AJ;
    Money VL_AJ_APUR;
    RegisterList<TRegistro1922> Registro1922;
    RegisterList<TRegistro1923> Registro1923;
};

struct TRegistro1925 {
    std::string COD_INF_ADIC;
    Money VL_INF_ADIC;
    std::string DESCR_COMPL_AJ;
};

struct TRegistro1926 {
    std::string COD_OR;
    Money VL_OR;
    DateTime DT_VCTO;
    std::string COD_REC;
    std::string NUM_PROC;
    std::string IND_PROC;
    std::string PROC;
    std::string TXT_COMPL;
    std::string MES_REF;
};

// VL_SLD_APURADO_OA and VL_ICMS_RECOLHER_OA are stored values, not results worked out from the
// totals above them. In the same way, VL_AJ_APUR in a Registro1921 does not feed the adjustment
// totals here.
struct TRegistro1920 {
    Money VL_TOT_TRANSF_DEBITOS_OA;
    Money VL_TOT_AJ_DEBITOS_OA;
    Money VL_ESTORNOS_CRED_OA;
    Money VL_TOT_TRANSF_CREDITOS_OA;
    Money VL_TOT_AJ_CREDITOS_OA;
    Money VL_ESTORNOS_DEB_OA;
    Money VL_SLD_CREDOR_ANT_OA;
    Money VL_SLD_APURADO_OA;
    Money VL_TOT_DED;
    Money VL_ICMS_RECOLHER_OA;
    Money VL_SLD_CREDOR_TRANSP_OA;
    Money DEB_ESP_OA;
    RegisterList<TRegistro1921> Registro1921;
    RegisterList<TRegistro1925> Registro1925;
    RegisterList<TRegistro1926> Registro1926;
};

struct TRegistro1910 {
    DateTime DT_INI;
    DateTime DT_FIN;
    RegisterList<TRegistro1920> Registro1920;
};

struct TRegistro1900 {
    std::string IND_APUR_ICMS;
    std::string DESCR_COMPL_OUT_APUR;
    RegisterList<TRegistro1910> Registro1910;
};

struct TRegistro1960 {
    std::string IND_AP;
    Money G1_01;
    Money G1_02;
    Money G1_03;
    Money G1_04;
    Money G1_05;
    Money G1_06;
    Money G1_07;
    Money G1_08;
    Money G1_09;
    Money G1_10;
    Money G1_11;
};

// Continues the G3 series of TRegistro1970: G3_01 to G3_09 and G3_T sit once in the parent, while
// G3_10 to G3_12 can repeat here, each set with its own ALIQ_IMP_BASE.
struct TRegistro1975 {
    Money ALIQ_IMP_BASE;
    Money G3_10;
    Money G3_11;
    Money G3_12;
};

struct TRegistro1970 {
    std::string IND_AP;
    Money G3_01;
    Money G3_02;
    Money G3_03;
    Money G3_04;
    Money G3_05;
    Money G3_06;
    Money G3_07;
    Money G3_T;
    Money G3_08;
    Money G3_09;
    RegisterList<TRegistro1975> Registro1975;
};

struct TRegistro1980 {
    std::string IND_AP;
    Money G4_01;
    Money G4_02;
    Money G4_03;
    Money G4_04;
    Money G4_05;
    Money G4_06;
    Money G4_07;
    Money G4_08;
    Money G4_09;
    Money G4_10;
    Money G4_11;
    Money G4_12;
};

// IND_MOV comes from TOpenBlocos and is independent of these lists: filling one does not turn the
// flag to 0, so the caller sets both.
struct TRegistro1001 : TOpenBlocos {
    RegisterList<TRegistro1010> Registro1010;
    RegisterList<TRegistro1100> Registro1100;
    RegisterList<TRegistro1200> Registro1200;
    RegisterList<TRegistro1250> Registro1250;
    RegisterList<TRegistro1300> Registro1300;
    RegisterList<TRegistro1350> Registro1350;
    RegisterList<TRegistro1390> Registro1390;
    RegisterList<TRegistro1400> Registro1400;
    RegisterList<TRegistro1500> Registro1500;
    RegisterList<TRegistro1600> Registro1600;
    RegisterList<TRegistro1601> Registro1601;
    RegisterList<TRegistro1700> Registro1700;
    RegisterList<TRegistro1800> Registro1800;
    RegisterList<TRegistro1900> Registro1900;
    RegisterList<TRegistro1960> Registro1960;
    RegisterList<TRegistro1970> Registro1970;
    RegisterList<TRegistro1980> Registro1980;
};

struct TRegistro1990 {
    int QTD_LIN_1 = 0;
};

class TBloco_1 : public TBlocoEFD {
public:
    TBloco_1();

    TRegistro1001 Registro1001;
    TRegistro1990 Registro1990;

    // Returns the live member, not a copy, so changes made through the reference alter the block
    // itself. Lists without an Add shortcut are reached this way.
    TRegistro1001& GetRegistro1001() { return Registro1001; }
    TRegistro1010& AddRegistro1010() { return Registro1001.Registro1010.New(); }
    void WriteRegistro1001();
    void WriteRegistro1990();

    // The flag reads the other way round from a usual boolean: 0 means there is data.
    bool HasData() const override { return Registro1001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistro1001(); }
    void WriteClosing() override { WriteRegistro1990(); }
    int ClosingCount() const override { return Registro1990.QTD_LIN_1; }
    // Zeroes the count only; the register tree stays as it is.
    void ResetClosingCount() override { Registro1990.QTD_LIN_1 = 0; }
    void ClearRegisters() override;

private:
    // Both templates are only declared here, so they can be instantiated just where their
    // definitions are visible. Being private, they leave callers of the class unaffected.
    template <class R>
    void WriteList(const RegisterList<R>& list);
    template <class R>
    void WriteOne(const R& r);
};

}  // namespace qk::sped::efd
