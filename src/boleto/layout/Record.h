#pragma once
// A fixed-width record declared as rows: each field names its position, size,
// kind and where its value comes from (writing) or goes to (reading). One
// routine writes a record from its rows and one reads a line with them.

#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qk::boleto::layout {

enum class Kind {
    Constant,    // the row's constant text, blank-filled
    Blanks,      // blanks
    Number,      // digits, zero-filled on the left; too long is refused
    NumberRight, // text zero-filled on the right and cut (the bank asks for it)
    Text,        // text blank-filled on the right and cut at the width
    Date6,       // ddmmyy; the empty date is zeros
    Date8,       // ddmmyyyy; the empty date is zeros
    Amount,      // amount with `decimals` implied decimals, zero-filled; too long is refused
};

// Writing reads values from W; reading writes them into R.
template <class W, class R = W>
struct Field {
    std::string_view name;
    int pos = 0; // 1-based
    int size = 0;
    Kind kind = Kind::Blanks;
    std::string_view constant{};
    int decimals = 2;
    std::string (*text)(const W&) = nullptr;
    Money (*amount)(const W&) = nullptr;
    DateTime (*date)(const W&) = nullptr;
    void (*readText)(R&, const std::string&) = nullptr;
    void (*readAmount)(R&, Money) = nullptr;
    void (*readDate)(R&, DateTime) = nullptr;
};

template <class W, class R = W>
struct Record {
    std::string_view name;
    int length = 400;
    std::span<const Field<W, R>> fields;
    bool upper = true; // letters a to z upper-cased
};

// A value that does not fit its field, named by record and field.
class FieldTooLong : public std::runtime_error {
public:
    FieldTooLong(std::string_view record, std::string_view field, int size, std::string_view value);
};

// A return line that does not hold its record.
class MalformedLine : public std::runtime_error {
public:
    MalformedLine(int lineNumber, std::string_view why);
};

// A return file: at least a header and a trailer, and every line before the
// trailer as long as its record; else MalformedLine with the first bad line.
void RequireRecords(std::span<const std::string> lines, int length);

namespace detail {
std::string Fit(std::string_view record, std::string_view field, Kind kind, int size, std::string_view value);
std::string FormatAmount(std::string_view record, std::string_view field, int size, int decimals, Money v);
std::string FormatDate(Kind kind, DateTime d);
Money ParseAmount(std::string_view raw, int decimals, int lineNumber, std::string_view field);
DateTime ParseDate(Kind kind, std::string_view raw);
std::string UpperLetters(std::string_view s);
std::string_view Cut(std::string_view line, int pos, int size);
// A trimmed text of digits as a number, else the fallback.
int64_t NumberOr(std::string_view s, int64_t fallback);
std::string RowGap(std::string_view record, std::string_view field, int pos, int expected);
} // namespace detail

template <class W, class R>
std::string WriteRecord(const Record<W, R>& rec, const W& source) {
    std::string out;
    out.reserve(rec.length + 16);
    int at = 1;
    for (const auto& f : rec.fields) {
        // rows must tile the record: a gap or an overlap is a fault of the layout itself
        if (f.pos != at) throw std::logic_error(detail::RowGap(rec.name, f.name, f.pos, at));
        at += f.size;
        switch (f.kind) {
        case Kind::Constant:
            out += detail::Fit(rec.name, f.name, Kind::Text, f.size, f.constant);
            break;
        case Kind::Blanks:
            out.append(f.size, ' ');
            break;
        case Kind::Number:
        case Kind::NumberRight:
        case Kind::Text:
            out += detail::Fit(rec.name, f.name, f.kind, f.size, f.text ? f.text(source) : std::string());
            break;
        case Kind::Date6:
        case Kind::Date8:
            out += detail::FormatDate(f.kind, f.date ? f.date(source) : DateTime());
            break;
        case Kind::Amount:
            out += detail::FormatAmount(rec.name, f.name, f.size, f.decimals, f.amount ? f.amount(source) : Money());
            break;
        }
    }
    if (at != rec.length + 1) throw std::logic_error(detail::RowGap(rec.name, "fim", at, rec.length + 1));
    return rec.upper ? detail::UpperLetters(out) : out;
}

// Reads one line (without its line break). A line shorter than the record raises
// MalformedLine with its number; so does an amount that is not digits.
template <class W, class R>
void ReadRecord(const Record<W, R>& rec, std::string_view line, int lineNumber, R& target) {
    if (static_cast<int>(line.size()) < rec.length)
        throw MalformedLine(lineNumber, "tem " + std::to_string(line.size()) + " caracteres, o registro tem " +
                                            std::to_string(rec.length));
    for (const auto& f : rec.fields) {
        std::string_view raw = detail::Cut(line, f.pos, f.size);
        if (f.readText) f.readText(target, std::string(raw));
        if (f.readAmount) f.readAmount(target, detail::ParseAmount(raw, f.decimals, lineNumber, f.name));
        if (f.readDate) f.readDate(target, detail::ParseDate(f.kind, raw));
    }
}

} // namespace qk::boleto::layout
