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
inline std::string NatBcCred(TQkNatBcCred value) { return QkEPCBlocos::FormatNatBcCred(value); }

// A flag of two values written "0" and "1".
template <class R, int R::*M>
std::string Flag(const R& r) {
    return r.*M == 1 ? "1" : "0";
}

}  // namespace rows

}  // namespace qk::sped::epc
