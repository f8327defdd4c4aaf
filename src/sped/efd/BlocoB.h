/*
 * Keeps the data of block B in memory as a tree rooted in RegistroB001 and fits it to the
 * interface shared by the EFD blocks. A caller fills the lists through GetRegistroB001, and each
 * parent record holds its children by value in a list of its own. The overrides at the end let
 * code that knows only TBlocoEFD ask for data, write the opening and closing, and read or reset
 * the line count. IND_MOV, inherited by the root record, is the single switch that tells whether
 * the block has data.
 */
#pragma once
// Block B of the EFD ICMS/IPI file: the service tax of the Distrito Federal.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/efd/BlocoEFD.h"

namespace qk::sped::efd {

// Has the same fields as TRegistroB035 but is a separate type, so a B020 child cannot be added to
// a B030 by mistake.
struct TRegistroB025 {
    Money VL_CONT_P, VL_BC_ISS_P, ALIQ_ISS, VL_ISS_P, VL_ISNT_ISS_P;
    std::string COD_SERV;
};

// The indicators start at 0, which is also a value a caller may set, so a field left unset cannot
// be told from a chosen 0.
struct TRegistroB020 {
    int IND_OPER = 0, IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    int COD_SIT = 0;
    std::string SER, NUM_DOC, CHV_NFE;
    DateTime DT_DOC;
    std::string COD_MUN_SERV;
    Money VL_CONT, VL_MAT_TERC, VL_SUB, VL_ISNT_ISS, VL_DED_BC, VL_BC_ISS, VL_BC_ISS_RT, VL_ISS_RT, VL_ISS;
    std::string COD_INF_OBS;
    RegisterList<TRegistroB025> RegistroB025;
};

struct TRegistroB035 {
    Money VL_CONT_P, VL_BC_ISS_P, ALIQ_ISS, VL_ISS_P, VL_ISNT_ISS_P;
    std::string COD_SERV;
};

// Covers a range of numbers, from NUM_DOC_INI to NUM_DOC_FIN, where a B020 carries a single
// NUM_DOC.
struct TRegistroB030 {
    std::string COD_MOD, SER, NUM_DOC_INI, NUM_DOC_FIN;
    DateTime DT_DOC;
    Money QTD_CANC, VL_CONT, VL_ISNT_ISS, VL_BC_ISS, VL_ISS;
    std::string COD_INF_OBS;
    RegisterList<TRegistroB035> RegistroB035;
};

struct TRegistroB350 {
    std::string COD_CTD, CTA_ISS, CTA_COSIF;
    Money QTD_OCOR;
    std::string COD_SERV;
    Money VL_CONT, VL_BC_ISS, ALIQ_ISS, VL_ISS;
    std::string COD_INF_OBS;
};

struct TRegistroB420 {
    Money VL_CONT, VL_BC_ISS, ALIQ_ISS, VL_ISNT_ISS, VL_ISS;
    std::string COD_SERV;
};

struct TRegistroB440 {
    int IND_OPER = 0;
    std::string COD_PART;
    Money VL_CONT_RT, VL_BC_ISS_RT, VL_ISS_RT;
};

struct TRegistroB460 {
    // Holds a position, not the code itself: position 3 is the one written "9".
    int IND_DED = 0;  // positions written "0", "1", "2", "9"
    Money VL_DED;
    std::string NUM_PROC;
    int IND_PROC = 0;  // positions written "0", "1", "2", "9"
    std::string PROC, COD_INF_OBS;
    int IND_OBR = 0;  // positions written "0", "1", "2"
};

struct TRegistroB470 {
    Money VL_CONT, VL_MAT_TERC, VL_MAT_PROP, VL_SUB, VL_ISNT, VL_DED_BC, VL_BC_ISS, VL_BC_ISS_RT, VL_ISS, VL_ISS_RT,
        VL_DED, VL_ISS_REC, VL_ISS_ST, VL_ISS_REC_UNI;
};

struct TRegistroB510 {
    std::string IND_PROF, IND_ESC, IND_SOC, CPF, NOME;
};

struct TRegistroB500 {
    Money VL_REC, QTD_PROF, VL_OR;
    RegisterList<TRegistroB510> RegistroB510;
};

struct TRegistroB001 : TOpenBlocos {
    RegisterList<TRegistroB020> RegistroB020;
    RegisterList<TRegistroB030> RegistroB030;
    RegisterList<TRegistroB350> RegistroB350;
    RegisterList<TRegistroB420> RegistroB420;
    RegisterList<TRegistroB440> RegistroB440;
    RegisterList<TRegistroB460> RegistroB460;
    RegisterList<TRegistroB470> RegistroB470;
    RegisterList<TRegistroB500> RegistroB500;
};

struct TRegistroB990 {
    int QTD_LIN_B = 0;
};

class TBloco_B : public TBlocoEFD {
public:
    TBloco_B();

    TRegistroB001 RegistroB001;
    TRegistroB990 RegistroB990;

    TRegistroB001& GetRegistroB001() { return RegistroB001; }
    // The opening line once; the registers below it only for the Distrito Federal.
    void WriteRegistroB001();
    void WriteRegistroB990();

    // Zero means that there is data; it is the flag that decides, not whether the lists hold
    // items.
    bool HasData() const override { return RegistroB001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistroB001(); }
    void WriteClosing() override { WriteRegistroB990(); }
    // Returns the stored field and counts nothing itself.
    int ClosingCount() const override { return RegistroB990.QTD_LIN_B; }
    // Resets the count alone; the records under RegistroB001 stay.
    void ResetClosingCount() override { RegistroB990.QTD_LIN_B = 0; }
    void ClearRegisters() override;
};

}  // namespace qk::sped::efd
