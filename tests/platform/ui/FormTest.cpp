/*
 * Tests the form base: modal results, refused closes, button handlers, keys, finding controls by
 * name, and scrolling to the focused field. Modal tests pass their steps to RunModal, which queues
 * them to run inside the loop of ShowModal, since code after that call runs only once the form has
 * ended. Key tests need the form shown and active, and send keys to the control that holds the
 * focus. SampleForm counts its hooks, so a test can tell that each ran the right number of times.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "UiTesting.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScrollBox.h"

namespace qk {
namespace {

using ui::ModalResult;

// A form with three edits, a memo and a button, counting its hooks.
class SampleForm : public ui::Form {
public:
    SampleForm() {
        auto* l = new QVBoxLayout(this);
        // Creation order is also the tab order that the Enter tests rely on: EDT1, EDT2, MEMO,
        // EDT3, BTNGRAVAR.
        for (const char* n : {"EDT1", "EDT2"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(n);
            l->addWidget(e);
        }
        memo = new QPlainTextEdit(this);
        memo->setObjectName("MEMO");
        l->addWidget(memo);
        auto* e3 = new QLineEdit(this);
        e3->setObjectName("EDT3");
        l->addWidget(e3);
        button = new QPushButton("Gravar", this);
        button->setObjectName("BTNGRAVAR");
        l->addWidget(button);
    }

    QLineEdit* Edit(const char* name) { return FindControl<QLineEdit>(name); }

    int shows = 0, closes = 0;
    std::vector<int> keys;
    bool allowClose = true;
    QPlainTextEdit* memo;
    QPushButton* button;

protected:
    void FormShow() override { ++shows; }
    void FormClose() override { ++closes; }
    bool CanClose() override { return allowClose; }
    void FormKeyDown(int& key, Qt::KeyboardModifiers m) override {
        // Noted before the base sees it: key is a reference and may be cleared to 0 further on.
        keys.push_back(key);
        Form::FormKeyDown(key, m);
    }
};

// Runs fn inside the modal run of form.
ModalResult RunModal(ui::Form& form, std::function<void()> fn) {
    // A zero timer fires only once an event loop runs, and the next loop is the one in ShowModal,
    // so fn finds the form already open.
    QTimer::singleShot(0, &form, [&form, fn = std::move(fn)] {
        fn();
        // a form that failed to end must fail the test, not hang it
        if (form.isVisible()) form.hide();
    });
    return form.ShowModal();
}

TEST(Form, ShowModalReturnsTheModalResultSet) {
    // A new form for each result, so the hook counts start from 0.
    for (auto r : {ModalResult::Ok, ModalResult::Cancel, ModalResult::Yes, ModalResult::No}) {
        SampleForm f;
        EXPECT_EQ(RunModal(f, [&] { f.SetModalResult(r); }), r);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.shows, 1);
        EXPECT_EQ(f.closes, 1);
    }
}

TEST(Form, CloseAndTheCloseBoxEndWithCancel) {
    SampleForm a;
    EXPECT_EQ(RunModal(a, [&] { a.Close(); }), ModalResult::Cancel);
    // Close() is the form's own call; close() is the QWidget one that a window's close box leads
    // to. Both must give Cancel.
    SampleForm b;
    EXPECT_EQ(RunModal(b, [&] { b.close(); }), ModalResult::Cancel);
}

TEST(Form, ARefusedCloseKeepsTheFormOpen) {
    SampleForm f;
    f.allowClose = false;
    bool stayed = false;
    auto r = RunModal(f, [&] {
        f.SetModalResult(ModalResult::Ok);
        f.close();
        // A refused close also puts the result back to None. If Ok stayed behind, the form would
        // hold a result while still open.
        stayed = f.isVisible() && f.GetModalResult() == ModalResult::None;
        f.allowClose = true;
        f.SetModalResult(ModalResult::Yes);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(r, ModalResult::Yes);
    // Three closes were tried, but FormClose ran only for the one that was allowed.
    EXPECT_EQ(f.closes, 1);
}

TEST(Form, ButtonsRunTheirHandlerThenEndWithTheirResult) {
    SampleForm f;
    test::ScriptedDialogs dialogs;
    int runs = 0;
    bool fail = true;
    f.ConnectClick(f.button, [&] {
        ++runs;
        if (fail) throw std::runtime_error("Informe o Nome!");
    }, ModalResult::Ok);
    auto r = RunModal(f, [&] {
        // The handler throws on the first click: its message is shown and Ok is not set, so the
        // form is still open for the second click, which ends it.
        f.button->click();
        fail = false;
        f.button->click();
    });
    EXPECT_EQ(r, ModalResult::Ok);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Informe o Nome!"});
}

class FormKeys : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no keys go to a window without
    // focus.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::ShowActive(form)); }
    QWidget* Focused() { return QApplication::focusWidget(); }
    std::string FocusedName() { return Focused() ? Focused()->objectName().toStdString() : ""; }

    SampleForm form;
};

TEST_F(FormKeys, EnterMovesToTheNextControlButAMemoKeepsIt) {
    test::FocusOn(form.Edit("EDT1"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(FocusedName(), "EDT2");
    // The keypad's Enter is a different key in Qt from Return, and both have to move on.
    QTest::keyClick(Focused(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(FocusedName(), "MEMO");
    QTest::keyClicks(Focused(), "a");
    QTest::keyClick(Focused(), Qt::Key_Return);
    QTest::keyClicks(Focused(), "b");
    EXPECT_EQ(FocusedName(), "MEMO");
    EXPECT_EQ(form.memo->toPlainText(), "a\nb");
}

TEST_F(FormKeys, WithEnterAsTabOffEnterStaysAndPressesNoButton) {
    form.EnterAsTab = false;
    int clicks = 0;
    // Counts presses, since Enter must not set off the button when it no longer moves the focus.
    QObject::connect(form.button, &QPushButton::clicked, [&] { ++clicks; });
    test::FocusOn(form.Edit("EDT1"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(FocusedName(), "EDT1");
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormKeys, EscReachesTheFormOnceAndClosesNothingByItself) {
    test::FocusOn(form.Edit("EDT2"));
    QTest::keyClick(Focused(), Qt::Key_Escape);
    // One entry exactly: a key that the control leaves unused must not be reported again on its
    // way up to the form.
    EXPECT_EQ(form.keys, std::vector<int>{Qt::Key_Escape});
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.keys.size(), 2u) << "a key sent to the form itself is seen too";
}

TEST_F(FormKeys, AKeyTheFormClearsNeverReachesTheControl) {
    form.OnKeyDown = [](int& key, Qt::KeyboardModifiers) {
        // Clearing the key to 0 stops it before the edit sees it, so "axb" arrives as "ab".
        if (key == Qt::Key_X) key = 0;
    };
    test::FocusOn(form.Edit("EDT1"));
    QTest::keyClicks(Focused(), "axb");
    EXPECT_EQ(form.Edit("EDT1")->text(), "ab");
}

TEST_F(FormKeys, ClearFocusedControlLeavesTheControl) {
    auto* e = form.Edit("EDT3");
    int left = 0;
    QObject::connect(e, &QLineEdit::editingFinished, [&] { ++left; });
    test::FocusOn(e);
    QTest::keyClicks(e, "x");
    // Losing the focus is what makes a line edit send editingFinished, so this call completes a
    // pending entry without moving to another control.
    form.ClearFocusedControl();
    EXPECT_FALSE(e->hasFocus());
    EXPECT_EQ(left, 1);
}

TEST(Form, FindsControlsByNameAndHoldsItsCaption) {
    SampleForm f;
    f.setCaption("Cadastro Base");
    EXPECT_EQ(f.Caption(), "Cadastro Base");
    EXPECT_EQ(f.windowTitle(), "Cadastro Base");
    EXPECT_EQ(f.FindControl("BTNGRAVAR"), f.button);
    EXPECT_EQ(f.FindControl("NADA"), nullptr);
    // A control of that name exists but is no push button, so the typed search gives null instead
    // of a wrong cast.
    EXPECT_EQ(f.FindControl<QPushButton>("EDT1"), nullptr);
}

TEST(Form, OpensCentredOnTheScreen) {
    SampleForm f;
    f.resize(300, 200);
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(f));
    QPoint centre = f.frameGeometry().center();
    QPoint screen = f.screen()->availableGeometry().center();
    // A tolerance of 2 allows one pixel of rounding on each axis.
    EXPECT_LE((centre - screen).manhattanLength(), 2);
}

}  // namespace
}  // namespace qk

namespace qk {
namespace {

// A form taller than its window: the field that takes the focus comes into
// view, and a closed list ignores the wheel that scrolls past it.
class TallForm : public ui::Form {
public:
    TallForm() {
        auto* content = new QWidget;
        auto* l = new QVBoxLayout(content);
        // Forty edits are far taller than the 200 pixel window, so the last one starts out of
        // view.
        for (int i = 0; i < 40; ++i) {
            auto* e = new QLineEdit(content);
            e->setObjectName(QString("EDT%1").arg(i));
            l->addWidget(e);
            edits.push_back(e);
        }
        list = new QComboBox(content);
        list->addItems({"101", "102", "103"});
        // The middle item is chosen, so a wheel step in either direction would change the index if
        // the list took it.
        list->setCurrentIndex(1);
        l->addWidget(list);
        box = new ui::ScrollBox(content, this);
        (new QVBoxLayout(this))->addWidget(box);
        resize(300, 200);
    }
    std::vector<QLineEdit*> edits;
    QComboBox* list;
    ui::ScrollBox* box;
};

TEST(Form, TheFocusedFieldScrollsIntoViewAndTheWheelLeavesAClosedList) {
    TallForm f;
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    f.edits.back()->setFocus();
    QApplication::processEvents();
    EXPECT_GT(f.box->verticalScrollBar()->value(), 0) << "the last field stayed out of view";
    f.edits.front()->setFocus();
    QApplication::processEvents();
    // Back at the top, which also gives the wheel check below a known start: any value above 0
    // then comes from the wheel.
    EXPECT_EQ(f.box->verticalScrollBar()->value(), 0) << "the first field stayed out of view";
    const QPointF at(5, 5);
    // An angle of -120 is one notch downwards. The event goes straight to the closed list, which
    // has to let it through to the scroll box.
    QWheelEvent wheel(at, f.list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.list, &wheel);
    EXPECT_EQ(f.list->currentIndex(), 1);
    EXPECT_GT(f.box->verticalScrollBar()->value(), 0) << "the wheel scrolls the window instead";
}

}  // namespace
}  // namespace qk
