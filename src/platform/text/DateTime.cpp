/*
 * Turns calendar dates and times into one count of milliseconds from 0001-01-01 and back, and does
 * date arithmetic on that count. FromDateTime and FromSerial check their input before building a
 * value, and the arithmetic methods check the result's range, so ms_ stays within 0..MaxMs and
 * plain division and remainder can cut it into days and clock parts. Calendar parts go through
 * Split and CivilFromDays, while the clock parts read ms_ directly. The empty value is a separate
 * flag beside a zero count, so code that needs a real date calls RequireFilled first, which
 * throws. The working-day functions at the end are built on the public methods.
 */
#include "platform/text/DateTime.h"

#include "platform/text/Strings.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace qk {

namespace {

constexpr int64_t MsPerDay = 86400000;

// Days from 0001-01-01 of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int y, int m, int d)
{
    // Counts the year from March, so that the leap day is the last day of its year and needs no
    // special case. January and February therefore belong to the year before: 0001-01-01 becomes
    // year 0, day 306, and 306 - 306 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306; // 0000-03-01 based, shifted to 0001-01-01
}

// Works out to 0. It has to stay above SerialEpochDays and MaxMs, which use it, because constants
// of one file are initialised in the order they are written.
const int64_t Epoch0001 = DaysFromCivil(1, 1, 1);

void CivilFromDays(int64_t z, int& y, int& m, int& d)
{
    // Undoes the shift made by DaysFromCivil, then takes off whole 400-year eras of 146097 days.
    // Day 0 becomes 306, which gives month index 10 counted from March, hence January, and the
    // year is raised by one again.
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const int64_t SerialEpochDays = DaysFromCivil(1899, 12, 30) - Epoch0001;
// The last millisecond of 9999-12-31, so the upper bound is inclusive.
const int64_t MaxMs = (DaysFromCivil(9999, 12, 31) - Epoch0001 + 1) * MsPerDay - 1;

void RequireFilled(const DateTime& dt)
{
    if (dt.IsEmpty())
        throw std::invalid_argument("Data não informada");
}

std::string Two(int v)
{
    return PadLeft(std::to_string(v), 2, '0');
}

} // namespace

bool DateTime::IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return 0;
    return days[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0);
}

bool DateTime::IsValidDate(int y, int m, int d)
{
    // The month is tested before DaysInMonth is called; that function answers 0 for a bad month,
    // so no day would pass either way.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

bool DateTime::IsValidTime(int h, int n, int s, int ms)
{
    return h >= 0 && h < 24 && n >= 0 && n < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

DateTime DateTime::FromDate(int y, int m, int d)
{
    return FromDateTime(y, m, d, 0, 0, 0, 0);
}

DateTime DateTime::FromDateTime(int y, int m, int d, int h, int n, int s, int ms)
{
    if (!IsValidDate(y, m, d))
        throw std::invalid_argument("Data inválida: " + Two(d) + "/" + Two(m) + "/" + std::to_string(y));
    if (!IsValidTime(h, n, s, ms))
        throw std::invalid_argument("Hora inválida: " + Two(h) + ":" + Two(n) + ":" + Two(s));
    int64_t days = DaysFromCivil(y, m, d) - Epoch0001;
    return DateTime(days * MsPerDay + ((h * 60 + n) * 60 + s) * 1000LL + ms);
}

DateTime DateTime::Now()
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    // A clock set before 1970 gives a negative remainder, which IsValidTime would refuse.
    if (ms < 0)
        ms += 1000;
    // localtime_r may report second 60 for a leap second; it is held at 59 because IsValidTime
    // accepts only 0 to 59.
    return FromDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec > 59 ? 59 : tm.tm_sec, ms);
}

DateTime DateTime::Today()
{
    return Now().Date();
}

double DateTime::ToSerial() const
{
    RequireFilled(*this);
    // The day number is signed but the time is a plain fraction, so before the epoch the fraction
    // is subtracted to move away from zero: 1899-12-29 06:00 is day -1 with 0.25, written -1.25.
    int64_t day = ms_ / MsPerDay - SerialEpochDays;
    double frac = static_cast<double>(ms_ % MsPerDay) / MsPerDay;
    return day >= 0 ? day + frac : day - frac;
}

DateTime DateTime::FromSerial(double serial)
{
    if (!std::isfinite(serial))
        throw std::invalid_argument("Data inválida");
    double whole = std::trunc(serial);
    // Bounds the day before it is cast and multiplied, so that neither step can overflow. The
    // limit is loose at the upper end; the test on the total below is the exact one.
    if (whole < -static_cast<double>(SerialEpochDays) || whole > static_cast<double>(MaxMs / MsPerDay))
        throw std::invalid_argument("Data inválida");
    double frac = std::fabs(serial - whole);
    // Rounding to the millisecond can yield a full 86400000, which simply carries into the next
    // day when added to the total.
    int64_t ms = std::llround(frac * MsPerDay);
    int64_t days = static_cast<int64_t>(whole);
    int64_t total = (days + SerialEpochDays) * MsPerDay + ms;
    if (total < 0 || total > MaxMs)
        throw std::invalid_argument("Data inválida");
    return DateTime(total);
}

void DateTime::Split(int& y, int& m, int& d) const
{
    RequireFilled(*this);
    CivilFromDays(ms_ / MsPerDay + Epoch0001, y, m, d);
}

int DateTime::Year() const { int y, m, d; Split(y, m, d); return y; }
int DateTime::Month() const { int y, m, d; Split(y, m, d); return m; }
int DateTime::Day() const { int y, m, d; Split(y, m, d); return d; }
int DateTime::Hour() const { RequireFilled(*this); return static_cast<int>(ms_ % MsPerDay / 3600000); }
int DateTime::Minute() const { RequireFilled(*this); return static_cast<int>(ms_ % 3600000 / 60000); }
int DateTime::Second() const { RequireFilled(*this); return static_cast<int>(ms_ % 60000 / 1000); }
int DateTime::MilliSecond() const { RequireFilled(*this); return static_cast<int>(ms_ % 1000); }

int DateTime::DayOfWeek() const
{
    RequireFilled(*this);
    // 0001-01-01 was a Monday.
    return static_cast<int>((ms_ / MsPerDay + 1) % 7) + 1;
}

int DateTime::DayOfYear() const
{
    int y, m, d;
    Split(y, m, d);
    return static_cast<int>(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1)) + 1;
}

int DateTime::DaysInMonth() const
{
    int y, m, d;
    Split(y, m, d);
    return DaysInMonth(y, m);
}

DateTime DateTime::Date() const
{
    RequireFilled(*this);
    return DateTime(ms_ - ms_ % MsPerDay);
}

DateTime DateTime::AddMilliSeconds(int64_t ms) const
{
    RequireFilled(*this);
    // Limits the step itself first, so that the sum below cannot overflow int64_t.
    if (ms > MaxMs || ms < -MaxMs)
        throw std::invalid_argument("Data fora do intervalo permitido");
    int64_t total = ms_ + ms;
    if (total < 0 || total > MaxMs)
        throw std::invalid_argument("Data fora do intervalo permitido");
    return DateTime(total);
}

DateTime DateTime::AddSeconds(int64_t seconds) const
{
    // Tested before the multiplication by 1000, which could otherwise overflow and slip past the
    // check in AddMilliSeconds.
    if (seconds > MaxMs / 1000 || seconds < -MaxMs / 1000)
        throw std::invalid_argument("Data fora do intervalo permitido");
    return AddMilliSeconds(seconds * 1000);
}

DateTime DateTime::AddDays(int days) const
{
    return AddMilliSeconds(static_cast<int64_t>(days) * MsPerDay);
}

DateTime DateTime::AddMonths(int months) const
{
    int y, m, d;
    Split(y, m, d);
    // Months are counted from year 0 with January as 0. For 2024-01-31 plus 1 this is 2024 * 12 +
    // 0 + 1 = 24289, which splits into year 2024 and month 2, and the day is cut from 31 to 29. A
    // negative index gives a year below 1 and is refused before the month is used.
    int64_t idx = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    int ny = static_cast<int>(idx / 12), nm = static_cast<int>(idx % 12) + 1;
    if (ny < 1 || ny > 9999)
        throw std::invalid_argument("Data fora do intervalo permitido");
    int nd = std::min(d, DaysInMonth(ny, nm));
    return DateTime((DaysFromCivil(ny, nm, nd) - Epoch0001) * MsPerDay + ms_ % MsPerDay);
}

std::string DateTime::ToIso() const
{
    // Tested before Split, which throws for the empty value. Milliseconds are not written.
    if (empty_)
        return {};
    int y, m, d;
    Split(y, m, d);
    return PadLeft(std::to_string(y), 4, '0') + "-" + Two(m) + "-" + Two(d) + "T" + Two(Hour()) + ":" + Two(Minute()) + ":" + Two(Second());
}

std::strong_ordering DateTime::operator<=>(const DateTime& o) const
{
    if (empty_ || o.empty_)
        return o.empty_ <=> empty_; // empty sorts first
    return ms_ <=> o.ms_;
}

int64_t DaysBetween(const DateTime& a, const DateTime& b)
{
    RequireFilled(a);
    RequireFilled(b);
    int64_t diff = a.Ticks() - b.Ticks();
    return (diff < 0 ? -diff : diff) / MsPerDay;
}

bool IsWorkingDay(const DateTime& dt)
{
    int dow = dt.DayOfWeek();
    return dow != 1 && dow != 7;
}

DateTime NextWorkingDay(const DateTime& dt)
{
    DateTime d = dt;
    while (!IsWorkingDay(d))
        d = d.AddDays(1);
    return d;
}

DateTime AddWorkingDays(const DateTime& dt, int n)
{
    // Friday plus 1 goes to Saturday and on to Monday; Saturday plus 1 goes to Sunday and also
    // ends on Monday. With n <= 0 a weekend date is returned as it is.
    DateTime d = dt;
    for (int i = 0; i < n; ++i)
        d = NextWorkingDay(d.AddDays(1));
    return d;
}

int64_t WorkingDaysBetween(const DateTime& from, const DateTime& to)
{
    RequireFilled(from);
    RequireFilled(to);
    // Counts the days after `from` up to and including `to` as a difference of two running totals.
    // From Friday, day 4, to Monday, day 7, the totals are 6 and 5, so the result is 1.
    const int64_t first = from.Ticks() / MsPerDay + 1, last = to.Ticks() / MsPerDay;
    if (last < first)
        return 0;
    // Day 0 (0001-01-01) was a Monday: weekday index 0..6 = Monday..Sunday.
    auto workingUpTo = [](int64_t day) { // working days in 0..day
        int64_t weeks = (day + 1) / 7, rest = (day + 1) % 7;
        return weeks * 5 + (rest < 5 ? rest : 5);
    };
    return workingUpTo(last) - workingUpTo(first - 1);
}

} // namespace qk
