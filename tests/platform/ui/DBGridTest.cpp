/*
 * Drives a grid and a navigator bar bound to a small in-memory dataset and checks the link in both
 * directions: moves, edits, inserts and closing show in the widget, while clicks and keys move the
 * dataset. The grid tests share a fixture that binds the grid through a data source; the navigator
 * test builds its own chain. Tests that send mouse or key events to the grid must first show it
 * active. Model rows count from 0 and RecNo counts from 1, so the second record is row 1 and RecNo
 * 2.
 */
#include <QHeaderView>
#include <QToolButton>

#include "UiTesting.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DatasetRows.h"

namespace qk {
namespace {

class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.AddColumn("NOME", "Nome", 120);
        // This column and the next give no width, so the grid has to choose one.
        grid.AddColumn("VALOR", "Valor");
        grid.AddColumn("UF", "UF");
        grid.setSource(&dts);
        grid.resize(400, 200);
    }

    QString Cell(int row, int column) { return grid.model()->index(row, column).data().toString(); }
    // Gives -1 when no row or several rows are selected, so an expected row number also proves
    // that exactly one row is.
    int SelectedRow() {
        auto rows = grid.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    }
    // visualRect answers in viewport coordinates, so clicks at this point go to grid.viewport()
    // and not to the grid.
    QPoint CellCentre(int row, int column) { return grid.visualRect(grid.model()->index(row, column)).center(); }

    // Members die in reverse order: the grid first, then the source it reads, then the dataset.
    // Keep them declared in this order.
    std::unique_ptr<db::MemDataset> ds = test::PeopleDataset();
    ui::DataSource dts{ds.get()};
    ui::DBGrid grid;
};

TEST_F(Grid, ShowsTheDeclaredColumnsWithTheFieldsDisplayTexts) {
    ASSERT_EQ(grid.model()->rowCount(), 3);
    ASSERT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(grid.columnWidth(0), 120);
    EXPECT_EQ(Cell(0, 1), "1.234,50");
    EXPECT_EQ(Cell(1, 0), "BRUNO");
    EXPECT_EQ(Cell(2, 2), "MG");
    // The role gives horizontal and vertical flags together; the mask leaves only the one tested.
    EXPECT_EQ(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
}

// A width given narrower than the caption, or none, is widened to show it whole.
TEST_F(Grid, AColumnIsNeverNarrowerThanItsCaption) {
    grid.AddColumn("UF", "Último Número Emitido", 40);
    grid.AddColumn("NOME", "Destinatário (Cliente / Fornecedor)");
    // The fixture already added columns 0 to 2, so the two added here are 3 and 4.
    for (int column : {3, 4}) {
        const QString caption = grid.model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GT(grid.columnWidth(column), grid.fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    }
    EXPECT_EQ(grid.columnWidth(0), 120) << "a width that holds its caption stays";
}

TEST_F(Grid, WithoutColumnsShowsEveryVisibleField) {
    ds->FieldByName("OBS").Visible = false;
    grid.ClearColumns();
    EXPECT_EQ(grid.model()->columnCount(), ds->FieldCount() - 1);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "ID");
}

TEST_F(Grid, FollowsTheDatasetsCurrentRowWithoutMovingIt) {
    EXPECT_EQ(SelectedRow(), 0);
    ds->Last();
    EXPECT_EQ(SelectedRow(), 2);
    // painting reads every row; the cursor stays
    int scrolls = 0;
    // RecNo alone would miss a cursor that moved and came back; the scroll count catches that too.
    ds->AfterScroll = [&](db::Dataset&) { ++scrolls; };
    for (int r = 0; r < 3; ++r) Cell(r, 0);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(Grid, ChoosingARowMovesTheDataset) {
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(ds->RecNo(), 2);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "CARLA");
}

TEST_F(Grid, WhileARowIsEditedTheCurrentRowStaysAndShowsTheTypedValue) {
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(grid));
    ds->Edit();
    ds->FieldByName("NOME").SetText("ANDREA");
    EXPECT_EQ(Cell(0, 0), "ANDREA");
    // The click asks for row 2, but an open edit is neither posted nor cancelled by it, and the
    // selection goes back to the row being edited.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 0));
    EXPECT_EQ(ds->State(), db::DatasetState::Edit);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(SelectedRow(), 0);
}

TEST_F(Grid, RowsAddedAndDeletedShowAtOnce) {
    ds->Append();
    ds->FieldByName("NOME").SetText("DAVI");
    ds->Post();
    ASSERT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(Cell(3, 0), "DAVI");
    EXPECT_EQ(SelectedRow(), 3);
    ds->First();
    ds->Delete();
    // Four rows less the first leave three, and each later row moves up by one, so BRUNO goes from
    // row 1 to row 0.
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), "BRUNO");
    ds->Close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    ds->Open();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(Grid, TitleClickAndDoubleClickReachTheForm) {
    std::vector<std::string> titles;
    int doubles = 0;
    // The handler gets the field's name, "VALOR", not the caption "Valor".
    grid.OnTitleClick = [&](const std::string& f) { titles.push_back(f); };
    grid.OnDblClick = [&] { ++doubles; };
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(grid));
    auto* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(titles, std::vector<std::string>{"VALOR"});
    // a double click comes after the first click of it
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(doubles, 1);
}

TEST_F(Grid, DatasetRowsReadStoredRowsAsTheFieldFormatsThem) {
    const db::Field& valor = ds->FieldByName("VALOR");
    // Row 1 is read while the dataset still stands on its first record.
    EXPECT_EQ(ui::DatasetRows::DisplayText(*ds, 1, valor), "0,25");
    EXPECT_EQ(ui::DatasetRows::Value(*ds, 2, ds->FieldByName("ID")).AsInt64(), 3);
    // A row past the last of the three gives a null value instead of an error.
    EXPECT_TRUE(ui::DatasetRows::Value(*ds, 7, valor).IsNull());
    EXPECT_EQ(ui::DatasetRows::DisplayText(*ds, 0, ds->FieldByName("NASCIMENTO")), "");
}

TEST(Navigator, MovesTheDatasetAndEnablesByPosition) {
    auto ds = test::PeopleDataset();
    ui::DataSource dts(ds.get());
    ui::DBNavigator nav(&dts);
    // One digit for each button in the order First, Prior, Next, Last: "0011" on the first row
    // means that only Next and Last can be used.
    auto enabled = [&] {
        std::string s;
        for (auto b : {ui::NavigateButton::First, ui::NavigateButton::Prior, ui::NavigateButton::Next,
                       ui::NavigateButton::Last})
            s += nav.Button(b)->isEnabled() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(enabled(), "0011");
    nav.Button(ui::NavigateButton::Next)->click();
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(enabled(), "1111");
    nav.Button(ui::NavigateButton::Last)->click();
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(enabled(), "1100");
    nav.Button(ui::NavigateButton::Prior)->click();
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Edit();
    EXPECT_EQ(enabled(), "0000");
    // Must come before the next click, because click() does nothing on a disabled button and an
    // open edit disables all four.
    ds->Cancel();
    nav.Button(ui::NavigateButton::First)->click();
    EXPECT_EQ(ds->RecNo(), 1);
    ds->Close();
    EXPECT_EQ(enabled(), "0000");
    EXPECT_EQ(nav.Button(ui::NavigateButton::Next)->objectName(), "Next");
}

}  // namespace
}  // namespace qk
