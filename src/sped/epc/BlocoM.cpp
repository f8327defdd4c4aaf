/*
 * Writes block M, which sums up the period's credits and contributions, once for PIS and once for
 * Cofins. The two halves have the same shape, so a single template, WriteTax, writes both: the CST
 * type picks the record types, and through them the register codes and field names. Field tables
 * that mention the tax are templates as well, and the others are shared as they are. Two things
 * break the symmetry or come from outside the lists: the payroll register, which belongs to PIS
 * alone, and the kind of company, read from block 0.
 */
#include "sped/epc/BlocoM.h"

#include "sped/common/LayoutRows.h"
#include "sped/epc/Bloco0.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

// The codes of both halves and M350, which has no twin and so is missing from Half.
constexpr RegisterType kTypes[] = {
    {"M100"}, {"M105"}, {"M110"}, {"M115"}, {"M200"}, {"M205"}, {"M210"}, {"M211"}, {"M215"}, {"M220"}, {"M225"},
    {"M230"}, {"M300"}, {"M350"}, {"M400"}, {"M410"}, {"M500"}, {"M505"}, {"M510"}, {"M515"}, {"M600"}, {"M605"},
    {"M610"}, {"M611"}, {"M615"}, {"M620"}, {"M625"}, {"M630"}, {"M700"}, {"M800"}, {"M810"},
};

// What each tax's half of the block calls its registers and tax fields.
struct Half {
    // The members bear the PIS codes but hold those of either tax: in the Cofins half, M100 is
    // "M500" and M410 is "M810".
    const char *M100, *M105, *M110, *M115, *M200, *M205, *M210, *M211, *M215, *M220, *M225, *M230, *M300, *M400,
        *M410;
    std::string_view VL_CRED_DIF, VL_BC_TOT, VL_BC_CUM, VL_BC_NC, QUANT_BC_TOT, VL_AJUS_ACRES_BC, VL_AJUS_REDUC_BC;
};
// Filled by position: fifteen codes, then seven field names. Two entries of the same kind put in
// the wrong order still compile and would send lines out under each other's code or name.
constexpr Half kPis{"M100", "M105", "M110", "M115", "M200", "M205", "M210", "M211",
                    "M215", "M220", "M225", "M230", "M300", "M400", "M410", "VL_CRED_DIF",
                    "VL_BC_PIS_TOT", "VL_BC_PIS_CUM", "VL_BC_PIS_NC", "QUANT_BC_PIS_TOT",
                    "VL_AJUS_ACRES_BC_PIS", "VL_AJUS_REDUC_BC_PIS"};
// Must follow the order of kPis entry by entry. VL_CRED_DIFER shows why field names are stored
// whole: the twins do not always differ by the tax's name alone.
constexpr Half kCofins{"M500", "M505", "M510", "M515", "M600", "M605", "M610", "M611",
                       "M615", "M620", "M625", "M630", "M700", "M800", "M810", "VL_CRED_DIFER",
                       "VL_BC_COFINS_TOT", "VL_BC_COFINS_CUM", "VL_BC_COFINS_NC", "QUANT_BC_COFINS_TOT",
                       "VL_AJUS_ACRES_BC_COFINS", "VL_AJUS_REDUC_BC_COFINS"};
// A type other than TQkCstPis gets the Cofins names, with no compile error. It returns a reference
// to a constant with static storage, which the tables below need for their reference template
// parameters.
template <class C>
constexpr const Half& HalfOf() {
    if constexpr (std::is_same_v<C, TQkCstPis>)
        return kPis;
    else
        return kCofins;
}

// Adapters such as this turn an enum field into its text, since a Code row takes a function of the
// record. Being templates on the record, they serve both taxes.
template <class R>
std::string CredOri(const R& r) {
    return FormatIndCredOri(r.IND_CRED_ORI);
}
template <class R>
std::string DescCred(const R& r) {
    return FormatIndDescCred(r.IND_DESC_CRED);
}
// One constant table per record type, built at compile time. The defaults find both sets of names
// from R::Cst: N has the names that follow the tax in general, H those particular to this block. A
// use therefore gives just the record type.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>(), const Half& H = HalfOf<typename R::Cst>()>
constexpr FieldRow<R> kCredit[] = {
    Rows<R>::Txt("COD_CRED", &R::COD_CRED),
    Rows<R>::Code("IND_CRED_ORI", &CredOri<R>),
    Rows<R>::VNum(N.VL_BC, &R::VL_BC, 2),
    Rows<R>::VDec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::VNum(N.QUANT_BC, &R::QUANT_BC, 3),
    Rows<R>::VDec(N.ALIQ_QUANT, &R::ALIQ_QUANT, 4),
    Rows<R>::Amt("VL_CRED", &R::VL_CRED),
    Rows<R>::Amt("VL_AJUS_ACRES", &R::VL_AJUS_ACRES),
    Rows<R>::Amt("VL_AJUS_REDUC", &R::VL_AJUS_REDUC),
    Rows<R>::Amt(H.VL_CRED_DIF, &R::VL_CRED_DIF),
    Rows<R>::Amt("VL_CRED_DISP", &R::VL_CRED_DISP),
    Rows<R>::Code("IND_DESC_CRED", &DescCred<R>),
    Rows<R>::VNum("VL_CRED_DESC", &R::VL_CRED_DESC, 2),
    Rows<R>::Amt("SLD_CRED", &R::SLD_CRED),
};
// Takes names from both sets side by side: the tax's own base is N.VL_BC, while the total and its
// two parts come from H.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>(), const Half& H = HalfOf<typename R::Cst>()>
constexpr FieldRow<R> kCreditBase[] = {
    Rows<R>::Code("NAT_BC_CRED", &rows::NatBcCredOf<R>),
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::VNum(H.VL_BC_TOT, &R::VL_BC_TOT, 2),
    Rows<R>::VNum(H.VL_BC_CUM, &R::VL_BC_CUM, 2),
    Rows<R>::VNum(H.VL_BC_NC, &R::VL_BC_NC, 2),
    Rows<R>::VNum(N.VL_BC, &R::VL_BC, 2),
    Rows<R>::VDec(H.QUANT_BC_TOT, &R::QUANT_BC_TOT, 3),
    Rows<R>::VDec(N.QUANT_BC, &R::QUANT_BC, 3),
    Rows<R>::Txt("DESC_CRED", &R::DESC_CRED),
};
// The record type is a template parameter because adjustments are typed by tax, though the text
// made from them does not depend on it.
template <class R>
std::string IndAj(const R& r) {
    return FormatIndAj(r.IND_AJ);
}
template <class R>
std::string CodAj(const R& r) {
    return FormatCodAj(r.COD_AJ);
}
// M110, M220 and their twins.
template <class R>
constexpr FieldRow<R> kAdjustment[] = {
    Rows<R>::Code("IND_AJ", &IndAj<R>),
    Rows<R>::Amt("VL_AJ", &R::VL_AJ),
    Rows<R>::Code("COD_AJ", &CodAj<R>),
    Rows<R>::Txt("NUM_DOC", &R::NUM_DOC),
    Rows<R>::Txt("DESCR_AJ", &R::DESCR_AJ),
    Rows<R>::Date("DT_REF", &R::DT_REF),
};
// M115, M225 and their twins.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kAdjustmentDetail[] = {
    Rows<R>::Amt("DET_VALOR_AJ", &R::DET_VALOR_AJ),
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::Num("DET_BC_CRED", &R::DET_BC_CRED, 3),
    {"DET_ALIQ", Kind::Num, &R::DET_ALIQ, 8, 4},
    Rows<R>::Date("DT_OPER_AJ", &R::DT_OPER_AJ),
    Rows<R>::Txt("DESC_AJ", &R::DESC_AJ),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
    Rows<R>::Txt("INFO_COMPL", &R::INFO_COMPL),
};

using Cons = Rows<TConsolidacaoContribuicao>;
// No field name here mentions a tax, so one plain table serves M200 and M600. WriteTax receives
// both as their common base type, which this table is written for.
constexpr FieldRow<TConsolidacaoContribuicao> kConsolidation[] = {
    Cons::Amt("VL_TOT_CONT_NC_PER", &TConsolidacaoContribuicao::VL_TOT_CONT_NC_PER),
    Cons::Amt("VL_TOT_CRED_DESC", &TConsolidacaoContribuicao::VL_TOT_CRED_DESC),
    Cons::Amt("VL_TOT_CRED_DESC_ANT", &TConsolidacaoContribuicao::VL_TOT_CRED_DESC_ANT),
    Cons::Amt("VL_TOT_CONT_NC_DEV", &TConsolidacaoContribuicao::VL_TOT_CONT_NC_DEV),
    Cons::Amt("VL_RET_NC", &TConsolidacaoContribuicao::VL_RET_NC),
    Cons::Amt("VL_OUT_DED_NC", &TConsolidacaoContribuicao::VL_OUT_DED_NC),
    Cons::Amt("VL_CONT_NC_REC", &TConsolidacaoContribuicao::VL_CONT_NC_REC),
    Cons::Amt("VL_TOT_CONT_CUM_PER", &TConsolidacaoContribuicao::VL_TOT_CONT_CUM_PER),
    Cons::Amt("VL_RET_CUM", &TConsolidacaoContribuicao::VL_RET_CUM),
    Cons::Amt("VL_OUT_DED_CUM", &TConsolidacaoContribuicao::VL_OUT_DED_CUM),
    Cons::Amt("VL_CONT_CUM_REC", &TConsolidacaoContribuicao::VL_CONT_CUM_REC),
    Cons::Amt("VL_TOT_CONT_REC", &TConsolidacaoContribuicao::VL_TOT_CONT_REC),
};
using Pay = Rows<TRegistroM205>;
// Used for M605 too, whose list holds this same record type.
constexpr FieldRow<TRegistroM205> kPayment[] = {
    Pay::Txt("NUM_CAMPO", &TRegistroM205::NUM_CAMPO, 2),
    Pay::Txt("COD_REC", &TRegistroM205::COD_REC, 6),
    Pay::Amt("VL_DEBITO", &TRegistroM205::VL_DEBITO),
};

// The three base-adjustment fields came with the version coded "005".
bool From005(const LineContext& c) { return c.version >= static_cast<int>(TQkCodVer::v005); }

// Shared by the contribution details and the deferred contributions, which both have a COD_CONT.
template <class R>
std::string CodCont(const R& r) {
    return FormatCodCont(r.COD_CONT);
}
// The rows with From005 depend on the layout version of the line. Without those three fields, ALIQ
// comes fourth after the register code instead of seventh, so their place among the rows matters
// as much as the condition.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>(), const Half& H = HalfOf<typename R::Cst>()>
constexpr FieldRow<R> kDetail[] = {
    Rows<R>::Code("COD_CONT", &CodCont<R>),
    Rows<R>::Amt("VL_REC_BRT", &R::VL_REC_BRT),
    Rows<R>::Amt("VL_BC_CONT", &R::VL_BC_CONT),
    Rows<R>::Amt(H.VL_AJUS_ACRES_BC, &R::VL_AJUS_ACRES_BC, false, &From005),
    Rows<R>::Amt(H.VL_AJUS_REDUC_BC, &R::VL_AJUS_REDUC_BC, false, &From005),
    Rows<R>::Amt("VL_BC_CONT_AJUS", &R::VL_BC_CONT_AJUS, false, &From005),
    Rows<R>::VDec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::VDec(N.QUANT_BC, &R::QUANT_BC, 3),
    Rows<R>::VDec(N.ALIQ_QUANT, &R::ALIQ_QUANT, 4),
    Rows<R>::Amt("VL_CONT_APUR", &R::VL_CONT_APUR),
    Rows<R>::Amt("VL_AJUS_ACRES", &R::VL_AJUS_ACRES),
    Rows<R>::Amt("VL_AJUS_REDUC", &R::VL_AJUS_REDUC),
    Rows<R>::VNum("VL_CONT_DIFER", &R::VL_CONT_DIFER, 2),
    Rows<R>::VNum("VL_CONT_DIFER_ANT", &R::VL_CONT_DIFER_ANT, 2),
    Rows<R>::Amt("VL_CONT_PER", &R::VL_CONT_PER),
};
// No template is needed, as the cooperative record is the same type for both taxes.
std::string TipCoop(const TRegistroM211& r) { return FormatIndTipCoop(r.IND_TIP_COOP); }
using Coop = Rows<TRegistroM211>;
constexpr FieldRow<TRegistroM211> kCooperative[] = {
    Coop::Code("IND_TIP_COOP", &TipCoop),
    Coop::Amt("VL_BC_CONT_ANT_EXC_COOP", &TRegistroM211::VL_BC_CONT_ANT_EXC_COOP),
    Coop::Amt("VL_EXC_COOP_GER", &TRegistroM211::VL_EXC_COOP_GER),
    Coop::Amt("VL_EXC_ESP_COOP", &TRegistroM211::VL_EXC_ESP_COOP),
    Coop::Amt("VL_BC_CONT", &TRegistroM211::VL_BC_CONT),
};
std::string IndAjBc(const TAjusteBase& r) { return FormatIndAjBc(r.IND_AJ_BC); }
std::string CodAjBc(const TAjusteBase& r) { return FormatTabCodAjBaseCalcContrib(r.COD_AJ_BC); }
using Base = Rows<TAjusteBase>;
// Serves M215 and M615. These correct the base of a contribution and are a different type from the
// adjustments of M220 and M620, which have details below them.
constexpr FieldRow<TAjusteBase> kBaseAdjustment[] = {
    Base::Code("IND_AJ_BC", &IndAjBc),
    Base::Amt("VL_AJ_BC", &TAjusteBase::VL_AJ_BC),
    Base::Code("COD_AJ_BC", &CodAjBc),
    Base::Txt("NUM_DOC", &TAjusteBase::NUM_DOC),
    Base::Txt("DESCR_AJ_BC", &TAjusteBase::DESCR_AJ_BC),
    Base::Date("DT_REF", &TAjusteBase::DT_REF),
    Base::Txt("COD_CTA", &TAjusteBase::COD_CTA),
    Base::Txt("CNPJ", &TAjusteBase::CNPJ),
    Base::Txt("INFO_COMPL", &TAjusteBase::INFO_COMPL),
};
using Dif = Rows<TDiferimento>;
constexpr FieldRow<TDiferimento> kDeferral[] = {
    Dif::Txt("CNPJ", &TDiferimento::CNPJ),
    Dif::Amt("VL_VEND", &TDiferimento::VL_VEND),
    Dif::Amt("VL_NAO_RECEB", &TDiferimento::VL_NAO_RECEB),
    Dif::Amt("VL_CONT_DIF", &TDiferimento::VL_CONT_DIF),
    Dif::Amt("VL_CRED_DIF", &TDiferimento::VL_CRED_DIF),
    Dif::Txt("COD_CRED", &TDiferimento::COD_CRED),
};
std::string NatCredDesc(const TContribuicaoDiferida& r) { return FormatNatCredDesc(r.NAT_CRED_DESC); }
using Deferred = Rows<TContribuicaoDiferida>;
// Serves M300 and M700. The record does not say which tax it belongs to, so the code passed with
// it is the sole distinction.
constexpr FieldRow<TContribuicaoDiferida> kDeferred[] = {
    Deferred::Code("COD_CONT", &CodCont<TContribuicaoDiferida>),
    Deferred::Amt("VL_CONT_APUR_DIFER", &TContribuicaoDiferida::VL_CONT_APUR_DIFER),
    Deferred::Code("NAT_CRED_DESC", &NatCredDesc),
    Deferred::Amt("VL_CRED_DESC_DIFER", &TContribuicaoDiferida::VL_CRED_DESC_DIFER),
    Deferred::Amt("VL_CONT_DIFER_ANT", &TContribuicaoDiferida::VL_CONT_DIFER_ANT),
    Deferred::Txt("PER_APUR", &TContribuicaoDiferida::PER_APUR),
    Deferred::Date("DT_RECEB", &TContribuicaoDiferida::DT_RECEB),
};
using Payroll = Rows<TRegistroM350>;
// Used for M350 alone, hence a plain table with the tax in its names.
constexpr FieldRow<TRegistroM350> kPayroll[] = {
    Payroll::Amt("VL_TOT_FOL", &TRegistroM350::VL_TOT_FOL),
    Payroll::Amt("VL_EXC_BC", &TRegistroM350::VL_EXC_BC),
    Payroll::Amt("VL_TOT_BC", &TRegistroM350::VL_TOT_BC),
    Payroll::Amt("ALIQ_PIS_FOL", &TRegistroM350::ALIQ_PIS_FOL),
    Payroll::Amt("VL_TOT_CONT_FOL", &TRegistroM350::VL_TOT_CONT_FOL),
};
// Only the CST field's name varies with the tax, so this table needs N but not H.
template <class R, const rows::TwinNames& N = rows::NamesOf<typename R::Cst>()>
constexpr FieldRow<R> kUntaxed[] = {
    Rows<R>::Code(N.CST, &rows::Cst<R>),
    Rows<R>::Amt("VL_TOT_REC", &R::VL_TOT_REC),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
    Rows<R>::Txt("DESC_COMPL", &R::DESC_COMPL),
};
using Rev = Rows<TDetalheReceita>;
constexpr FieldRow<TDetalheReceita> kUntaxedDetail[] = {
    Rev::Txt("NAT_REC", &TDetalheReceita::NAT_REC),
    Rev::Amt("VL_REC", &TDetalheReceita::VL_REC),
    Rev::Txt("COD_CTA", &TDetalheReceita::COD_CTA),
    Rev::Txt("DESC_COMPL", &TDetalheReceita::DESC_COMPL),
};

}  // namespace

// Gives the base class the opening and closing codes and the list of registers that may come
// between them.
TBloco_M::TBloco_M() : TBlocoArvoreEPC("M001", "M990", kTypes) {}

void TBloco_M::WriteRegistroM001() {
    // The tree is taken as const, so writing does not empty the lists here.
    WriteTree([this](const TRegistroM001& r) {
        const TRegistroM200& pis = r.RegistroM200;
        const TRegistroM600& cofins = r.RegistroM600;
        // PIS comes first so that the codes rise through the block, M100 to M410 and then M500 to
        // M810. The compiler refuses credits of one tax with untaxed revenue of the other, but the
        // payments and deferred lists have the same type in both halves: swapping M300 and M700
        // would compile and file them under the wrong tax.
        WriteTax(r.RegistroM100, pis, pis.RegistroM205, pis.RegistroM210, r.RegistroM300, r.RegistroM400);
        WriteTax(r.RegistroM500, cofins, cofins.RegistroM605, cofins.RegistroM610, r.RegistroM700, r.RegistroM800);
    });
}

// C is deduced from both the credits and the untaxed revenue, which must agree. Detail is a
// parameter of its own because a list of a derived record does not convert to a list of its base.
template <class C, class Detail>
void TBloco_M::WriteTax(const RegisterList<TCreditoPeriodo<C>>& credits,
                        const TConsolidacaoContribuicao& consolidation, const RegisterList<TRegistroM205>& payments,
                        const RegisterList<Detail>& details, const RegisterList<TContribuicaoDiferida>& deferred,
                        const RegisterList<TReceitaSemContribuicao<C>>& untaxed) {
    using Credit = TCreditoPeriodo<C>;
    using Adjustment = TAjuste<C>;
    using AdjustmentDetail = TDetalheAjuste<C>;
    const Half& h = HalfOf<C>();
    // Writes each adjustment followed by its own details. The codes are arguments because the same
    // records hang under the credits and under the contribution details, with different registers.
    auto writeAdjustments = [&](const RegisterList<Adjustment>& list, const char* code, const char* detailCode) {
        for (const Adjustment& a : list) {
            Put(code, a, kAdjustment<Adjustment>);
            for (const AdjustmentDetail& d : a.Detalhes) Put(detailCode, d, kAdjustmentDetail<AdjustmentDetail>);
        }
    };
    // A credit with two bases and one adjustment of two details gives M100, M105, M105, M110,
    // M115, M115 for PIS, and M500, M505, M505, M510, M515, M515 for Cofins.
    for (const Credit& c : credits) {
        Put(h.M100, c, kCredit<Credit>);
        for (const TBaseCredito<C>& b : c.Bases) Put(h.M105, b, kCreditBase<TBaseCredito<C>>);
        writeAdjustments(c.Ajustes, h.M110, h.M115);
    }
    // The null test has to come first, as the block 0 pointer may be unset; the company then
    // counts as no cooperative. In that case M211 is left out even where its record was filled in.
    const bool cooperative =
        Bloco_0 != nullptr && Bloco_0->Registro0000.IND_NAT_PJ == TQkIndNatPJ::indNatPJSocCooperativa;
    // Written without a test, so totals that are all zero still give a line, and the payments and
    // details below have a parent.
    Put(h.M200, consolidation, kConsolidation);
    for (const TRegistroM205& p : payments) Put(h.M205, p, kPayment);
    for (const Detail& d : details) {
        // Views the record as its base, so that one table fits whatever Detail is. A detail of the
        // other tax would fail to compile here.
        const TDetalheContribuicao<C>& detail = d;
        Put(h.M210, detail, kDetail<TDetalheContribuicao<C>>);
        // every detail of a cooperative has its composition, filled or not
        if (cooperative) Put(h.M211, detail.Cooperativa, kCooperative);
        for (const TAjusteBase& a : detail.AjustesBase) Put(h.M215, a, kBaseAdjustment);
        // The order under a detail is fixed: composition, base adjustments, adjustments with their
        // details, deferrals. A cooperative's detail with one of each gives M210, M211, M215,
        // M220, M225, M230.
        writeAdjustments(detail.Ajustes, h.M220, h.M225);
        for (const TDiferimento& f : detail.Diferimentos) Put(h.M230, f, kDeferral);
    }
    for (const TContribuicaoDiferida& d : deferred) Put(h.M300, d, kDeferred);
    // The branch is dropped at compile time for Cofins. It stands between the deferred
    // contributions and the untaxed revenue so that M350 falls between M300 and M400.
    if constexpr (std::is_same_v<C, TQkCstPis>) {
        // the payroll's contribution is PIS/Pasep's alone
        const TRegistroM350& payroll = RegistroM001.RegistroM350;
        // The payroll total alone decides: at zero or below nothing is written, even if the other
        // fields are filled.
        if (payroll.VL_TOT_FOL > Money()) Put("M350", payroll, kPayroll);
    }
    // Each record is followed by its own breakdown, which carries no CST and so relies on the line
    // above it for one.
    for (const TReceitaSemContribuicao<C>& u : untaxed) {
        Put(h.M400, u, kUntaxed<TReceitaSemContribuicao<C>>);
        for (const TDetalheReceita& d : u.Detalhes) Put(h.M410, d, kUntaxedDetail);
    }
}

}  // namespace qk::sped::epc
