/*
 * Turns the in-memory tree of fixed-asset credit registers into the lines of block G. Constant
 * tables give the columns of each register in output order, and gates on some rows tie a column to
 * certain layout versions. WriteRegistroG001 writes the opening line, then walks periods,
 * movements, instalments and documents depth first, so that a child line follows its parent.
 * WriteRegistroG990 has to run after it, because it counts the lines stored so far. The line store
 * and the gates belong to the base class.
 */
#include "sped/efd/BlocoG.h"

#include "sped/efd/Bloco0.h"
#include "sped/efd/LayoutRows.h"

namespace qk::sped::efd {

namespace {

// Child registers of the block; the opening and closing codes reach the base constructor
// separately.
constexpr RegisterType kTypes[] = {{"G110"}, {"G125"}, {"G126"}, {"G130"}, {"G140"}};

template <class R>
using F = Rows<R>;

// True for layout 003 alone, not from it onwards: the three rows gated by it disappear again in
// 004. The context keeps the version as an int, hence the cast.
bool Is003(const LineContext& c) { return c.version == static_cast<int>(TQkVersao::v003); }
constexpr Gate kV014 = &FromVersion<TQkVersao::v014>;

using G110 = TRegistroG110;
// Row order is column order in the line. Layout 003 gives eleven fields; in 004 MODO_CIAP and
// SALDO_FN_ICMS drop out and nine remain.
constexpr FieldRow<G110> kG110[] = {
    F<G110>::Date("DT_INI", &G110::DT_INI),
    F<G110>::Date("DT_FIN", &G110::DT_FIN),
    F<G110>::Txt("MODO_CIAP", &G110::MODO_CIAP, 0, false, &Is003),
    F<G110>::Amt("SALDO_IN_ICMS", &G110::SALDO_IN_ICMS),
    F<G110>::Amt("SALDO_FN_ICMS", &G110::SALDO_FN_ICMS, false, &Is003),
    F<G110>::Amt("SOM_PARC", &G110::SOM_PARC),
    F<G110>::Amt("VL_TRIB_EXP", &G110::VL_TRIB_EXP),
    F<G110>::Amt("VL_TOTAL", &G110::VL_TOTAL),
    F<G110>::Dec("IND_PER_SAI", &G110::IND_PER_SAI, 8),
    F<G110>::Amt("ICMS_APROP", &G110::ICMS_APROP),
    F<G110>::Amt("SOM_ICMS_OC", &G110::SOM_ICMS_OC),
};
using G125 = TRegistroG125;
// Adapter that lets a row write the enum as its two-letter code instead of its number.
std::string Movement(const G125& r) { return QkEFDBlocos::TipoMovToText(r.TIPO_MOV); }
constexpr FieldRow<G125> kG125[] = {
    F<G125>::Txt("COD_IND_BEM", &G125::COD_IND_BEM),
    F<G125>::Date("DT_MOV", &G125::DT_MOV),
    F<G125>::Code("TIPO_MOV", &Movement),
    F<G125>::Amt("VL_IMOB_ICMS_OP", &G125::VL_IMOB_ICMS_OP),
    F<G125>::Amt("VL_IMOB_ICMS_ST", &G125::VL_IMOB_ICMS_ST),
    F<G125>::Amt("VL_IMOB_ICMS_FRT", &G125::VL_IMOB_ICMS_FRT),
    F<G125>::Amt("VL_IMOB_ICMS_DIF", &G125::VL_IMOB_ICMS_DIF),
    F<G125>::Int("NUM_PARC", &G125::NUM_PARC, 3),
    F<G125>::Amt("VL_PARC_PASS", &G125::VL_PARC_PASS),
    F<G125>::Amt("VL_PARC_APROP", &G125::VL_PARC_APROP, false, &Is003),
};
using G126 = TRegistroG126;
// No gates on these rows: the whole register is held back by the version test in
// WriteRegistroG001.
constexpr FieldRow<G126> kG126[] = {
    F<G126>::Date("DT_INI", &G126::DT_INI),           F<G126>::Date("DT_FIN", &G126::DT_FIN),
    F<G126>::Int("NUM_PARC", &G126::NUM_PARC, 3),     F<G126>::Amt("VL_PARC_PASS", &G126::VL_PARC_PASS),
    F<G126>::Amt("VL_TRIB_OC", &G126::VL_TRIB_OC),    F<G126>::Amt("VL_TOTAL", &G126::VL_TOTAL),
    F<G126>::Dec("IND_PER_SAI", &G126::IND_PER_SAI, 8), F<G126>::Amt("VL_PARC_APROP", &G126::VL_PARC_APROP),
};
using G130 = TRegistroG130;
// NUM_DA comes in with layout 014, so earlier lines end at DT_DOC with seven fields.
constexpr FieldRow<G130> kG130[] = {
    F<G130>::Int("IND_EMIT", &G130::IND_EMIT),     F<G130>::Txt("COD_PART", &G130::COD_PART),
    F<G130>::Txt("COD_MOD", &G130::COD_MOD),       F<G130>::Txt("SERIE", &G130::SERIE),
    F<G130>::Txt("NUM_DOC", &G130::NUM_DOC),       F<G130>::Txt("CHV_NFE_CTE", &G130::CHV_NFE_CTE),
    F<G130>::Date("DT_DOC", &G130::DT_DOC),        F<G130>::Txt("NUM_DA", &G130::NUM_DA, 0, false, kV014),
};
using G140 = TRegistroG140;
// Before layout 014 the line holds just NUM_ITEM and COD_ITEM; from 014 the six gated columns
// follow, eight in all.
constexpr FieldRow<G140> kG140[] = {
    F<G140>::Txt("NUM_ITEM", &G140::NUM_ITEM, 3),
    F<G140>::Txt("COD_ITEM", &G140::COD_ITEM),
    F<G140>::Num("QTDE", &G140::QTDE, 2, false, kV014),
    F<G140>::Txt("UNID", &G140::UNID, 0, false, kV014),
    F<G140>::Num("VL_ICMS_OP_APLICADO", &G140::VL_ICMS_OP_APLICADO, 2, false, kV014),
    F<G140>::Num("VL_ICMS_ST_APLICADO", &G140::VL_ICMS_ST_APLICADO, 2, false, kV014),
    F<G140>::Num("VL_ICMS_FRT_APLICADO", &G140::VL_ICMS_FRT_APLICADO, 2, false, kV014),
    F<G140>::Num("VL_ICMS_DIF_APLICADO", &G140::VL_ICMS_DIF_APLICADO, 2, false, kV014),
};
constexpr FieldRow<TRegistroG990> kG990[] = {{"QTD_LIN_G", Kind::Int, &TRegistroG990::QTD_LIN_G}};

}  // namespace

TBloco_G::TBloco_G() : TBlocoEFD("G001", "G990", kTypes) {}

void TBloco_G::WriteRegistroG001() {
    // Comes first because gates_ is read further down to choose the registers.
    TakeGates();
    // The cast to the base type makes the record match the opening rows, which the blocks share.
    Put("G001", static_cast<const TOpenBlocos&>(RegistroG001), kOpeningRows);
    // Any indicator but 0 means a block without data: the opening line stands alone, even if the
    // lists hold registers.
    if (RegistroG001.IND_MOV != 0) return;
    // periods and movements have lines from layout 003, instalments from 004
    const bool periods = FromVersion<TQkVersao::v003>(gates_);
    const bool instalments = FromVersion<TQkVersao::v004>(gates_);
    // Null when no Bloco_0 is attached; the item check below tests for that before using it.
    const TRegistro0200List* items = Bloco_0 != nullptr ? &Bloco_0->Registro0001.Registro0200 : nullptr;
    for (const auto& period : RegistroG001.RegistroG110) {
        if (periods) Put("G110", period, kG110);
        for (const auto& movement : period.RegistroG125) {
            if (periods) Put("G125", movement, kG125);
            // Instalments precede the documents of the same movement, and this loop order is the
            // line order.
            if (instalments)
                for (const auto& x : movement.RegistroG126) Put("G126", x, kG126);
            for (const auto& doc : movement.RegistroG130) {
                Put("G130", doc, kG130);
                for (const auto& item : doc.RegistroG140) {
                    // A missing item list fails the check just as an unknown code does. The line
                    // below is still put afterwards.
                    CheckFmt(items != nullptr && items->ContainsItem(item.COD_ITEM),
                             "(G-G140) ITENS: O código do item \"%s\" não existe no registro 0200!", {item.COD_ITEM});
                    Put("G140", item, kG140);
                }
            }
        }
    }
}

void TBloco_G::WriteRegistroG990() {
    // The closing line counts itself but is not stored yet, hence the 1: nine stored lines give
    // 10.
    RegistroG990.QTD_LIN_G = StoredLines() + 1;
    Write("G990", RegistroG990, kG990);
}

void TBloco_G::ClearRegisters() {
    // The base state goes too, so lines of an earlier run do not enter the next count.
    TBlocoEFD::ClearRegisters();
    RegistroG001 = TRegistroG001{};
    RegistroG990 = TRegistroG990{};
}

}  // namespace qk::sped::efd
