/*
 * Writes block H, the inventories with their items and the complements of each item. Column tables
 * describe the lines, and gates depend on layout version, period dates and company profile.
 * WriteRegistroH001 writes the opening and walks the tree, deciding once which complement
 * registers are due. WriteRegistroH990 must follow it, since it counts the stored lines.
 */
#include "sped/efd/BlocoH.h"

#include <stdexcept>

#include "sped/efd/Bloco0.h"

namespace qk::sped::efd {

namespace {

constexpr RegisterType kTypes[] = {{"H005"}, {"H010"}, {"H011"}, {"H020"}, {"H030"}};

const DateTime k2012_07 = DateTime::FromDate(2012, 7, 1);
const DateTime k2015 = DateTime::FromDate(2015, 1, 1);

// Layout test shared by the two reason gates and by the tax complements.
bool Layout005(const LineContext& c) { return c.version >= static_cast<int>(TQkVersao::v005); }
// The reason of the inventory: from layout 005 in periods ending from July
// 2012; before 005 only for profile D, always "05".
bool WithReason(const LineContext& c) { return Layout005(c) && c.DT_FIN >= k2012_07; }
// Exact opposite of WithReason on the layout, so a line never carries MOT_INV twice.
bool ProfileDReason(const LineContext& c) { return !Layout005(c) && c.profileD; }
// Looks at the start of the period, whereas WithReason looks at its end.
bool From2015(const LineContext& c) { return c.DT_INI >= k2015; }

std::string Reason(const TRegistroH005& r) {
    const int i = static_cast<int>(r.MOT_INV);
    // Ordinals 0 to 5 become "01" to "06", so m03, ordinal 2, gives "03". A value outside the enum
    // falls back to "01".
    return i >= 0 && i < 6 ? "0" + std::to_string(i + 1) : "01";
}

// MOT_INV has two rows with exclusive gates: one takes the code from the register, the other
// writes a fixed text and reads no member. When neither gate holds, the field is left out.
constexpr FieldRow<TRegistroH005> kH005[] = {
    {"DT_INV", Kind::Date, &TRegistroH005::DT_INV, 0, 0, true},
    {"VL_INV", Kind::Num, &TRegistroH005::VL_INV, 0, 2},
    {"MOT_INV", Kind::Code, &Reason, 0, 0, false, &WithReason},
    {"MOT_INV", Kind::Lit, {}, 0, 0, false, &ProfileDReason, "05"},
};
// QTD has three decimal places and VL_UNIT six, while the item value has two. VL_ITEM_IR ends the
// line for periods starting in 2015 or later.
constexpr FieldRow<TRegistroH010> kH010[] = {
    {"COD_ITEM", Kind::Txt, &TRegistroH010::COD_ITEM},
    {"UNID", Kind::Txt, &TRegistroH010::UNID},
    {"QTD", Kind::Dec, &TRegistroH010::QTD, 0, 3},
    {"VL_UNIT", Kind::Dec, &TRegistroH010::VL_UNIT, 0, 6},
    {"VL_ITEM", Kind::Num, &TRegistroH010::VL_ITEM, 0, 2},
    {"IND_PROP", Kind::Int, &TRegistroH010::IND_PROP},
    {"COD_PART", Kind::Txt, &TRegistroH010::COD_PART},
    {"TXT_COMPL", Kind::Txt, &TRegistroH010::TXT_COMPL},
    {"COD_CTA", Kind::Txt, &TRegistroH010::COD_CTA},
    {"VL_ITEM_IR", Kind::Num, &TRegistroH010::VL_ITEM_IR, 0, 2, false, &From2015},
};
constexpr FieldRow<TRegistroH011> kH011[] = {{"TEXTO", Kind::Txt, &TRegistroH011::TEXTO}};
constexpr FieldRow<TRegistroH020> kH020[] = {
    {"CST_ICMS", Kind::Txt, &TRegistroH020::CST_ICMS},
    {"BC_ICMS", Kind::Num, &TRegistroH020::BC_ICMS, 0, 2},
    {"VL_ICMS", Kind::Num, &TRegistroH020::VL_ICMS, 0, 2},
};
// These amounts go out with six decimal places, against two in H020.
constexpr FieldRow<TRegistroH030> kH030[] = {
    {"VL_ICMS_OP", Kind::Num, &TRegistroH030::VL_ICMS_OP, 0, 6},
    {"VL_BC_ICMS_ST", Kind::Num, &TRegistroH030::VL_BC_ICMS_ST, 0, 6},
    {"VL_ICMS_ST", Kind::Num, &TRegistroH030::VL_ICMS_ST, 0, 6},
    {"VL_FCP", Kind::Num, &TRegistroH030::VL_FCP, 0, 6},
};
constexpr FieldRow<TRegistroH990> kH990[] = {{"QTD_LIN_H", Kind::Int, &TRegistroH990::QTD_LIN_H}};

}  // namespace

TBloco_H::TBloco_H() : TBlocoEFD("H001", "H990", kTypes) {}

TRegistroH010& TBloco_H::AddRegistroH010() {
    auto& inventories = RegistroH001.RegistroH005;
    // Without this test the index below would be -1 on an empty list.
    if (inventories.Count() == 0)
        throw std::runtime_error("O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!");
    // Items join the inventory added last, so add an H005 first and then its own items.
    return inventories.GetItem(inventories.Count() - 1).RegistroH010.New();
}

void TBloco_H::WriteRegistroH001() {
    Write("H001", static_cast<const TOpenBlocos&>(RegistroH001), kOpeningRows);
    if (RegistroH001.IND_MOV != 0) return;
    // Read once for the whole walk, as the period and layout do not change between lines.
    const LineContext gates = LineGates();
    // Tests the start of the period, not its end: in layout 005, a period from 15 June to 15 July
    // 2012 has the reason in H005 but no complements.
    const bool complements = gates.DT_INI >= k2012_07;
    // H020 and H030 need both the date and layout 005; H011 needs the date alone.
    const bool taxes = complements && Layout005(gates);
    for (const TRegistroH005& inventory : RegistroH001.RegistroH005) {
        Write("H005", inventory, kH005);
        for (const TRegistroH010& item : inventory.RegistroH010) {
            Write("H010", item, kH010);
            if (complements)
                for (const TRegistroH011& c : item.RegistroH011) Write("H011", c, kH011);
            // Held registers that are not due are skipped silently.
            if (taxes) {
                for (const TRegistroH020& c : item.RegistroH020) Write("H020", c, kH020);
                for (const TRegistroH030& c : item.RegistroH030) Write("H030", c, kH030);
            }
        }
    }
}

void TBloco_H::WriteRegistroH990() {
    // Counts the closing line itself: 20 stored lines give 21.
    RegistroH990.QTD_LIN_H = StoredLines() + 1;
    Write("H990", RegistroH990, kH990);
}

void TBloco_H::ClearRegisters() {
    // Empties the base state together with the tree, leaving the block ready for another file.
    TBlocoEFD::ClearRegisters();
    RegistroH001 = TRegistroH001{};
    RegistroH990 = TRegistroH990{};
}

}  // namespace qk::sped::efd
