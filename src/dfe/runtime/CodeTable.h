#pragma once
// Code tables of the fiscal layouts: every coded field is an enumeration whose
// codes (and, where the prints need one, descriptions) are declared once as a
// constexpr array of rows; both directions of the conversion are derived here.
//
// Rules shared by every table:
// - reading ignores letter case, compares the whole text, and the last
//   matching row wins; an unlisted code gives the value of the FIRST row with
//   the flag false;
// - writing takes the code of the last row holding the value; a value without
//   a row writes the empty text.
// A row may carry a `read` member when the code it reads differs from the one
// it writes.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Strings.h"

namespace qk::codes {

template <class E>
struct Code {
    E value;
    std::string_view code;
};

template <class E>
struct DescribedCode {
    E value;
    std::string_view code;
    std::string_view description;
};

template <class Row>
using ValueOf = decltype(Row::value);

template <class Row>
constexpr std::string_view ReadCodeOf(const Row& row) {
    if constexpr (requires { row.read; })
        return row.read;
    else
        return row.code;
}

// Any column of the last row holding the value; `missing` when none holds it.
template <class Row, class T>
constexpr T Column(ValueOf<Row> value, std::span<const Row> table, T Row::*column, T missing = T{}) {
    T result = missing;
    for (const Row& row : table)
        if (row.value == value) result = row.*column;
    return result;
}

template <class Row, std::size_t N, class T>
constexpr T Column(ValueOf<Row> value, const std::array<Row, N>& table, T Row::*column, T missing = T{}) {
    return Column(value, std::span<const Row>(table), column, missing);
}

template <class Row, std::size_t N>
std::string EnumToStr(ValueOf<Row> value, const std::array<Row, N>& table) {
    return std::string(Column(value, table, &Row::code));
}

// An empty table reads every code as the value-initialised value.
template <class Row>
ValueOf<Row> StrToEnum(bool& ok, std::string_view text, std::span<const Row> table) {
    const Row* hit = nullptr;
    // Codes are ASCII: only a text of the same length can match one.
    for (const Row& row : table) {
        const std::string_view code = ReadCodeOf(row);
        if (code.size() == text.size() && qk::SameText(text, code)) hit = &row;
    }
    ok = hit != nullptr;
    if (hit) return hit->value;
    return table.empty() ? ValueOf<Row>{} : table.front().value;
}

template <class Row, std::size_t N>
ValueOf<Row> StrToEnum(bool& ok, std::string_view text, const std::array<Row, N>& table) {
    return StrToEnum(ok, text, std::span<const Row>(table));
}

// The code at the value's ordinal: for tables with exactly one row per value.
template <class Row, std::size_t N>
std::string EnumToStrByIndex(ValueOf<Row> value, const std::array<Row, N>& table) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? std::string(table[index].code) : std::string();
}

template <class Row, std::size_t N>
std::string DescriptionOf(ValueOf<Row> value, const std::array<Row, N>& table) {
    return std::string(Column(value, table, &Row::description));
}

// A code and its description, as a list of codes shows them.
struct CodeText {
    std::string_view code;
    std::string_view description;
};

// The rows of a table that carry a description, in the table's order: the
// published list of the codes, without the program's own values.
template <class Row, std::size_t N>
std::vector<CodeText> DescribedRows(const std::array<Row, N>& table) {
    std::vector<CodeText> rows;
    for (const Row& row : table)
        if (!row.description.empty()) rows.push_back({row.code, row.description});
    return rows;
}

// The description of a code of a list; "" for a code it does not hold.
inline std::string_view DescriptionOfCode(std::span<const CodeText> list, std::string_view code) {
    for (const CodeText& row : list)
        if (row.code == code) return row.description;
    return {};
}

// Described rows for an enumeration whose values follow its codes one for one.
template <class E, std::size_t N>
constexpr std::array<DescribedCode<E>, N> SequentialDescribed(const std::array<CodeText, N>& codes) {
    std::array<DescribedCode<E>, N> rows{};
    for (std::size_t i = 0; i < N; ++i) rows[i] = {static_cast<E>(i), codes[i].code, codes[i].description};
    return rows;
}

// Rows for an enumeration whose values follow its codes one for one.
template <class E, std::size_t N>
constexpr std::array<Code<E>, N> Sequential(const std::array<std::string_view, N>& codes) {
    std::array<Code<E>, N> rows{};
    for (std::size_t i = 0; i < N; ++i) rows[i] = {static_cast<E>(i), codes[i]};
    return rows;
}

}  // namespace qk::codes

// One converter pair over one table: `FROM##ToStr`-style names are spelled out
// by the caller so that every public name stays greppable in the header.
#define QK_CODE_PAIR(ToStrName, StrToName, Enum, table)                                      \
    std::string ToStrName(Enum value) { return ::qk::codes::EnumToStr(value, table); }         \
    Enum StrToName(bool& ok, std::string_view code) { return ::qk::codes::StrToEnum(ok, code, table); }
