#pragma once
#include <string>
#include <vector>

#include "platform/text/Money.h"

namespace qk::invoicing {

// The day counts of a term's PRAZO ("30,60,90"); a part that is not a whole
// number is refused in Portuguese.
std::vector<int> TermDays(const std::string& prazo);

// total in n instalments of whole cents; what the cents leave over, up or
// down, goes on the first, so that the instalments add up to total.
std::vector<Money> SplitInCents(Money total, int n);

}  // namespace qk::invoicing
