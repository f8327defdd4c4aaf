/*
 * Holds, as compile-time data, the order and format in which block C's records become fields. Each
 * row ties a field name to a member pointer or, for a coded field, to a function that turns the
 * record into its code. Rows stand in field order, so moving one moves the field. Where a field
 * changed with the period or layout version, rows carry conditions on the LineContext, and
 * alternatives under one name have conditions that exclude each other. Nothing here changes at run
 * time, and no row writes the register's own code.
 */
#pragma once
// The layouts of block C's registers, one table per register in file order,
// for the writers of block C only.

#include <array>

#include "sped/efd/LayoutRows.h"
#include "sped/efd/RegistroC.h"

namespace qk::sped::efd::layout_c {

// ---- coded fields ----

inline std::string Situation(const TRegistroC100& r) { return SituationCode(r.COD_SIT); }
// Payment before and after July 2012: "9" (no payment) gave way to "2"
// (other), so each takes the other's code in the period it lacks one.
inline std::string PaymentBefore2012(const TRegistroC100& r) { return CodeAt({"0", "1", "9", "9", ""}, r.IND_PGTO); }
// The list is indexed by IND_PGTO, so its order must follow that enumeration. Positions 2 and 3
// both give "2" here and both give "9" in the earlier list; position 4 is an empty field in both.
// Despite the function names, the C100 rows switch lists at 1 July 2012, not at the start of the
// year: a period starting 1 March 2012 still takes the earlier one.
inline std::string PaymentFrom2012(const TRegistroC100& r) { return CodeAt({"0", "1", "2", "2", ""}, r.IND_PGTO); }
// Common step of the three freight functions below. They differ only in the list they pass, and
// each list needs one entry per IND_FRT value, in the enumeration's order, because the cast value
// is used as the position.
inline std::string Freight(const TRegistroC100& r, std::initializer_list<std::string_view> codes) {
    return CodeAt(codes, static_cast<int>(r.IND_FRT));
}
// Positions 0 and 3 both give "1", and 1 and 4 both give "2": this period has no codes of its own
// for positions 3 and 4, so they share those of 0 and 1. Position 5 is "9" and position 6 an empty
// field in all three periods.
inline std::string FreightBefore2012(const TRegistroC100& r) { return Freight(r, {"1", "2", "0", "1", "2", "9", ""}); }
// The codes shift down against the earlier list: position 0 goes from "1" to "0", position 1 from
// "2" to "1", and position 2 from "0" to "2". Positions 3 and 4 still share the codes of 0 and 1.
inline std::string Freight2012(const TRegistroC100& r) { return Freight(r, {"0", "1", "2", "0", "1", "9", ""}); }
// Positions 3 and 4 get codes of their own here. Position 3, for example, is written "1" before
// 2012, "0" from 2012 to 2017 and "3" from 2018.
inline std::string FreightFrom2018(const TRegistroC100& r) { return Freight(r, {"0", "1", "2", "3", "4", "9", ""}); }
// Gives the template test a plain name, so that it can serve as a row condition and also be
// negated in the next function.
inline bool Before2012(const LineContext& c) { return StartsBefore<2012, 1, 1>(c); }
// True for periods starting from 1 January 2012 to 31 December 2017. Together with Before2012 and
// the 2018 condition it covers the whole time line without overlap, so one of the three IND_FRT
// rows applies to any period. If a boundary moves, move it in both neighbours, or the field is
// written twice or not at all.
inline bool In2012To2017(const LineContext& c) { return !Before2012(c) && StartsBefore<2018, 1, 1>(c); }
inline std::string Operation(const TRegistroC105& r) { return CodeAt({"0", "1"}, r.OPER); }
// Values 0 to 2 are their own code; anything else, negative numbers included, becomes "9". So 2
// gives "2" and 3 gives "9", which lets the value after 2 stand for the code that jumps to 9.
inline std::string ProcessOrigin(const TRegistroC111& r) { return r.IND_PROC >= 0 && r.IND_PROC <= 2 ? std::to_string(r.IND_PROC) : "9"; }
// Same scheme as ProcessOrigin with a wider range: 0 to 5 are written as they are, so 5 gives "5"
// and 6 gives "9".
inline std::string Load(const TRegistroC115& r) { return r.IND_CARGA >= 0 && r.IND_CARGA <= 5 ? std::to_string(r.IND_CARGA) : "9"; }
// The codes have two characters and jump from "03" to "99", so they are listed instead of being
// made from the number: position 0 gives "00" and position 4 gives "99".
inline std::string Title(const TRegistroC140& r) { return CodeAt({"00", "01", "02", "03", "99"}, r.IND_TIT); }
// The third code is a single space, not an empty text as in the payment and freight lists.
inline std::string Assessment(const TRegistroC170& r) { return CodeAt({"0", "1", " "}, r.IND_APUR); }
// Range 0 to 3, with "9" for everything outside it; 4 therefore gives "9".
inline std::string VehicleOperation(const TRegistroC175& r) {
    return r.IND_VEIC_OPER >= 0 && r.IND_VEIC_OPER <= 3 ? std::to_string(r.IND_VEIC_OPER) : "9";
}
// The mapping is not listed here: it comes from the conversion in QkEFDBlocos, so a change to the
// codes there changes field COD_MOT_RES of kC176 as well.
inline std::string RestitutionReason(const TRegistroC176& r) { return QkEFDBlocos::CodMotResToText(r.COD_MOT_RES); }

// ---- the documents of goods ----

using C100 = TRegistroC100;
using F100 = Rows<C100>;
// The amounts of a voided document are empty when zero; those of an NFC-e
// that bear no substitution or IPI too.
constexpr std::array<FieldRow<C100>, 31> C100Rows(bool voided, bool consumer) {
    // The 31 rows make 28 fields, since IND_PGTO has two rows and IND_FRT three, of which one each
    // applies. The array size is written by hand and must change with the rows; a row too many
    // does not compile. The last four amounts pass true whatever the arguments, so they are empty
    // when zero in all three tables built below.
    return {{
        F100::Int("IND_OPER", &C100::IND_OPER),
        F100::Int("IND_EMIT", &C100::IND_EMIT),
        F100::Txt("COD_PART", &C100::COD_PART),
        F100::Txt("COD_MOD", &C100::COD_MOD),
        F100::Code("COD_SIT", &Situation),
        F100::Txt("SER", &C100::SER),
        F100::Txt("NUM_DOC", &C100::NUM_DOC),
        F100::Txt("CHV_NFE", &C100::CHV_NFE),
        F100::Date("DT_DOC", &C100::DT_DOC),
        F100::Date("DT_E_S", &C100::DT_E_S),
        F100::Amt("VL_DOC", &C100::VL_DOC, voided),
        F100::Code("IND_PGTO", &PaymentBefore2012, false, &StartsBefore<2012, 7, 1>),
        F100::Code("IND_PGTO", &PaymentFrom2012, false, &StartsFrom<2012, 7, 1>),
        F100::Amt("VL_DESC", &C100::VL_DESC, voided),
        F100::Amt("VL_ABAT_NT", &C100::VL_ABAT_NT, voided),
        F100::Amt("VL_MERC", &C100::VL_MERC, voided),
        F100::Code("IND_FRT", &FreightBefore2012, false, &Before2012),
        F100::Code("IND_FRT", &Freight2012, false, &In2012To2017),
        F100::Code("IND_FRT", &FreightFrom2018, false, &StartsFrom<2018, 1, 1>),
        F100::Amt("VL_FRT", &C100::VL_FRT, voided),
        F100::Amt("VL_SEG", &C100::VL_SEG, voided),
        F100::Amt("VL_OUT_DA", &C100::VL_OUT_DA, voided),
        F100::Amt("VL_BC_ICMS", &C100::VL_BC_ICMS, voided),
        F100::Amt("VL_ICMS", &C100::VL_ICMS, voided),
        F100::Amt("VL_BC_ICMS_ST", &C100::VL_BC_ICMS_ST, voided || consumer),
        F100::Amt("VL_ICMS_ST", &C100::VL_ICMS_ST, voided || consumer),
        F100::Amt("VL_IPI", &C100::VL_IPI, voided || consumer),
        F100::Amt("VL_PIS", &C100::VL_PIS, true),
        F100::Amt("VL_COFINS", &C100::VL_COFINS, true),
        F100::Amt("VL_PIS_ST", &C100::VL_PIS_ST, true),
        F100::Amt("VL_COFINS_ST", &C100::VL_COFINS_ST, true),
    }};
}
// The ordinary document: amounts are written even when zero, except for the last four. All three
// tables come from the same function, so a change to a row reaches them together and their field
// order cannot drift apart.
inline constexpr auto kC100 = C100Rows(false, false);
// Differs from kC100 in three fields only: VL_BC_ICMS_ST, VL_ICMS_ST and VL_IPI are left empty
// when zero.
inline constexpr auto kC100Consumer = C100Rows(false, true);
// With voided set, the consumer argument makes no difference, because the three rows that look at
// it join the two with an "or".
inline constexpr auto kC100Voided = C100Rows(true, false);

// Short name that keeps the rows below readable. From here on the tables are plain arrays whose
// size follows from their rows, so adding a row needs no count to be changed.
template <class R>
using F = Rows<R>;

// The quoted name and the member pointer are paired by hand in each row. The compiler checks that
// the member exists, but not that the name fits it, so both must be edited together.
inline constexpr FieldRow<TRegistroC101> kC101[] = {
    F<TRegistroC101>::Amt("VL_FCP_UF_DEST", &TRegistroC101::VL_FCP_UF_DEST),
    F<TRegistroC101>::Amt("VL_ICMS_UF_DEST", &TRegistroC101::VL_ICMS_UF_DEST),
    F<TRegistroC101>::Amt("VL_ICMS_UF_REM", &TRegistroC101::VL_ICMS_UF_REM),
};
inline constexpr FieldRow<TRegistroC105> kC105[] = {
    F<TRegistroC105>::Code("OPER", &Operation),
    F<TRegistroC105>::Txt("UF", &TRegistroC105::UF),
};
inline constexpr FieldRow<TRegistroC110> kC110[] = {
    F<TRegistroC110>::Txt("COD_INF", &TRegistroC110::COD_INF),
    F<TRegistroC110>::Txt("TXT_COMPL", &TRegistroC110::TXT_COMPL),
};
// IND_PROC goes through ProcessOrigin, so a value outside 0 to 2 comes out as "9" instead of its
// own number.
inline constexpr FieldRow<TRegistroC111> kC111[] = {
    F<TRegistroC111>::Txt("NUM_PROC", &TRegistroC111::NUM_PROC),
    F<TRegistroC111>::Code("IND_PROC", &ProcessOrigin),
};
using C112 = TRegistroC112;
// Where two rows share a line, field order runs left to right and then down. COD_DA is an Int row
// here but a text row in kC176 and kC180, so a row cannot simply be copied between these tables.
inline constexpr FieldRow<C112> kC112[] = {
    F<C112>::Int("COD_DA", &C112::COD_DA),       F<C112>::Txt("UF", &C112::UF),
    F<C112>::Txt("NUM_DA", &C112::NUM_DA),       F<C112>::Txt("COD_AUT", &C112::COD_AUT),
    F<C112>::Amt("VL_DA", &C112::VL_DA),         F<C112>::Date("DT_VCTO", &C112::DT_VCTO),
    F<C112>::Date("DT_PGTO", &C112::DT_PGTO),
};
using C113 = TRegistroC113;
// CHV_DOCe applies only from layout version v011, which takes the register from eight fields to
// nine. The 0 and false before the condition are there to reach that argument.
inline constexpr FieldRow<C113> kC113[] = {
    F<C113>::Int("IND_OPER", &C113::IND_OPER), F<C113>::Int("IND_EMIT", &C113::IND_EMIT),
    F<C113>::Txt("COD_PART", &C113::COD_PART), F<C113>::Txt("COD_MOD", &C113::COD_MOD),
    F<C113>::Txt("SER", &C113::SER),           F<C113>::Txt("SUB", &C113::SUB),
    F<C113>::Txt("NUM_DOC", &C113::NUM_DOC),   F<C113>::Date("DT_DOC", &C113::DT_DOC),
    F<C113>::Txt("CHV_DOCe", &C113::CHV_DOCe, 0, false, &FromVersion<TQkVersao::v011>),
};
using C114 = TRegistroC114;
inline constexpr FieldRow<C114> kC114[] = {
    F<C114>::Txt("COD_MOD", &C114::COD_MOD), F<C114>::Txt("ECF_FAB", &C114::ECF_FAB),
    F<C114>::Txt("ECF_CX", &C114::ECF_CX),   F<C114>::Txt("NUM_DOC", &C114::NUM_DOC),
    F<C114>::Date("DT_DOC", &C114::DT_DOC),
};
using C115 = TRegistroC115;
// The four members ending in _COL come first, followed by the matching four ending in _ENTG. All
// eight are text rows, so a swapped pair would still compile and put the values in the wrong
// fields.
inline constexpr FieldRow<C115> kC115[] = {
    F<C115>::Code("IND_CARGA", &Load),
    F<C115>::Txt("CNPJ_COL", &C115::CNPJ_COL),         F<C115>::Txt("IE_COL", &C115::IE_COL),
    F<C115>::Txt("CPF_COL", &C115::CPF_COL),           F<C115>::Txt("COD_MUN_COL", &C115::COD_MUN_COL),
    F<C115>::Txt("CNPJ_ENTG", &C115::CNPJ_ENTG),       F<C115>::Txt("IE_ENTG", &C115::IE_ENTG),
    F<C115>::Txt("CPF_ENTG", &C115::CPF_ENTG),         F<C115>::Txt("COD_MUN_ENTG", &C115::COD_MUN_ENTG),
};
using C116 = TRegistroC116;
inline constexpr FieldRow<C116> kC116[] = {
    F<C116>::Txt("COD_MOD", &C116::COD_MOD), F<C116>::Txt("NR_SAT", &C116::NR_SAT),
    F<C116>::Txt("CHV_CFE", &C116::CHV_CFE), F<C116>::Txt("NUM_CFE", &C116::NUM_CFE),
    F<C116>::Date("DT_DOC", &C116::DT_DOC),
};
using C120 = TRegistroC120;
// The doubled underscore in NUM_DOC__IMP is part of the member's name; the quoted name repeats it.
inline constexpr FieldRow<C120> kC120[] = {
    F<C120>::Int("COD_DOC_IMP", &C120::COD_DOC_IMP), F<C120>::Txt("NUM_DOC__IMP", &C120::NUM_DOC__IMP),
    F<C120>::Amt("PIS_IMP", &C120::PIS_IMP),         F<C120>::Amt("COFINS_IMP", &C120::COFINS_IMP),
    F<C120>::Txt("NUM_ACDRAW", &C120::NUM_ACDRAW),
};
using C130 = TRegistroC130;
// After VL_SERV_NT come three pairs, each with the base first and then its amount. All the rows
// are of the same kind, so the compiler would not notice a changed order.
inline constexpr FieldRow<C130> kC130[] = {
    F<C130>::Amt("VL_SERV_NT", &C130::VL_SERV_NT), F<C130>::Amt("VL_BC_ISSQN", &C130::VL_BC_ISSQN),
    F<C130>::Amt("VL_ISSQN", &C130::VL_ISSQN),     F<C130>::Amt("VL_BC_IRRF", &C130::VL_BC_IRRF),
    F<C130>::Amt("VL_IRRF", &C130::VL_IRRF),       F<C130>::Amt("VL_BC_PREV", &C130::VL_BC_PREV),
    F<C130>::Amt("VL_PREV_RET", &C130::VL_PREV_RET),
};
using C140 = TRegistroC140;
// IND_TIT goes through Title, so the field holds a two-character code and not the number stored in
// the record. IND_EMIT has no such function and is written from its value.
inline constexpr FieldRow<C140> kC140[] = {
    F<C140>::Int("IND_EMIT", &C140::IND_EMIT), F<C140>::Code("IND_TIT", &Title),
    F<C140>::Txt("DESC_TIT", &C140::DESC_TIT), F<C140>::Txt("NUM_TIT", &C140::NUM_TIT),
    F<C140>::Int("QTD_PARC", &C140::QTD_PARC, 2), F<C140>::Amt("VL_TIT", &C140::VL_TIT),
};
using C141 = TRegistroC141;
// NUM_PARC is a text row, unlike the integer QTD_PARC of kC140.
inline constexpr FieldRow<C141> kC141[] = {
    F<C141>::Txt("NUM_PARC", &C141::NUM_PARC), F<C141>::Date("DT_VCTO", &C141::DT_VCTO),
    F<C141>::Amt("VL_PARC", &C141::VL_PARC),
};
using C160 = TRegistroC160;
inline constexpr FieldRow<C160> kC160[] = {
    F<C160>::Txt("COD_PART", &C160::COD_PART), F<C160>::Txt("VEIC_ID", &C160::VEIC_ID),
    F<C160>::Int("QTD_VOL", &C160::QTD_VOL),   F<C160>::Amt("PESO_BRT", &C160::PESO_BRT),
    F<C160>::Amt("PESO_LIQ", &C160::PESO_LIQ), F<C160>::Txt("UF_ID", &C160::UF_ID),
};
using C165 = TRegistroC165;
// Shares six fields with kC160, but they are not a common prefix: COD_AUT, NR_PASSE, HORA and
// TEMPER stand between VEIC_ID and QTD_VOL, and NOM_MOT and CPF come before UF_ID. HORA and TEMPER
// are text rows, so they must already be in their written form when the record is filled.
inline constexpr FieldRow<C165> kC165[] = {
    F<C165>::Txt("COD_PART", &C165::COD_PART), F<C165>::Txt("VEIC_ID", &C165::VEIC_ID),
    F<C165>::Txt("COD_AUT", &C165::COD_AUT),   F<C165>::Txt("NR_PASSE", &C165::NR_PASSE),
    F<C165>::Txt("HORA", &C165::HORA),         F<C165>::Txt("TEMPER", &C165::TEMPER),
    F<C165>::Int("QTD_VOL", &C165::QTD_VOL),   F<C165>::Amt("PESO_BRT", &C165::PESO_BRT),
    F<C165>::Amt("PESO_LIQ", &C165::PESO_LIQ), F<C165>::Txt("NOM_MOT", &C165::NOM_MOT),
    F<C165>::Txt("CPF", &C165::CPF),           F<C165>::Txt("UF_ID", &C165::UF_ID),
};

// ---- items and analytic records ----

using C170 = TRegistroC170;
// Rates in percent carry four places from 2012.
inline constexpr FieldRow<C170> kC170[] = {
    F<C170>::Txt("NUM_ITEM", &C170::NUM_ITEM),
    F<C170>::Txt("COD_ITEM", &C170::COD_ITEM),
    F<C170>::Txt("DESCR_COMPL", &C170::DESCR_COMPL),
    // the layout's five places, held and written as given
    F<C170>::Dec("QTD", &C170::QTD, 5),
    F<C170>::Txt("UNID", &C170::UNID),
    F<C170>::Amt("VL_ITEM", &C170::VL_ITEM),
    F<C170>::Amt("VL_DESC", &C170::VL_DESC),
    F<C170>::Int("IND_MOV", &C170::IND_MOV),
    F<C170>::Txt("CST_ICMS", &C170::CST_ICMS, 3),
    F<C170>::Txt("CFOP", &C170::CFOP, 4),
    F<C170>::Txt("COD_NAT", &C170::COD_NAT),
    F<C170>::Amt("VL_BC_ICMS", &C170::VL_BC_ICMS),
    F<C170>::Amt("ALIQ_ICMS", &C170::ALIQ_ICMS),
    F<C170>::Amt("VL_ICMS", &C170::VL_ICMS),
    F<C170>::Amt("VL_BC_ICMS_ST", &C170::VL_BC_ICMS_ST),
    F<C170>::Amt("ALIQ_ST", &C170::ALIQ_ST),
    F<C170>::Amt("VL_ICMS_ST", &C170::VL_ICMS_ST),
    F<C170>::Code("IND_APUR", &Assessment),
    F<C170>::Txt("CST_IPI", &C170::CST_IPI, 2, true),
    F<C170>::Txt("COD_ENQ", &C170::COD_ENQ),
    F<C170>::Amt("VL_BC_IPI", &C170::VL_BC_IPI),
    F<C170>::Amt("ALIQ_IPI", &C170::ALIQ_IPI),
    F<C170>::Amt("VL_IPI", &C170::VL_IPI),
    F<C170>::Txt("CST_PIS", &C170::CST_PIS, 2, true),
    F<C170>::Amt("VL_BC_PIS", &C170::VL_BC_PIS, true),
    F<C170>::Num("ALIQ_PIS", &C170::ALIQ_PIS_PERC, 2, true, &StartsBefore<2012, 1, 1>, "#0.00"),
    F<C170>::Num("ALIQ_PIS", &C170::ALIQ_PIS_PERC, 4, true, &StartsFrom<2012, 1, 1>, "#0.0000"),
    F<C170>::Num("QUANT_BC_PIS", &C170::QUANT_BC_PIS, 3, true, nullptr, "#0.000"),
    F<C170>::Num("ALIQ_PIS_QUANT", &C170::ALIQ_PIS_QUANT, 4, true, nullptr, "#0.0000"),
    F<C170>::Amt("VL_PIS", &C170::VL_PIS, true),
    F<C170>::Txt("CST_COFINS", &C170::CST_COFINS, 2, true),
    F<C170>::Amt("VL_BC_COFINS", &C170::VL_BC_COFINS, true),
    F<C170>::Num("ALIQ_COFINS", &C170::ALIQ_COFINS_PERC, 2, true, &StartsBefore<2012, 1, 1>, "#0.00"),
    F<C170>::Num("ALIQ_COFINS", &C170::ALIQ_COFINS_PERC, 4, true, &StartsFrom<2012, 1, 1>, "#0.0000"),
    F<C170>::Num("QUANT_BC_COFINS", &C170::QUANT_BC_COFINS, 3, true, nullptr, "#0.000"),
    F<C170>::Num("ALIQ_COFINS_QUANT", &C170::ALIQ_COFINS_QUANT, 4, true, nullptr, "#0.0000"),
    F<C170>::Amt("VL_COFINS", &C170::VL_COFINS, true),
    F<C170>::Txt("COD_CTA", &C170::COD_CTA),
    F<C170>::Amt("VL_ABAT_NT", &C170::VL_ABAT_NT, true, &FromVersion<TQkVersao::v013>),
};
// As with QTD in kC170, the number after a Dec member is its count of decimal places, here three.
inline constexpr FieldRow<TRegistroC171> kC171[] = {
    F<TRegistroC171>::Txt("NUM_TANQUE", &TRegistroC171::NUM_TANQUE, 3),
    F<TRegistroC171>::Dec("QTDE", &TRegistroC171::QTDE, 3),
};
inline constexpr FieldRow<TRegistroC172> kC172[] = {
    F<TRegistroC172>::Amt("VL_BC_ISSQN", &TRegistroC172::VL_BC_ISSQN),
    F<TRegistroC172>::Amt("ALIQ_ISSQN", &TRegistroC172::ALIQ_ISSQN),
    F<TRegistroC172>::Amt("VL_ISSQN", &TRegistroC172::VL_ISSQN),
};
using C173 = TRegistroC173;
// IND_MED and TP_PROD are integer rows without a translating function, so the values in the record
// must already be the codes the layout expects. QTD_ITEM has three decimal places.
inline constexpr FieldRow<C173> kC173[] = {
    F<C173>::Txt("LOTE_MED", &C173::LOTE_MED), F<C173>::Dec("QTD_ITEM", &C173::QTD_ITEM, 3),
    F<C173>::Date("DT_FAB", &C173::DT_FAB),    F<C173>::Date("DT_VAL", &C173::DT_VAL),
    F<C173>::Int("IND_MED", &C173::IND_MED),   F<C173>::Int("TP_PROD", &C173::TP_PROD),
    F<C173>::Amt("VL_TAB_MED", &C173::VL_TAB_MED),
};
inline constexpr FieldRow<TRegistroC174> kC174[] = {
    F<TRegistroC174>::Int("IND_ARM", &TRegistroC174::IND_ARM),
    F<TRegistroC174>::Txt("NUM_ARM", &TRegistroC174::NUM_ARM),
    F<TRegistroC174>::Txt("DESCR_COMPL", &TRegistroC174::DESCR_COMPL),
};
// VehicleOperation supplies the first field, so a value outside 0 to 3 is written as "9"; the
// other three are taken from the record as text.
inline constexpr FieldRow<TRegistroC175> kC175[] = {
    F<TRegistroC175>::Code("IND_VEIC_OPER", &VehicleOperation),
    F<TRegistroC175>::Txt("CNPJ", &TRegistroC175::CNPJ),
    F<TRegistroC175>::Txt("UF", &TRegistroC175::UF),
    F<TRegistroC175>::Txt("CHASSI_VEIC", &TRegistroC175::CHASSI_VEIC),
};
using C176 = TRegistroC176;
// Short name for the condition that 17 rows of kC176 share, so that their starting date is kept in
// one place.
inline bool From2017(const LineContext& c) { return StartsFrom<2017, 1, 1>(c); }
// A row takes a single condition, so the two tests are joined in one function. Both must hold:
// version v013 with a period starting in December 2016 fails, and so does version v012 with a
// period starting in 2019.
inline bool From2017Version013(const LineContext& c) { return From2017(c) && FromVersion<TQkVersao::v013>(c); }
// The register has three lengths: 8 fields for periods starting before 2017, 25 from 2017, and 26
// when the version is also v013 or later. The added rows all stand after the first eight, so the
// older fields keep their positions. A new field belongs at the end, with a condition of its own.
inline constexpr FieldRow<C176> kC176[] = {
    F<C176>::Txt("COD_MOD_ULT_E", &C176::COD_MOD_ULT_E),
    F<C176>::Txt("NUM_DOC_ULT_E", &C176::NUM_DOC_ULT_E),
    F<C176>::Txt("SER_ULT_E", &C176::SER_ULT_E),
    F<C176>::Date("DT_ULT_E", &C176::DT_ULT_E),
    F<C176>::Txt("COD_PART_ULT_E", &C176::COD_PART_ULT_E),
    F<C176>::Dec("QUANT_ULT_E", &C176::QUANT_ULT_E, 3),
    F<C176>::Dec("VL_UNIT_ULT_E", &C176::VL_UNIT_ULT_E, 3),
    F<C176>::Dec("VL_UNIT_BC_ST", &C176::VL_UNIT_BC_ST, 3),
    F<C176>::Txt("CHAVE_NFE_ULT_E", &C176::CHAVE_NFE_ULT_E, 0, false, &From2017),
    F<C176>::Txt("NUM_ITEM_ULT_E", &C176::NUM_ITEM_ULT_E, 0, false, &From2017),
    F<C176>::Dec("VL_UNIT_BC_ICMS_ULT_E", &C176::VL_UNIT_BC_ICMS_ULT_E, 2, true, &From2017),
    F<C176>::Dec("ALIQ_ICMS_ULT_E", &C176::ALIQ_ICMS_ULT_E, 2, true, &From2017),
    F<C176>::Dec("VL_UNIT_LIMITE_BC_ICMS_ULT_E", &C176::VL_UNIT_LIMITE_BC_ICMS_ULT_E, 2, true, &From2017),
    F<C176>::Dec("VL_UNIT_ICMS_ULT_E", &C176::VL_UNIT_ICMS_ULT_E, 3, true, &From2017),
    F<C176>::Dec("ALIQ_ST_ULT_E", &C176::ALIQ_ST_ULT_E, 2, true, &From2017),
    F<C176>::Dec("VL_UNIT_RES", &C176::VL_UNIT_RES, 3, true, &From2017),
    F<C176>::Txt("COD_RESP_RET", &C176::COD_RESP_RET, 0, false, &From2017),
    F<C176>::Code("COD_MOT_RES", &RestitutionReason, false, &From2017),
    F<C176>::Txt("CHAVE_NFE_RET", &C176::CHAVE_NFE_RET, 0, false, &From2017),
    F<C176>::Txt("COD_PART_NFE_RET", &C176::COD_PART_NFE_RET, 0, false, &From2017),
    F<C176>::Txt("SER_NFE_RET", &C176::SER_NFE_RET, 0, false, &From2017),
    F<C176>::Txt("NUM_NFE_RET", &C176::NUM_NFE_RET, 0, false, &From2017),
    F<C176>::Txt("ITEM_NFE_RET", &C176::ITEM_NFE_RET, 0, false, &From2017),
    F<C176>::Txt("COD_DA", &C176::COD_DA, 0, false, &From2017),
    F<C176>::Txt("NUM_DA", &C176::NUM_DA, 0, false, &From2017),
    F<C176>::Num("VL_UNIT_RES_FCP_ST", &C176::VL_UNIT_RES_FCP_ST, 3, false, &From2017Version013),
};
// The version replaces the register's content instead of extending it: before v013 it has COD_SELO
// and QT_SELO, from v013 only COD_INF_ITEM. Both conditions must name the same version, or some
// version would get all three fields or none. QT_SELO has no decimal places.
inline constexpr FieldRow<TRegistroC177> kC177[] = {
    F<TRegistroC177>::Txt("COD_SELO", &TRegistroC177::COD_SELO, 0, false, &BeforeVersion<TQkVersao::v013>),
    F<TRegistroC177>::Num("QT_SELO", &TRegistroC177::QT_SELO, 0, false, &BeforeVersion<TQkVersao::v013>),
    F<TRegistroC177>::Txt("COD_INF_ITEM", &TRegistroC177::COD_INF_ITEM, 0, false, &FromVersion<TQkVersao::v013>),
};
// QUANT_PAD has three decimal places, while VL_UNID is an ordinary amount row.
inline constexpr FieldRow<TRegistroC178> kC178[] = {
    F<TRegistroC178>::Txt("CL_ENQ", &TRegistroC178::CL_ENQ),
    F<TRegistroC178>::Amt("VL_UNID", &TRegistroC178::VL_UNID),
    F<TRegistroC178>::Dec("QUANT_PAD", &TRegistroC178::QUANT_PAD, 3),
};
using C179 = TRegistroC179;
inline constexpr FieldRow<C179> kC179[] = {
    F<C179>::Amt("BC_ST_ORIG_DEST", &C179::BC_ST_ORIG_DEST), F<C179>::Amt("ICMS_ST_REP", &C179::ICMS_ST_REP),
    F<C179>::Amt("ICMS_ST_COMPL", &C179::ICMS_ST_COMPL),     F<C179>::Amt("BC_RET", &C179::BC_RET),
    F<C179>::Amt("ICMS_RET", &C179::ICMS_RET),
};
using C180 = TRegistroC180;
// The quantity and the unit values carry six decimal places. The five unit values, from
// VL_UNIT_CONV to VL_UNIT_FCP_ST_CONV, stand in the same order as their _ENTRADA counterparts in
// kC186.
inline constexpr FieldRow<C180> kC180[] = {
    F<C180>::Txt("COD_RESP_RET", &C180::COD_RESP_RET),
    F<C180>::Num("QUANT_CONV", &C180::QUANT_CONV, 6),
    F<C180>::Txt("UNID", &C180::UNID),
    F<C180>::Num("VL_UNIT_CONV", &C180::VL_UNIT_CONV, 6),
    F<C180>::Num("VL_UNIT_ICMS_OP_CONV", &C180::VL_UNIT_ICMS_OP_CONV, 6),
    F<C180>::Num("VL_UNIT_BC_ICMS_ST_CONV", &C180::VL_UNIT_BC_ICMS_ST_CONV, 6),
    F<C180>::Num("VL_UNIT_ICMS_ST_CONV", &C180::VL_UNIT_ICMS_ST_CONV, 6),
    F<C180>::Num("VL_UNIT_FCP_ST_CONV", &C180::VL_UNIT_FCP_ST_CONV, 6),
    F<C180>::Txt("COD_DA", &C180::COD_DA),
    F<C180>::Txt("NUM_DA", &C180::NUM_DA),
};
using C181 = TRegistroC181;
// The ten unit values are Dec rows with six places and the flag set, while QUANT_CONV is a Num row
// without it. At the end the two _REST values come before the two _COMPL values, and in each pair
// the ICMS value comes before the FCP one. The names are nearly alike and the rows of one kind, so
// a swap would compile.
inline constexpr FieldRow<C181> kC181[] = {
    F<C181>::Txt("COD_MOT_REST_COMPL", &C181::COD_MOT_REST_COMPL),
    F<C181>::Num("QUANT_CONV", &C181::QUANT_CONV, 6),
    F<C181>::Txt("UNID", &C181::UNID),
    F<C181>::Txt("COD_MOD_SAIDA", &C181::COD_MOD_SAIDA),
    F<C181>::Txt("SERIE_SAIDA", &C181::SERIE_SAIDA),
    F<C181>::Txt("ECF_FAB_SAIDA", &C181::ECF_FAB_SAIDA),
    F<C181>::Txt("NUM_DOC_SAIDA", &C181::NUM_DOC_SAIDA),
    F<C181>::Txt("CHV_DFE_SAIDA", &C181::CHV_DFE_SAIDA),
    F<C181>::Date("DT_DOC_SAIDA", &C181::DT_DOC_SAIDA),
    F<C181>::Txt("NUM_ITEM_SAIDA", &C181::NUM_ITEM_SAIDA),
    F<C181>::Dec("VL_UNIT_CONV_SAIDA", &C181::VL_UNIT_CONV_SAIDA, 6, true),
    F<C181>::Dec("VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA", &C181::VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA, 6, true),
    F<C181>::Dec("VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA", &C181::VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA, 6, true),
    F<C181>::Dec("VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA", &C181::VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA, 6, true),
    F<C181>::Dec("VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA", &C181::VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA, 6, true),
    F<C181>::Dec("VL_UNIT_ICMS_OP_CONV_SAIDA", &C181::VL_UNIT_ICMS_OP_CONV_SAIDA, 6, true),
    F<C181>::Dec("VL_UNIT_ICMS_ST_CONV_REST", &C181::VL_UNIT_ICMS_ST_CONV_REST, 6, true),
    F<C181>::Dec("VL_UNIT_FCP_ST_CONV_REST", &C181::VL_UNIT_FCP_ST_CONV_REST, 6, true),
    F<C181>::Dec("VL_UNIT_ICMS_ST_CONV_COMPL", &C181::VL_UNIT_ICMS_ST_CONV_COMPL, 6, true),
    F<C181>::Dec("VL_UNIT_FCP_ST_CONV_COMPL", &C181::VL_UNIT_FCP_ST_CONV_COMPL, 6, true),
};
using C185 = TRegistroC185;
// The order of the unit values differs from kC181: here the NA_OPERACAO and OP_CONV values come
// before the three ESTOQUE values, there after them. Num and Dec rows are mixed as well: the four
// Dec rows are those two and the two _COMPL values. Rows therefore cannot be copied across as a
// block.
inline constexpr FieldRow<C185> kC185[] = {
    F<C185>::Txt("NUM_ITEM", &C185::NUM_ITEM),
    F<C185>::Txt("COD_ITEM", &C185::COD_ITEM),
    F<C185>::Txt("CST_ICMS", &C185::CST_ICMS),
    F<C185>::Txt("CFOP", &C185::CFOP),
    F<C185>::Txt("COD_MOT_REST_COMPL", &C185::COD_MOT_REST_COMPL),
    F<C185>::Num("QUANT_CONV", &C185::QUANT_CONV, 6),
    F<C185>::Txt("UNID", &C185::UNID),
    F<C185>::Num("VL_UNIT_CONV", &C185::VL_UNIT_CONV, 6),
    F<C185>::Dec("VL_UNIT_ICMS_NA_OPERACAO_CONV", &C185::VL_UNIT_ICMS_NA_OPERACAO_CONV, 6, true),
    F<C185>::Dec("VL_UNIT_ICMS_OP_CONV", &C185::VL_UNIT_ICMS_OP_CONV, 6, true),
    F<C185>::Num("VL_UNIT_ICMS_OP_ESTOQUE_CONV", &C185::VL_UNIT_ICMS_OP_ESTOQUE_CONV, 6),
    F<C185>::Num("VL_UNIT_ICMS_ST_ESTOQUE_CONV", &C185::VL_UNIT_ICMS_ST_ESTOQUE_CONV, 6),
    F<C185>::Num("VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV", &C185::VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, 6),
    F<C185>::Num("VL_UNIT_ICMS_ST_CONV_REST", &C185::VL_UNIT_ICMS_ST_CONV_REST, 6),
    F<C185>::Num("VL_UNIT_FCP_ST_CONV_REST", &C185::VL_UNIT_FCP_ST_CONV_REST, 6),
    F<C185>::Dec("VL_UNIT_ICMS_ST_CONV_COMPL", &C185::VL_UNIT_ICMS_ST_CONV_COMPL, 6, true),
    F<C185>::Dec("VL_UNIT_FCP_ST_CONV_COMPL", &C185::VL_UNIT_FCP_ST_CONV_COMPL, 6, true),
};
using C186 = TRegistroC186;
// The first seven fields match those of kC185, from NUM_ITEM to UNID. The fields of the entry
// document follow, and then its five unit values, all Num rows with six places. Unlike kC181, the
// document part has no ECF_FAB field.
inline constexpr FieldRow<C186> kC186[] = {
    F<C186>::Txt("NUM_ITEM", &C186::NUM_ITEM),
    F<C186>::Txt("COD_ITEM", &C186::COD_ITEM),
    F<C186>::Txt("CST_ICMS", &C186::CST_ICMS),
    F<C186>::Txt("CFOP", &C186::CFOP),
    F<C186>::Txt("COD_MOT_REST_COMPL", &C186::COD_MOT_REST_COMPL),
    F<C186>::Num("QUANT_CONV", &C186::QUANT_CONV, 6),
    F<C186>::Txt("UNID", &C186::UNID),
    F<C186>::Txt("COD_MOD_ENTRADA", &C186::COD_MOD_ENTRADA),
    F<C186>::Txt("SERIE_ENTRADA", &C186::SERIE_ENTRADA),
    F<C186>::Txt("NUM_DOC_ENTRADA", &C186::NUM_DOC_ENTRADA),
    F<C186>::Txt("CHV_DFE_ENTRADA", &C186::CHV_DFE_ENTRADA),
    F<C186>::Date("DT_DOC_ENTRADA", &C186::DT_DOC_ENTRADA),
    F<C186>::Txt("NUM_ITEM_ENTRADA", &C186::NUM_ITEM_ENTRADA),
    F<C186>::Num("VL_UNIT_CONV_ENTRADA", &C186::VL_UNIT_CONV_ENTRADA, 6),
    F<C186>::Num("VL_UNIT_ICMS_OP_CONV_ENTRADA", &C186::VL_UNIT_ICMS_OP_CONV_ENTRADA, 6),
    F<C186>::Num("VL_UNIT_BC_ICMS_ST_CONV_ENTRADA", &C186::VL_UNIT_BC_ICMS_ST_CONV_ENTRADA, 6),
    F<C186>::Num("VL_UNIT_ICMS_ST_CONV_ENTRADA", &C186::VL_UNIT_ICMS_ST_CONV_ENTRADA, 6),
    F<C186>::Num("VL_UNIT_FCP_ST_CONV_ENTRADA", &C186::VL_UNIT_FCP_ST_CONV_ENTRADA, 6),
};
using C190 = TRegistroC190;
// In the ALIQ_ICMS row, false keeps a zero rate written and nullptr means that no condition
// applies; both are spelled out only to reach the last argument. kC197 uses the same form for its
// ALIQ_ICMS, so the two should be changed together. CST_ICMS and CFOP take the same 3 and 4 as in
// kC170.
inline constexpr FieldRow<C190> kC190[] = {
    F<C190>::Txt("CST_ICMS", &C190::CST_ICMS, 3),
    F<C190>::Txt("CFOP", &C190::CFOP, 4),
    F<C190>::Amt("ALIQ_ICMS", &C190::ALIQ_ICMS, false, nullptr, 6),
    F<C190>::Amt("VL_OPR", &C190::VL_OPR),
    F<C190>::Amt("VL_BC_ICMS", &C190::VL_BC_ICMS),
    F<C190>::Amt("VL_ICMS", &C190::VL_ICMS),
    F<C190>::Amt("VL_BC_ICMS_ST", &C190::VL_BC_ICMS_ST),
    F<C190>::Amt("VL_ICMS_ST", &C190::VL_ICMS_ST),
    F<C190>::Amt("VL_RED_BC", &C190::VL_RED_BC),
    F<C190>::Amt("VL_IPI", &C190::VL_IPI),
    F<C190>::Txt("COD_OBS", &C190::COD_OBS),
};
inline constexpr FieldRow<TRegistroC191> kC191[] = {
    F<TRegistroC191>::Amt("VL_FCP_OP", &TRegistroC191::VL_FCP_OP),
    F<TRegistroC191>::Amt("VL_FCP_ST", &TRegistroC191::VL_FCP_ST),
    F<TRegistroC191>::Amt("VL_FCP_RET", &TRegistroC191::VL_FCP_RET),
};
// Same shape as kC110, a code followed by free text, but the code comes from COD_OBS, the member
// name that also closes kC190.
inline constexpr FieldRow<TRegistroC195> kC195[] = {
    F<TRegistroC195>::Txt("COD_OBS", &TRegistroC195::COD_OBS),
    F<TRegistroC195>::Txt("TXT_COMPL", &TRegistroC195::TXT_COMPL),
};
using C197 = TRegistroC197;
// The base, the rate and the tax stand in that order, with VL_OUTROS last. The amount rows set no
// flag to leave zeros empty, in contrast to the PIS and COFINS amounts of kC100 and kC170.
inline constexpr FieldRow<C197> kC197[] = {
    F<C197>::Txt("COD_AJ", &C197::COD_AJ),
    F<C197>::Txt("DESCR_COMPL_AJ", &C197::DESCR_COMPL_AJ),
    F<C197>::Txt("COD_ITEM", &C197::COD_ITEM),
    F<C197>::Amt("VL_BC_ICMS", &C197::VL_BC_ICMS),
    F<C197>::Amt("ALIQ_ICMS", &C197::ALIQ_ICMS, false, nullptr, 6),
    F<C197>::Amt("VL_ICMS", &C197::VL_ICMS),
    F<C197>::Amt("VL_OUTROS", &C197::VL_OUTROS),
};

}  // namespace qk::sped::efd::layout_c
