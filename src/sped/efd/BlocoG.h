/*
 * Declares the register tree of block G and the class that writes it. Callers fill RegistroG001,
 * whose nested lists run from period to movement to document to item, with instalments beside the
 * documents. The overrides at the end give the base class one common way to open, close and count
 * the block.
 */
#pragma once
// Block G of the EFD ICMS/IPI file: the control of ICMS credits on fixed
// assets, by period, movement, instalment and document.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/efd/BlocoEFD.h"

namespace qk::sped::efd {

struct TRegistroG140 {
    std::string NUM_ITEM, COD_ITEM;
    // Numbers start at zero, so a register left unfilled has defined values.
    double QTDE = 0;
    std::string UNID;
    double VL_ICMS_OP_APLICADO = 0, VL_ICMS_ST_APLICADO = 0, VL_ICMS_FRT_APLICADO = 0, VL_ICMS_DIF_APLICADO = 0;
};

struct TRegistroG130 {
    int IND_EMIT = 0;
    std::string COD_PART, COD_MOD, SERIE, NUM_DOC, CHV_NFE_CTE;
    DateTime DT_DOC;
    std::string NUM_DA;
    RegisterList<TRegistroG140> RegistroG140;
};

struct TRegistroG126 {
    DateTime DT_INI, DT_FIN;
    int NUM_PARC = 0;
    Money VL_PARC_PASS, VL_TRIB_OC, VL_TOTAL;
    double IND_PER_SAI = 0;
    Money VL_PARC_APROP;
};

// One asset movement; it owns both its documents and its instalments.
struct TRegistroG125 {
    std::string COD_IND_BEM;
    DateTime DT_MOV;
    TQkTipoMov TIPO_MOV = TQkTipoMov::SI;
    Money VL_IMOB_ICMS_OP, VL_IMOB_ICMS_ST, VL_IMOB_ICMS_FRT, VL_IMOB_ICMS_DIF;
    int NUM_PARC = 0;
    Money VL_PARC_PASS, VL_PARC_APROP;
    RegisterList<TRegistroG130> RegistroG130;
    RegisterList<TRegistroG126> RegistroG126;
};

struct TRegistroG110 {
    DateTime DT_INI, DT_FIN;
    std::string MODO_CIAP;
    Money SALDO_IN_ICMS, SALDO_FN_ICMS, SOM_PARC, VL_TRIB_EXP, VL_TOTAL;
    double IND_PER_SAI = 0;
    Money ICMS_APROP, SOM_ICMS_OC;
    RegisterList<TRegistroG125> RegistroG125;
};

// Adds the periods to the opening fields, so the base part can be written with the shared opening
// rows.
struct TRegistroG001 : TOpenBlocos {
    RegisterList<TRegistroG110> RegistroG110;
};

struct TRegistroG990 {
    int QTD_LIN_G = 0;
};

class TBloco_G : public TBlocoEFD {
public:
    TBloco_G();

    TRegistroG001 RegistroG001;
    TRegistroG990 RegistroG990;

    TRegistroG001& GetRegistroG001() { return RegistroG001; }

    void WriteRegistroG001();
    void WriteRegistroG990();

    // Indicator 0 means that there is data; the list itself is not looked at.
    bool HasData() const override { return RegistroG001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistroG001(); }
    void WriteClosing() override { WriteRegistroG990(); }
    // Meaningful after WriteClosing, which sets it; until then it is 0.
    int ClosingCount() const override { return RegistroG990.QTD_LIN_G; }
    void ResetClosingCount() override { RegistroG990.QTD_LIN_G = 0; }
    void ClearRegisters() override;
};

}  // namespace qk::sped::efd
