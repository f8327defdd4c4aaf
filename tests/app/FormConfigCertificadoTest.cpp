// The certificate settings form, offscreen: the PFX copy, the store picker
// over a software token, the expiry message and the settings file.

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sys/wait.h>

#include "app/FormConfigCertificado.h"
#include "app/Funcoes.h"
#include "platform/text/Format.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace qk::app {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

// Fourteen digits with no mask. IniPath() builds the file name from them, and the tests repeat
// them in the section name, "ConfigCD_11222333000181", so both follow this one value.
constexpr const char* kDocument = "11222333000181";
constexpr const char* kSoftHsm = "/usr/lib/softhsm/libsofthsm2.so";

// Quotes text as one word for a POSIX shell. Nothing inside single quotes is special except the
// quote itself, so each one closes the string, adds an escaped quote and opens it again: a'b
// becomes 'a'\''b'. The subjects hold spaces, so they would split into several arguments without
// this.
std::string Shell(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The tools' own output is thrown away, so the command is the only clue when one fails.
// ASSERT_TRUE returns from this function alone: the caller runs on with its files missing, and the
// test is already marked as failed.
void RunShell(const std::string& command) {
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

// sendEvent delivers at once and takes no ownership, so the events can live on the stack and their
// effect can be checked as soon as this returns. A key the widget ignores goes on to its parent,
// which is how a form can react to a key pressed in one of its fields.
void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
}

// Runs fn inside the next modal run that starts.
void WhenModal(std::function<void(QWidget*)> fn) {
    // A zero timer fires only once an event loop turns. Call this before the click that opens the
    // dialog, because that click does not return until the dialog has closed.
    QTimer::singleShot(0, [fn = std::move(fn)] {
        QWidget* modal = QApplication::activeModalWidget();
        fn(modal);
        // fn may receive null when no modal is open, and may leave the dialog open, for instance
        // when an assertion inside it fails. Hiding the dialog here keeps the test from waiting
        // forever.
        if (modal != nullptr && modal->isVisible()) modal->hide();
    });
}

class FormConfigCertificado : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir / "programa");
        fs::create_directory(dir / "pendrive");
    }

    // The form takes its folder as text ending in a slash, while the tests compare its results
    // with fs::path values.
    std::string ProgramFolder() const { return (dir / "programa").string() + "/"; }
    fs::path IniPath() const { return dir / "programa" / ("ConfigCD_" + std::string(kDocument) + ".ini"); }

    // A certificate of the company (subject "NAME:CNPJ") with its key, as
    // PEM files, and as a PFX protected by `password`.
    fs::path MakePfx(const std::string& name, const std::string& subject, const std::string& password,
                     const std::string& serial = "0x0A1B2C") {
        // Only the PFX goes to the "pendrive" folder. The key and the certificate stay in the root
        // under names that Put() builds again to load them onto the token, so a change of name
        // here has to be made there too.
        const auto key = dir / (name + "-key.pem");
        const auto cert = dir / (name + ".pem");
        const auto pfx = dir / "pendrive" / (name + ".pfx");
        // -nodes leaves the key unencrypted, so the next command can read it without a prompt. The
        // 200 days are what ExpiryOfTheTypedPfx counts on.
        RunShell("openssl req -x509 -newkey rsa:2048 -nodes -days 200 -set_serial " + serial + " -subj " +
            Shell(subject) + " -keyout " + Shell(key) + " -out " + Shell(cert));
        RunShell("openssl pkcs12 -export -inkey " + Shell(key) + " -in " + Shell(cert) + " -passout " +
            Shell("pass:" + password) + " -out " + Shell(pfx));
        return pfx;
    }

    TempDir dir;
    // Stands in for the file picker and the message boxes. Paths queued in `files` are handed out
    // one at a time, an empty queue answers as a cancelled picker, and Texts() lists the messages
    // shown so far.
    test::ScriptedDialogs dialogs;
};

TEST_F(FormConfigCertificado, CaptionNamesTheDocument) {
    // Length decides the label: 14 digits make a CNPJ, 11 a CPF, and the 13 of the last case
    // neither, so nothing follows the dash. The settings file still takes the digits as given in
    // all three.
    const struct {
        const char* document;
        const char* caption;
    } cases[] = {
        {"11222333000181", "Configurações do Certificado Digital - CNPJ: 11.222.333/0001-81"},
        {"52998224725", "Configurações do Certificado Digital - CPF: 529.982.247-25"},
        {"1122233300018", "Configurações do Certificado Digital - "},
    };
    for (const auto& c : cases) {
        TFormConfigCertificadoDigital form(c.document, ProgramFolder());
        EXPECT_EQ(form.GroupBoxCONFIG->title().toStdString(), c.caption);
        EXPECT_EQ(form.windowTitle().toStdString(), "Configurações do Certificado Digital") << "a title of its own";
        EXPECT_EQ(form.IniFile->FileName(), dir / "programa" / ("ConfigCD_" + std::string(c.document) + ".ini"));
    }
}

// The document comes from the database: one that would name a file
// elsewhere is refused before the form reads or writes anything.
TEST_F(FormConfigCertificado, ADocumentThatIsNoPlainFileNameIsRefused) {
    // A path that climbs out, an absolute path, a masked CNPJ whose slash would name a subfolder,
    // and a line break. The refusal has to come from the constructor, since the form does nothing
    // else here.
    for (const char* document : {"../../fora", "/tmp/fora", "11222333/0001-81", "1122\n"}) {
        SCOPED_TRACE(document);
        try {
            TFormConfigCertificadoDigital form(document, ProgramFolder());
            // ADD_FAILURE lets the loop go on to the other documents, where FAIL would leave the
            // test at the first one accepted.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("PESSOA.DOCUMENTO"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fs::is_empty(dir / "programa"));
}

// The serial number is that of a certificate on a token or smart card, as
// the first-start wizard asks it: this system has no store of its own.
TEST_F(FormConfigCertificado, TheSerialNumberIsAskedAsTheWizardAsksIt) {
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    std::vector<std::string> labels;
    for (const QLabel* l : form.GroupBoxCONFIG->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Número de Série (certificado A3 no token ou cartão)"),
              labels.end());
    for (const std::string& l : labels) EXPECT_EQ(l.find("Sistema Operacional"), std::string::npos) << l;
}

TEST_F(FormConfigCertificado, PickingAPfxCopiesItBesideTheProgram) {
    const auto pfx = MakePfx("empresa", "/C=BR/CN=EMPRESA TESTE LTDA:11222333000181", "senha");
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    // The click below opens the file picker, which takes this path as its answer.
    dialogs.files.push_back(pfx.string());
    form.sbArquivoCert->click();
    const auto copy = dir / "programa" / "empresa.pfx";
    // The box must name the copy, not the source, while the bytes of both stay equal.
    EXPECT_EQ(form.edtArquivoPFX->text().toStdString(), copy.string());
    EXPECT_EQ(ReadFile(copy), ReadFile(pfx));
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "the copy holds the private key";
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "ATENÇÃO: Uma cópia do arquivo PFX foi salva na pasta do Sistema !");
    EXPECT_EQ(dialogs.pickerTitles, std::vector<std::string>{"Selecione o certificado"});

    // A file already in the program folder is taken as it is.
    dialogs.files.push_back(copy.string());
    // The source is now its own destination. The count of messages stays at one, which shows that
    // no second copy was announced.
    form.sbArquivoCert->click();
    EXPECT_EQ(form.edtArquivoPFX->text().toStdString(), copy.string());
    EXPECT_EQ(dialogs.Texts().size(), 1u);

    // Nothing chosen changes nothing.
    form.sbArquivoCert->click();
    // Both queued paths are used up by now, so this third click meets a cancelled picker.
    EXPECT_EQ(form.edtArquivoPFX->text().toStdString(), copy.string());
}

TEST_F(FormConfigCertificado, AFailedCopyKeepsTheChosenFile) {
    const auto pfx = MakePfx("bloqueado", "/C=BR/CN=EMPRESA TESTE LTDA:11222333000181", "senha");
    fs::create_directory(dir / "programa" / "bloqueado.pfx");  // the copy cannot take this name
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    dialogs.files.push_back(pfx.string());
    form.sbArquivoCert->click();
    // The box falls back to the path that was picked, so the form still points at a readable
    // certificate and the message only warns.
    EXPECT_EQ(form.edtArquivoPFX->text().toStdString(), pfx.string());
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0],
              "ATENÇÃO: Não foi possível copiar o arquivo PFX para a pasta do Sistema !\r\n\r\n"
              "O sistema vai selecionar o arquivo no local indicado.");
}

TEST_F(FormConfigCertificado, SettingsAreWrittenWithEverySecretScrambled) {
    const auto pfx = MakePfx("empresa", "/C=BR/CN=EMPRESA TESTE LTDA:11222333000181", "s3nh@");
    {
        TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
        form.show();
        // Typed, not picked, so no copy is made and this same path is expected in the file below.
        form.edtArquivoPFX->setText(QString::fromStdString(pfx.string()));
        form.edtSenha->setText("s3nh@");
        form.chkVerificarValidadeCertificado->setChecked(true);
        form.edtToken->setText("A1B2C3D4-E5F6-4789-9ABC-DEF012345678");
        form.edtIdToken->setText("000001");
        // Shown in clear with Ctrl+F12, the password is still stored scrambled.
        PressKey(form.edtSenha, Qt::Key_F12, Qt::ControlModifier);
        EXPECT_EQ(form.edtSenha->echoMode(), QLineEdit::Normal);
        // The handler is called directly, not through click(), so that an exception would reach
        // the test instead of crossing Qt's signal dispatch.
        form.BTNGRAVARClick();
        EXPECT_EQ(form.GetModalResult(), ui::ModalResult::Ok);
    }
    // The block above has destroyed the form, so the values come from the disk and not from
    // anything it still held in memory.
    IniFile ini(IniPath());
    const std::string section = "ConfigCD_" + std::string(kDocument);
    EXPECT_EQ(ini.ReadString(section, "edtArquivoPFX", ""), pfx.string());
    EXPECT_EQ(ini.ReadString(section, "chkVerificarValidadeCertificado", ""), "1");
    EXPECT_EQ(ini.ReadString(section, "edtIdToken", ""), "000001");
    for (const char* secret : {"edtSenha", "edtToken"}) {
        const std::string stored = ini.ReadString(section, secret, "");
        // The stored text must be pairs of upper-case hex digits. The plus sign asks for at least
        // one pair, so a key that is absent, read as "", fails too.
        EXPECT_TRUE(std::regex_match(stored, std::regex("([0-9A-F]{2})+"))) << secret << ": " << stored;
    }
    // These two search the whole file, so a secret written in clear under some other key is found
    // as well. For the code its first 13 characters are enough.
    EXPECT_EQ(ReadFile(IniPath()).find("s3nh@"), std::string::npos);
    EXPECT_EQ(ReadFile(IniPath()).find("A1B2C3D4-E5F6"), std::string::npos);
    EXPECT_EQ(fs::status(IniPath()).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "the scrambling is reversible: the file is its owner's alone";
    // Scrambled is not enough: the stored text must also give the full code back.
    EXPECT_EQ(Funcoes::ReadScrambledIni(ini, section, "edtToken"), "A1B2C3D4-E5F6-4789-9ABC-DEF012345678");

    // A second form on the same document shows that both secrets survive the round trip through
    // the file. The first one ended with its password in clear, but that display mode is not among
    // the settings checked here.
    TFormConfigCertificadoDigital again(kDocument, ProgramFolder());
    again.show();
    EXPECT_EQ(again.edtSenha->text(), "s3nh@");
    EXPECT_EQ(again.edtToken->text(), "A1B2C3D4-E5F6-4789-9ABC-DEF012345678");
    EXPECT_EQ(again.edtToken->echoMode(), QLineEdit::Normal) << "the code shows as typed";
    EXPECT_TRUE(again.chkVerificarValidadeCertificado->isChecked());
}

TEST_F(FormConfigCertificado, ASecurityCodeInPlainTextFromAnOlderFileStillReads) {
    // This value has hyphens and letters beyond F, so it cannot be mistaken for the hex pairs that
    // saving writes. It must come back unchanged.
    test::WriteFile(IniPath(), "[ConfigCD_11222333000181]\r\nedtToken=SEU-CODIGO-CSC-CONTRIBUINTE-36-CARACTERES\r\n");
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    form.show();
    EXPECT_EQ(form.edtToken->text(), "SEU-CODIGO-CSC-CONTRIBUINTE-36-CARACTERES");
}

TEST_F(FormConfigCertificado, AMissingPfxIsRefusedAtSaving) {
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    form.show();
    form.edtArquivoPFX->setText(QString::fromStdString((dir / "sumiu.pfx").string()));
    try {
        form.BTNGRAVARClick();
        FAIL() << "saved";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Arquivo PFX informado não foi encontrado !");
    }
    // The check has to run before the first write, otherwise a refused save would leave a partial
    // settings file behind.
    EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(FormConfigCertificado, ExpiryOfTheTypedPfx) {
    const auto pfx = MakePfx("empresa", "/C=BR/CN=EMPRESA TESTE LTDA:11222333000181", "senha");
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    form.edtArquivoPFX->setText(QString::fromStdString(pfx.string()));
    form.edtSenha->setText("senha");
    form.BTNVALIDADE->click();
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    // If midnight passes between making the certificate and this line, its last day is only 199
    // days from the new today. Both dates are therefore accepted.
    const std::string expiry = FormatDateTime("dd/mm/yyyy", DateTime::Today().AddDays(200));
    const std::string dayBefore = FormatDateTime("dd/mm/yyyy", DateTime::Today().AddDays(199));
    const std::string shown = dialogs.Texts()[0];
    EXPECT_TRUE(shown == "Data de Validade do Certificado Digital:\r\r" + expiry + "\r\rCNPJ : 11222333000181" ||
                shown == "Data de Validade do Certificado Digital:\r\r" + dayBefore + "\r\rCNPJ : 11222333000181")
        << shown;

    // A wrong password reaches the exception handler, no message of the form.
    form.edtSenha->setText("errada");
    EXPECT_THROW(form.BTNVALIDADEClick(), std::exception);

    // With the boxes emptied, the certificate tried before does not answer.
    form.edtSenha->setText("senha");
    // A good load comes first on purpose, so that a valid certificate is the last one tried when
    // the path is cleared.
    form.BTNVALIDADEClick();
    // The password stays and the serial number was never filled in, so the form has no source left
    // to load from and must say so.
    form.edtArquivoPFX->clear();
    try {
        form.BTNVALIDADEClick();
        FAIL() << "a certificate was loaded";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Informe o arquivo PFX do certificado.");
    }
}

TEST_F(FormConfigCertificado, KeysOfTheForm) {
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    form.show();
    PressKey(form.edtSenha, Qt::Key_F12);
    EXPECT_EQ(form.edtSenha->echoMode(), QLineEdit::Password) << "F12 alone does nothing";
    // Two presses turn the clear display on and off again. That a single press shows the text is
    // checked in the saving test.
    PressKey(form.edtSenha, Qt::Key_F12, Qt::ControlModifier);
    PressKey(form.edtSenha, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(form.edtSenha->echoMode(), QLineEdit::Password);
    // Esc closes it, with the focus on a field too; nothing changed, nothing asked.
    QTimer::singleShot(0, &form, [&form] {
        // With no focused field the key goes to the form itself. The hide that follows is a
        // fallback: it ends ShowModal even when Esc has had no effect.
        PressKey(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape);
        if (form.isVisible()) form.hide();
    });
    EXPECT_EQ(form.ShowModal(), ui::ModalResult::Cancel);
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(FormConfigCertificado, TheCscIdIsUpToSixDigitsNamedWhenRefused) {
    struct Case {
        const char* typed;
        bool saved;
    };
    // Letters, a digit followed by a letter, seven digits and a sign are refused. "000001" must
    // keep its zeros, so the value is stored as text and not as a number, and an empty box is
    // allowed.
    const Case cases[] = {{"abc", false}, {"1a", false}, {"1234567", false}, {"-1", false},
                          {"000001", true}, {"12", true}, {"", true}};
    for (const Case& c : cases) {
        // Each case starts without a file, so the check for its absence speaks of this case and
        // not of an earlier save.
        fs::remove(IniPath());
        TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
        form.show();
        form.edtIdToken->setText(c.typed);
        if (c.saved) {
            EXPECT_NO_THROW(form.BTNGRAVARClick()) << c.typed;
            // The default "?" tells an empty value that was stored from a key that was never
            // written, which matters for the last case.
            EXPECT_EQ(IniFile(IniPath()).ReadString("ConfigCD_" + std::string(kDocument), "edtIdToken", "?"), c.typed);
            continue;
        }
        try {
            form.BTNGRAVARClick();
            ADD_FAILURE() << "saved " << c.typed;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("ID CSC"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(IniPath())) << c.typed;
    }
}

// --- the store picker over a software token ------------------------------------------

class FormConfigCertificadoToken : public FormConfigCertificado {
protected:
    void SetUp() override {
        // The base creates the folders first: MakePfx, called through Put(), writes into
        // "pendrive".
        FormConfigCertificado::SetUp();
        test::WriteFile(dir / "softhsm2.conf", "directories.tokendir = " + (dir / "tokens").string() +
                                                    "\nobjectstore.backend = file\nlog.level = ERROR\n");
        fs::create_directory(dir / "tokens");
        // Set before any tool runs. The child processes inherit the variable, and the module reads
        // it in this process too, so all of them meet the same private token folder, which has to
        // exist by then.
        setenv("SOFTHSM2_CONF", (dir / "softhsm2.conf").c_str(), 1);
        RunShell("softhsm2-util --init-token --free --label EMPRESA --pin 4321 --so-pin 87654321");
        // One certificate whose name ends in a CNPJ and one without, so that the picker has
        // something to leave out.
        Put("empresa", "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:11222333000181", "0x0A1B2C", "01");
        Put("pessoa", "/C=BR/O=ICP-Brasil/CN=FULANO DE TAL", "0x5E6F", "02");
    }

    void Put(const std::string& name, const std::string& subject, const std::string& serial, const std::string& id) {
        // Only the PEM files are needed here. The PFX and its password "x" are a by-product.
        MakePfx(name, subject, "x", serial);
        RunShell("openssl x509 -in " + Shell(dir / (name + ".pem")) + " -outform DER -out " + Shell(dir / (name + ".der")));
        // The key and the certificate reach the token through two tools, and the shared id is what
        // pairs them. With different ids the certificate would have no private key.
        RunShell("softhsm2-util --import " + Shell(dir / (name + "-key.pem")) + " --token EMPRESA --label k" + id +
            " --id " + id + " --pin 4321");
        RunShell("pkcs11-tool --module " + std::string(kSoftHsm) + " --token-label EMPRESA --login --pin 4321" +
            " --write-object " + Shell(dir / (name + ".der")) + " --type cert --id " + id);
    }
};

TEST_F(FormConfigCertificadoToken, PickingAStoreCertificateEmptiesThePfxPath) {
    TFormConfigCertificadoDigital form(kDocument, ProgramFolder());
    form.SSL.PKCS11Module = kSoftHsm;
    // The file need not exist: the path is there only to be emptied by the choice.
    form.edtArquivoPFX->setText("/algum/arquivo.pfx");

    std::vector<std::string> rows;
    // Queued before the click that opens the picker. It runs while that click is still waiting, so
    // capturing `rows` by reference is sound.
    WhenModal([&](QWidget* modal) {
        auto* picker = dynamic_cast<TFormSelecionarCertificado*>(modal);
        // This returns from the lambda alone. `rows` then stays empty and the size check after the
        // click stops the test.
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->Caption(), "Selecione o certificado Digital");
        const QTableWidget* grid = picker->StringGrid1;
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::string line;
            // Each cell ends in a bar, so one pattern can check a whole row: serial number, name,
            // CNPJ, date, then anything.
            for (int c = 0; c < grid->columnCount(); ++c) line += grid->item(r, c)->text().toStdString() + "|";
            rows.push_back(line);
        }
        picker->StringGrid1->selectRow(0);
        picker->BTNCONFIRMAR->click();
    });
    form.sbNumeroSerieCert->click();
    // The person's certificate carries no CNPJ and is left out.
    ASSERT_EQ(rows.size(), 1u);
    // The leading zero of 0x0A1B2C is kept, and "EMPRESA TESTE LTDA:11222333000181" is split at
    // the colon into two columns.
    EXPECT_TRUE(std::regex_match(rows[0], std::regex("0A1B2C\\|EMPRESA TESTE LTDA\\|11222333000181\\|[0-9]{2}/[0-9]{2}/[0-9]{4}\\|.*")))
        << rows[0];
    EXPECT_EQ(form.edtNumeroSerie->text(), "0A1B2C");
    EXPECT_EQ(form.edtArquivoPFX->text(), "");

    // Cancelled, the picker changes nothing.
    WhenModal([](QWidget* modal) { dynamic_cast<TFormSelecionarCertificado*>(modal)->BTNCANCELAR->click(); });
    // Still ahead of the picker: the queued lambda waits for the event loop that the click starts.
    form.edtNumeroSerie->setText("outro");
    form.sbNumeroSerieCert->click();
    EXPECT_EQ(form.edtNumeroSerie->text(), "outro");

    // The chosen certificate's expiry, with the token's PIN.
    form.edtNumeroSerie->setText("0A1B2C");
    // The same box that holds a PFX password gives the PIN once a serial number is chosen and the
    // PFX path is empty.
    form.edtSenha->setText("4321");
    form.BTNVALIDADE->click();
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_NE(dialogs.Texts().back().find("CNPJ : 11222333000181"), std::string::npos) << dialogs.Texts().back();
}

}  // namespace
}  // namespace qk::app
