#pragma once
#include <functional>
#include <string>

#include "platform/db/Value.h"

namespace qk::db {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

// One column of a dataset. Reads and writes go to the dataset's current row
// (its edit buffer while editing or inserting).
class Field {
public:
    Field(Dataset& owner, std::string name, FieldType type, int size, FieldKind kind);

    // Declaration, fixed before the dataset opens.
    std::string FieldName;
    FieldType DataType;
    int Size;  // characters for texts, scale for Money
    FieldKind Kind;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    std::string DisplayLabel;
    std::string DisplayFormat;  // FormatFloat / FormatDateTime mask
    std::string EditFormat;
    // Lookup fields: KeyFields of this dataset matched against LookupKeyFields of LookupDataSet.
    Dataset* LookupDataSet = nullptr;
    std::string KeyFields, LookupKeyFields, LookupResultField;

    std::function<void(Field&)> OnChange;
    std::function<void(Field&)> OnValidate;

    int Index() const { return index_; }
    Dataset& DataSet() const { return owner_; }
    bool IsCalculated() const { return Kind != FieldKind::Data; }

    bool IsNull() const;
    Value GetValue() const;
    void SetValue(const Value& v);
    void Clear() { SetValue(Value()); }

    std::string AsString() const;
    int32_t AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    qk::Money AsCurrency() const;
    qk::DateTime AsDateTime() const;
    bool AsBoolean() const;

    void SetAsString(const std::string& v);
    void SetAsInteger(int64_t v) { SetValue(Value(v)); }
    void SetAsFloat(double v) { SetValue(Value(v)); }
    void SetAsCurrency(qk::Money v) { SetValue(Value(v)); }
    void SetAsDateTime(qk::DateTime v) { SetValue(Value(v)); }
    void SetAsBoolean(bool v) { SetValue(Value(v)); }

    // The text a grid or label shows (DisplayFormat), and the text an edit
    // control holds (EditFormat).
    std::string DisplayText() const;
    std::string EditText() const;
    // A value of this field's kind as DisplayText would show it.
    std::string DisplayTextOf(const Value& v) const { return FormatWith(v, DisplayFormat); }
    // Sets the value from what the user typed (decimal comma accepted).
    void SetText(const std::string& text);

private:
    friend class Dataset;
    std::string FormatWith(const Value& v, const std::string& mask) const;
    Dataset& owner_;
    int index_ = -1;
};

}  // namespace qk::db
