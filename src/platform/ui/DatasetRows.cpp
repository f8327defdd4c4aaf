#include "platform/ui/DatasetRows.h"

#include <memory>

namespace qk::ui {

namespace {

// The stored rows are the dataset's own; a derived class may name them, and
// a member pointer formed here reads them from any dataset.
struct RowAccess : db::Dataset {
    static const db::Value* Stored(const db::Dataset& ds, int row, int column) {
        const auto& rows = ds.*(&RowAccess::rows_);
        if (row < 0 || row >= int(rows.size())) return nullptr;
        const auto& values = rows[size_t(row)].values;
        if (column < 0 || column >= int(values.size())) return nullptr;
        return &values[size_t(column)];
    }
};

// One field of every type, kept inserting, so that a stored value is
// formatted by the field code itself rather than by a copy of it.
class Formatter {
public:
    Formatter() {
        for (int t = 0; t <= int(db::FieldType::Boolean); ++t)
            scratch_.AddField("F" + std::to_string(t), db::FieldType(t));
        scratch_.CreateDataset();
        scratch_.Append();
    }
    std::string Text(const db::Value& v, const db::Field& like) {
        db::Field& f = scratch_.Fields(int(like.DataType));
        f.DisplayFormat = like.DisplayFormat;
        f.SetValue(v);
        return f.DisplayText();
    }

private:
    db::MemDataset scratch_{"Formatter", "DatasetRows"};
};

bool ReadsEditBuffer(const db::Dataset& ds, int row) {
    return ds.State() == db::DatasetState::Edit && row == ds.RecNo() - 1;
}

}  // namespace

db::Value DatasetRows::Value(const db::Dataset& ds, int row, const db::Field& field) {
    if (ReadsEditBuffer(ds, row)) return field.GetValue();
    const db::Value* v = RowAccess::Stored(ds, row, field.Index());
    return v ? *v : db::Value();
}

std::string DatasetRows::DisplayText(const db::Dataset& ds, int row, const db::Field& field) {
    if (ReadsEditBuffer(ds, row)) return field.DisplayText();
    const db::Value* v = RowAccess::Stored(ds, row, field.Index());
    if (!v || v->IsNull()) return {};
    static Formatter formatter;
    return formatter.Text(*v, field);
}

}  // namespace qk::ui
