/*
 * Writes the lines of block F: an opening line, then the establishments added since the last pass,
 * with their operations, credits, real estate units, revenues, withholdings, deductions and
 * succession events. Constant tables tie field names to members or conversion functions, and many
 * enumerated fields are turned into codes by position in small lists. WriteRegistroF001 goes
 * through the base class to WriteOperations, which puts the lines in register order with children
 * after their parent. Two conditions shape the result: the tax regime in block 0 decides on F205,
 * and the start of the period decides on the presumed-profit registers.
 */
#include "sped/epc/BlocoF.h"

#include <array>

#include "sped/common/LayoutRows.h"
#include "sped/epc/Bloco0.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

// Codes of the lines between F001 and F990, which the constructor passes on their own. A code put
// by WriteOperations belongs in this list.
constexpr RegisterType kTypes[] = {
    {"F010"}, {"F100"}, {"F111"}, {"F120"}, {"F129"}, {"F130"}, {"F139"}, {"F150"}, {"F200"}, {"F205"}, {"F210"},
    {"F211"}, {"F500"}, {"F510"}, {"F525"}, {"F550"}, {"F559"}, {"F560"}, {"F600"}, {"F700"}, {"F800"},
};

// A register's own enumeration: its value is the position of its code.
template <class R, int R::*M, const auto& Codes>
std::string Coded(const R& r) {
    // The member and its code list are template arguments, so each use gives a plain function that
    // fits a Code row and needs no state.
    const int v = r.*M;
    // The lower bound is tested first and the size is cast to int, so that -1 is not compared as a
    // large unsigned number. With kNatures, 0 gives "01", 5 gives "99", and 6 or -1 gives an empty
    // field.
    return v >= 0 && v < static_cast<int>(std::size(Codes)) ? std::string(Codes[v]) : std::string();
}
// Here position and code are the same digit; the list serves as the bound, so 3 is written empty.
constexpr std::string_view kOperations[] = {"0", "1", "2"};
// Used by both IND_REC of F525 and IND_NAT_RET of F600, so a change here alters both registers.
constexpr std::string_view kNatures[] = {"01", "02", "03", "04", "05", "99"};
// Like kNatures but without "05": position 4 is already "99" here.
constexpr std::string_view kDeductionOrigins[] = {"01", "02", "03", "04", "99"};
// The codes have gaps, so a position cannot be worked out from a code: position 5 is "106", 6 is
// "108", 8 is "199" and 9 is "201". A code inserted in the middle moves all those after it, so the
// values kept in COD_CRED must change with the list.
constexpr std::string_view kCredits[] = {"101", "102", "103", "104", "105", "106", "108", "109", "199",
                                         "201", "202", "203", "204", "205", "206", "208", "299", "301",
                                         "302", "303", "304", "305", "306", "307", "308", "399"};

// As in block D, the CNPJ is checked by the base before this line is put.
constexpr FieldRow<TRegistroF010> kF010[] = {Rows<TRegistroF010>::Txt("CNPJ", &TRegistroF010::CNPJ, 14, true)};

// Adapts the shared formatter to the one-register signature of a Code row.
std::string OrigCred(const TRegistroF100& r) { return FormatIndOrigCred(r.IND_ORIG_CRED); }
using F100 = Rows<TRegistroF100>;
// The bases and rates of both taxes use Num with four places and the pattern "0.0000", while the
// other amounts use Amt. Keep the PIS and Cofins halves alike when changing one of them.
constexpr FieldRow<TRegistroF100> kF100[] = {
    F100::Code("IND_OPER", &Coded<TRegistroF100, &TRegistroF100::IND_OPER, kOperations>),
    F100::Txt("COD_PART", &TRegistroF100::COD_PART),
    F100::Txt("COD_ITEM", &TRegistroF100::COD_ITEM),
    F100::Date("DT_OPER", &TRegistroF100::DT_OPER),
    F100::Amt("VL_OPER", &TRegistroF100::VL_OPER),
    F100::Code("CST_PIS", &rows::CstPis<TRegistroF100>),
    F100::Num("VL_BC_PIS", &TRegistroF100::VL_BC_PIS, 4, false, nullptr, "0.0000"),
    F100::Num("ALIQ_PIS", &TRegistroF100::ALIQ_PIS, 4, false, nullptr, "0.0000"),
    F100::Amt("VL_PIS", &TRegistroF100::VL_PIS),
    F100::Code("CST_COFINS", &rows::CstCofins<TRegistroF100>),
    F100::Num("VL_BC_COFINS", &TRegistroF100::VL_BC_COFINS, 4, false, nullptr, "0.0000"),
    F100::Num("ALIQ_COFINS", &TRegistroF100::ALIQ_COFINS, 4, false, nullptr, "0.0000"),
    F100::Amt("VL_COFINS", &TRegistroF100::VL_COFINS),
    F100::Code("NAT_BC_CRED", &rows::NatBcCredOf<TRegistroF100>),
    F100::Code("IND_ORIG_CRED", &OrigCred),
    F100::Txt("COD_CTA", &TRegistroF100::COD_CTA),
    F100::Txt("COD_CCUS", &TRegistroF100::COD_CCUS),
    F100::Txt("DESC_DOC_OPER", &TRegistroF100::DESC_DOC_OPER),
};

using F120 = Rows<TRegistroF120>;
// IND_ORIG_CRED is text here and goes out as the caller set it; in F100 it is an enumeration that
// passes through OrigCred. The credit rests on VL_OPER_DEP, with a separate row for the part left
// out of the base.
constexpr FieldRow<TRegistroF120> kF120[] = {
    F120::Code("NAT_BC_CRED", &rows::NatBcCredOf<TRegistroF120>),
    F120::Txt("IDENT_BEM_IMOB", &TRegistroF120::IDENT_BEM_IMOB),
    F120::Txt("IND_ORIG_CRED", &TRegistroF120::IND_ORIG_CRED),
    F120::Txt("IND_UTIL_BEM_IMOB", &TRegistroF120::IND_UTIL_BEM_IMOB),
    F120::Amt("VL_OPER_DEP", &TRegistroF120::VL_OPER_DEP),
    F120::Amt("PARC_OPER_NAO_BC_CRED", &TRegistroF120::PARC_OPER_NAO_BC_CRED),
    F120::Code("CST_PIS", &rows::CstPis<TRegistroF120>),
    F120::Amt("VL_BC_PIS", &TRegistroF120::VL_BC_PIS),
    F120::Dec("ALIQ_PIS", &TRegistroF120::ALIQ_PIS, 4),
    F120::Amt("VL_PIS", &TRegistroF120::VL_PIS),
    F120::Code("CST_COFINS", &rows::CstCofins<TRegistroF120>),
    F120::Amt("VL_BC_COFINS", &TRegistroF120::VL_BC_COFINS),
    F120::Dec("ALIQ_COFINS", &TRegistroF120::ALIQ_COFINS, 4),
    F120::Amt("VL_COFINS", &TRegistroF120::VL_COFINS),
    F120::Txt("COD_CTA", &TRegistroF120::COD_CTA),
    F120::Txt("COD_CCUS", &TRegistroF120::COD_CCUS),
    F120::Txt("DESC_BEM_IMOB", &TRegistroF120::DESC_BEM_IMOB),
};
using F130 = Rows<TRegistroF130>;
// Close to F120 but not the same layout: it adds the month of acquisition, the credit base and the
// number of instalments indicator, so the two tables are kept apart. MES_OPER_AQUIS is text, not a
// date, and is written as given.
constexpr FieldRow<TRegistroF130> kF130[] = {
    F130::Code("NAT_BC_CRED", &rows::NatBcCredOf<TRegistroF130>),
    F130::Txt("IDENT_BEM_IMOB", &TRegistroF130::IDENT_BEM_IMOB),
    F130::Txt("IND_ORIG_CRED", &TRegistroF130::IND_ORIG_CRED),
    F130::Txt("IND_UTIL_BEM_IMOB", &TRegistroF130::IND_UTIL_BEM_IMOB),
    F130::Txt("MES_OPER_AQUIS", &TRegistroF130::MES_OPER_AQUIS),
    F130::Amt("VL_OPER_AQUIS", &TRegistroF130::VL_OPER_AQUIS),
    F130::Amt("PARC_OPER_NAO_BC_CRED", &TRegistroF130::PARC_OPER_NAO_BC_CRED),
    F130::Amt("VL_BC_CRED", &TRegistroF130::VL_BC_CRED),
    F130::Int("IND_NR_PARC", &TRegistroF130::IND_NR_PARC, 1),
    F130::Code("CST_PIS", &rows::CstPis<TRegistroF130>),
    F130::Amt("VL_BC_PIS", &TRegistroF130::VL_BC_PIS),
    F130::Dec("ALIQ_PIS", &TRegistroF130::ALIQ_PIS, 4),
    F130::Amt("VL_PIS", &TRegistroF130::VL_PIS),
    F130::Code("CST_COFINS", &rows::CstCofins<TRegistroF130>),
    F130::Amt("VL_BC_COFINS", &TRegistroF130::VL_BC_COFINS),
    F130::Dec("ALIQ_COFINS", &TRegistroF130::ALIQ_COFINS, 4),
    F130::Amt("VL_COFINS", &TRegistroF130::VL_COFINS),
    F130::Txt("COD_CTA", &TRegistroF130::COD_CTA),
    F130::Txt("COD_CCUS", &TRegistroF130::COD_CCUS),
    F130::Txt("DESC_BEM_IMOB", &TRegistroF130::DESC_BEM_IMOB),
};
using F150 = Rows<TRegistroF150>;
// The two taxes share the base fields above them, so just the situation, the rate and the credit
// are repeated for each tax.
constexpr FieldRow<TRegistroF150> kF150[] = {
    F150::Code("NAT_BC_CRED", &rows::NatBcCredOf<TRegistroF150>),
    F150::Amt("VL_TOT_EST", &TRegistroF150::VL_TOT_EST),
    F150::Num("EST_IMP", &TRegistroF150::EST_IMP, 2),
    F150::Amt("VL_BC_EST", &TRegistroF150::VL_BC_EST),
    F150::Amt("VL_BC_MEN_EST", &TRegistroF150::VL_BC_MEN_EST),
    F150::Code("CST_PIS", &rows::CstPis<TRegistroF150>),
    F150::Dec("ALIQ_PIS", &TRegistroF150::ALIQ_PIS, 4),
    F150::Amt("VL_CRED_PIS", &TRegistroF150::VL_CRED_PIS),
    F150::Code("CST_COFINS", &rows::CstCofins<TRegistroF150>),
    F150::Dec("ALIQ_COFINS", &TRegistroF150::ALIQ_COFINS, 4),
    F150::Amt("VL_CRED_COFINS", &TRegistroF150::VL_CRED_COFINS),
    F150::Txt("DESC_EST", &TRegistroF150::DESC_EST),
    F150::Txt("COD_CTA", &TRegistroF150::COD_CTA),
};

using F200 = Rows<TRegistroF200>;
// IND_OPER is text here, unlike the coded integer of F100, so no list bounds it. PERC_REC_RECEB is
// a percentage but is written through an Amt row like the money fields.
constexpr FieldRow<TRegistroF200> kF200[] = {
    F200::Txt("IND_OPER", &TRegistroF200::IND_OPER),
    F200::Txt("UNID_IMOB", &TRegistroF200::UNID_IMOB),
    F200::Txt("IDENT_EMP", &TRegistroF200::IDENT_EMP),
    F200::Txt("DESC_UNID_IMOB", &TRegistroF200::DESC_UNID_IMOB),
    F200::Txt("NUM_CONT", &TRegistroF200::NUM_CONT),
    F200::Txt("CPF_CNPJ_ADQU", &TRegistroF200::CPF_CNPJ_ADQU),
    F200::Date("DT_OPER", &TRegistroF200::DT_OPER),
    F200::Amt("VL_TOT_VEND", &TRegistroF200::VL_TOT_VEND),
    F200::Amt("VL_REC_ACUM", &TRegistroF200::VL_REC_ACUM),
    F200::Amt("VL_TOT_REC", &TRegistroF200::VL_TOT_REC),
    F200::Code("CST_PIS", &rows::CstPis<TRegistroF200>),
    F200::Amt("VL_BC_PIS", &TRegistroF200::VL_BC_PIS),
    F200::Dec("ALIQ_PIS", &TRegistroF200::ALIQ_PIS, 4),
    F200::Amt("VL_PIS", &TRegistroF200::VL_PIS),
    F200::Code("CST_COFINS", &rows::CstCofins<TRegistroF200>),
    F200::Amt("VL_BC_COFINS", &TRegistroF200::VL_BC_COFINS),
    F200::Dec("ALIQ_COFINS", &TRegistroF200::ALIQ_COFINS, 4),
    F200::Amt("VL_COFINS", &TRegistroF200::VL_COFINS),
    F200::Amt("PERC_REC_RECEB", &TRegistroF200::PERC_REC_RECEB),
    F200::Txt("IND_NAT_EMP", &TRegistroF200::IND_NAT_EMP),
    F200::Txt("INF_COMP", &TRegistroF200::INF_COMP),
};
using F205 = Rows<TRegistroF205>;
// One cost base, VL_BC_CUS_INC, serves both taxes. Each tax then repeats the same run: situation,
// rate, and the credit accumulated, used before, used now and left for later.
constexpr FieldRow<TRegistroF205> kF205[] = {
    F205::Amt("VL_CUS_INC_ACUM_ANT", &TRegistroF205::VL_CUS_INC_ACUM_ANT),
    F205::Amt("VL_CUS_INC_PER_ESC", &TRegistroF205::VL_CUS_INC_PER_ESC),
    F205::Amt("VL_CUS_INC_ACUM", &TRegistroF205::VL_CUS_INC_ACUM),
    F205::Amt("VL_EXC_BC_CUS_INC_ACUM", &TRegistroF205::VL_EXC_BC_CUS_INC_ACUM),
    F205::Amt("VL_BC_CUS_INC", &TRegistroF205::VL_BC_CUS_INC),
    F205::Code("CST_PIS", &rows::CstPis<TRegistroF205>),
    F205::Dec("ALIQ_PIS", &TRegistroF205::ALIQ_PIS, 4),
    F205::Amt("VL_CRED_PIS_ACUM", &TRegistroF205::VL_CRED_PIS_ACUM),
    F205::Amt("VL_CRED_PIS_DESC_ANT", &TRegistroF205::VL_CRED_PIS_DESC_ANT),
    F205::Amt("VL_CRED_PIS_DESC", &TRegistroF205::VL_CRED_PIS_DESC),
    F205::Amt("VL_CRED_PIS_DESC_FUT", &TRegistroF205::VL_CRED_PIS_DESC_FUT),
    F205::Code("CST_COFINS", &rows::CstCofins<TRegistroF205>),
    F205::Dec("ALIQ_COFINS", &TRegistroF205::ALIQ_COFINS, 4),
    F205::Amt("VL_CRED_COFINS_ACUM", &TRegistroF205::VL_CRED_COFINS_ACUM),
    F205::Amt("VL_CRED_COFINS_DESC_ANT", &TRegistroF205::VL_CRED_COFINS_DESC_ANT),
    F205::Amt("VL_CRED_COFINS_DESC", &TRegistroF205::VL_CRED_COFINS_DESC),
    F205::Amt("VL_CRED_COFINS_DESC_FUT", &TRegistroF205::VL_CRED_COFINS_DESC_FUT),
};
using F210 = Rows<TRegistroF210>;
// Budgeted cost with its exclusion and adjusted value leads to one credit base, which both taxes
// use with their own rate.
constexpr FieldRow<TRegistroF210> kF210[] = {
    F210::Amt("VL_CUS_ORC", &TRegistroF210::VL_CUS_ORC),
    F210::Amt("VL_EXC", &TRegistroF210::VL_EXC),
    F210::Amt("VL_CUS_ORC_AJU", &TRegistroF210::VL_CUS_ORC_AJU),
    F210::Amt("VL_BC_CRED", &TRegistroF210::VL_BC_CRED),
    F210::Code("CST_PIS", &rows::CstPis<TRegistroF210>),
    F210::Dec("ALIQ_PIS", &TRegistroF210::ALIQ_PIS, 4),
    F210::Amt("VL_CRED_PIS_UTIL", &TRegistroF210::VL_CRED_PIS_UTIL),
    F210::Code("CST_COFINS", &rows::CstCofins<TRegistroF210>),
    F210::Dec("ALIQ_COFINS", &TRegistroF210::ALIQ_COFINS, 4),
    F210::Amt("VL_CRED_COFINS_UTIL", &TRegistroF210::VL_CRED_COFINS_UTIL),
};

// F500 and F550: one layout, the revenue named for how it was taken.
using Rev = Rows<TReceitaPresumida>;
// Just the name of the first row varies; the other fourteen are common to F500 and F550. The array
// size must follow the rows: a sixteenth row would not compile, but removing one without lowering
// the 15 would leave a value-initialised row at the end. The name is kept as a view, so pass a
// literal, which lives as long as the program.
constexpr std::array<FieldRow<TReceitaPresumida>, 15> PresumedRevenue(std::string_view revenue) {
    return {{
        Rev::Amt(revenue, &TReceitaPresumida::VL_REC),
        Rev::Code("CST_PIS", &rows::CstPis<TReceitaPresumida>),
        Rev::Amt("VL_DESC_PIS", &TReceitaPresumida::VL_DESC_PIS),
        Rev::Dec("VL_BC_PIS", &TReceitaPresumida::VL_BC_PIS, 2),
        Rev::Dec("ALIQ_PIS", &TReceitaPresumida::ALIQ_PIS, 4),
        Rev::Amt("VL_PIS", &TReceitaPresumida::VL_PIS),
        Rev::Code("CST_COFINS", &rows::CstCofins<TReceitaPresumida>),
        Rev::Amt("VL_DESC_COFINS", &TReceitaPresumida::VL_DESC_COFINS),
        Rev::Dec("VL_BC_COFINS", &TReceitaPresumida::VL_BC_COFINS, 2),
        Rev::Dec("ALIQ_COFINS", &TReceitaPresumida::ALIQ_COFINS, 4),
        Rev::Amt("VL_COFINS", &TReceitaPresumida::VL_COFINS),
        Rev::Txt("COD_MOD", &TReceitaPresumida::COD_MOD),
        Rev::Int("CFOP", &TReceitaPresumida::CFOP, 4, true),
        Rev::Txt("COD_CTA", &TReceitaPresumida::COD_CTA),
        Rev::Txt("INFO_COMPL", &TReceitaPresumida::INFO_COMPL),
    }};
}
// Evaluated at compile time, as is kF550, so neither table costs work at start-up.
constexpr auto kF500 = PresumedRevenue("VL_REC_CAIXA");
constexpr auto kF550 = PresumedRevenue("VL_REC_COMP");
// The process of an accrued revenue has fixed widths; an absent number or
// origin stays empty rather than a run of zeros that names none.
constexpr FieldRow<TRegistroF559> kF559[] = {
    Rows<TRegistroF559>::Txt("NUM_PROC", &TRegistroF559::NUM_PROC, 20, true),
    {"IND_PROC", Kind::Code, &rows::IndProc, 1, 0, true},
};

using F510 = Rows<TRegistroF510>;
// The structure names its revenue VL_REC, and the row gives it the field name VL_REC_CAIXA.
// Quantities and rates by quantity are written as amounts here.
constexpr FieldRow<TRegistroF510> kF510[] = {
    F510::Amt("VL_REC_CAIXA", &TRegistroF510::VL_REC),
    F510::Code("CST_PIS", &rows::CstPis<TRegistroF510>),
    F510::Amt("VL_DESC_PIS", &TRegistroF510::VL_DESC_PIS),
    F510::Amt("QUANT_BC_PIS", &TRegistroF510::QUANT_BC_PIS),
    F510::Amt("ALIQ_PIS_QUANT", &TRegistroF510::ALIQ_PIS_QUANT),
    F510::Amt("VL_PIS", &TRegistroF510::VL_PIS),
    F510::Code("CST_COFINS", &rows::CstCofins<TRegistroF510>),
    F510::Amt("VL_DESC_COFINS", &TRegistroF510::VL_DESC_COFINS),
    F510::Amt("QUANT_BC_COFINS", &TRegistroF510::QUANT_BC_COFINS),
    F510::Amt("ALIQ_COFINS_QUANT", &TRegistroF510::ALIQ_COFINS_QUANT),
    F510::Amt("VL_COFINS", &TRegistroF510::VL_COFINS),
    F510::Txt("COD_MOD", &TRegistroF510::COD_MOD),
    F510::Int("CFOP", &TRegistroF510::CFOP, 4),
    F510::Txt("COD_CTA", &TRegistroF510::COD_CTA),
    F510::Txt("INFO_COMPL", &TRegistroF510::INFO_COMPL),
};
using F560 = Rows<TRegistroF560>;
// The accrual twin of F510, with VL_REC under the name VL_REC_COMP. Its quantities use 3 places
// and its rates 4, so the pair cannot share one table as F500 and F550 do.
constexpr FieldRow<TRegistroF560> kF560[] = {
    F560::Amt("VL_REC_COMP", &TRegistroF560::VL_REC),
    F560::Code("CST_PIS", &rows::CstPis<TRegistroF560>),
    F560::Amt("VL_DESC_PIS", &TRegistroF560::VL_DESC_PIS),
    F560::Dec("QUANT_BC_PIS", &TRegistroF560::QUANT_BC_PIS, 3),
    F560::Dec("ALIQ_PIS_QUANT", &TRegistroF560::ALIQ_PIS_QUANT, 4),
    F560::Amt("VL_PIS", &TRegistroF560::VL_PIS),
    F560::Code("CST_COFINS", &rows::CstCofins<TRegistroF560>),
    F560::Amt("VL_DESC_COFINS", &TRegistroF560::VL_DESC_COFINS),
    F560::Dec("QUANT_BC_COFINS", &TRegistroF560::QUANT_BC_COFINS, 3),
    F560::Dec("ALIQ_COFINS_QUANT", &TRegistroF560::ALIQ_COFINS_QUANT, 4),
    F560::Amt("VL_COFINS", &TRegistroF560::VL_COFINS),
    F560::Txt("COD_MOD", &TRegistroF560::COD_MOD),
    F560::Int("CFOP", &TRegistroF560::CFOP, 4, true),
    F560::Txt("COD_CTA", &TRegistroF560::COD_CTA),
    F560::Txt("INFO_COMPL", &TRegistroF560::INFO_COMPL),
};
using F525 = Rows<TRegistroF525>;
// IND_REC is a position in kNatures, not the code: 0 is written "01". VL_REC and VL_REC_DET are
// separate members, and neither is derived from the other here.
constexpr FieldRow<TRegistroF525> kF525[] = {
    F525::Amt("VL_REC", &TRegistroF525::VL_REC),
    F525::Code("IND_REC", &Coded<TRegistroF525, &TRegistroF525::IND_REC, kNatures>),
    F525::Txt("CNPJ_CPF", &TRegistroF525::CNPJ_CPF),
    F525::Txt("NUM_DOC", &TRegistroF525::NUM_DOC),
    F525::Txt("COD_ITEM", &TRegistroF525::COD_ITEM),
    F525::Amt("VL_REC_DET", &TRegistroF525::VL_REC_DET),
    F525::Code("CST_PIS", &rows::CstPis<TRegistroF525>),
    F525::Code("CST_COFINS", &rows::CstCofins<TRegistroF525>),
    F525::Txt("INFO_COMPL", &TRegistroF525::INFO_COMPL),
    F525::Txt("COD_CTA", &TRegistroF525::COD_CTA),
};

// Serves the IND_NAT_REC row of F600.
std::string IndNatRec(const TRegistroF600& r) {
    // Just 0 and 1 are codes. A caller can leave the field empty by setting another number, such
    // as -1.
    return r.IND_NAT_REC == 0 ? "0" : r.IND_NAT_REC == 1 ? "1" : "";
}
using F600 = Rows<TRegistroF600>;
// Two indicators with similar names convert differently: IND_NAT_RET is a position in kNatures, so
// 1 gives "02", while IND_NAT_REC keeps its own digit, so 1 gives "1".
constexpr FieldRow<TRegistroF600> kF600[] = {
    F600::Code("IND_NAT_RET", &Coded<TRegistroF600, &TRegistroF600::IND_NAT_RET, kNatures>),
    F600::Date("DT_RET", &TRegistroF600::DT_RET),
    F600::Dec("VL_BC_RET", &TRegistroF600::VL_BC_RET, 4),
    F600::Amt("VL_RET", &TRegistroF600::VL_RET),
    F600::Txt("COD_REC", &TRegistroF600::COD_REC),
    F600::Code("IND_NAT_REC", &IndNatRec),
    F600::Txt("CNPJ", &TRegistroF600::CNPJ),
    F600::Amt("VL_RET_PIS", &TRegistroF600::VL_RET_PIS),
    F600::Amt("VL_RET_COFINS", &TRegistroF600::VL_RET_COFINS),
    F600::Txt("IND_DEC", &TRegistroF600::IND_DEC),
};
using F700 = Rows<TRegistroF700>;
// IND_ORI_DED is a position in kDeductionOrigins, so 4 gives "99"; IND_NAT_DED passes through the
// shared flag function instead.
constexpr FieldRow<TRegistroF700> kF700[] = {
    F700::Code("IND_ORI_DED", &Coded<TRegistroF700, &TRegistroF700::IND_ORI_DED, kDeductionOrigins>),
    F700::Code("IND_NAT_DED", &rows::Flag<TRegistroF700, &TRegistroF700::IND_NAT_DED>),
    F700::Amt("VL_DED_PIS", &TRegistroF700::VL_DED_PIS),
    F700::Amt("VL_DED_COFINS", &TRegistroF700::VL_DED_COFINS),
    F700::Amt("VL_BC_OPER", &TRegistroF700::VL_BC_OPER),
    F700::Txt("CNPJ", &TRegistroF700::CNPJ),
    F700::Txt("INF_COMP", &TRegistroF700::INF_COMP),
};
using F800 = Rows<TRegistroF800>;
// COD_CRED holds a position in kCredits, so a caller who stores the number 101 gets an empty
// field, while 0 gives "101". The other indicator and PA_CONT_CRED are text, written as set.
constexpr FieldRow<TRegistroF800> kF800[] = {
    F800::Txt("IND_NAT_EVEN", &TRegistroF800::IND_NAT_EVEN),
    F800::Date("DT_EVEN", &TRegistroF800::DT_EVEN),
    F800::Txt("CNPJ_SUCED", &TRegistroF800::CNPJ_SUCED),
    F800::Txt("PA_CONT_CRED", &TRegistroF800::PA_CONT_CRED),
    F800::Code("COD_CRED", &Coded<TRegistroF800, &TRegistroF800::COD_CRED, kCredits>),
    F800::Amt("VL_CRED_PIS", &TRegistroF800::VL_CRED_PIS),
    F800::Amt("VL_CRED_COFINS", &TRegistroF800::VL_CRED_COFINS),
    F800::Amt("PER_CRED_CIS", &TRegistroF800::PER_CRED_CIS),
};

// Compared with the start of the period in WriteOperations.
const DateTime k2012 = DateTime::FromDate(2012, 1, 1);

}  // namespace

// Gives the base the opening and closing codes and the registers between them.
TBloco_F::TBloco_F() : TBlocoArvoreEPC("F001", "F990", kTypes) {}

void TBloco_F::WriteRegistroF001() {
    // WriteTree writes the opening line once per generation and returns without calling the lambda
    // when IND_MOV is not 0, so establishments held in memory are then not written.
    WriteTree([this](TRegistroF001& r) {
        WriteEstablishments(r.RegistroF010, "F010", std::span(kF010),
                            [this](const TRegistroF010& e) { WriteOperations(e); });
    });
}

// Puts the registers in ascending code order. Child lines must directly follow their parent,
// because their place in the file is what links them to it.
void TBloco_F::WriteOperations(const TRegistroF010& e) {
    // F111 processes belong to the F100 just above them, so the loop is nested rather than run
    // after all the operations.
    for (const TRegistroF100& o : e.RegistroF100) {
        Put("F100", o, kF100);
        for (const TRegistroF111& p : o.RegistroF111) Put("F111", p, rows::kProcess);
    }
    // F120 and F130 are written as two full groups, not mixed by date or asset.
    for (const TRegistroF120& o : e.RegistroF120) {
        Put("F120", o, kF120);
        for (const TRegistroF129& p : o.RegistroF129) Put("F129", p, rows::kProcess);
    }
    for (const TRegistroF130& o : e.RegistroF130) {
        Put("F130", o, kF130);
        for (const TRegistroF139& p : o.RegistroF139) Put("F139", p, rows::kProcess);
    }
    // F150 has no child registers, so a single loop is enough.
    for (const TRegistroF150& o : e.RegistroF150) Put("F150", o, kF150);
    // the costs of a unit sold count only outside the wholly cumulative regime
    const bool costs = Bloco_0 == nullptr || Bloco_0->Registro0001.Registro0110.COD_INC_TRIB !=
                                                 TQkCodIncTrib::codEscrOpIncCumulativo;
    // With no block 0 linked the regime is unknown and costs is true; with one, it is false just
    // for codEscrOpIncCumulativo. The flag is worked out once, as the regime holds for the whole
    // file.
    for (const TRegistroF200& o : e.RegistroF200) {
        Put("F200", o, kF200);
        // A unit has at most one F205, held in a member that may be empty: it is tested before it
        // is dereferenced.
        if (costs && o.RegistroF205) Put("F205", *o.RegistroF205, kF205);
        for (const TRegistroF210& c : o.RegistroF210) Put("F210", c, kF210);
        // Processes come last under the unit, after its cost lines.
        for (const TRegistroF211& p : o.RegistroF211) Put("F211", p, rows::kProcess);
    }
    // the presumed-profit registers came with 2012
    const bool presumed = DT_INI >= k2012;
    // A period starting on 31 December 2011 skips this group even if its lists are filled; one
    // starting on 1 January 2012 writes it, since the comparison includes the day itself.
    if (presumed) {
        // The table is a std::array returned by PresumedRevenue, so it is passed as a span rather
        // than as a plain array.
        for (const TRegistroF500& o : e.RegistroF500) Put("F500", o, std::span(kF500));
        for (const TRegistroF510& o : e.RegistroF510) Put("F510", o, kF510);
        for (const TRegistroF525& o : e.RegistroF525) Put("F525", o, kF525);
        for (const TRegistroF550& o : e.RegistroF550) {
            // The rows of kF550 point into TReceitaPresumida, so the register is passed as that
            // base type to match them. The cast is to a reference and copies nothing; the F559
            // list is still reached through the full type in the next loop.
            Put("F550", static_cast<const TReceitaPresumida&>(o), std::span(kF550));
            // Uses its own table instead of rows::kProcess, because the fields of this process
            // register have fixed widths.
            for (const TRegistroF559& p : o.RegistroF559) Put("F559", p, kF559);
        }
    }
    // Accrued revenue by quantity has no process register in this block, so the line stands alone.
    for (const TRegistroF560& o : e.RegistroF560) Put("F560", o, kF560);
    // F600, F700 and F800 depend on neither the regime nor the period, and an empty list simply
    // writes no line.
    for (const TRegistroF600& o : e.RegistroF600) Put("F600", o, kF600);
    for (const TRegistroF700& o : e.RegistroF700) Put("F700", o, kF700);
    // Succession events close the establishment; the next F010, if there is one, follows.
    for (const TRegistroF800& o : e.RegistroF800) Put("F800", o, kF800);
}

}  // namespace qk::sped::epc
