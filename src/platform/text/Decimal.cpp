/*
 * Holds numbers as strings of decimal digits with an exponent, and rounds and converts them there,
 * so that a tie such as 2.675 is seen as a tie. The From functions collect raw digits and end in
 * Normalize; the other methods count on its result, with no outer zeros and zero as an empty
 * string. Both rounding methods lead to KeepDigits, which cuts the string and asks RoundsUp about
 * the last digit. RoundDouble and RoundTo wrap this path for doubles, while RoundQuotient applies
 * the same modes to 128-bit integers without using digits.
 */
#include "platform/text/Decimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qk {

void DecimalNumber::Normalize()
{
    // Zero gets one single form, with no digits, exponent 0 and no minus sign, so IsZero needs to
    // look only at the string.
    size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        digits.clear();
        exponent = 0;
        negative = false;
        return;
    }
    if (lead > 0) {
        digits.erase(0, lead);
        // Each leading zero removed moves the point by one: "005" with exponent 1 is 0.05 and
        // becomes "5" with exponent -1. Trailing zeros go without touching the exponent, since the
        // digits stand after "0.".
        exponent -= static_cast<int>(lead);
    }
    digits.erase(digits.find_last_not_of('0') + 1);
}

DecimalNumber DecimalNumber::FromDouble(double v)
{
    if (!std::isfinite(v))
        throw std::invalid_argument("Valor numérico inválido (infinito ou indefinido)");
    DecimalNumber d;
    if (v == 0)
        return d;
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    // 1.005 comes out as "1.005e+00", giving digits "1005" and, with one digit before the point,
    // exponent 1.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = s.find('e');
    std::string_view mant = s.substr(0, e);
    int exp10 = 0;
    // from_chars does not accept a plus sign, so it is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
    if (!mant.empty() && mant[0] == '-') {
        d.negative = true;
        mant.remove_prefix(1);
    }
    for (char c : mant)
        if (c != '.')
            d.digits.push_back(c);
    d.exponent = exp10 + 1;
    d.Normalize();
    return d;
}

DecimalNumber DecimalNumber::FromScaled(int64_t v, int scale)
{
    DecimalNumber d;
    // Negated as unsigned, because the smallest int64_t has no positive counterpart.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    d.negative = v < 0;
    d.digits = std::to_string(mag);
    // 1250 at scale 2 has four digits and exponent 2, which is 12.50, and Normalize then shortens
    // it to "125".
    d.exponent = static_cast<int>(d.digits.size()) - scale;
    d.Normalize();
    return d;
}

bool DecimalNumber::FromText(std::string_view s, DecimalNumber& out)
{
    DecimalNumber d;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        d.negative = s[i] == '-';
        ++i;
    }
    int intCount = 0, fracCount = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        d.digits.push_back(s[i++]);
        ++intCount;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            d.digits.push_back(s[i++]);
            ++fracCount;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" are read, but "." and a
    // bare sign are not.
    if (intCount + fracCount == 0)
        return false;
    long exp10 = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool neg = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            neg = s[i++] == '-';
        size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // The exponent stops growing once it has reached 100000, which keeps it below a
            // million however many digits follow; those digits are still consumed.
            if (exp10 < 100000)
                exp10 = exp10 * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start)
            return false;
        if (neg)
            exp10 = -exp10;
    }
    // The whole text has to be used up, and `out` is written only after this last test, so a
    // failed call leaves it alone.
    if (i != s.size())
        return false;
    d.exponent = intCount + static_cast<int>(exp10);
    d.Normalize();
    out = std::move(d);
    return true;
}

namespace {

// Decides whether the kept digits move one unit away from zero.
bool RoundsUp(RoundMode mode, char lastKept, char next, bool restNonZero)
{
    switch (mode) {
    case RoundMode::Truncate:
        return false;
    case RoundMode::HalfAwayFromZero:
        return next >= '5';
    case RoundMode::HalfEven:
    case RoundMode::Abnt5891:
        // Only an exact 5 with nothing after it is a tie. It goes to the even neighbour: 2.665
        // stays at 2.66 and 2.675 moves to 2.68.
        if (next != '5')
            return next > '5';
        if (restNonZero)
            return true;
        return (lastKept - '0') % 2 == 1;
    }
    return false;
}

DecimalNumber KeepDigits(const DecimalNumber& d, int keep, RoundMode mode)
{
    // `keep` counts digits from the left of the string, not decimals. It may be 0, as when 0.5 is
    // rounded to a whole number: nothing is kept, and the first dropped digit alone decides
    // between 0 and 1.
    if (d.IsZero() || keep >= static_cast<int>(d.digits.size()))
        return d;
    DecimalNumber r;
    r.negative = d.negative;
    if (keep < 0) // every kept digit and the first dropped one are zeros
        return DecimalNumber{};
    std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
    char next = d.digits[static_cast<size_t>(keep)];
    bool rest = d.digits.size() > static_cast<size_t>(keep) + 1; // normalized: no trailing zeros
    char last = kept.empty() ? '0' : kept.back();
    r.exponent = d.exponent;
    if (RoundsUp(mode, last, next, rest)) {
        int i = static_cast<int>(kept.size()) - 1;
        // Carries through nines. 9.99 to one decimal keeps "99", which turns into "00", gets a
        // leading 1 and one more place in the exponent, and so becomes 10.
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++r.exponent;
        } else {
            ++kept[static_cast<size_t>(i)];
        }
    }
    r.digits = std::move(kept);
    r.Normalize();
    if (r.IsZero())
        r.negative = false;
    return r;
}

} // namespace

DecimalNumber DecimalNumber::Rounded(int decimals, RoundMode mode) const
{
    if (IsZero())
        return *this;
    // Turns decimals into a count of leading digits: 1234 has exponent 4, so -2 decimals keep two
    // digits and give 1200.
    long keep = static_cast<long>(exponent) + decimals;
    if (keep > static_cast<long>(digits.size()))
        return *this;
    return KeepDigits(*this, static_cast<int>(keep), mode);
}

DecimalNumber DecimalNumber::RoundedSignificant(int count) const
{
    return KeepDigits(*this, count, RoundMode::HalfAwayFromZero);
}

std::string DecimalNumber::IntegerDigits() const
{
    if (exponent <= 0)
        return {};
    // The string may be shorter than the integer part, since trailing zeros are not stored: "5"
    // with exponent 3 gives "500".
    std::string s = digits.substr(0, static_cast<size_t>(std::min<int>(exponent, static_cast<int>(digits.size()))));
    if (static_cast<int>(s.size()) < exponent)
        s.append(static_cast<size_t>(exponent) - s.size(), '0');
    return s;
}

std::string DecimalNumber::FractionDigits(int count) const
{
    std::string s;
    s.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        long pos = static_cast<long>(exponent) + i; // index into digits
        if (pos >= 0 && pos < static_cast<long>(digits.size()))
            s.push_back(digits[static_cast<size_t>(pos)]);
        else
            s.push_back('0');
    }
    return s;
}

bool DecimalNumber::ToScaled(int scale, int64_t& out) const
{
    if (IsZero()) {
        out = 0;
        return true;
    }
    long total = static_cast<long>(exponent) + scale; // digits of the integer
    if (total < static_cast<long>(digits.size()))
        return false; // not whole at this scale
    // The largest int64_t has 19 digits, so a longer number cannot fit. 19 digits may still be too
    // many, which the comparison with the limit settles.
    if (total > 19)
        return false;
    unsigned __int128 mag = 0;
    for (long i = 0; i < total; ++i) {
        int dg = i < static_cast<long>(digits.size()) ? digits[static_cast<size_t>(i)] - '0' : 0;
        mag = mag * 10 + static_cast<unsigned>(dg);
    }
    // The negative range reaches one further than the positive one.
    const unsigned __int128 limit = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (mag > limit)
        return false;
    out = negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(mag)) : static_cast<int64_t>(mag);
    return true;
}

std::string DecimalNumber::ToPlainText() const
{
    if (IsZero())
        return "0";
    std::string s = negative ? "-" : "";
    std::string ip = IntegerDigits();
    s += ip.empty() ? "0" : ip;
    int fracCount = static_cast<int>(digits.size()) - exponent;
    if (fracCount > 0) {
        s += '.';
        s += FractionDigits(fracCount);
    }
    return s;
}

double DecimalNumber::ToDouble() const
{
    if (IsZero())
        return 0.0;
    std::string s = negative ? "-0." : "0.";
    s += digits;
    s += 'e';
    s += std::to_string(exponent);
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // A positive exponent means the value was too large and gives infinity; otherwise it was too
    // small and gives zero. The sign is kept in both cases.
    if (res.ec == std::errc::result_out_of_range) { // from_chars leaves v untouched here
        double mag = exponent > 0 ? HUGE_VAL : 0.0;
        return negative ? -mag : mag;
    }
    return v;
}

DecimalNumber RoundDouble(double v, int decimals, RoundMode mode)
{
    DecimalNumber d = DecimalNumber::FromDouble(v);
    // A computed 2.6650000000000005 would round up to 2.67 because of its last digit; taken to
    // nine decimals first it is 2.665, a tie that goes to 2.66. From nine decimals on, this step
    // would take the decision away from the mode, so it is left out.
    if (mode == RoundMode::Abnt5891 && decimals < 9)
        d = d.Rounded(9, RoundMode::HalfAwayFromZero);
    return d.Rounded(decimals, mode);
}

double RoundTo(double v, int decimals, RoundMode mode)
{
    if (!std::isfinite(v))
        return v;
    return RoundDouble(v, decimals, mode).ToDouble();
}

__int128 RoundQuotient(__int128 num, __int128 den, RoundMode mode)
{
    if (den == 0)
        throw std::domain_error("Divisão por zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Rounds the magnitude and puts the sign back at the end, so ties behave alike on both sides
    // of zero. For -7 / 2 the quotient is 3 with remainder 1, a tie that gives -4 both half away
    // and half even; the remainder is doubled to avoid a fraction.
    bool neg = num < 0;
    __int128 a = neg ? -num : num;
    __int128 q = a / den, r = a % den;
    bool up = false;
    if (r != 0) {
        switch (mode) {
        case RoundMode::Truncate:
            break;
        case RoundMode::HalfAwayFromZero:
            up = 2 * r >= den;
            break;
        case RoundMode::HalfEven:
        case RoundMode::Abnt5891:
            up = 2 * r > den || (2 * r == den && q % 2 == 1);
            break;
        }
    }
    if (up)
        ++q;
    return neg ? -q : q;
}

} // namespace qk
