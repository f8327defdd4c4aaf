#pragma once
// Reading and writing the note's rows as the engine does everywhere: texts
// as they stand, amounts as exact four-decimal values, ATIVO trimmed.
#include <string>

#include "platform/db/Dataset.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/text/Strings.h"

namespace qk::invoicing::rows {

using db::Text;
inline void Set(db::Dataset& d, const char* column, const std::string& value) {
    d.FieldByName(column).SetAsString(value);
}
using db::Amount;
// base × percent / 100 in one exact step, to four decimals, ties to even: a
// percentage applied without first rounding it to a rate.
inline Money PercentOf(Money base, Money percent) {
    const __int128 num = static_cast<__int128>(base.Raw()) * percent.Raw();
    const __int128 den = static_cast<__int128>(Money::Scale) * 100;
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    return Money::FromRaw(static_cast<int64_t>(q));
}
// An amount as it is stored and sent: cents, by the Brazilian rule.
inline Money Cents(Money m) { return m.Round(2, RoundMode::Abnt5891); }
inline bool IsActive(const db::Dataset& d) { return Trim(Text(d, "ATIVO")) == "S"; }
inline int AsIntegerOr(const std::string& text, int fallback) {
    int64_t v = 0;
    return TryParseInt(text, v) ? int(v) : fallback;
}

}  // namespace qk::invoicing::rows
