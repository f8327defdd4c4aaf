#include "boleto/layout/Record.h"

#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>

namespace qk::boleto::layout {

FieldTooLong::FieldTooLong(std::string_view record, std::string_view field, int size, std::string_view value)
    : FieldError("O campo " + std::string(field) + " do registro " + std::string(record) + " não cabe em " +
                 std::to_string(size) + " posições: " + std::string(value)) {}

FieldNotDigits::FieldNotDigits(std::string_view record, std::string_view field, std::string_view value)
    : FieldError("O campo " + std::string(field) + " do registro " + std::string(record) + " aceita só dígitos: " +
                 std::string(value)) {}

MalformedLine::MalformedLine(int lineNumber, std::string_view why)
    : std::runtime_error("Linha " + std::to_string(lineNumber) + " do arquivo de retorno inválida: " +
                         std::string(why)) {}

void RequireRecords(std::span<const std::string_view> lines, int length) {
    if (lines.size() < 2) throw MalformedLine(static_cast<int>(lines.size()) + 1, "falta o trailer");
    for (size_t i = 0; i < lines.size(); ++i)
        if (static_cast<int>(lines[i].size()) != length)
            throw MalformedLine(static_cast<int>(i) + 1, detail::LengthWhy(lines[i].size(), length));
}

namespace detail {

namespace {
bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
void BlankControls(std::string& s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
}
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

std::string Fit(std::string_view record, std::string_view field, Kind kind, int size, std::string_view value) {
    if (kind == Kind::Number || kind == Kind::NumberRight) {
        if (!AllDigits(value)) throw FieldNotDigits(record, field, value);
        const int n = static_cast<int>(value.size());
        if (n > size) throw FieldTooLong(record, field, size, value);
        std::string out;
        out.reserve(size);
        if (kind == Kind::Number) out.append(size - n, '0');
        out.append(value);
        if (kind == Kind::NumberRight) out.append(size - n, '0');
        return out;
    }
    std::string out;
    if (Ascii(value)) { // the common case, without decoding
        const int n = static_cast<int>(value.size());
        out.reserve(size);
        out.append(value.substr(0, std::min(n, size)));
        out.append(size - static_cast<int>(out.size()), ' ');
    } else {
        out = Utf8Length(value) > size ? Utf8Copy(value, 1, size) : PadRight(value, size, ' ');
    }
    // a line break inside a name would split the record in two
    BlankControls(out);
    return out;
}

std::string FormatAmount(std::string_view record, std::string_view field, int size, int decimals, Money v) {
    if (v.IsNegative()) throw FieldTooLong(record, field, size, FormatDecimal(v, decimals));
    int64_t scaled = v.Round(decimals, RoundMode::HalfEven).Raw();
    for (int i = decimals; i < 4; ++i) scaled /= 10;
    const std::string digits = std::to_string(scaled);
    if (static_cast<int>(digits.size()) > size) throw FieldTooLong(record, field, size, digits);
    return PadLeft(digits, size, '0');
}

std::string FormatDate(Kind kind, DateTime d) {
    const int size = kind == Kind::Date6 ? 6 : 8;
    if (d.IsEmpty()) return std::string(size, '0');
    return FormatDateTime(kind == Kind::Date6 ? "ddmmyy" : "ddmmyyyy", d);
}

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

std::string TextOf(std::string_view raw) {
    std::string out = Ascii(raw) ? std::string(raw) : Cp1252ToUtf8(raw);
    BlankControls(out);
    return out;
}

void RequireNoControl(std::string_view raw, int lineNumber, std::string_view field) {
    for (char c : raw)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw MalformedLine(lineNumber, "o campo " + std::string(field) + " tem um caractere de controle");
}

std::string LengthWhy(size_t bytes, int length) {
    return "tem " + std::to_string(bytes) + " bytes, o registro tem " + std::to_string(length);
}

DateTime ParseDate(Kind kind, std::string_view raw) {
    if (!IsDigits(raw) || ParseInt(raw) < 1) return DateTime();
    const int d = static_cast<int>(ParseInt(raw.substr(0, 2)));
    const int m = static_cast<int>(ParseInt(raw.substr(2, 2)));
    int y = static_cast<int>(ParseInt(raw.substr(4)));
    if (kind == Kind::Date6) {
        // two-digit years fall within fifty years of today
        const int now = DateTime::Today().Year();
        y += (now / 100) * 100;
        if (y > now + 50) y -= 100;
        else if (y <= now - 50) y += 100;
    }
    if (!DateTime::IsValidDate(y, m, d)) return DateTime();
    return DateTime::FromDate(y, m, d);
}

std::string UpperLetters(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int64_t NumberOr(std::string_view s, int64_t fallback) {
    int64_t v = 0;
    const std::string t = Trim(s);
    return (!t.empty() && IsDigits(t) && t.size() < 19 && TryParseInt(t, v)) ? v : fallback;
}

std::string RowGap(std::string_view record, std::string_view field, int pos, int expected) {
    return "registro " + std::string(record) + ", campo " + std::string(field) + ": posição " + std::to_string(pos) +
           ", esperada " + std::to_string(expected);
}

std::string_view Cut(std::string_view line, int pos, int size) {
    if (pos - 1 >= static_cast<int>(line.size())) return {};
    return line.substr(pos - 1, size);
}

} // namespace detail
} // namespace qk::boleto::layout
