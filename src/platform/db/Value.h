#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::db {

// The data types a field can have, as the database reports them.
enum class FieldType {
    Unknown,
    SmallInt,
    Integer,
    LargeInt,
    Float,     // DOUBLE PRECISION, FLOAT
    Money,     // NUMERIC/DECIMAL with scale, held exactly
    String,    // VARCHAR
    FixedChar, // CHAR
    Date,
    Time,
    DateTime,  // TIMESTAMP
    Memo,      // text BLOB
    Blob,      // binary BLOB
    Boolean,
};

bool IsNumericType(FieldType t);
bool IsDecimalType(FieldType t);  // Float or Money
bool IsTextType(FieldType t);     // String, FixedChar, Memo
bool IsDateType(FieldType t);

// A field or parameter value; the empty (monostate) alternative is SQL NULL.
class Value {
public:
    using Storage = std::variant<std::monostate, int64_t, double, qk::Money, std::string, qk::DateTime, bool>;

    Value() = default;
    Value(int v) : v_(int64_t(v)) {}
    Value(int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(qk::Money v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(qk::DateTime v) : v_(v.IsEmpty() ? Storage{} : Storage{v}) {}
    Value(bool v) : v_(v) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& storage() const { return v_; }

    // Conversions raise std::runtime_error with a Portuguese message when the
    // value cannot be read as asked; NULL reads as 0, "" or an empty date.
    int64_t AsInt64() const;
    double AsDouble() const;
    qk::Money AsMoney() const;
    std::string AsString() const;
    qk::DateTime AsDateTime() const;
    bool AsBool() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

// Converts v to the kind of value a field of type t holds (text "12,5" into a
// decimal field becomes 12.5); raises when it cannot.
Value CoerceTo(FieldType t, const Value& v);

}  // namespace qk::db
