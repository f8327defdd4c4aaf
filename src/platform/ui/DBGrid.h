#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QTableView>

#include "platform/ui/DataSource.h"

namespace qk::ui {

struct GridColumn {
    std::string FieldName;
    std::string Title;
    int Width = 0;  // pixels; 0 leaves the view's width
};

// A read-only list of a dataset's rows, one whole row selected. The dataset
// holds the values; the grid shows the declared columns (every visible field
// when none are declared), follows the dataset's current row and moves it to
// the row the user selects. While a row is being edited the current row does
// not move.
class DBGrid : public QTableView, public DataLink {
public:
    explicit DBGrid(QWidget* parent = nullptr);
    explicit DBGrid(DataSource* source, QWidget* parent = nullptr);
    ~DBGrid() override;

    void AddColumn(const std::string& fieldName, const std::string& title, int width = 0);
    void ClearColumns();
    const std::vector<GridColumn>& Columns() const { return columns_; }
    // The field name shown in a column ("" out of range).
    std::string ColumnFieldName(int column) const;

    // A column title was clicked; the argument is its field name.
    std::function<void(const std::string& fieldName)> OnTitleClick;
    std::function<void()> OnDblClick;
    // Rows drawn apart (removed items in red): the colour of a 0-based row's
    // text, or an invalid colour for the usual one.
    std::function<QColor(int row)> RowTextColor;
    // Rows left out of view (the batches of another item): true to show the
    // 0-based row; none shows every row. The dataset keeps them all.
    std::function<bool(int row)> RowShown;
    // Asks RowShown again, after what it depends on changed.
    void RefreshRows();

protected:
    void ActiveChanged() override;
    void StateChanged() override;
    void DataChanged(db::Field* field) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    class Model;
    int CaptionWidth(int column) const;
    void Rebuild();
    void FollowDataset();
    void RowChosen(int row);
    bool RowLocked() const;

    std::vector<GridColumn> columns_;
    Model* model_;
    bool following_ = false;
    bool rowsHidden_ = false;
};

}  // namespace qk::ui
