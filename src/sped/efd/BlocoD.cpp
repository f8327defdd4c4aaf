/*
 * Builds the D block lines of a SPED fiscal file from records held in memory. Each line type has a
 * constexpr table of field rows that pairs a column name with a member pointer or a small function
 * returning the column's code. The write methods walk the nested record lists, putting a parent
 * before its children and handing each record to Put with its code and table. WriteRegistroD001
 * drives the whole block, and WriteRegistroD990 must run after it because the closing line carries
 * the count of what has been stored. D100 and D500 each have two tables, chosen per record by
 * whether its situation is a void one.
 */
#include "sped/efd/BlocoD.h"

#include <array>

#include "sped/efd/Bloco0.h"
#include "sped/efd/LayoutRows.h"

namespace qk::sped::efd {

namespace {

// The codes handed to the base class: each line type the write methods below can put between the
// opening and closing lines. D001 and D990 are left out because the constructor passes them
// separately. A new line type needs an entry here as well as its table and its Put call.
constexpr RegisterType kTypes[] = {
    {"D100"}, {"D101"}, {"D110"}, {"D120"}, {"D130"}, {"D140"}, {"D150"}, {"D160"}, {"D161"}, {"D162"},
    {"D170"}, {"D180"}, {"D190"}, {"D195"}, {"D197"}, {"D300"}, {"D301"}, {"D310"}, {"D350"}, {"D355"},
    {"D360"}, {"D365"}, {"D370"}, {"D390"}, {"D400"}, {"D410"}, {"D411"}, {"D420"}, {"D500"}, {"D510"},
    {"D530"}, {"D590"}, {"D600"}, {"D610"}, {"D690"}, {"D695"}, {"D696"}, {"D697"},
};

// Shortens the tables: F<D100>::Amt is Rows<D100>::Amt, so the record type still has to match the
// member pointers beside it.
template <class R>
using F = Rows<R>;

using D100 = TRegistroD100;
// Code rows call a function over the whole record, so each record type with a COD_SIT needs its
// own adapter around SituationCode; Situation400 and Situation500 do the same job for their types.
std::string Situation(const D100& r) { return SituationCode(r.COD_SIT); }
// The key column goes out empty when COD_SIT is 5, even if the record holds a key. With other
// values the stored text is used as it is.
std::string Key(const D100& r) { return r.COD_SIT == 5 ? std::string() : r.CHV_CTE; }
// Translates the enum by position, so the order of the enum's members and of this list must stay
// in step. Counting from zero, value 0 gives "1", value 2 gives "0", value 5 gives "9" and value 6
// gives an empty column.
std::string FreightBefore(const D100& r) {
    return CodeAt({"1", "2", "0", "1", "2", "9", ""}, static_cast<int>(r.IND_FRT));
}
// The same enum under the later code set: value 0 now gives "0" where FreightBefore gives "1", and
// value 2 gives "2" instead of "0". Values 3 and 4 repeat "0" and "1", so two enum values can
// share one code.
std::string FreightFrom(const D100& r) { return CodeAt({"0", "1", "2", "0", "1", "9", ""}, static_cast<int>(r.IND_FRT)); }
// Gate for the two municipality columns that close the D100 table, tied to 1 January 2018. It is a
// function pointer, so it is evaluated when lines are written and not when the table is built.
constexpr Gate kFrom2018 = &StartsFrom<2018, 1, 1>;
// A voided bill's amounts are empty when zero.
constexpr std::array<FieldRow<D100>, 25> D100Rows(bool voided) {
    // IND_FRT is listed twice on purpose: the two rows carry opposite gates around 1 July 2012, so
    // the period decides which code set applies. Because of that pair the array holds 25 rows for
    // 24 distinct column names, and its size must be changed by hand when a row is added. The
    // voided flag reaches the amount rows alone; texts, dates and codes are the same in both
    // variants.
    return {{
        F<D100>::Int("IND_OPER", &D100::IND_OPER),
        F<D100>::Int("IND_EMIT", &D100::IND_EMIT),
        F<D100>::Txt("COD_PART", &D100::COD_PART),
        F<D100>::Txt("COD_MOD", &D100::COD_MOD),
        F<D100>::Code("COD_SIT", &Situation),
        F<D100>::Txt("SER", &D100::SER),
        F<D100>::Txt("SUB", &D100::SUB),
        F<D100>::Txt("NUM_DOC", &D100::NUM_DOC),
        F<D100>::Code("CHV_CTE", &Key),
        F<D100>::Date("DT_DOC", &D100::DT_DOC),
        F<D100>::Date("DT_A_P", &D100::DT_A_P),
        F<D100>::Txt("TP_CT-e", &D100::TP_CT_e),
        F<D100>::Txt("CHV_CTE_REF", &D100::CHV_CTE_REF),
        F<D100>::Amt("VL_DOC", &D100::VL_DOC, voided),
        F<D100>::Amt("VL_DESC", &D100::VL_DESC, voided),
        F<D100>::Code("IND_FRT", &FreightBefore, false, &StartsBefore<2012, 7, 1>),
        F<D100>::Code("IND_FRT", &FreightFrom, false, &StartsFrom<2012, 7, 1>),
        F<D100>::Amt("VL_SERV", &D100::VL_SERV, voided),
        F<D100>::Amt("VL_BC_ICMS", &D100::VL_BC_ICMS, voided),
        F<D100>::Amt("VL_ICMS", &D100::VL_ICMS, voided),
        F<D100>::Amt("VL_NT", &D100::VL_NT, voided),
        F<D100>::Txt("COD_INF", &D100::COD_INF),
        F<D100>::Txt("COD_CTA", &D100::COD_CTA),
        F<D100>::Txt("COD_MUN_ORIG", &D100::COD_MUN_ORIG, 0, false, kFrom2018),
        F<D100>::Txt("COD_MUN_DEST", &D100::COD_MUN_DEST, 0, false, kFrom2018),
    }};
}
// Both variants are built at compile time and live as long as the program, which lets
// WriteRegistroD100 take spans over them without copying. Building one inside the loop would leave
// a span over a temporary.
constexpr auto kD100 = D100Rows(false);
constexpr auto kD100Voided = D100Rows(true);

using D101 = TRegistroD101;
// Unlike the D100 rows, these amounts do not set the empty-when-zero flag, and no voided variant
// exists.
constexpr FieldRow<D101> kD101[] = {F<D101>::Amt("VL_FCP_UF_DEST", &D101::VL_FCP_UF_DEST),
                                    F<D101>::Amt("VL_ICMS_UF_DEST", &D101::VL_ICMS_UF_DEST),
                                    F<D101>::Amt("VL_ICMS_UF_REM", &D101::VL_ICMS_UF_REM)};
using D110 = TRegistroD110;
// The extra 3 on NUM_ITEM is a size passed to the Int row; the other columns rely on the defaults.
constexpr FieldRow<D110> kD110[] = {F<D110>::Int("NUM_ITEM", &D110::NUM_ITEM, 3),
                                    F<D110>::Txt("COD_ITEM", &D110::COD_ITEM),
                                    F<D110>::Amt("VL_SERV", &D110::VL_SERV), F<D110>::Amt("VL_OUT", &D110::VL_OUT)};
using D120 = TRegistroD120;
constexpr FieldRow<D120> kD120[] = {
    F<D120>::Txt("COD_MUN_ORIG", &D120::COD_MUN_ORIG), F<D120>::Txt("COD_MUN_DEST", &D120::COD_MUN_DEST),
    F<D120>::Txt("VEIC_ID", &D120::VEIC_ID), F<D120>::Txt("UF_ID", &D120::UF_ID)};
using D130 = TRegistroD130;
// Another positional lookup: 0, 1 and 2 keep their own digit, 3 becomes "9" and 4 becomes an empty
// column. The list must follow the order of the values of IND_FRT_RED.
std::string RedispatchFreight(const D130& r) { return CodeAt({"0", "1", "2", "9", ""}, r.IND_FRT_RED); }
constexpr FieldRow<D130> kD130[] = {
    F<D130>::Txt("COD_PART_CONSG", &D130::COD_PART_CONSG), F<D130>::Txt("COD_PART_RED", &D130::COD_PART_RED),
    F<D130>::Code("IND_FRT_RED", &RedispatchFreight),      F<D130>::Txt("COD_MUN_ORIG", &D130::COD_MUN_ORIG),
    F<D130>::Txt("COD_MUN_DEST", &D130::COD_MUN_DEST),     F<D130>::Txt("VEIC_ID", &D130::VEIC_ID),
    F<D130>::Amt("VL_LIQ_FRT", &D130::VL_LIQ_FRT),         F<D130>::Amt("VL_SEC_CAT", &D130::VL_SEC_CAT),
    F<D130>::Amt("VL_DESP", &D130::VL_DESP),               F<D130>::Amt("VL_PEDG", &D130::VL_PEDG),
    F<D130>::Amt("VL_OUT", &D130::VL_OUT),                 F<D130>::Amt("VL_FRT", &D130::VL_FRT),
    F<D130>::Txt("UF_ID", &D130::UF_ID),
};
using D140 = TRegistroD140;
constexpr FieldRow<D140> kD140[] = {
    F<D140>::Txt("COD_PART_CONSG", &D140::COD_PART_CONSG), F<D140>::Txt("COD_MUN_ORIG", &D140::COD_MUN_ORIG),
    F<D140>::Txt("COD_MUN_DEST", &D140::COD_MUN_DEST),     F<D140>::Int("IND_VEIC", &D140::IND_VEIC),
    F<D140>::Txt("VEIC_ID", &D140::VEIC_ID),               F<D140>::Int("IND_NAV", &D140::IND_NAV),
    F<D140>::Txt("VIAGEM", &D140::VIAGEM),                 F<D140>::Amt("VL_FRT_LIQ", &D140::VL_FRT_LIQ),
    F<D140>::Amt("VL_DESP_PORT", &D140::VL_DESP_PORT),     F<D140>::Amt("VL_DESP_CAR_DESC", &D140::VL_DESP_CAR_DESC),
    F<D140>::Amt("VL_OUT", &D140::VL_OUT),                 F<D140>::Amt("VL_FRT_BRT", &D140::VL_FRT_BRT),
    F<D140>::Amt("VL_FRT_MM", &D140::VL_FRT_MM),
};
using D150 = TRegistroD150;
// Values 0 to 2 are written as their digit and anything else, negatives included, falls back to
// "9". So 2 gives "2" while 3 and -1 both give "9", and the column is never empty.
std::string Tariff(const D150& r) { return r.IND_TFA >= 0 && r.IND_TFA <= 2 ? std::to_string(r.IND_TFA) : "9"; }
constexpr FieldRow<D150> kD150[] = {
    F<D150>::Txt("COD_MUN_ORIG", &D150::COD_MUN_ORIG), F<D150>::Txt("COD_MUN_DEST", &D150::COD_MUN_DEST),
    F<D150>::Txt("VEIC_ID", &D150::VEIC_ID),           F<D150>::Txt("VIAGEM", &D150::VIAGEM),
    F<D150>::Code("IND_TFA", &Tariff),                 F<D150>::Amt("VL_PESO_TX", &D150::VL_PESO_TX),
    F<D150>::Amt("VL_TX_TERR", &D150::VL_TX_TERR),     F<D150>::Amt("VL_TX_RED", &D150::VL_TX_RED),
    F<D150>::Amt("VL_OUT", &D150::VL_OUT),             F<D150>::Amt("VL_TX_ADV", &D150::VL_TX_ADV),
};
using D160 = TRegistroD160;
constexpr FieldRow<D160> kD160[] = {
    F<D160>::Txt("DESPACHO", &D160::DESPACHO),         F<D160>::Txt("CNPJ_CPF_REM", &D160::CNPJ_CPF_REM),
    F<D160>::Txt("IE_REM", &D160::IE_REM),             F<D160>::Txt("COD_MUN_ORI", &D160::COD_MUN_ORI),
    F<D160>::Txt("CNPJ_CPF_DEST", &D160::CNPJ_CPF_DEST), F<D160>::Txt("IE_DEST", &D160::IE_DEST),
    F<D160>::Txt("COD_MUN_DEST", &D160::COD_MUN_DEST),
};
using D161 = TRegistroD161;
// Same fallback as Tariff with a wider range: 0 to 5 keep their digit, and 6 or -1 becomes "9".
std::string Load(const D161& r) { return r.IND_CARGA >= 0 && r.IND_CARGA <= 5 ? std::to_string(r.IND_CARGA) : "9"; }
constexpr FieldRow<D161> kD161[] = {
    F<D161>::Code("IND_CARGA", &Load),                 F<D161>::Txt("CNPJ_CPF_COL", &D161::CNPJ_CPF_COL),
    F<D161>::Txt("IE_COL", &D161::IE_COL),             F<D161>::Txt("COD_MUN_COL", &D161::COD_MUN_COL),
    F<D161>::Txt("CNPJ_CPF_ENTG", &D161::CNPJ_CPF_ENTG), F<D161>::Txt("IE_ENTG", &D161::IE_ENTG),
    F<D161>::Txt("COD_MUN_ENTG", &D161::COD_MUN_ENTG),
};
using D162 = TRegistroD162;
// The weights PESO_BRT and PESO_LIQ go through the amount row like the money columns, while
// QTD_VOL is a whole number.
constexpr FieldRow<D162> kD162[] = {
    F<D162>::Txt("COD_MOD", &D162::COD_MOD),   F<D162>::Txt("SER", &D162::SER),
    F<D162>::Txt("NUM_DOC", &D162::NUM_DOC),   F<D162>::Date("DT_DOC", &D162::DT_DOC),
    F<D162>::Amt("VL_DOC", &D162::VL_DOC),     F<D162>::Amt("VL_MERC", &D162::VL_MERC),
    F<D162>::Int("QTD_VOL", &D162::QTD_VOL),   F<D162>::Amt("PESO_BRT", &D162::PESO_BRT),
    F<D162>::Amt("PESO_LIQ", &D162::PESO_LIQ),
};
using D170 = TRegistroD170;
constexpr FieldRow<D170> kD170[] = {
    F<D170>::Txt("COD_PART_CONSG", &D170::COD_PART_CONSG), F<D170>::Txt("COD_PART_RED", &D170::COD_PART_RED),
    F<D170>::Txt("COD_MUN_ORIG", &D170::COD_MUN_ORIG),     F<D170>::Txt("COD_MUN_DEST", &D170::COD_MUN_DEST),
    F<D170>::Txt("OTM", &D170::OTM),                       F<D170>::Int("IND_NAT_FRT", &D170::IND_NAT_FRT),
    F<D170>::Amt("VL_LIQ_FRT", &D170::VL_LIQ_FRT),         F<D170>::Amt("VL_GRIS", &D170::VL_GRIS),
    F<D170>::Amt("VL_PDG", &D170::VL_PDG),                 F<D170>::Amt("VL_OUT", &D170::VL_OUT),
    F<D170>::Amt("VL_FRT", &D170::VL_FRT),                 F<D170>::Txt("VEIC_ID", &D170::VEIC_ID),
    F<D170>::Txt("UF_ID", &D170::UF_ID),
};
using D180 = TRegistroD180;
constexpr FieldRow<D180> kD180[] = {
    F<D180>::Txt("NUM_SEQ", &D180::NUM_SEQ),           F<D180>::Int("IND_EMIT", &D180::IND_EMIT),
    F<D180>::Txt("CNPJ_CPF_EMIT", &D180::CNPJ_CPF_EMIT), F<D180>::Txt("UF_EMIT", &D180::UF_EMIT),
    F<D180>::Txt("IE_EMIT", &D180::IE_EMIT),           F<D180>::Txt("COD_MUN_ORIG", &D180::COD_MUN_ORIG),
    F<D180>::Txt("CNPJ_CPF_TOM", &D180::CNPJ_CPF_TOM), F<D180>::Txt("UF_TOM", &D180::UF_TOM),
    F<D180>::Txt("IE_TOM", &D180::IE_TOM),             F<D180>::Txt("COD_MUN_DEST", &D180::COD_MUN_DEST),
    F<D180>::Txt("COD_MOD", &D180::COD_MOD),           F<D180>::Txt("SER", &D180::SER),
    F<D180>::Txt("SUB", &D180::SUB),                   F<D180>::Txt("NUM_DOC", &D180::NUM_DOC),
    F<D180>::Date("DT_DOC", &D180::DT_DOC),            F<D180>::Amt("VL_DOC", &D180::VL_DOC),
};
using D190 = TRegistroD190;
constexpr FieldRow<D190> kD190[] = {
    F<D190>::Txt("CST_ICMS", &D190::CST_ICMS), F<D190>::Txt("CFOP", &D190::CFOP),
    F<D190>::Amt("ALIQ_ICMS", &D190::ALIQ_ICMS), F<D190>::Amt("VL_OPR", &D190::VL_OPR),
    F<D190>::Amt("VL_BC_ICMS", &D190::VL_BC_ICMS), F<D190>::Amt("VL_ICMS", &D190::VL_ICMS),
    F<D190>::Amt("VL_RED_BC", &D190::VL_RED_BC), F<D190>::Txt("COD_OBS", &D190::COD_OBS),
};
constexpr FieldRow<TRegistroD195> kD195[] = {F<TRegistroD195>::Txt("COD_OBS", &TRegistroD195::COD_OBS),
                                             F<TRegistroD195>::Txt("TXT_COMPL", &TRegistroD195::TXT_COMPL)};
using D197 = TRegistroD197;
// The arguments of Amt are positional, so false and nullptr are spelled out on ALIQ_ICMS just to
// reach the final 6. They mean no empty-when-zero treatment and no period gate.
constexpr FieldRow<D197> kD197[] = {
    F<D197>::Txt("COD_AJ", &D197::COD_AJ),         F<D197>::Txt("DESCR_COMPL_AJ", &D197::DESCR_COMPL_AJ),
    F<D197>::Txt("COD_ITEM", &D197::COD_ITEM),     F<D197>::Amt("VL_BC_ICMS", &D197::VL_BC_ICMS),
    F<D197>::Amt("ALIQ_ICMS", &D197::ALIQ_ICMS, false, nullptr, 6),
    F<D197>::Amt("VL_ICMS", &D197::VL_ICMS),       F<D197>::Amt("VL_OUTROS", &D197::VL_OUTROS),
};

using D300 = TRegistroD300;
constexpr FieldRow<D300> kD300[] = {
    F<D300>::Txt("COD_MOD", &D300::COD_MOD),         F<D300>::Txt("SER", &D300::SER),
    F<D300>::Txt("SUB", &D300::SUB),                 F<D300>::Txt("NUM_DOC_INI", &D300::NUM_DOC_INI),
    F<D300>::Txt("NUM_DOC_FIN", &D300::NUM_DOC_FIN), F<D300>::Txt("CST_ICMS", &D300::CST_ICMS),
    F<D300>::Txt("CFOP", &D300::CFOP),               F<D300>::Amt("ALIQ_ICMS", &D300::ALIQ_ICMS),
    F<D300>::Date("DT_DOC", &D300::DT_DOC),          F<D300>::Amt("VL_OPR", &D300::VL_OPR),
    F<D300>::Amt("VL_DESC", &D300::VL_DESC),         F<D300>::Amt("VL_SERV", &D300::VL_SERV),
    F<D300>::Amt("VL_SEG", &D300::VL_SEG),           F<D300>::Amt("VL_OUT_DESP", &D300::VL_OUT_DESP),
    F<D300>::Amt("VL_BC_ICMS", &D300::VL_BC_ICMS),   F<D300>::Amt("VL_ICMS", &D300::VL_ICMS),
    F<D300>::Amt("VL_RED_BC", &D300::VL_RED_BC),     F<D300>::Txt("COD_OBS", &D300::COD_OBS),
    F<D300>::Txt("COD_CTA", &D300::COD_CTA),
};
// Shared by D301 and D411: WriteRegistroD001 passes both kinds of record with this table, so D411
// records must remain usable as TRegistroD301. A column added here appears in both line types.
constexpr FieldRow<TRegistroD301> kCancelled[] = {F<TRegistroD301>::Txt("NUM_DOC_CANC", &TRegistroD301::NUM_DOC_CANC)};
using D310 = TRegistroD310;
// Shared by D310 and D420 in the same way, so a change to these four columns alters the lines
// under D300 and those under D400 together.
constexpr FieldRow<D310> kOrigin[] = {
    F<D310>::Txt("COD_MUN_ORIG", &D310::COD_MUN_ORIG), F<D310>::Amt("VL_SERV", &D310::VL_SERV),
    F<D310>::Amt("VL_BC_ICMS", &D310::VL_BC_ICMS), F<D310>::Amt("VL_ICMS", &D310::VL_ICMS)};
using D350 = TRegistroD350;
constexpr FieldRow<D350> kD350[] = {
    F<D350>::Txt("COD_MOD", &D350::COD_MOD), F<D350>::Txt("ECF_MOD", &D350::ECF_MOD),
    F<D350>::Txt("ECF_FAB", &D350::ECF_FAB), F<D350>::Txt("ECF_CX", &D350::ECF_CX)};
using D355 = TRegistroD355;
// The counters carry explicit sizes, 3 for CRO and 6 for CRZ and NUM_COO_FIN, whereas the two
// amounts use the default format.
constexpr FieldRow<D355> kD355[] = {
    F<D355>::Date("DT_DOC", &D355::DT_DOC),   F<D355>::Int("CRO", &D355::CRO, 3),
    F<D355>::Int("CRZ", &D355::CRZ, 6),       F<D355>::Int("NUM_COO_FIN", &D355::NUM_COO_FIN, 6),
    F<D355>::Amt("GT_FIN", &D355::GT_FIN),    F<D355>::Amt("VL_BRT", &D355::VL_BRT),
};
constexpr FieldRow<TRegistroD360> kD360[] = {F<TRegistroD360>::Amt("VL_PIS", &TRegistroD360::VL_PIS),
                                             F<TRegistroD360>::Amt("VL_COFINS", &TRegistroD360::VL_COFINS)};
using D365 = TRegistroD365;
constexpr FieldRow<D365> kD365[] = {
    F<D365>::Txt("COD_TOT_PAR", &D365::COD_TOT_PAR), F<D365>::Amt("VLR_ACUM_TOT", &D365::VLR_ACUM_TOT),
    F<D365>::Txt("NR_TOT", &D365::NR_TOT), F<D365>::Txt("DESCR_NR_TOT", &D365::DESCR_NR_TOT)};
using D370 = TRegistroD370;
constexpr FieldRow<D370> kD370[] = {
    F<D370>::Txt("COD_MUN_ORIG", &D370::COD_MUN_ORIG), F<D370>::Amt("VL_SERV", &D370::VL_SERV),
    F<D370>::Int("QTD_BILH", &D370::QTD_BILH),         F<D370>::Amt("VL_BC_ICMS", &D370::VL_BC_ICMS),
    F<D370>::Amt("VL_ICMS", &D370::VL_ICMS)};
using D390 = TRegistroD390;
constexpr FieldRow<D390> kD390[] = {
    F<D390>::Txt("CST_ICMS", &D390::CST_ICMS),       F<D390>::Txt("CFOP", &D390::CFOP),
    F<D390>::Amt("ALIQ_ICMS", &D390::ALIQ_ICMS),     F<D390>::Amt("VL_OPR", &D390::VL_OPR),
    F<D390>::Amt("VL_BC_ISSQN", &D390::VL_BC_ISSQN), F<D390>::Amt("ALIQ_ISSQN", &D390::ALIQ_ISSQN),
    F<D390>::Amt("VL_ISSQN", &D390::VL_ISSQN),       F<D390>::Amt("VL_BC_ICMS", &D390::VL_BC_ICMS),
    F<D390>::Amt("VL_ICMS", &D390::VL_ICMS),         F<D390>::Txt("COD_OBS", &D390::COD_OBS),
};
using D400 = TRegistroD400;
std::string Situation400(const D400& r) { return SituationCode(r.COD_SIT); }
// D400 has a situation column but a single table, so a void situation does not change how its
// amounts are written, unlike D100 and D500.
constexpr FieldRow<D400> kD400[] = {
    F<D400>::Txt("COD_PART", &D400::COD_PART),     F<D400>::Txt("COD_MOD", &D400::COD_MOD),
    F<D400>::Code("COD_SIT", &Situation400),       F<D400>::Txt("SER", &D400::SER),
    F<D400>::Txt("SUB", &D400::SUB),               F<D400>::Txt("NUM_DOC", &D400::NUM_DOC),
    F<D400>::Date("DT_DOC", &D400::DT_DOC),        F<D400>::Amt("VL_DOC", &D400::VL_DOC),
    F<D400>::Amt("VL_DESC", &D400::VL_DESC),       F<D400>::Amt("VL_SERV", &D400::VL_SERV),
    F<D400>::Amt("VL_BC_ICMS", &D400::VL_BC_ICMS), F<D400>::Amt("VL_ICMS", &D400::VL_ICMS),
    F<D400>::Amt("VL_PIS", &D400::VL_PIS),         F<D400>::Amt("VL_COFINS", &D400::VL_COFINS),
    F<D400>::Txt("COD_CTA", &D400::COD_CTA),
};
using D410 = TRegistroD410;
constexpr FieldRow<D410> kD410[] = {
    F<D410>::Txt("COD_MOD", &D410::COD_MOD),         F<D410>::Txt("SER", &D410::SER),
    F<D410>::Txt("SUB", &D410::SUB),                 F<D410>::Txt("NUM_DOC_INI", &D410::NUM_DOC_INI),
    F<D410>::Txt("NUM_DOC_FIN", &D410::NUM_DOC_FIN), F<D410>::Date("DT_DOC", &D410::DT_DOC),
    F<D410>::Txt("CST_ICMS", &D410::CST_ICMS),       F<D410>::Txt("CFOP", &D410::CFOP),
    F<D410>::Amt("ALIQ_ICMS", &D410::ALIQ_ICMS),     F<D410>::Amt("VL_OPR", &D410::VL_OPR),
    F<D410>::Amt("VL_DESC", &D410::VL_DESC),         F<D410>::Amt("VL_SERV", &D410::VL_SERV),
    F<D410>::Amt("VL_BC_ICMS", &D410::VL_BC_ICMS),   F<D410>::Amt("VL_ICMS", &D410::VL_ICMS),
};
using D500 = TRegistroD500;
std::string Situation500(const D500& r) { return SituationCode(r.COD_SIT); }
// Values 1 to 6 are written as their digit; anything else gives an empty column. A record left at
// 0 therefore leaves the field blank, where Tariff or Load would have written a code.
std::string Subscriber(const D500& r) {
    return r.TP_ASSINANTE >= 1 && r.TP_ASSINANTE <= 6 ? std::to_string(r.TP_ASSINANTE) : std::string();
}
// The eight amounts from VL_DOC to VL_ICMS follow the voided flag, but VL_PIS and VL_COFINS pass
// true outright, so a zero in either is left empty on valid bills too. The size 23 has to match
// the number of rows.
constexpr std::array<FieldRow<D500>, 23> D500Rows(bool voided) {
    return {{
        F<D500>::Int("IND_OPER", &D500::IND_OPER),
        F<D500>::Int("IND_EMIT", &D500::IND_EMIT),
        F<D500>::Txt("COD_PART", &D500::COD_PART),
        F<D500>::Txt("COD_MOD", &D500::COD_MOD),
        F<D500>::Code("COD_SIT", &Situation500),
        F<D500>::Txt("SER", &D500::SER),
        F<D500>::Txt("SUB", &D500::SUB),
        F<D500>::Txt("NUM_DOC", &D500::NUM_DOC),
        F<D500>::Date("DT_DOC", &D500::DT_DOC),
        F<D500>::Date("DT_A_P", &D500::DT_A_P),
        F<D500>::Amt("VL_DOC", &D500::VL_DOC, voided),
        F<D500>::Amt("VL_DESC", &D500::VL_DESC, voided),
        F<D500>::Amt("VL_SERV", &D500::VL_SERV, voided),
        F<D500>::Amt("VL_SERV_NT", &D500::VL_SERV_NT, voided),
        F<D500>::Amt("VL_TERC", &D500::VL_TERC, voided),
        F<D500>::Amt("VL_DA", &D500::VL_DA, voided),
        F<D500>::Amt("VL_BC_ICMS", &D500::VL_BC_ICMS, voided),
        F<D500>::Amt("VL_ICMS", &D500::VL_ICMS, voided),
        F<D500>::Txt("COD_INF", &D500::COD_INF),
        F<D500>::Amt("VL_PIS", &D500::VL_PIS, true),
        F<D500>::Amt("VL_COFINS", &D500::VL_COFINS, true),
        F<D500>::Txt("COD_CTA", &D500::COD_CTA),
        F<D500>::Code("TP_ASSINANTE", &Subscriber),
    }};
}
// As with D100, the two tables need static lifetime because WriteRegistroD500 hands out spans over
// them.
constexpr auto kD500 = D500Rows(false);
constexpr auto kD500Voided = D500Rows(true);
using D510 = TRegistroD510;
// Positions 0 to 5 give their own digit and position 6 gives "9". No entry in the list is empty,
// so an empty result can only mean that IND_REC matched no entry; it is then replaced by "0" and
// the column is always filled.
std::string Revenue(const D510& r) {
    const std::string code = CodeAt({"0", "1", "2", "3", "4", "5", "9"}, r.IND_REC);
    return code.empty() ? "0" : code;
}
constexpr FieldRow<D510> kD510[] = {
    F<D510>::Txt("NUM_ITEM", &D510::NUM_ITEM),         F<D510>::Txt("COD_ITEM", &D510::COD_ITEM),
    F<D510>::Txt("COD_CLASS", &D510::COD_CLASS),       F<D510>::Num("QTD", &D510::QTD, 3),
    F<D510>::Txt("UNID", &D510::UNID),                 F<D510>::Amt("VL_ITEM", &D510::VL_ITEM),
    F<D510>::Amt("VL_DESC", &D510::VL_DESC),           F<D510>::Txt("CST_ICMS", &D510::CST_ICMS, 3),
    F<D510>::Txt("CFOP", &D510::CFOP, 4),              F<D510>::Amt("VL_BC_ICMS", &D510::VL_BC_ICMS),
    F<D510>::Amt("ALIQ_ICMS", &D510::ALIQ_ICMS),       F<D510>::Amt("VL_ICMS", &D510::VL_ICMS),
    F<D510>::Amt("VL_BC_ICMS_UF", &D510::VL_BC_ICMS_UF), F<D510>::Amt("VL_ICMS_UF", &D510::VL_ICMS_UF),
    F<D510>::Code("IND_REC", &Revenue),                F<D510>::Txt("COD_PART", &D510::COD_PART),
    F<D510>::Amt("VL_PIS", &D510::VL_PIS),             F<D510>::Amt("VL_COFINS", &D510::VL_COFINS),
    F<D510>::Txt("COD_CTA", &D510::COD_CTA),
};
using D530 = TRegistroD530;
// Values 0 to 4 keep their digit and the rest become "9": 4 gives "4", while 5 and -1 give "9".
std::string Service(const D530& r) { return r.IND_SERV >= 0 && r.IND_SERV <= 4 ? std::to_string(r.IND_SERV) : "9"; }
constexpr FieldRow<D530> kD530[] = {
    F<D530>::Code("IND_SERV", &Service),               F<D530>::Date("DT_INI_SERV", &D530::DT_INI_SERV),
    F<D530>::Date("DT_FIN_SERV", &D530::DT_FIN_SERV),  F<D530>::Txt("PER_FISCAL", &D530::PER_FISCAL),
    F<D530>::Txt("COD_AREA", &D530::COD_AREA),         F<D530>::Txt("TERMINAL", &D530::TERMINAL),
};
// One table definition serves D590 and D696, instantiated for each record type. Both types must
// declare all ten members under these names, otherwise the instantiation does not build. Adding a
// column here means adding the member to both.
template <class R>
constexpr FieldRow<R> kAnalyticUF[] = {
    F<R>::Txt("CST_ICMS", &R::CST_ICMS, 3),      F<R>::Txt("CFOP", &R::CFOP, 4),
    F<R>::Amt("ALIQ_ICMS", &R::ALIQ_ICMS, false, nullptr, 6),
    F<R>::Amt("VL_OPR", &R::VL_OPR),             F<R>::Amt("VL_BC_ICMS", &R::VL_BC_ICMS),
    F<R>::Amt("VL_ICMS", &R::VL_ICMS),           F<R>::Amt("VL_BC_ICMS_UF", &R::VL_BC_ICMS_UF),
    F<R>::Amt("VL_ICMS_UF", &R::VL_ICMS_UF),     F<R>::Amt("VL_RED_BC", &R::VL_RED_BC),
    F<R>::Txt("COD_OBS", &R::COD_OBS),
};
// The consolidations' lines are their code alone.
struct Bare {};
// An empty span is used because C++ does not allow an array of zero length. Bare gives the rows a
// record type, so these lines can go through the same Put as the others.
constexpr std::span<const FieldRow<Bare>> kBare{};
using D695 = TRegistroD695;
constexpr FieldRow<D695> kD695[] = {
    F<D695>::Txt("COD_MOD", &D695::COD_MOD),           F<D695>::Txt("SER", &D695::SER),
    F<D695>::Int("NRO_ORD_INI", &D695::NRO_ORD_INI, 9), F<D695>::Int("NRO_ORD_FIN", &D695::NRO_ORD_FIN, 9),
    F<D695>::Date("DT_DOC_INI", &D695::DT_DOC_INI),    F<D695>::Date("DT_DOC_FIN", &D695::DT_DOC_FIN),
    F<D695>::Txt("NOM_MEST", &D695::NOM_MEST),         F<D695>::Txt("CHV_COD_DIG", &D695::CHV_COD_DIG),
};
using D697 = TRegistroD697;
constexpr FieldRow<D697> kD697[] = {F<D697>::Txt("UF", &D697::UF, 2), F<D697>::Amt("VL_BC_ICMS", &D697::VL_BC_ICMS),
                                    F<D697>::Amt("VL_ICMS", &D697::VL_ICMS)};
// Written as a plain aggregate of name, kind and member, since this single column needs none of
// the options the Rows helpers offer.
constexpr FieldRow<TRegistroD990> kD990[] = {{"QTD_LIN_D", Kind::Int, &TRegistroD990::QTD_LIN_D}};

}  // namespace

// The base class receives the opening code, the closing code and the list of types between them.
// kTypes is constexpr, so it is ready even if a block is constructed during static initialisation.
TBloco_D::TBloco_D() : TBlocoEFD("D001", "D990", kTypes) {}

// Throws when profile A is declared in Registro0000 and the list has at least one item. An empty
// list passes under any profile, and the test needs Bloco_0 to be linked: with a null pointer the
// method returns without checking. The code argument only goes into the message.
void TBloco_D::RefuseInProfileA(int items, const char* code) {
    if (items > 0 && Bloco_0 != nullptr && Bloco_0->Registro0000.IND_PERFIL == TQkIndPerfil::A)
        throw EQkSPEDFiscalException(std::string("O Registro") + code +
                                     ", não deve ser gerado em movimentações de entrada nem saída, no PerfilA");
}

// Writes the opening line and then everything beneath it, depth first. An exception from the
// profile test leaves the lines already put in place, so a caller that catches it is holding a
// partial block.
void TBloco_D::WriteRegistroD001() {
    // Comes before the first Put because the D100 table has columns that depend on the period
    // gates.
    TakeGates();
    // The cast passes the record as its TOpenBlocos base, the type kOpeningRows is meant for, by
    // reference and without a copy.
    Put("D001", static_cast<const TOpenBlocos&>(RegistroD001), kOpeningRows);
    // With any other indicator than 0 the block consists of its opening line, and records left in
    // the lists below are ignored without an error.
    if (RegistroD001.IND_MOV != 0) return;
    WriteRegistroD100();
    for (const auto& x : RegistroD001.RegistroD300) {
        Put("D300", x, kD300);
        for (const auto& y : x.RegistroD301) Put("D301", y, kCancelled);
        for (const auto& y : x.RegistroD310) Put("D310", y, kOrigin);
    }
    // The lines carry no link to their parent, so nesting is expressed by order alone. One D355
    // with two D360 and one D365 holding a D370 comes out as D350, D355, D360, D360, D365, D370,
    // and any D390 follows after that. Moving a child loop outside its parent's would attach the
    // lines to the wrong record.
    for (const auto& x : RegistroD001.RegistroD350) {
        Put("D350", x, kD350);
        for (const auto& y : x.RegistroD355) {
            Put("D355", y, kD355);
            for (const auto& z : y.RegistroD360) Put("D360", z, kD360);
            for (const auto& z : y.RegistroD365) {
                Put("D365", z, kD365);
                for (const auto& w : z.RegistroD370) Put("D370", w, kD370);
            }
            for (const auto& z : y.RegistroD390) Put("D390", z, kD390);
        }
    }
    for (const auto& x : RegistroD001.RegistroD400) {
        Put("D400", x, kD400);
        for (const auto& y : x.RegistroD410) {
            Put("D410", y, kD410);
            for (const auto& z : y.RegistroD411) Put("D411", z, kCancelled);
        }
        for (const auto& y : x.RegistroD420) Put("D420", y, kOrigin);
    }
    WriteRegistroD500();
    // Tested ahead of the loop so that no D600 line is put when the profile forbids it. D300,
    // D350, D400, D100 and D500 lines have been put by then.
    RefuseInProfileA(RegistroD001.RegistroD600.Count(), "D600");
    for (const auto& x : RegistroD001.RegistroD600) {
        Put("D600", Bare{}, kBare);
        RefuseInProfileA(x.RegistroD610.Count(), "D610");
        // Only the number of items matters here: the loop puts one code-only line per item and
        // never reads what the item contains.
        for (int i = 0; i < x.RegistroD610.Count(); ++i) Put("D610", Bare{}, kBare);
        RefuseInProfileA(x.RegistroD690.Count(), "D690");
        for (int i = 0; i < x.RegistroD690.Count(); ++i) Put("D690", Bare{}, kBare);
    }
    for (const auto& x : RegistroD001.RegistroD695) {
        Put("D695", x, kD695);
        for (const auto& y : x.RegistroD696) {
            Put("D696", y, kAnalyticUF<TRegistroD696>);
            for (const auto& z : y.RegistroD697) Put("D697", z, kD697);
        }
    }
}

// The D100 hooks wrap the whole list and run once, even when there are no bills. The D110 hooks
// run once per bill, again whether or not it has items.
void TBloco_D::WriteRegistroD100() {
    BeforeFamily("D100");
    for (const auto& x : RegistroD001.RegistroD100) {
        // The table is picked per record, so void and valid bills can alternate in one list. Both
        // spans come from arrays of the same type and size, which gives the two branches of the
        // conditional one common type.
        Put("D100", x, IsVoidSituation(x.COD_SIT) ? std::span(kD100Voided) : std::span(kD100));
        BeforeFamily("D110");
        for (const auto& y : x.RegistroD110) {
            Put("D110", y, kD110);
            for (const auto& z : y.RegistroD120) Put("D120", z, kD120);
        }
        // Closes the D110 family after its D120 children and before the bill's other children, so
        // D101 and the later lines fall outside the pair of hooks.
        AfterFamily("D110");
        for (const auto& y : x.RegistroD101) Put("D101", y, kD101);
        for (const auto& y : x.RegistroD130) Put("D130", y, kD130);
        for (const auto& y : x.RegistroD140) Put("D140", y, kD140);
        for (const auto& y : x.RegistroD150) Put("D150", y, kD150);
        for (const auto& y : x.RegistroD160) {
            Put("D160", y, kD160);
            for (const auto& z : y.RegistroD161) Put("D161", z, kD161);
            for (const auto& z : y.RegistroD162) Put("D162", z, kD162);
        }
        for (const auto& y : x.RegistroD170) Put("D170", y, kD170);
        for (const auto& y : x.RegistroD180) Put("D180", y, kD180);
        for (const auto& y : x.RegistroD190) Put("D190", y, kD190);
        for (const auto& y : x.RegistroD195) {
            Put("D195", y, kD195);
            for (const auto& z : y.RegistroD197) Put("D197", z, kD197);
        }
    }
    AfterFamily("D100");
}

// Works like WriteRegistroD100, with the table chosen per bill and the D510 items bracketed by
// their own hooks inside each bill. The D530 and D590 lines come after the closing hook and belong
// to the same D500.
void TBloco_D::WriteRegistroD500() {
    for (const auto& x : RegistroD001.RegistroD500) {
        Put("D500", x, IsVoidSituation(x.COD_SIT) ? std::span(kD500Voided) : std::span(kD500));
        BeforeFamily("D510");
        for (const auto& y : x.RegistroD510) Put("D510", y, kD510);
        AfterFamily("D510");
        for (const auto& y : x.RegistroD530) Put("D530", y, kD530);
        for (const auto& y : x.RegistroD590) Put("D590", y, kAnalyticUF<TRegistroD590>);
    }
}

void TBloco_D::WriteRegistroD990() {
    // The closing line counts itself but is not stored yet, hence the 1: with 10 stored lines the
    // field becomes 11. The value must be set before Write reads the record, and any line put
    // later would make it too low.
    RegistroD990.QTD_LIN_D = StoredLines() + 1;
    Write("D990", RegistroD990, kD990);
}

// Lets the base class reset its own state first, then replaces both record trees with default
// ones, which drops all nested lists at once. Bloco_0 is not assigned here.
void TBloco_D::ClearRegisters() {
    TBlocoEFD::ClearRegisters();
    RegistroD001 = TRegistroD001{};
    RegistroD990 = TRegistroD990{};
}

}  // namespace qk::sped::efd
