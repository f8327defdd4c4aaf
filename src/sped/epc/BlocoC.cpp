#include "sped/epc/BlocoC.h"

#include <utility>

#include "sped/common/LayoutRows.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

constexpr RegisterType kTypes[] = {
    {"C010"}, {"C100"}, {"C110"}, {"C111"}, {"C120"}, {"C170"}, {"C175"}, {"C180"}, {"C181"}, {"C185"},
    {"C188"}, {"C190"}, {"C191"}, {"C195"}, {"C198"}, {"C199"}, {"C380"}, {"C381"}, {"C385"}, {"C395"},
    {"C396"}, {"C400"}, {"C405"}, {"C481"}, {"C485"}, {"C489"}, {"C490"}, {"C491"}, {"C495"}, {"C499"},
    {"C500"}, {"C501"}, {"C505"}, {"C509"}, {"C600"}, {"C601"}, {"C605"}, {"C609"}, {"C860"}, {"C870"},
    {"C880"}, {"C890"},
};

template <class R>
using RowsOf = Rows<R>;

std::string IndEscri(const TRegistroC010& r) { return r.IND_ESCRI == 1 ? "2" : "1"; }
constexpr FieldRow<TRegistroC010> kC010[] = {
    RowsOf<TRegistroC010>::Txt("CNPJ", &TRegistroC010::CNPJ, 14, true),
    RowsOf<TRegistroC010>::Code("IND_ESCRI", &IndEscri),
};

std::string IndOper(const TRegistroC100& r) { return FormatIndOper(r.IND_OPER); }
std::string IndEmit(const TRegistroC100& r) { return r.IND_EMIT == 1 ? "1" : "0"; }
std::string CodSit(const TRegistroC100& r) { return FormatCodSit(r.COD_SIT); }
// "Other" before the 2012-07 layout, "no payment" from it on.
std::string IndPgto(const TRegistroC100& r, const char* third) {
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
constexpr int kC100TailFields = 20;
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
std::string IndApur(const TRegistroC170& r) { return r.IND_APUR == 0 ? "0" : r.IND_APUR == 1 ? "1" : ""; }
std::string CstIpi(const TRegistroC170& r) { return FormatCstIpi(r.CST_IPI); }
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
using C180 = RowsOf<TRegistroC180>;
constexpr FieldRow<TRegistroC180> kC180[] = {
    C180::Txt("COD_MOD", &TRegistroC180::COD_MOD, 2),
    C180::Date("DT_DOC_INI", &TRegistroC180::DT_DOC_INI),
    C180::Date("DT_DOC_FIN", &TRegistroC180::DT_DOC_FIN),
    C180::Txt("COD_ITEM", &TRegistroC180::COD_ITEM),
    C180::Txt("COD_NCM", &TRegistroC180::COD_NCM, 8),
    C180::Txt("EX_IPI", &TRegistroC180::EX_IPI),
    C180::Amt("VL_TOT_ITEM", &TRegistroC180::VL_TOT_ITEM),
};
using C181 = RowsOf<TRegistroC181>;
constexpr FieldRow<TRegistroC181> kC181[] = {
    C181::Code("CST_PIS", &rows::CstPis<TRegistroC181>),
    C181::Txt("CFOP", &TRegistroC181::CFOP, 4),
    C181::Amt("VL_ITEM", &TRegistroC181::VL_ITEM),
    C181::VNum("VL_DESC", &TRegistroC181::VL_DESC, 2),
    C181::VNum("VL_BC_PIS", &TRegistroC181::VL_BC_PIS, 2),
    {"ALIQ_PIS", Kind::VDec, &TRegistroC181::ALIQ_PIS, 0, 4},
    C181::VNum("QUANT_BC_PIS", &TRegistroC181::QUANT_BC_PIS, 3),
    {"ALIQ_PIS_QUANT", Kind::VDec, &TRegistroC181::ALIQ_PIS_QUANT, 0, 4},
    C181::VNum("VL_PIS", &TRegistroC181::VL_PIS, 2),
    C181::Txt("COD_CTA", &TRegistroC181::COD_CTA),
};
using C185 = RowsOf<TRegistroC185>;
constexpr FieldRow<TRegistroC185> kC185[] = {
    C185::Code("CST_COFINS", &rows::CstCofins<TRegistroC185>),
    C185::Txt("CFOP", &TRegistroC185::CFOP, 4),
    C185::Amt("VL_ITEM", &TRegistroC185::VL_ITEM),
    C185::VNum("VL_DESC", &TRegistroC185::VL_DESC, 2),
    C185::VNum("VL_BC_COFINS", &TRegistroC185::VL_BC_COFINS, 2),
    {"ALIQ_COFINS", Kind::VDec, &TRegistroC185::ALIQ_COFINS, 0, 4},
    C185::VNum("QUANT_BC_COFINS", &TRegistroC185::QUANT_BC_COFINS, 3),
    {"ALIQ_COFINS_QUANT", Kind::VDec, &TRegistroC185::ALIQ_COFINS_QUANT, 0, 4},
    C185::VNum("VL_COFINS", &TRegistroC185::VL_COFINS, 2),
    C185::Txt("COD_CTA", &TRegistroC185::COD_CTA),
};

}  // namespace

TBloco_C::TBloco_C() : TBlocoArvoreEPC("C001", "C990", kTypes) {}

TRegistroC010& TBloco_C::LastC010() { return RegistroC001.RegistroC010.Last(); }
TRegistroC100& TBloco_C::AddRegistroC100() { return LastC010().RegistroC100.NewItem(); }
TRegistroC170& TBloco_C::AddRegistroC170() { return LastC010().RegistroC100.Last().RegistroC170.NewItem(); }
TRegistroC180& TBloco_C::AddRegistroC180() { return LastC010().RegistroC180.NewItem(); }
TRegistroC181& TBloco_C::AddRegistroC181() { return LastC010().RegistroC180.Last().RegistroC181.NewItem(); }
TRegistroC185& TBloco_C::AddRegistroC185() { return LastC010().RegistroC180.Last().RegistroC185.NewItem(); }

void TBloco_C::WriteRegistroC001() {
    WriteTree([this](TRegistroC001& r) {
        WriteEstablishments(r.RegistroC010, "C010", std::span(kC010), [this](TRegistroC010& e) { WriteChildren(e); });
    });
}

void TBloco_C::WriteChildren(TRegistroC010& e) {
    for (TRegistroC100& d : e.RegistroC100) WriteC100(d);
    e.RegistroC100.Clear();
    for (const TRegistroC180& c : e.RegistroC180) {
        Put("C180", c, kC180);
        for (const TRegistroC181& p : c.RegistroC181) Put("C181", p, kC181);
        for (const TRegistroC185& p : c.RegistroC185) Put("C185", p, kC185);
        for (const TRegistroC111& p : c.RegistroC188) Put("C188", p, rows::kProcess);
    }
    e.RegistroC180.Clear();
}

void TBloco_C::WriteC100(TRegistroC100& d) {
    std::string line = BuildLine(*this, "C100", d, kC100Head, gates_);
    const int situation = static_cast<int>(d.COD_SIT);
    if (situation >= 2 && situation <= 5) {
        // a void document keeps only what names it
        TRegistroC100 kept;
        kept.IND_OPER = d.IND_OPER;
        kept.IND_EMIT = d.IND_EMIT;
        kept.COD_MOD = d.COD_MOD;
        kept.COD_SIT = d.COD_SIT;
        kept.SER = d.SER;
        kept.NUM_DOC = d.NUM_DOC;
        if (d.COD_SIT != TQkCodSit::s05) kept.CHV_NFE = d.CHV_NFE;
        kept.IND_PGTO = TQkIndPgto::pgNenhum;
        kept.IND_FRT = TQkIndFrt::fNenhum;
        std::swap(kept.RegistroC110, d.RegistroC110);
        std::swap(kept.RegistroC111, d.RegistroC111);
        std::swap(kept.RegistroC120, d.RegistroC120);
        std::swap(kept.RegistroC170, d.RegistroC170);
        std::swap(kept.RegistroC175, d.RegistroC175);
        d = std::move(kept);
        line = BuildLine(*this, "C100", d, kC100Head, gates_);
        for (int i = 0; i < kC100TailFields; ++i) line += Delimitador;
    } else {
        constexpr std::size_t kCode = 4;
        line += BuildLine(*this, "C100", d, kC100Tail, gates_).substr(Delimitador.size() + kCode);
    }
    WriteLine("C100", std::move(line));
    for (const TRegistroC110& r : d.RegistroC110) Put("C110", r, kC110);
    for (const TRegistroC111& r : d.RegistroC111) Put("C111", r, rows::kProcess);
    for (const TRegistroC120& r : d.RegistroC120) Put("C120", r, kC120);
    for (const TRegistroC170& r : d.RegistroC170) Put("C170", r, kC170);
    for (const TRegistroC175& r : d.RegistroC175) Put("C175", r, kC175);
}

}  // namespace qk::sped::epc
