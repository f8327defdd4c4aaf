/*
 * Checks Money, which stores an integer count of ten-thousandths, together with RoundTo and
 * DecimalNumber, which work on decimal digits of doubles. Most expectations compare Raw(), so a
 * result is exact or wrong, with no tolerance. The tables follow values through conversion,
 * parsing, rounding and arithmetic, with ties on both signs because that is where the rounding
 * modes part. Results that do not fit raise std::overflow_error, and unusable input raises
 * std::invalid_argument.
 */
#include "platform/text/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace qk {
namespace {

TEST(Money, FromDoubleGoesThroughTheShortestDecimalText)
{
    // The double is first turned into its shortest decimal text and then rounded once to four
    // decimals. 1.00005 is therefore a true tie between 10000 and 10001: away from zero takes
    // 10001, to even takes 10000. Multiplying the double by 10000 would lose the tie. Abnt5891
    // also sends ties to even, but looks no further than the ninth decimal when deciding whether
    // something follows the 5.
    struct {
        double v;
        RoundMode mode;
        int64_t raw;
    } cases[] = {
        {1234.56, RoundMode::HalfAwayFromZero, 12345600},
        {0.1 + 0.2, RoundMode::HalfAwayFromZero, 3000},     // 0.30000000000000004
        {1.00005, RoundMode::HalfAwayFromZero, 10001},      // v*10000 would be 10000.499999...
        {1.00005, RoundMode::HalfEven, 10000},
        {1.00015, RoundMode::HalfEven, 10002},
        {-1.00005, RoundMode::HalfAwayFromZero, -10001},
        {-1.00005, RoundMode::HalfEven, -10000},
        {1.00009, RoundMode::Truncate, 10000},
        {-1.00009, RoundMode::Truncate, -10000},
        {0.14499999, RoundMode::HalfAwayFromZero, 1450},
        {0.00004999, RoundMode::HalfAwayFromZero, 0},
        {-0.00004, RoundMode::HalfAwayFromZero, 0},
        {1.23455, RoundMode::Abnt5891, 12346},              // 5 then nothing after the 4th: to even
        {1.23445, RoundMode::Abnt5891, 12344},
        {1.234450001, RoundMode::Abnt5891, 12345},          // 5 followed by a non-zero digit: up
        {1.2344500000001, RoundMode::Abnt5891, 12344},      // noise past the ninth decimal is ignored
        {1.2344500000001, RoundMode::HalfEven, 12345},
        {922337203685477.0, RoundMode::HalfEven, 9223372036854770000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::FromDouble(c.v, c.mode).Raw(), c.raw) << c.v << " mode " << int(c.mode);
    // 1e15 would need a raw value of 1e19, above the 64-bit limit of about 9.22e18. NaN and
    // infinity raise a different type because they are not numbers that are merely too large.
    EXPECT_THROW(Money::FromDouble(1e15), std::overflow_error);
    EXPECT_THROW(Money::FromDouble(NAN), std::invalid_argument);
    EXPECT_THROW(Money::FromDouble(INFINITY), std::invalid_argument);
    EXPECT_DOUBLE_EQ(Money::FromRaw(12345).ToDouble(), 1.2345);
    // Going from raw to double and back must return the same count.
    EXPECT_EQ(Money::FromDouble(Money::FromRaw(98765432).ToDouble()).Raw(), 98765432);
}

TEST(Money, ParseAcceptsBothDecimalMarks)
{
    // With a comma present, dots are group marks. Without one, a single dot is the decimal mark,
    // as in "1234.56", and several dots are group marks, as in "1.234.567". A fifth decimal rounds
    // half away from zero, so "0,00005" gives 1. Digits may be absent on one side of the mark, but
    // not on both.
    struct {
        const char* text;
        int64_t raw;
    } good[] = {
        {"1234,56", 12345600}, {"1.234,56", 12345600}, {"1234.56", 12345600}, {"-0,5", -5000},
        {"  12 ", 120000},     {"+3", 30000},          {"0,00005", 1},          {"-0,00005", -1},
        {"1.234.567,8", 12345678000}, {"1.234.567", 12345670000}, {",5", 5000}, {"5,", 50000},
        {"922337203685477,5807", INT64_MAX}, {"-922337203685477,5808", INT64_MIN},
    };
    for (const auto& c : good)
        EXPECT_EQ(Money::Parse(c.text).Raw(), c.raw) << c.text;

    // Groups must have three digits, so "1.23,4" fails, and a comma before a dot is not read as
    // the English style. "922337203685477,5808" is one unit past the largest value, although the
    // same digits with a minus sign are accepted.
    const char* bad[] = {"", "  ", "abc", "1,2,3", "12a", "1.23,4", "1,234.56", "--1", "1 000",
                         "922337203685477,5808", "1e400", ".", ","};
    for (const char* t : bad) {
        Money m;
        EXPECT_FALSE(Money::TryParse(t, m)) << t;
    }
    try {
        // Parse reports the same failure by throwing, with the rejected text quoted in the
        // message.
        Money::Parse("abc");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'abc' não é um valor de ponto flutuante válido");
    }
}

// One value and its expected result in each of the four modes. Input and results are all raw
// counts, so 12345 stands for 1.2345.
struct RoundCase {
    int64_t raw;
    // The number of decimals kept, from 0 to 4; at 4 the value is unchanged.
    int decimals;
    int64_t halfEven, halfAway, truncate, abnt;
};

// Every mode at the boundaries: below, at and above the half, on both signs.
const RoundCase kRoundCases[] = {
    {12345, 3, 12340, 12350, 12340, 12340},     // 1.2345 -> 3 decimals
    {12355, 3, 12360, 12360, 12350, 12360},
    {12350, 2, 12400, 12400, 12300, 12400},     // 1.2350: 5 then zeros, 3 odd -> up
    {12250, 2, 12200, 12300, 12200, 12200},     // 1.2250: 2 even -> stays
    {12251, 2, 12300, 12300, 12200, 12300},     // 5 followed by 1 -> up
    {12249, 2, 12200, 12200, 12200, 12200},
    {-12250, 2, -12200, -12300, -12200, -12200},
    {-12251, 2, -12300, -12300, -12200, -12300},
    {-12350, 2, -12400, -12400, -12300, -12400},
    {5000, 0, 0, 10000, 0, 0},                  // 0.5 -> 0 decimals
    {15000, 0, 20000, 20000, 10000, 20000},
    {-5000, 0, 0, -10000, 0, 0},
    {99995, 3, 100000, 100000, 99990, 100000},
    {12345, 4, 12345, 12345, 12345, 12345},
};

TEST(Money, RoundEveryModeAtTheBoundaries)
{
    for (const RoundCase& c : kRoundCases) {
        // Worked case: 12250 at two decimals is 122 steps of 100 with 50 left over, an exact half.
        // To even stays at 12200 because 122 is even, away from zero gives 12300, and truncation
        // drops the rest. For negative values truncation moves towards zero, so -12251 gives
        // -12200.
        Money m = Money::FromRaw(c.raw);
        EXPECT_EQ(m.Round(c.decimals, RoundMode::HalfEven).Raw(), c.halfEven) << c.raw << "/" << c.decimals;
        EXPECT_EQ(m.Round(c.decimals, RoundMode::HalfAwayFromZero).Raw(), c.halfAway) << c.raw << "/" << c.decimals;
        EXPECT_EQ(m.Round(c.decimals, RoundMode::Truncate).Raw(), c.truncate) << c.raw << "/" << c.decimals;
        EXPECT_EQ(m.Round(c.decimals, RoundMode::Abnt5891).Raw(), c.abnt) << c.raw << "/" << c.decimals;
    }
    // More than four decimals or fewer than zero is refused. RoundTo, by contrast, accepts
    // negative decimals.
    EXPECT_THROW(Money::FromRaw(1).Round(5, RoundMode::HalfEven), std::invalid_argument);
    EXPECT_THROW(Money::FromRaw(1).Round(-1, RoundMode::HalfEven), std::invalid_argument);
    // Rounding alone can overflow: the fraction .5807 rounds up to a whole unit that lies past the
    // largest value.
    EXPECT_THROW(Money::FromRaw(INT64_MAX).Round(0, RoundMode::HalfAwayFromZero), std::overflow_error);
}

TEST(Money, ArithmeticRoundsProductsAndQuotientsToFourDecimals)
{
    const Money a = Money::Parse("10,5");
    const Money b = Money::Parse("3");
    EXPECT_EQ((a + b).Raw(), 135000);
    EXPECT_EQ((a - b).Raw(), 75000);
    EXPECT_EQ((-a).Raw(), -105000);
    // Multiplying two raw counts scales the result twice, so it is divided by 10000 again: 105000
    // * 30000 / 10000 = 315000. Division does the reverse and scales the dividend up first.
    EXPECT_EQ((a * b).Raw(), 315000);
    EXPECT_EQ((a / b).Raw(), 35000);
    EXPECT_EQ((Money::Parse("1") / Money::Parse("3")).Raw(), 3333);
    EXPECT_EQ((Money::Parse("2") / Money::Parse("3")).Raw(), 6667);
    // The sign does not change the size of the result: -0.66666... goes to -6667 just as 2/3 goes
    // to 6667.
    EXPECT_EQ((Money::Parse("-2") / Money::Parse("3")).Raw(), -6667);
    // ties of the fifth decimal: to even by default, away from zero on request
    const Money p = Money::Parse("0,0005"), q = Money::Parse("0,5");
    EXPECT_EQ((p * q).Raw(), 2);                                           // 0.00025 -> 0.0002
    EXPECT_EQ(p.Mul(q, RoundMode::HalfAwayFromZero).Raw(), 3);
    EXPECT_EQ((Money::Parse("0,0007") * q).Raw(), 4);                      // 0.00035 -> 0.0004
    EXPECT_EQ((Money::Parse("-0,0005") * q).Raw(), -2);
    EXPECT_EQ(Money::Parse("-0,0005").Mul(q, RoundMode::HalfAwayFromZero).Raw(), -3);
    EXPECT_EQ(Money::Parse("1").Div(Money::Parse("8"), RoundMode::Truncate).Raw(), 1250);
    EXPECT_EQ(Money::Parse("1").Div(Money::Parse("16"), RoundMode::HalfEven).Raw(), 625);  // 0.0625 exact
    EXPECT_EQ(Money::Parse("1").Div(Money::Parse("32"), RoundMode::HalfEven).Raw(), 312);  // 0.03125
    EXPECT_EQ(Money::Parse("1").Div(Money::Parse("32"), RoundMode::HalfAwayFromZero).Raw(), 313);
    // large values need the wide intermediate
    const Money big = Money::Parse("900000000000");
    // The raw product is 9e15 * 5000 = 4.5e19, above the 64-bit limit, although the final result
    // fits easily.
    EXPECT_EQ((big * Money::Parse("0,5")).Raw(), 4500000000000000);
    EXPECT_EQ((big / Money::Parse("0,5")).Raw(), 18000000000000000);
    // An int64_t factor is a plain count and carries no scale, so the raw value is multiplied
    // directly. The braces give the literal that exact type and so select the integer overload.
    EXPECT_EQ((a * int64_t{4}).Raw(), 420000);
    EXPECT_EQ((int64_t{4} * a).Raw(), 420000);
    // Raw 5 / 2 is 2.5 and goes to the even 2; raw 7 / 2 is 3.5 and goes to 4.
    EXPECT_EQ((Money::FromRaw(5) / int64_t{2}).Raw(), 2);
    EXPECT_EQ((Money::FromRaw(7) / int64_t{2}).Raw(), 4);
    EXPECT_EQ(Money::FromInt(-7).Raw(), -70000);
    // The running value is 10.5, 7.5, 22.5 and then 11.25, so the order of the four steps matters.
    Money acc;
    acc += a;
    acc -= b;
    acc *= b;
    acc /= Money::Parse("2");
    EXPECT_EQ(acc.Raw(), 112500);
}

TEST(Money, OverflowAndDivisionByZeroRaise)
{
    const Money max = Money::FromRaw(INT64_MAX), min = Money::FromRaw(INT64_MIN);
    EXPECT_THROW(max + Money::FromRaw(1), std::overflow_error);
    EXPECT_THROW(min - Money::FromRaw(1), std::overflow_error);
    // The smallest value has no positive counterpart in 64 bits, so negation has to be checked
    // too.
    EXPECT_THROW(-min, std::overflow_error);
    EXPECT_THROW(max * Money::FromInt(2), std::overflow_error);
    EXPECT_THROW(max * int64_t{2}, std::overflow_error);
    // Division can overflow as well, since dividing by 0.5 doubles the value.
    EXPECT_THROW(max / Money::Parse("0,5"), std::overflow_error);
    EXPECT_THROW(Money::FromInt(1) / Money(), std::domain_error);
    EXPECT_THROW(Money::FromInt(1) / int64_t{0}, std::domain_error);
    // The integer itself fits in 64 bits; it is the scaling by 10000 that does not.
    EXPECT_THROW(Money::FromInt(INT64_MAX / 1000), std::overflow_error);
}

TEST(Money, ComparesAndTellsZero)
{
    EXPECT_LT(Money::Parse("-1"), Money());
    EXPECT_GT(Money::Parse("0,0001"), Money());
    EXPECT_EQ(Money::Parse("1,50"), Money::Parse("1.5"));
    EXPECT_TRUE(Money().IsZero());
    // An integer count has no negative zero, so the sign in the text disappears.
    EXPECT_TRUE(Money::Parse("-0,00").IsZero());
    EXPECT_FALSE(Money::FromRaw(-1).IsZero());
    EXPECT_EQ(Money::FromRaw(-3).Abs().Raw(), 3);
}

TEST(RoundTo, WorksOnTheExactDecimalDigitsOfDoubles)
{
    // Results are compared exactly, so each must be the same double as the literal. Negative
    // decimals round left of the mark: 1250 at -2 is 12.5 hundreds, which gives 1200 to even and
    // 1300 away from zero. Truncating 0.1 + 0.7 gives 0.7 because the digits really are
    // 0.7999999999999999 and are not tidied first.
    struct {
        double v;
        int decimals;
        RoundMode mode;
        double expected;
    } cases[] = {
        {2.675, 2, RoundMode::HalfAwayFromZero, 2.68}, // binary 2.67499999...
        {1.005, 2, RoundMode::HalfAwayFromZero, 1.01},
        {-1.005, 2, RoundMode::HalfAwayFromZero, -1.01},
        {2.665, 2, RoundMode::HalfEven, 2.66},
        {2.675, 2, RoundMode::HalfEven, 2.68},
        {2.6751, 2, RoundMode::HalfEven, 2.68},
        {2.679, 2, RoundMode::Truncate, 2.67},
        {-2.679, 2, RoundMode::Truncate, -2.67},
        {1.125, 2, RoundMode::Abnt5891, 1.12},
        {1.135, 2, RoundMode::Abnt5891, 1.14},
        {1.12501, 2, RoundMode::Abnt5891, 1.13},
        {1.1250000001, 2, RoundMode::Abnt5891, 1.12},  // beyond nine decimals: noise
        {1.1250000001, 2, RoundMode::HalfEven, 1.13},
        {-1.125, 2, RoundMode::Abnt5891, -1.12},
        {-1.12501, 2, RoundMode::Abnt5891, -1.13},
        {0.1 + 0.7, 1, RoundMode::Truncate, 0.7},      // 0.7999999999999999
        {1234.5, 0, RoundMode::HalfEven, 1234},
        {1235.5, 0, RoundMode::HalfEven, 1236},
        {1250, -2, RoundMode::HalfEven, 1200},
        {1250, -2, RoundMode::HalfAwayFromZero, 1300},
        {0.0004, 2, RoundMode::HalfAwayFromZero, 0},
        {99.995, 2, RoundMode::HalfAwayFromZero, 100},
        {1e300, 2, RoundMode::HalfEven, 1e300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundTo(c.v, c.decimals, c.mode), c.expected) << c.v << " " << c.decimals << " " << int(c.mode);
    // NaN passes through here, whereas Money::FromDouble throws on it.
    EXPECT_TRUE(std::isnan(RoundTo(NAN, 2, RoundMode::HalfEven)));
    // Rounding to zero drops the sign bit, which an equality test could not show because -0.0 ==
    // 0.0.
    EXPECT_FALSE(std::signbit(RoundTo(-0.001, 2, RoundMode::HalfEven)));
}

TEST(DecimalNumber, TextRoundTrip)
{
    // ToPlainText gives one form for equal values: extra zeros and the plus sign go, exponents are
    // written out, and zero has no sign.
    struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"0", "0"}, {"-0.000", "0"}, {"00123.4500", "123.45"}, {"1e3", "1000"}, {"1.5E-3", "0.0015"},
        {"-12", "-12"}, {".5", "0.5"}, {"5.", "5"}, {"+7", "7"},
    };
    for (const auto& c : cases) {
        DecimalNumber d;
        // Stops the test on a failed parse, since d would then hold nothing worth comparing.
        ASSERT_TRUE(DecimalNumber::FromText(c.text, d)) << c.text;
        EXPECT_EQ(d.ToPlainText(), c.plain) << c.text;
    }
    DecimalNumber d;
    // At least one digit is needed, and one after an "e" as well. A leading blank is refused,
    // while Money::Parse accepts surrounding blanks.
    for (const char* bad : {"", "-", ".", "1e", "1x", "1.2.3", "e5", " 1"})
        EXPECT_FALSE(DecimalNumber::FromText(bad, d)) << bad;
    // The smallest and largest positive finite doubles must survive the trip through decimal
    // digits exactly.
    EXPECT_EQ(DecimalNumber::FromDouble(5e-324).ToDouble(), 5e-324);
    EXPECT_EQ(DecimalNumber::FromDouble(1.7976931348623157e308).ToDouble(), 1.7976931348623157e308);
    EXPECT_EQ(DecimalNumber::FromDouble(0.1).ToPlainText(), "0.1");
    int64_t raw = 0;
    // ToScaled succeeds only if the scaled value is whole: 0.12345 * 10000 leaves half a unit and
    // is refused instead of being rounded.
    EXPECT_FALSE(DecimalNumber::FromDouble(0.12345).ToScaled(4, raw)); // not whole at four decimals
    EXPECT_TRUE(DecimalNumber::FromDouble(0.1234).ToScaled(4, raw));
    EXPECT_EQ(raw, 1234);
}

} // namespace
} // namespace qk
