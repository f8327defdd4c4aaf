/*
 * Reads one cell by row number straight from the dataset; its text is that value formatted by the
 * field.
 */
#include "platform/ui/DatasetRows.h"

namespace qk::ui {

db::Value DatasetRows::Value(const db::Dataset& ds, int row, const db::Field& field) {
    return ds.ValueAt(row, field);
}

std::string DatasetRows::DisplayText(const db::Dataset& ds, int row, const db::Field& field) {
    return field.DisplayTextOf(ds.ValueAt(row, field));
}

}  // namespace qk::ui
