#include "platform/text/CalcDigito.h"
#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

TEST(CalcDigito, StandardModulus11)
{
    TQkCalcDigito c;
    // the first check digit of the CNPJ 11.222.333/0001-81 is weights 2..9 from the right
    EXPECT_EQ(c.CalculateStandard("112223330001"), 8);
    EXPECT_EQ(c.Sum, 102);
    EXPECT_EQ(c.Remainder, 3);
    EXPECT_EQ(c.CalculateStandard("1122233300018"), 1);
    EXPECT_EQ(c.CalculateStandard(""), 0);
    EXPECT_EQ(c.CalculateStandard("1A1"), c.CalculateStandard("101")); // a non-digit counts as 0
}

TEST(CalcDigito, Modulus10OfTheDigitableLine)
{
    TQkCalcDigito c;
    c.Reset();
    c.FirstWeight = 2;
    c.LastWeight = 1; // 2, 1, 2, 1 ... from the right
    c.Rule = TQkCalcDigito::Mod10;
    struct {
        const char* field;
        int digit;
    } cases[] = {{"001905009", 5}, {"4014481606", 9}, {"0680935031", 4}, {"0", 0}};
    for (const auto& f : cases) {
        c.Digits = f.field;
        c.Calculate();
        EXPECT_EQ(c.Digit, f.digit) << f.field;
    }
}

TEST(CalcDigito, StartWeightAndFormulas)
{
    TQkCalcDigito c;
    c.Digits = "123";
    c.StartWeight = 5; // weights 5, 6, 7 from the right
    c.Calculate();
    EXPECT_EQ(c.Sum, 34);
    EXPECT_EQ(c.Digit, 0); // remainder 1
    c.Rule = TQkCalcDigito::Mod11Plain;
    c.Calculate();
    EXPECT_EQ(c.Digit, 0); // 11 - 1 = 10, above 9
    c.StartWeight = 12;    // outside 2..9: starts at the first weight
    c.Calculate();
    EXPECT_EQ(c.Sum, 3 * 2 + 2 * 3 + 1 * 4);
    c.Digits = "111111111"; // 2..9 then back to 2
    c.StartWeight = 0;
    c.Calculate();
    EXPECT_EQ(c.Sum, 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 2);
    c.FirstWeight = 9;
    c.LastWeight = 2; // falling weights
    c.Calculate();
    EXPECT_EQ(c.Sum, 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 9);
    c.Reset();
    EXPECT_EQ(c.FirstWeight, 2);
    EXPECT_EQ(c.LastWeight, 9);
    EXPECT_EQ(c.Rule, TQkCalcDigito::Mod11);
    EXPECT_TRUE(c.Digits.empty());
}

TEST(WeightedModulus, RulesOverOneSum)
{
    // "0000000" has the sum 0; each other text is chosen for the remainder it leaves
    const int w2to9[] = {2, 3, 4, 5, 6, 7, 8, 9};
    struct {
        const char* digits;
        const ModulusRule& rule;
        int sum, remainder, digit;
    } cases[] = {
        {"112223330001", kMod11, 102, 3, 8},       // the CNPJ's first check digit
        {"0000000", kMod11, 0, 0, 0},              // 11 becomes 0
        {"5", kMod11, 10, 10, 1},
        {"0000000", kMod11Wrap, 0, 0, 1},          // 11 becomes 1
        {"0000005", kMod11Wrap, 10, 10, 1},
        {"5", kMod11Remainder, 10, 10, 0},         // a remainder of 10 becomes 0
        {"4", kMod9, 8, 8, 8},
        {"0000000", kMod10, 0, 0, 0},              // 10 becomes 0
        {"9", kMod10, 18, 8, 2},
        {"9", kMod10ProductDigits, 9, 9, 1},       // 18 counts as 1 + 8
    };
    for (const auto& c : cases) {
        const ModulusResult r = WeightedModulus(c.digits, w2to9, c.rule);
        EXPECT_EQ(r.sum, c.sum) << c.digits;
        EXPECT_EQ(r.remainder, c.remainder) << c.digits;
        EXPECT_EQ(r.digit, c.digit) << c.digits;
    }
}

TEST(WeightedModulus, ListsAndRangesOfWeights)
{
    // a list restarts when the digits outnumber it, as the range 2..9 wraps
    const int w2to9[] = {2, 3, 4, 5, 6, 7, 8, 9};
    for (const char* digits : {"1", "123456789", "3518031234567800019055001000000001112345678", "12A4"})
        EXPECT_EQ(WeightedModulus(digits, w2to9, kMod11).sum, WeightedModulus(digits, 2, 9, kMod11).sum) << digits;
    // a list as long as the text is a weight per position, read from the right
    const int positions[] = {2, 0, 3};
    EXPECT_EQ(WeightedModulus("123", positions, kMod11).sum, 3 * 2 + 2 * 0 + 1 * 3);
    // falling weights, and a run that starts inside the range
    EXPECT_EQ(WeightedModulus("1111", 9, 7, kMod11).sum, 9 + 8 + 7 + 9);
    EXPECT_EQ(WeightedModulus("1111", 2, 4, kMod11, 3).sum, 3 + 4 + 2 + 3);
    EXPECT_EQ(WeightedModulus("1111", 2, 4, kMod11, 7).sum, 2 + 3 + 4 + 2) << "outside the range: from the first";
    EXPECT_EQ(WeightedModulus("", 2, 9, kMod11).digit, 0);
}

TEST(WorkingDays, MondayToFriday)
{
    const DateTime fri = DateTime::FromDate(2024, 3, 15), sat = fri.AddDays(1), mon = fri.AddDays(3);
    EXPECT_TRUE(IsWorkingDay(fri));
    EXPECT_FALSE(IsWorkingDay(sat));
    EXPECT_FALSE(IsWorkingDay(sat.AddDays(1)));
    EXPECT_EQ(NextWorkingDay(fri), fri);
    EXPECT_EQ(NextWorkingDay(sat), mon);
    EXPECT_EQ(NextWorkingDay(DateTime::FromDateTime(2024, 3, 17, 10, 0, 0)), DateTime::FromDateTime(2024, 3, 18, 10, 0, 0));
    EXPECT_EQ(AddWorkingDays(fri, 1), mon);
    EXPECT_EQ(AddWorkingDays(fri.AddDays(-1), 2), mon);
    EXPECT_EQ(AddWorkingDays(sat, 1), mon);
    EXPECT_EQ(AddWorkingDays(fri, 5), fri.AddDays(7));
    EXPECT_EQ(AddWorkingDays(sat, 0), sat);
    EXPECT_EQ(WorkingDaysBetween(fri, mon), 1);
    EXPECT_EQ(WorkingDaysBetween(fri, fri), 0);
    EXPECT_EQ(WorkingDaysBetween(mon, fri), 0);
    EXPECT_EQ(WorkingDaysBetween(fri, fri.AddDays(7)), 5);
    EXPECT_EQ(WorkingDaysBetween(DateTime::FromDateTime(2024, 3, 15, 23, 0, 0), DateTime::FromDateTime(2024, 3, 18, 1, 0, 0)), 1);

    // against counting day by day
    const DateTime base = DateTime::FromDate(2023, 12, 25);
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 30; ++b) {
            DateTime from = base.AddDays(a), to = base.AddDays(b);
            int64_t count = 0;
            for (DateTime d = from.AddDays(1); d <= to; d = d.AddDays(1))
                count += IsWorkingDay(d);
            EXPECT_EQ(WorkingDaysBetween(from, to), count) << from.ToIso() << " " << to.ToIso();
            if (b > 0 && b < 12) {
                EXPECT_EQ(WorkingDaysBetween(from, AddWorkingDays(from, b)), b) << from.ToIso() << " +" << b;
            }
        }
}

} // namespace
} // namespace qk
