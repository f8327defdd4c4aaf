/*
 * Drives the program's own Qt controls from code, and in one test with a simulated mouse click,
 * then reads back what they show. They are a radio group, a float editor, picture lists addressed
 * by index, and a number attached to a widget. Indexes follow one habit: -1 means no choice in a
 * radio group, and a picture index that holds nothing gives an empty picture instead of a failure.
 */
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "UiTesting.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ProgramIcons.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Tag.h"

namespace qk {
namespace {

TEST(RadioGroup, ItemIndexFollowsClicksAndTheProgram) {
    ui::RadioGroup g(" Tipo ", {"Todos", "Pessoa Física", "Pessoa Jurídica"});
    std::vector<int> clicks;
    // The handler reads ItemIndex itself, so the group must have stored the new index before it
    // calls OnClick.
    g.OnClick = [&] { clicks.push_back(g.ItemIndex()); };
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(g));
    EXPECT_EQ(g.ItemIndex(), -1);
    g.setItemIndex(0);
    QTest::mouseClick(g.Button(2), Qt::LeftButton, {}, QPoint(8, g.Button(2)->height() / 2));
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_TRUE(g.Button(2)->isChecked());
    g.setItemIndex(-1);
    EXPECT_EQ(g.ItemIndex(), -1);
    EXPECT_FALSE(g.Button(2)->isChecked());
    g.setItemIndex(7);
    EXPECT_EQ(g.ItemIndex(), -1) << "an index beyond the items chooses nothing";
    // Changes from code are reported as well as the click. Index 7 meets a group already at -1, so
    // nothing changes and no fourth entry appears.
    EXPECT_EQ(clicks, (std::vector<int>{0, 2, -1}));
    EXPECT_EQ(g.Items(), (std::vector<std::string>{"Todos", "Pessoa Física", "Pessoa Jurídica"}));
}

TEST(RadioGroup, ColumnsAreFilledDownwards) {
    ui::RadioGroup g;
    g.setItems({"a", "b", "c", "d", "e"});
    g.setColumns(2);
    g.adjustSize();
    // three in the first column, two in the second
    EXPECT_EQ(g.Button(0)->x(), g.Button(2)->x());
    EXPECT_LT(g.Button(2)->x(), g.Button(3)->x());
    EXPECT_EQ(g.Button(0)->y(), g.Button(3)->y());
}

TEST(Tag, IsZeroUntilSet) {
    QPushButton b;
    EXPECT_EQ(ui::Tag(&b), 0);
    ui::SetTag(&b, 1);
    EXPECT_EQ(ui::Tag(&b), 1);
    EXPECT_EQ(ui::Tag(nullptr), 0);
}

TEST(ImageList, AddressesPicturesByIndex) {
    ui::ImageList list(16, 16);
    QPixmap big(32, 32);
    big.fill(Qt::red);
    EXPECT_EQ(list.Add(big), 0);
    EXPECT_EQ(list.Pixmap(0).size(), QSize(16, 16));
    EXPECT_TRUE(list.Pixmap(1).isNull());
    QPushButton b;
    list.AssignTo(&b, 0);
    EXPECT_FALSE(b.icon().isNull());
    list.AssignTo(&b, 5);
    EXPECT_TRUE(b.icon().isNull());
    QLabel l;
    list.AssignTo(&l, 0);
    EXPECT_EQ(l.pixmap().size(), QSize(16, 16));
}

// Qt's message handler is a plain function pointer and cannot capture, so it writes to this shared
// list, which a test must clear first.
static std::vector<std::string> qtWarnings;
static void KeepWarning(QtMsgType, const QMessageLogContext&, const QString& text) { qtWarnings.push_back(text.toStdString()); }

// An index without a picture keeps its place without a word on the console.
TEST(ImageList, AnIndexWithoutAPictureIsKeptEmptyQuietly) {
    ui::ImageList list(48, 48);
    qtWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    // Qt prints a warning when a null pixmap is scaled, so Add has to keep the place without
    // scaling.
    const int index = list.Add(QPixmap());
    // Put back before anything is checked, so that later messages go where they went before.
    qInstallMessageHandler(previous);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(list.Pixmap(0).isNull());
    EXPECT_EQ(qtWarnings, std::vector<std::string>{});
}

TEST(ImageList, TheProgramsListsHoldTheIndexesFormsUse) {
    EXPECT_EQ(ui::ButtonGlyphs().Width(), 16);
    EXPECT_EQ(ui::WindowImages().Height(), 48);
    for (int i : {0, 3, 4, 8, 18, 43}) EXPECT_FALSE(ui::ButtonGlyphs().Pixmap(i).isNull()) << i;
    for (int i : {15, 20, 31, 35}) EXPECT_FALSE(ui::WindowImages().Pixmap(i).isNull()) << i;
    // every name of the table is a picture of the installed theme
    for (int i = 0; i < ui::kImageCount; ++i)
        if (const char* name = ui::ThemeIconName(i)) { EXPECT_FALSE(ui::ButtonGlyphs().Pixmap(i).isNull()) << name; }
}

TEST(FloatSpinEdit, WritesAndReadsTheProgramsNumberTexts) {
    ui::FloatSpinEdit s;
    s.setDecimals(2);
    s.setRange(0, 1000);
    s.setValue(1234.5);
    EXPECT_DOUBLE_EQ(s.value(), 1000) << "held within its range";
    s.setValue(12.5);
    EXPECT_EQ(s.text(), "12,50");
    struct Case {
        const char* text;
        QValidator::State state;
        double value;
    };
    // Intermediate lets typing go on: 2000 is over the limit of 1000 but can still be edited, and
    // valueFromText returns it unclamped, while setValue above did clamp.
    const Case cases[] = {
        {"7,25", QValidator::Acceptable, 7.25},
        {"7.25", QValidator::Acceptable, 7.25},
        {"7,", QValidator::Acceptable, 7},
        {"", QValidator::Intermediate, 0},
        {"2000", QValidator::Intermediate, 2000},
        {"7a", QValidator::Invalid, 0},
    };
    for (auto& c : cases) {
        QString t = c.text;
        int pos = 0;
        EXPECT_EQ(s.validate(t, pos), c.state) << c.text;
        if (c.state != QValidator::Invalid) { EXPECT_DOUBLE_EQ(s.valueFromText(c.text), c.value) << c.text; }
    }
}

}  // namespace
}  // namespace qk
