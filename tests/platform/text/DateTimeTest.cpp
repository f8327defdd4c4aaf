/*
 * Checks the DateTime value and the functions that turn it into text and back, mostly by running
 * tables of inputs beside their expected results. The tests begin with the value itself (its empty
 * state, field ranges, calendar arithmetic and day serials), then move to FormatDateTime patterns
 * and end with the two parsers. The tests share no mutable state and can run in any order. Wrong
 * input shows up in two ways: the throwing functions raise std::invalid_argument, while the Try
 * functions return false. Expected names and messages are Portuguese, so the source must stay in
 * UTF-8 for the comparisons to hold.
 */
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qk {
namespace {

// A default-constructed DateTime is a state of its own, not a date. Turning it into text gives an
// empty string, but reading a field, adding to it or converting it to a serial throws, so an unset
// date cannot slip into a calculation.
TEST(DateTime, EmptyValue)
{
    DateTime e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e, DateTime());
    // Empty sorts before the first day of year 1, so ordering has to look at the empty state as
    // well as the ticks.
    EXPECT_LT(e, DateTime::FromDate(1, 1, 1));
    EXPECT_NE(e, DateTime::FromDate(1, 1, 1)); // same ticks, still not the same value
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", e), "");
    EXPECT_EQ(e.ToIso(), "");
    EXPECT_THROW(e.Year(), std::invalid_argument);
    EXPECT_THROW(e.AddDays(1), std::invalid_argument);
    EXPECT_THROW(e.ToSerial(), std::invalid_argument);
    // One empty side is enough to throw; the gap is not counted from year 1.
    EXPECT_THROW(DaysBetween(e, DateTime::Today()), std::invalid_argument);
}

TEST(DateTime, FieldsAndImpossibleDates)
{
    // A leap day with its time fields at their upper limits. Day of year is 31 + 29 = 60.
    DateTime d = DateTime::FromDateTime(2024, 2, 29, 23, 59, 58, 999);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Minute(), 59);
    EXPECT_EQ(d.Second(), 58);
    EXPECT_EQ(d.MilliSecond(), 999);
    EXPECT_EQ(d.DaysInMonth(), 29);
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.Date(), DateTime::FromDate(2024, 2, 29));
    // ToIso drops the milliseconds. The 999 ms must not round 23:59:58 up to 23:59:59.
    EXPECT_EQ(d.ToIso(), "2024-02-29T23:59:58");

    // Each row breaks one field and keeps the rest valid, so a rejection points at that field's
    // check. Years run from 1 to 9999, hour 24 and second 60 are refused, and 29/02/1900 fails
    // because a century year is leap only when 400 divides it.
    struct {
        int y, m, d, h, n, s, ms;
    } bad[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},  {2024, 1, 0, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
    };
    for (const auto& b : bad)
        EXPECT_THROW(DateTime::FromDateTime(b.y, b.m, b.d, b.h, b.n, b.s, b.ms), std::invalid_argument)
            << b.y << "-" << b.m << "-" << b.d << " " << b.h << ":" << b.n << ":" << b.s << "." << b.ms;
    // The message text is part of the contract, with day and month padded to two digits. FAIL() is
    // reached only if nothing was thrown.
    try {
        DateTime::FromDate(2024, 2, 30);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Data inválida: 30/02/2024");
    }
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
}

TEST(DateTime, DayOfWeekOneIsSunday)
{
    // Days count from 1 for Sunday to 7 for Saturday: 10/03/2024 is a Sunday and gives 1, the 16th
    // gives 7. The first and last representable days are included because an offset mistake in the
    // day count tends to show at the ends.
    struct {
        int y, m, d, dow;
    } cases[] = {
        {2024, 3, 10, 1}, {2024, 3, 11, 2}, {2024, 3, 16, 7}, {1899, 12, 30, 7}, {2000, 1, 1, 7},
        {1, 1, 1, 2},     {9999, 12, 31, 6}, {2024, 2, 29, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTime::FromDate(c.y, c.m, c.d).DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateTime, Arithmetic)
{
    // Day 31 is chosen because many target months lack it. AddMonths then falls back to the
    // month's last day and keeps the time: one month on gives 29/02/2024, thirteen give
    // 28/02/2025, and two back give 30/11/2023.
    const DateTime d = DateTime::FromDateTime(2024, 1, 31, 10, 30, 0);
    EXPECT_EQ(d.AddMonths(1), DateTime::FromDateTime(2024, 2, 29, 10, 30, 0));
    EXPECT_EQ(d.AddMonths(13), DateTime::FromDateTime(2025, 2, 28, 10, 30, 0));
    EXPECT_EQ(d.AddMonths(-2), DateTime::FromDateTime(2023, 11, 30, 10, 30, 0));
    EXPECT_EQ(d.AddMonths(-13), DateTime::FromDateTime(2022, 12, 31, 10, 30, 0));
    EXPECT_EQ(d.AddYears(1).Day(), 31);
    // AddYears uses the same fallback when 29 February does not exist in the target year.
    EXPECT_EQ(DateTime::FromDate(2024, 2, 29).AddYears(1), DateTime::FromDate(2025, 2, 28));
    EXPECT_EQ(d.AddDays(1), DateTime::FromDateTime(2024, 2, 1, 10, 30, 0));
    EXPECT_EQ(d.AddDays(-31), DateTime::FromDateTime(2023, 12, 31, 10, 30, 0));
    // 10:30 plus 13h30 is exactly midnight, so the sum must carry into the next day and here into
    // the next month. The result has to equal a plain date, with no time left over.
    EXPECT_EQ(d.AddSeconds(13 * 3600 + 30 * 60), DateTime::FromDate(2024, 2, 1));
    EXPECT_EQ(d.AddSeconds(-1).Second(), 59);
    EXPECT_EQ(d.AddMilliSeconds(1500).MilliSecond(), 500);
    // Leaving the range 0001 to 9999 throws in either direction. The INT64 limits matter
    // separately: INT64_MAX seconds times 1000 does not fit in 64 bits, so the count has to be
    // checked before it is scaled.
    EXPECT_THROW(DateTime::FromDate(9999, 12, 31).AddDays(1), std::invalid_argument);
    EXPECT_THROW(DateTime::FromDate(1, 1, 1).AddSeconds(-1), std::invalid_argument);
    EXPECT_THROW(d.AddSeconds(INT64_MAX), std::invalid_argument);
    EXPECT_THROW(d.AddMilliSeconds(INT64_MIN), std::invalid_argument);

    // DaysBetween ignores the order of its arguments and counts whole 24-hour spans, not changes
    // of date. From 01/01 12:00 to 02/01 00:00 is half a day and gives 0.
    EXPECT_EQ(DaysBetween(DateTime::FromDate(2024, 1, 1), DateTime::FromDate(2024, 3, 1)), 60);
    EXPECT_EQ(DaysBetween(DateTime::FromDate(2024, 3, 1), DateTime::FromDate(2024, 1, 1)), 60);
    EXPECT_EQ(DaysBetween(DateTime::FromDate(2024, 1, 2), DateTime::FromDateTime(2024, 1, 1, 12, 0, 0)), 0);
    EXPECT_EQ(DaysBetween(DateTime::FromDate(2024, 1, 2), DateTime::FromDate(2024, 1, 1)), 1);

    EXPECT_LT(DateTime::FromDate(2024, 1, 1), DateTime::FromDateTime(2024, 1, 1, 0, 0, 0, 1));
    EXPECT_GT(DateTime::FromDate(2024, 1, 2), DateTime::FromDateTime(2024, 1, 1, 23, 59, 59, 999));
}

TEST(DateTime, SerialDaysSince1899)
{
    // Day 0 is 30/12/1899 and the fraction is the time of day. Below zero the fraction still runs
    // forward from the start of the day: -1.25 is day -1 plus 0.25 of a day, so 29/12/1899 06:00
    // and not 18:00 on the 28th. Splitting the number with a floor would get this wrong.
    struct {
        int y, m, d, h, n, s;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},     {1899, 12, 31, 0, 0, 0, 1.0},     {1900, 1, 1, 0, 0, 0, 2.0},
        {2024, 1, 1, 0, 0, 0, 45292.0},   {2024, 3, 15, 12, 0, 0, 45366.5}, {2024, 3, 15, 18, 0, 0, 45366.75},
        {1899, 12, 29, 0, 0, 0, -1.0},    {1899, 12, 29, 6, 0, 0, -1.25},   {1899, 12, 30, 6, 0, 0, 0.25},
        {1800, 1, 1, 0, 0, 0, -36522.0},
    };
    for (const auto& c : cases) {
        // Rows are checked in both directions, which keeps ToSerial and FromSerial inverse to each
        // other, negative days included.
        DateTime dt = DateTime::FromDateTime(c.y, c.m, c.d, c.h, c.n, c.s);
        EXPECT_DOUBLE_EQ(dt.ToSerial(), c.serial) << dt.ToIso();
        EXPECT_EQ(DateTime::FromSerial(c.serial), dt) << c.serial;
    }
    // a stored time with binary noise comes back to the nearest millisecond
    DateTime t = DateTime::FromDateTime(2024, 5, 6, 7, 8, 9, 10);
    EXPECT_EQ(DateTime::FromSerial(t.ToSerial()), t);
    // The fraction is about 0.09 ms short of a full day. Rounding to the millisecond gives 24:00,
    // which must carry to the 16th instead of failing as an hour out of range.
    EXPECT_EQ(DateTime::FromSerial(45366.999999999), DateTime::FromDate(2024, 3, 16));
    // Both serials lie outside the years 1 to 9999; -700000 falls a little before the first day of
    // year 1.
    EXPECT_THROW(DateTime::FromSerial(1e12), std::invalid_argument);
    EXPECT_THROW(DateTime::FromSerial(-700000), std::invalid_argument);
}

TEST(DateTime, NowAndToday)
{
    // Midnight may pass between the two calls, so the last check allows the dates to differ by one
    // day.
    DateTime now = DateTime::Now(), today = DateTime::Today();
    EXPECT_FALSE(now.IsEmpty());
    // None of these parts can be negative, so a sum of 0 proves that all four are 0.
    EXPECT_EQ(today.Hour() + today.Minute() + today.Second() + today.MilliSecond(), 0);
    EXPECT_LE(DaysBetween(now.Date(), today), 1);
}

// One row of the pattern table: a FormatDateTime pattern and the text it must give for the single
// instant that WritesThePattern builds.
struct PatternCase {
    const char* pattern;
    const char* expected;
};

// 2024-03-05 (a Tuesday) 14:07:09.045
const PatternCase kPatternCases[] = {
    {"dd/mm/yyyy", "05/03/2024"},
    {"d/m/yy", "5/3/24"},
    {"yyyy-mm-dd hh:nn", "2024-03-05 14:07"},
    {"yyyymmddhhnnss", "20240305140709"},
    {"hh:nn:ss", "14:07:09"},
    {"yyyy-mm-dd\"T\"hh:nn:ss", "2024-03-05T14:07:09"},
    {"yyyy-mm-dd'T'hh:nn:ss", "2024-03-05T14:07:09"},
    {"mm/yyyy", "03/2024"},
    {"yyyymm", "202403"},
    {"YYYYMMDD_HHNNSS", "20240305_140709"},
    {"DD/MM/YYYY hh:nn:ss", "05/03/2024 14:07:09"},
    {"ddmmyy", "050324"},
    {"ddmmyyyy", "05032024"},
    {"mmyyyy", "032024"},
    {"hhnnss", "140709"},
    {"hh:mm", "14:07"},          // m after h is minutes
    {"hh\"h\"mm", "14h07"},
    {"h:n:s", "14:7:9"},
    {"mm hh mm", "03 14 07"},
    {"z", "45"},
    {"zzz", "045"},
    {"hh:nn:ss.zzz", "14:07:09.045"},
    {"ddd", "ter"},
    {"dddd", "terça-feira"},
    {"mmm", "Mar"},
    {"mmmm", "Março"},
    {"dd \"de\" mmmm \"de\" yyyy", "05 de Março de 2024"},
    {"ddddd", "05/03/2024"},
    {"dddddd", "terça-feira, 5 de Março de 2024"},
    {"c", "05/03/2024 14:07:09"},
    {"t", "14:07"},
    {"tt", "14:07:09"},
    {"h:nn am/pm", "2:07 PM"},
    {"hh:nn a/p", "02:07 P"},
    {"hh:nn AMPM", "02:07 PM"},
    {"yyy", "2024"},
    {"'yyyy' yyyy", "yyyy 2024"},
    {"[yyyy]", "[2024]"},
    {"", ""},
};

// Holds no state; it only carries the table row into the test. The rows fix these rules: letters
// work in either case, text in single or double quotes is copied as it is, and m means month
// unless it follows an hour. So "mm hh mm" gives "03 14 07", month first and minutes last.
class FormatDateTimePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatDateTimePatterns, WritesThePattern)
{
    // Day, month, minute and second have one digit, so padded and unpadded forms differ: "d" gives
    // 5 and "dd" gives 05. Hour 14 separates the 24-hour clock from the 12-hour one, and 45 ms
    // tells "z" from "zzz".
    const DateTime dt = DateTime::FromDateTime(2024, 3, 5, 14, 7, 9, 45);
    EXPECT_EQ(FormatDateTime(GetParam().pattern, dt), GetParam().expected) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(Table, FormatDateTimePatterns, ::testing::ValuesIn(kPatternCases));

TEST(FormatDateTime, MidnightNoonAndMonthNames)
{
    // At midnight "c" writes the date alone; the pattern table shows it adding the time otherwise.
    EXPECT_EQ(FormatDateTime("c", DateTime::FromDate(2024, 12, 25)), "25/12/2024");
    // On the 12-hour clock both hour 0 and hour 12 are written as 12, so only the suffix tells
    // them apart.
    EXPECT_EQ(FormatDateTime("h am/pm", DateTime::FromDate(2024, 12, 25)), "12 AM");
    EXPECT_EQ(FormatDateTime("h am/pm", DateTime::FromDateTime(2024, 12, 25, 12, 0, 0)), "12 PM");
    EXPECT_EQ(FormatDateTime("yyyy", DateTime::FromDate(33, 1, 1)), "0033");
    const char* names[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                           "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    const char* shortNames[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    // Months count from 1 and the arrays from 0, hence m - 1. FormatDateTime is checked against
    // the same names so the two cannot drift apart.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(LongMonthName(m), names[m - 1]);
        EXPECT_EQ(ShortMonthName(m), shortNames[m - 1]);
        EXPECT_EQ(FormatDateTime("mmmm", DateTime::FromDate(2024, m, 1)), names[m - 1]);
    }
    // A month outside 1 to 12 gives empty text and does not throw.
    EXPECT_EQ(LongMonthName(0), "");
    EXPECT_EQ(LongMonthName(13), "");
    // Day names use the DayOfWeek numbering, so 1 is Sunday and 7 is Saturday.
    EXPECT_EQ(LongDayName(1), "domingo");
    EXPECT_EQ(ShortDayName(7), "sáb");
}

TEST(ParseDate, BrazilianDateText)
{
    // The order is day, month, year, with one or two digits for day and month and blanks allowed
    // around the text. A two-digit year gets its century: 24 becomes 2024 and 99 becomes 1999. A
    // time may follow, with or without seconds.
    struct {
        const char* text;
        DateTime expected;
    } good[] = {
        {"15/03/2024", DateTime::FromDate(2024, 3, 15)},
        {"1/3/2024", DateTime::FromDate(2024, 3, 1)},
        {" 29/02/2024 ", DateTime::FromDate(2024, 2, 29)},
        {"15/03/24", DateTime::FromDate(2024, 3, 15)},
        {"15/03/99", DateTime::FromDate(1999, 3, 15)},
        {"15/03/2024 08:30", DateTime::FromDateTime(2024, 3, 15, 8, 30, 0)},
        {"15/03/2024 08:30:15", DateTime::FromDateTime(2024, 3, 15, 8, 30, 15)},
    };
    for (const auto& c : good)
        EXPECT_EQ(ParseDate(c.text), c.expected) << c.text;
    // Some rows have the wrong shape, such as another separator, a three-digit year or trailing
    // text. Others have the right shape but an impossible value, such as 31/02 or hour 25. Both
    // kinds must make TryParseDate return false without throwing.
    const char* bad[] = {"", "31/02/2024", "15-03-2024", "15032024", "15/13/2024", "2024/03/15", "15/03/202",
                         "15/03/2024x", "15/03/2024 25:00", "aa/bb/cccc", "15/03"};
    for (const char* t : bad) {
        DateTime dt;
        EXPECT_FALSE(TryParseDate(t, dt)) << t;
    }
    try {
        // The throwing form quotes the rejected text in its message.
        ParseDate("31/02/2024");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'31/02/2024' não é uma data válida");
    }
}

TEST(ParseIsoDateTime, XmlDateTimes)
{
    // 99 is not a result expected below, so a first call that left the offset unwritten would be
    // noticed.
    int offset = 99;
    // The offset is reported in minutes, -3 * 60 = -180, and is not applied: the fields stay
    // 10:20:30 as written. A caller that needs another zone has to shift the value itself.
    EXPECT_EQ(ParseIsoDateTime("2024-03-15T10:20:30-03:00", &offset), DateTime::FromDateTime(2024, 3, 15, 10, 20, 30));
    EXPECT_EQ(offset, -180);
    EXPECT_EQ(ParseIsoDateTime("2024-03-15T10:20:30+0530", &offset), DateTime::FromDateTime(2024, 3, 15, 10, 20, 30));
    EXPECT_EQ(offset, 330);
    // Z must store 0 explicitly, or the 330 from the previous call would remain.
    EXPECT_EQ(ParseIsoDateTime("2024-03-15T10:20:30Z", &offset), DateTime::FromDateTime(2024, 3, 15, 10, 20, 30));
    EXPECT_EQ(offset, 0);
    // The offset pointer may be left out. A date alone means midnight, a space may stand for the
    // T, and seconds are optional.
    EXPECT_EQ(ParseIsoDateTime("2024-03-15"), DateTime::FromDate(2024, 3, 15));
    EXPECT_EQ(ParseIsoDateTime("2024-03-15 10:20"), DateTime::FromDateTime(2024, 3, 15, 10, 20, 0));
    // The fraction is read as a decimal, so ".5" is 500 ms and not 5. Digits past the third are
    // not kept.
    EXPECT_EQ(ParseIsoDateTime("2024-03-15T10:20:30.5"), DateTime::FromDateTime(2024, 3, 15, 10, 20, 30, 500));
    EXPECT_EQ(ParseIsoDateTime("2024-03-15T10:20:30.123456"), DateTime::FromDateTime(2024, 3, 15, 10, 20, 30, 123));
    // Stricter than ParseDate: months need two digits, a T must be followed by a time, and nothing
    // may trail the value.
    const char* bad[] = {"", "2024-3-15", "2024-03-15T", "2024-02-30", "2024-03-15T10:20:30-3", "15/03/2024",
                         "2024-03-15T24:00:00", "2024-03-15T10:20:30 extra"};
    for (const char* t : bad) {
        DateTime dt;
        EXPECT_FALSE(TryParseIsoDateTime(t, dt)) << t;
    }
    EXPECT_THROW(ParseIsoDateTime("x"), std::invalid_argument);
}

} // namespace
} // namespace qk
