/*
 * Models the assessments as a tree of structs with TRegistroE001 at its root, and declares the
 * block that owns and writes it. Registers with the same fields share one struct through aliases,
 * so the list a record sits in, not its type, tells which register it is. Callers add a parent,
 * then its children, since the Add methods for children work on the parent added last. E300, E500
 * and the deeper levels are filled through the public tree. When the tree is complete, the opening
 * override writes it and the closing override adds the count.
 */
#pragma once
// Block E of the EFD ICMS/IPI file: the month's assessments of ICMS, of ICMS
// withheld per state, of the rate difference and poverty fund, and of IPI.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/efd/BlocoEFD.h"

namespace qk::sped::efd {

// A document behind an adjustment: E113, E240 and E313.
struct TRegistroE113 {
    std::string COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    DateTime DT_DOC;
    // Where CHV_DOCe lands on the line, and whether it is written, depends on the register and,
    // for E113 and E240, on the layout.
    std::string CHV_DOCe, COD_ITEM;
    Money VL_AJ_ITEM;
};
using TRegistroE240 = TRegistroE113;
using TRegistroE313 = TRegistroE113;

// A process or collection document behind an adjustment: E112, E230, E312.
struct TRegistroE112 {
    std::string NUM_DA, NUM_PROC;
    int IND_PROC = 0;  // 0 to 3, any other written 9
    std::string PROC, TXT_COMPL;
};
using TRegistroE230 = TRegistroE112;
using TRegistroE312 = TRegistroE112;

// An adjustment of an assessment, with the processes and documents behind
// it: E111, E220 and E311.
struct TAjusteApuracao {
    // Holds just the shared fields; the child lists are in the derived structs because their
    // register codes differ.
    std::string COD_AJ_APUR, DESCR_COMPL_AJ;
    Money VL_AJ_APUR;
};
struct TRegistroE111 : TAjusteApuracao {
    RegisterList<TRegistroE112> RegistroE112;
    RegisterList<TRegistroE113> RegistroE113;
};
struct TRegistroE220 : TAjusteApuracao {
    RegisterList<TRegistroE230> RegistroE230;
    RegisterList<TRegistroE240> RegistroE240;
};
struct TRegistroE311 : TAjusteApuracao {
    RegisterList<TRegistroE312> RegistroE312;
    RegisterList<TRegistroE313> RegistroE313;
};

struct TRegistroE115 {
    std::string COD_INF_ADIC;
    Money VL_INF_ADIC;
    std::string DESCR_COMPL_AJ;
};

// An obligation to pay: E116, E250 and E316.
struct TRegistroE116 {
    std::string COD_OR;
    Money VL_OR;
    DateTime DT_VCTO;
    std::string COD_REC, NUM_PROC;
    int IND_PROC = 0;  // 0 to 3, 4 "9", 5 none
    // MES_REF may be filled under any layout, but E116 and E250 write it only from layout 004.
    std::string PROC, TXT_COMPL, MES_REF;
};
using TRegistroE250 = TRegistroE116;
using TRegistroE316 = TRegistroE116;

// The amounts are independent members: changing an adjustment in the list does not update the
// totals.
struct TRegistroE110 {
    Money VL_TOT_DEBITOS, VL_AJ_DEBITOS, VL_TOT_AJ_DEBITOS, VL_ESTORNOS_CRED, VL_TOT_CREDITOS, VL_AJ_CREDITOS,
        VL_TOT_AJ_CREDITOS, VL_ESTORNOS_DEB, VL_SLD_CREDOR_ANT, VL_SLD_APURADO, VL_TOT_DED, VL_ICMS_RECOLHER,
        VL_SLD_CREDOR_TRANSPORTAR, DEB_ESP;
    RegisterList<TRegistroE111> RegistroE111;
    RegisterList<TRegistroE115> RegistroE115;
    RegisterList<TRegistroE116> RegistroE116;
};

struct TRegistroE100 {
    DateTime DT_INI, DT_FIN;
    // Held by value, so a period has exactly one E110.
    TRegistroE110 RegistroE110;
};

struct TRegistroE210 {
    int IND_MOV_ST = 0;
    Money VL_SLD_CRED_ANT_ST, VL_DEVOL_ST, VL_RESSARC_ST, VL_OUT_CRED_ST, VL_AJ_CREDITOS_ST, VL_RETENCAO_ST,
        VL_OUT_DEB_ST, VL_AJ_DEBITOS_ST, VL_SLD_DEV_ANT_ST, VL_DEDUCOES_ST, VL_ICMS_RECOL_ST,
        VL_SLD_CRED_ST_TRANSPORTAR, DEB_ESP_ST;
    RegisterList<TRegistroE220> RegistroE220;
    RegisterList<TRegistroE250> RegistroE250;
};

struct TRegistroE200 {
    std::string UF;
    DateTime DT_INI, DT_FIN;
    RegisterList<TRegistroE210> RegistroE210;
};

// Holds the fields of both forms of the register. VL_RECOL and VL_SLD_CRED_TRANSPORTAR are written
// for periods ending by 2016, VL_RECOL_DIFAL, VL_SLD_CRED_TRANSPORTAR_DIFAL and their FCP
// counterparts for later ones. Filling the wrong set is silent: those amounts do not appear.
struct TRegistroE310 {
    int IND_MOV_FCP_DIFAL = 0;
    Money VL_SLD_CRED_ANT_DIFAL, VL_TOT_DEBITOS_DIFAL, VL_OUT_DEB_DIFAL, VL_TOT_DEB_FCP, VL_TOT_CREDITOS_DIFAL,
        VL_TOT_CRED_FCP, VL_OUT_CRED_DIFAL, VL_SLD_DEV_ANT_DIFAL, VL_DEDUCOES_DIFAL, VL_RECOL,
        VL_SLD_CRED_TRANSPORTAR, DEB_ESP_DIFAL, VL_SLD_DEV_ANT_FCP, VL_RECOL_DIFAL, VL_SLD_CRED_TRANSPORTAR_DIFAL,
        VL_SLD_CRED_ANT_FCP, VL_RECOL_FCP, VL_SLD_CRED_TRANSPORTAR_FCP, VL_OUT_CRED_FCP, VL_OUT_DEB_FCP,
        VL_DEDUCOES_FCP, DEB_ESP_FCP;
    RegisterList<TRegistroE311> RegistroE311;
    RegisterList<TRegistroE316> RegistroE316;
};

struct TRegistroE300 {
    std::string UF;
    DateTime DT_INI, DT_FIN;
    RegisterList<TRegistroE310> RegistroE310;
};

struct TRegistroE510 {
    std::string CFOP, CST_IPI;
    Money VL_CONT_IPI, VL_BC_IPI, VL_IPI;
};

struct TRegistroE531 {
    std::string COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    DateTime DT_DOC;
    std::string COD_ITEM;
    Money VL_AJ_ITEM;
    std::string CHV_NFE;
};

struct TRegistroE530 {
    int IND_AJ = 0;
    Money VL_AJ;
    std::string COD_AJ;
    int IND_DOC = 0;  // 0 to 3, any other written 9
    std::string NUM_DOC, DESCR_AJ;
    RegisterList<TRegistroE531> RegistroE531;
};

struct TRegistroE520 {
    Money VL_SD_ANT_IPI, VL_DEB_IPI, VL_CRED_IPI, VL_OD_IPI, VL_OC_IPI, VL_SC_IPI, VL_SD_IPI;
    RegisterList<TRegistroE530> RegistroE530;
};

struct TRegistroE500 {
    int IND_APUR = 0;
    DateTime DT_INI, DT_FIN;
    RegisterList<TRegistroE510> RegistroE510;
    RegisterList<TRegistroE520> RegistroE520;
};

// The lists are written in this order, whatever the order in which the caller filled them.
struct TRegistroE001 : TOpenBlocos {
    RegisterList<TRegistroE100> RegistroE100;
    RegisterList<TRegistroE200> RegistroE200;
    RegisterList<TRegistroE300> RegistroE300;
    RegisterList<TRegistroE500> RegistroE500;
};

struct TRegistroE990 {
    int QTD_LIN_E = 0;
};

class TBloco_E : public TBlocoEFD {
public:
    TBloco_E();

    TRegistroE001 RegistroE001;
    TRegistroE990 RegistroE990;

    TRegistroE001& GetRegistroE001() { return RegistroE001; }
    // The new E100 becomes the one GetRegistroE110 and AddRegistroE116 work on, so finish one
    // period before adding the next.
    TRegistroE100& AddRegistroE100() { return RegistroE001.RegistroE100.New(); }
    // The E110 of the E100 added last; without one the list's index error.
    TRegistroE110& GetRegistroE110();
    TRegistroE116& AddRegistroE116();
    TRegistroE200& AddRegistroE200() { return RegistroE001.RegistroE200.New(); }
    TRegistroE210& AddRegistroE210();

    void WriteRegistroE001();
    void WriteRegistroE990();

    // Tests the flag alone: 0 is true even with empty lists.
    bool HasData() const override { return RegistroE001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistroE001(); }
    // Must follow WriteOpening, because the count is taken from the lines stored so far.
    void WriteClosing() override { WriteRegistroE990(); }
    int ClosingCount() const override { return RegistroE990.QTD_LIN_E; }
    void ResetClosingCount() override { RegistroE990.QTD_LIN_E = 0; }
    void ClearRegisters() override;
};

// Refers to the block without owning it, so the block must live longer. The hooks themselves are
// kept in the block.
class TEventsBloco_E {
public:
    explicit TEventsBloco_E(TBloco_E& block) : block_(block) {}
    QK_EFD_FAMILY(E990)

private:
    TBloco_E& block_;
};

}  // namespace qk::sped::efd
