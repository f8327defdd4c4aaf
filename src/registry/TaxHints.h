#pragma once
#include <string>

namespace qk::registry {

// The texts of the tax-code hint boxes the product and stock-entry screens
// share: a heading, then one "code - description" line each.
std::string OriginCodesHint();
std::string IcmsCstHint();
std::string CsosnHint();
std::string PisCofinsCstHint();
// How the ICMS (or ICMS ST) base is determined.
std::string BaseModeHint();

}  // namespace qk::registry
