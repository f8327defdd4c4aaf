/*
 * Converts single values to and from the fixed-width fields of a record; the AppendRecord and
 * ReadRecord templates choose among these functions by the row's kind. Writing appends straight to
 * the caller's string and refuses a value with a FieldError subclass. Reading starts from the
 * bytes the bank wrote, cuts first and converts to UTF-8 afterwards, and refuses a line with
 * MalformedLine. An unreadable date is not refused: it becomes the empty date.
 */
#include "boleto/layout/Record.h"

#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>

namespace qk::boleto::layout {

// The value is copied into the message, so the views passed in need not outlive the exception.
FieldTooLong::FieldTooLong(std::string_view record, std::string_view field, int size, std::string_view value)
    : FieldError("O campo " + std::string(field) + " do registro " + std::string(record) + " não cabe em " +
                 std::to_string(size) + " posições: " + std::string(value)) {}

FieldNotDigits::FieldNotDigits(std::string_view record, std::string_view field, std::string_view value)
    : FieldError("O campo " + std::string(field) + " do registro " + std::string(record) + " aceita só dígitos: " +
                 std::string(value)) {}

FieldNotExact::FieldNotExact(std::string_view record, std::string_view field, int size, std::string_view value)
    : FieldError("O campo " + std::string(field) + " do registro " + std::string(record) + " deve ter " +
                 std::to_string(size) + " dígitos: " + std::string(value)) {}

MalformedLine::MalformedLine(int lineNumber, std::string_view why) : MalformedLine(lineNumber, {}, why) {}

// Builds the message again from the stored line number and reason, so the file's name lands inside
// the sentence and not in front of a finished one.
MalformedLine::MalformedLine(const MalformedLine& line, std::string_view file)
    : MalformedLine(line.line_, file, line.why_) {}

MalformedLine::MalformedLine(int lineNumber, std::string_view file, std::string_view why)
    : std::runtime_error("Linha " + std::to_string(lineNumber) + " do arquivo de retorno " +
                         (file.empty() ? "" : std::string(file) + " ") + "inválida: " + std::string(why)),
      line_(lineNumber),
      why_(why) {}

// The count comes first, and the number reported is that of the first line lacking: 1 for an empty
// file, 2 for a file with one line.
void RequireRecords(std::span<const std::string_view> lines, int length) {
    if (lines.size() < 2) throw MalformedLine(static_cast<int>(lines.size()) + 1, "falta o trailer");
    for (size_t i = 0; i < lines.size(); ++i)
        if (static_cast<int>(lines[i].size()) != length)
            throw MalformedLine(static_cast<int>(i) + 1, detail::LengthWhy(lines[i].size(), length));
}

namespace detail {

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass for
// ASCII.
bool IsAsciiOnly(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

namespace {
// U+00C0 to U+00FF as plain letters; a blank for ÷ (×, Þ, ß and þ are spelt out below).
constexpr std::string_view kLatin1Plain = "AAAAAAACEEEEIIII" "DNOOOOO OUUUUY S" "aaaaaaaceeeeiiii" "dnooooo ouuuuy y";
// The index is cp - 0xC0, from 0 to 63, so the table needs exactly 64 places. For é, 0xE9 - 0xC0 =
// 41, which holds 'e'.
static_assert(kLatin1Plain.size() == 64);

// `plain` may hold two letters, so a converted text can have more characters than its source;
// widths are therefore applied after conversion.
struct PlainOf {
    char32_t cp;
    std::string_view plain;
};
// Letters spelt in two (Þ, ß), the times sign, letters of CP1252 outside Latin-1, the ordinals, and the
// dashes and quotes a plain file writes as such.
constexpr PlainOf kPlain[] = {
    {0xDE, "TH"},  {0xFE, "th"},  {0xDF, "SS"},  {0xD7, "X"},
    {0x160, "S"},  {0x161, "s"},  {0x17D, "Z"},  {0x17E, "z"},  {0x178, "Y"},  {0x152, "OE"}, {0x153, "oe"},
    {0xAA, "a"},   {0xBA, "o"},   {0x2013, "-"}, {0x2014, "-"}, {0x2018, "'"}, {0x2019, "'"}, {0x201C, "\""},
    {0x201D, "\""},
};

// A remittance text in the file's bytes: letters without their accents, as the
// banks ask; other signs in CP1252 (a '?' where it has none) or, in a file
// without accents, as blanks; control characters (C1 too) as blanks.
std::string TextoDoArquivo(std::string_view s, TextBytes bytes) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t start = pos;
        char32_t cp = 0;
        // A malformed sequence becomes one blank. NextUtf8 has to move `pos` on even when it
        // returns false, or this loop would not end.
        if (!NextUtf8(s, pos, cp)) {
            out += ' ';
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const auto* p = std::find_if(std::begin(kPlain), std::end(kPlain),
                                                [cp](const PlainOf& x) { return x.cp == cp; });
                   p != std::end(kPlain)) {
            // This table is searched before the ranges below, which would otherwise turn × into a
            // blank and, in a CP1252 file, keep ª as a sign.
            out += p->plain;
        } else if (cp >= 0xC0 && cp <= 0xFF) {
            out += kLatin1Plain[cp - 0xC0];
        } else if (cp >= 0xA0 && bytes == TextBytes::Cp1252) {
            // Passes on just the bytes of this one character. C1 controls, 0x80 to 0x9F, miss this
            // branch and end as blanks.
            out += Utf8ToCp1252(s.substr(start, pos - start));
        } else {
            out += ' ';
        }
    }
    return out;
}

void BlankControls(std::string& s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
}
// True for an empty text, so an empty Number or NumberRight field is written as all zeros.
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

// Digits are checked before anything is appended, so a refused number leaves `out` as it was.
// Texts are not refused for length: they are cut.
void AppendFit(std::string& out, std::string_view record, std::string_view field, Kind kind, int size,
               std::string_view value, TextBytes bytes) {
    const size_t width = static_cast<size_t>(size);
    // the three kinds of digits are neighbours, one comparison on the way of every field
    if (kind == Kind::Number || kind == Kind::NumberRight || kind == Kind::Exact) {
        if (!AllDigits(value)) throw FieldNotDigits(record, field, value);
        if (value.size() > width || (kind == Kind::Exact && value.size() != width)) {
            if (kind == Kind::Exact) throw FieldNotExact(record, field, size, value);
            throw FieldTooLong(record, field, size, value);
        }
        // In five places "123" becomes "00123" as Number and "12300" as NumberRight; Exact needs
        // no filling, since its length already equals the width.
        if (kind == Kind::Number) out.append(width - value.size(), '0');
        out.append(value);
        if (kind == Kind::NumberRight) out.append(width - value.size(), '0');
        return;
    }
    // Marks where this field begins, so the passes below leave earlier fields alone.
    const size_t start = out.size();
    const bool ascii = IsAsciiOnly(value); // the common case, without decoding
    if (ascii || bytes != TextBytes::Utf8) {
        // one byte a character once converted: the width is counted in bytes
        std::string converted;
        if (!ascii) converted = TextoDoArquivo(value, bytes);
        const std::string_view text = ascii ? value : std::string_view(converted);
        const std::string_view cut = text.substr(0, std::min(text.size(), width));
        out.append(cut);
        out.append(width - cut.size(), ' ');
    } else {
        // Here the width counts characters, so "São" fills three places although it takes four
        // bytes, and a cut cannot split a letter.
        out.append(Utf8Length(value) > size ? Utf8Copy(value, 1, size) : PadRight(value, size, ' '));
    }
    // a line break inside a name would split the record in two
    for (size_t i = start; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 0x20 || out[i] == 0x7F) out[i] = ' ';
    // the banks read a file's texts in capitals
    if (bytes != TextBytes::Utf8) UpperLettersFrom(out, start);
}

std::string Fit(std::string_view record, std::string_view field, Kind kind, int size, std::string_view value) {
    std::string out;
    AppendFit(out, record, field, kind, size, value);
    return out;
}

// Raw amounts carry four decimals, so with two decimals 123.45 goes from 1234500 to 12345, and a
// size of 13 gives "0000000012345". A negative amount is refused as too long, since the field has
// no place for a sign.
void AppendAmount(std::string& out, std::string_view record, std::string_view field, int size, int decimals, Money v) {
    if (v.IsNegative()) throw FieldTooLong(record, field, size, FormatDecimal(v, decimals));
    // Rounding first means the divisions drop only zeros: 1.005 is rounded to 1.00 and written as
    // 100.
    int64_t scaled = v.Round(decimals, RoundMode::HalfEven).Raw();
    for (int i = decimals; i < 4; ++i) scaled /= 10;
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    // Digits come out lowest first, so the buffer fills from its end; the do loop still yields one
    // digit for zero.
    do {
        *--p = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled != 0);
    const size_t n = static_cast<size_t>(end - p);
    if (n > static_cast<size_t>(size)) throw FieldTooLong(record, field, size, std::string_view(p, n));
    out.append(static_cast<size_t>(size) - n, '0');
    out.append(p, n);
}

std::string FormatAmount(std::string_view record, std::string_view field, int size, int decimals, Money v) {
    std::string out;
    AppendAmount(out, record, field, size, decimals, v);
    return out;
}

void AppendDate(std::string& out, Kind kind, DateTime d) {
    const bool six = kind == Kind::Date6;
    if (d.IsEmpty()) {
        out.append(six ? 6 : 8, '0');
        return;
    }
    auto two = [&out](int v) {
        out += static_cast<char>('0' + v / 10 % 10);
        out += static_cast<char>('0' + v % 10);
    };
    const int year = d.Year();
    two(d.Day());
    two(d.Month());
    // For 5 March 2025, Date8 gives "05032025" and Date6 "050325".
    if (!six) two(year / 100);
    two(year % 100);
}

// The inverse of AppendAmount: with two decimals "12345" is scaled back to raw 1234500. A blank
// field is zero, while other text raises MalformedLine unless `unreadableZero` turns it into zero
// too.
Money ParseAmount(std::string_view raw, int decimals, int lineNumber, std::string_view field, bool unreadableZero) {
    const std::string t = Trim(raw);
    if (t.empty()) return Money();
    if (!IsDigits(t) || t.size() > 18) {
        if (unreadableZero) return Money();
        throw MalformedLine(lineNumber, "o campo " + std::string(field) + " não é um valor: " + TextOf(t));
    }
    int64_t v = ParseInt(t);
    for (int i = decimals; i < 4; ++i) v *= 10;
    return Money::FromRaw(v);
}

// A CP1252 letter may take two bytes in UTF-8, so positions in the line no longer hold in the
// result.
std::string TextOf(std::string_view raw) {
    std::string out = IsAsciiOnly(raw) ? std::string(raw) : Cp1252ToUtf8(raw);
    BlankControls(out);
    return out;
}

// Left unconverted so that the byte offsets given to CodigoEm still hold.
std::string BytesOf(std::string_view raw) {
    std::string out(raw);
    BlankControls(out);
    return out;
}

// Without this check a control byte in a date would pass unnoticed, because ParseDate answers
// non-digits with the empty date.
void RequireNoControl(std::string_view raw, int lineNumber, std::string_view field) {
    for (char c : raw)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw MalformedLine(lineNumber, "o campo " + std::string(field) + " tem um caractere de controle");
}

std::string LengthWhy(size_t bytes, int length) {
    return "tem " + std::to_string(bytes) + " bytes, o registro tem " + std::to_string(length);
}

// Blanks, zeros and impossible days such as 31 February give the empty date. `raw` is expected at
// its full six or eight digits.
DateTime ParseDate(Kind kind, std::string_view raw) {
    if (!IsDigits(raw) || ParseInt(raw) < 1) return DateTime();
    const int d = static_cast<int>(ParseInt(raw.substr(0, 2)));
    const int m = static_cast<int>(ParseInt(raw.substr(2, 2)));
    int y = static_cast<int>(ParseInt(raw.substr(4)));
    if (kind == Kind::Date6) {
        // two-digit years fall within fifty years of today
        const int now = DateTime::Today().Year();
        // The window runs from 49 years back to 50 ahead. Read in 2025, "75" stays 2075 and "76"
        // becomes 1976; read in 2060, "10" becomes 2110.
        y += (now / 100) * 100;
        if (y > now + 50) y -= 100;
        else if (y <= now - 50) y += 100;
    }
    if (!DateTime::IsValidDate(y, m, d)) return DateTime();
    return DateTime::FromDate(y, m, d);
}

std::string UpperLetters(std::string_view s) {
    std::string out(s);
    UpperLettersFrom(out, 0);
    return out;
}

std::string TextoSemAcentos(std::string_view s) { return TextoDoArquivo(s, TextBytes::Plain); }

// Bytes of accented letters are above 0x7F and stay as they are, so this works on UTF-8 and CP1252
// alike.
void UpperLettersFrom(std::string& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
}

// At most 18 digits are accepted, which fit in int64_t; blanks, signs or longer texts give the
// fallback.
int64_t NumberOr(std::string_view s, int64_t fallback) {
    int64_t v = 0;
    const std::string t = Trim(s);
    return (!t.empty() && IsDigits(t) && t.size() < 19 && TryParseInt(t, v)) ? v : fallback;
}

std::string RowGap(std::string_view record, std::string_view field, int pos, int expected) {
    return "registro " + std::string(record) + ", campo " + std::string(field) + ": posição " + std::to_string(pos) +
           ", esperada " + std::to_string(expected);
}

// `pos` counts from 1. A field starting past the end is empty, where substr could throw, and one
// running over the end is shortened.
std::string_view Cut(std::string_view line, int pos, int size) {
    if (pos - 1 >= static_cast<int>(line.size())) return {};
    return line.substr(pos - 1, size);
}
std::string CutText(std::string_view line, int pos, int size) { return TextOf(Cut(line, pos, size)); }

} // namespace detail

// Offsets count bytes from 0: in "0345", `at` 2 gives "45" and `at` 4 gives an empty text.
std::string CodigoEm(std::string_view codigos, size_t at, size_t size) {
    return at >= codigos.size() ? std::string() : detail::TextOf(codigos.substr(at, size));
}

} // namespace qk::boleto::layout
