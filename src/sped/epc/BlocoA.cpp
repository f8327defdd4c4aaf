/*
 * Turns the tree of service documents under A001 into text lines, establishment by establishment,
 * with each A100 followed by its A110, A111, A120 and A170 lines. The constant tables list the
 * fields of each register in the order they are written, and small functions turn enumerations
 * into codes. WriteRegistroA001 walks the tree, and WriteDocuments does the work below an A010,
 * emptying the document list at its end.
 */
#include "sped/epc/BlocoA.h"

#include "sped/common/LayoutRows.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

// These match the codes written below one for one, so a register added to the writing code belongs
// here too. The opening and closing codes go to the base class separately.
constexpr RegisterType kTypes[] = {{"A010"}, {"A100"}, {"A110"}, {"A111"}, {"A120"}, {"A170"}};

constexpr FieldRow<TRegistroA010> kA010[] = {Rows<TRegistroA010>::Txt("CNPJ", &TRegistroA010::CNPJ, 14, true)};

// Only a regular and a cancelled document are told apart.
std::string CodSit(const TRegistroA100& r) {
    // A situation other than s00 and s02 gives an empty field and no error.
    return r.COD_SIT == TQkCodSit::s00 ? "00" : r.COD_SIT == TQkCodSit::s02 ? "02" : "";
}
std::string IndPgto(const TRegistroA100& r) {
    // The cancelled branch of WriteDocuments relies on the default case: pgNenhum falls there and
    // leaves the field empty.
    switch (r.IND_PGTO) {
        case TQkIndPgto::pg0: return "0";
        case TQkIndPgto::pg1: return "1";
        case TQkIndPgto::pg9: return "9";
        default: return {};
    }
}
using A100 = Rows<TRegistroA100>;
// Row order is field order in the line. The table for cancelled documents is derived from this
// one, so a field added here reaches both.
constexpr FieldRow<TRegistroA100> kA100[] = {
    A100::Code("IND_OPER", &rows::Flag<TRegistroA100, &TRegistroA100::IND_OPER>),
    A100::Code("IND_EMIT", &rows::Flag<TRegistroA100, &TRegistroA100::IND_EMIT>),
    A100::Txt("COD_PART", &TRegistroA100::COD_PART),
    A100::Code("COD_SIT", &CodSit),
    A100::Txt("SER", &TRegistroA100::SER),
    A100::Txt("SUB", &TRegistroA100::SUB),
    A100::Txt("NUM_DOC", &TRegistroA100::NUM_DOC),
    A100::Txt("CHV_NFSE", &TRegistroA100::CHV_NFSE),
    A100::Date("DT_DOC", &TRegistroA100::DT_DOC),
    A100::Date("DT_EXE_SERV", &TRegistroA100::DT_EXE_SERV),
    A100::Amt("VL_DOC", &TRegistroA100::VL_DOC),
    A100::Code("IND_PGTO", &IndPgto),
    A100::Amt("VL_DESC", &TRegistroA100::VL_DESC),
    A100::Amt("VL_BC_PIS", &TRegistroA100::VL_BC_PIS),
    A100::Amt("VL_PIS", &TRegistroA100::VL_PIS),
    A100::Amt("VL_BC_COFINS", &TRegistroA100::VL_BC_COFINS),
    A100::Amt("VL_COFINS", &TRegistroA100::VL_COFINS),
    A100::Amt("VL_PIS_RET", &TRegistroA100::VL_PIS_RET),
    A100::Amt("VL_COFINS_RET", &TRegistroA100::VL_COFINS_RET),
    A100::Amt("VL_ISS", &TRegistroA100::VL_ISS),
};
// A cancelled document's zero amounts are empty fields.
constexpr auto kA100Cancelled = NullableAmounts(kA100);

constexpr FieldRow<TRegistroA110> kA110[] = {
    Rows<TRegistroA110>::Txt("COD_INF", &TRegistroA110::COD_INF),
    Rows<TRegistroA110>::Txt("TXT_COMPL", &TRegistroA110::TXT_COMPL),
};
using A120 = Rows<TRegistroA120>;
constexpr FieldRow<TRegistroA120> kA120[] = {
    A120::Amt("VL_TOT_SERV", &TRegistroA120::VL_TOT_SERV),
    A120::Amt("VL_BC_PIS", &TRegistroA120::VL_BC_PIS),
    A120::Amt("VL_PIS_IMP", &TRegistroA120::VL_PIS_IMP),
    A120::Date("DT_PAG_PIS", &TRegistroA120::DT_PAG_PIS),
    A120::Amt("VL_BC_COFINS", &TRegistroA120::VL_BC_COFINS),
    A120::Amt("VL_COFINS_IMP", &TRegistroA120::VL_COFINS_IMP),
    A120::Date("DT_PAG_COFINS", &TRegistroA120::DT_PAG_COFINS),
    A120::Code("LOC_EXE_SERV", &rows::Flag<TRegistroA120, &TRegistroA120::LOC_EXE_SERV>),
};
std::string IndOrigCred(const TRegistroA170& r) { return FormatIndOrigCred(r.IND_ORIG_CRED); }
using A170 = Rows<TRegistroA170>;
constexpr FieldRow<TRegistroA170> kA170[] = {
    A170::Int("NUM_ITEM", &TRegistroA170::NUM_ITEM),
    A170::Txt("COD_ITEM", &TRegistroA170::COD_ITEM),
    A170::Txt("DESCR_COMPL", &TRegistroA170::DESCR_COMPL),
    A170::Amt("VL_ITEM", &TRegistroA170::VL_ITEM),
    A170::Amt("VL_DESC", &TRegistroA170::VL_DESC),
    A170::Code("NAT_BC_CRED", &rows::NatBcCredOf<TRegistroA170>),
    A170::Code("IND_ORIG_CRED", &IndOrigCred),
    A170::Code("CST_PIS", &rows::CstPis<TRegistroA170>),
    A170::Amt("VL_BC_PIS", &TRegistroA170::VL_BC_PIS),
    A170::Num("ALIQ_PIS", &TRegistroA170::ALIQ_PIS, 4),
    A170::Amt("VL_PIS", &TRegistroA170::VL_PIS),
    A170::Code("CST_COFINS", &rows::CstCofins<TRegistroA170>),
    A170::Amt("VL_BC_COFINS", &TRegistroA170::VL_BC_COFINS),
    A170::Num("ALIQ_COFINS", &TRegistroA170::ALIQ_COFINS, 4),
    A170::Amt("VL_COFINS", &TRegistroA170::VL_COFINS),
    A170::Txt("COD_CTA", &TRegistroA170::COD_CTA),
    A170::Txt("COD_CCUS", &TRegistroA170::COD_CCUS),
};

}  // namespace

TBloco_A::TBloco_A() : TBlocoArvoreEPC("A001", "A990", kTypes) {}

void TBloco_A::WriteRegistroA001() {
    WriteTree([this](TRegistroA001& r) {
        // The inner lambda is the only step that belongs to this block: it hands each
        // establishment to WriteDocuments.
        WriteEstablishments(r.RegistroA010, "A010", std::span(kA010), [this](TRegistroA010& e) { WriteDocuments(e); });
    });
}

void TBloco_A::WriteDocuments(TRegistroA010& e) {
    for (TRegistroA100& d : e.RegistroA100) {
        // The document in the tree is changed, not a copy, so a key or date filled in by the
        // caller is gone after this pass.
        if (d.COD_SIT == TQkCodSit::s02) {
            // a cancelled document keeps no key, dates or payment
            d.CHV_NFSE.clear();
            d.DT_DOC = DateTime();
            d.DT_EXE_SERV = DateTime();
            d.IND_PGTO = TQkIndPgto::pgNenhum;
            // Only zeros differ between the two tables: a VL_DOC of 0 is an empty field here,
            // while a nonzero amount is still written.
            Put("A100", d, std::span(kA100Cancelled));
        } else {
            Put("A100", d, std::span(kA100));
        }
        // Children are written for cancelled documents as well. They must come right after their
        // A100, since a line belongs to its parent by position alone.
        for (const TRegistroA110& r : d.RegistroA110) Put("A110", r, kA110);
        for (const TRegistroA111& r : d.RegistroA111) Put("A111", r, rows::kProcess);
        for (const TRegistroA120& r : d.RegistroA120) Put("A120", r, kA120);
        for (const TRegistroA170& r : d.RegistroA170) Put("A170", r, kA170);
    }
    // written documents are freed: a later pass writes only new ones
    e.RegistroA100.Clear();
}

}  // namespace qk::sped::epc
