/*
 * Declares the inventory registers and the class that writes them. The tree runs from inventory to
 * item to the item's complements, and can be filled through the lists or the two Add methods. The
 * overrides let the base class open, close and count the block.
 */
#pragma once
// Block H of the EFD ICMS/IPI file: the stock inventories and their items.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/efd/BlocoEFD.h"

namespace qk::sped::efd {

// Order matters: the written code is the ordinal plus one.
enum class TQkMotivoInventario { m01, m02, m03, m04, m05, m06 };

struct TRegistroH011 {
    std::string TEXTO;
};

struct TRegistroH020 {
    std::string CST_ICMS;
    Money BC_ICMS, VL_ICMS;
};

struct TRegistroH030 {
    Money VL_ICMS_OP, VL_BC_ICMS_ST, VL_ICMS_ST, VL_FCP;
};

// The three lists are complements, written right after their item when the period and layout call
// for them.
struct TRegistroH010 {
    std::string COD_ITEM, UNID;
    double QTD = 0, VL_UNIT = 0;
    Money VL_ITEM;
    int IND_PROP = 0;
    std::string COD_PART, TXT_COMPL, COD_CTA;
    double VL_ITEM_IR = 0;
    RegisterList<TRegistroH011> RegistroH011;
    RegisterList<TRegistroH020> RegistroH020;
    RegisterList<TRegistroH030> RegistroH030;
};

struct TRegistroH005 {
    DateTime DT_INV;
    Money VL_INV;
    // Starts at the first reason, written as "01".
    TQkMotivoInventario MOT_INV = TQkMotivoInventario::m01;
    RegisterList<TRegistroH010> RegistroH010;
};

struct TRegistroH001 : TOpenBlocos {
    RegisterList<TRegistroH005> RegistroH005;
};

struct TRegistroH990 {
    int QTD_LIN_H = 0;
};

class TBloco_H : public TBlocoEFD {
public:
    TBloco_H();

    TRegistroH001 RegistroH001;
    TRegistroH990 RegistroH990;

    TRegistroH001& GetRegistroH001() { return RegistroH001; }
    // Makes the new inventory the parent of items that AddRegistroH010 adds next.
    TRegistroH005& AddRegistroH005() { return RegistroH001.RegistroH005.New(); }
    // An item of the inventory added last.
    TRegistroH010& AddRegistroH010();

    void WriteRegistroH001();
    void WriteRegistroH990();

    // Follows the indicator alone, so an inventory added under another indicator is not written.
    bool HasData() const override { return RegistroH001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistroH001(); }
    void WriteClosing() override { WriteRegistroH990(); }
    // Holds 0 until WriteClosing has run.
    int ClosingCount() const override { return RegistroH990.QTD_LIN_H; }
    void ResetClosingCount() override { RegistroH990.QTD_LIN_H = 0; }
    void ClearRegisters() override;
};

}  // namespace qk::sped::efd
