/*
 * Checks that text becomes a number, or is refused, by the same rules through two doors:
 * ParseDecimal and ParseInt throw std::invalid_argument with a Portuguese message, while
 * TryParseDecimal and TryParseInt return false. Accepted and refused texts stand in tables, and a
 * last test sends doubles through the formatters and back. Equality is exact, with no tolerance.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qk {
namespace {

TEST(ParseDecimal, EitherMarkAndBrazilianGrouping)
{
    // A lone dot with no comma after it is the decimal mark, so 1.234 stays 1.234. Repeated dots
    // group thousands if three digits follow each, so 1.234.567 is 1234567 and 1.2.3 is refused.
    struct {
        const char* text;
        double value;
    } good[] = {
        {"1234,56", 1234.56},  {"1234.56", 1234.56},   {"1.234,56", 1234.56}, {"-0,5", -0.5},
        {"  7 ", 7},           {"+1,5", 1.5},          {"1.234.567", 1234567}, {"1.234.567,891", 1234567.891},
        {"1.234", 1.234},      {"0.1", 0.1},           {",25", 0.25},          {"1,5E3", 1500},
        {"1.5e-3", 0.0015},    {"1.234e3", 1234},    {"-1E2", -100},         {"0", 0},               {"\t12,30\r\n", 12.3},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"1e-400", 0},         {"-1e-400", 0},
    };
    for (const auto& c : good)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;

    const char* bad[] = {"", " ", "-", "abc", "1,2,3", "1,234.56", "12.34,5", "1.2.3", "1 234", "1e",
                         "1.2.3e3", "0x10", "1,5E", "--2", "1e999", "R$ 1,00"};
    for (const char* t : bad) {
        // The 42 must survive, since a refused text may not touch the caller's variable.
        double v = 42;
        EXPECT_FALSE(TryParseDecimal(t, v)) << t;
        EXPECT_EQ(v, 42) << t;
    }
    try {
        ParseDecimal("1,2,3");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'1,2,3' não é um valor de ponto flutuante válido");
    }
}

TEST(ParseInt, DigitsWithOptionalSign)
{
    struct {
        const char* text;
        int64_t value;
    } good[] = {
        {"0", 0}, {"-12", -12}, {"+12", 12}, {" 42 ", 42}, {"007", 7},
        {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& c : good)
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    // 9223372036854775808 is one past INT64_MAX and is refused, not wrapped.
    const char* bad[] = {"", "-", "+", "1.0", "1,0", "12a", "9223372036854775808", "- 1", "+-1", "1 2"};
    for (const char* t : bad) {
        int64_t v = 5;
        EXPECT_FALSE(TryParseInt(t, v)) << t;
        EXPECT_EQ(v, 5);
    }
    try {
        ParseInt("12a");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'12a' não é um valor inteiro válido");
    }
}

TEST(ParseDecimal, RoundTripsWithTheFormatters)
{
    const double values[] = {0, 1.5, -2.25, 1234567.891, 0.001, 99.99, 1e-9, 123456789.125};
    // The mask and FormatDecimal both go to nine decimals, which is what 1e-9 needs to come back
    // unchanged.
    for (double v : values) {
        EXPECT_EQ(ParseDecimal(FloatToStr(v)), v) << v;
        EXPECT_EQ(ParseDecimal(FormatFloat("#,##0.#########", v)), v) << v;
        EXPECT_EQ(ParseDecimal(FormatDecimal(v, 9)), v) << v;
    }
}

} // namespace
} // namespace qk
