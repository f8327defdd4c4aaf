/*
 * Turns the tree under RegistroE001 into the lines of block E. Constant tables of field rows fix
 * which members a register writes and in what order, and gates, functions of the layout version
 * and period, switch single fields on or off. WriteRegistroE001 walks the tree depth first and
 * hands each record with its code and table to Put; WriteRegistroE990 then closes the block with
 * the line count, so it must run after it. The Add methods attach a new child to the parent added
 * last, which makes the order of the caller's calls part of the data.
 */
#include "sped/efd/BlocoE.h"

#include <stdexcept>

#include "sped/efd/Bloco0.h"
#include "sped/efd/LayoutRows.h"

namespace qk::sped::efd {

namespace {

// The child registers the base constructor is given; E001 and E990 are not among them, as they are
// passed by name. E100 and E110 carry an explicit entry mode, the others the default one.
constexpr RegisterType kTypes[] = {
    {"E100", Entry::Always}, {"E110", Entry::Always}, {"E111"}, {"E112"}, {"E113"}, {"E115"}, {"E116"},
    {"E200"}, {"E210"}, {"E220"}, {"E230"}, {"E240"}, {"E250"}, {"E300"}, {"E310"}, {"E311"},
    {"E312"}, {"E313"}, {"E316"}, {"E500"}, {"E510"}, {"E520"}, {"E530"}, {"E531"},
};

template <class R>
using F = Rows<R>;

// True for layout 003 alone, not for later ones, unlike the FromVersion gates used further down.
bool Is003(const LineContext& c) { return c.version == static_cast<int>(TQkVersao::v003); }
// Excludes 003 so that it can never hold together with Is003; E113 relies on that to write its key
// once at most.
bool KeyLast(const LineContext& c) { return !Is003(c) && StartsFrom<2017, 1, 1>(c); }
// The form of E310 changed with the periods ending after 2016.
bool EndsAfter2016(const LineContext& c) { return c.DT_FIN > DateTime::FromDate(2016, 12, 31); }
// Defined as the negation of EndsAfter2016, so exactly one of the two holds for any period. An end
// on 31 December 2016 is old, one on 31 January 2017 is new.
bool EndsBy2016(const LineContext& c) { return !EndsAfter2016(c); }

// A table for any record with members DT_INI and DT_FIN. Registers that also have a state use
// kStatePeriod, which puts UF first.
template <class R>
constexpr FieldRow<R> kPeriod[] = {F<R>::Date("DT_INI", &R::DT_INI), F<R>::Date("DT_FIN", &R::DT_FIN)};
template <class R>
constexpr FieldRow<R> kStatePeriod[] = {F<R>::Txt("UF", &R::UF), F<R>::Date("DT_INI", &R::DT_INI),
                                        F<R>::Date("DT_FIN", &R::DT_FIN)};

using E110 = TRegistroE110;
// The order of the rows is the order of the fields on the line, so rows must not be sorted or
// regrouped. The totals and balances are not worked out here: each amount is written as the caller
// set it.
constexpr FieldRow<E110> kE110[] = {
    F<E110>::Amt("VL_TOT_DEBITOS", &E110::VL_TOT_DEBITOS),
    F<E110>::Amt("VL_AJ_DEBITOS", &E110::VL_AJ_DEBITOS),
    F<E110>::Amt("VL_TOT_AJ_DEBITOS", &E110::VL_TOT_AJ_DEBITOS),
    F<E110>::Amt("VL_ESTORNOS_CRED", &E110::VL_ESTORNOS_CRED),
    F<E110>::Amt("VL_TOT_CREDITOS", &E110::VL_TOT_CREDITOS),
    F<E110>::Amt("VL_AJ_CREDITOS", &E110::VL_AJ_CREDITOS),
    F<E110>::Amt("VL_TOT_AJ_CREDITOS", &E110::VL_TOT_AJ_CREDITOS),
    F<E110>::Amt("VL_ESTORNOS_DEB", &E110::VL_ESTORNOS_DEB),
    F<E110>::Amt("VL_SLD_CREDOR_ANT", &E110::VL_SLD_CREDOR_ANT),
    F<E110>::Amt("VL_SLD_APURADO", &E110::VL_SLD_APURADO),
    F<E110>::Amt("VL_TOT_DED", &E110::VL_TOT_DED),
    F<E110>::Amt("VL_ICMS_RECOLHER", &E110::VL_ICMS_RECOLHER),
    F<E110>::Amt("VL_SLD_CREDOR_TRANSPORTAR", &E110::VL_SLD_CREDOR_TRANSPORTAR),
    F<E110>::Amt("DEB_ESP", &E110::DEB_ESP),
};
// One table for E111, E220 and E311. It works for all three because the members come from their
// common base TAjusteApuracao.
template <class R>
constexpr FieldRow<R> kAdjustment[] = {
    F<R>::Txt("COD_AJ_APUR", &R::COD_AJ_APUR),
    F<R>::Txt("DESCR_COMPL_AJ", &R::DESCR_COMPL_AJ),
    F<R>::Amt("VL_AJ_APUR", &R::VL_AJ_APUR),
};
using E112 = TRegistroE112;
// Digits 0 to 3 stand for themselves and anything else, negative values included, becomes "9": 2
// gives "2", while 4 and -1 give "9". The result is never empty.
std::string ProcessOrigin(const E112& r) { return r.IND_PROC >= 0 && r.IND_PROC <= 3 ? std::to_string(r.IND_PROC) : "9"; }
constexpr FieldRow<E112> kE112[] = {
    F<E112>::Txt("NUM_DA", &E112::NUM_DA),     F<E112>::Txt("NUM_PROC", &E112::NUM_PROC),
    F<E112>::Code("IND_PROC", &ProcessOrigin), F<E112>::Txt("PROC", &E112::PROC),
    F<E112>::Txt("TXT_COMPL", &E112::TXT_COMPL),
};
using E113 = TRegistroE113;
// The key CHV_DOCe has two places with gates that exclude each other. In layout 003 it follows
// DT_DOC; in other layouts it comes last, once the period starts from 1 January 2017. With another
// layout and an earlier period neither gate holds and the line has no key at all.
constexpr FieldRow<E113> kE113[] = {
    F<E113>::Txt("COD_PART", &E113::COD_PART),
    F<E113>::Txt("COD_MOD", &E113::COD_MOD),
    F<E113>::Txt("SER", &E113::SER),
    F<E113>::Txt("SUB", &E113::SUB),
    F<E113>::Txt("NUM_DOC", &E113::NUM_DOC),
    F<E113>::Date("DT_DOC", &E113::DT_DOC),
    F<E113>::Txt("CHV_DOCe", &E113::CHV_DOCe, 0, false, &Is003),
    F<E113>::Txt("COD_ITEM", &E113::COD_ITEM),
    F<E113>::Amt("VL_AJ_ITEM", &E113::VL_AJ_ITEM),
    F<E113>::Txt("CHV_DOCe", &E113::CHV_DOCe, 0, false, &KeyLast),
};
// E240 shares the struct of E113 but not its layout: the key has one place, at the end, from
// layout 005. The compiler would accept any of the three tables for this type, so each Put must
// name the right one.
constexpr FieldRow<E113> kE240[] = {
    F<E113>::Txt("COD_PART", &E113::COD_PART),
    F<E113>::Txt("COD_MOD", &E113::COD_MOD),
    F<E113>::Txt("SER", &E113::SER),
    F<E113>::Txt("SUB", &E113::SUB),
    F<E113>::Txt("NUM_DOC", &E113::NUM_DOC),
    F<E113>::Date("DT_DOC", &E113::DT_DOC),
    F<E113>::Txt("COD_ITEM", &E113::COD_ITEM),
    F<E113>::Amt("VL_AJ_ITEM", &E113::VL_AJ_ITEM),
    F<E113>::Txt("CHV_DOCe", &E113::CHV_DOCe, 0, false, &FromVersion<TQkVersao::v005>),
};
// In E313 the key stands before DT_DOC and has no gate.
constexpr FieldRow<E113> kE313[] = {
    F<E113>::Txt("COD_PART", &E113::COD_PART), F<E113>::Txt("COD_MOD", &E113::COD_MOD),
    F<E113>::Txt("SER", &E113::SER),           F<E113>::Txt("SUB", &E113::SUB),
    F<E113>::Txt("NUM_DOC", &E113::NUM_DOC),   F<E113>::Txt("CHV_DOCe", &E113::CHV_DOCe),
    F<E113>::Date("DT_DOC", &E113::DT_DOC),    F<E113>::Txt("COD_ITEM", &E113::COD_ITEM),
    F<E113>::Amt("VL_AJ_ITEM", &E113::VL_AJ_ITEM),
};
using E115 = TRegistroE115;
constexpr FieldRow<E115> kE115[] = {
    F<E115>::Txt("COD_INF_ADIC", &E115::COD_INF_ADIC),
    F<E115>::Amt("VL_INF_ADIC", &E115::VL_INF_ADIC),
    F<E115>::Txt("DESCR_COMPL_AJ", &E115::DESCR_COMPL_AJ),
};
using E116 = TRegistroE116;
// Picks by position, so 4 gives "9" and 5 gives an empty field. This differs from ProcessOrigin,
// where 5 would give "9", although both fill a field named IND_PROC.
std::string Process(const E116& r) { return CodeAt({"0", "1", "2", "3", "9", ""}, r.IND_PROC); }
// MES_REF came with layout 004; E316 has it always.
constexpr std::array<FieldRow<E116>, 9> E116Rows(Gate monthGate) {
    // The gate is a parameter so that both versions of the table share these nine rows and cannot
    // drift apart. A null gate sets no condition on MES_REF.
    return {{
        F<E116>::Txt("COD_OR", &E116::COD_OR),
        F<E116>::Amt("VL_OR", &E116::VL_OR),
        F<E116>::Date("DT_VCTO", &E116::DT_VCTO),
        F<E116>::Txt("COD_REC", &E116::COD_REC),
        F<E116>::Txt("NUM_PROC", &E116::NUM_PROC),
        F<E116>::Code("IND_PROC", &Process),
        F<E116>::Txt("PROC", &E116::PROC),
        F<E116>::Txt("TXT_COMPL", &E116::TXT_COMPL),
        F<E116>::Txt("MES_REF", &E116::MES_REF, 0, false, monthGate),
    }};
}
// Used for E116 and for E250, so MES_REF depends on the layout in both.
constexpr auto kE116 = E116Rows(&FromVersion<TQkVersao::v004>);
// No gate is needed: E316 is written only inside the E300 branch, which itself requires layout
// 010.
constexpr auto kE316 = E116Rows(nullptr);
using E210 = TRegistroE210;
constexpr FieldRow<E210> kE210[] = {
    F<E210>::Int("IND_MOV_ST", &E210::IND_MOV_ST),
    F<E210>::Amt("VL_SLD_CRED_ANT_ST", &E210::VL_SLD_CRED_ANT_ST),
    F<E210>::Amt("VL_DEVOL_ST", &E210::VL_DEVOL_ST),
    F<E210>::Amt("VL_RESSARC_ST", &E210::VL_RESSARC_ST),
    F<E210>::Amt("VL_OUT_CRED_ST", &E210::VL_OUT_CRED_ST),
    F<E210>::Amt("VL_AJ_CREDITOS_ST", &E210::VL_AJ_CREDITOS_ST),
    F<E210>::Amt("VL_RETENCAO_ST", &E210::VL_RETENCAO_ST),
    F<E210>::Amt("VL_OUT_DEB_ST", &E210::VL_OUT_DEB_ST),
    F<E210>::Amt("VL_AJ_DEBITOS_ST", &E210::VL_AJ_DEBITOS_ST),
    F<E210>::Amt("VL_SLD_DEV_ANT_ST", &E210::VL_SLD_DEV_ANT_ST),
    F<E210>::Amt("VL_DEDUCOES_ST", &E210::VL_DEDUCOES_ST),
    F<E210>::Amt("VL_ICMS_RECOL_ST", &E210::VL_ICMS_RECOL_ST),
    F<E210>::Amt("VL_SLD_CRED_ST_TRANSPORTAR", &E210::VL_SLD_CRED_ST_TRANSPORTAR),
    F<E210>::Amt("DEB_ESP_ST", &E210::DEB_ESP_ST),
};
using E310 = TRegistroE310;
// Short names that keep the E310 rows readable; a row with neither belongs to both forms.
constexpr Gate kNew = &EndsAfter2016, kOld = &EndsBy2016;
// Two forms of one line in a single table. Nine rows have no gate, four are old and twelve are
// new, so a period ending by 2016 gets 13 fields and a later one 21. VL_TOT_DEB_FCP and
// VL_TOT_CRED_FCP appear twice because they move: each has an old row among the DIFAL amounts and
// a new one in the FCP group. A row put under the wrong gate shifts every field after it.
constexpr FieldRow<E310> kE310[] = {
    F<E310>::Int("IND_MOV_FCP_DIFAL", &E310::IND_MOV_FCP_DIFAL),
    F<E310>::Amt("VL_SLD_CRED_ANT_DIFAL", &E310::VL_SLD_CRED_ANT_DIFAL),
    F<E310>::Amt("VL_TOT_DEBITOS_DIFAL", &E310::VL_TOT_DEBITOS_DIFAL),
    F<E310>::Amt("VL_OUT_DEB_DIFAL", &E310::VL_OUT_DEB_DIFAL),
    F<E310>::Amt("VL_TOT_DEB_FCP", &E310::VL_TOT_DEB_FCP, false, kOld),
    F<E310>::Amt("VL_TOT_CREDITOS_DIFAL", &E310::VL_TOT_CREDITOS_DIFAL),
    F<E310>::Amt("VL_TOT_CRED_FCP", &E310::VL_TOT_CRED_FCP, false, kOld),
    F<E310>::Amt("VL_OUT_CRED_DIFAL", &E310::VL_OUT_CRED_DIFAL),
    F<E310>::Amt("VL_SLD_DEV_ANT_DIFAL", &E310::VL_SLD_DEV_ANT_DIFAL),
    F<E310>::Amt("VL_DEDUCOES_DIFAL", &E310::VL_DEDUCOES_DIFAL),
    F<E310>::Amt("VL_RECOL", &E310::VL_RECOL, false, kOld),
    F<E310>::Amt("VL_SLD_CRED_TRANSPORTAR", &E310::VL_SLD_CRED_TRANSPORTAR, false, kOld),
    F<E310>::Amt("VL_RECOL_DIFAL", &E310::VL_RECOL_DIFAL, false, kNew),
    F<E310>::Amt("VL_SLD_CRED_TRANSPORTAR_DIFAL", &E310::VL_SLD_CRED_TRANSPORTAR_DIFAL, false, kNew),
    F<E310>::Amt("DEB_ESP_DIFAL", &E310::DEB_ESP_DIFAL),
    F<E310>::Amt("VL_SLD_CRED_ANT_FCP", &E310::VL_SLD_CRED_ANT_FCP, false, kNew),
    F<E310>::Amt("VL_TOT_DEB_FCP", &E310::VL_TOT_DEB_FCP, false, kNew),
    F<E310>::Amt("VL_OUT_DEB_FCP", &E310::VL_OUT_DEB_FCP, false, kNew),
    F<E310>::Amt("VL_TOT_CRED_FCP", &E310::VL_TOT_CRED_FCP, false, kNew),
    F<E310>::Amt("VL_OUT_CRED_FCP", &E310::VL_OUT_CRED_FCP, false, kNew),
    F<E310>::Amt("VL_SLD_DEV_ANT_FCP", &E310::VL_SLD_DEV_ANT_FCP, false, kNew),
    F<E310>::Amt("VL_DEDUCOES_FCP", &E310::VL_DEDUCOES_FCP, false, kNew),
    F<E310>::Amt("VL_RECOL_FCP", &E310::VL_RECOL_FCP, false, kNew),
    F<E310>::Amt("VL_SLD_CRED_TRANSPORTAR_FCP", &E310::VL_SLD_CRED_TRANSPORTAR_FCP, false, kNew),
    F<E310>::Amt("DEB_ESP_FCP", &E310::DEB_ESP_FCP, false, kNew),
};
using E500 = TRegistroE500;
// Has a table of its own because IND_APUR comes before the dates.
constexpr FieldRow<E500> kE500[] = {F<E500>::Int("IND_APUR", &E500::IND_APUR), F<E500>::Date("DT_INI", &E500::DT_INI),
                                    F<E500>::Date("DT_FIN", &E500::DT_FIN)};
using E510 = TRegistroE510;
constexpr FieldRow<E510> kE510[] = {
    F<E510>::Txt("CFOP", &E510::CFOP, 4),         F<E510>::Txt("CST_IPI", &E510::CST_IPI),
    F<E510>::Amt("VL_CONT_IPI", &E510::VL_CONT_IPI), F<E510>::Amt("VL_BC_IPI", &E510::VL_BC_IPI),
    F<E510>::Amt("VL_IPI", &E510::VL_IPI),
};
using E520 = TRegistroE520;
constexpr FieldRow<E520> kE520[] = {
    F<E520>::Amt("VL_SD_ANT_IPI", &E520::VL_SD_ANT_IPI), F<E520>::Amt("VL_DEB_IPI", &E520::VL_DEB_IPI),
    F<E520>::Amt("VL_CRED_IPI", &E520::VL_CRED_IPI),     F<E520>::Amt("VL_OD_IPI", &E520::VL_OD_IPI),
    F<E520>::Amt("VL_OC_IPI", &E520::VL_OC_IPI),         F<E520>::Amt("VL_SC_IPI", &E520::VL_SC_IPI),
    F<E520>::Amt("VL_SD_IPI", &E520::VL_SD_IPI),
};
using E530 = TRegistroE530;
// Same rule as ProcessOrigin: 3 gives "3", 7 gives "9".
std::string DocumentKind(const E530& r) { return r.IND_DOC >= 0 && r.IND_DOC <= 3 ? std::to_string(r.IND_DOC) : "9"; }
constexpr FieldRow<E530> kE530[] = {
    F<E530>::Int("IND_AJ", &E530::IND_AJ),     F<E530>::Amt("VL_AJ", &E530::VL_AJ),
    F<E530>::Txt("COD_AJ", &E530::COD_AJ),     F<E530>::Code("IND_DOC", &DocumentKind),
    F<E530>::Txt("NUM_DOC", &E530::NUM_DOC),   F<E530>::Txt("DESCR_AJ", &E530::DESCR_AJ),
};
using E531 = TRegistroE531;
// The key is last and ungated here, so E531 has the same fields in every layout.
constexpr FieldRow<E531> kE531[] = {
    F<E531>::Txt("COD_PART", &E531::COD_PART), F<E531>::Txt("COD_MOD", &E531::COD_MOD),
    F<E531>::Txt("SER", &E531::SER),           F<E531>::Txt("SUB", &E531::SUB),
    F<E531>::Txt("NUM_DOC", &E531::NUM_DOC),   F<E531>::Date("DT_DOC", &E531::DT_DOC),
    F<E531>::Txt("COD_ITEM", &E531::COD_ITEM), F<E531>::Amt("VL_AJ_ITEM", &E531::VL_AJ_ITEM),
    F<E531>::Txt("CHV_NFE", &E531::CHV_NFE),
};
constexpr FieldRow<TRegistroE990> kE990[] = {{"QTD_LIN_E", Kind::Int, &TRegistroE990::QTD_LIN_E}};

}  // namespace

TBloco_E::TBloco_E() : TBlocoEFD("E001", "E990", kTypes) {}

// E110 is a plain member of E100 and not a list, so it exists as soon as its E100 is added. After
// three calls of AddRegistroE100 this returns the one at index 2.
TRegistroE110& TBloco_E::GetRegistroE110() {
    auto& list = RegistroE001.RegistroE100;
    return list.GetItem(list.Count() - 1).RegistroE110;
}

TRegistroE116& TBloco_E::AddRegistroE116() {
    auto& list = RegistroE001.RegistroE100;
    // Checked before the list is indexed, so the caller gets a message naming the lacking parent
    // and nothing is added. The test is on E100 because the E110 lives inside it.
    if (list.Count() == 0)
        throw std::runtime_error("O registro E116 deve ser filho do registro E110, e não existe nenhum E100 pai!");
    return list.GetItem(list.Count() - 1).RegistroE110.RegistroE116.New();
}

// Unlike E110, E210 is a list, so repeated calls add several to the same E200.
TRegistroE210& TBloco_E::AddRegistroE210() {
    auto& list = RegistroE001.RegistroE200;
    if (list.Count() == 0)
        throw std::runtime_error("O registro E210 deve ser filho do registro E200, e não existe nenhum E200 pai!");
    return list.GetItem(list.Count() - 1).RegistroE210.New();
}

void TBloco_E::WriteRegistroE001() {
    // Comes first because gates_ is tested below to decide which registers are written.
    TakeGates();
    // The cast presents E001 as the base type that kOpeningRows is made for.
    Put("E001", static_cast<const TOpenBlocos&>(RegistroE001), kOpeningRows);
    // With any other value the block is just its opening line, and records already in the lists
    // are left out.
    if (RegistroE001.IND_MOV != 0) return;
    // obligations to pay have no line before layout 003
    const bool obligations = FromVersion<TQkVersao::v003>(gates_);
    // Each E100 is followed by its E110 even if no amount was set.
    for (const TRegistroE100& x : RegistroE001.RegistroE100) {
        Put("E100", x, kPeriod<TRegistroE100>);
        const TRegistroE110& y = x.RegistroE110;
        Put("E110", y, kE110);
        // A child line does not name its parent, so it must follow it directly. Two E111, the
        // first with one E112, come out as E111, E112, E111.
        for (const auto& a : y.RegistroE111) {
            Put("E111", a, kAdjustment<TRegistroE111>);
            for (const auto& p : a.RegistroE112) Put("E112", p, kE112);
            for (const auto& d : a.RegistroE113) Put("E113", d, kE113);
        }
        for (const auto& i : y.RegistroE115) Put("E115", i, kE115);
        if (obligations)
            for (const auto& o : y.RegistroE116) Put("E116", o, kE116);
    }
    for (const TRegistroE200& x : RegistroE001.RegistroE200) {
        Put("E200", x, kStatePeriod<TRegistroE200>);
        for (const auto& y : x.RegistroE210) {
            Put("E210", y, kE210);
            for (const auto& a : y.RegistroE220) {
                Put("E220", a, kAdjustment<TRegistroE220>);
                // E230 and E312 are aliases of E112 and reuse its table; only the code passed to
                // Put differs.
                for (const auto& p : a.RegistroE230) Put("E230", p, kE112);
                for (const auto& d : a.RegistroE240) Put("E240", d, kE240);
            }
            if (obligations)
                for (const auto& o : y.RegistroE250) Put("E250", o, kE116);
        }
    }
    // The whole E300 subtree is skipped before layout 010, even when the caller has filled it.
    if (FromVersion<TQkVersao::v010>(gates_))
        for (const TRegistroE300& x : RegistroE001.RegistroE300) {
            Put("E300", x, kStatePeriod<TRegistroE300>);
            for (const auto& y : x.RegistroE310) {
                Put("E310", y, kE310);
                for (const auto& a : y.RegistroE311) {
                    Put("E311", a, kAdjustment<TRegistroE311>);
                    for (const auto& p : a.RegistroE312) Put("E312", p, kE112);
                    for (const auto& d : a.RegistroE313) Put("E313", d, kE313);
                }
                for (const auto& o : y.RegistroE316) Put("E316", o, kE316);
            }
        }
    for (const TRegistroE500& x : RegistroE001.RegistroE500) {
        Put("E500", x, kE500);
        // All E510 of a period go out before its first E520.
        for (const auto& y : x.RegistroE510) Put("E510", y, kE510);
        for (const auto& y : x.RegistroE520) {
            Put("E520", y, kE520);
            for (const auto& a : y.RegistroE530) {
                Put("E530", a, kE530);
                for (const auto& d : a.RegistroE531) Put("E531", d, kE531);
            }
        }
    }
}

void TBloco_E::WriteRegistroE990() {
    BeforeFamily("E990");
    // The extra 1 is the E990 line itself, not yet stored at this point: with E001, E100 and E110
    // stored, the count is 3 + 1 = 4. Taken after the Write, the sum would count that line twice.
    RegistroE990.QTD_LIN_E = StoredLines() + 1;
    Write("E990", RegistroE990, kE990);
    AfterFamily("E990");
}

// Assigning fresh values drops the records at every level. References got from the Add methods
// must not be used afterwards, while the one from GetRegistroE001 stays valid, since the object
// itself remains.
void TBloco_E::ClearRegisters() {
    TBlocoEFD::ClearRegisters();
    RegistroE001 = TRegistroE001{};
    RegistroE990 = TRegistroE990{};
}

}  // namespace qk::sped::efd
