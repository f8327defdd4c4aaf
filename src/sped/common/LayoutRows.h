/*
 * Builds the FieldRow entries of a register's table at compile time, one helper per kind, and
 * supplies gates that switch a field by the period's first day. BuildLine later reads the rows in
 * table order, so the order of the calls in a table is the order of the fields in the line.
 */
#pragma once
// Short forms of the layout rows, so that a register's table reads as its
// published layout: name, kind, places. Members of a base register (the
// shared layouts) are taken as the derived register's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "sped/common/Layout.h"

namespace qk::sped {

// R is the register the table describes, and M the class that declares the member, either R itself
// or a base of it.
template <class R>
struct Rows {
    using Row = FieldRow<R>;

    // The cast turns a base's member pointer into one of R, the exact type that FieldRow's variant
    // holds.
    template <class M>
    static constexpr Row Txt(std::string_view n, std::string M::*m, int size = 0, bool nullable = false,
                             Gate gate = nullptr) {
        return {n, Kind::Txt, static_cast<std::string R::*>(m), size, 0, nullable, gate};
    }
    template <class M>
    static constexpr Row Int(std::string_view n, int M::*m, int size = 0, bool nullable = false, Gate gate = nullptr) {
        return {n, Kind::Int, static_cast<int R::*>(m), size, 0, nullable, gate};
    }
    // Overload for 64-bit counters. The member's type picks it, and BuildLine widens both sorts to
    // 64 bits.
    template <class M>
    static constexpr Row Int(std::string_view n, std::int64_t M::*m, int size = 0, bool nullable = false,
                             Gate gate = nullptr) {
        return {n, Kind::Int, static_cast<std::int64_t R::*>(m), size, 0, nullable, gate};
    }
    // An amount of two places under the file's mask.
    template <class M>
    static constexpr Row Amt(std::string_view n, Money M::*m, bool nullable = false, Gate gate = nullptr,
                             int size = 0) {
        return {n, Kind::Num, static_cast<Money R::*>(m), size, 2, nullable, gate};
    }
    // T has to be a type BuildLine accepts for a number: Money, double, SpedVariant or int. A text
    // member would compile here and throw when the line is built. An empty mask leaves the file's
    // own in force.
    template <class M, class T>
    static constexpr Row Num(std::string_view n, T M::*m, int decimals, bool nullable = false, Gate gate = nullptr,
                             std::string_view mask = {}) {
        return {n, Kind::Num, static_cast<T R::*>(m), 0, decimals, nullable, gate, mask};
    }
    template <class M, class T>
    static constexpr Row Dec(std::string_view n, T M::*m, int decimals, bool nullable = false, Gate gate = nullptr) {
        return {n, Kind::Dec, static_cast<T R::*>(m), 0, decimals, nullable, gate};
    }
    // Takes no nullable flag or gate: the variant formatters are not given the flag, and the field
    // is in every line.
    template <class M>
    static constexpr Row VNum(std::string_view n, SpedVariant M::*m, int decimals, int size = 0) {
        return {n, Kind::VNum, static_cast<SpedVariant R::*>(m), size, decimals};
    }
    template <class M>
    static constexpr Row VDec(std::string_view n, SpedVariant M::*m, int decimals) {
        return {n, Kind::VDec, static_cast<SpedVariant R::*>(m), 0, decimals};
    }
    // A date, empty when there is none.
    template <class M>
    static constexpr Row Date(std::string_view n, DateTime M::*m, bool nullable = true, Gate gate = nullptr) {
        return {n, Kind::Date, static_cast<DateTime R::*>(m), 0, 0, nullable, gate};
    }
    // The function gets the whole register and returns the text to write. It must be a plain
    // function or a lambda without captures, as the row keeps just a pointer.
    static constexpr Row Code(std::string_view n, std::string (*f)(const R&), bool nullable = false,
                              Gate gate = nullptr) {
        return {n, Kind::Code, f, 0, 0, nullable, gate};
    }
    // The row keeps a view of the text and does not copy it, so pass a string literal or something
    // that lives as long as the table.
    static constexpr Row Lit(std::string_view n, std::string_view text, Gate gate = nullptr) {
        return {n, Kind::Lit, {}, 0, 0, false, gate, text};
    }
};

namespace detail {
// Works on a copy of the row. Variant amounts (VNum, VDec) and the other kinds pass through
// unchanged.
template <class R>
constexpr FieldRow<R> NullableAmount(FieldRow<R> row) {
    if (row.kind == Kind::Num || row.kind == Kind::Dec) row.nullable = true;
    return row;
}
// Expands to one initialiser per row, for three rows {row 0, row 1, row 2}, so the new table can
// itself be constexpr.
template <class R, std::size_t N, std::size_t... I>
constexpr std::array<FieldRow<R>, N> NullableAmounts(const FieldRow<R> (&rows)[N], std::index_sequence<I...>) {
    return {NullableAmount(rows[I])...};
}
}  // namespace detail

// The same layout with every amount written empty at zero.
template <class R, std::size_t N>
constexpr std::array<FieldRow<R>, N> NullableAmounts(const FieldRow<R> (&rows)[N]) {
    return detail::NullableAmounts(rows, std::make_index_sequence<N>());
}

// Gates on the period's first day.
template <int Y, int M, int D>
bool StartsFrom(const LineContext& c) {
    // The date is a template argument because a Gate is a bare function pointer and cannot carry
    // data. StartsFrom<2020, 1, 1> admits a period starting on 1 January 2020 and refuses one
    // starting on 31 December 2019.
    return c.DT_INI >= DateTime::FromDate(Y, M, D);
}
// The opposite of StartsFrom for the same date: two rows gated by the pair put exactly one of them
// in the line, which suits a field whose form changed that day.
template <int Y, int M, int D>
bool StartsBefore(const LineContext& c) {
    return c.DT_INI < DateTime::FromDate(Y, M, D);
}

}  // namespace qk::sped
