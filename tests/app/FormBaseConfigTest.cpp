/*
 * Checks how a settings form stores its controls in an ini file, reads them back and guards
 * against losing changes. SampleConfig supplies one control of each stored kind, and the fixture
 * gives each test its own folder and scripted answers. Showing a form loads the file, and the save
 * button writes it during a modal run, so most tests write, reopen a new form and compare. Two
 * tests go around that path: one calls the memo decoding directly, the other binds a table of rows
 * and calls the read and write steps by hand.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <regex>
#include <stdexcept>
#include <vector>

#include "app/FormBaseConfig.h"
#include "app/Funcoes.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Tag.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace qk::app {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A settings form with one control of every kind, plus controls that are
// never stored.
class SampleConfig : public TFormBaseConfig {
public:
    // The name serves twice, as the file name with ".ini" added and as the section inside it. The
    // order in which controls are added here is the order of the keys that a later test expects in
    // the file.
    explicit SampleConfig(const std::string& folder) : TFormBaseConfig("ConfigTeste", folder) {
        auto* l = new QVBoxLayout(GroupBoxCONFIG);
        edtSenha = Add<QLineEdit>("edtSenha", l);
        // Sets this edit apart from the plain one below: its value is stored scrambled and counts
        // as a secret in the settings table.
        edtSenha->setEchoMode(QLineEdit::Password);
        edtCaminho = Add<QLineEdit>("edtCaminho", l);
        cbUF = Add<QComboBox>("cbUF", l);
        cbUF->addItems({"SP", "RJ"});
        // Tag 1 makes the combo store its text, such as "RJ". Without it, a combo stores its
        // index, as cbModelo does.
        ui::SetTag(cbUF, 1);
        cbModelo = Add<QComboBox>("cbModelo", l);
        cbModelo->addItems({"A4", "Bobina", "Simplificado"});
        rgAmbiente = Add<ui::RadioGroup>("rgAmbiente", l);
        rgAmbiente->setItems({"1 PRODUÇÃO", "2 HOMOLOGAÇÃO"});
        ckSalvar = Add<QCheckBox>("ckSalvar", l);
        seTentativas = Add<QSpinBox>("seTentativas", l);
        seTentativas->setRange(0, 99);
        seValor = Add<ui::FloatSpinEdit>("seValor", l);
        seValor->setDecimals(2);
        seValor->setRange(0, 1000);
        mmObs = Add<QPlainTextEdit>("mmObs", l);
        // From here on come the controls whose names must not appear in the file.
        Add<QLabel>("lblAviso", l)->setText("não gravado");
        Add<QPushButton>("btnTeste", l);
        auto* inner = Add<QGroupBox>("gbInterno", l);
        // Its parent is the inner box and not GroupBoxCONFIG, so this edit is one level too deep
        // to be stored although it is an ordinary edit with text.
        auto* nested = new QLineEdit(inner);
        nested->setObjectName("edtInterno");
        nested->setText("nunca");
    }

    using TFormBaseConfig::BindRows;

    // Gives each control GroupBoxCONFIG as parent, which decides both who deletes it and whether
    // it is stored, and sets the object name, which becomes the key in the file.
    template <class W>
    W* Add(const char* name, QVBoxLayout* l) {
        auto* w = new W(GroupBoxCONFIG);
        w->setObjectName(name);
        l->addWidget(w);
        return w;
    }

    // These pointers own nothing: the controls belong to their Qt parent and live as long as the
    // form.
    QLineEdit *edtSenha, *edtCaminho;
    QComboBox *cbUF, *cbModelo;
    ui::RadioGroup* rgAmbiente;
    QCheckBox* ckSalvar;
    QSpinBox* seTentativas;
    QDoubleSpinBox* seValor;
    QPlainTextEdit* mmObs;
};

// Delivers the events straight to the widget and returns once they are handled, so the caller can
// check the result on the next line without the window being active.
void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Runs fn inside the modal run of form.
ui::ModalResult RunModal(ui::Form& form, std::function<void()> fn) {
    // Has to be queued before ShowModal, which blocks until the form ends. The zero delay makes it
    // run as soon as the modal event loop turns.
    QTimer::singleShot(0, &form, [&form, fn = std::move(fn)] {
        fn();
        // a form that failed to end must fail the test, not hang it
        if (form.isVisible()) form.hide();
    });
    return form.ShowModal();
}

class FormBaseConfig : public ::testing::Test {
protected:
    std::string IniPath() const { return (dir / "ConfigTeste.ini").string(); }

    // Opens a form on the folder and shows it, so that it reads the file.
    std::unique_ptr<SampleConfig> Reopened() {
        // Returned by pointer so that a test can end the form's life early or keep two forms on
        // the same folder.
        auto f = std::make_unique<SampleConfig>(dir.str());
        f->show();
        return f;
    }

    void Save(SampleConfig& f) {
        // The save button ends the form with Ok, so it is pressed within a modal run, and any
        // other result fails the calling test.
        EXPECT_EQ(RunModal(f, [&] { f.BTNGRAVAR->click(); }), ui::ModalResult::Ok);
    }

    // Made anew for each test, so no settings file is left over from another one.
    TempDir dir;
    test::ScriptedDialogs dialogs;
};

TEST_F(FormBaseConfig, OpensTheFileNamedAfterTheSettingsInTheGivenFolder) {
    SampleConfig f(dir.str());
    EXPECT_EQ(f.SectionName, "ConfigTeste");
    EXPECT_EQ(f.IniFile->FileName().string(), IniPath());
    EXPECT_NE(f.FindControl("GroupBoxCONFIG"), nullptr);
    EXPECT_EQ(f.BTNGRAVAR->text(), "Gravar");
    EXPECT_EQ(f.BTNCANCELAR->text(), "Cancelar");
    EXPECT_FALSE(f.ImageLOGOTOPO->pixmap().isNull());
}

TEST_F(FormBaseConfig, EveryKindOfControlIsWrittenAsItsKindAsksAndReadBack) {
    {
        // The form is gone before the file is opened, so the checks read what was saved and not
        // what a live form holds.
        auto f = Reopened();
        f->edtSenha->setText("abcd");
        f->edtCaminho->setText("/dados/xml");
        f->cbUF->setCurrentIndex(1);
        f->cbModelo->setCurrentIndex(2);
        f->rgAmbiente->setItemIndex(1);
        f->ckSalvar->setChecked(true);
        f->seTentativas->setValue(5);
        f->seValor->setValue(12.5);
        f->mmObs->setPlainText("linha 1\nlinha 2");
        Save(*f);
    }
    IniFile ini(IniPath());
    struct Stored {
        const char* key;
        const char* text;
    };
    // Lists the text expected for each kind. The tagged combo gives "RJ" and the other its index
    // 2, the check gives 1, and the decimal uses a point. The memo's line break becomes an escaped
    // CR and LF, which keeps the value on one ini line.
    const Stored stored[] = {
        {"edtCaminho", "/dados/xml"}, {"cbUF", "RJ"}, {"cbModelo", "2"}, {"rgAmbiente", "1"},
        {"ckSalvar", "1"}, {"seTentativas", "5"}, {"seValor", "12.5"}, {"mmObs", "linha 1\\x0D\\x0Alinha 2"},
    };
    for (auto& s : stored) EXPECT_EQ(ini.ReadString("ConfigTeste", s.key, "?"), s.text) << s.key;
    std::string senha = ini.ReadString("ConfigTeste", "edtSenha", "");
    // Two hexadecimal digits per character: the four of "abcd" give eight. The pattern must match
    // the whole value, so the plain password cannot pass.
    EXPECT_TRUE(std::regex_match(senha, std::regex("[0-9A-F]{8}"))) << senha;
    EXPECT_EQ(Funcoes::ReadScrambledIni(ini, "ConfigTeste", "edtSenha"), "abcd");
    EXPECT_EQ(ini.ReadSection("ConfigTeste"),
              (std::vector<std::string>{"edtSenha", "edtCaminho", "cbUF", "cbModelo", "rgAmbiente", "ckSalvar",
                                        "seTentativas", "seValor", "mmObs"}))
        << "labels, buttons and what group boxes hold are not stored";
    // Position 0 means that nothing comes before the section header, not even a blank line.
    EXPECT_EQ(ReadFile(IniPath()).rfind("[ConfigTeste]", 0), 0u);

    auto g = Reopened();
    EXPECT_EQ(g->edtSenha->text(), "abcd");
    EXPECT_EQ(g->edtCaminho->text(), "/dados/xml");
    EXPECT_EQ(g->cbUF->currentText(), "RJ");
    // Reading "RJ" back selects the existing item; a third entry would mean that it had been added
    // again.
    EXPECT_EQ(g->cbUF->count(), 2);
    EXPECT_EQ(g->cbModelo->currentIndex(), 2);
    EXPECT_EQ(g->rgAmbiente->ItemIndex(), 1);
    EXPECT_TRUE(g->ckSalvar->isChecked());
    EXPECT_EQ(g->seTentativas->value(), 5);
    EXPECT_DOUBLE_EQ(g->seValor->value(), 12.5);
    EXPECT_EQ(g->mmObs->toPlainText(), "linha 1\nlinha 2");
}

TEST_F(FormBaseConfig, ATag1ComboGetsAStoredTextThatIsNoneOfItsItems) {
    // "MG" is not in the list, so it is added as a third item and selected. Dropping it would lose
    // the stored value at the next save.
    WriteFile(IniPath(), "[ConfigTeste]\r\ncbUF=MG\r\n");
    auto f = Reopened();
    EXPECT_EQ(f->cbUF->count(), 3);
    EXPECT_EQ(f->cbUF->currentText(), "MG");
    WriteFile(IniPath(), "[ConfigTeste]\r\ncbUF=rj\r\n");
    auto g = Reopened();
    EXPECT_EQ(g->cbUF->count(), 2) << "an item equal but for case is chosen, not added";
    EXPECT_EQ(g->cbUF->currentText(), "RJ");
}

TEST_F(FormBaseConfig, AMissingFileOrUnreadableValuesReadAsDefaults) {
    // The first pass has no file at all, and the second has a file whose values do not fit their
    // controls, such as index 9 for a group of two. Both must give the same result.
    for (const char* content : {"", "[ConfigTeste]\r\ncbModelo=abc\r\nrgAmbiente=9\r\nckSalvar=talvez\r\n"
                                    "seTentativas=x\r\nseValor=y\r\ncbUF=\r\n"}) {
        if (*content) WriteFile(IniPath(), content);
        auto f = Reopened();
        EXPECT_EQ(f->edtSenha->text(), "");
        EXPECT_EQ(f->edtCaminho->text(), "");
        // Qt selects the first item by itself when an empty combo is filled, so -1 shows that
        // loading the form cleared the selection.
        EXPECT_EQ(f->cbUF->currentIndex(), -1);
        EXPECT_EQ(f->cbModelo->currentIndex(), -1);
        EXPECT_EQ(f->rgAmbiente->ItemIndex(), -1);
        EXPECT_FALSE(f->ckSalvar->isChecked());
        EXPECT_EQ(f->seTentativas->value(), 0);
        EXPECT_DOUBLE_EQ(f->seValor->value(), 0);
        EXPECT_EQ(f->mmObs->toPlainText(), "");
    }
    // Three items have the indexes 0 to 2, so 3 is the first one out of range.
    WriteFile(IniPath(), "[ConfigTeste]\r\ncbModelo=3\r\n");
    EXPECT_EQ(Reopened()->cbModelo->currentIndex(), -1) << "an index beyond the items selects nothing";
}

TEST_F(FormBaseConfig, MemoEscapesRoundTripTheBackslashIncluded) {
    struct Case {
        const char* memo;  // as the memo shows it
        const char* file;
    };
    // Bytes outside plain ASCII are escaped one by one in UTF-8, so "ç" becomes C3 A7. The
    // backslash is escaped too: a typed "\x41" is stored as "\x5Cx41" and comes back as typed,
    // where it would otherwise turn into "A".
    const Case cases[] = {
        {"a\nb", "a\\x0D\\x0Ab"},
        {"ação", "a\\xC3\\xA7\\xC3\\xA3o"},
        {"C:\\x41", "C:\\x5Cx41"},
        {"\\", "\\x5C"},
        {"\tfim", "\\x09fim"},
        {"", ""},
    };
    for (auto& c : cases) {
        {
            auto f = Reopened();
            f->mmObs->setPlainText(c.memo);
            Save(*f);
        }
        EXPECT_EQ(IniFile(IniPath()).ReadString("ConfigTeste", "mmObs", "?"), c.file) << c.memo;
        // A new form does the reading, so the text has to come from the file.
        EXPECT_EQ(Reopened()->mmObs->toPlainText().toStdString(), c.memo) << c.file;
    }
}

TEST_F(FormBaseConfig, FilesWrittenBeforeTheBackslashWasEscapedReadAsTheyDid) {
    struct Case {
        const char* file;
        const char* text;
    };
    // An escape needs "\x" and two hexadecimal digits in either case. "\x4" has just one and "\d"
    // is no escape, so both stay as they are and old paths survive.
    const Case cases[] = {
        {"\\x41", "A"},          // what the old writer left for a typed "\x41"
        {"C:\\dados", "C:\\dados"},  // a backslash without two hex digits stays
        {"fim\\x4", "fim\\x4"},
        {"\\x5c", "\\"},
    };
    for (auto& c : cases) EXPECT_EQ(Funcoes::UnescapeMemoText(c.file), c.text) << c.file;
}

TEST_F(FormBaseConfig, EscAsksBeforeCancellingAndNoKeepsTheFormOpenAndTheFileUnchanged) {
    WriteFile(IniPath(), "[ConfigTeste]\r\nedtCaminho=antes\r\n");
    SampleConfig f(dir.str());
    // Taken in order: the first Esc is answered with No, the second with Yes.
    dialogs.answers = {ui::MsgButton::No, ui::MsgButton::Yes};
    // Noted during the run, because once the modal run is over the form is closed whatever the
    // first answer did.
    bool openAfterNo = false;
    auto r = RunModal(f, [&] {
        // Without a change there would be no question to answer.
        f.edtCaminho->setText("depois");
        // Qt gives no focus widget when the window is not active, so the form itself then takes
        // the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        PressKey(target, Qt::Key_Escape);
        openAfterNo = f.isVisible();
        PressKey(target, Qt::Key_Escape);
    });
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(r, ui::ModalResult::Cancel);
    // Stops the test before the first message is read from a list that could be empty.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    const ui::Message& m = dialogs.shown[0];
    EXPECT_EQ(m.text, "Deseja mesmo Cancelar ?");
    EXPECT_EQ(m.title, "Confirmação");
    EXPECT_EQ(m.buttons, (std::vector<ui::MsgButton>{ui::MsgButton::Yes, ui::MsgButton::No}));
    // With No as the default, confirming by habit does not throw the changes away.
    EXPECT_EQ(m.defaultButton, ui::MsgButton::No);
    EXPECT_EQ(ReadFile(IniPath()), "[ConfigTeste]\r\nedtCaminho=antes\r\n");
}

TEST_F(FormBaseConfig, CancellingWithNothingChangedClosesWithoutAskingAnyChangeAsks) {
    // These starting values are chosen so that every change below makes a difference: the combo
    // goes from 1 to 2 and the radio from 0 to 1. Setting an equal value would not count as a
    // change.
    WriteFile(IniPath(), "[ConfigTeste]\r\nedtCaminho=antes\r\ncbModelo=1\r\nrgAmbiente=0\r\n");
    {
        SampleConfig f(dir.str());
        EXPECT_EQ(RunModal(f, [&] { PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : &f,
                                             Qt::Key_Escape); }),
                  ui::ModalResult::Cancel);
        EXPECT_TRUE(dialogs.shown.empty()) << "nothing changed, nothing asked";
    }
    // One entry for each stored kind, because a kind left out of the comparison would let its
    // changes be lost without a question.
    const std::vector<std::pair<const char*, std::function<void(SampleConfig&)>>> changes = {
        {"edit", [](SampleConfig& f) { f.edtCaminho->setText("depois"); }},
        {"secret", [](SampleConfig& f) { f.edtSenha->setText("x"); }},
        {"combo index", [](SampleConfig& f) { f.cbModelo->setCurrentIndex(2); }},
        {"tag-1 combo", [](SampleConfig& f) { f.cbUF->setCurrentIndex(1); }},
        {"radio", [](SampleConfig& f) { f.rgAmbiente->setItemIndex(1); }},
        {"check", [](SampleConfig& f) { f.ckSalvar->setChecked(true); }},
        {"spin", [](SampleConfig& f) { f.seTentativas->setValue(3); }},
        {"decimal", [](SampleConfig& f) { f.seValor->setValue(2.5); }},
        {"memo", [](SampleConfig& f) { f.mmObs->setPlainText("linha"); }},
    };
    for (auto& [what, change] : changes) {
        // The messages pile up across the loop, and the check below expects exactly one.
        dialogs.shown.clear();
        SampleConfig f(dir.str());
        dialogs.answers = {ui::MsgButton::Yes};
        EXPECT_EQ(RunModal(f, [&] {
                      change(f);
                      f.BTNCANCELAR->click();
                  }),
                  ui::ModalResult::Cancel)
            << what;
        ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{"Deseja mesmo Cancelar ?"}) << what;
    }
    // None of the cancelled runs above may have written, not even the ones where the user had
    // changed something.
    EXPECT_EQ(ReadFile(IniPath()), "[ConfigTeste]\r\nedtCaminho=antes\r\ncbModelo=1\r\nrgAmbiente=0\r\n");
}

TEST_F(FormBaseConfig, BoundToItsFilesTableEachControlIsARowOfItsType) {
    using ST = SettingType;
    // Matches the controls of SampleConfig key for key. Each case below replaces or removes one
    // row of it.
    const std::vector<SettingRow> file = {
        {"edtSenha", ST::Secret},    {"edtCaminho", ST::Path},   {"cbUF", ST::Text},
        {"cbModelo", ST::Integer},   {"rgAmbiente", ST::Integer}, {"ckSalvar", ST::Bool},
        {"seTentativas", ST::Integer}, {"seValor", ST::Float},    {"mmObs", ST::Text},
    };
    struct Case {
        const char* key;
        SettingRow row;  // in place of the key's own; no key: left out
        std::string failure;
    };
    // A missing row and a row of another type are both refused, with the key in the message.
    // Secret and Path are kept apart in both directions, although both belong to line edits. Text
    // is the exception: it accepts the index combo.
    const Case cases[] = {
        {"", {}, ""},
        {"ckSalvar", {nullptr, ST::Bool}, "Configuração não declarada: ckSalvar"},
        {"ckSalvar", {"ckSalvar", ST::Integer}, "Configuração lida com outro tipo: ckSalvar"},
        {"edtCaminho", {"edtCaminho", ST::Secret}, "Configuração lida com outro tipo: edtCaminho"},
        {"edtSenha", {"edtSenha", ST::Path}, "Configuração lida com outro tipo: edtSenha"},
        // a text row takes what any control writes; its reader parses it
        {"cbModelo", {"cbModelo", ST::Text}, ""},
    };
    for (const Case& c : cases) {
        std::vector<SettingRow> rows;
        for (const SettingRow& r : file) {
            // Compares the characters and not the pointers. The empty key of the first case equals
            // none, so that case binds the full table.
            if (c.key != std::string(r.key)) rows.push_back(r);
            else if (c.row.key) rows.push_back(c.row);
        }
        SampleConfig f(dir.str());
        // Binding comes before the form reads or writes, as the table is what those steps are
        // checked against.
        f.BindRows(rows);
        // Reading and writing are tried separately, so a wrong row has to be refused in both
        // directions.
        const std::function<void()> steps[] = {[&] { f.ReadControls(); }, [&] { f.WriteControls(); }};
        for (const auto& step : steps) {
            // An empty text stands for no exception, which lets accepted and refused cases share
            // one comparison.
            std::string failure;
            try {
                step();
            } catch (const std::logic_error& e) {
                failure = e.what();
            }
            EXPECT_EQ(failure, c.failure) << c.key;
        }
    }
}

// Records where the folder picker opens.
class FolderPort final : public ui::DialogPort {
public:
    // Takes over as the dialog port for as long as it lives. The destructor leaves no port set, so
    // whatever needs a dialog has to run before that.
    FolderPort() { ui::SetDialogPort(this); }
    ~FolderPort() override { ui::SetDialogPort(nullptr); }
    ui::MsgButton Show(const ui::Message& m) override { return m.defaultButton; }
    std::string PickFile(const ui::FileRequest&) override { return {}; }
    std::string PickFolder(const std::string& title, const std::string& initialDir) override {
        titles.push_back(title);
        starts.push_back(initialDir);
        // An empty answer stands for a user who gives up the choice.
        return answer;
    }
    std::vector<std::string> titles, starts;
    std::string answer;
};

TEST_F(FormBaseConfig, ChooseFolderStartsFromTheEditsTextOrTheProgramFolder) {
    SampleConfig f(dir.str());
    FolderPort port;
    std::filesystem::create_directories(dir / "Docs");
    struct Case {
        std::string text, start;
    };
    // An empty edit starts in the program folder and an existing folder in itself. For a file path
    // the last part is cut off, so "falta/arq.xml" starts in "falta/" with its slash kept, even
    // though that folder does not exist.
    const Case cases[] = {
        {"", dir.str()},
        {(dir / "Docs").string(), (dir / "Docs").string()},
        {(dir / "Docs" / "falta" / "arq.xml").string(), (dir / "Docs" / "falta").string() + "/"},
    };
    for (auto& c : cases) {
        f.edtCaminho->setText(QString::fromStdString(c.text));
        // The port's answer is still empty here, so each of these calls is a choice given up.
        f.ChooseFolder(f.edtCaminho);
        EXPECT_EQ(port.starts.back(), c.start) << c.text;
        EXPECT_EQ(f.edtCaminho->text().toStdString(), c.text) << "giving up keeps the text";
    }
    EXPECT_EQ(port.titles.front(), "Selecione o diretorio");
    // From here on the picker returns a folder, which replaces the text in the edit.
    port.answer = "/escolhida";
    f.ChooseFolder(f.edtCaminho);
    EXPECT_EQ(f.edtCaminho->text(), "/escolhida");
}

}  // namespace
}  // namespace qk::app
