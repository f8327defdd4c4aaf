/*
 * Does money arithmetic on a 64-bit count of ten-thousandths, so 1.5 is held as 15000. Operators
 * widen to 128 bits, round once where a division is needed, and narrow through one range check
 * that throws std::overflow_error instead of wrapping. Doubles and text go through a decimal
 * number first, and are rounded there to four places.
 */
#include "platform/text/Money.h"

#include "platform/text/Format.h"
#include "platform/text/Parsing.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace qk {

namespace {

Money Checked(__int128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        throw std::overflow_error("Valor monetário fora do intervalo permitido");
    return Money::FromRaw(static_cast<int64_t>(v));
}

Money FromDecimal(const DecimalNumber& d)
{
    int64_t raw = 0;
    if (!d.ToScaled(4, raw))
        throw std::overflow_error("Valor monetário fora do intervalo permitido");
    return Money::FromRaw(raw);
}

} // namespace

Money Money::FromInt(int64_t units)
{
    return Checked(static_cast<__int128>(units) * Scale);
}

Money Money::FromDouble(double v, RoundMode mode)
{
    return FromDecimal(RoundDouble(v, 4, mode));
}

bool Money::TryParse(std::string_view text, Money& out)
{
    DecimalNumber d;
    if (!ParseDecimalText(text, d))
        return false;
    int64_t raw = 0;
    // Extra digits are rounded, not refused: "1,00005" gives raw 10001. On failure out keeps its
    // old value.
    if (!d.Rounded(4, RoundMode::HalfAwayFromZero).ToScaled(4, raw))
        return false;
    out = FromRaw(raw);
    return true;
}

Money Money::Parse(std::string_view text)
{
    return ParseOrThrow<Money>(text, TryParse, NotAFloat);
}

double Money::ToDouble() const
{
    constexpr int64_t exact = int64_t{1} << 53; // beyond it the division would round twice
    if (raw_ > -exact && raw_ < exact)
        return static_cast<double>(raw_) / Scale;
    return ToDecimal().ToDouble();
}

Money Money::Abs() const
{
    // The lowest raw value has no positive counterpart, so negating it throws.
    return raw_ < 0 ? -*this : *this;
}

Money Money::Round(int decimals, RoundMode mode) const
{
    if (decimals < 0 || decimals > 4)
        throw std::invalid_argument("Número de casas decimais inválido: " + std::to_string(decimals));
    __int128 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    // With decimals 2 the unit is 100: raw 12345 becomes 123, then 12300. Rounding up near the
    // limit can overflow, hence the check.
    return Checked(RoundQuotient(raw_, unit, mode) * unit);
}

Money Money::operator+(Money o) const
{
    return Checked(static_cast<__int128>(raw_) + o.raw_);
}

Money Money::operator-(Money o) const
{
    return Checked(static_cast<__int128>(raw_) - o.raw_);
}

Money Money::operator-() const
{
    return Checked(-static_cast<__int128>(raw_));
}

Money Money::Mul(Money o, RoundMode mode) const
{
    // The raw product carries the scale twice, so one is divided out: 15000 * 20000 / 10000 =
    // 30000.
    return Checked(RoundQuotient(static_cast<__int128>(raw_) * o.raw_, Scale, mode));
}

Money Money::Div(Money o, RoundMode mode) const
{
    if (o.raw_ == 0)
        throw std::domain_error("Divisão por zero");
    // Scaling before dividing keeps the four decimals: 1 / 3 gives raw 3333.
    return Checked(RoundQuotient(static_cast<__int128>(raw_) * Scale, o.raw_, mode));
}

Money Money::operator*(int64_t n) const
{
    return Checked(static_cast<__int128>(raw_) * n);
}

Money Money::operator/(int64_t n) const
{
    if (n == 0)
        throw std::domain_error("Divisão por zero");
    // The divisor is a plain count, so no scaling; ties go to even, raw 5 / 2 giving 2.
    return Checked(RoundQuotient(raw_, n, RoundMode::HalfEven));
}

} // namespace qk
