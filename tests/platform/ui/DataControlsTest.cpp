/*
 * Checks data-bound controls against an in-memory dataset of people. A typical test adds controls
 * to a window, binds them to fields through a data source, sends clicks and keys, then reads the
 * field, the control or the messages collected. Typed text reaches its field when the control is
 * left, so tests move the focus to a plain line edit before reading; lists, check boxes and radio
 * buttons write at once. User input counts only while the dataset edits, unless the data source
 * has AutoEdit on, so most tests call Edit() first.
 */
#include <QAbstractItemView>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include "UiTesting.h"
#include "platform/text/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/KeyPress.h"

namespace qk {
namespace {

using db::DatasetState;
using test::FocusOn;

class DataControls : public ::testing::Test {
protected:
    void SetUp() override {
        layout = new QVBoxLayout(&window);
        // Bound to no field. Moving the focus here makes the control under test lose it, and that
        // loss is what writes its text.
        other = Add(new QLineEdit);
    }

    // Adding to the layout makes the widget a child of the window, which deletes it, so tests keep
    // plain pointers and free nothing.
    template <class W>
    W* Add(W* w) {
        layout->addWidget(w);
        return w;
    }

    void Show() { ASSERT_NO_FATAL_FAILURE(test::ShowActive(window)); }
    // A click on the box of a check box or radio button.
    static void ClickBox(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

    // Typing into a control and leaving it, as the user does.
    void TypeAndLeave(QWidget* w, const QString& text, bool replace = true) {
        FocusOn(w);
        // Ctrl+A selects what the box holds, so the first key replaces it; without it the keys
        // join the text at the cursor.
        if (replace) QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
        FocusOn(other);
    }

    // The window is declared after the dataset and the source, so it and its bound controls are
    // destroyed before the data they point to.
    std::unique_ptr<db::MemDataset> ds = test::PeopleDataset();
    ui::DataSource dts{ds.get()};
    test::ScriptedDialogs dialogs;
    QWidget window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(DataControls, EditShowsDisplayTextWhileBrowsingAndEditTextWhileEditing) {
    struct Case {
        const char* field;
        const char* browsing;
        const char* editing;
    };
    // 1234.5 reads "1.234,50" while browsing and "1234,50" while editing: the thousands dot is for
    // reading only and is gone from the text the user changes. A null date is empty in both.
    const Case cases[] = {
        {"NOME", "ANA", "ANA"},
        {"VALOR", "1.234,50", "1234,50"},
        {"ID", "1", "1"},
        {"NASCIMENTO", "", ""},
    };
    for (auto& c : cases) {
        auto* e = Add(new ui::DBEdit(&dts, c.field));
        EXPECT_EQ(e->text().toStdString(), c.browsing) << c.field;
        ds->Edit();
        EXPECT_EQ(e->text().toStdString(), c.editing) << c.field;
        // Back to browsing, so that the next case starts from the browsing text.
        ds->Cancel();
        EXPECT_EQ(e->text().toStdString(), c.browsing) << c.field;
    }
}

TEST_F(DataControls, TextControlsAreReadOnlyUnlessTheDatasetEdits) {
    struct Control {
        const char* name;
        // A function for each control lets one loop check widgets of different classes.
        std::function<bool()> readOnly;
    };
    auto* edit = Add(new ui::DBEdit(&dts, "NOME"));
    auto* memo = Add(new ui::DBMemo(&dts, "OBS"));
    auto* date = Add(new ui::DBDateEdit(&dts, "NASCIMENTO"));
    auto* spin = Add(new ui::DBSpinEdit(&dts, "DECIMAIS", 0, 4));
    const Control controls[] = {
        {"edit", [&] { return edit->isReadOnly(); }},
        {"memo", [&] { return memo->isReadOnly(); }},
        {"date", [&] { return date->isReadOnly(); }},
        {"spin", [&] { return spin->isReadOnly(); }},
    };
    auto expectAll = [&](bool readOnly, const char* when) {
        for (auto& c : controls) EXPECT_EQ(c.readOnly(), readOnly) << c.name << " " << when;
    };
    expectAll(true, "browsing");
    ds->Edit();
    expectAll(false, "editing");
    ds->Post();
    expectAll(true, "after post");
    ds->Append();
    expectAll(false, "inserting");
    ds->Cancel();
    expectAll(true, "after cancel");
    ds->Close();
    expectAll(true, "closed");
}

TEST_F(DataControls, AReadOnlyOrCalculatedFieldStaysReadOnlyWhileEditing) {
    // The field's own flag outweighs the dataset's Edit state, which would otherwise open the box.
    ds->FieldByName("NOME").ReadOnly = true;
    auto* edit = Add(new ui::DBEdit(&dts, "NOME"));
    ds->Edit();
    EXPECT_TRUE(edit->isReadOnly());
}

TEST_F(DataControls, TypingNeverStartsAnEditWithAutoEditOff) {
    auto* edit = Add(new ui::DBEdit(&dts, "NOME"));
    Show();
    FocusOn(edit);
    // The keys must be dropped, not merely left unwritten: the box still shows "ANA" after them.
    QTest::keyClicks(edit, "XYZ");
    FocusOn(other);
    EXPECT_EQ(ds->State(), DatasetState::Browse);
    EXPECT_EQ(edit->text(), "ANA");
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "ANA");
}

TEST_F(DataControls, WithAutoEditTypingStartsTheEditAndKeepsTheKey) {
    // A second source on the same dataset, since the fixture's source leaves AutoEdit off.
    ui::DataSource autoDts;
    autoDts.AutoEdit = true;
    autoDts.setDataSet(ds.get());
    auto* edit = Add(new ui::DBEdit(&autoDts, "NOME"));
    Show();
    FocusOn(edit);
    // End puts the cursor after "ANA", so the typed Z gives "ANAZ". That one key both starts the
    // edit and has to survive the box changing to its editing text.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "Z");
    EXPECT_EQ(ds->State(), DatasetState::Edit);
    FocusOn(other);
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "ANAZ");
}

TEST_F(DataControls, AnEditWritesWhenLeftAndHoldsAtMostTheFieldSize) {
    auto* edit = Add(new ui::DBEdit(&dts, "NOME"));
    Show();
    ds->Edit();
    FocusOn(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "MARIA EDUARDA");
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "ANA") << "nothing written before leaving";
    FocusOn(other);
    // The field holds 10 characters, so the 13 of "MARIA EDUARDA" stop after "MARIA EDUA".
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "MARIA EDUA");
    EXPECT_EQ(edit->maxLength(), 10);
    // The cut is told, not silent.
    FocusOn(edit);
    QTest::keyClicks(edit, "X");
    EXPECT_EQ(QToolTip::text().toStdString(), "Este campo aceita no máximo 10 caracteres.");
}

TEST_F(DataControls, UpdateRecordWritesWhatControlsHoldBeforeAPost) {
    auto* edit = Add(new ui::DBEdit(&dts, "NOME"));
    Show();
    ds->Edit();
    FocusOn(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "DIEGO");
    // The focus is still in the box, so leaving it has written nothing yet. Without this call Post
    // would store the old "ANA".
    dts.UpdateRecord();
    ds->Post();
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "DIEGO");
    EXPECT_EQ(edit->text(), "DIEGO");
}

TEST_F(DataControls, ARefusedValueIsReportedAndTheFieldShownBack) {
    auto* edit = Add(new ui::DBEdit(&dts, "ID"));
    Show();
    ds->Edit();
    TypeAndLeave(edit, "abc");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "ID: \"abc\" não é um valor inteiro válido");
    // The refused text changes nothing in the field, and the box goes back to the field's value
    // instead of keeping "abc".
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(edit->text(), "1");
}

// A value box entered by a click, by Tab or by the program holds its text
// chosen, so that what is typed replaces "0,00" instead of joining it; a
// text box keeps the cursor where the click put it.
TEST_F(DataControls, AValueBoxIsChosenWholeOnEntrySoTypingReplacesIt) {
    auto* valor = Add(new ui::DBEdit(&dts, "VALOR"));
    auto* nome = Add(new ui::DBEdit(&dts, "NOME"));
    auto* after = Add(new QLineEdit);
    Show();
    // The ways in differ in what Qt does on its own: a mouse press places the cursor and would
    // drop a selection made on focus, so the click is the hard case.
    const struct {
        const char* how;
        std::function<void()> enter;
    } entries[] = {
        {"click", [&] { QTest::mouseClick(valor, Qt::LeftButton, {}, QPoint(valor->width() / 2, valor->height() / 2)); }},
        {"Tab", [&] {
             // Tab follows the order in which the widgets joined the window. The fixture's line
             // edit came just before this box, so one Tab lands in it.
             FocusOn(other);
             QTest::keyClick(other, Qt::Key_Tab);
         }},
        {"program", [&] { valor->setFocus(Qt::OtherFocusReason); }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.how);
        ds->Edit();
        // Sets the value again for each way in, because the pass before left 300 in the field.
        ds->FieldByName("VALOR").SetAsFloat(0);
        // The box must not hold the focus already, or entering it would be no entry at all.
        FocusOn(after);
        e.enter();
        // Lets queued events run before the selection is read, in case the selection is made after
        // the focus event.
        QApplication::processEvents();
        ASSERT_TRUE(valor->hasFocus());
        EXPECT_EQ(valor->selectedText().toStdString(), "0,00");
        QTest::keyClicks(valor, "300,00");
        FocusOn(after);
        // If the typed text had joined the old one, the box would hold something like
        // "0,00300,00", which is refused with a message.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
        EXPECT_EQ(ds->FieldByName("VALOR").AsCurrency(), qk::Money::FromInt(300));
        ds->Post();
    }
    ds->Edit();
    // Four pixels from the right edge is past the end of the short name, so the click should only
    // place the cursor.
    QTest::mouseClick(nome, Qt::LeftButton, {}, QPoint(nome->width() - 4, nome->height() / 2));
    EXPECT_FALSE(nome->hasSelectedText()) << "a text box is edited where clicked";
    ds->Cancel();
}

// A text that is no value, left in a box, is told with the name the user
// reads beside the box (its label, else the field's name).
TEST_F(DataControls, ARefusedTextNamesTheBoxItWasTypedIn) {
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* valor = new ui::DBEdit(&dts, "VALOR");
    auto* data = new ui::DBDateEdit(&dts, "NASCIMENTO");
    auto* code = new ui::DBEdit(&dts, "ID_CIDADE");
    // addRow with a text makes a label tied to the box. This one has no colon and the next one
    // ends in a colon; the message shows exactly one in both cases.
    form->addRow("Valor Original R$", valor);
    form->addRow("Data de Nascimento:", data);
    // Added without a label, so its message falls back to the field's name.
    layout->addWidget(code);
    Show();
    ds->Edit();
    // The typed texts are two amounts run together, a day that February lacks, and a code ending
    // in the letter O instead of a zero.
    const struct {
        QWidget* box;
        const char* typed;
        const char* told;
    } cases[] = {
        {valor, "0,00300,00", "Valor Original R$: \"0,00300,00\" não é um valor numérico válido"},
        {data, "31/02/2024", "Data de Nascimento: '31/02/2024' não é uma data válida"},
        {code, "43O", "ID_CIDADE: \"43O\" não é um valor inteiro válido"},
    };
    for (const auto& c : cases) {
        // Drops the message of the case before, so that the count of one belongs to this case.
        dialogs.shown.clear();
        TypeAndLeave(c.box, c.typed);
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.typed;
        EXPECT_EQ(dialogs.shown[0].text, c.told);
    }
    EXPECT_EQ(ds->FieldByName("VALOR").AsCurrency(), qk::Money::FromDouble(1234.5)) << "the value is kept";
}

TEST_F(DataControls, KeyPressHandlerFiltersAndReplacesTypedCharacters) {
    auto* edit = Add(new ui::DBEdit(&dts, "NOME"));
    // The handler changes the character in place: 0 drops the key, another character takes its
    // place. "axbxa" loses both x and has each a raised, which leaves "AbA".
    edit->OnKeyPress = [](char32_t& k) {
        if (k == U'x') k = 0;
        if (k == U'a') k = U'A';
    };
    Show();
    ds->Edit();
    TypeAndLeave(edit, "axbxa");
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "AbA");
}

TEST_F(DataControls, SingleByteKeyFiltersServeAsKeyPressHandlers) {
    auto* edit = Add(new ui::DBEdit(&dts, "NOME"));
    // The handler sees one char at a time, while the control passes whole code points. A letter
    // outside ASCII must still be judged by it: here ç is no digit, so "1a2", ç and "3" leave
    // "123".
    edit->OnKeyPress = ui::AsciiKeyFilter([](char& k) {
        if (k < '0' || k > '9') k = 0;
    });
    Show();
    ds->Edit();
    // Sends ç as a single key event that carries the letter as its text.
    auto typeCedilla = [&] { QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Ccedilla, QString::fromUtf8("ç"), {}); };
    FocusOn(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "1a2");
    typeCedilla();
    QTest::keyClicks(edit, "3");
    FocusOn(other);
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "123");
    // This filter refuses only the hyphen, so ç has to come through whole and not cut down to one
    // byte: "a-" and ç leave "aç".
    edit->OnKeyPress = ui::AsciiKeyFilter([](char& k) {
        if (k == '-') k = 0;
    });
    FocusOn(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "a-");
    typeCedilla();
    FocusOn(other);
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), "aç");
}

TEST_F(DataControls, ControlsFollowTheCurrentRow) {
    auto* edit = Add(new ui::DBEdit(&dts, "VALOR"));
    auto* text = Add(new ui::DBText(&dts, "NOME"));
    ds->Next();
    EXPECT_EQ(edit->text(), "0,25");
    EXPECT_EQ(text->text(), "BRUNO");
    ds->Last();
    EXPECT_EQ(text->text(), "CARLA");
    // Closing leaves no current row, and the controls go blank instead of keeping the last texts.
    ds->Close();
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(edit->text(), "");
}

TEST_F(DataControls, CheckBoxWritesItsTwoValuesOnlyWhileEditing) {
    auto* check = Add(new ui::DBCheckBox(&dts, "ATIVO", "Ativo"));
    Show();
    EXPECT_TRUE(check->isChecked());
    // Qt would toggle the box on this click by itself, so the control has to hold the mark to the
    // field's value.
    ClickBox(check);
    EXPECT_TRUE(check->isChecked()) << "a click while browsing changes nothing";
    EXPECT_EQ(ds->State(), DatasetState::Browse);
    ds->Edit();
    ClickBox(check);
    // The field is written on the click itself; the focus need not leave the box first.
    EXPECT_EQ(ds->FieldByName("ATIVO").AsString(), "N");
    ClickBox(check);
    EXPECT_EQ(ds->FieldByName("ATIVO").AsString(), "S");
    ds->Post();
    ds->Next();
    EXPECT_FALSE(check->isChecked());
}

TEST_F(DataControls, ComboBoxShowsTheItemOfTheFieldAndWritesTheChosenText) {
    auto* combo = Add(new ui::DBComboBox(&dts, "UF", {"MG", "RJ", "SP"}));
    int changes = 0;
    combo->OnChange = [&] { ++changes; };
    Show();
    EXPECT_EQ(combo->currentIndex(), 2);
    FocusOn(combo);
    // Up would choose "RJ", the item above "SP". While browsing the index must stay at 2, or the
    // list would show a value the field does not hold.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentIndex(), 2) << "no choice while browsing";
    ds->Edit();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(ds->FieldByName("UF").AsString(), "RJ");
    EXPECT_EQ(changes, 1);
    // Cancel brings "SP" back and Last loads "MG". Both change what the list shows, yet OnChange
    // must not run for either.
    ds->Cancel();
    ds->Last();
    EXPECT_EQ(combo->currentText(), "MG");
    EXPECT_EQ(changes, 1) << "a change by the data is not the user's";
}

// A list of codes shows each code with what it means; the field keeps the code.
TEST_F(DataControls, ComboBoxWithCaptionsShowsThemAndWritesTheValue) {
    auto* combo = Add(new ui::DBComboBox);
    // Values and captions are parallel lists: the caption at an index stands for the value at the
    // same index.
    combo->setItems({"MG", "RJ", "SP"}, {"MG - Minas Gerais", "RJ - Rio de Janeiro", "SP - São Paulo"});
    combo->Bind(&dts, "UF");
    Show();
    EXPECT_EQ(combo->currentText().toStdString(), "SP - São Paulo") << "the field's value found among the values";
    ds->Edit();
    FocusOn(combo);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(ds->FieldByName("UF").AsString(), "RJ");
    // The first Up went from index 2 to 1, this one goes to 0, and the dataset stays in the same
    // edit between them.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(ds->FieldByName("UF").AsString(), "MG") << "the value, not its caption, reaches the field";
    ds->Cancel();
    ds->Last();
    EXPECT_EQ(combo->currentText().toStdString(), "MG - Minas Gerais");
    EXPECT_EQ(combo->ValueAt(1), "RJ");
}

// A tax code's description runs to a hundred characters and more: a window of
// such lists would be wider than a laptop's screen if each took its width
// from its longest caption.
TEST_F(DataControls, ALongCaptionDoesNotWidenItsList) {
    const std::string longest =
        "10 - Tributada e com cobrança do ICMS por substituição tributária, com redução de base de cálculo e "
        "diferimento parcial do imposto devido na operação própria";
    auto* combo = Add(new ui::DBComboBox);
    combo->setItems({"00", "10"}, {"00 - Tributada integralmente", longest});
    combo->Bind(&dts, "UF");
    Show();
    // The full caption's width in the list's own font is the yardstick: the closed list may hint
    // at no more than a third of it.
    const int captionWidth = combo->fontMetrics().horizontalAdvance(QString::fromStdString(longest));
    EXPECT_LT(combo->minimumSizeHint().width(), captionWidth / 3);
    EXPECT_LT(combo->sizeHint().width(), captionWidth / 3);
    // open, the list shows it whole, as far as the screen allows
    combo->showPopup();
    // The open list is a window of its own, so its width is measured there. On a screen narrower
    // than the caption, the screen's width is enough.
    EXPECT_GE(combo->view()->window()->width(),
              std::min(captionWidth, combo->screen()->availableGeometry().width()));
    combo->hidePopup();
}

TEST_F(DataControls, LookupListsAnotherDatasetAndWritesTheKey) {
    db::MemDataset cities("QRYCIDADE", "Form");
    cities.AddField("ID", db::FieldType::Integer);
    cities.AddField("NOME", db::FieldType::String, 60);
    cities.CreateDataset();
    // These keys match the ID_CIDADE values in the people rows: the first row has 3550308 and the
    // second 3304557.
    for (auto [id, name] : {std::pair{3106200, "BELO HORIZONTE"}, {3304557, "RIO DE JANEIRO"}, {3550308, "SAO PAULO"}}) {
        cities.Append();
        cities.FieldByName("ID").SetAsInteger(id);
        cities.FieldByName("NOME").SetText(name);
        cities.Post();
    }
    ui::DataSource dtsCities(&cities);
    auto* look = Add(new ui::DBLookupComboBox);
    // Two sources meet in this control: the list source gives the rows to choose from, with ID as
    // key and NOME as text, and the data source holds the field where the chosen key goes.
    look->setListSource(&dtsCities);
    look->setKeyField("ID");
    look->setListField("NOME");
    look->setDataField("ID_CIDADE");
    look->setSource(&dts);
    int selected = 0;
    look->OnSelect = [&] { ++selected; };
    Show();

    EXPECT_EQ(look->count(), 3);
    EXPECT_EQ(look->currentText(), "SAO PAULO");
    // SAO PAULO is the third city. Because the list's dataset stands on the row shown, its other
    // fields can be read for the current choice.
    EXPECT_EQ(cities.RecNo(), 3) << "the list's cursor follows the key shown";
    ds->Next();
    EXPECT_EQ(look->currentText(), "RIO DE JANEIRO");

    FocusOn(look);
    QTest::keyClick(look, Qt::Key_Up);
    EXPECT_EQ(ds->FieldByName("ID_CIDADE").AsInteger(), 3304557) << "browsing: no choice";
    ds->Edit();
    // Up goes from RIO DE JANEIRO to BELO HORIZONTE, writing 3106200 and moving the cities dataset
    // along.
    QTest::keyClick(look, Qt::Key_Up);
    EXPECT_EQ(ds->FieldByName("ID_CIDADE").AsInteger(), 3106200);
    EXPECT_EQ(cities.FieldByName("NOME").AsString(), "BELO HORIZONTE");
    // Scrolling the people and the refused key did not count; only the choice made while editing
    // did.
    EXPECT_EQ(selected, 1);

    // No city has this key, so nothing is chosen instead of the earlier city staying on show. A
    // null key ends the same way.
    ds->FieldByName("ID_CIDADE").SetAsInteger(999);
    EXPECT_EQ(look->currentIndex(), -1);
    ds->FieldByName("ID_CIDADE").Clear();
    EXPECT_EQ(look->currentIndex(), -1);
    EXPECT_TRUE(look->KeyValue().IsNull());
}

TEST_F(DataControls, DateEditTakesTypedDatesAndTheEmptyDate) {
    auto* date = Add(new ui::DBDateEdit(&dts, "NASCIMENTO"));
    Show();
    ds->Edit();
    TypeAndLeave(date, "05/03/2024");
    EXPECT_EQ(ds->FieldByName("NASCIMENTO").AsDateTime(), DateTime::FromDate(2024, 3, 5));
    TypeAndLeave(date, "31/02/2024");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("31/02/2024"), std::string::npos);
    EXPECT_EQ(date->text(), "05/03/2024") << "the stored date is shown back";
    FocusOn(date);
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    // An emptied box is a valid entry and stores null, unlike a text that makes no date, which is
    // refused.
    QTest::keyClick(date, Qt::Key_Delete);
    FocusOn(other);
    EXPECT_TRUE(ds->FieldByName("NASCIMENTO").IsNull());
}

// The box shows "dd/mm/aaaa": the digits alone are the date, the slashes come as they are typed.
TEST_F(DataControls, DateEditTakesTheDigitsAloneAsTheDate) {
    auto* date = Add(new ui::DBDateEdit(&dts, "NASCIMENTO"));
    Show();
    ds->Edit();
    struct Case {
        const char* typed;
        const char* shown;
        DateTime stored;
    };
    // The slashes may be typed, left out or mixed. "15/012027" has only the first, and the second
    // is put in after the month to give 15/01/2027.
    const Case cases[] = {
        {"15012027", "15/01/2027", DateTime::FromDate(2027, 1, 15)},
        {"15/01/2027", "15/01/2027", DateTime::FromDate(2027, 1, 15)},
        {"15/012027", "15/01/2027", DateTime::FromDate(2027, 1, 15)},
        // a ninth digit does not fit
        {"290220241", "29/02/2024", DateTime::FromDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        TypeAndLeave(date, c.typed);
        EXPECT_EQ(date->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(ds->FieldByName("NASCIMENTO").AsDateTime(), c.stored) << c.typed;
    }
    // The ninth digit was dropped while typing, so "290220241" is stored as 29/02/2024 without any
    // message.
    EXPECT_TRUE(dialogs.shown.empty());
    // digits that make no date are refused by name, the stored date shown back
    TypeAndLeave(date, "31022024");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The slashes were already put in when the box was left, so the message names "31/02/2024" and
    // not the bare digits.
    EXPECT_NE(dialogs.shown[0].text.find("31/02/2024"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(date->text().toStdString(), "29/02/2024");
    // a correction inside the date keeps the cursor where it was typed
    FocusOn(date);
    // Home and Delete take the 2 from "29/02/2024", and the typed 1 makes "19/02/2024". The cursor
    // must stand after that 1: if putting the slashes back sent it to the end, the next key would
    // land in the wrong place.
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClicks(date, "1");
    EXPECT_EQ(date->text().toStdString(), "19/02/2024");
    EXPECT_EQ(date->cursorPosition(), 1);
}

TEST_F(DataControls, MemoStoresLinesEndedByCrLf) {
    auto* memo = Add(new ui::DBMemo(&dts, "OBS"));
    Show();
    ds->Edit();
    FocusOn(memo);
    QTest::keyClicks(memo, "linha 1");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "linha 2");
    FocusOn(other);
    // The editor's own line break is turned into CR LF on the way to the field.
    EXPECT_EQ(ds->FieldByName("OBS").AsString(), "linha 1\r\nlinha 2");
    // A lone CR and a lone LF each end a line when the text is shown, so this makes three blocks.
    ds->FieldByName("OBS").SetText("a\rb\nc");
    EXPECT_EQ(memo->blockCount(), 3);
}

TEST_F(DataControls, RadioGroupWritesTheValueOfTheClickedItem) {
    // Captions and values are parallel lists, so a click on item 1, "Jurídica", writes "J".
    auto* radio = Add(new ui::DBRadioGroup(" Tipo ", {"Física", "Jurídica", "Estrangeiro"}, {"F", "J", "E"}));
    radio->setDataField("TIPO");
    radio->setSource(&dts);
    int changes = 0;
    radio->OnChange = [&] { ++changes; };
    Show();
    EXPECT_EQ(radio->ItemIndex(), 0);
    // The click is refused while browsing, and the earlier item stays marked.
    ClickBox(radio->Button(1));
    EXPECT_EQ(radio->ItemIndex(), 0) << "no click while browsing";
    ds->Edit();
    ClickBox(radio->Button(1));
    EXPECT_EQ(ds->FieldByName("TIPO").AsString(), "J");
    EXPECT_EQ(radio->Value(), "J");
    ds->Post();
    ds->Last();
    EXPECT_EQ(radio->ItemIndex(), 2);
    // Unlike the combo box, the group also runs OnChange when the data changes its item: once for
    // the click to "J" and once for Last, which shows "E".
    EXPECT_EQ(changes, 2) << "the user's click and the scroll";
    ds->Edit();
    // "X" is not among the values, so no button stays marked.
    ds->FieldByName("TIPO").SetText("X");
    EXPECT_EQ(radio->ItemIndex(), -1);
}

TEST_F(DataControls, SpinEditWritesItsNumberWhenLeft) {
    auto* spin = Add(new ui::DBSpinEdit(&dts, "DECIMAIS", 0, 4));
    Show();
    EXPECT_EQ(spin->value(), 1);
    ds->Edit();
    // The range is 0 to 4, so 3 is accepted; the number is stored once the focus leaves.
    TypeAndLeave(spin, "3");
    EXPECT_EQ(ds->FieldByName("DECIMAIS").AsInteger(), 3);
}

TEST_F(DataControls, DataSourceTellsStateAndDataChanges) {
    std::vector<DatasetState> states;
    std::vector<std::string> changed;
    // Set after the source was bound, so the lists hold only what the three calls below cause.
    dts.OnStateChange = [&](ui::DataSource& s) { states.push_back(s.State()); };
    // A null field means that the whole record may have changed, noted here as "*". Edit and Post
    // each give "*", and SetText between them names its field.
    dts.OnDataChange = [&](ui::DataSource&, db::Field* f) { changed.push_back(f ? f->FieldName : "*"); };
    ds->Edit();
    ds->FieldByName("NOME").SetText("X");
    ds->Post();
    EXPECT_EQ(states, (std::vector<DatasetState>{DatasetState::Edit, DatasetState::Browse}));
    EXPECT_EQ(changed, (std::vector<std::string>{"*", "NOME", "*"}));
}

}  // namespace
}  // namespace qk
