/*
 * Converts a database value between the kinds a field can hold. Each As method visits the variant
 * with one lambda per alternative, and the exact match picks the lambda, so a bool does not fall
 * into the integer one. Text is trimmed before it is parsed; for numbers and dates, blank text
 * reads like NULL and unreadable text raises NotAValue. CoerceTo picks the As method that suits a
 * field type and decides first where blank input must become NULL instead of zero.
 */
#include "platform/db/Value.h"

#include <cmath>
#include <stdexcept>

#include "platform/text/Format.h"
#include "platform/text/Parsing.h"
#include "platform/text/Strings.h"

namespace qk::db {

// Boolean, dates, text and Unknown all fall to the default and count as not numeric.
bool IsNumericType(FieldType t) {
    switch (t) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Money: return true;
        default: return false;
    }
}

bool IsDecimalType(FieldType t) { return t == FieldType::Float || t == FieldType::Money; }

// Blob is not text here, although CoerceTo converts it the same way as the three text types.
bool IsTextType(FieldType t) {
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo;
}

bool IsDateType(FieldType t) {
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}

namespace {

// Joins several lambdas into one visitor: the using line brings each call operator into one
// overload set. std::visit needs the same return type from all of them, which is why some lambdas
// below spell out theirs.
template <class... Ts>
struct Overload : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overload(Ts...) -> Overload<Ts...>;

// Being noreturn, it can end a lambda or a catch block that has no return of its own. Callers pass
// the untrimmed text, so the message quotes exactly what was stored.
[[noreturn]] void CannotConvert(const std::string& text, const char* what) {
    throw qk::NotAValue("\"" + text + "\" não é um valor " + what + " válido");
}

// Blank text gives an empty date, not an error. TryParseDate has the first say and ISO is only the
// fallback, so text that both could read takes the meaning of the first.
qk::DateTime ParseDateText(const std::string& s) {
    auto t = qk::Trim(s);
    if (t.empty()) return {};
    qk::DateTime d;
    if (qk::TryParseDate(t, d)) return d;
    try {
        return qk::ParseIsoDateTime(t);
    } catch (const std::exception&) {
        // Whatever the ISO parser raises is replaced, so the caller gets the same kind of error as
        // for a bad number.
        CannotConvert(s, "de data");
    }
}

}  // namespace

int64_t Value::AsInt64() const {
    return std::visit(Overload{
                          [](std::monostate) -> int64_t { return 0; },
                          [](int64_t v) { return v; },
                          [](double v) { return int64_t(std::llround(v)); },
                          [](const qk::Money& v) { return v.Round(0, qk::RoundMode::HalfAwayFromZero).Raw() / 10000; },
                          [](const std::string& v) -> int64_t {
                              auto t = qk::Trim(v);
                              if (t.empty()) return 0;
                              int64_t r = 0;
                              if (!qk::TryParseInt(t, r)) CannotConvert(v, "inteiro");
                              return r;
                          },
                          [](const qk::DateTime& v) { return int64_t(v.ToSerial()); },
                          [](bool v) -> int64_t { return v ? 1 : 0; },
                      },
                      v_);
}

// A date gives its whole serial, fraction included, where AsInt64 cuts it.
double Value::AsDouble() const {
    return std::visit(Overload{
                          [](std::monostate) { return 0.0; },
                          [](int64_t v) { return double(v); },
                          [](double v) { return v; },
                          [](const qk::Money& v) { return v.ToDouble(); },
                          [](const std::string& v) {
                              auto t = qk::Trim(v);
                              if (t.empty()) return 0.0;
                              double r = 0;
                              if (!qk::TryParseDecimal(t, r)) CannotConvert(v, "numérico");
                              return r;
                          },
                          [](const qk::DateTime& v) { return v.ToSerial(); },
                          [](bool v) { return v ? 1.0 : 0.0; },
                      },
                      v_);
}

// Integers are scaled straight to raw ten-thousandths without passing through a double: 12 becomes
// 120000, and true becomes 10000, which is 1. Doubles and date serials go through FromDouble.
qk::Money Value::AsMoney() const {
    return std::visit(Overload{
                          [](std::monostate) { return qk::Money(); },
                          [](int64_t v) { return qk::Money::FromRaw(v * 10000); },
                          [](double v) { return qk::Money::FromDouble(v); },
                          [](const qk::Money& v) { return v; },
                          [](const std::string& v) {
                              auto t = qk::Trim(v);
                              if (t.empty()) return qk::Money();
                              try {
                                  return qk::Money::Parse(t);
                              } catch (const std::exception&) {
                                  CannotConvert(v, "numérico");
                              }
                          },
                          [](const qk::DateTime& v) { return qk::Money::FromDouble(v.ToSerial()); },
                          [](bool v) { return qk::Money::FromRaw(v ? 10000 : 0); },
                      },
                      v_);
}

// Booleans become "True" or "False", which AsBool reads back to the same value because it ignores
// case.
std::string Value::AsString() const {
    return std::visit(Overload{
                          [](std::monostate) { return std::string(); },
                          [](int64_t v) { return qk::IntToStr(v); },
                          [](double v) { return qk::FloatToStr(v); },
                          [](const qk::Money& v) { return qk::FloatToStr(v.ToDouble()); },
                          [](const std::string& v) { return v; },
                          [](const qk::DateTime& v) {
                              // Midnight counts as having no time, so such a value prints as the
                              // date alone. Milliseconds are tested but not printed: half a second
                              // past midnight still shows 00:00:00.
                              bool noTime = v.Hour() == 0 && v.Minute() == 0 && v.Second() == 0 && v.MilliSecond() == 0;
                              return qk::FormatDateTime(noTime ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", v);
                          },
                          [](bool v) { return std::string(v ? "True" : "False"); },
                      },
                      v_);
}

// Numbers are taken as date serials. A boolean is the one alternative refused outright, with a
// plain runtime_error and not NotAValue.
qk::DateTime Value::AsDateTime() const {
    return std::visit(Overload{
                          [](std::monostate) { return qk::DateTime(); },
                          [](int64_t v) { return qk::DateTime::FromSerial(double(v)); },
                          [](double v) { return qk::DateTime::FromSerial(v); },
                          [](const qk::Money& v) { return qk::DateTime::FromSerial(v.ToDouble()); },
                          [](const std::string& v) { return ParseDateText(v); },
                          [](const qk::DateTime& v) { return v; },
                          [](bool) -> qk::DateTime { throw std::runtime_error("valor lógico não é uma data"); },
                      },
                      v_);
}

// Unlike the numeric conversions, unknown text does not raise here: it reads as false. So the text
// "2" is false while the integer 2 is true, and " s " is true after trimming and upper-casing.
bool Value::AsBool() const {
    return std::visit(Overload{
                          [](std::monostate) { return false; },
                          [](int64_t v) { return v != 0; },
                          [](double v) { return v != 0; },
                          [](const qk::Money& v) { return !v.IsZero(); },
                          [](const std::string& v) {
                              auto t = qk::UpperCase(qk::Trim(v));
                              return t == "TRUE" || t == "S" || t == "1" || t == "T";
                          },
                          [](const qk::DateTime&) { return true; },
                          [](bool v) { return v; },
                      },
                      v_);
}

// NULL stays NULL for every field type, so the conversions below never turn it into 0, false or
// "".
Value CoerceTo(FieldType t, const Value& v) {
    if (v.IsNull()) return v;
    switch (t) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            // Must come before AsInt64, which would read blank text as 0: "  " into an integer
            // field has to give NULL. get_if returns null for the other alternatives, so only text
            // is tested. Float and Money do the same.
            if (auto s = std::get_if<std::string>(&v.storage()); s && qk::Trim(*s).empty()) return Value();
            return Value(v.AsInt64());
        case FieldType::Float:
            if (auto s = std::get_if<std::string>(&v.storage()); s && qk::Trim(*s).empty()) return Value();
            return Value(v.AsDouble());
        case FieldType::Money:
            if (auto s = std::get_if<std::string>(&v.storage()); s && qk::Trim(*s).empty()) return Value();
            return Value(v.AsMoney());
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::Memo:
        case FieldType::Blob: {
            // an empty text is stored as NULL, as the database layer always did
            auto s = v.AsString();
            // Nothing is trimmed here, so text made only of spaces is kept as it is; only a
            // zero-length one becomes NULL.
            return s.empty() ? Value() : Value(std::move(s));
        }
        case FieldType::Date: {
            auto d = v.AsDateTime();
            // The time of day is dropped for a Date field.
            return d.IsEmpty() ? Value() : Value(d.Date());
        }
        // An empty date becomes NULL through Value's DateTime constructor, so no test is needed. A
        // Time field keeps the whole DateTime, date part included.
        case FieldType::Time:
        case FieldType::DateTime: return Value(v.AsDateTime());
        // Blank text becomes false here, not NULL as in the numeric cases.
        case FieldType::Boolean: return Value(v.AsBool());
        case FieldType::Unknown: break;
    }
    return v;
}

}  // namespace qk::db
