/*
 * Connects a column to the row its dataset currently holds. A Field stores no value of its own:
 * reads fetch a Value from the owning dataset and convert it, and writes pass one back through
 * SetValue. Text for the screen goes through FormatWith, which DisplayText and EditText call with
 * their own masks.
 */
#include "platform/db/Field.h"

#include "platform/db/Dataset.h"
#include "platform/text/Format.h"

namespace qk::db {

Field::Field(Dataset& owner, std::string name, FieldType type, int size, FieldKind kind)
    : FieldName(std::move(name)), DataType(type), Size(size), Kind(kind), owner_(owner) {}

bool Field::IsNull() const { return owner_.GetFieldValue(*this).IsNull(); }
Value Field::GetValue() const { return owner_.GetFieldValue(*this); }
void Field::SetValue(const Value& v) { owner_.SetFieldValue(*this, v); }

std::string Field::AsString() const { return GetValue().AsString(); }
// Keeps the low 32 bits; columns with larger numbers go through AsLargeInt.
int32_t Field::AsInteger() const { return int32_t(GetValue().AsInt64()); }
int64_t Field::AsLargeInt() const { return GetValue().AsInt64(); }
double Field::AsFloat() const { return GetValue().AsDouble(); }
qk::Money Field::AsCurrency() const { return GetValue().AsMoney(); }
qk::DateTime Field::AsDateTime() const { return GetValue().AsDateTime(); }
bool Field::AsBoolean() const { return GetValue().AsBool(); }

void Field::SetAsString(const std::string& v) { SetValue(Value(v)); }

// Null gives an empty text whatever the mask. Money is tested before the other numbers so that the
// mask works on the Money itself, not on a double. A mask on any other type, such as text, is
// ignored.
std::string Field::FormatWith(const Value& v, const std::string& mask) const {
    if (v.IsNull()) return {};
    if (!mask.empty()) {
        if (DataType == FieldType::Money) return qk::FormatFloat(mask, v.AsMoney());
        if (IsNumericType(DataType)) return qk::FormatFloat(mask, v.AsDouble());
        if (IsDateType(DataType)) return qk::FormatDateTime(mask, v.AsDateTime());
    }
    if (DataType == FieldType::Date) return qk::FormatDateTime("dd/mm/yyyy", v.AsDateTime());
    if (DataType == FieldType::Time) return qk::FormatDateTime("hh:nn:ss", v.AsDateTime());
    return v.AsString();
}

std::string Field::DisplayText() const { return FormatWith(GetValue(), DisplayFormat); }

std::string Field::EditText() const { return FormatWith(GetValue(), EditFormat); }

void Field::SetText(const std::string& text) { SetValue(Value(text)); }

}  // namespace qk::db
