/*
 * Shows a dataset's rows in a table view and keeps the selected row and the dataset's current row
 * in step. Dataset notices arrive through DataLink, refresh the model, apply the row filter and
 * end in FollowDataset, which selects the dataset's row. A selection made by the user goes the
 * other way, through RowChosen to SetRecNo. The flag following_ separates the two directions:
 * while it is set, selection changes come from the grid itself and RowChosen ignores them. Grid
 * rows count from 0 and RecNo from 1, so conversions add or take away one.
 */
#include "platform/ui/DBGrid.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>

#include "platform/ui/Application.h"
#include "platform/ui/DatasetRows.h"

namespace qk::ui {

// The dataset seen as a table: texts are read from the dataset on demand.
class DBGrid::Model : public QAbstractTableModel {
public:
    explicit Model(DBGrid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

    // Counts the live dataset, while rows_ holds the count at the last Reset. The two may differ
    // until Changed compares them.
    int rowCount(const QModelIndex& parent) const override {
        db::Dataset* ds = grid_.DataSet();
        return parent.isValid() || !ds || !ds->Active() ? 0 : ds->RecordCount();
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(shown_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        db::Dataset* ds = grid_.DataSet();
        db::Field* f = FieldAt(index.column());
        // A declared column whose field the dataset lacks has a null entry in fields_ and shows
        // empty cells.
        if (!ds || !ds->Active() || !f || index.row() >= ds->RecordCount()) return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(DatasetRows::DisplayText(*ds, index.row(), *f));
        if (role == Qt::TextAlignmentRole)
            return int((db::IsNumericType(f->DataType) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole && grid_.RowTextColor)
            if (const QColor c = grid_.RowTextColor(index.row()); c.isValid()) return c;
        return {};
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(shown_.size())) return {};
        return QString::fromStdString(shown_[size_t(section)].Title);
    }

    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

    // Takes the declared columns, or the visible fields of an open dataset when none are declared,
    // and looks up their fields again. shown_ and fields_ stay parallel, one entry per column. A
    // closed dataset leaves null fields, so no pointer from an earlier opening is kept.
    void Reset() {
        beginResetModel();
        shown_.clear();
        fields_.clear();
        rows_ = 0;
        db::Dataset* ds = grid_.DataSet();
        bool active = ds && ds->Active();
        if (!grid_.columns_.empty()) {
            shown_ = grid_.columns_;
        } else if (active) {
            for (int i = 0; i < ds->FieldCount(); ++i) {
                const db::Field& f = ds->Fields(i);
                if (f.Visible) shown_.push_back({f.FieldName, f.DisplayLabel.empty() ? f.FieldName : f.DisplayLabel});
            }
        }
        for (auto& c : shown_) fields_.push_back(active ? ds->FindField(c.FieldName) : nullptr);
        rows_ = active ? ds->RecordCount() : 0;
        endResetModel();
    }

    // The rows may have changed in place or in number.
    void Changed() {
        db::Dataset* ds = grid_.DataSet();
        int rows = ds && ds->Active() ? ds->RecordCount() : 0;
        // dataChanged can only report rows that stay in number, so going from 5 rows to 6 needs a
        // full reset. With an equal count the cells are redrawn and the selection survives.
        if (rows != rows_) {
            Reset();
            return;
        }
        if (rows > 0 && !shown_.empty()) Q_EMIT dataChanged(index(0, 0), index(rows - 1, int(shown_.size()) - 1));
    }

    void RowChanged(int row) {
        // The caller passes RecNo - 1, which is -1 when RecNo is 0.
        if (row >= 0 && row < rows_ && !shown_.empty())
            Q_EMIT dataChanged(index(row, 0), index(row, int(shown_.size()) - 1));
    }

    const std::vector<GridColumn>& Shown() const { return shown_; }

private:
    db::Field* FieldAt(int column) const {
        return column >= 0 && column < int(fields_.size()) ? fields_[size_t(column)] : nullptr;
    }

    DBGrid& grid_;
    std::vector<GridColumn> shown_;
    std::vector<db::Field*> fields_;
    int rows_ = 0;
};

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new Model(*this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnTitleClick) Guarded([&] { OnTitleClick(ColumnFieldName(section)); });
    });
    connect(this, &QTableView::doubleClicked, this, [this] {
        if (OnDblClick) Guarded(OnDblClick);
    });
    // Must come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would never report the user's rows.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RowChosen(current.row()); });
}

DBGrid::DBGrid(DataSource* source, QWidget* parent) : DBGrid(parent) { setSource(source); }

// Detaches while the grid is still whole, so that ActiveChanged reaches Rebuild and the model
// drops its rows and field pointers. From ~DataLink the call would reach only the empty base
// method.
DBGrid::~DBGrid() { setSource(nullptr); }

void DBGrid::AddColumn(const std::string& fieldName, const std::string& title, int width) {
    columns_.push_back({fieldName, title, width});
    Rebuild();
}

void DBGrid::ClearColumns() {
    columns_.clear();
    Rebuild();
}

std::string DBGrid::ColumnFieldName(int column) const {
    const auto& shown = model_->Shown();
    return column >= 0 && column < int(shown.size()) ? shown[size_t(column)].FieldName : std::string();
}

// A column is never narrower than its caption: a cut caption says nothing.
int DBGrid::CaptionWidth(int column) const {
    const QString caption = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    QStyleOptionHeader option;
    // The style measures the caption with the header's own font metrics, which initFrom copies
    // into the option.
    option.initFrom(horizontalHeader());
    option.text = caption;
    return horizontalHeader()->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), horizontalHeader()).width();
}

// Resets the model, sets the widths again and then restores the selection that the reset dropped.
// following_ is a plain flag, not a counter, and FollowDataset clears it on its way out, so that
// call comes after this method's own use of the flag.
void DBGrid::Rebuild() {
    following_ = true;
    model_->Reset();
    const auto& shown = model_->Shown();
    for (int i = 0; i < int(shown.size()); ++i) {
        // A declared width of 80 under a caption needing 95 gives 95; a width of 0 starts from the
        // column's present width.
        const int width = shown[size_t(i)].Width > 0 ? shown[size_t(i)].Width : columnWidth(i);
        setColumnWidth(i, std::max(width, CaptionWidth(i)));
    }
    following_ = false;
    RefreshRows();
    FollowDataset();
}

// Hides the rows RowShown rejects. rowsHidden_ remembers whether the last pass hid a row, so that
// after RowShown is removed one more pass brings the rows back.
void DBGrid::RefreshRows() {
    // grids without a filter never walk their rows
    if (!RowShown && !rowsHidden_) return;
    rowsHidden_ = false;
    const int rows = model_->rowCount({});
    for (int i = 0; i < rows; ++i) {
        const bool hide = RowShown && !RowShown(i);
        setRowHidden(i, hide);
        rowsHidden_ = rowsHidden_ || hide;
    }
}

void DBGrid::ActiveChanged() { Rebuild(); }

void DBGrid::StateChanged() { FollowDataset(); }

// A change to one field redraws just the current row: RecNo 3 is grid row 2. Without a field the
// whole table is compared and redrawn.
void DBGrid::DataChanged(db::Field* field) {
    db::Dataset* ds = DataSet();
    following_ = true;
    if (field && ds)
        model_->RowChanged(ds->RecNo() - 1);
    else
        model_->Changed();
    following_ = false;
    RefreshRows();
    FollowDataset();
}

// Selects the dataset's current row, or nothing when there is no open dataset or the row lies
// outside the model. It returns early when that row is already current and selected, which avoids
// needless scrolling.
void DBGrid::FollowDataset() {
    db::Dataset* ds = DataSet();
    int row = ds && ds->Active() ? ds->RecNo() - 1 : -1;
    if (row >= model_->rowCount({})) row = -1;
    if (currentIndex().row() == row && (row < 0 || selectionModel()->isRowSelected(row, {}))) return;
    following_ = true;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        // Stays in the column that was current, so that following the dataset does not scroll the
        // view sideways.
        QModelIndex i = model_->index(row, currentIndex().isValid() ? currentIndex().column() : 0);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    }
    following_ = false;
}

bool DBGrid::RowLocked() const {
    // moving now would post the row being edited
    db::Dataset* ds = DataSet();
    // Every state of an open dataset other than Browse locks the row.
    return ds && ds->Active() && ds->State() != db::DatasetState::Browse;
}

void DBGrid::mousePressEvent(QMouseEvent* e) {
    if (RowLocked()) {
        // The press ends here, before the view can move its selection.
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void DBGrid::keyPressEvent(QKeyEvent* e) {
    // Tab and Backtab still reach the view, so the keyboard is not held in the grid during an
    // edit.
    if (RowLocked() && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

// Moves the dataset to a row the user selected. Row -1 means that the selection was cleared, which
// moves nothing.
void DBGrid::RowChosen(int row) {
    if (following_ || row < 0) return;
    db::Dataset* ds = DataSet();
    if (!ds || !ds->Active()) return;
    if (RowLocked()) {
        // The selection can also move without a mouse press or key in the grid. It is put back
        // from the event loop, because this code runs inside the selection model's own change
        // signal.
        QTimer::singleShot(0, this, [this] { FollowDataset(); });
        return;
    }
    if (ds->RecNo() != row + 1) Guarded([&] { ds->SetRecNo(row + 1); });
    // Selects whichever row the dataset ended on, even if it is not the one chosen.
    FollowDataset();
}

}  // namespace qk::ui
