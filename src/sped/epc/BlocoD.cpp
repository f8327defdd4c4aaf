/*
 * Writes the lines of block D: an opening line, then the establishments added since the last pass,
 * with their transport and communication documents and what hangs under those. Constant tables
 * pair a field name with a member or a small conversion function, and a Put call joins a register
 * to its table. WriteRegistroD001 drives the work through the base class, which stops after the
 * opening line when the block has no data, checks and writes an establishment, then hands it to
 * WriteServices. There a document's model is checked just before its line is put, and its child
 * lines follow at once.
 */
#include "sped/epc/BlocoD.h"

#include "sped/common/LayoutRows.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

// The codes this block puts between its opening and closing lines; D001 and D990 go to the base
// constructor on their own. A register added to WriteServices needs its code here as well as a
// field table.
constexpr RegisterType kTypes[] = {
    {"D010"}, {"D100"}, {"D101"}, {"D105"}, {"D111"}, {"D200"}, {"D201"}, {"D205"}, {"D209"}, {"D300"}, {"D309"},
    {"D350"}, {"D359"}, {"D500"}, {"D501"}, {"D505"}, {"D509"}, {"D600"}, {"D601"}, {"D605"}, {"D609"},
};

// The base runs CheckEstablishment on this CNPJ before it puts the line, so the row itself holds
// no test.
constexpr FieldRow<TRegistroD010> kD010[] = {Rows<TRegistroD010>::Txt("CNPJ", &TRegistroD010::CNPJ, 14, true)};

// A situation written only when the register's list of situations has it.
template <class R, unsigned Admitted>
std::string CodSit(const R& r) {
    // The enumerator's number serves as a bit position in Admitted. A negative value turns into a
    // very large unsigned one here and so fails the range test below.
    const auto n = static_cast<unsigned>(r.COD_SIT);
    // The test n < 32 must come first, since shifting a 32-bit value by 32 or more is undefined.
    // With kSummarySituations, which is 451, situation 6 gives 451 >> 6 = 7, whose low bit is 1,
    // so the code is written; situation 2 gives 451 >> 2 = 112, whose low bit is 0, so the field
    // is empty.
    return n < 32 && (Admitted >> n & 1u) != 0 ? FormatCodSit(r.COD_SIT) : std::string();
}
// Bits 0 to 8, so the nine situations numbered 0 to 8 are all admitted.
constexpr unsigned kAllSituations = 0x1FF;
// Situations 0, 1, 6, 7 and 8; those from 2 to 5 come out as an empty field.
constexpr unsigned kSummarySituations = 1u << 0 | 1u << 1 | 1u << 6 | 1u << 7 | 1u << 8;
// Adds situations 2 and 3 to the summary set, which leaves 4 and 5 as the ones below 9 that are
// written empty.
constexpr unsigned kCommunicationSituations = kSummarySituations | 1u << 2 | 1u << 3;

// Gives the shared formatter the shape a Code row takes: a function from the whole register to
// text.
std::string IndFrt(const TRegistroD100& r) { return FormatIndFrt(r.IND_FRT); }
// The codes of the layouts before July 2012.
std::string IndFrtBefore2012(const TRegistroD100& r) {
    // An enumerator's number is not its code here: f0 and f1 move up by one and f2 takes "0". A
    // value without a case gives an empty field.
    switch (r.IND_FRT) {
        case TQkIndFrt::f0: return "1";
        case TQkIndFrt::f1: return "2";
        case TQkIndFrt::f2: return "0";
        case TQkIndFrt::f9: return "9";
        default: return {};
    }
}
using D100 = Rows<TRegistroD100>;
// IND_FRT has two rows whose date gates exclude each other, so a line holds the field once: a
// period starting on 1 July 2012 takes IndFrt, one starting on 30 June 2012 takes
// IndFrtBefore2012. Keep the two dates equal when changing either, or the field would be doubled
// or lost for the periods between them, and the fields after it would shift.
constexpr FieldRow<TRegistroD100> kD100[] = {
    D100::Txt("IND_OPER", &TRegistroD100::IND_OPER),
    D100::Code("IND_EMIT", &rows::Flag<TRegistroD100, &TRegistroD100::IND_EMIT>),
    D100::Txt("COD_PART", &TRegistroD100::COD_PART),
    D100::Txt("COD_MOD", &TRegistroD100::COD_MOD),
    D100::Code("COD_SIT", &CodSit<TRegistroD100, kAllSituations>),
    D100::Txt("SER", &TRegistroD100::SER),
    D100::Txt("SUB", &TRegistroD100::SUB),
    D100::Txt("NUM_DOC", &TRegistroD100::NUM_DOC),
    D100::Txt("CHV_CTE", &TRegistroD100::CHV_CTE),
    D100::Date("DT_DOC", &TRegistroD100::DT_DOC),
    D100::Date("DT_A_P", &TRegistroD100::DT_A_P),
    D100::Txt("TP_CT_e", &TRegistroD100::TP_CT_e),
    D100::Txt("CHV_CTE_REF", &TRegistroD100::CHV_CTE_REF),
    D100::Amt("VL_DOC", &TRegistroD100::VL_DOC),
    D100::Amt("VL_DESC", &TRegistroD100::VL_DESC),
    D100::Code("IND_FRT", &IndFrt, false, &StartsFrom<2012, 7, 1>),
    D100::Code("IND_FRT", &IndFrtBefore2012, false, &StartsBefore<2012, 7, 1>),
    D100::Amt("VL_SERV", &TRegistroD100::VL_SERV),
    D100::Amt("VL_BC_ICMS", &TRegistroD100::VL_BC_ICMS),
    D100::Amt("VL_ICMS", &TRegistroD100::VL_ICMS),
    D100::Amt("VL_NT", &TRegistroD100::VL_NT),
    D100::Txt("COD_INF", &TRegistroD100::COD_INF),
    D100::Txt("COD_CTA", &TRegistroD100::COD_CTA),
};
// A void document's zero amounts are empty fields.
constexpr auto kD100Void = NullableAmounts(kD100);

// The member holds a position rather than the code itself, and this function is shared by D101 and
// D105.
template <class R>
std::string IndNatFrt(const R& r) {
    // Positions 0 to 5 are their own codes and 6 stands for "9": 4 gives "4", 6 gives "9", and 7,
    // 9 or a negative number gives an empty field.
    return r.IND_NAT_FRT >= 0 && r.IND_NAT_FRT <= 5 ? std::to_string(r.IND_NAT_FRT)
                                                     : r.IND_NAT_FRT == 6 ? "9" : "";
}
// One table for both taxes. N is picked from the register's own Cst type, so the D101 instance
// carries the PIS field names and the D105 instance the Cofins names over the same members. A row
// added here lands in both registers.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kTransportComplement[] = {
    Rows<R>::Code("IND_NAT_FRT", &IndNatFrt<R>),
    Rows<R>::Amt("VL_ITEM", &R::VL_ITEM),
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::Code("NAT_BC_CRED", &rows::NatBcCredOf<R>),
    Rows<R>::Amt(N.VL_BC, &R::VL_BC),
    Rows<R>::Dec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::Amt(N.VL, &R::VL),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
};

using D200 = Rows<TRegistroD200>;
// COD_SIT goes through the summary set, so situations 2 to 5 leave that field empty. Unlike D100
// there is one table whatever the situation, and the amounts are written through the same rows.
constexpr FieldRow<TRegistroD200> kD200[] = {
    D200::Txt("COD_MOD", &TRegistroD200::COD_MOD),
    D200::Code("COD_SIT", &CodSit<TRegistroD200, kSummarySituations>),
    D200::Txt("SER", &TRegistroD200::SER),
    D200::Txt("SUB", &TRegistroD200::SUB),
    D200::Int("NUM_DOC_INI", &TRegistroD200::NUM_DOC_INI, 9),
    D200::Int("NUM_DOC_FIN", &TRegistroD200::NUM_DOC_FIN, 9),
    D200::Int("CFOP", &TRegistroD200::CFOP, 4),
    D200::Date("DT_REF", &TRegistroD200::DT_REF),
    D200::Amt("VL_DOC", &TRegistroD200::VL_DOC),
    D200::Amt("VL_DESC", &TRegistroD200::VL_DESC),
};
using D300 = Rows<TRegistroD300>;
// Both taxes stand in the line itself, which is why D300 has no complement registers under it,
// just processes.
constexpr FieldRow<TRegistroD300> kD300[] = {
    D300::Txt("COD_MOD", &TRegistroD300::COD_MOD),
    D300::Txt("SER", &TRegistroD300::SER),
    D300::Int("SUB", &TRegistroD300::SUB, 3),
    D300::Int("NUM_DOC_INI", &TRegistroD300::NUM_DOC_INI, 6),
    D300::Int("NUM_DOC_FIN", &TRegistroD300::NUM_DOC_FIN, 6),
    D300::Int("CFOP", &TRegistroD300::CFOP, 4),
    D300::Date("DT_REF", &TRegistroD300::DT_REF),
    D300::Amt("VL_DOC", &TRegistroD300::VL_DOC),
    D300::Amt("VL_DESC", &TRegistroD300::VL_DESC),
    D300::Code("CST_PIS", &rows::CstPis<TRegistroD300>),
    D300::Amt("VL_BC_PIS", &TRegistroD300::VL_BC_PIS),
    D300::Dec("ALIQ_PIS", &TRegistroD300::ALIQ_PIS, 4),
    D300::Amt("VL_PIS", &TRegistroD300::VL_PIS),
    D300::Code("CST_COFINS", &rows::CstCofins<TRegistroD300>),
    D300::Amt("VL_BC_COFINS", &TRegistroD300::VL_BC_COFINS),
    D300::Dec("ALIQ_COFINS", &TRegistroD300::ALIQ_COFINS, 4),
    D300::Amt("VL_COFINS", &TRegistroD300::VL_COFINS),
    D300::Txt("COD_CTA", &TRegistroD300::COD_CTA),
};

using D350 = Rows<TRegistroD350>;
// A row's factory follows its member's type: Money members use Dec here and SpedVariant members
// use VNum or VDec. Changing a member's type in the header means changing its row too. Each tax
// has rows for a base by value and for a base by quantity, with a rate for either.
constexpr FieldRow<TRegistroD350> kD350[] = {
    D350::Txt("COD_MOD", &TRegistroD350::COD_MOD),
    D350::Txt("ECF_MOD", &TRegistroD350::ECF_MOD),
    D350::Txt("ECF_FAB", &TRegistroD350::ECF_FAB),
    D350::Date("DT_DOC", &TRegistroD350::DT_DOC),
    D350::Int("CRO", &TRegistroD350::CRO, 3),
    D350::Int("CRZ", &TRegistroD350::CRZ, 6),
    D350::Int("NUM_COO_FIN", &TRegistroD350::NUM_COO_FIN, 6),
    D350::Dec("GT_FIN", &TRegistroD350::GT_FIN, 2),
    D350::Dec("VL_BRT", &TRegistroD350::VL_BRT, 2),
    D350::Code("CST_PIS", &rows::CstPis<TRegistroD350>),
    D350::VNum("VL_BC_PIS", &TRegistroD350::VL_BC_PIS, 2),
    D350::VDec("ALIQ_PIS", &TRegistroD350::ALIQ_PIS, 4),
    D350::VNum("QUANT_BC_PIS", &TRegistroD350::QUANT_BC_PIS, 3),
    D350::VDec("ALIQ_PIS_QUANT", &TRegistroD350::ALIQ_PIS_QUANT, 4),
    D350::VNum("VL_PIS", &TRegistroD350::VL_PIS, 2),
    D350::Code("CST_COFINS", &rows::CstCofins<TRegistroD350>),
    D350::VNum("VL_BC_COFINS", &TRegistroD350::VL_BC_COFINS, 2),
    D350::VDec("ALIQ_COFINS", &TRegistroD350::ALIQ_COFINS, 4),
    D350::VNum("QUANT_BC_COFINS", &TRegistroD350::QUANT_BC_COFINS, 3),
    D350::VDec("ALIQ_COFINS_QUANT", &TRegistroD350::ALIQ_COFINS_QUANT, 4),
    D350::VNum("VL_COFINS", &TRegistroD350::VL_COFINS, 2),
    D350::Txt("COD_CTA", &TRegistroD350::COD_CTA),
};

using D500 = Rows<TRegistroD500>;
// Several members that are text in D100 are numbers here, among them IND_OPER, SUB and NUM_DOC, so
// their rows use Flag or Int. Rows copied between the two tables would not fit.
constexpr FieldRow<TRegistroD500> kD500[] = {
    D500::Code("IND_OPER", &rows::Flag<TRegistroD500, &TRegistroD500::IND_OPER>),
    D500::Code("IND_EMIT", &rows::Flag<TRegistroD500, &TRegistroD500::IND_EMIT>),
    D500::Txt("COD_PART", &TRegistroD500::COD_PART),
    D500::Txt("COD_MOD", &TRegistroD500::COD_MOD),
    D500::Code("COD_SIT", &CodSit<TRegistroD500, kCommunicationSituations>),
    D500::Txt("SER", &TRegistroD500::SER),
    D500::Int("SUB", &TRegistroD500::SUB, 3),
    D500::Int("NUM_DOC", &TRegistroD500::NUM_DOC, 9),
    D500::Date("DT_DOC", &TRegistroD500::DT_DOC),
    D500::Date("DT_A_P", &TRegistroD500::DT_A_P),
    D500::Amt("VL_DOC", &TRegistroD500::VL_DOC),
    D500::Amt("VL_DESC", &TRegistroD500::VL_DESC),
    D500::Amt("VL_SERV", &TRegistroD500::VL_SERV),
    D500::Amt("VL_SERV_NT", &TRegistroD500::VL_SERV_NT),
    D500::Amt("VL_TERC", &TRegistroD500::VL_TERC),
    D500::Amt("VL_DA", &TRegistroD500::VL_DA),
    D500::Amt("VL_BC_ICMS", &TRegistroD500::VL_BC_ICMS),
    D500::Amt("VL_ICMS", &TRegistroD500::VL_ICMS),
    D500::Txt("COD_INF", &TRegistroD500::COD_INF),
    D500::Amt("VL_PIS", &TRegistroD500::VL_PIS),
    D500::Amt("VL_COFINS", &TRegistroD500::VL_COFINS),
};
// Used by the IND_REC row of D600; the default 0 is a real code and is written as "0".
std::string IndRec(const TRegistroD600& r) {
    // The range keeps the field to one digit: 9 gives "9", while 10 or -1 gives an empty field.
    return r.IND_REC >= 0 && r.IND_REC <= 9 ? std::to_string(r.IND_REC) : std::string();
}
using D600 = Rows<TRegistroD600>;
// D600 covers a span of dates and a count of consumers, so it has neither a document number nor a
// situation row.
constexpr FieldRow<TRegistroD600> kD600[] = {
    D600::Txt("COD_MOD", &TRegistroD600::COD_MOD),
    D600::Int("COD_MUN", &TRegistroD600::COD_MUN, 7),
    D600::Txt("SER", &TRegistroD600::SER),
    D600::Int("SUB", &TRegistroD600::SUB, 3),
    D600::Code("IND_REC", &IndRec),
    D600::Int("QTD_CONS", &TRegistroD600::QTD_CONS, 10),
    D600::Date("DT_DOC_INI", &TRegistroD600::DT_DOC_INI),
    D600::Date("DT_DOC_FIN", &TRegistroD600::DT_DOC_FIN),
    D600::Amt("VL_DOC", &TRegistroD600::VL_DOC),
    D600::Amt("VL_DESC", &TRegistroD600::VL_DESC),
    D600::Amt("VL_SERV", &TRegistroD600::VL_SERV),
    D600::Amt("VL_SERV_NT", &TRegistroD600::VL_SERV_NT),
    D600::Amt("VL_TERC", &TRegistroD600::VL_TERC),
    D600::Amt("VL_DA", &TRegistroD600::VL_DA),
    D600::Amt("VL_BC_ICMS", &TRegistroD600::VL_BC_ICMS),
    D600::Amt("VL_ICMS", &TRegistroD600::VL_ICMS),
    D600::Amt("VL_PIS", &TRegistroD600::VL_PIS),
    D600::Amt("VL_COFINS", &TRegistroD600::VL_COFINS),
};
// Shared by D601 and D605 in the same way as kTransportComplement, but over SpedVariant amounts,
// hence the VNum and VDec rows.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kServiceClass[] = {
    Rows<R>::Int("COD_CLASS", &R::COD_CLASS, 4),
    Rows<R>::VNum("VL_ITEM", &R::VL_ITEM, 2),
    Rows<R>::VNum("VL_DESC", &R::VL_DESC, 2),
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::VNum(N.VL_BC, &R::VL_BC, 2),
    Rows<R>::VDec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::VNum(N.VL, &R::VL, 2),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
};

// Codes parted by spaces in one text, because CheckModel looks a model up by text search. D100 and
// D200 both use this list, so a model added here is admitted by both.
constexpr std::string_view kTransportModels = "07 08 8B 09 10 11 26 27 57";
// Shared by D500 and D600.
constexpr std::string_view kCommunicationModels = "21 22";

}  // namespace

// Hands the base the codes of the opening and closing lines and the list of registers between
// them.
TBloco_D::TBloco_D() : TBlocoArvoreEPC("D001", "D990", kTypes) {}

// Takes the register code, its list of admitted models and the document's model, and raises the
// message through CheckFmt when the test fails.
void TBloco_D::CheckModel(std::string_view code, std::string_view models, const std::string& model) {
    // The empty model needs its own test, because find of an empty text succeeds at position 0. In
    // the message substr(1) drops the block letter, so "D100" starts it with "(D-100)".
    CheckFmt(!model.empty() && models.find(model) != std::string_view::npos,
             "(D-" + std::string(code.substr(1)) + ") O Modelo do Documento \"%s\" é inválido!", {model});
}

void TBloco_D::WriteRegistroD001() {
    // The lambda runs after the opening line and after the gates are taken, and not at all when
    // IND_MOV is other than 0.
    WriteTree([this](TRegistroD001& r) {
        WriteEstablishments(r.RegistroD010, "D010", std::span(kD010),
                            [this](const TRegistroD010& e) { WriteServices(e); });
    });
}

// Lines go out family by family, D100 to D600, with children directly after their parent. The
// format has no parent key in a child line, so its place alone tells which document it belongs to.
void TBloco_D::WriteServices(const TRegistroD010& e) {
    for (const TRegistroD100& d : e.RegistroD100) {
        CheckModel("D100", kTransportModels, d.COD_MOD);
        // The number is needed to test a range; CodSit still writes the code, as D100 admits every
        // situation from 0 to 8.
        const auto situation = static_cast<int>(d.COD_SIT);
        // Situations 2 to 5 take the table with empty zero amounts: 3 uses kD100Void, 6 uses
        // kD100. Both arms are wrapped in a span because the operator needs one common type.
        Put("D100", d, situation >= 2 && situation <= 5 ? std::span(kD100Void) : std::span(kD100));
        for (const TRegistroD101& c : d.RegistroD101) Put("D101", c, kTransportComplement<TRegistroD101>);
        for (const TRegistroD105& c : d.RegistroD105) Put("D105", c, kTransportComplement<TRegistroD105>);
        for (const TRegistroD111& p : d.RegistroD111) Put("D111", p, rows::kProcess);
    }
    // The two taxes of a D200 are totals, so D201 and D205 use the shared total table instead of
    // the transport complement.
    for (const TRegistroD200& d : e.RegistroD200) {
        CheckModel("D200", kTransportModels, d.COD_MOD);
        Put("D200", d, kD200);
        for (const TRegistroD201& c : d.RegistroD201) Put("D201", c, rows::kTotal<TRegistroD201>);
        for (const TRegistroD205& c : d.RegistroD205) Put("D205", c, rows::kTotal<TRegistroD205>);
        for (const TRegistroD209& p : d.RegistroD209) Put("D209", p, rows::kProcess);
    }
    // Its models are named in the call because no other register shares this list.
    for (const TRegistroD300& d : e.RegistroD300) {
        CheckModel("D300", "13 14 15 16 18", d.COD_MOD);
        Put("D300", d, kD300);
        for (const TRegistroD309& p : d.RegistroD309) Put("D309", p, rows::kProcess);
    }
    for (const TRegistroD350& d : e.RegistroD350) {
        CheckModel("D350", "2E 13 14 15 16", d.COD_MOD);
        Put("D350", d, kD350);
        for (const TRegistroD359& p : d.RegistroD359) Put("D359", p, rows::kProcess);
    }
    // D501 and D505 are credit complements and use the table shared for that kind.
    for (const TRegistroD500& d : e.RegistroD500) {
        CheckModel("D500", kCommunicationModels, d.COD_MOD);
        Put("D500", d, kD500);
        for (const TRegistroD501& c : d.RegistroD501) Put("D501", c, rows::kCreditComplement<TRegistroD501>);
        for (const TRegistroD505& c : d.RegistroD505) Put("D505", c, rows::kCreditComplement<TRegistroD505>);
        for (const TRegistroD509& p : d.RegistroD509) Put("D509", p, rows::kProcess);
    }
    // D601 lines all come before the D605 lines of the same document; they are not interleaved
    // class by class.
    for (const TRegistroD600& d : e.RegistroD600) {
        CheckModel("D600", kCommunicationModels, d.COD_MOD);
        Put("D600", d, kD600);
        for (const TRegistroD601& c : d.RegistroD601) Put("D601", c, kServiceClass<TRegistroD601>);
        for (const TRegistroD605& c : d.RegistroD605) Put("D605", c, kServiceClass<TRegistroD605>);
        for (const TRegistroD609& p : d.RegistroD609) Put("D609", p, rows::kProcess);
    }
}

}  // namespace qk::sped::epc
