#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace qk {

// A calendar date and time of day to the millisecond (years 1 to 9999), or the empty
// value. The empty value is what a NULL date column or an unfilled date field holds;
// it compares equal only to itself and below every real date, and formats as "".
class DateTime {
public:
    DateTime() = default; // empty

    static DateTime Now();   // local time of the machine
    static DateTime Today(); // Now() without the time
    // Raise std::invalid_argument for an impossible date or time.
    static DateTime FromDate(int y, int m, int d);
    static DateTime FromDateTime(int y, int m, int d, int h, int n, int s, int ms = 0);
    static bool IsValidDate(int y, int m, int d);
    static bool IsValidTime(int h, int n, int s, int ms = 0);
    static bool IsLeapYear(int y);
    static int DaysInMonth(int y, int m);

    // Days since 1899-12-30 with the time as the fraction of a day, the stored form of
    // older rows. Before that day the integer part is negative and the fraction still
    // counts forward from midnight (-1.25 is 1899-12-29 06:00), as those rows hold it.
    // 0 is 1899-12-30 00:00, not the empty value.
    double ToSerial() const;
    static DateTime FromSerial(double serial);

    bool IsEmpty() const { return empty_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int MilliSecond() const;
    int DayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    int DayOfYear() const; // 1..366
    int DaysInMonth() const;

    DateTime Date() const; // the same day at 00:00
    DateTime AddDays(int days) const;
    // Same day of the month in the target month, or its last day when shorter
    // (31 Jan + 1 month = 28/29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }
    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddMilliSeconds(int64_t ms) const;

    // Milliseconds since 0001-01-01 00:00 (0 for the empty value).
    int64_t Ticks() const { return ms_; }

    // "yyyy-mm-ddThh:nn:ss" ("" when empty).
    std::string ToIso() const;

    bool operator==(const DateTime& o) const { return empty_ == o.empty_ && ms_ == o.ms_; }
    std::strong_ordering operator<=>(const DateTime& o) const;

private:
    DateTime(int64_t ms) : ms_(ms), empty_(false) {}
    void Split(int& y, int& m, int& d) const;
    int64_t ms_ = 0;
    bool empty_ = true;
};

// Whole days between two moments, whatever their order (2024-01-02 00:00 and
// 2024-01-01 12:00 are 0 days apart). An empty operand raises std::invalid_argument.
int64_t DaysBetween(const DateTime& a, const DateTime& b);

// Working days are Monday to Friday; no holiday calendar is kept.
bool IsWorkingDay(const DateTime& dt);
// The same moment when it falls on a working day, else moved forward to Monday.
DateTime NextWorkingDay(const DateTime& dt);
// Each step adds one day and then moves forward over the weekend; n <= 0 gives dt.
DateTime AddWorkingDays(const DateTime& dt, int n);
// The working days d with from < d <= to, counted by calendar date; 0 when `to` is
// not after `from`.
int64_t WorkingDaysBetween(const DateTime& from, const DateTime& to);

} // namespace qk
