#pragma once
#include <string>

#include "platform/db/Dataset.h"

namespace qk::ui {

// What grids and look-up lists need from a dataset: any row's values and
// texts without moving its cursor. Moving it would post a pending edit and
// run the dataset's scroll events, which a repaint must never do.
// Rows are 0-based and count the stored rows; while a row is being edited,
// that row reads from the edit buffer, so the grid shows what is typed.
class DatasetRows {
public:
    static db::Value Value(const db::Dataset& ds, int row, const db::Field& field);
    // As Field::DisplayText would give it on that row.
    static std::string DisplayText(const db::Dataset& ds, int row, const db::Field& field);
};

}  // namespace qk::ui
