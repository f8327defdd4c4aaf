#pragma once
// A register's layout as data: one row per field in file order, each naming
// the member that holds the value, how it is written, and from which layout
// version or period it exists. One routine turns any register into its line.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "sped/common/TXTClass.h"

namespace qk::sped {

enum class Kind {
    Txt,   // FormatTextField
    Int,   // FormatIntegerField
    Num,   // FormatNumberField, the file's mask unless the row gives one
    Dec,   // FormatDecimalField
    VNum,  // FormatVariantNumberField
    VDec,  // FormatVariantDecimalField
    Date,  // FormatDateField, ddmmyyyy
    Code,  // an enumeration through its conversion, then as Txt
    Lit,   // a constant text
};

// What decides whether a field is in a line: the layout version (its order
// in the version list) and the period of the file.
struct LineContext {
    int version = 0;
    DateTime DT_INI;
    DateTime DT_FIN;
    bool profileD = false;  // the entity's profile is the fourth one
};

using Gate = bool (*)(const LineContext&);

template <class R>
struct FieldRow {
    using Value = std::variant<std::monostate, std::string R::*, std::int64_t R::*, int R::*, double R::*, Money R::*,
                               DateTime R::*, SpedVariant R::*, std::string (*)(const R&)>;

    std::string_view name;
    Kind kind;
    Value value = {};
    int size = 0;
    int decimals = 0;
    bool nullable = false;  // written empty at zero, an empty text or a zero date
    Gate gate = nullptr;    // null: in every version and period
    std::string_view text = {};  // Lit's text, or Num's own mask
};

namespace detail {

template <class R>
std::string TextOf(const R& r, const typename FieldRow<R>::Value& value) {
    if (auto m = std::get_if<std::string R::*>(&value)) return r.**m;
    if (auto f = std::get_if<std::string (*)(const R&)>(&value)) return (*f)(r);
    if (auto m = std::get_if<int R::*>(&value)) return std::to_string(r.**m);
    if (auto m = std::get_if<std::int64_t R::*>(&value)) return std::to_string(r.**m);
    return {};
}

template <class R>
std::int64_t IntegerOf(const R& r, const typename FieldRow<R>::Value& value) {
    if (auto m = std::get_if<int R::*>(&value)) return r.**m;
    if (auto m = std::get_if<std::int64_t R::*>(&value)) return r.**m;
    return 0;
}

// A variant taken by its numeric value, an absent one as zero.
inline Money NumberOf(const SpedVariant& value) {
    if (auto m = std::get_if<Money>(&value)) return *m;
    if (auto d = std::get_if<double>(&value)) return Money::FromDouble(*d, RoundMode::HalfEven);
    if (auto i = std::get_if<std::int64_t>(&value)) return Money::FromInt(*i);
    if (std::holds_alternative<std::monostate>(value)) return Money();
    throw EQkTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
}

}  // namespace detail

// The register line of `r`: its code, then each field the context admits.
template <class R>
std::string BuildLine(TQkTXTClass& w, std::string_view code, const R& r,
                      std::span<const FieldRow<std::type_identity_t<R>>> rows, const LineContext& context) {
    struct FieldScope {
        TQkTXTClass& w;
        ~FieldScope() { w.ClearCurrentField(); }
    } scope{w};
    std::string line = w.FormatTextField(std::string(code), 0, false);
    for (const FieldRow<R>& f : rows) {
        if (f.gate != nullptr && !f.gate(context)) continue;
        w.SetCurrentField(code, f.name);
        const std::size_t before = line.size();
        switch (f.kind) {
            case Kind::Lit: line += w.FormatTextField(std::string(f.text), 0, false); break;
            case Kind::Txt:
            case Kind::Code: line += w.FormatTextField(detail::TextOf(r, f.value), f.size, f.nullable); break;
            case Kind::Int: line += w.FormatIntegerField(detail::IntegerOf(r, f.value), f.size, f.nullable); break;
            case Kind::Num:
            case Kind::Dec:
                if (auto m = std::get_if<Money R::*>(&f.value))
                    line += f.kind == Kind::Num
                                ? w.FormatNumberField(r.**m, f.size, f.decimals, f.nullable, '0', std::string(f.text))
                                : w.FormatDecimalField(r.**m, f.decimals, f.nullable);
                else if (auto d = std::get_if<double R::*>(&f.value))
                    line += f.kind == Kind::Num
                                ? w.FormatNumberField(r.**d, f.size, f.decimals, f.nullable, '0', std::string(f.text))
                                : w.FormatDecimalField(r.**d, f.decimals, f.nullable);
                else if (auto v = std::get_if<SpedVariant R::*>(&f.value))
                    line += f.kind == Kind::Num ? w.FormatNumberField(detail::NumberOf(r.**v), f.size, f.decimals,
                                                                      f.nullable, '0', std::string(f.text))
                                                : w.FormatDecimalField(detail::NumberOf(r.**v), f.decimals, f.nullable);
                else if (auto i = std::get_if<int R::*>(&f.value))
                    line += w.FormatNumberField(Money::FromInt(r.**i), f.size, f.decimals, f.nullable, '0',
                                                std::string(f.text));
                break;
            case Kind::VNum:
            case Kind::VDec:
                if (auto m = std::get_if<SpedVariant R::*>(&f.value))
                    line += f.kind == Kind::VNum
                                ? w.FormatVariantNumberField(r.**m, f.size, f.decimals, '0', std::string(f.text))
                                : w.FormatVariantDecimalField(r.**m, f.decimals);
                break;
            case Kind::Date:
                if (auto m = std::get_if<DateTime R::*>(&f.value))
                    line += w.FormatDateField(r.**m, "ddmmyyyy", f.nullable);
                break;
        }
        // every formatter writes at least the delimiter: nothing means the
        // row names a member of another kind
        if (line.size() == before)
            throw EQkSPEDException("Registro " + std::string(code) + ", campo " + std::string(f.name) +
                                   ": o tipo do valor não confere com o leiaute");
    }
    return line;
}

}  // namespace qk::sped
