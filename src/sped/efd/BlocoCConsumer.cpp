// Block C's consumer sales on paper invoices and fiscal printers, and its
// utility bills and electronic tax coupons.

#include "sped/efd/Bloco0.h"
#include "sped/efd/BlocoC.h"
#include "sped/efd/LayoutRows.h"
#include "sped/common/SpedValidation.h"

namespace qk::sped::efd {

namespace {

// Shortens the tables below, where the record type is repeated in nearly each row next to a
// pointer to one of its members.
template <class R>
using F = Rows<R>;

// Takes the register and the profile, as in C300 and PerfilA.
const std::string kNotInProfile =
    "O Registro%s, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08";
// The same two values as kNotInProfile, for the utility bill registers C510 and C600 to C690,
// where the text rules out both directions.
const std::string kNeitherWay =
    "O Registro%s, não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08";

// Gate for the wider document number, open from 1 October 2013.
bool NineDigits(const LineContext& c) { return StartsFrom<2013, 10, 1>(c); }
// Defined as the exact opposite of NineDigits, so one and only one of the two rows in a pair
// applies. Were both open, the line would gain a field and shift those after it.
bool SixDigits(const LineContext& c) { return !NineDigits(c); }

// The restitution or complement per unit converted, with or without the
// item's situation and CFOP.
template <class R>
constexpr FieldRow<R> kConversion[] = {
    F<R>::Txt("COD_MOT_REST_COMPL", &R::COD_MOT_REST_COMPL),
    F<R>::Num("QUANT_CONV", &R::QUANT_CONV, 6),
    F<R>::Txt("UNID", &R::UNID),
    F<R>::Num("VL_UNIT_CONV", &R::VL_UNIT_CONV, 6),
    F<R>::Num("VL_UNIT_ICMS_NA_OPERACAO_CONV", &R::VL_UNIT_ICMS_NA_OPERACAO_CONV, 6),
    F<R>::Num("VL_UNIT_ICMS_OP_CONV", &R::VL_UNIT_ICMS_OP_CONV, 6),
    F<R>::Num("VL_UNIT_ICMS_OP_ESTOQUE_CONV", &R::VL_UNIT_ICMS_OP_ESTOQUE_CONV, 6),
    F<R>::Num("VL_UNIT_ICMS_ST_ESTOQUE_CONV", &R::VL_UNIT_ICMS_ST_ESTOQUE_CONV, 6),
    F<R>::Num("VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV", &R::VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, 6),
    F<R>::Num("VL_UNIT_ICMS_ST_CONV_REST", &R::VL_UNIT_ICMS_ST_CONV_REST, 6),
    F<R>::Num("VL_UNIT_FCP_ST_CONV_REST", &R::VL_UNIT_FCP_ST_CONV_REST, 6),
    F<R>::Num("VL_UNIT_ICMS_ST_CONV_COMPL", &R::VL_UNIT_ICMS_ST_CONV_COMPL, 6),
    F<R>::Num("VL_UNIT_FCP_ST_CONV_COMPL", &R::VL_UNIT_FCP_ST_CONV_COMPL, 6),
};
using C380 = TRegistroC380;
// The first 13 rows are copied from kConversion by index and two more follow. A row added to
// kConversion does not appear here by itself, and one inserted in its middle moves the indexes.
// C430 and C480 are written with this table too, so a change reaches three registers.
constexpr FieldRow<C380> kC380[] = {
    kConversion<C380>[0], kConversion<C380>[1], kConversion<C380>[2],  kConversion<C380>[3],
    kConversion<C380>[4], kConversion<C380>[5], kConversion<C380>[6],  kConversion<C380>[7],
    kConversion<C380>[8], kConversion<C380>[9], kConversion<C380>[10], kConversion<C380>[11],
    kConversion<C380>[12], F<C380>::Txt("CST_ICMS", &C380::CST_ICMS), F<C380>::Txt("CFOP", &C380::CFOP),
};

using C300 = TRegistroC300;
// As in each table here, the order of the rows is the order of the fields in the line, so a row
// cannot be moved without changing the file layout.
constexpr FieldRow<C300> kC300[] = {
    F<C300>::Txt("COD_MOD", &C300::COD_MOD, 2),    F<C300>::Txt("SER", &C300::SER),
    F<C300>::Txt("SUB", &C300::SUB),               F<C300>::Txt("NUM_DOC_INI", &C300::NUM_DOC_INI),
    F<C300>::Txt("NUM_DOC_FIN", &C300::NUM_DOC_FIN), F<C300>::Date("DT_DOC", &C300::DT_DOC),
    F<C300>::Amt("VL_DOC", &C300::VL_DOC),         F<C300>::Amt("VL_PIS", &C300::VL_PIS),
    F<C300>::Amt("VL_COFINS", &C300::VL_COFINS),   F<C300>::Txt("COD_CTA", &C300::COD_CTA),
};
// One line for each cancelled number below its C300.
constexpr FieldRow<TRegistroC310> kC310[] = {F<TRegistroC310>::Txt("NUM_DOC_CANC", &TRegistroC310::NUM_DOC_CANC)};
// Situation, CFOP, rate and amounts, with a reduced base: C320 and C390.
template <class R>
constexpr FieldRow<R> kAnalyticReduced[] = {
    F<R>::Txt("CST_ICMS", &R::CST_ICMS, 3),   F<R>::Txt("CFOP", &R::CFOP, 4),
    F<R>::Amt("ALIQ_ICMS", &R::ALIQ_ICMS, false, nullptr, 6),
    F<R>::Amt("VL_OPR", &R::VL_OPR),          F<R>::Amt("VL_BC_ICMS", &R::VL_BC_ICMS),
    F<R>::Amt("VL_ICMS", &R::VL_ICMS),        F<R>::Amt("VL_RED_BC", &R::VL_RED_BC),
    F<R>::Txt("COD_OBS", &R::COD_OBS),
};
using C321 = TRegistroC321;
// The quantity goes through Dec with 3 decimals, while the money fields use Amt with its defaults.
constexpr FieldRow<C321> kC321[] = {
    F<C321>::Txt("COD_ITEM", &C321::COD_ITEM),     F<C321>::Dec("QTD", &C321::QTD, 3),
    F<C321>::Txt("UNID", &C321::UNID),             F<C321>::Amt("VL_ITEM", &C321::VL_ITEM),
    F<C321>::Amt("VL_DESC", &C321::VL_DESC),       F<C321>::Amt("VL_BC_ICMS", &C321::VL_BC_ICMS),
    F<C321>::Amt("VL_ICMS", &C321::VL_ICMS),       F<C321>::Amt("VL_PIS", &C321::VL_PIS),
    F<C321>::Amt("VL_COFINS", &C321::VL_COFINS),
};
using C350 = TRegistroC350;
// Describes a single invoice by NUM_DOC, where C300 gives a first and a last number.
constexpr FieldRow<C350> kC350[] = {
    F<C350>::Txt("SER", &C350::SER),             F<C350>::Txt("SUB_SER", &C350::SUB_SER),
    F<C350>::Txt("NUM_DOC", &C350::NUM_DOC),     F<C350>::Date("DT_DOC", &C350::DT_DOC),
    F<C350>::Txt("CNPJ_CPF", &C350::CNPJ_CPF),   F<C350>::Amt("VL_MERC", &C350::VL_MERC),
    F<C350>::Amt("VL_DOC", &C350::VL_DOC),       F<C350>::Amt("VL_DESC", &C350::VL_DESC),
    F<C350>::Amt("VL_PIS", &C350::VL_PIS),       F<C350>::Amt("VL_COFINS", &C350::VL_COFINS),
    F<C350>::Txt("COD_CTA", &C350::COD_CTA),
};
using C370 = TRegistroC370;
// VL_ITEM and VL_DESC go through Num with 3 here, unlike the amounts of C321 and C425, which use
// Amt.
constexpr FieldRow<C370> kC370[] = {
    F<C370>::Txt("NUM_ITEM", &C370::NUM_ITEM, 3), F<C370>::Txt("COD_ITEM", &C370::COD_ITEM),
    F<C370>::Dec("QTD", &C370::QTD, 3),           F<C370>::Txt("UNID", &C370::UNID),
    F<C370>::Num("VL_ITEM", &C370::VL_ITEM, 3),   F<C370>::Num("VL_DESC", &C370::VL_DESC, 3),
};
using C390 = TRegistroC390;
// Has the same fields in the same order as kAnalyticReduced, but the rate is built with Amt's
// defaults instead of the extra 6. The two tables are therefore not interchangeable, and a new
// field has to be added to both.
constexpr FieldRow<C390> kC390[] = {
    F<C390>::Txt("CST_ICMS", &C390::CST_ICMS, 3), F<C390>::Txt("CFOP", &C390::CFOP, 4),
    F<C390>::Amt("ALIQ_ICMS", &C390::ALIQ_ICMS),  F<C390>::Amt("VL_OPR", &C390::VL_OPR),
    F<C390>::Amt("VL_BC_ICMS", &C390::VL_BC_ICMS), F<C390>::Amt("VL_ICMS", &C390::VL_ICMS),
    F<C390>::Amt("VL_RED_BC", &C390::VL_RED_BC),  F<C390>::Txt("COD_OBS", &C390::COD_OBS),
};
using C400 = TRegistroC400;
// Identifies the fiscal printer; its daily records follow as C405.
constexpr FieldRow<C400> kC400[] = {
    F<C400>::Txt("COD_MOD", &C400::COD_MOD), F<C400>::Txt("ECF_MOD", &C400::ECF_MOD),
    F<C400>::Txt("ECF_FAB", &C400::ECF_FAB), F<C400>::Txt("ECF_CX", &C400::ECF_CX),
};
using C405 = TRegistroC405;
// NUM_COO_FIN appears twice under opposite gates, with 9 positions from October 2013 and 6 before.
// Only one of the rows yields a field, so a C405 has six fields in either period.
constexpr FieldRow<C405> kC405[] = {
    F<C405>::Date("DT_DOC", &C405::DT_DOC),
    F<C405>::Int("CRO", &C405::CRO, 3),
    F<C405>::Int("CRZ", &C405::CRZ, 6),
    F<C405>::Int("NUM_COO_FIN", &C405::NUM_COO_FIN, 9, false, &NineDigits),
    F<C405>::Int("NUM_COO_FIN", &C405::NUM_COO_FIN, 6, false, &SixDigits),
    F<C405>::Amt("GT_FIN", &C405::GT_FIN),
    F<C405>::Amt("VL_BRT", &C405::VL_BRT),
};
// Totals of the C405 above it, written before that record's C420 lines.
constexpr FieldRow<TRegistroC410> kC410[] = {F<TRegistroC410>::Amt("VL_PIS", &TRegistroC410::VL_PIS),
                                             F<TRegistroC410>::Amt("VL_COFINS", &TRegistroC410::VL_COFINS)};
using C420 = TRegistroC420;
// NR_TOT is the only row here that sets the optional flag after its width.
constexpr FieldRow<C420> kC420[] = {
    F<C420>::Txt("COD_TOT_PAR", &C420::COD_TOT_PAR), F<C420>::Amt("VLR_ACUM_TOT", &C420::VLR_ACUM_TOT),
    F<C420>::Int("NR_TOT", &C420::NR_TOT, 2, true),  F<C420>::Txt("DESCR_NR_TOT", &C420::DESCR_NR_TOT),
};
using C425 = TRegistroC425;
// COD_ITEM has to exist among the 0200 items; WriteRegistroC400 checks that just before it writes
// the line.
constexpr FieldRow<C425> kC425[] = {
    F<C425>::Txt("COD_ITEM", &C425::COD_ITEM), F<C425>::Dec("QTD", &C425::QTD, 3),
    F<C425>::Txt("UNID", &C425::UNID),         F<C425>::Amt("VL_ITEM", &C425::VL_ITEM),
    F<C425>::Amt("VL_PIS", &C425::VL_PIS),     F<C425>::Amt("VL_COFINS", &C425::VL_COFINS),
};
using C460 = TRegistroC460;
// A Code row calls a function on the whole record instead of reading a member, which lets the
// situation be turned into its file code.
std::string Situation460(const C460& r) { return SituationCode(r.COD_SIT); }
// NUM_DOC is gated like NUM_COO_FIN in C405, so both registers change width on the same day. The
// true given to the three amounts leaves them empty when they are zero.
constexpr FieldRow<C460> kC460[] = {
    F<C460>::Txt("COD_MOD", &C460::COD_MOD),
    F<C460>::Code("COD_SIT", &Situation460),
    F<C460>::Txt("NUM_DOC", &C460::NUM_DOC, 9, false, &NineDigits),
    F<C460>::Txt("NUM_DOC", &C460::NUM_DOC, 6, false, &SixDigits),
    F<C460>::Date("DT_DOC", &C460::DT_DOC),
    F<C460>::Amt("VL_DOC", &C460::VL_DOC, true),
    F<C460>::Amt("VL_PIS", &C460::VL_PIS, true),
    F<C460>::Amt("VL_COFINS", &C460::VL_COFINS, true),
    F<C460>::Txt("CPF_CNPJ", &C460::CPF_CNPJ),
    F<C460>::Txt("NOM_ADQ", &C460::NOM_ADQ),
};
// Both fields are plain text, with no width or gate.
constexpr FieldRow<TRegistroC465> kC465[] = {F<TRegistroC465>::Txt("CHV_CFE", &TRegistroC465::CHV_CFE),
                                             F<TRegistroC465>::Txt("NUM_CCF", &TRegistroC465::NUM_CCF)};
using C470 = TRegistroC470;
// Sold and cancelled quantities are separate fields, each with 3 decimals. To reach the last
// argument of the rate, the flag and the gate before it must be spelled out as false and nullptr.
constexpr FieldRow<C470> kC470[] = {
    F<C470>::Txt("COD_ITEM", &C470::COD_ITEM),   F<C470>::Dec("QTD", &C470::QTD, 3),
    F<C470>::Dec("QTD_CANC", &C470::QTD_CANC, 3), F<C470>::Txt("UNID", &C470::UNID),
    F<C470>::Amt("VL_ITEM", &C470::VL_ITEM),     F<C470>::Txt("CST_ICMS", &C470::CST_ICMS, 3),
    F<C470>::Txt("CFOP", &C470::CFOP, 4),        F<C470>::Amt("ALIQ_ICMS", &C470::ALIQ_ICMS, false, nullptr, 6),
    F<C470>::Amt("VL_PIS", &C470::VL_PIS),       F<C470>::Amt("VL_COFINS", &C470::VL_COFINS),
};
// Situation, CFOP, rate and amounts without a reduced base: C490, C850, C890.
using C490 = TRegistroC490;
// WriteRegistroC800 and WriteRegistroC860 write C850 and C890 with this table, so a field added
// here changes all three registers.
constexpr FieldRow<C490> kC490[] = {
    F<C490>::Txt("CST_ICMS", &C490::CST_ICMS, 3), F<C490>::Txt("CFOP", &C490::CFOP, 4),
    F<C490>::Amt("ALIQ_ICMS", &C490::ALIQ_ICMS, false, nullptr, 6),
    F<C490>::Amt("VL_OPR", &C490::VL_OPR),        F<C490>::Amt("VL_BC_ICMS", &C490::VL_BC_ICMS),
    F<C490>::Amt("VL_ICMS", &C490::VL_ICMS),      F<C490>::Txt("COD_OBS", &C490::COD_OBS),
};
using C495 = TRegistroC495;
// The rate comes first here, ahead of the item, unlike in C470.
constexpr FieldRow<C495> kC495[] = {
    F<C495>::Amt("ALIQ_ICMS", &C495::ALIQ_ICMS, false, nullptr, 6),
    F<C495>::Txt("COD_ITEM", &C495::COD_ITEM),   F<C495>::Dec("QTD", &C495::QTD, 3),
    F<C495>::Dec("QTD_CANC", &C495::QTD_CANC, 3), F<C495>::Txt("UNID", &C495::UNID),
    F<C495>::Amt("VL_ITEM", &C495::VL_ITEM),     F<C495>::Amt("VL_DESC", &C495::VL_DESC),
    F<C495>::Amt("VL_CANC", &C495::VL_CANC),     F<C495>::Amt("VL_ACMO", &C495::VL_ACMO),
    F<C495>::Amt("VL_BC_ICMS", &C495::VL_BC_ICMS), F<C495>::Amt("VL_ICMS", &C495::VL_ICMS),
    F<C495>::Amt("VL_ISEN", &C495::VL_ISEN),     F<C495>::Amt("VL_NT", &C495::VL_NT),
    F<C495>::Amt("VL_ICMS_ST", &C495::VL_ICMS_ST),
};

// ---- utility bills and coupons ----

using C500 = TRegistroC500;
// Uses the conversion in QkEFDBlocos, not the SituationCode that C460 and C800 rely on; a change
// to one does not reach the other.
std::string Situation500(const C500& r) { return QkEFDBlocos::CodSitToText(r.COD_SIT); }
// A connection type that converts to 0 counts as not given and leaves the field empty; 3 is
// written as "3".
std::string Connection(const C500& r) {
    const int v = QkEFDBlocos::TpLigacaoToInt(r.TP_LIGACAO);
    return v == 0 ? std::string() : std::to_string(v);
}
// The cast is needed because the conversion is called with a number, not with the enumeration.
std::string Voltage(const C500& r) { return QkEFDBlocos::GrupoTensaoToText(static_cast<int>(r.COD_GRUPO_TENSAO)); }
// Only model 66 has a purpose; for a bill of model 06 the field is present but empty.
std::string Purpose(const C500& r) { return r.COD_MOD == "66" ? QkEFDBlocos::FinDoceToText(r.FIN_DOCe) : std::string(); }
// An input bill, with IND_OPER 0, leaves the recipient empty; otherwise the number of the
// indicator is written.
std::string Recipient(const C500& r) {
    return r.IND_OPER == 0 ? std::string() : std::to_string(QkEFDBlocos::IndDestToInt(r.IND_DEST));
}
// Holds the address of the gate function, so a row can keep it as a constant and ask it for each
// line.
constexpr auto V014 = &FromVersion<TQkVersao::v014>;
constexpr auto V016 = &FromVersion<TQkVersao::v016>;
// The line grows with the layout version: 26 fields before version 014, 32 from 014 and 39 from
// 016. New fields are appended at the end, so the earlier ones keep their positions. Purpose and
// Recipient may return an empty text, but from version 014 their fields still take up their
// places.
constexpr FieldRow<C500> kC500[] = {
    F<C500>::Int("IND_OPER", &C500::IND_OPER),       F<C500>::Int("IND_EMIT", &C500::IND_EMIT),
    F<C500>::Txt("COD_PART", &C500::COD_PART),       F<C500>::Txt("COD_MOD", &C500::COD_MOD, 2),
    F<C500>::Code("COD_SIT", &Situation500),         F<C500>::Txt("SER", &C500::SER),
    F<C500>::Txt("SUB", &C500::SUB),                 F<C500>::Txt("COD_CONS", &C500::COD_CONS),
    F<C500>::Txt("NUM_DOC", &C500::NUM_DOC, 9),      F<C500>::Date("DT_DOC", &C500::DT_DOC),
    F<C500>::Date("DT_E_S", &C500::DT_E_S),          F<C500>::Amt("VL_DOC", &C500::VL_DOC),
    F<C500>::Amt("VL_DESC", &C500::VL_DESC),         F<C500>::Amt("VL_FORN", &C500::VL_FORN),
    F<C500>::Amt("VL_SERV_NT", &C500::VL_SERV_NT),   F<C500>::Amt("VL_TERC", &C500::VL_TERC),
    F<C500>::Amt("VL_DA", &C500::VL_DA),             F<C500>::Amt("VL_BC_ICMS", &C500::VL_BC_ICMS),
    F<C500>::Amt("VL_ICMS", &C500::VL_ICMS),         F<C500>::Amt("VL_BC_ICMS_ST", &C500::VL_BC_ICMS_ST),
    F<C500>::Amt("VL_ICMS_ST", &C500::VL_ICMS_ST),   F<C500>::Txt("COD_INF", &C500::COD_INF),
    F<C500>::Amt("VL_PIS", &C500::VL_PIS, true),     F<C500>::Amt("VL_COFINS", &C500::VL_COFINS, true),
    F<C500>::Code("TP_LIGACAO", &Connection),        F<C500>::Code("COD_GRUPO_TENSAO", &Voltage),
    F<C500>::Txt("CHV_DOCe", &C500::CHV_DOCe, 0, false, V014),
    F<C500>::Code("FIN_DOCe", &Purpose, false, V014),
    F<C500>::Txt("CHV_DOCe_REF", &C500::CHV_DOCe_REF, 0, false, V014),
    F<C500>::Code("IND_DEST", &Recipient, false, V014),
    F<C500>::Txt("COD_MUN_DEST", &C500::COD_MUN_DEST, 0, false, V014),
    F<C500>::Txt("COD_CTA", &C500::COD_CTA, 0, false, V014),
    F<C500>::Txt("COD_MOD_DOC_REF", &C500::COD_MOD_DOC_REF, 0, false, V016),
    F<C500>::Txt("HASH_DOC_REF", &C500::HASH_DOC_REF, 0, false, V016),
    F<C500>::Txt("SER_DOC_REF", &C500::SER_DOC_REF, 0, false, V016),
    F<C500>::Txt("NUM_DOC_REF", &C500::NUM_DOC_REF, 0, false, V016),
    F<C500>::Txt("MES_DOC_REF", &C500::MES_DOC_REF, 0, false, V016),
    {"ENER_INJET", Kind::VNum, &C500::ENER_INJET, 0, 2, false, V016},
    {"OUTRAS_DED", Kind::VNum, &C500::OUTRAS_DED, 0, 2, false, V016},
};
using C510 = TRegistroC510;
// The rate has no extra 6 here, in contrast to C590 and C610. IND_REC is a plain number, so an
// indicator left at 0 is still handed to the row as 0.
constexpr FieldRow<C510> kC510[] = {
    F<C510>::Txt("NUM_ITEM", &C510::NUM_ITEM, 3),     F<C510>::Txt("COD_ITEM", &C510::COD_ITEM),
    F<C510>::Txt("COD_CLASS", &C510::COD_CLASS, 4),   F<C510>::Dec("QTD", &C510::QTD, 3),
    F<C510>::Txt("UNID", &C510::UNID),                F<C510>::Amt("VL_ITEM", &C510::VL_ITEM),
    F<C510>::Amt("VL_DESC", &C510::VL_DESC),          F<C510>::Txt("CST_ICMS", &C510::CST_ICMS, 3),
    F<C510>::Txt("CFOP", &C510::CFOP, 4),             F<C510>::Amt("VL_BC_ICMS", &C510::VL_BC_ICMS),
    F<C510>::Amt("ALIQ_ICMS", &C510::ALIQ_ICMS),      F<C510>::Amt("VL_ICMS", &C510::VL_ICMS),
    F<C510>::Amt("VL_BC_ICMS_ST", &C510::VL_BC_ICMS_ST), F<C510>::Amt("ALIQ_ST", &C510::ALIQ_ST),
    F<C510>::Amt("VL_ICMS_ST", &C510::VL_ICMS_ST),    F<C510>::Int("IND_REC", &C510::IND_REC),
    F<C510>::Txt("COD_PART", &C510::COD_PART),        F<C510>::Amt("VL_PIS", &C510::VL_PIS),
    F<C510>::Amt("VL_COFINS", &C510::VL_COFINS),      F<C510>::Txt("COD_CTA", &C510::COD_CTA),
};
using C590 = TRegistroC590;
// Carries amounts of ICMS owed to another state, VL_BC_ICMS_UF and VL_ICMS_UF, which C690 and C790
// do not have; there the substitution amounts appear instead.
constexpr FieldRow<C590> kC590[] = {
    F<C590>::Txt("CST_ICMS", &C590::CST_ICMS, 3), F<C590>::Txt("CFOP", &C590::CFOP, 4),
    F<C590>::Amt("ALIQ_ICMS", &C590::ALIQ_ICMS, false, nullptr, 6),
    F<C590>::Amt("VL_OPR", &C590::VL_OPR),       F<C590>::Amt("VL_BC_ICMS", &C590::VL_BC_ICMS),
    F<C590>::Amt("VL_ICMS", &C590::VL_ICMS),     F<C590>::Amt("VL_BC_ICMS_UF", &C590::VL_BC_ICMS_UF),
    F<C590>::Amt("VL_ICMS_UF", &C590::VL_ICMS_UF), F<C590>::Amt("VL_RED_BC", &C590::VL_RED_BC),
    F<C590>::Txt("COD_OBS", &C590::COD_OBS),
};
// Child of a C590, written directly below it.
constexpr FieldRow<TRegistroC591> kC591[] = {F<TRegistroC591>::Amt("VL_FCP_OP", &TRegistroC591::VL_FCP_OP),
                                             F<TRegistroC591>::Amt("VL_FCP_ST", &TRegistroC591::VL_FCP_ST)};
// Opens a group of adjustments; the C597 lines below it hold the amounts.
constexpr FieldRow<TRegistroC595> kC595[] = {F<TRegistroC595>::Txt("COD_OBS", &TRegistroC595::COD_OBS),
                                             F<TRegistroC595>::Txt("TXT_COMPL", &TRegistroC595::TXT_COMPL)};
using C597 = TRegistroC597;
// ALIQ_ICMS is the only field here built with arguments beyond Amt's defaults.
constexpr FieldRow<C597> kC597[] = {
    F<C597>::Txt("COD_AJ", &C597::COD_AJ),         F<C597>::Txt("DESCR_COMPL_AJ", &C597::DESCR_COMPL_AJ),
    F<C597>::Txt("COD_ITEM", &C597::COD_ITEM),     F<C597>::Amt("VL_BC_ICMS", &C597::VL_BC_ICMS),
    F<C597>::Amt("ALIQ_ICMS", &C597::ALIQ_ICMS, false, nullptr, 6),
    F<C597>::Amt("VL_ICMS", &C597::VL_ICMS),       F<C597>::Amt("VL_OUTROS", &C597::VL_OUTROS),
};
using C600 = TRegistroC600;
// Sums up many bills in one line, so it carries counts, QTD_CONS and QTD_CANC, where C500 has a
// number and a participant. Both counts go through Amt, like the money fields.
constexpr FieldRow<C600> kC600[] = {
    F<C600>::Txt("COD_MOD", &C600::COD_MOD, 2),   F<C600>::Txt("COD_MUN", &C600::COD_MUN, 7),
    F<C600>::Txt("SER", &C600::SER, 4),           F<C600>::Txt("SUB", &C600::SUB, 3),
    F<C600>::Txt("COD_CONS", &C600::COD_CONS, 2), F<C600>::Amt("QTD_CONS", &C600::QTD_CONS),
    F<C600>::Amt("QTD_CANC", &C600::QTD_CANC),    F<C600>::Date("DT_DOC", &C600::DT_DOC),
    F<C600>::Amt("VL_DOC", &C600::VL_DOC),        F<C600>::Amt("VL_DESC", &C600::VL_DESC),
    F<C600>::Amt("CONS", &C600::CONS),            F<C600>::Amt("VL_FORN", &C600::VL_FORN),
    F<C600>::Amt("VL_SERV_NT", &C600::VL_SERV_NT), F<C600>::Amt("VL_TERC", &C600::VL_TERC),
    F<C600>::Amt("VL_DA", &C600::VL_DA),          F<C600>::Amt("VL_BC_ICMS", &C600::VL_BC_ICMS),
    F<C600>::Amt("VL_ICMS", &C600::VL_ICMS),      F<C600>::Amt("VL_BC_ICMS_ST", &C600::VL_BC_ICMS_ST),
    F<C600>::Amt("VL_ICMS_ST", &C600::VL_ICMS_ST), F<C600>::Amt("VL_PIS", &C600::VL_PIS),
    F<C600>::Amt("VL_COFINS", &C600::VL_COFINS),
};
// One cancelled or listed entry per line, holding a single field.
constexpr FieldRow<TRegistroC601> kC601[] = {F<TRegistroC601>::Txt("COD_MUN_SERV", &TRegistroC601::COD_MUN_SERV)};
using C610 = TRegistroC610;
// QTD goes through Num here and through Dec in C510, although both give 3 decimals.
constexpr FieldRow<C610> kC610[] = {
    F<C610>::Txt("COD_CLASS", &C610::COD_CLASS, 4), F<C610>::Txt("COD_ITEM", &C610::COD_ITEM),
    F<C610>::Num("QTD", &C610::QTD, 3),             F<C610>::Txt("UNID", &C610::UNID),
    F<C610>::Amt("VL_ITEM", &C610::VL_ITEM),        F<C610>::Amt("VL_DESC", &C610::VL_DESC),
    F<C610>::Txt("CST_ICMS", &C610::CST_ICMS, 3),   F<C610>::Txt("CFOP", &C610::CFOP, 4),
    F<C610>::Amt("ALIQ_ICMS", &C610::ALIQ_ICMS, false, nullptr, 6),
    F<C610>::Amt("VL_BC_ICMS", &C610::VL_BC_ICMS),  F<C610>::Amt("VL_ICMS", &C610::VL_ICMS),
    F<C610>::Amt("VL_BC_ICMS_ST", &C610::VL_BC_ICMS_ST), F<C610>::Amt("VL_ICMS_ST", &C610::VL_ICMS_ST),
    F<C610>::Amt("VL_PIS", &C610::VL_PIS),          F<C610>::Amt("VL_COFINS", &C610::VL_COFINS),
    F<C610>::Txt("COD_CTA", &C610::COD_CTA),
};
using C690 = TRegistroC690;
// VL_RED_BC stands before the two substitution amounts. C790 has the same fields with VL_RED_BC
// after them, so the tables must not be swapped.
constexpr FieldRow<C690> kC690[] = {
    F<C690>::Txt("CST_ICMS", &C690::CST_ICMS, 3), F<C690>::Txt("CFOP", &C690::CFOP, 4),
    F<C690>::Amt("ALIQ_ICMS", &C690::ALIQ_ICMS, false, nullptr, 6),
    F<C690>::Amt("VL_OPR", &C690::VL_OPR),       F<C690>::Amt("VL_BC_ICMS", &C690::VL_BC_ICMS),
    F<C690>::Amt("VL_ICMS", &C690::VL_ICMS),     F<C690>::Amt("VL_RED_BC", &C690::VL_RED_BC),
    F<C690>::Amt("VL_BC_ICMS_ST", &C690::VL_BC_ICMS_ST), F<C690>::Amt("VL_ICMS_ST", &C690::VL_ICMS_ST),
    F<C690>::Txt("COD_OBS", &C690::COD_OBS),
};
using C700 = TRegistroC700;
// The order numbers are integers with 9 positions, while the document ranges of C300 and C860 are
// text.
constexpr FieldRow<C700> kC700[] = {
    F<C700>::Txt("COD_MOD", &C700::COD_MOD, 2),         F<C700>::Txt("SER", &C700::SER, 4),
    F<C700>::Int("NRO_ORD_INI", &C700::NRO_ORD_INI, 9), F<C700>::Int("NRO_ORD_FIN", &C700::NRO_ORD_FIN, 9),
    F<C700>::Date("DT_DOC_INI", &C700::DT_DOC_INI),     F<C700>::Date("DT_DOC_FIN", &C700::DT_DOC_FIN),
    F<C700>::Txt("NOM_MEST", &C700::NOM_MEST),          F<C700>::Txt("CHV_COD_DIG", &C700::CHV_COD_DIG),
};
using C790 = TRegistroC790;
// Here the substitution amounts come before VL_RED_BC, the reverse of C690.
constexpr FieldRow<C790> kC790[] = {
    F<C790>::Txt("CST_ICMS", &C790::CST_ICMS, 3), F<C790>::Txt("CFOP", &C790::CFOP, 4),
    F<C790>::Amt("ALIQ_ICMS", &C790::ALIQ_ICMS, false, nullptr, 6),
    F<C790>::Amt("VL_OPR", &C790::VL_OPR),       F<C790>::Amt("VL_BC_ICMS", &C790::VL_BC_ICMS),
    F<C790>::Amt("VL_ICMS", &C790::VL_ICMS),     F<C790>::Amt("VL_BC_ICMS_ST", &C790::VL_BC_ICMS_ST),
    F<C790>::Amt("VL_ICMS_ST", &C790::VL_ICMS_ST), F<C790>::Amt("VL_RED_BC", &C790::VL_RED_BC),
    F<C790>::Txt("COD_OBS", &C790::COD_OBS),
};
using C791 = TRegistroC791;
// Splits the substitution amounts of the C790 above it by state.
constexpr FieldRow<C791> kC791[] = {F<C791>::Txt("UF", &C791::UF),
                                    F<C791>::Amt("VL_BC_ICMS_ST", &C791::VL_BC_ICMS_ST),
                                    F<C791>::Amt("VL_ICMS_ST", &C791::VL_ICMS_ST)};
using C800 = TRegistroC800;
// Wraps SituationCode so that a Code row can call it with the whole record.
std::string Situation800(const C800& r) { return SituationCode(r.COD_SIT); }
// A voided coupon's amounts and date are empty when zero.
constexpr std::array<FieldRow<C800>, 16> C800Rows(bool voided) {
    // The flag reaches only the date and the Amt rows. The four VNum rows do not take it, which is
    // why WriteRegistroC800 empties PIS, COFINS and their substitution counterparts itself before
    // it writes a voided coupon.
    return {{
        F<C800>::Txt("COD_MOD", &C800::COD_MOD, 2),
        F<C800>::Code("COD_SIT", &Situation800),
        F<C800>::Txt("NUM_CFE", &C800::NUM_CFE, 6),
        F<C800>::Date("DT_DOC", &C800::DT_DOC, voided),
        F<C800>::Amt("VL_CFE", &C800::VL_CFE, voided),
        F<C800>::VNum("VL_PIS", &C800::VL_PIS, 2),
        F<C800>::VNum("VL_COFINS", &C800::VL_COFINS, 2),
        F<C800>::Txt("CNPJ_CPF", &C800::CNPJ_CPF),
        F<C800>::Txt("NR_SAT", &C800::NR_SAT, 9),
        F<C800>::Txt("CHV_CFE", &C800::CHV_CFE),
        F<C800>::Amt("VL_DESC", &C800::VL_DESC, voided),
        F<C800>::Amt("VL_MERC", &C800::VL_MERC, voided),
        F<C800>::Amt("VL_OUT_DA", &C800::VL_OUT_DA, voided),
        F<C800>::Amt("VL_ICMS", &C800::VL_ICMS, voided),
        F<C800>::VNum("VL_PIS_ST", &C800::VL_PIS_ST, 2),
        F<C800>::VNum("VL_COFINS_ST", &C800::VL_COFINS_ST, 2),
    }};
}
// Both tables are built at compile time by one function, so their order and length cannot drift
// apart. The equal length also gives the two spans in WriteRegistroC800 the same type, which the
// choice between them needs.
constexpr auto kC800 = C800Rows(false);
constexpr auto kC800Voided = C800Rows(true);
using C810 = TRegistroC810;
// The quantity takes 5 decimals here and in C870, against 3 in the registers for invoices and
// printers.
constexpr FieldRow<C810> kC810[] = {
    F<C810>::Txt("NUM_ITEM", &C810::NUM_ITEM), F<C810>::Txt("COD_ITEM", &C810::COD_ITEM),
    F<C810>::Num("QTD", &C810::QTD, 5),        F<C810>::Txt("UNID", &C810::UNID),
    F<C810>::Amt("VL_ITEM", &C810::VL_ITEM),   F<C810>::Txt("CST_ICMS", &C810::CST_ICMS),
    F<C810>::Txt("CFOP", &C810::CFOP),
};
using C815 = TRegistroC815;
// Lists the same 13 fields as kConversion, but the nine unit amounts after VL_UNIT_CONV go through
// VNum instead of Num. WriteRegistroC860 uses it for C880 as well.
constexpr FieldRow<C815> kC815[] = {
    F<C815>::Txt("COD_MOT_REST_COMPL", &C815::COD_MOT_REST_COMPL),
    F<C815>::Num("QUANT_CONV", &C815::QUANT_CONV, 6),
    F<C815>::Txt("UNID", &C815::UNID),
    F<C815>::Num("VL_UNIT_CONV", &C815::VL_UNIT_CONV, 6),
    F<C815>::VNum("VL_UNIT_ICMS_NA_OPERACAO_CONV", &C815::VL_UNIT_ICMS_NA_OPERACAO_CONV, 2, 6),
    F<C815>::VNum("VL_UNIT_ICMS_OP_CONV", &C815::VL_UNIT_ICMS_OP_CONV, 2, 6),
    F<C815>::VNum("VL_UNIT_ICMS_OP_ESTOQUE_CONV", &C815::VL_UNIT_ICMS_OP_ESTOQUE_CONV, 2, 6),
    F<C815>::VNum("VL_UNIT_ICMS_ST_ESTOQUE_CONV", &C815::VL_UNIT_ICMS_ST_ESTOQUE_CONV, 2, 6),
    F<C815>::VNum("VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV", &C815::VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, 2, 6),
    F<C815>::VNum("VL_UNIT_ICMS_ST_CONV_REST", &C815::VL_UNIT_ICMS_ST_CONV_REST, 2, 6),
    F<C815>::VNum("VL_UNIT_FCP_ST_CONV_REST", &C815::VL_UNIT_FCP_ST_CONV_REST, 2, 6),
    F<C815>::VNum("VL_UNIT_ICMS_ST_CONV_COMPL", &C815::VL_UNIT_ICMS_ST_CONV_COMPL, 2, 6),
    F<C815>::VNum("VL_UNIT_FCP_ST_CONV_COMPL", &C815::VL_UNIT_FCP_ST_CONV_COMPL, 2, 6),
};
using C860 = TRegistroC860;
// Covers a range of coupons of one device on one day, from DOC_INI to DOC_FIM.
constexpr FieldRow<C860> kC860[] = {
    F<C860>::Txt("COD_MOD", &C860::COD_MOD, 2), F<C860>::Txt("NR_SAT", &C860::NR_SAT),
    F<C860>::Date("DT_DOC", &C860::DT_DOC),     F<C860>::Txt("DOC_INI", &C860::DOC_INI),
    F<C860>::Txt("DOC_FIM", &C860::DOC_FIM),
};
using C870 = TRegistroC870;
// Has neither an item number nor an amount, unlike C810, because it sums up coupons instead of
// listing one.
constexpr FieldRow<C870> kC870[] = {
    F<C870>::Txt("COD_ITEM", &C870::COD_ITEM), F<C870>::Num("QTD", &C870::QTD, 5),
    F<C870>::Txt("UNID", &C870::UNID),         F<C870>::Txt("CST_ICMS", &C870::CST_ICMS),
    F<C870>::Txt("CFOP", &C870::CFOP),
};

}  // namespace

// Writes each C300 with its tree down to C330. Under profile A a warning is raised for the C300
// list and for each C310, C320 and C321 list that holds items, so one pass can produce several.
void TBloco_C::WriteRegistroC300() {
    auto& list = RegistroC001.RegistroC300;
    const bool a = Profile(TQkIndPerfil::A);
    ProfileWarning(a, list.Count(), kNotInProfile, {"C300", "PerfilA"});
    for (const auto& x : list) {
        Put("C300", x, kC300);
        ProfileWarning(a, x.RegistroC310.Count(), kNotInProfile, {"C310", "PerfilA"});
        for (const auto& y : x.RegistroC310) Put("C310", y, kC310);
        ProfileWarning(a, x.RegistroC320.Count(), kNotInProfile, {"C320", "PerfilA"});
        for (const auto& y : x.RegistroC320) {
            Put("C320", y, kAnalyticReduced<TRegistroC320>);
            ProfileWarning(a, y.RegistroC321.Count(), kNotInProfile, {"C321", "PerfilA"});
            for (const auto& z : y.RegistroC321) {
                Put("C321", z, kC321);
                // The fourth level: a C330 belongs to the C321 written just before it and raises
                // no profile warning of its own.
                for (const auto& w : z.RegistroC330) Put("C330", w, kConversion<TRegistroC330>);
            }
        }
    }
    // The list is emptied after the loop, since the loop reads it and a later pass must not find
    // these records again.
    list.Clear();
}

// Works like WriteRegistroC300, but for profile B. The item lines with their C380 come first, and
// the C390 totals follow once all items of the invoice are out.
void TBloco_C::WriteRegistroC350() {
    auto& list = RegistroC001.RegistroC350;
    const bool b = Profile(TQkIndPerfil::B);
    ProfileWarning(b, list.Count(), kNotInProfile, {"C350", "PerfilB"});
    for (const auto& x : list) {
        Put("C350", x, kC350);
        ProfileWarning(b, x.RegistroC370.Count(), kNotInProfile, {"C370", "PerfilB"});
        for (const auto& y : x.RegistroC370) {
            Put("C370", y, kC370);
            for (const auto& z : y.RegistroC380) Put("C380", z, kC380);
        }
        ProfileWarning(b, x.RegistroC390.Count(), kNotInProfile, {"C390", "PerfilB"});
        for (const auto& y : x.RegistroC390) Put("C390", y, kC390);
    }
    list.Clear();
}

void TBloco_C::WriteRegistroC400() {
    auto& list = RegistroC001.RegistroC400;
    // The two profiles concern different branches: A only the C425 notice, B the coupons from C460
    // down.
    const bool a = Profile(TQkIndPerfil::A), b = Profile(TQkIndPerfil::B);
    // Points into Bloco_0 without copying the list. It stays null when there is no Bloco_0, and
    // the C425 check then fails for each item.
    const TRegistro0200List* items = Bloco_0 != nullptr ? &Bloco_0->Registro0001.Registro0200 : nullptr;
    for (const auto& x : list) {
        Put("C400", x, kC400);
        for (const auto& z : x.RegistroC405) {
            Put("C405", z, kC405);
            for (const auto& y : z.RegistroC410) Put("C410", y, kC410);
            for (const auto& y : z.RegistroC420) {
                Put("C420", y, kC420);
                // Has its own wording because profile A does not require a C425, while the other
                // messages say that a register must not be generated. It is given once for each
                // C420 with items.
                if (a && y.RegistroC425.Count() > 0)
                    CheckFmt(false, "O RegistroC425, não é obrigatório no %s.", {"PerfilA"});
                for (const auto& i : y.RegistroC425) {
                    CheckFmt(items != nullptr && items->ContainsItem(i.COD_ITEM),
                             "(C-C425) ITENS: O código do item \"%s\" não existe no registro 0200!", {i.COD_ITEM});
                    Put("C425", i, kC425);
                    // Borrows the C380 layout, as C480 does further down.
                    for (const auto& k : i.RegistroC430) Put("C430", k, kC380);
                }
            }
            // Checked for each day, so a printer with three C405 records holding coupons gives
            // three warnings under profile B.
            ProfileWarning(b, z.RegistroC460.Count(), kNotInProfile, {"C460", "PerfilB"});
            for (const auto& y : z.RegistroC460) {
                Put("C460", y, kC460);
                ProfileWarning(b, y.RegistroC465.Count(), kNotInProfile, {"C465", "PerfilB"});
                // The hooks run once for each coupon, also when its list is empty, and close
                // before the C470 family opens.
                BeforeFamily("C465");
                for (const auto& k : y.RegistroC465) Put("C465", k, kC465);
                AfterFamily("C465");
                ProfileWarning(b, y.RegistroC470.Count(), kNotInProfile, {"C470", "PerfilB"});
                BeforeFamily("C470");
                for (const auto& k : y.RegistroC470) {
                    // The C480 lines of an item follow it at once and lie inside the C470 hooks.
                    Put("C470", k, kC470);
                    for (const auto& m : k.RegistroC480) Put("C480", m, kC380);
                }
                AfterFamily("C470");
            }
            // The totals come after all coupons of the day and belong to the C405, not to the last
            // C460.
            for (const auto& y : z.RegistroC490) Put("C490", y, kC490);
        }
    }
    list.Clear();
}

void TBloco_C::WriteRegistroC495() {
    auto& list = RegistroC001.RegistroC495;
    // Fails when the period starts on or after 1 January 2014 and the declarant's state is BA. A
    // period starting on 31 December 2013 passes, and so does any period without a Bloco_0. The
    // null test stands before the access to Registro0000, which relies on it.
    CheckFmt(!(gates_.DT_INI >= DateTime::FromDate(2014, 1, 1) && Bloco_0 != nullptr &&
               Bloco_0->Registro0000.UF == "BA"),
             "A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro devem apresentar "
             "o registro C425.",
             {});
    for (const auto& x : list) Put("C495", x, kC495);
    list.Clear();
}

// Writes each utility bill after checking its model and consumption class, then its items, totals
// and adjustments in that order.
void TBloco_C::WriteRegistroC500() {
    auto& list = RegistroC001.RegistroC500;
    const bool b = Profile(TQkIndPerfil::B);
    for (const auto& x : list) {
        CheckFmt(x.COD_MOD == "06" || x.COD_MOD == "28" || x.COD_MOD == "29",
                 "Registro C500 : O código do modelo \"%s\" não está na lista de valores válidos \"%s\" !",
                 {x.COD_MOD, "[06, 28, 29]"});
        // The valid classes depend on the model, so both values are passed together. The single
        // argument fills the only placeholder of the message, the list for models 06 and 28.
        CheckFmt(SpedValidation::IsValidConsumptionClass(x.COD_MOD, x.COD_CONS),
                 "Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores válidos "
                 "são \"%s\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela 4.4.2 do Ato "
                 "COTEPE/ICMS nº 09, de 18 de abril de 2008. !",
                 {"[01, 02, 03, 04, 05, 06, 07, 08]"});
        Put("C500", x, kC500);
        ProfileWarning(b, x.RegistroC510.Count(), kNeitherWay, {"C510", "PerfilB"});
        // One pair of hooks for each bill, around its C510 items only; the C590 and C595 groups
        // lie outside.
        BeforeFamily("C510");
        for (const auto& y : x.RegistroC510) Put("C510", y, kC510);
        AfterFamily("C510");
        // Each total is followed by its own C591 lines before the next total starts; the C595 loop
        // does the same with C597.
        for (const auto& y : x.RegistroC590) {
            Put("C590", y, kC590);
            for (const auto& z : y.RegistroC591) Put("C591", z, kC591);
        }
        for (const auto& y : x.RegistroC595) {
            Put("C595", y, kC595);
            for (const auto& z : y.RegistroC597) Put("C597", z, kC597);
        }
    }
    list.Clear();
}

// Under profile A the list itself and each kind of child that is present are reported separately:
// a C600 with C601 and C690 lines but no C610 adds two warnings to the one for the list.
void TBloco_C::WriteRegistroC600() {
    auto& list = RegistroC001.RegistroC600;
    const bool a = Profile(TQkIndPerfil::A);
    ProfileWarning(a, list.Count(), kNeitherWay, {"C600", "PerfilA"});
    for (const auto& x : list) {
        Put("C600", x, kC600);
        ProfileWarning(a, x.RegistroC601.Count(), kNeitherWay, {"C601", "PerfilA"});
        for (const auto& y : x.RegistroC601) Put("C601", y, kC601);
        ProfileWarning(a, x.RegistroC610.Count(), kNeitherWay, {"C610", "PerfilA"});
        for (const auto& y : x.RegistroC610) Put("C610", y, kC610);
        ProfileWarning(a, x.RegistroC690.Count(), kNeitherWay, {"C690", "PerfilA"});
        for (const auto& y : x.RegistroC690) Put("C690", y, kC690);
    }
    list.Clear();
}

// Three nested levels without any profile check: file, totals, and the split of each total by
// state.
void TBloco_C::WriteRegistroC700() {
    auto& list = RegistroC001.RegistroC700;
    for (const auto& x : list) {
        Put("C700", x, kC700);
        for (const auto& y : x.RegistroC790) {
            Put("C790", y, kC790);
            for (const auto& z : y.RegistroC791) Put("C791", z, kC791);
        }
    }
    list.Clear();
}

void TBloco_C::WriteRegistroC800() {
    auto& list = RegistroC001.RegistroC800;
    // Not const, unlike the other loops here, because a voided coupon is changed before it is
    // written.
    for (auto& x : list) {
        const bool voided = IsVoidSituation(x.COD_SIT);
        // An empty SpedVariant replaces whatever the caller had set, even a nonzero amount. The
        // Amt fields are not touched: they are left empty only when they are zero.
        if (voided) x.VL_PIS = x.VL_COFINS = x.VL_PIS_ST = x.VL_COFINS_ST = SpedVariant();
        Put("C800", x, voided ? std::span(kC800Voided) : std::span(kC800));
        for (const auto& y : x.RegistroC810) {
            Put("C810", y, kC810);
            // RegistroC815 is a single record inside the item, not a list, so each C810 is
            // followed by exactly one C815. The type table relies on this by taking the count of
            // C815 from C810.
            Put("C815", y.RegistroC815, kC815);
        }
        // The totals come after the last item and use the C490 layout.
        for (const auto& y : x.RegistroC850) Put("C850", y, kC490);
    }
    list.Clear();
}

// Writes the daily summaries of coupons by device, with the same shape as WriteRegistroC800: items
// first, totals after.
void TBloco_C::WriteRegistroC860() {
    auto& list = RegistroC001.RegistroC860;
    for (const auto& x : list) {
        Put("C860", x, kC860);
        for (const auto& y : x.RegistroC870) {
            Put("C870", y, kC870);
            // Written for each C870 without a condition, which keeps the C880 count equal to the
            // C870 count, as the type table expects.
            Put("C880", y.RegistroC880, kC815);
        }
        for (const auto& y : x.RegistroC890) Put("C890", y, kC490);
    }
    list.Clear();
}

}  // namespace qk::sped::efd
