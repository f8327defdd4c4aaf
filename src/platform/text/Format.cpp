/*
 * Writes numbers and dates by mask and reads them back from typed or ISO text, with Brazilian
 * separators and names. A masked number is split into sections, scanned for its placeholders,
 * rounded as a DecimalNumber and then written by ApplySection, which walks the mask a second time.
 * Dates go through AppendDateTime, which calls itself for letters that stand for a whole pattern.
 * On the reading side the TryParse functions return false and leave their result untouched on bad
 * text, and the Parse functions wrap them through ParseOrThrow. Quoted parts of masks and patterns
 * are recognised in one place, QuotedAt.
 */
#include "platform/text/Format.h"

#include "platform/text/Parsing.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace qk {

// ------------------------------------------------------------------------ names

namespace {

constexpr std::array<std::string_view, 12> LongMonths = {
    "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
    "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
constexpr std::array<std::string_view, 12> ShortMonths = {
    "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
constexpr std::array<std::string_view, 7> LongDays = {
    "domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado"};
constexpr std::array<std::string_view, 7> ShortDays = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

constexpr char DecimalSeparator = ',';
constexpr char ThousandSeparator = '.';
// These four are patterns in their own right, which AppendDateTime expands for its composite
// letters. None of them contains such a letter again.
constexpr std::string_view ShortDateFormat = "dd/mm/yyyy";
constexpr std::string_view LongDateFormat = "dddd, d 'de' mmmm 'de' yyyy";
constexpr std::string_view ShortTimeFormat = "hh:nn";
constexpr std::string_view LongTimeFormat = "hh:nn:ss";

template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int i)
{
    // Numbers start at 1, as DateTime::Month and DayOfWeek return them; outside the range the name
    // is empty.
    return i >= 1 && i <= static_cast<int>(N) ? names[static_cast<size_t>(i - 1)] : std::string_view{};
}

char Upper(char c)
{
    // Changes ASCII letters only, so the bytes of accented UTF-8 characters pass through
    // unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

} // namespace

std::string_view LongMonthName(int m) { return Pick(LongMonths, m); }
std::string_view ShortMonthName(int m) { return Pick(ShortMonths, m); }
std::string_view LongDayName(int d) { return Pick(LongDays, d); }
std::string_view ShortDayName(int d) { return Pick(ShortDays, d); }

// ------------------------------------------------------------------ number masks

namespace {

// What one section of a mask asks for.
struct MaskSection {
    std::string_view text;
    int intCount = 0;     // digit placeholders before the point
    int minInt = 0;       // integer digits always written (from the first '0')
    int fracCount = 0;    // digit placeholders after the point
    int minFrac = 0;      // decimals always written (up to the last '0')
    // Set by a "," outside quotes anywhere before an exponent; its position in the mask does not
    // matter.
    bool thousands = false;
    bool scientific = false;
};

// At an opening quote s[i]: the quoted text, with i moved to the closing quote.
bool QuotedAt(std::string_view s, size_t& i, std::string_view& literal)
{
    const char q = s[i];
    if (q != '"' && q != '\'')
        return false;
    size_t end = s.find(q, i + 1);
    // A quote that is never closed takes the rest of the text. The index then stands at the end,
    // which also ends the caller's loop.
    if (end == std::string_view::npos)
        end = s.size();
    literal = s.substr(i + 1, end - i - 1);
    i = end;
    return true;
}

// Calls f(index, char) for each character outside quotes, and q(literal) for quoted
// text; f returns the index of the last character it consumed.
template <class F, class Q>
void WalkMask(std::string_view s, F f, Q q)
{
    std::string_view literal;
    for (size_t i = 0; i < s.size(); ++i) {
        if (QuotedAt(s, i, literal))
            q(literal);
        else
            i = f(i, s[i]);
    }
}

bool IsExponentAt(std::string_view s, size_t i)
{
    // The sign is required, so a plain "e" in a mask remains an ordinary character.
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// For "#,##0.00" this finds four integer placeholders with the first zero at index 3, so at least
// one integer digit, two decimals that are both always written, and grouping.
MaskSection ScanSection(std::string_view text)
{
    MaskSection m;
    m.text = text;
    bool point = false;
    int firstZero = -1;
    WalkMask(
        text,
        [&](size_t i, char c) {
            // Zeros after the exponent mark give the width of the exponent and must not count as
            // decimals.
            if (m.scientific)
                return i;
            if (c == '0' || c == '#') {
                if (!point) {
                    if (c == '0' && firstZero < 0)
                        firstZero = m.intCount;
                    ++m.intCount;
                } else {
                    ++m.fracCount;
                    if (c == '0')
                        m.minFrac = m.fracCount;
                }
            } else if (c == '.') {
                point = true;
            } else if (c == ',') {
                m.thousands = true;
            } else if (IsExponentAt(text, i)) {
                m.scientific = true;
            }
            return i;
        },
        [](std::string_view) {});
    // From the first "0" on, each placeholder is written even when it is a "#": "#0#" asks for at
    // least two digits.
    m.minInt = firstZero < 0 ? 0 : m.intCount - firstZero;
    return m;
}

// Up to three sections; anything after a third ";" is not used. Kept off the
// heap: every number a file or a print writes goes through here.
struct MaskSections {
    std::array<std::string_view, 3> part;
    size_t count = 0;
    size_t size() const { return count; }
    std::string_view operator[](size_t i) const { return part[i]; }
};

MaskSections SplitSections(std::string_view mask)
{
    MaskSections out;
    size_t start = 0;
    std::string_view literal;
    for (size_t i = 0; i < mask.size() && out.count < 3; ++i) {
        // Jumps over quoted text, so a ";" inside quotes does not split the mask.
        if (QuotedAt(mask, i, literal))
            continue;
        if (mask[i] == ';') {
            out.part[out.count++] = mask.substr(start, i - start);
            start = i + 1;
        }
    }
    // The rest of the mask is the last section, so there is always at least one, and an empty mask
    // gives one empty section.
    if (out.count < 3)
        out.part[out.count++] = mask.substr(std::min(start, mask.size()));
    return out;
}

// Writes one section with the digits already rounded for it.
std::string ApplySection(const MaskSection& m, bool minus, std::string intDigits, std::string frac,
                         int exponentValue)
{
    // Fills up with zeros on the left: 5 under "000" becomes "005".
    if (static_cast<int>(intDigits.size()) < m.minInt)
        intDigits.insert(0, static_cast<size_t>(m.minInt) - intDigits.size(), '0');
    // Drops zeros that only a "#" asked for: with "0.0#" the decimals "50" shrink to "5".
    while (static_cast<int>(frac.size()) > m.minFrac && frac.back() == '0')
        frac.pop_back();

    const int len = static_cast<int>(intDigits.size());
    const bool group = m.thousands && !m.scientific;
    std::string out;
    if (minus)
        out += '-';
    int pos = 0, placeholder = 0, fracPos = 0;
    bool point = false, exponentDone = false;
    auto emitDigit = [&] {
        out += intDigits[static_cast<size_t>(pos++)];
        // Grouping looks at the digits still to come, so it works the same whether a digit comes
        // from a placeholder or from the surplus.
        int rest = len - pos;
        if (group && rest > 0 && rest % 3 == 0)
            out += ThousandSeparator;
    };
    auto emitAllInt = [&] {
        while (pos < len)
            emitDigit();
    };
    std::string_view s = m.text;
    WalkMask(
        s,
        [&](size_t i, char c) -> size_t {
            if (exponentDone && (c == '0' || c == '#'))
                return i;
            if (c == '0' || c == '#') {
                if (!point) {
                    // Digits beyond the number of placeholders are written at the first one, so a
                    // wide number is never cut. Under "#,##0.00" the value 1234567.5 has seven
                    // digits for four places: "1.23" is written here, the placeholders add
                    // "4.567", and the result is "1.234.567,50".
                    if (placeholder == 0)
                        while (len - pos > m.intCount)
                            emitDigit();
                    // With fewer digits than placeholders the leading ones are passed over: a
                    // single digit under "#,##0" is written by the last of the four.
                    if (len - pos >= m.intCount - placeholder && pos < len)
                        emitDigit();
                    ++placeholder;
                } else if (fracPos < static_cast<int>(frac.size())) {
                    out += frac[static_cast<size_t>(fracPos++)];
                }
            } else if (c == '.') {
                if (!point) {
                    point = true;
                    // A mask such as ".00" has no integer placeholder, so the integer digits are
                    // written just before the point.
                    if (m.intCount == 0)
                        emitAllInt();
                    // No separator is left hanging when all the decimals were dropped: 5 under
                    // "0.##" is "5".
                    if (!frac.empty())
                        out += DecimalSeparator;
                }
            } else if (c == ',') {
                // grouping switch, not a character of the output
            } else if (m.scientific && !exponentDone && IsExponentAt(s, i)) {
                exponentDone = true;
                if (!point && m.intCount == 0)
                    emitAllInt();
                // Skips the letter and its sign, then counts the zeros that give the least width
                // of the exponent.
                size_t j = i + 2;
                int width = 0;
                while (j < s.size() && s[j] == '0') {
                    ++width;
                    ++j;
                }
                out += s[i];
                // A minus is written whatever the mask says; a plus only if the mask has one.
                if (exponentValue < 0)
                    out += '-';
                else if (s[i + 1] == '+')
                    out += '+';
                std::string e = std::to_string(exponentValue < 0 ? -exponentValue : exponentValue);
                if (static_cast<int>(e.size()) < width)
                    e.insert(0, static_cast<size_t>(width) - e.size(), '0');
                out += e;
                // The walk adds one to this index, so it goes on with the character after the
                // zeros.
                return j - 1;
            } else {
                out += c;
            }
            return i;
        },
        [&](std::string_view lit) { out += lit; });
    return out;
}

std::string FormatSection(const MaskSection& m, const DecimalNumber& absValue, bool minus)
{
    if (!m.scientific) {
        DecimalNumber r = absValue.Rounded(m.fracCount, RoundMode::HalfAwayFromZero);
        // The sign is decided after rounding, so -0.001 under "0.00" gives "0,00" without a minus.
        return ApplySection(m, minus && !r.IsZero(), r.IntegerDigits(), r.FractionDigits(m.fracCount), 0);
    }
    int intCount = std::max(m.intCount, 1);
    DecimalNumber r = absValue.RoundedSignificant(intCount + m.fracCount);
    int exp = 0;
    if (!r.IsZero()) {
        // Moves the point so that the mask's integer places are filled, and gives the difference
        // to the exponent. 12345 under "0.00E+00" rounds to 123 with exponent 5, which is written
        // "1,23E+04". The rounding has to come first, because a carry changes the exponent: 9.99
        // under "0.0E+00" is "1,0E+01".
        exp = r.exponent - intCount;
        r.exponent = intCount;
    }
    return ApplySection(m, minus && !r.IsZero(), r.IntegerDigits(), r.FractionDigits(m.fracCount), exp);
}

} // namespace

std::string FloatToStr(double v)
{
    // Non-finite values are answered here because FromDouble throws for them.
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    // Fifteen significant digits hide the noise of binary arithmetic: 0.1 + 0.2 is written "0,3".
    DecimalNumber d = DecimalNumber::FromDouble(v).RoundedSignificant(15);
    if (d.IsZero())
        return "0";
    std::string out = d.negative ? "-" : "";
    // Plain notation covers up to 15 integer digits and goes down to 0.0001, which has exponent
    // -3. Beyond that the exponent form is used: 1e15 is "1E15" and 0.00001 is "1E-5".
    if (d.exponent > 15 || d.exponent < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += DecimalSeparator;
            out += d.digits.substr(1);
        }
        out += 'E';
        out += std::to_string(d.exponent - 1);
        return out;
    }
    std::string ip = d.IntegerDigits();
    out += ip.empty() ? "0" : ip;
    int fracCount = static_cast<int>(d.digits.size()) - d.exponent;
    if (fracCount > 0) {
        out += DecimalSeparator;
        out += d.FractionDigits(fracCount);
    }
    return out;
}

std::string FormatFloat(std::string_view mask, const DecimalNumber& v)
{
    const MaskSections sections = SplitSections(mask);
    DecimalNumber absValue = v;
    absValue.negative = false;
    bool negative = v.negative && !v.IsZero();

    MaskSection chosen = ScanSection(sections[0]);
    bool minus = negative;
    // A negative section brings its own sign, so no minus is added: -5 under "0;(0)" is "(5)". If
    // that section is empty, the first one is used with a minus.
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        chosen = ScanSection(sections[1]);
        minus = false;
    }
    // Zero is judged by what would be shown, not by the value: 0.004 under "0.00;;-" rounds to
    // zero and is written with the third section, as "-". A scientific mask rounds to significant
    // digits, which cannot turn a nonzero value into zero.
    bool roundsToZero = chosen.scientific ? absValue.IsZero()
                                          : absValue.Rounded(chosen.fracCount, RoundMode::HalfAwayFromZero).IsZero();
    if (roundsToZero && sections.size() >= 3 && !sections[2].empty())
        return FormatSection(ScanSection(sections[2]), DecimalNumber{}, false);
    return FormatSection(chosen, absValue, minus);
}

std::string FormatFloat(std::string_view mask, double v)
{
    // Both cases leave the mask aside: infinity and NaN have no digits to place, and an empty mask
    // asks for the general form.
    if (!std::isfinite(v))
        return FloatToStr(v);
    if (mask.empty())
        return FloatToStr(v);
    return FormatFloat(mask, DecimalNumber::FromDouble(v));
}

std::string FormatFloat(std::string_view mask, Money v)
{
    if (mask.empty())
        return FloatToStr(v.ToDouble());
    // The mask is applied to the decimal digits directly, without a detour through double.
    return FormatFloat(mask, v.ToDecimal());
}

namespace {

std::string FixedText(const DecimalNumber& v, int decimals, char point)
{
    // A negative count is taken as 0 here, although Rounded itself would round to tens or
    // hundreds.
    if (decimals < 0)
        decimals = 0;
    DecimalNumber r = v.Rounded(decimals, RoundMode::HalfAwayFromZero);
    std::string out = r.negative && !r.IsZero() ? "-" : "";
    std::string ip = r.IntegerDigits();
    out += ip.empty() ? "0" : ip;
    if (decimals > 0) {
        out += point;
        out += r.FractionDigits(decimals);
    }
    return out;
}

DecimalNumber FiniteDecimal(double v)
{
    // The fixed forms raise for infinity and NaN, where FormatFloat writes them as words.
    if (!std::isfinite(v))
        throw std::invalid_argument("Valor numérico inválido (infinito ou indefinido)");
    return DecimalNumber::FromDouble(v);
}

} // namespace

std::string FormatDecimal(double v, int decimals) { return FixedText(FiniteDecimal(v), decimals, '.'); }
std::string FormatDecimal(Money v, int decimals) { return FixedText(v.ToDecimal(), decimals, '.'); }
std::string FormatDecimalComma(double v, int decimals) { return FixedText(FiniteDecimal(v), decimals, ','); }
std::string FormatDecimalComma(Money v, int decimals) { return FixedText(v.ToDecimal(), decimals, ','); }

std::string IntToStr(int64_t v)
{
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// ---------------------------------------------------------------- number parsing

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Checks that the "." in an integer part separate groups of three digits.
bool ValidGroups(std::string_view ip)
{
    size_t start = 0;
    bool first = true;
    while (true) {
        size_t dot = ip.find('.', start);
        std::string_view group = ip.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The first group has one to three digits and the later ones exactly three: "1.234.567"
        // passes, "12.34" and ".123" do not.
        if (first ? (group.empty() || group.size() > 3) : group.size() != 3)
            return false;
        first = false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

} // namespace

// Rewrites the text into the form DecimalNumber::FromText reads. A comma is the decimal mark, and
// the dots before it are grouping; without a comma a single dot is the decimal mark and several
// are grouping. So "1.234,5" is 1234.5, "1.234" is 1.234 and "1.234.567" is 1234567.
bool ParseDecimalText(std::string_view text, DecimalNumber& out)
{
    std::string_view s = TrimView(text);
    std::string canon;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        canon += s[i++];
    std::string_view body = s.substr(i);
    size_t expPos = body.find_first_of("eE");
    std::string_view exponent;
    if (expPos != std::string_view::npos) {
        exponent = body.substr(expPos);
        body = body.substr(0, expPos);
    }
    if (body.empty())
        return false;
    for (char c : body)
        if (!IsDigit(c) && c != '.' && c != ',')
            return false;
    size_t commas = std::count(body.begin(), body.end(), ',');
    size_t dots = std::count(body.begin(), body.end(), '.');
    std::string_view ip = body, fp;
    bool hasPoint = false;
    if (commas > 1)
        return false;
    if (commas == 1) {
        size_t c = body.find(',');
        ip = body.substr(0, c);
        fp = body.substr(c + 1);
        hasPoint = true;
        // Grouping after the decimal comma is refused, and with it texts like "1,234.56".
        if (fp.find('.') != std::string_view::npos)
            return false;
        if (dots > 0 && !ValidGroups(ip))
            return false;
    } else if (dots == 1) {
        size_t c = body.find('.');
        ip = body.substr(0, c);
        fp = body.substr(c + 1);
        hasPoint = true;
        // This dot has been used as the decimal mark; clearing the count keeps "1.5e3" from being
        // refused below as a grouped number with an exponent.
        dots = 0;
    } else if (dots > 1 && !ValidGroups(ip)) {
        return false;
    }
    if (dots > 0 && !exponent.empty())
        return false;
    for (char c : ip)
        if (c != '.')
            canon += c;
    if (hasPoint) {
        canon += '.';
        canon += fp;
    }
    // Refuses a lone "," or "."; a text with digits on just one side, such as "12,", goes on.
    if (ip.find_first_not_of('.') == std::string_view::npos && fp.empty())
        return false; // no digit at all
    canon += exponent;
    return DecimalNumber::FromText(canon, out);
}

bool TryParseDecimal(std::string_view text, double& out)
{
    DecimalNumber d;
    if (!ParseDecimalText(text, d))
        return false;
    double v = d.ToDouble();
    if (!std::isfinite(v))
        return false;
    out = v;
    return true;
}

double ParseDecimal(std::string_view text)
{
    return ParseOrThrow<double>(text, [](std::string_view t, double& v) { return TryParseDecimal(t, v); }, NotAFloat);
}

bool TryParseInt(std::string_view text, int64_t& out)
{
    std::string_view s = TrimView(text);
    // from_chars reads a minus but not a plus, so the plus is taken off here. What follows it must
    // not be a minus, or "+-5" would pass as -5.
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-')
            return false;
    }
    if (s.empty() || (s[0] == '-' && s.size() == 1))
        return false;
    int64_t v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The first test catches overflow, the second leftovers such as the "a" in "12a".
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size())
        return false;
    out = v;
    return true;
}

int64_t ParseInt(std::string_view text)
{
    return ParseOrThrow<int64_t>(text, TryParseInt, NotAnInteger);
}

// ------------------------------------------------------------------- date texts

namespace {

std::string Pad(int v, int width)
{
    return PadLeft(std::to_string(v), width, '0');
}

// Length of the run of one letter, ignoring case; it tells forms such as "d", "dd" and "dddd"
// apart.
size_t CountSame(std::string_view p, size_t i)
{
    char u = Upper(p[i]);
    size_t n = 1;
    while (i + n < p.size() && Upper(p[i + n]) == u)
        ++n;
    return n;
}

bool StartsWithNoCase(std::string_view s, size_t i, std::string_view what)
{
    if (s.size() - i < what.size())
        return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (Upper(s[i + k]) != Upper(what[k]))
            return false;
    return true;
}

// Looks through the whole pattern in advance, because the hour usually stands before the mark that
// switches it to twelve hours. Quoted text does not count.
bool HasAmPm(std::string_view p)
{
    bool found = false;
    WalkMask(
        p,
        [&](size_t i, char) {
            if (StartsWithNoCase(p, i, "am/pm") || StartsWithNoCase(p, i, "a/p") || StartsWithNoCase(p, i, "ampm"))
                found = true;
            return i;
        },
        [](std::string_view) {});
    return found;
}

void AppendDateTime(std::string& out, std::string_view p, const DateTime& dt, int depth)
{
    // Expansions run one level below the caller's pattern; the limit guarantees that the recursion
    // ends.
    if (depth > 2)
        return;
    const bool twelve = HasAmPm(p);
    char last = 0;
    std::string_view literal;
    for (size_t i = 0; i < p.size(); ++i) {
        if (QuotedAt(p, i, literal)) {
            out.append(literal);
            continue;
        }
        const char c = p[i];
        char u = Upper(c);
        // Whatever is not an ASCII letter is copied as it is, including the bytes of accented
        // characters.
        if (u < 'A' || u > 'Z') {
            if (c == '/')
                out += '/';
            else if (c == ':')
                out += ':';
            else
                out += c;
            continue;
        }
        size_t n = CountSame(p, i);
        // An "m" run means minutes when the last letter run was the hour, so "hh:mm" and "dd/mm"
        // both work. Separators and quoted text do not change `last`.
        if (u == 'M' && last == 'H')
            u = 'N';
        last = u;
        switch (u) {
        case 'Y':
            // Up to two letters give the last two digits of the year, more give four.
            out += n <= 2 ? Pad(dt.Year() % 100, 2) : Pad(dt.Year(), 4);
            break;
        case 'M':
            if (n <= 2)
                out += Pad(dt.Month(), static_cast<int>(n));
            else
                out += n == 3 ? ShortMonthName(dt.Month()) : LongMonthName(dt.Month());
            break;
        case 'D':
            if (n <= 2)
                out += Pad(dt.Day(), static_cast<int>(n));
            else if (n == 3)
                out += ShortDayName(dt.DayOfWeek());
            else if (n == 4)
                out += LongDayName(dt.DayOfWeek());
            else
                AppendDateTime(out, n == 5 ? ShortDateFormat : LongDateFormat, dt, depth + 1);
            break;
        case 'H': {
            int h = dt.Hour();
            if (twelve) {
                // Hour 0 and hour 12 are both shown as 12, and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += Pad(h, n >= 2 ? 2 : 1);
            break;
        }
        case 'N':
            out += Pad(dt.Minute(), n >= 2 ? 2 : 1);
            break;
        case 'S':
            out += Pad(dt.Second(), n >= 2 ? 2 : 1);
            break;
        case 'Z':
            out += Pad(dt.MilliSecond(), n >= 3 ? 3 : static_cast<int>(n));
            break;
        case 'T':
            AppendDateTime(out, n == 1 ? ShortTimeFormat : LongTimeFormat, dt, depth + 1);
            break;
        case 'C':
            AppendDateTime(out, ShortDateFormat, dt, depth + 1);
            // The time is left out at exactly midnight, so a pure date is shown without one.
            if (dt.Hour() || dt.Minute() || dt.Second() || dt.MilliSecond()) {
                out += ' ';
                AppendDateTime(out, LongTimeFormat, dt, depth + 1);
            }
            // Handles one letter at a time, so a second "c" writes the value again.
            n = 1;
            break;
        case 'A': {
            bool pm = dt.Hour() >= 12;
            if (StartsWithNoCase(p, i, "am/pm")) {
                out += pm ? "PM" : "AM";
                // Here n is the length of the mark just matched, not of a run of equal letters; a
                // lone "a" is copied as text.
                n = 5;
            } else if (StartsWithNoCase(p, i, "a/p")) {
                out += pm ? "P" : "A";
                n = 3;
            } else if (StartsWithNoCase(p, i, "ampm")) {
                out += pm ? "PM" : "AM";
                n = 4;
            } else {
                out += c;
                n = 1;
            }
            break;
        }
        default:
            out.append(p.substr(i, n));
            break;
        }
        // Moves to the last character consumed; the loop adds the remaining step.
        i += n - 1;
    }
}

} // namespace

std::string FormatDateTime(std::string_view pattern, const DateTime& dt)
{
    std::string out;
    // Returns before any part is read, since the DateTime getters throw for the empty value.
    if (dt.IsEmpty())
        return out;
    AppendDateTime(out, pattern, dt, 0);
    return out;
}

namespace {

// Reads 1..maxDigits digits at s[i]; false when there is none.
bool ReadNumber(std::string_view s, size_t& i, int maxDigits, int& value, int* digitsRead = nullptr)
{
    int n = 0;
    value = 0;
    // Stopping at maxDigits keeps the value small enough for an int; further digits are left for
    // the caller, whose next step then usually fails on them. digitsRead lets a caller insist on
    // an exact width.
    while (i < s.size() && IsDigit(s[i]) && n < maxDigits) {
        value = value * 10 + (s[i++] - '0');
        ++n;
    }
    if (digitsRead)
        *digitsRead = n;
    return n > 0;
}

bool Expect(std::string_view s, size_t& i, char c)
{
    // On a mismatch the position stays where it was, so callers can also use this to probe for an
    // optional part.
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

// "hh:nn[:ss[.fff]]" at s[i].
bool ReadTime(std::string_view s, size_t& i, int& h, int& n, int& sec, int& ms, bool allowFraction)
{
    sec = ms = 0;
    // Checks the form only; whether hour, minute and second are in range is for the callers to
    // test with IsValidTime.
    if (!ReadNumber(s, i, 2, h) || !Expect(s, i, ':') || !ReadNumber(s, i, 2, n))
        return false;
    if (Expect(s, i, ':')) {
        if (!ReadNumber(s, i, 2, sec))
            return false;
        if (allowFraction && Expect(s, i, '.')) {
            int digits = 0, frac = 0;
            if (!ReadNumber(s, i, 3, frac, &digits))
                return false;
            // Scales a short fraction to milliseconds: ".5" is read as 5 with one digit and
            // becomes 50, then 500.
            while (digits++ < 3)
                frac *= 10;
            ms = frac;
            while (i < s.size() && IsDigit(s[i]))
                ++i; // finer than milliseconds: cut
        }
    }
    return true;
}

} // namespace

bool TryParseDate(std::string_view text, DateTime& out)
{
    std::string_view s = TrimView(text);
    size_t i = 0;
    int d, m, y, yd = 0;
    if (!ReadNumber(s, i, 2, d) || !Expect(s, i, '/') || !ReadNumber(s, i, 2, m) || !Expect(s, i, '/') ||
        !ReadNumber(s, i, 4, y, &yd))
        return false;
    if (yd == 2)
        y += y < 50 ? 2000 : 1900;
    else if (yd != 4)
        return false;
    int h = 0, n = 0, sec = 0, ms = 0;
    if (i < s.size()) {
        // At least one space has to separate the time from the date, and more are skipped.
        // Fractions of a second are not accepted in this form.
        if (!Expect(s, i, ' '))
            return false;
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (!ReadTime(s, i, h, n, sec, ms, false) || i != s.size())
            return false;
    }
    // Tested first, so that FromDateTime cannot throw out of a function that reports failure by
    // returning false.
    if (!DateTime::IsValidDate(y, m, d) || !DateTime::IsValidTime(h, n, sec, ms))
        return false;
    out = DateTime::FromDateTime(y, m, d, h, n, sec, ms);
    return true;
}

DateTime ParseDate(std::string_view text)
{
    return ParseOrThrow<DateTime>(text, TryParseDate, NotADate);
}

// The offset is reported, not applied: `out` holds the date and time exactly as written. "-03:00"
// gives -180 minutes, while "Z" and a text without an offset both give 0. A date alone is read as
// midnight.
bool TryParseIsoDateTime(std::string_view text, DateTime& out, int* offsetMinutes)
{
    std::string_view s = TrimView(text);
    size_t i = 0;
    int y, m, d, yd = 0, md = 0, dd = 0;
    // Year, month and day need their full width here, unlike in TryParseDate, which also takes
    // "1/2/2024".
    if (!ReadNumber(s, i, 4, y, &yd) || yd != 4 || !Expect(s, i, '-') || !ReadNumber(s, i, 2, m, &md) || md != 2 ||
        !Expect(s, i, '-') || !ReadNumber(s, i, 2, d, &dd) || dd != 2)
        return false;
    int h = 0, n = 0, sec = 0, ms = 0, offset = 0;
    if (i < s.size() && (s[i] == 'T' || s[i] == 't' || s[i] == ' ')) {
        ++i;
        if (!ReadTime(s, i, h, n, sec, ms, true))
            return false;
    }
    if (i < s.size()) {
        if (s[i] == 'Z' || s[i] == 'z') {
            ++i;
        } else if (s[i] == '+' || s[i] == '-') {
            int sign = s[i++] == '-' ? -1 : 1;
            int oh = 0, om = 0, ohd = 0;
            if (!ReadNumber(s, i, 2, oh, &ohd) || ohd != 2)
                return false;
            // The result is ignored because the colon is optional: "-0300" reads like "-03:00".
            Expect(s, i, ':');
            if (!ReadNumber(s, i, 2, om) || oh > 23 || om > 59)
                return false;
            offset = sign * (oh * 60 + om);
        }
    }
    if (i != s.size() || !DateTime::IsValidDate(y, m, d) || !DateTime::IsValidTime(h, n, sec, ms))
        return false;
    out = DateTime::FromDateTime(y, m, d, h, n, sec, ms);
    if (offsetMinutes)
        *offsetMinutes = offset;
    return true;
}

DateTime ParseIsoDateTime(std::string_view text, int* offsetMinutes)
{
    return ParseOrThrow<DateTime>(
        text, [offsetMinutes](std::string_view t, DateTime& dt) { return TryParseIsoDateTime(t, dt, offsetMinutes); },
        NotADateTime);
}

} // namespace qk
