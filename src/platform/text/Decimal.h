#pragma once

#include "platform/text/Rounding.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qk {

// A decimal number held as its exact digits: value = (-1)^negative * 0.digits * 10^exponent.
// It is the common ground of money, rounding and formatting, so that no step ever
// works on a binary approximation of a decimal value.
struct DecimalNumber {
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros; empty = zero
    int exponent = 0;    // count of digits before the decimal point

    // The shortest decimal text that reads back as the same double (1.005 -> "1.005").
    static DecimalNumber FromDouble(double v);
    // v / 10^scale exactly.
    static DecimalNumber FromScaled(int64_t v, int scale);
    // Text of the form [-|+]digits[.digits][(e|E)[-|+]digits]; false on anything else.
    static bool FromText(std::string_view text, DecimalNumber& out);

    bool IsZero() const { return digits.empty(); }

    // Rounded to at most `decimals` digits after the point (decimals may be negative:
    // -2 rounds to hundreds).
    DecimalNumber Rounded(int decimals, RoundMode mode) const;
    // Rounded to at most `count` significant digits, half away from zero.
    DecimalNumber RoundedSignificant(int count) const;

    // Digits before the point ("" when the integer part is zero).
    std::string IntegerDigits() const;
    // Exactly `count` digits after the point (cut, not rounded: round first).
    std::string FractionDigits(int count) const;
    // value * 10^scale as an integer; false when it does not fit or is not whole.
    bool ToScaled(int scale, int64_t& out) const;
    // The nearest double.
    double ToDouble() const;
    // Plain text with "." as the point, no exponent ("-12.5", "0.001", "0").
    std::string ToPlainText() const;

    void Normalize();
};

// A double rounded through its decimal digits. For Abnt5891 the value is first taken
// to nine decimals (half away from zero), which absorbs the binary noise of values
// computed in floating point before the rule looks at the digits.
DecimalNumber RoundDouble(double v, int decimals, RoundMode mode);

// The double nearest to v rounded to `decimals` places by `mode`, working on the
// exact decimal expansion: RoundTo(2.675, 2, HalfAwayFromZero) == 2.68.
double RoundTo(double v, int decimals, RoundMode mode);

// Rounds num/den to an integer by `mode` (den != 0). Shared by the money arithmetic.
__int128 RoundQuotient(__int128 num, __int128 den, RoundMode mode);

} // namespace qk
