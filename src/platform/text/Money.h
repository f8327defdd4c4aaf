#pragma once

#include "platform/text/Decimal.h"
#include "platform/text/Rounding.h"

#include <compare>
#include <cstdint>
#include <string_view>

namespace qk {

// An exact amount with four decimals: a signed 64-bit count of ten-thousandths.
// Products and quotients come back to four decimals by rounding to nearest, ties to
// even, as every amount of the program does; Mul/Div take another mode when a rule
// asks for it. Overflow raises std::overflow_error.
class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;

    static constexpr Money FromRaw(int64_t raw) { return Money(raw); }
    static Money FromInt(int64_t units);
    // The nearest four-decimal value of the double's shortest decimal text, so that
    // 0.145 (stored as 0.14499999...) is 0.1450 and 1.00005 rounds as the text reads.
    static Money FromDouble(double v, RoundMode mode = RoundMode::HalfAwayFromZero);
    // "1234,56", "1.234,56", "1234.56", "-0,5", " 12 " (see ParseDecimalText in Format.h
    // for the accepted forms); more than four decimals round half away from zero.
    // Raises std::invalid_argument on anything else.
    static Money Parse(std::string_view text);
    static bool TryParse(std::string_view text, Money& out);

    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const; // the double nearest to the exact amount
    DecimalNumber ToDecimal() const { return DecimalNumber::FromScaled(raw_, 4); }
    constexpr bool IsZero() const { return raw_ == 0; }
    constexpr bool IsNegative() const { return raw_ < 0; }
    Money Abs() const;

    // Rounded to 0..4 decimals; the result is still a four-decimal amount.
    Money Round(int decimals, RoundMode mode) const;

    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator-() const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }

    // Four-decimal product and quotient, rounded half to even.
    Money operator*(Money o) const { return Mul(o, RoundMode::HalfEven); }
    Money operator/(Money o) const { return Div(o, RoundMode::HalfEven); }
    Money Mul(Money o, RoundMode mode) const;
    Money Div(Money o, RoundMode mode) const;

    Money operator*(int64_t n) const;
    Money operator/(int64_t n) const; // rounded half to even
    Money& operator*=(Money o) { return *this = *this * o; }
    Money& operator/=(Money o) { return *this = *this / o; }

    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

inline Money operator*(int64_t n, Money m) { return m * n; }

} // namespace qk
