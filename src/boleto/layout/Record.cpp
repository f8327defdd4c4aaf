#include "boleto/layout/Record.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>

namespace qk::boleto::layout {

FieldTooLong::FieldTooLong(std::string_view record, std::string_view field, int size, std::string_view value)
    : std::runtime_error("O campo " + std::string(field) + " do registro " + std::string(record) +
                         " não cabe em " + std::to_string(size) + " posições: " + std::string(value)) {}

MalformedLine::MalformedLine(int lineNumber, std::string_view why)
    : std::runtime_error("Linha " + std::to_string(lineNumber) + " do arquivo de retorno inválida: " +
                         std::string(why)) {}

void RequireRecords(std::span<const std::string> lines, int length) {
    if (lines.size() < 2) throw MalformedLine(static_cast<int>(lines.size()) + 1, "falta o trailer");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const int n = Utf8Length(lines[i]);
        if (n < length)
            throw MalformedLine(static_cast<int>(i) + 1, "tem " + std::to_string(n) + " caracteres, o registro tem " +
                                                             std::to_string(length));
    }
}

namespace detail {

namespace {
bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
} // namespace

std::string Fit(std::string_view record, std::string_view field, Kind kind, int size, std::string_view value) {
    if (Ascii(value)) { // the common case, without decoding
        const int n = static_cast<int>(value.size());
        if (kind == Kind::Number && n > size) throw FieldTooLong(record, field, size, value);
        std::string out;
        out.reserve(size);
        const char fill = kind == Kind::Text ? ' ' : '0';
        if (kind == Kind::Number) out.append(size - n, '0');
        out.append(value.substr(0, std::min(n, size)));
        if (kind != Kind::Number) out.append(size - static_cast<int>(out.size()), fill);
        return out;
    }
    const int len = Utf8Length(value);
    switch (kind) {
    case Kind::Number:
        if (len > size) throw FieldTooLong(record, field, size, value);
        return PadLeft(value, size, '0');
    case Kind::NumberRight:
        return len > size ? Utf8Copy(value, 1, size) : PadRight(value, size, '0');
    default:
        return len > size ? Utf8Copy(value, 1, size) : PadRight(value, size, ' ');
    }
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

Money ParseAmount(std::string_view raw, int decimals, int lineNumber, std::string_view field) {
    const std::string t = Trim(raw);
    if (t.empty()) return Money();
    if (!IsDigits(t)) throw MalformedLine(lineNumber, "o campo " + std::string(field) + " não é um valor: " + t);
    int64_t v = ParseInt(t);
    for (int i = decimals; i < 4; ++i) v *= 10;
    return Money::FromRaw(v);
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
