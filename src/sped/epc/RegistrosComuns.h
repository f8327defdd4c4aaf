#pragma once
// Layouts several blocks of the EFD-Contribuições file share: the referenced
// process, and the coded fields every block writes the same way.

#include <string>
#include <type_traits>

#include "sped/common/LayoutRows.h"
#include "sped/epc/EPCBlocos.h"

namespace qk::sped::epc {

// A referenced process: A111, C111, C188, D111, F111, I199 and the others.
struct TRegistroProcesso {
    std::string NUM_PROC;
    TQkIndProc IND_PROC = TQkIndProc::pr1;
};

// The PIS/Pasep (or Cofins) share of a document by tax situation: D201 and
// D205, C601 and C605.
template <class C>
struct TTotalContribuicao {
    using Cst = C;
    C CST{};
    Money VL_ITEM, VL_BC, ALIQ, VL;
    std::string COD_CTA;
};
// The same with the nature of the credit it gives: D501 and D505, C501 and
// C505.
template <class C>
struct TComplementoCredito {
    using Cst = C;
    C CST{};
    Money VL_ITEM;
    TQkNatBcCred NAT_BC_CRED{};
    Money VL_BC, ALIQ, VL;
    std::string COD_CTA;
};

namespace rows {

inline std::string IndProc(const TRegistroProcesso& r) { return QkEPCBlocos::FormatIndProc(r.IND_PROC); }
// An absent origin is an empty field: "0" names none.
inline constexpr FieldRow<TRegistroProcesso> kProcess[] = {
    Rows<TRegistroProcesso>::Txt("NUM_PROC", &TRegistroProcesso::NUM_PROC),
    Rows<TRegistroProcesso>::Code("IND_PROC", &IndProc),
};

template <class R>
std::string CstPis(const R& r) {
    return QkEPCBlocos::FormatCstPis(r.CST_PIS);
}
template <class R>
std::string CstCofins(const R& r) {
    return QkEPCBlocos::FormatCstCofins(r.CST_COFINS);
}
template <class R>
std::string IndOper(const R& r) {
    return QkEPCBlocos::FormatIndOper(r.IND_OPER);
}
// The PIS/Pasep register of a twin pair and its Cofins twin share one
// layout; only the names of their tax fields differ.
struct TwinNames {
    std::string_view CST, VL_BC, ALIQ, VL, QUANT_BC, ALIQ_QUANT;
};
inline constexpr TwinNames kPisNames{"CST_PIS", "VL_BC_PIS", "ALIQ_PIS", "VL_PIS", "QUANT_BC_PIS", "ALIQ_PIS_QUANT"};
inline constexpr TwinNames kCofinsNames{"CST_COFINS",      "VL_BC_COFINS",     "ALIQ_COFINS",
                                        "VL_COFINS",       "QUANT_BC_COFINS", "ALIQ_COFINS_QUANT"};
template <class Cst>
constexpr const TwinNames& NamesOf() {
    if constexpr (std::is_same_v<Cst, TQkCstPis>)
        return kPisNames;
    else
        return kCofinsNames;
}
inline std::string FormatCst(TQkCstPis value) { return QkEPCBlocos::FormatCstPis(value); }
inline std::string FormatCst(TQkCstCofins value) { return QkEPCBlocos::FormatCstCofins(value); }
// The tax situation of a twin, PIS/Pasep's or Cofins'.
template <class R>
std::string Cst(const R& r) {
    return FormatCst(r.CST);
}
template <class R>
std::string NatBcCredOf(const R& r) {
    return QkEPCBlocos::FormatNatBcCred(r.NAT_BC_CRED);
}

template <class R, const TwinNames& N = NamesOf<typename R::Cst>()>
inline constexpr FieldRow<R> kTotal[] = {
    Rows<R>::Code(N.CST, &Cst<R>),
    Rows<R>::Amt("VL_ITEM", &R::VL_ITEM),
    Rows<R>::Amt(N.VL_BC, &R::VL_BC),
    Rows<R>::Dec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::Amt(N.VL, &R::VL),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
};
template <class R, const TwinNames& N = NamesOf<typename R::Cst>()>
inline constexpr FieldRow<R> kCreditComplement[] = {
    Rows<R>::Code(N.CST, &Cst<R>),
    Rows<R>::Amt("VL_ITEM", &R::VL_ITEM),
    Rows<R>::Code("NAT_BC_CRED", &NatBcCredOf<R>),
    Rows<R>::Amt(N.VL_BC, &R::VL_BC),
    Rows<R>::Dec(N.ALIQ, &R::ALIQ, 4),
    Rows<R>::Amt(N.VL, &R::VL),
    Rows<R>::Txt("COD_CTA", &R::COD_CTA),
};

// A flag of two values written "0" and "1".
template <class R, int R::*M>
std::string Flag(const R& r) {
    return r.*M == 1 ? "1" : "0";
}

}  // namespace rows

}  // namespace qk::sped::epc
