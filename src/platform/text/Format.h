#pragma once

#include "platform/text/DateTime.h"
#include "platform/text/Decimal.h"
#include "platform/text/Money.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qk {

// Number and date texts of the program. They never consult the machine's locale: the
// decimal separator is always ",", the thousands separator ".", the date separator "/"
// and the time separator ":", as the program sets them for the whole process.

// --- Number masks -------------------------------------------------------------------
// The mask language of the program's display formats:
//   0        a digit, always written
//   #        a digit, written only when significant
//   .        the place of the decimal separator (the first one counts)
//   ,        anywhere in the mask: group the integer part by thousands
//   E+ E-    scientific notation (E+00: exponent always signed; E-00: sign only when
//            negative); the zeros after it give the least count of exponent digits
//   "x" 'x'  literal text; any other character is copied as it stands
//   ;        sections: positive;negative;zero. The negative section is written
//            without a minus sign of its own; the zero section is used when the value
//            rounds to zero. An empty or missing section falls back to the first.
// The value is rounded half away from zero on its exact decimal digits (the shortest
// text of the double): FormatFloat("0.00", 1.005) is "1,01". A value that rounds to
// zero never gets a minus sign. An empty mask writes FloatToStr(v).
std::string FormatFloat(std::string_view mask, double v);
std::string FormatFloat(std::string_view mask, Money v);
std::string FormatFloat(std::string_view mask, const DecimalNumber& v);

// Fixed decimals, half away from zero, no grouping, "-" for negatives, never "-0":
// FormatDecimal(1234.5, 2) = "1234.50" (files and XML); FormatDecimalComma uses ",".
// decimals below 0 count as 0.
std::string FormatDecimal(double v, int decimals);
std::string FormatDecimal(Money v, int decimals);
std::string FormatDecimalComma(double v, int decimals);
std::string FormatDecimalComma(Money v, int decimals);

// IntToStr(-12) = "-12".
std::string IntToStr(int64_t v);
// The general number text: up to 15 significant digits, "," as decimal separator,
// trailing zeros dropped (1.5 -> "1,5", 2 -> "2", 0.1+0.2 -> "0,3"); very large or
// very small magnitudes in scientific form (1E20, 1,5E-7).
std::string FloatToStr(double v);

// --- Number parsing -----------------------------------------------------------------
// Accepted, with blanks around and an optional sign: "1234,56" and "1234.56" (either
// mark as the decimal separator) and "1.234,56". When both marks appear, "," is the
// decimal separator and each "." must separate groups of three digits before it
// ("1,234.56" is refused); several "." without "," are thousands separators
// ("1.234.567"); a single "." alone is the decimal point ("1.234" is one point two
// three four). An exponent ("1,5E3") is accepted when there is no thousands separator.
bool ParseDecimalText(std::string_view text, DecimalNumber& out);
double ParseDecimal(std::string_view text); // raises std::invalid_argument
bool TryParseDecimal(std::string_view text, double& out);
int64_t ParseInt(std::string_view text); // digits with an optional sign and blanks around
bool TryParseInt(std::string_view text, int64_t& out);

// --- Dates --------------------------------------------------------------------------
// The date-time patterns (letters in either case):
//   d dd            day without/with leading zero; ddd dddd short/long day name;
//                   ddddd the short date (dd/mm/yyyy); dddddd the long date
//   m mm            month; mmm mmmm short/long month name. Right after an h or hh,
//                   m and mm are minutes
//   yy yyyy         two/four-digit year
//   h hh n nn s ss  hour, minute, second without/with leading zero
//   z zzz           milliseconds without/with leading zeros
//   am/pm a/p ampm  12-hour clock with its marker (AM/PM, A/P)
//   t tt            short (hh:nn) and long (hh:nn:ss) time; c = ddddd and, when the
//                   time is not midnight, " " + tt
//   /  :            the date and time separators ("/" and ":")
//   "x" 'x'         literal text; other characters are copied
// The empty DateTime formats as "" whatever the pattern.
std::string FormatDateTime(std::string_view pattern, const DateTime& dt);

// "dd/mm/yyyy" (day and month of one or two digits; a two-digit year below 50 is
// 20yy, otherwise 19yy), optionally followed by a blank and "hh:nn" or "hh:nn:ss".
// Raises std::invalid_argument "'<text>' não é uma data válida".
DateTime ParseDate(std::string_view text);
bool TryParseDate(std::string_view text, DateTime& out);
// "yyyy-mm-dd", optionally "T" (or a blank) and "hh:nn[:ss[.fff]]", optionally "Z" or
// an offset "-03:00"/"-0300". The clock time is kept as written; the offset is only
// reported through offsetMinutes (when given). Raises std::invalid_argument.
DateTime ParseIsoDateTime(std::string_view text, int* offsetMinutes = nullptr);
bool TryParseIsoDateTime(std::string_view text, DateTime& out, int* offsetMinutes = nullptr);

// Month and day names of the program (1 = January; 1 = Sunday); "" out of range.
std::string_view LongMonthName(int m);  // "Janeiro" .. "Dezembro"
std::string_view ShortMonthName(int m); // "Jan" .. "Dez"
std::string_view LongDayName(int d);    // "domingo" .. "sábado"
std::string_view ShortDayName(int d);   // "dom" .. "sáb"

} // namespace qk
