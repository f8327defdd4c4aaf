/*
 * Turns a payment term into day counts and a total into instalments.
 */
#include "invoicing/Instalments.h"

#include <stdexcept>

#include "invoicing/NotaRows.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::invoicing {

std::vector<int> TermDays(const std::string& prazo) {
    std::vector<int> days;
    for (const std::string& entry : Split(prazo, ',')) {
        int64_t d = 0;
        // One bad part refuses the whole term.
        if (!TryParseInt(entry, d)) throw std::runtime_error("'" + entry + "' não é um valor inteiro válido");
        days.push_back(int(d));
    }
    return days;
}

std::vector<Money> SplitInCents(Money total, int n) {
    if (n <= 0) return {};
    const Money share = rows::Cents(total.Div(Money::FromInt(n), RoundMode::HalfEven));
    std::vector<Money> parts(size_t(n), share);
    // 100.00 in 3 gives 33.34, 33.33, 33.33; 200.00 gives 66.66, 66.67, 66.67, the first absorbing
    // the negative rest.
    parts.front() += total - share * Money::FromInt(n);
    return parts;
}

}  // namespace qk::invoicing
