#pragma once
// The gates and codes the EFD ICMS/IPI register layouts share.

#include <string>
#include <string_view>

#include "sped/common/Layout.h"
#include "sped/common/LayoutRows.h"
#include "sped/efd/EFDBlocos.h"

namespace qk::sped::efd {

// Gates every block reads: layout versions by their order, and the
// period's first and last day.
template <TQkVersao V>
bool FromVersion(const LineContext& c) {
    return c.version >= static_cast<int>(V);
}
template <TQkVersao V>
bool BeforeVersion(const LineContext& c) {
    return c.version < static_cast<int>(V);
}

// A position among the codes of a list, or an empty field outside it.
inline std::string CodeAt(std::initializer_list<std::string_view> codes, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < codes.size()
               ? std::string(codes.begin()[position])
               : std::string();
}

// "00" to "08" for the situations of a document; empty outside them.
inline std::string SituationCode(int position) {
    return position >= 0 && position <= 8 ? "0" + std::to_string(position) : std::string();
}

// The voided documents: cancelled, cancelled late, denied, numbering voided.
inline bool IsVoidSituation(int position) { return position >= 2 && position <= 5; }

}  // namespace qk::sped::efd
