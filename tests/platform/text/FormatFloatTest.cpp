/*
 * Checks the ways numbers become text: FormatFloat masks, fixed decimals for files, and the short
 * general form. Tables fix the rounding, sign and separator rules, and the last test runs random
 * values through formatting, parsing, Money and RoundTo to confirm that they reach the same
 * digits. Halves round away from zero on the decimal text of the double, not on its binary value.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace qk {
namespace {

// One row: a mask, a value and the text expected. In a mask "0" forces a digit, "#" shows one only
// if needed, "." places the decimal mark and a "," turns on grouping wherever it stands among the
// digits. Output swaps the marks, so "0,.00" writes 1234.5 as "1.234,50". Digits beyond the mask's
// width are kept: "000" writes 12345 in full.
struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

// The masks the program's screens, prints and files use, with their boundaries.
const MaskCase kMaskCases[] = {
    {"0,.00", 1234.5, "1.234,50"},
    {"0.00", 1234.5, "1234,50"},
    {"#,##0.00", 1234567.891, "1.234.567,89"},
    {",#0.0000", 0.5, "0,5000"},
    {"0,.", 1234.4, "1.234"},
    {"0.", 1234.5, "1235"},
    {"000", 7, "007"},
    {"000", 12345, "12345"},
    {"0,.00", -1234.5, "-1.234,50"},
    {"0,.00", 0, "0,00"},
    {"0,.00", 0.004, "0,00"},
    {"0,.00", -0.004, "0,00"},      // rounds to zero: no "-0,00"
    {"0,.00", 0.005, "0,01"},
    {"0,.00", -0.005, "-0,01"},     // half away from zero
    {"0.00", 1.005, "1,01"},        // the text of the double is "1.005"
    {"0.00", 2.675, "2,68"},
    {"0.00", 1.004999, "1,00"},
    {"0.00", 0.125, "0,13"},
    {"0.00", 999.995, "1000,00"},   // carry through every digit
    {"0,.00", 999999.995, "1.000.000,00"},
    {",0.00", 123456789012.34, "123.456.789.012,34"},
    {"#,###,###,###,##0.00", 1e12, "1.000.000.000.000,00"},
    {"###,###,##0.00", 12.3, "12,30"},
    {"000,000,000", 1234, "000.001.234"},
    {"000,000,000", 123456789, "123.456.789"},
    {"000,000", 98765, "098.765"},
    {"#0.00", 0.5, "0,50"},
    {"#.##", 0.5, ",5"},
    {"#.##", 0, ""},
    {"#", 0, ""},
    {"#", 12.5, "13"},
    {"0.0#", 1.5, "1,5"},
    {"0.0#", 1.25, "1,25"},
    {"0.0#", 1.255, "1,26"},
    {"##0.000", 1.5, "1,500"},
    {"0000.00", 12.3, "0012,30"},
    {"0000.00", 12345.678, "12345,68"},
    {"0.0000", 0.00005, "0,0001"},
    {"0.0000", 3.14159265, "3,1416"},
    {"#0.00000", 1.0 / 3, "0,33333"},
    {"0", 0.5, "1"},
    {"0", -0.5, "-1"},
    {"0", 0.49, "0"},
    {"0.00", 1e15, "1000000000000000,00"},
    {"0,.00", 9007199254740993.0, "9.007.199.254.740.992,00"},
    {"R$ 0,.00", 1234.5, "R$ 1.234,50"},
    {"\"R$ \"0,.00", 1234.5, "R$ 1.234,50"},
    {"0.00' %'", 12.5, "12,50 %"},
    {"00-00", 1234, "12-34"},
    {"0.00;(0.00)", -12.5, "(12,50)"},
    {"0.00;(0.00)", 12.5, "12,50"},
    {"0.00;(0.00);\"zero\"", 0, "zero"},
    {"0.00;(0.00);\"zero\"", -0.001, "zero"},
    {"0.00;;\"zero\"", -3, "-3,00"},
    {"0.00;;\"zero\"", 0, "zero"},
    {"0.00;(0.00);\"zero\";ignored", 0, "zero"},
    {"\"a;b\"0", 5, "a;b5"},             // a quoted ";" does not split
    {"'x'0.0'y", 1.25, "x1,3y"},           // an unterminated quote runs to the end
    {"0.00E+00", 1234.5, "1,23E+03"},
    {"0.00E+00", 0.00012345, "1,23E-04"},
    {"0.00E-00", 1234.5, "1,23E03"},
    {"0.###E+0", 0, "0E+0"},
    {"0.00E+00", 9.999, "1,00E+01"},
};

// The rows also cover sections split by ";": positive, negative, zero. The section follows the
// rounded value, so -0.001 at two decimals takes the zero section. An empty negative section falls
// back to the first one and adds the minus sign.
class FormatFloatMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatFloatMasks, WritesTheMask)
{
    // In exponent masks rounding can carry into the exponent: 9.999 with two decimals becomes
    // 10.00 and is written "1,00E+01".
    const MaskCase& c = GetParam();
    EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected) << "mask " << c.mask << " value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Table, FormatFloatMasks, ::testing::ValuesIn(kMaskCases));

TEST(FormatFloat, MoneyUsesItsExactDigits)
{
    // A raw Money value counts ten-thousandths, so 12345000 is 1234.5.
    EXPECT_EQ(FormatFloat("0,.00", Money::FromRaw(12345000)), "1.234,50");
    EXPECT_EQ(FormatFloat("0.00", Money::FromRaw(10050)), "1,01");  // 1.0050
    EXPECT_EQ(FormatFloat("0.00", Money::FromRaw(-10050)), "-1,01");
    EXPECT_EQ(FormatFloat("0.0000", Money::FromRaw(-1)), "-0,0001");
    // -0.0049 rounds to zero and loses its sign, the same rule as for doubles.
    EXPECT_EQ(FormatFloat("0.00", Money::FromRaw(-49)), "0,00");
    // These limits have 19 digits, more than a double holds, so the Money overload must not pass
    // through one. INT64_MIN also has no positive counterpart in 64 bits, so its digits cannot
    // come from a plain negation.
    EXPECT_EQ(FormatFloat("#,##0.00", Money::FromRaw(INT64_MAX)), "922.337.203.685.477,58");
    EXPECT_EQ(FormatFloat("0.0000", Money::FromRaw(INT64_MIN)), "-922337203685477,5808");
}

TEST(FormatFloat, EmptyMaskAndNonFiniteValues)
{
    // With no mask the result is the general form that FloatToStr gives. NaN and infinities ignore
    // the mask.
    EXPECT_EQ(FormatFloat("", 1.5), "1,5");
    EXPECT_EQ(FormatFloat("0.00", NAN), "NAN");
    EXPECT_EQ(FormatFloat("0.00", INFINITY), "INF");
    EXPECT_EQ(FormatFloat("0.00", -INFINITY), "-INF");
}

TEST(FormatDecimal, FixedDecimalsForFiles)
{
    // The two functions differ only in the decimal mark. A negative number of decimals behaves as
    // 0 here: 7 with -1 stays "7", whereas RoundTo would round to tens and give 10.
    struct {
        double v;
        int decimals;
        const char* point;
        const char* comma;
    } cases[] = {
        {1234.5, 2, "1234.50", "1234,50"},
        {0, 2, "0.00", "0,00"},
        {-0.001, 2, "0.00", "0,00"},
        {-1.005, 2, "-1.01", "-1,01"},
        {1.005, 2, "1.01", "1,01"},
        {0.125, 2, "0.13", "0,13"},
        {12.5, 0, "13", "13"},
        {-12.5, 0, "-13", "-13"},
        {12.3456789012, 10, "12.3456789012", "12,3456789012"},
        {1e-7, 4, "0.0000", "0,0000"},
        {123456789012345.0, 2, "123456789012345.00", "123456789012345,00"},
        {1.23456, 4, "1.2346", "1,2346"},
        {7, -1, "7", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDecimal(c.v, c.decimals), c.point) << c.v;
        EXPECT_EQ(FormatDecimalComma(c.v, c.decimals), c.comma) << c.v;
    }
    // -1.2345 lies below the half and gives -1.23; -1.2350 is a tie and moves away from zero to
    // -1.24.
    EXPECT_EQ(FormatDecimal(Money::FromRaw(-12345), 2), "-1.23");
    EXPECT_EQ(FormatDecimal(Money::FromRaw(-12350), 2), "-1.24");
    EXPECT_EQ(FormatDecimal(Money::FromRaw(5), 4), "0.0005");
    EXPECT_EQ(FormatDecimalComma(Money::FromRaw(1234567), 2), "123,46");
    // Unlike FormatFloat, which writes "NAN", the form used for files refuses the value.
    EXPECT_THROW(FormatDecimal(NAN, 2), std::invalid_argument);
}

TEST(FloatToStr, ShortestGeneralText)
{
    // At most 15 significant digits are written, which turns 0.1 + 0.2 into "0,3". The exponent
    // form starts at 1E15 on the large side and is in use at 0.00001 on the small side, while
    // 0.0001 is still written out. Negative zero prints without a sign.
    struct {
        double v;
        const char* text;
    } cases[] = {
        {1.5, "1,5"}, {2, "2"}, {0, "0"}, {-0.0, "0"}, {-2.25, "-2,25"}, {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"}, {999999999999999.0, "999999999999999"}, {1e16, "1E16"}, {1e20, "1E20"}, {0.0001, "0,0001"},
        {0.00001, "1E-5"}, {1.5e-7, "1,5E-7"}, {100, "100"}, {1234.5678, "1234,5678"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.v), c.text) << c.v;
    EXPECT_EQ(IntToStr(0), "0");
    // Written as a subtraction because 9223372036854775808 does not fit in a long long literal
    // before the minus is applied.
    EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(IntToStr(1234567), "1234567");
}

} // namespace
} // namespace qk

namespace qk {
namespace {

// The separate paths to the same digits must agree: masks, fixed decimals, money,
// rounding and parsing, over values of every magnitude and sign.
TEST(NumberPaths, AgreeOnRandomValues)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 rng(20240315);
    std::uniform_int_distribution<int64_t> cents(-99999999999, 99999999999);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds draw values with three decimals, so ties such as x.xx5 come up often. Even
        // rounds scale a fraction by powers of ten from 0 to 12 to cover many magnitudes.
        const double v = i % 2 ? static_cast<double>(cents(rng)) / 1000 : unit(rng) * std::pow(10, i % 13);
        std::string viaMask = FormatFloat("0.00", v);
        std::string fixed = FormatDecimalComma(v, 2);
        ASSERT_EQ(viaMask, fixed) << v;
        // Compared exactly, without tolerance: the parsed text and RoundTo must land on the same
        // double.
        ASSERT_EQ(ParseDecimal(fixed), RoundTo(v, 2, RoundMode::HalfAwayFromZero)) << v;
        const Money m = Money::FromDouble(v);
        ASSERT_EQ(m.ToDouble(), RoundTo(v, 4, RoundMode::HalfAwayFromZero)) << v;
        ASSERT_EQ(FormatFloat("0.00", m), FormatFloat("0.00", m.ToDouble())) << v;
        // The mask shows four decimals, which is Money's full precision, so parsing the grouped
        // text back must lose nothing.
        ASSERT_EQ(Money::Parse(FormatFloat("#,##0.0000", m)), m) << v;
        ASSERT_EQ(m.Round(2, RoundMode::HalfEven).ToDouble(), RoundTo(m.ToDouble(), 2, RoundMode::HalfEven)) << v;
    }
}

} // namespace
} // namespace qk
