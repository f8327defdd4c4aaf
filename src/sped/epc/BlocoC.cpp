/*
 * Writes the goods, consumer sale, utility and coupon documents of each establishment as the lines
 * of block C. Constant tables describe the fields of each register, and registers that come in a
 * PIS/Pasep and Cofins pair share one template table, with field names picked by the CST type.
 * WriteRegistroC001 reaches WriteChildren for each C010, which writes the lists in ascending code
 * order and passes on to WriteConsumerSales and WriteServices. Each list is cleared after it is
 * written, so the block can be filled and written in passes. Four item registers can pass through
 * a caller's hook before their line is built.
 */
#include "sped/epc/BlocoC.h"

#include <array>
#include <type_traits>
#include <utility>

#include "platform/text/Strings.h"
#include "sped/common/LayoutRows.h"
#include "sped/common/SpedValidation.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

// Each code written below stands in this list, including those of registers that borrow another's
// layout, such as C188 or C890. A new register has to be added both here and in the method that
// writes it.
constexpr RegisterType kTypes[] = {
    {"C010"}, {"C100"}, {"C110"}, {"C111"}, {"C120"}, {"C170"}, {"C175"}, {"C180"}, {"C181"}, {"C185"},
    {"C188"}, {"C190"}, {"C191"}, {"C195"}, {"C198"}, {"C199"}, {"C380"}, {"C381"}, {"C385"}, {"C395"},
    {"C396"}, {"C400"}, {"C405"}, {"C481"}, {"C485"}, {"C489"}, {"C490"}, {"C491"}, {"C495"}, {"C499"},
    {"C500"}, {"C501"}, {"C505"}, {"C509"}, {"C600"}, {"C601"}, {"C605"}, {"C609"}, {"C860"}, {"C870"},
    {"C880"}, {"C890"},
};

template <class R>
using RowsOf = Rows<R>;

// The field counts from one while the member counts from zero: 0 becomes "1" and 1 becomes "2". A
// value outside that range also becomes "1".
std::string IndEscri(const TRegistroC010& r) { return r.IND_ESCRI == 1 ? "2" : "1"; }
constexpr FieldRow<TRegistroC010> kC010[] = {
    RowsOf<TRegistroC010>::Txt("CNPJ", &TRegistroC010::CNPJ, 14, true),
    RowsOf<TRegistroC010>::Code("IND_ESCRI", &IndEscri),
};

std::string IndOper(const TRegistroC100& r) { return FormatIndOper(r.IND_OPER); }
// Anything but 1, even a value out of range, is written as "0", so the field is never empty.
std::string IndEmit(const TRegistroC100& r) { return r.IND_EMIT == 1 ? "1" : "0"; }
std::string CodSit(const TRegistroC100& r) { return FormatCodSit(r.COD_SIT); }
// "Other" before the 2012-07 layout, "no payment" from it on.
std::string IndPgto(const TRegistroC100& r, const char* third) {
    // Only pg9 depends on the period: its code is passed in by the two wrappers below, "2" or "9".
    // A value not listed, such as pgNenhum, leaves the field empty.
    switch (r.IND_PGTO) {
        case TQkIndPgto::pg0: return "0";
        case TQkIndPgto::pg1: return "1";
        case TQkIndPgto::pg9: return third;
        default: return {};
    }
}
std::string IndPgtoFrom2012(const TRegistroC100& r) { return IndPgto(r, "2"); }
std::string IndPgtoBefore2012(const TRegistroC100& r) { return IndPgto(r, "9"); }
std::string IndFrt(const TRegistroC100& r) { return FormatIndFrt(r.IND_FRT); }

using C100 = RowsOf<TRegistroC100>;
// The fields a void document keeps; the others are written empty.
constexpr FieldRow<TRegistroC100> kC100Head[] = {
    C100::Code("IND_OPER", &IndOper),
    C100::Code("IND_EMIT", &IndEmit),
    C100::Txt("COD_PART", &TRegistroC100::COD_PART),
    C100::Txt("COD_MOD", &TRegistroC100::COD_MOD),
    C100::Code("COD_SIT", &CodSit),
    C100::Txt("SER", &TRegistroC100::SER),
    C100::Txt("NUM_DOC", &TRegistroC100::NUM_DOC),
    C100::Txt("CHV_NFE", &TRegistroC100::CHV_NFE),
};
// The number of fields the tail puts in a line, not its number of rows. The table has 21 rows, but
// the two IND_PGTO rows exclude each other, which leaves 20. WriteC100 adds this many delimiters
// for a void document, so a field added to the tail must be counted here too.
constexpr int kC100TailFields = 20;
// The gates of the two IND_PGTO rows split time at 1 July 2012 with no gap and no overlap, so one
// of them applies to a given period. If both or neither held, all later fields would shift by one
// place.
constexpr FieldRow<TRegistroC100> kC100Tail[] = {
    C100::Date("DT_DOC", &TRegistroC100::DT_DOC),
    C100::Date("DT_E_S", &TRegistroC100::DT_E_S),
    C100::Amt("VL_DOC", &TRegistroC100::VL_DOC),
    C100::Code("IND_PGTO", &IndPgtoFrom2012, false, &StartsFrom<2012, 7, 1>),
    C100::Code("IND_PGTO", &IndPgtoBefore2012, false, &StartsBefore<2012, 7, 1>),
    C100::Amt("VL_DESC", &TRegistroC100::VL_DESC),
    C100::Amt("VL_ABAT_NT", &TRegistroC100::VL_ABAT_NT),
    C100::Amt("VL_MERC", &TRegistroC100::VL_MERC),
    C100::Code("IND_FRT", &IndFrt),
    C100::Amt("VL_FRT", &TRegistroC100::VL_FRT),
    C100::Amt("VL_SEG", &TRegistroC100::VL_SEG),
    C100::Amt("VL_OUT_DA", &TRegistroC100::VL_OUT_DA),
    C100::Amt("VL_BC_ICMS", &TRegistroC100::VL_BC_ICMS),
    C100::Amt("VL_ICMS", &TRegistroC100::VL_ICMS),
    C100::Amt("VL_BC_ICMS_ST", &TRegistroC100::VL_BC_ICMS_ST),
    C100::Amt("VL_ICMS_ST", &TRegistroC100::VL_ICMS_ST),
    C100::Amt("VL_IPI", &TRegistroC100::VL_IPI),
    C100::Amt("VL_PIS", &TRegistroC100::VL_PIS),
    C100::Amt("VL_COFINS", &TRegistroC100::VL_COFINS),
    C100::Amt("VL_PIS_ST", &TRegistroC100::VL_PIS_ST),
    C100::Amt("VL_COFINS_ST", &TRegistroC100::VL_COFINS_ST),
};

constexpr FieldRow<TRegistroC110> kC110[] = {
    RowsOf<TRegistroC110>::Txt("COD_INF", &TRegistroC110::COD_INF),
    RowsOf<TRegistroC110>::Txt("TXT_COMPL", &TRegistroC110::TXT_COMPL),
};
std::string CodDocImp(const TRegistroC120& r) { return r.COD_DOC_IMP == 1 ? "1" : "0"; }
// An absent drawback act stays empty: twenty zeros would name one.
constexpr FieldRow<TRegistroC120> kC120[] = {
    RowsOf<TRegistroC120>::Code("COD_DOC_IMP", &CodDocImp),
    RowsOf<TRegistroC120>::Txt("NUM_DOC__IMP", &TRegistroC120::NUM_DOC__IMP),
    RowsOf<TRegistroC120>::Amt("PIS_IMP", &TRegistroC120::PIS_IMP),
    RowsOf<TRegistroC120>::Amt("COFINS_IMP", &TRegistroC120::COFINS_IMP),
    RowsOf<TRegistroC120>::Txt("NUM_ACDRAW", &TRegistroC120::NUM_ACDRAW, 20, true),
};

using C170 = RowsOf<TRegistroC170>;
std::string MovC170(const TRegistroC170& r) { return r.IND_MOV == 1 ? "1" : "0"; }
std::string CstIcms(const TRegistroC170& r) { return FormatCstIcms(r.CST_ICMS); }
// Here the field can be empty: a value other than 0 and 1 means no period is given, unlike IND_MOV
// above, which falls back to "0".
std::string IndApur(const TRegistroC170& r) { return r.IND_APUR == 0 ? "0" : r.IND_APUR == 1 ? "1" : ""; }
std::string CstIpi(const TRegistroC170& r) { return FormatCstIpi(r.CST_IPI); }
// The rows in braces name their kind directly, and their last number is the count of decimals: 5
// for the quantity, 4 for rates, 3 for quantity bases and 2 for values. The three IPI amounts
// carry a final true, which lets a zero be written as an empty field.
constexpr FieldRow<TRegistroC170> kC170[] = {
    C170::Txt("NUM_ITEM", &TRegistroC170::NUM_ITEM),
    C170::Txt("COD_ITEM", &TRegistroC170::COD_ITEM),
    C170::Txt("DESCR_COMPL", &TRegistroC170::DESCR_COMPL),
    {"QTD", Kind::VDec, &TRegistroC170::QTD, 0, 5},
    C170::Txt("UNID", &TRegistroC170::UNID),
    C170::Amt("VL_ITEM", &TRegistroC170::VL_ITEM),
    C170::Amt("VL_DESC", &TRegistroC170::VL_DESC),
    C170::Code("IND_MOV", &MovC170),
    C170::Code("CST_ICMS", &CstIcms),
    C170::Txt("CFOP", &TRegistroC170::CFOP, 4),
    C170::Txt("COD_NAT", &TRegistroC170::COD_NAT),
    C170::Amt("VL_BC_ICMS", &TRegistroC170::VL_BC_ICMS),
    C170::Amt("ALIQ_ICMS", &TRegistroC170::ALIQ_ICMS),
    C170::Amt("VL_ICMS", &TRegistroC170::VL_ICMS),
    C170::Amt("VL_BC_ICMS_ST", &TRegistroC170::VL_BC_ICMS_ST),
    C170::Amt("ALIQ_ST", &TRegistroC170::ALIQ_ST),
    C170::Amt("VL_ICMS_ST", &TRegistroC170::VL_ICMS_ST),
    C170::Code("IND_APUR", &IndApur),
    C170::Code("CST_IPI", &CstIpi),
    C170::Txt("COD_ENQ", &TRegistroC170::COD_ENQ),
    C170::Amt("VL_BC_IPI", &TRegistroC170::VL_BC_IPI, true),
    C170::Amt("ALIQ_IPI", &TRegistroC170::ALIQ_IPI, true),
    C170::Amt("VL_IPI", &TRegistroC170::VL_IPI, true),
    C170::Code("CST_PIS", &rows::CstPis<TRegistroC170>),
    {"VL_BC_PIS", Kind::VDec, &TRegistroC170::VL_BC_PIS, 0, 2},
    {"ALIQ_PIS", Kind::VDec, &TRegistroC170::ALIQ_PIS, 0, 4},
    {"QUANT_BC_PIS", Kind::VDec, &TRegistroC170::QUANT_BC_PIS, 0, 3},
    {"ALIQ_PIS_QUANT", Kind::VDec, &TRegistroC170::ALIQ_PIS_QUANT, 0, 4},
    C170::Amt("VL_PIS", &TRegistroC170::VL_PIS),
    C170::Code("CST_COFINS", &rows::CstCofins<TRegistroC170>),
    {"VL_BC_COFINS", Kind::VDec, &TRegistroC170::VL_BC_COFINS, 0, 2},
    {"ALIQ_COFINS", Kind::VDec, &TRegistroC170::ALIQ_COFINS, 0, 4},
    {"QUANT_BC_COFINS", Kind::VDec, &TRegistroC170::QUANT_BC_COFINS, 0, 3},
    {"ALIQ_COFINS_QUANT", Kind::VDec, &TRegistroC170::ALIQ_COFINS_QUANT, 0, 4},
    C170::Amt("VL_COFINS", &TRegistroC170::VL_COFINS),
    C170::Txt("COD_CTA", &TRegistroC170::COD_CTA),
};
using C175 = RowsOf<TRegistroC175>;
constexpr FieldRow<TRegistroC175> kC175[] = {
    C175::Txt("CFOP", &TRegistroC175::CFOP, 4),
    C175::VNum("VL_OPR", &TRegistroC175::VL_OPR, 2),
    C175::VNum("VL_DESC", &TRegistroC175::VL_DESC, 2),
    C175::Code("CST_PIS", &rows::CstPis<TRegistroC175>),
    C175::VNum("VL_BC_PIS", &TRegistroC175::VL_BC_PIS, 2),
    C175::VNum("ALIQ_PIS", &TRegistroC175::ALIQ_PIS, 4, 8),
    C175::VNum("QUANT_BC_PIS", &TRegistroC175::QUANT_BC_PIS, 3),
    C175::VNum("ALIQ_PIS_QUANT", &TRegistroC175::ALIQ_PIS_QUANT, 4),
    C175::VNum("VL_PIS", &TRegistroC175::VL_PIS, 2),
    C175::Code("CST_COFINS", &rows::CstCofins<TRegistroC175>),
    C175::VNum("VL_BC_COFINS", &TRegistroC175::VL_BC_COFINS, 2),
    C175::VNum("ALIQ_COFINS", &TRegistroC175::ALIQ_COFINS, 4, 8),
    C175::VNum("QUANT_BC_COFINS", &TRegistroC175::QUANT_BC_COFINS, 3),
    C175::VNum("ALIQ_COFINS_QUANT", &TRegistroC175::ALIQ_COFINS_QUANT, 4),
    C175::VNum("VL_COFINS", &TRegistroC175::VL_COFINS, 2),
    C175::Txt("COD_CTA", &TRegistroC175::COD_CTA),
    C175::Txt("INFO_COMPL", &TRegistroC175::INFO_COMPL),
};
// C180 and C190: one layout, the dates named for what they bound.
using Cons = RowsOf<TConsolidacaoItem>;
// The two tables differ only in the names given to the date rows, so both registers read DT_INI
// and DT_FIN of the common base. The names are kept as views, which is sound for the string
// literals passed below but would not be for a temporary string.
constexpr std::array<FieldRow<TConsolidacaoItem>, 7> Consolidation(std::string_view first, std::string_view last) {
    return {{
        Cons::Txt("COD_MOD", &TConsolidacaoItem::COD_MOD, 2),
        Cons::Date(first, &TConsolidacaoItem::DT_INI),
        Cons::Date(last, &TConsolidacaoItem::DT_FIN),
        Cons::Txt("COD_ITEM", &TConsolidacaoItem::COD_ITEM),
        Cons::Txt("COD_NCM", &TConsolidacaoItem::COD_NCM, 8),
        Cons::Txt("EX_IPI", &TConsolidacaoItem::EX_IPI),
        Cons::Amt("VL_TOT_ITEM", &TConsolidacaoItem::VL_TOT_ITEM),
    }};
}
constexpr auto kC180 = Consolidation("DT_DOC_INI", "DT_DOC_FIN");
constexpr auto kC190 = Consolidation("DT_REF_INI", "DT_REF_FIN");

// C181 and its twin C185.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kConsolidationDetail[] = {
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::Txt("CFOP", &R::CFOP, 4),
    Rows<R>::Amt("VL_ITEM", &R::VL_ITEM),
    Rows<R>::VNum("VL_DESC", &R::VL_DESC, 2),
    Rows<R>::VNum(N.VL_BC, &R::VL_BC, 2),
    Rows<R>::VDec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::VNum(N.QUANT_BC, &R::QUANT_BC, 3),
    Rows<R>::VDec(N.ALIQ_QUANT, &R::ALIQ_QUANT, 4),
    Rows<R>::VNum(N.VL, &R::VL, 2),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
};
// C191's contribution may be absent; C195's is always a number.
template <class R>
constexpr FieldRow<R> ParticipantContribution(std::string_view name) {
    // The branch is chosen while compiling, and the other one is not instantiated. That lets VL
    // have a different type in the two registers, as each row builder has to match the member it
    // is given.
    if constexpr (std::is_same_v<typename R::Cst, TQkCstPis>)
        return Rows<R>::VNum(name, &R::VL, 2);
    else
        return Rows<R>::Amt(name, &R::VL);
}
// N is a reference template parameter, so NamesOf must yield an object with static storage. Its
// default follows from the CST type of R, which is why callers name only the register:
// kParticipantDetail<TRegistroC191> gets the PIS/Pasep names and TRegistroC195 the Cofins ones.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kParticipantDetail[] = {
    Rows<R>::Txt("CNPJ_CPF_PART", &R::CNPJ_CPF_PART),
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::Int("CFOP", &R::CFOP, 4),
    Rows<R>::Amt("VL_ITEM", &R::VL_ITEM),
    Rows<R>::VNum("VL_DESC", &R::VL_DESC, 2),
    Rows<R>::VNum(N.VL_BC, &R::VL_BC, 2),
    Rows<R>::VDec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::VNum(N.QUANT_BC, &R::QUANT_BC, 3),
    Rows<R>::VDec(N.ALIQ_QUANT, &R::ALIQ_QUANT, 4),
    ParticipantContribution<R>(N.VL),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
};
using C199 = RowsOf<TRegistroC199>;
constexpr FieldRow<TRegistroC199> kC199[] = {
    C199::Code("COD_DOC_IMP", &rows::Flag<TRegistroC199, &TRegistroC199::COD_DOC_IMP>),
    C199::Txt("NUM_DOC__IMP", &TRegistroC199::NUM_DOC__IMP),
    C199::Amt("VL_PIS_IMP", &TRegistroC199::VL_PIS_IMP),
    C199::Amt("VL_COFINS_IMP", &TRegistroC199::VL_COFINS_IMP),
    C199::Txt("NUM_ACDRAW", &TRegistroC199::NUM_ACDRAW, 0, true),
};

using C380 = RowsOf<TRegistroC380>;
constexpr FieldRow<TRegistroC380> kC380[] = {
    C380::Txt("COD_MOD", &TRegistroC380::COD_MOD, 2),
    C380::Date("DT_DOC_INI", &TRegistroC380::DT_DOC_INI),
    C380::Date("DT_DOC_FIN", &TRegistroC380::DT_DOC_FIN),
    C380::Int("NUM_DOC_INI", &TRegistroC380::NUM_DOC_INI, 6, true),
    C380::Int("NUM_DOC_FIN", &TRegistroC380::NUM_DOC_FIN, 6, true),
    C380::Amt("VL_DOC", &TRegistroC380::VL_DOC),
    C380::Amt("VL_DOC_CANC", &TRegistroC380::VL_DOC_CANC),
};
// C381 and its twin C385.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kConsumerSaleDetail[] = {
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::Txt("CFOP", &R::CFOP),
    Rows<R>::Amt("VL_ITEM", &R::VL_ITEM),
    Rows<R>::VNum(N.VL_BC, &R::VL_BC, 2),
    Rows<R>::VDec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::VNum(N.QUANT_BC, &R::QUANT_BC, 3),
    Rows<R>::VDec(N.ALIQ_QUANT, &R::ALIQ_QUANT, 4),
    Rows<R>::VNum(N.VL, &R::VL, 2),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
};
using C395 = RowsOf<TRegistroC395>;
constexpr FieldRow<TRegistroC395> kC395[] = {
    C395::Txt("COD_MOD", &TRegistroC395::COD_MOD),
    C395::Txt("COD_PART", &TRegistroC395::COD_PART),
    C395::Txt("SER", &TRegistroC395::SER),
    C395::Txt("SUB_SER", &TRegistroC395::SUB_SER),
    C395::Txt("NUM_DOC", &TRegistroC395::NUM_DOC),
    C395::Date("DT_DOC", &TRegistroC395::DT_DOC),
    C395::Amt("VL_DOC", &TRegistroC395::VL_DOC),
};
using C396 = RowsOf<TRegistroC396>;
constexpr FieldRow<TRegistroC396> kC396[] = {
    C396::Txt("COD_ITEM", &TRegistroC396::COD_ITEM),
    C396::Amt("VL_ITEM", &TRegistroC396::VL_ITEM),
    C396::Amt("VL_DESC", &TRegistroC396::VL_DESC),
    C396::Code("NAT_BC_CRED", &rows::NatBcCredOf<TRegistroC396>),
    C396::Code("CST_PIS", &rows::CstPis<TRegistroC396>),
    C396::Amt("VL_BC_PIS", &TRegistroC396::VL_BC_PIS),
    C396::Dec("ALIQ_PIS", &TRegistroC396::ALIQ_PIS, 4),
    C396::Amt("VL_PIS", &TRegistroC396::VL_PIS),
    C396::Code("CST_COFINS", &rows::CstCofins<TRegistroC396>),
    C396::Amt("VL_BC_COFINS", &TRegistroC396::VL_BC_COFINS),
    C396::Dec("ALIQ_COFINS", &TRegistroC396::ALIQ_COFINS, 4),
    C396::Amt("VL_COFINS", &TRegistroC396::VL_COFINS),
    C396::Txt("COD_CTA", &TRegistroC396::COD_CTA),
};
using C400 = RowsOf<TRegistroC400>;
constexpr FieldRow<TRegistroC400> kC400[] = {
    C400::Txt("COD_MOD", &TRegistroC400::COD_MOD),
    C400::Txt("ECF_MOD", &TRegistroC400::ECF_MOD),
    C400::Txt("ECF_FAB", &TRegistroC400::ECF_FAB),
    C400::Int("ECF_CX", &TRegistroC400::ECF_CX, 3),
};
using C405 = RowsOf<TRegistroC405>;
constexpr FieldRow<TRegistroC405> kC405[] = {
    C405::Date("DT_DOC", &TRegistroC405::DT_DOC),
    C405::Int("CRO", &TRegistroC405::CRO, 3),
    C405::Int("CRZ", &TRegistroC405::CRZ, 6),
    C405::Int("NUM_COO_FIN", &TRegistroC405::NUM_COO_FIN, 6),
    C405::Amt("GT_FIN", &TRegistroC405::GT_FIN),
    C405::Amt("VL_BRT", &TRegistroC405::VL_BRT),
};
using C490 = RowsOf<TRegistroC490>;
constexpr FieldRow<TRegistroC490> kC490[] = {
    C490::Date("DT_DOC_INI", &TRegistroC490::DT_DOC_INI),
    C490::Date("DT_DOC_FIN", &TRegistroC490::DT_DOC_FIN),
    C490::Txt("COD_MOD", &TRegistroC490::COD_MOD),
};

// The five amounts of C481/C485 and C491/C495: without a hook each is
// written when present; with one, by its value, empty at zero as the hook
// says.
template <class R>
constexpr std::array<FieldRow<R>, 5> Amounts(bool hooked) {
    constexpr const rows::TwinNames& N = rows::NamesOf<typename R::Cst>();
    // The kind decides how absence is shown. VDec looks at whether the value is present, while the
    // kinds used with a hook look at the number, and the nullable mark set later by WriteHooked
    // decides what a zero becomes.
    const Kind k = hooked ? Kind::Dec : Kind::VDec;
    return {{
        {N.VL_BC, k, &R::VL_BC, 0, 2},
        {N.ALIQ, k, &R::ALIQ, 0, 4},
        {N.QUANT_BC, k, &R::QUANT_BC, 0, 3},
        {N.ALIQ_QUANT, k, &R::ALIQ_QUANT, 0, 4},
        {N.VL, hooked ? Kind::Num : Kind::VDec, &R::VL, 0, 2},
    }};
}
// The sizes come from the arguments, so the result always fits. C491 has 4 head rows, 5 amounts
// and 1 tail row, which makes 10 fields; C481 has 2, 5 and 2, which makes 9.
template <class R, std::size_t H, std::size_t T>
constexpr std::array<FieldRow<R>, H + 5 + T> Join(const std::array<FieldRow<R>, H>& head,
                                                  const std::array<FieldRow<R>, 5>& amounts,
                                                  const std::array<FieldRow<R>, T>& tail) {
    std::array<FieldRow<R>, H + 5 + T> all{};
    for (std::size_t i = 0; i < H; ++i) all[i] = head[i];
    for (std::size_t i = 0; i < 5; ++i) all[H + i] = amounts[i];
    for (std::size_t i = 0; i < T; ++i) all[H + 5 + i] = tail[i];
    return all;
}
template <class R>
constexpr auto DetailRows(bool hooked) {
    constexpr const rows::TwinNames& N = rows::NamesOf<typename R::Cst>();
    // The presence of a CFOP member tells the two layouts apart. C491 and C495 open with the item
    // code, while C481 and C485 put it after the amounts. Giving a CFOP member to the latter pair
    // would silently switch them to the other layout.
    if constexpr (requires { R::CFOP; })  // C491/C495
        return Join<R>(std::array<FieldRow<R>, 4>{Rows<R>::Txt("COD_ITEM", &R::COD_ITEM),
                                                  Rows<R>::Code(N.CST, &rows::Cst<R>),
                                                  Rows<R>::Int("CFOP", &R::CFOP, 4),
                                                  Rows<R>::Amt("VL_ITEM", &R::VL_ITEM)},
                       Amounts<R>(hooked), std::array<FieldRow<R>, 1>{Rows<R>::Txt("COD_CTA", &R::COD_CTA)});
    else
        return Join<R>(std::array<FieldRow<R>, 2>{Rows<R>::Code(N.CST, &rows::Cst<R>),
                                                  Rows<R>::Amt("VL_ITEM", &R::VL_ITEM)},
                       Amounts<R>(hooked),
                       std::array<FieldRow<R>, 2>{Rows<R>::Txt("COD_ITEM", &R::COD_ITEM),
                                                  Rows<R>::Txt("COD_CTA", &R::COD_CTA)});
}
// Two constant tables exist per register, differing only in the kinds of the five amounts.
// WriteHooked picks between them by whether a hook is set.
template <class R>
constexpr auto kDetail = DetailRows<R>(false);
template <class R>
constexpr auto kHookedDetail = DetailRows<R>(true);
// The index of the first amount equals the number of head rows in DetailRows, so the two must
// change together. In C495 the base value is row 4 and the rate row 5; in C485 they are rows 2 and
// 3.
template <class R>
constexpr std::size_t kFirstAmount = requires { R::CFOP; } ? 4 : 2;

// CHV_DOCe came with the layout coded "006".
bool From006(const LineContext& c) { return c.version >= static_cast<int>(TQkCodVer::v006); }
std::string CodSitC500(const TRegistroC500& r) { return FormatCodSit(r.COD_SIT); }
using C500 = RowsOf<TRegistroC500>;
// CHV_DOCe is the last row, so leaving it out of layouts before 006 shifts no other field. The
// gate compares version numbers and therefore holds for later layouts too.
constexpr FieldRow<TRegistroC500> kC500[] = {
    C500::Txt("COD_PART", &TRegistroC500::COD_PART),
    C500::Txt("COD_MOD", &TRegistroC500::COD_MOD, 2),
    C500::Code("COD_SIT", &CodSitC500),
    C500::Txt("SER", &TRegistroC500::SER),
    C500::Int("SUB", &TRegistroC500::SUB, 3),
    C500::Int("NUM_DOC", &TRegistroC500::NUM_DOC, 9),
    C500::Date("DT_DOC", &TRegistroC500::DT_DOC),
    C500::Date("DT_ENT", &TRegistroC500::DT_ENT),
    C500::Amt("VL_DOC", &TRegistroC500::VL_DOC),
    C500::Amt("VL_ICMS", &TRegistroC500::VL_ICMS),
    C500::Txt("COD_INF", &TRegistroC500::COD_INF),
    C500::Amt("VL_PIS", &TRegistroC500::VL_PIS),
    C500::Amt("VL_COFINS", &TRegistroC500::VL_COFINS),
    C500::Txt("CHV_DOCe", &TRegistroC500::CHV_DOCe, 0, false, &From006),
};
using C600 = RowsOf<TRegistroC600>;
constexpr FieldRow<TRegistroC600> kC600[] = {
    C600::Txt("COD_MOD", &TRegistroC600::COD_MOD, 2),
    C600::Int("COD_MUN", &TRegistroC600::COD_MUN, 7),
    C600::Txt("SER", &TRegistroC600::SER, 4),
    C600::Int("SUB", &TRegistroC600::SUB, 3),
    C600::Int("COD_CONS", &TRegistroC600::COD_CONS, 2),
    C600::Num("QTD_CONS", &TRegistroC600::QTD_CONS, 2),
    C600::Num("QTD_CANC", &TRegistroC600::QTD_CANC, 2),
    C600::Date("DT_DOC", &TRegistroC600::DT_DOC),
    C600::Amt("VL_DOC", &TRegistroC600::VL_DOC),
    C600::Amt("VL_DESC", &TRegistroC600::VL_DESC),
    C600::Num("CONS", &TRegistroC600::CONS, 2),
    C600::Amt("VL_FORN", &TRegistroC600::VL_FORN),
    C600::Amt("VL_SERV_NT", &TRegistroC600::VL_SERV_NT),
    C600::Amt("VL_TERC", &TRegistroC600::VL_TERC),
    C600::Amt("VL_DA", &TRegistroC600::VL_DA),
    C600::Amt("VL_BC_ICMS", &TRegistroC600::VL_BC_ICMS),
    C600::Amt("VL_ICMS", &TRegistroC600::VL_ICMS),
    C600::Amt("VL_BC_ICMS_ST", &TRegistroC600::VL_BC_ICMS_ST),
    C600::Amt("VL_ICMS_ST", &TRegistroC600::VL_ICMS_ST),
    C600::Amt("VL_PIS", &TRegistroC600::VL_PIS),
    C600::Amt("VL_COFINS", &TRegistroC600::VL_COFINS),
};
using C860 = RowsOf<TRegistroC860>;
constexpr FieldRow<TRegistroC860> kC860[] = {
    C860::Txt("COD_MOD", &TRegistroC860::COD_MOD, 2),
    C860::Int("NR_SAT", &TRegistroC860::NR_SAT, 9),
    C860::Date("DT_DOC", &TRegistroC860::DT_DOC),
    C860::Int("DOC_INI", &TRegistroC860::DOC_INI, 6),
    C860::Int("DOC_FIN", &TRegistroC860::DOC_FIN, 6),
};
using C870 = RowsOf<TRegistroC870>;
// An array object rather than a plain array, because WriteServices copies the whole table and then
// changes two rows of the copy.
constexpr std::array<FieldRow<TRegistroC870>, 13> kC870 = {{
    C870::Txt("COD_ITEM", &TRegistroC870::COD_ITEM),
    C870::Txt("CFOP", &TRegistroC870::CFOP, 4),
    C870::Num("VL_ITEM", &TRegistroC870::VL_ITEM, 2),
    C870::Num("VL_DESC", &TRegistroC870::VL_DESC, 2),
    C870::Code("CST_PIS", &rows::CstPis<TRegistroC870>),
    C870::Num("VL_BC_PIS", &TRegistroC870::VL_BC_PIS, 2),
    C870::Dec("ALIQ_PIS", &TRegistroC870::ALIQ_PIS, 4),
    C870::Num("VL_PIS", &TRegistroC870::VL_PIS, 2),
    C870::Code("CST_COFINS", &rows::CstCofins<TRegistroC870>),
    C870::Num("VL_BC_COFINS", &TRegistroC870::VL_BC_COFINS, 2),
    C870::Dec("ALIQ_COFINS", &TRegistroC870::ALIQ_COFINS, 4),
    C870::Num("VL_COFINS", &TRegistroC870::VL_COFINS, 2),
    C870::Txt("COD_CTA", &TRegistroC870::COD_CTA),
}};
// Positions in the table above, counted from zero. A row inserted before either rate moves them,
// and the nullable mark would then land on another field without a compile error.
constexpr std::size_t kC870AliqPis = 6, kC870AliqCofins = 10;
using C880 = RowsOf<TRegistroC880>;
constexpr FieldRow<TRegistroC880> kC880[] = {
    C880::Txt("COD_ITEM", &TRegistroC880::COD_ITEM),
    C880::Txt("CFOP", &TRegistroC880::CFOP, 4),
    C880::Num("VL_ITEM", &TRegistroC880::VL_ITEM, 2),
    C880::Code("CST_PIS", &rows::CstPis<TRegistroC880>),
    C880::Num("QUANT_BC_PIS", &TRegistroC880::QUANT_BC_PIS, 3),
    C880::Num("ALIQ_PIS_QUANT", &TRegistroC880::ALIQ_PIS_QUANT, 4),
    C880::Num("VL_PIS", &TRegistroC880::VL_PIS, 2),
    C880::Code("CST_COFINS", &rows::CstCofins<TRegistroC880>),
    C880::Num("QUANT_BC_COFINS", &TRegistroC880::QUANT_BC_COFINS, 3),
    C880::Num("ALIQ_COFINS_QUANT", &TRegistroC880::ALIQ_COFINS_QUANT, 4),
    C880::Num("VL_COFINS", &TRegistroC880::VL_COFINS, 2),
    C880::Txt("COD_CTA", &TRegistroC880::COD_CTA),
};

// Compared with the start of the period, and the day itself counts: a period starting on 1 May
// 2015 has coupons, one starting in April does not.
const DateTime kMay2015 = DateTime::FromDate(2015, 5, 1);

}  // namespace

TBloco_C::TBloco_C() : TBlocoArvoreEPC("C001", "C990", kTypes) {}

// The methods below add under the most recently added parent, so an establishment has to exist
// before any of them is called.
TRegistroC010& TBloco_C::LastC010() { return RegistroC001.RegistroC010.Last(); }
TRegistroC100& TBloco_C::AddRegistroC100() { return LastC010().RegistroC100.NewItem(); }
// Needs a C100 that has not been written yet. Each pass empties the C100 list, so after a pass a
// new document must be added before its items.
TRegistroC170& TBloco_C::AddRegistroC170() { return LastC010().RegistroC100.Last().RegistroC170.NewItem(); }
TRegistroC180& TBloco_C::AddRegistroC180() { return LastC010().RegistroC180.NewItem(); }
TRegistroC181& TBloco_C::AddRegistroC181() { return LastC010().RegistroC180.Last().RegistroC181.NewItem(); }
TRegistroC185& TBloco_C::AddRegistroC185() { return LastC010().RegistroC180.Last().RegistroC185.NewItem(); }

void TBloco_C::WriteRegistroC001() {
    WriteTree([this](TRegistroC001& r) {
        WriteEstablishments(r.RegistroC010, "C010", std::span(kC010), [this](TRegistroC010& e) { WriteChildren(e); });
    });
}

// The order of the steps is the order of the lines, by ascending register code. A detail line
// carries no reference to its parent and belongs to the one above it, so every parent is written
// before its children and finished before the next parent starts.
void TBloco_C::WriteChildren(TRegistroC010& e) {
    // each list is freed once written: a later pass writes only what is new
    for (TRegistroC100& d : e.RegistroC100) WriteC100(d);
    e.RegistroC100.Clear();
    for (const TRegistroC180& c : e.RegistroC180) {
        // The row table is typed for the common base, so the register is passed as that base. The
        // cast makes a reference, not a copy, and the lists that only C180 has are still read from
        // c below.
        Put("C180", static_cast<const TConsolidacaoItem&>(c), std::span(kC180));
        for (const TRegistroC181& p : c.RegistroC181) Put("C181", p, kConsolidationDetail<TRegistroC181>);
        for (const TRegistroC185& p : c.RegistroC185) Put("C185", p, kConsolidationDetail<TRegistroC185>);
        for (const TRegistroC111& p : c.RegistroC188) Put("C188", p, rows::kProcess);
    }
    e.RegistroC180.Clear();
    for (const TRegistroC190& c : e.RegistroC190) {
        Put("C190", static_cast<const TConsolidacaoItem&>(c), std::span(kC190));
        for (const TRegistroC191& p : c.RegistroC191) Put("C191", p, kParticipantDetail<TRegistroC191>);
        for (const TRegistroC195& p : c.RegistroC195) Put("C195", p, kParticipantDetail<TRegistroC195>);
        for (const TRegistroC111& p : c.RegistroC198) Put("C198", p, rows::kProcess);
        for (const TRegistroC199& p : c.RegistroC199) Put("C199", p, kC199);
    }
    e.RegistroC190.Clear();
    WriteConsumerSales(e);
    WriteServices(e);
}

// Covers codes C380 to C499. It is called after the C190 group and before WriteServices, which
// continues from C500; changing that order would mix up the sequence of lines.
void TBloco_C::WriteConsumerSales(TRegistroC010& e) {
    for (const TRegistroC380& c : e.RegistroC380) {
        Put("C380", c, kC380);
        for (const TRegistroC381& p : c.RegistroC381) Put("C381", p, kConsumerSaleDetail<TRegistroC381>);
        for (const TRegistroC385& p : c.RegistroC385) Put("C385", p, kConsumerSaleDetail<TRegistroC385>);
    }
    e.RegistroC380.Clear();
    for (const TRegistroC395& d : e.RegistroC395) {
        Put("C395", d, kC395);
        for (const TRegistroC396& i : d.RegistroC396) Put("C396", i, kC396);
    }
    e.RegistroC395.Clear();
    for (const TRegistroC400& printer : e.RegistroC400) {
        Put("C400", printer, kC400);
        for (const TRegistroC405& z : printer.RegistroC405) {
            Put("C405", z, kC405);
            // Each daily reduction makes its own call, so what a hook sets in its flags for one
            // C405 does not carry over to the next, nor from C481 to C485.
            WriteHooked("C481", z.RegistroC481, OnBeforeWriteRegistroC481);
            WriteHooked("C485", z.RegistroC485, OnBeforeWriteRegistroC485);
        }
        for (const TRegistroC111& p : printer.RegistroC489) Put("C489", p, rows::kProcess);
    }
    e.RegistroC400.Clear();
    for (const TRegistroC490& c : e.RegistroC490) {
        Put("C490", c, kC490);
        WriteHooked("C491", c.RegistroC491, OnBeforeWriteRegistroC491);
        WriteHooked("C495", c.RegistroC495, OnBeforeWriteRegistroC495);
        for (const TRegistroC111& p : c.RegistroC499) Put("C499", p, rows::kProcess);
    }
    e.RegistroC490.Clear();
}

template <class R>
void TBloco_C::WriteHooked(std::string_view code, const RegisterList<R>& list, const TWriteDetailEvent<R>& hook) {
    // Without a hook the registers are only read, and the constant table is used as it stands: an
    // amount is left out when it is absent, not when it is zero.
    if (!hook) {
        for (const R& r : list) Put(code, r, std::span(kDetail<R>));
        return;
    }
    // the flags hold from one register of the list to the next
    bool flags[5] = {};
    // A local copy, since the marks change with each register while the table itself is constant
    // and shared.
    auto rows = kHookedDetail<R>;
    for (R& r : list) {
        // The hook runs before the line is built, so changes it makes to the register reach the
        // file. The list is passed as const, but its items are handed over as modifiable. All five
        // flags start false, which means that zeros are written.
        hook(r, flags[0], flags[1], flags[2], flags[3], flags[4]);
        // The flags follow the order of the amounts: base, rate, quantity base, rate per quantity,
        // contribution. If the hook sets the second one for a C491, row 4 + 1 is marked and a zero
        // rate becomes an empty field. All five marks are rewritten each time, so clearing a flag
        // takes effect at once.
        for (std::size_t i = 0; i < 5; ++i) rows[kFirstAmount<R> + i].nullable = flags[i];
        Put(code, r, std::span(rows));
    }
}

// Handles codes from C500 up. The C501/C505 and C601/C605 pairs use tables shared through the rows
// namespace, so a change to those tables is not local to this block.
void TBloco_C::WriteServices(TRegistroC010& e) {
    for (const TRegistroC500& d : e.RegistroC500) {
        Put("C500", d, kC500);
        for (const TRegistroC501& p : d.RegistroC501) Put("C501", p, rows::kCreditComplement<TRegistroC501>);
        for (const TRegistroC505& p : d.RegistroC505) Put("C505", p, rows::kCreditComplement<TRegistroC505>);
        for (const TRegistroC111& p : d.RegistroC509) Put("C509", p, rows::kProcess);
    }
    e.RegistroC500.Clear();
    for (const TRegistroC600& c : e.RegistroC600) {
        Put("C600", c, kC600);
        for (const TRegistroC601& p : c.RegistroC601) Put("C601", p, rows::kTotal<TRegistroC601>);
        for (const TRegistroC605& p : c.RegistroC605) Put("C605", p, rows::kTotal<TRegistroC605>);
        for (const TRegistroC111& p : c.RegistroC609) Put("C609", p, rows::kProcess);
    }
    e.RegistroC600.Clear();
    // the electronic tax coupons came in May 2015
    if (DT_INI >= kMay2015) {
        for (const TRegistroC860& c : e.RegistroC860) {
            Put("C860", c, kC860);
            for (const TRegistroC870& i : c.RegistroC870) {
                // a rate under substitution may be absent
                auto rows = kC870;
                // The copy is made anew for each item, so nothing carries over, and the two taxes
                // are judged apart. With substitution for PIS/Pasep only, a zero PIS rate is left
                // empty while a zero Cofins rate is still written.
                rows[kC870AliqPis].nullable = i.CST_PIS == TQkCstPis::stpisValorAliquotaPorST;
                rows[kC870AliqCofins].nullable = i.CST_COFINS == TQkCstCofins::stcofinsValorAliquotaPorST;
                Put("C870", i, std::span(rows));
            }
            for (const TRegistroC880& i : c.RegistroC880) Put("C880", i, kC880);
            for (const TRegistroC111& p : c.RegistroC890) Put("C890", p, rows::kProcess);
        }
    }
    // Outside the date test on purpose of the pass rule: coupons held in an earlier period are
    // dropped without a line and do not wait for a later pass.
    e.RegistroC860.Clear();
}

// Builds the line in two parts, because a void document keeps the first eight fields and leaves
// the other twenty blank. Either way the line has 28 fields after its code. The document may be
// replaced in place, which is why it is taken by non-const reference and why the caller clears the
// list only afterwards.
void TBloco_C::WriteC100(TRegistroC100& d) {
    // Done before the void branch, so the key is checked as the caller gave it, even when that
    // branch then drops it. The test has already failed at this point, hence the constant false
    // passed to CheckFmt.
    if (!SpedValidation::IsValidAccessKey(d.CHV_NFE))
        CheckFmt(false, "(C-C100) Nota %s série %s: a chave de acesso \"%s\" é inválida!",
                 {d.NUM_DOC, d.SER, d.CHV_NFE});
    std::string line = BuildLine(*this, "C100", d, kC100Head, gates_);
    const int situation = static_cast<int>(d.COD_SIT);
    // The range works on the numeric values of the enumeration, so it depends on the void
    // situations staying next to each other there.
    if (situation >= 2 && situation <= 5) {
        // a void document keeps only what names it
        TRegistroC100 kept;
        kept.IND_OPER = d.IND_OPER;
        kept.IND_EMIT = d.IND_EMIT;
        kept.COD_MOD = d.COD_MOD;
        kept.COD_SIT = d.COD_SIT;
        kept.SER = d.SER;
        kept.NUM_DOC = d.NUM_DOC;
        // Situation s05 loses its key as well; the other void situations still write theirs.
        // COD_PART is not copied for any of them, so its field is empty.
        if (d.COD_SIT != TQkCodSit::s05) kept.CHV_NFE = d.CHV_NFE;
        kept.IND_PGTO = TQkIndPgto::pgNenhum;
        kept.IND_FRT = TQkIndFrt::fNenhum;
        // The assignment below replaces the whole document, lists included. Swapping them out
        // first carries the children over, so they are still written after the void line.
        std::swap(kept.RegistroC110, d.RegistroC110);
        std::swap(kept.RegistroC111, d.RegistroC111);
        std::swap(kept.RegistroC120, d.RegistroC120);
        std::swap(kept.RegistroC170, d.RegistroC170);
        std::swap(kept.RegistroC175, d.RegistroC175);
        d = std::move(kept);
        // The line built earlier still holds the participant and perhaps a key, so it is made
        // again from the reduced document.
        line = BuildLine(*this, "C100", d, kC100Head, gates_);
        // One delimiter stands for one empty field, since each field in a line is preceded by its
        // delimiter. The twenty blanks keep the field count equal to that of a regular document.
        for (int i = 0; i < kC100TailFields; ++i) line += Delimitador;
    } else {
        // The length of "C100". The tail is built as a line of its own, so it starts with a
        // delimiter and the register code again. Cutting those leaves the delimiter before DT_DOC,
        // which joins straight onto the key that ends the head; cutting one character more would
        // fuse the two fields.
        constexpr std::size_t kCode = 4;
        line += BuildLine(*this, "C100", d, kC100Tail, gates_).substr(Delimitador.size() + kCode);
    }
    WriteLine("C100", std::move(line));
    // From here on regular and void documents are treated alike: children that are present are
    // written, in ascending code order, directly under their C100.
    for (const TRegistroC110& r : d.RegistroC110) Put("C110", r, kC110);
    for (const TRegistroC111& r : d.RegistroC111) Put("C111", r, rows::kProcess);
    for (const TRegistroC120& r : d.RegistroC120) Put("C120", r, kC120);
    for (const TRegistroC170& r : d.RegistroC170) Put("C170", r, kC170);
    for (const TRegistroC175& r : d.RegistroC175) Put("C175", r, kC175);
}

}  // namespace qk::sped::epc
