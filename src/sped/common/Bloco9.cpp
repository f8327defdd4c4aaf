/*
 * Writes the lines of block 9 from its registers and row tables, counting the block's own lines on
 * the way. The 9001 and 9900 lines must be written before 9990, whose count they build up.
 */
#include "sped/common/Bloco9.h"

#include "sped/common/Layout.h"

namespace qk::sped {

namespace {

// None of these rows has a gate, so the empty context given to BuildLine leaves no field out.
constexpr FieldRow<TRegistro9001> k9001[] = {{"IND_MOV", Kind::Int, &TRegistro9001::IND_MOV}};
constexpr FieldRow<TRegistro9900> k9900[] = {{"REG_BLC", Kind::Txt, &TRegistro9900::REG_BLC},
                                             {"QTD_REG_BLC", Kind::Int, &TRegistro9900::QTD_REG_BLC}};
constexpr FieldRow<TRegistro9990> k9990[] = {{"QTD_LIN_9", Kind::Int, &TRegistro9990::QTD_LIN_9}};
constexpr FieldRow<TRegistro9999> k9999[] = {{"QTD_LIN", Kind::Int, &TRegistro9999::QTD_LIN}};

}  // namespace

void TBloco_9::WriteRegistro9001() {
    AddLine(BuildLine(*this, "9001", Registro9001, k9001, {}), true);
    ++Registro9990.QTD_LIN_9;
}

// Call it once per file, as each call adds to the count. With 30 entries it reaches 1 + 30 + 2 =
// 33.
void TBloco_9::WriteRegistro9900() {
    for (const TRegistro9900& entry : Registro9900) AddLine(BuildLine(*this, "9900", entry, k9900, {}), true);
    // and the 9990 and 9999 lines that follow
    Registro9990.QTD_LIN_9 += Registro9900.Count() + 2;
}

void TBloco_9::WriteRegistro9990() { AddLine(BuildLine(*this, "9990", Registro9990, k9990, {}), true); }
void TBloco_9::WriteRegistro9999() { AddLine(BuildLine(*this, "9999", Registro9999, k9999, {}), true); }

// The counts must return to zero, or the next file's would start from this one's.
void TBloco_9::ClearRegisters() {
    TQkSPED::ClearRegisters();
    Registro9001 = {};
    Registro9900.Clear();
    Registro9990 = {};
    Registro9999 = {};
}

}  // namespace qk::sped
