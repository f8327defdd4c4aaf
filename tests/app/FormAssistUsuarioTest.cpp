/*
 * Drives the company wizard through its form: values go into the record fields and controls, then
 * the button or its handler is triggered. The scripted dialogs, the database rows and the ini
 * files show what happened. Each test builds a Shell first and then a Wizard on top of it, since
 * the form works on that Shell's database and folder. Wizard starts from data that passes, so a
 * test spoils or changes just the part it is about. Answers to questions have to be queued in
 * shell.dialogs before the action that asks them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>
#include <QToolButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>

#include <filesystem>

#include "app/FormAssistUsuario.h"
#include "app/Funcoes.h"
#include "app/ShellFixture.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/RadioGroup.h"
#include "shell/FormMenu.h"

namespace qk::app {
namespace {

using test::Shell;

// A wizard with a company that passes every check.
struct Wizard {
    // Held by value, so the form dies with the Wizard. Tests declare the Shell first, which makes
    // it outlive the form that uses it.
    TFormAssistUsuario form;
    explicit Wizard(Shell& shell) : form(nullptr) {
        // The cities go in before the form exists, because choosing a state can list only what the
        // database already holds.
        shell.AddCity(4314902, "PORTO ALEGRE", "RS");
        shell.AddCity(4305108, "CAXIAS DO SUL", "RS");
        form.show();
        Set("DOCUMENTO", "11.222.333/0001-81");
        // The blanks around the name and the e-mail are deliberate: conclusion has to accept them,
        // and a later test expects the name trimmed.
        Set("NOME", "  LOJA EXEMPLO LTDA ");
        Set("FANTASIA", "LOJA");
        form.DBComboBoxUF->setCurrentText("RS");
        // The state is settled before the city is looked up. The list holds just the chosen
        // state's cities, and findText gives -1 for an absent name, which would leave the company
        // without a city.
        form.DBComboBoxUFChange();
        form.DBLookupComboBoxCIDADE->setCurrentIndex(form.DBLookupComboBoxCIDADE->findText("PORTO ALEGRE"));
        Set("CEP", "90010000");
        Set("ENDERECO", "Rua dos Andradas");
        // Three characters satisfy the minimum of two that a lone "7" fails.
        Set("ENDER_NUMERO", "S/N");
        Set("ENDER_BAIRRO", "CENTRO");
        Set("CONTATO_EMAIL1", " loja@exemplo.com.br ");
        // The item index is not the stored value: index 0 ends up as REGIME_TRIBUTARIO 1 in the
        // saved row.
        form.RadioGroupREGIME->setItemIndex(0);
    }
    // Writes to the record field and not to the edit, so a test can set values without showing the
    // page or moving the focus.
    void Set(const char* field, const std::string& v) { form.QRY.FieldByName(field).SetAsString(v); }
    std::string Get(const char* field) { return form.QRY.FieldByName(field).AsString(); }
};

// Each case spoils one valid wizard and expects the exact text of the exception, line breaks
// included. A case that trips an earlier check than its own therefore fails on the message.
TEST(FormAssistUsuario, RefusesTheInvalidInputsWithTheirMessages) {
    struct Case {
        const char* name;
        // Runs on a wizard that is already filled in, so it overrides a good value.
        std::function<void(Wizard&)> change;
        const char* message;
    };
    // Values sit just outside a limit: twelve digits fit neither a CPF (11) nor a CNPJ (14), and
    // "9001000" is one digit short of a CEP. "00000000000191" has the right length and correct
    // check digits, 9 and 1, so it gets past a plain digit check and is refused for its root of
    // eight equal digits.
    const Case cases[] = {
        {"no document", [](Wizard& w) { w.Set("DOCUMENTO", " "); },
         "Informe o Número do Documento !\r\n\r\nCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica."},
        {"twelve digits", [](Wizard& w) { w.Set("DOCUMENTO", "112223330001"); }, "Número do Documento é Inválido!"},
        {"no name", [](Wizard& w) { w.Set("NOME", "   "); }, "Informe o Nome Completo / Razão Social!"},
        {"no city", [](Wizard& w) { w.form.QRY.FieldByName("ID_CIDADE").Clear(); }, "Informe a Cidade"},
        {"short CEP", [](Wizard& w) { w.Set("CEP", "9001000"); }, "CEP deve ter 8 (OITO) caracteres numéricos !"},
        {"short street", [](Wizard& w) { w.Set("ENDERECO", "R"); },
         "Endereço deve ser preenchido com no MÍNIMO 2 (DOIS) caracteres !"},
        {"lone digit number", [](Wizard& w) { w.Set("ENDER_NUMERO", "7"); },
         "Número do Endereço deve ser preenchido com no MÍNIMO 2 (DOIS) caracteres !"},
        {"short district", [](Wizard& w) { w.Set("ENDER_BAIRRO", " C "); },
         "Bairro deve ser preenchido com no MÍNIMO 2 (DOIS) caracteres !"},
        {"no e-mail", [](Wizard& w) { w.Set("CONTATO_EMAIL1", " "); }, "Informe o endereço de E-mail."},
        {"bad e-mail", [](Wizard& w) { w.Set("CONTATO_EMAIL1", "loja@"); }, "O E-mail informado é inválido!\r\n\r\nloja@"},
        {"no regime", [](Wizard& w) { w.form.QRYUSUARIO.FieldByName("REGIME_TRIBUTARIO").Clear(); },
         "Informe o Regime Tributário."},
        {"root of repeated digits", [](Wizard& w) { w.Set("DOCUMENTO", "00000000000191"); },
         "ATENÇÃO: Documento do Usuário informado é Inválido !\r\n\r\nDocumento (CNPJ/CPF) do Usuário: "
         "00.000.000/0001-91"},
        {"no destination state", [](Wizard& w) { w.form.cbUF->setCurrentIndex(-1); },
         "Selecione a UF Destino, para Emissão de Nota Fiscal Eletrônica!"},
        {"OpenSSL without PFX", [](Wizard& w) {
             // The serial is what makes this case fail. With the same library choice and both
             // certificate fields empty, conclusion goes through.
             w.form.edtNumeroSerie->setText("1234");
             w.form.RadioGroupBIBLIOTECA->setItemIndex(1);
         },
         "A Biblioteca OpenSSL funciona apenas com Arquivo PFX (certificado A1) !"},
        {"remote database without server", [](Wizard& w) { w.form.RadioGroupBANCODEDADOS->setItemIndex(1); },
         "Informe o Nome do computador Servidor!"},
        {"remote database without path", [](Wizard& w) {
             // Index 1 is the remote database. With a server named, the next check is reached,
             // which asks for the path.
             w.form.RadioGroupBANCODEDADOS->setItemIndex(1);
             w.form.EditSERVIDOR->setText("servidor");
         },
         "Informe o Caminho do Banco de Dados!"},
    };
    // A fresh Shell and Wizard for each case keep one case's spoiled value, or a row wrongly
    // saved, from reaching the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        Wizard w(shell);
        c.change(w);
        shell.dialogs.answers = {ui::MsgButton::Yes};  // go on without a state registration
        try {
            w.form.BTNCONCLUIRClick();
            // FAIL records the failure and returns from the test, so by default the catch below
            // does not mistake it for a refusal, and the remaining cases are not run.
            FAIL() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refusal must leave the form open for correction and must not have started saving.
        EXPECT_EQ(w.form.GetModalResult(), ui::ModalResult::None);
        EXPECT_EQ(shell.Count("SELECT COUNT(*) FROM PESSOA"), 0);
    }
}

// Follows one first installation from the form to the files, the two rows and the next start, in
// that order, since each stage reads what the one before it left behind.
TEST(FormAssistUsuario, ConclusionWritesTheSettingsAndBothRowsAndTheNextStartGoesToTheLogin) {
    Shell shell;
    // Without this file the wizard counts as a first installation, which the database page below
    // depends on.
    ASSERT_FALSE(std::filesystem::exists(shell.dir / "CONEXAO.ini"));
    {
        // The block ends the form's life before the files are read, so the checks below see what
        // reached the disk.
        Wizard w(shell);
        EXPECT_TRUE(w.form.PageControl1->isTabVisible(3)) << "a first installation offers the database page";
        w.form.rgTipoAmb->setItemIndex(1);
        w.form.cbUF->setCurrentText("SC");
        w.form.edtSenha->setText("segredo");
        // the certificate page speaks of this platform's two ways: a PFX file, the default, or a token
        EXPECT_EQ(w.form.RadioGroupBIBLIOTECA->Button(0)->text().toStdString(), "Token ou Cartão (certificado A3)");
        EXPECT_EQ(w.form.RadioGroupBIBLIOTECA->Button(1)->text().toStdString(), "Arquivo PFX (certificado A1)");
        EXPECT_TRUE(w.form.RadioGroupBIBLIOTECA->Button(0)->isEnabled());
        for (const QLabel* label : w.form.TabSheetCERTIFICADO->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains("Windows")) << label->text().toStdString();
        for (const QAbstractButton* b : w.form.TabSheetCERTIFICADO->findChildren<QAbstractButton*>())
            EXPECT_FALSE(b->text().contains("Windows") || b->text().contains("WinCrypt")) << b->text().toStdString();
        // the serial only for a token, and says why while a file is chosen
        EXPECT_FALSE(w.form.edtNumeroSerie->isEnabled());
        EXPECT_FALSE(w.form.edtNumeroSerie->toolTip().isEmpty());
        EXPECT_TRUE(w.form.edtArquivoPFX->isEnabled());
        // A click goes the way a user's would, so the enabling of the fields is tested together
        // with the choice. Index 0 is the token, which needs a serial and no file.
        w.form.RadioGroupBIBLIOTECA->Button(0)->click();
        EXPECT_TRUE(w.form.edtNumeroSerie->isEnabled());
        EXPECT_TRUE(w.form.sbNumeroSerieCert->isEnabled());
        EXPECT_FALSE(w.form.edtArquivoPFX->isEnabled());
        // Goes back to the file option, which is also the value 1 expected in ConfigWS.ini further
        // down.
        w.form.RadioGroupBIBLIOTECA->Button(1)->click();
        EXPECT_FALSE(w.form.edtNumeroSerie->isEnabled());
        // the company carries its own goods: its MDF-e series can be registered
        w.form.CheckBoxTRANSPORTA_CARGA_PROPRIA->setChecked(true);
        shell.dialogs.answers = {ui::MsgButton::Yes};
        w.form.BTNCONCLUIRClick();
        EXPECT_EQ(w.form.GetModalResult(), ui::ModalResult::Ok);
        // rfind with start 0 matches at the beginning or not at all, so a result of 0 means the
        // text starts this way. The at(0) throws if no question was asked.
        EXPECT_EQ(shell.dialogs.shown.at(0).text.rfind("ATENÇÃO\r\n\r\nPara a emissão de Nota Fiscal", 0), 0u);
        // Conclusion tidies the record itself: "11.222.333/0001-81" loses its punctuation, the
        // fourteen digits make the type "J", and the name loses its outer blanks.
        EXPECT_EQ(w.Get("DOCUMENTO"), "11222333000181");
        EXPECT_EQ(w.Get("TIPO"), "J");
        EXPECT_EQ(w.Get("NOME"), "LOJA EXEMPLO LTDA");
    }
    qk::IniFile ws((shell.dir / "ConfigWS.ini").string());
    // The fallback in each of these reads differs from the expected value, so a key that was not
    // written fails the check instead of passing by default.
    EXPECT_EQ(ws.ReadString("ConfigWS", "cbUF", ""), "SC");
    EXPECT_EQ(ws.ReadInteger("ConfigWS", "rgTipoAmb", -1), 1);
    EXPECT_EQ(ws.ReadInteger("ConfigWS", "RadioGroupBIBLIOTECA", -1), 1) << "OpenSSL and a PFX file by default";
    EXPECT_EQ(ws.ReadInteger("ConfigWS", "cbSSLType", -1), 5);
    EXPECT_EQ(ws.ReadString("ConfigWS", "cbVersaoWSNFe", ""), "4.00");
    EXPECT_EQ(ws.ReadString("ConfigWS", "cbVersaoQRCode", ""), "2");
    EXPECT_FALSE(ws.ReadBool("ConfigWS", "cbxAjustarAut", true));
    EXPECT_TRUE(ws.ReadBool("ConfigWS", "cbxValidarDigest", false));
    EXPECT_EQ(ws.ReadInteger("ConfigWS", "edtTimeoutWebServices", 0), 30);
    // The certificate settings have a file and a section of their own, both named after the
    // document's bare digits.
    qk::IniFile cd((shell.dir / "ConfigCD_11222333000181.ini").string());
    // The fallback "x" tells a key that is present but empty from one that is missing.
    EXPECT_EQ(cd.ReadString("ConfigCD_11222333000181", "edtArquivoPFX", "x"), "");
    EXPECT_NE(cd.ReadString("ConfigCD_11222333000181", "edtSenha", ""), "segredo") << "kept scrambled";
    EXPECT_EQ(Funcoes::ReadScrambledIni(cd, "ConfigCD_11222333000181", "edtSenha"), "segredo");
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "CONEXAO.ini")) << "a local database needs none";

    // The values sit in the WHERE clause, so one count proves both that a single row exists and
    // that its columns are right.
    EXPECT_EQ(shell.Count("SELECT COUNT(*) FROM PESSOA WHERE DOCUMENTO = '11222333000181' AND TIPO = 'J' AND "
                          "ATIVO = 'S' AND REPETE_CADASTRO = 'N' AND ID_CIDADE = 4314902 AND ID_PAIS = 1058"),
              1);
    EXPECT_EQ(shell.Count("SELECT COUNT(*) FROM USUARIO U JOIN PESSOA P ON P.ID = U.ID_PESSOA WHERE "
                          "U.REGIME_TRIBUTARIO = 1 AND U.TRANSPORTA_CARGA_PROPRIA = 'S' AND U.ATIVO = 'S'"),
              1);

    // the next start: the company user is there, so the login comes first
    shell.Start();
    // The restarted data module has to find the user row, as the choice between wizard and login
    // rests on it.
    EXPECT_FALSE(shell.dm->QRYUSUARIO.IsEmpty());
    shell::TFormMenu menu({});
    bool wizard = false, login = false;
    menu.OnRunWizard = [&] { return wizard = true; };
    // Notes the call and returns false, a refused login, so the day's start goes no further. The
    // wizard's callback notes its call in the same way but returns true.
    menu.OnLogin = [&] { return !(login = true); };
    menu.OnTerminate = [] {};
    menu.StartOfDay();
    EXPECT_FALSE(wizard);
    EXPECT_TRUE(login);
}

TEST(FormAssistUsuario, WithAConnectionFileTheDatabasePageIsNeverShownNorTheFileTouched) {
    Shell shell;
    // The file has to exist before the Wizard is built, because the page's visibility is checked
    // straight after construction.
    test::WriteFile(shell.dir / "CONEXAO.ini", "[CONEXAO]\nHOST=\n");
    Wizard w(shell);
    EXPECT_FALSE(w.form.PageControl1->isTabVisible(3));
    w.form.RadioGroupBANCODEDADOS->setItemIndex(1);  // even if chosen behind the user's back
    // Server and path are both filled in, so the conclusion is not refused for lacking them before
    // it could reach the file.
    w.form.EditSERVIDOR->setText("outro");
    w.form.EditCAMINHOBD->setText("x.fdb");
    shell.dialogs.answers = {ui::MsgButton::Yes};
    w.form.BTNCONCLUIRClick();
    // Compares the whole content, so even a rewrite with the same meaning but another layout would
    // fail.
    EXPECT_EQ(test::ReadFile(shell.dir / "CONEXAO.ini"), "[CONEXAO]\nHOST=\n");
}

TEST(FormAssistUsuario, NavigationAndCancelling) {
    Shell shell;
    Wizard w(shell);
    auto& f = w.form;
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetBEMVINDO);
    EXPECT_TRUE(f.BTNAVANCAR->isEnabled());
    EXPECT_FALSE(f.BTNCONCLUIR->isEnabled());
    f.BTNAVANCAR->click();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetUSUARIO);
    // One digit is enough to fail the CEP check, and the valid value is put back before the next
    // attempt.
    w.Set("CEP", "1");
    f.BTNAVANCAR->click();  // the user page is checked before leaving it
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetUSUARIO);
    w.Set("CEP", "90010000");
    shell.dialogs.answers = {ui::MsgButton::Yes};
    f.BTNAVANCAR->click();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetCERTIFICADO);
    // Forward ends on the certificate page and conclusion opens there, the reverse of the first
    // page.
    EXPECT_FALSE(f.BTNAVANCAR->isEnabled());
    EXPECT_TRUE(f.BTNCONCLUIR->isEnabled());
    f.BTNVOLTAR->click();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetUSUARIO);

    // The same button is tried with both answers: No leaves the modal result at None, so the form
    // goes on, and Yes ends it with Cancel.
    shell.dialogs.answers = {ui::MsgButton::No};
    f.BTNCANCELAR->click();
    EXPECT_EQ(f.GetModalResult(), ui::ModalResult::None);
    EXPECT_EQ(shell.dialogs.shown.back().text, "Deseja Cancelar e Fechar a Aplicação ?");
    shell.dialogs.answers = {ui::MsgButton::Yes};
    f.BTNCANCELAR->click();
    EXPECT_EQ(f.GetModalResult(), ui::ModalResult::Cancel);
}

// Tab and Enter walk the company's fields as the page shows them, the state
// and city lists between the registrations and the CEP.
TEST(FormAssistUsuario, TabAndEnterWalkTheFieldsAsThePageShowsThem) {
    Shell shell;
    Wizard w(shell);
    auto& f = w.form;
    // Qt reports a focus widget only for the active window. Without the wait, focusWidget could be
    // null and the walk would fail for reasons unrelated to the tab order.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The fields must be on the visible page first, since a hidden widget cannot receive the
    // focus.
    f.BTNAVANCAR->click();
    ASSERT_EQ(f.PageControl1->currentWidget(), f.TabSheetUSUARIO);
    // The order of this array is the rule under test. A field added to the page needs its place
    // here as well.
    const QWidget* expected[] = {f.DBEdit2,         f.DBEditNOME,         f.DBEditFANTASIA,
                                 f.DBEdit4,         f.DBEditIM,           f.DBComboBoxUF,
                                 f.DBLookupComboBoxCIDADE, f.DBEdit6,     f.DBEditENDERECO,
                                 f.DBEditENDER_NUMERO, f.DBEditENDER_COMPLEMENTO, f.DBEditENDER_BAIRRO,
                                 f.DBEditCONTATO_NOME, f.DBEditCONTATO_FONE1, f.DBEditCONTATO_EMAIL1};
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        // Both passes begin at the first field, wherever the previous pass ended.
        f.DBEdit2->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            // Focus is checked before the key is sent, and ASSERT stops on a null widget before
            // keyClick could use it. Where the last field leads is left open.
            QWidget* at = QApplication::focusWidget();
            ASSERT_EQ(at, expected[i]) << (key == Qt::Key_Tab ? "Tab " : "Enter ") << i << ": "
                                       << (at ? at->objectName().toStdString() : "nothing") << " instead of "
                                       << expected[i]->objectName().toStdString();
            QTest::keyClick(at, key);
            // Lets a focus change that was queued, and not made at once, happen before the next
            // check.
            QApplication::processEvents();
        }
    }
}

TEST(FormAssistUsuario, ChangingTheStateReloadsItsCitiesAndEmptiesTheCity) {
    Shell shell;
    // Belongs to another state, so the count of 2 below also shows that the list is filtered by
    // the state.
    shell.AddCity(4205407, "FLORIANOPOLIS", "SC");
    Wizard w(shell);
    EXPECT_EQ(w.form.DBLookupComboBoxCIDADE->count(), 2);
    EXPECT_EQ(w.form.DBLookupComboBoxCIDADE->itemText(0).toStdString(), "CAXIAS DO SUL") << "ordered by name";
    w.form.DBComboBoxUF->setCurrentText("SC");
    w.form.DBComboBoxUFChange();
    EXPECT_EQ(w.Get("UF_CIDADE"), "SC");
    // A city kept from the old state would contradict the new one, so both the city and the
    // country that came with it are emptied.
    EXPECT_TRUE(w.form.QRY.FieldByName("ID_CIDADE").IsNull());
    EXPECT_TRUE(w.form.QRY.FieldByName("ID_PAIS").IsNull());
    ASSERT_EQ(w.form.DBLookupComboBoxCIDADE->count(), 1);
    // Choosing the city fills two fields, its own id and the country's.
    w.form.DBLookupComboBoxCIDADE->setCurrentIndex(0);
    EXPECT_EQ(w.form.QRY.FieldByName("ID_CIDADE").AsInteger(), 4205407);
    EXPECT_EQ(w.form.QRY.FieldByName("ID_PAIS").AsInteger(), 1058);
}

// Checks that saving is all or nothing and that the same form can be used again after a database
// error.
TEST(FormAssistUsuario, AFailedSaveKeepsWhatWasTypedAndASecondConclusionSaves) {
    Shell shell;
    Wizard w(shell);
    // a database that refuses the user row after the person row went in
    shell.Exec("ALTER TABLE USUARIO ADD CONSTRAINT CK_TESTE_ATIVO CHECK (ATIVO = 'X')");
    shell.dialogs.answers = {ui::MsgButton::Yes};
    EXPECT_ANY_THROW(w.form.BTNCONCLUIRClick());
    EXPECT_EQ(shell.Count("SELECT COUNT(*) FROM PESSOA"), 0) << "both rows or none";
    // The record keeps the tidied name and the other values, which lets the user try again without
    // typing.
    EXPECT_EQ(w.Get("NOME"), "LOJA EXEMPLO LTDA");
    EXPECT_EQ(w.Get("CEP"), "90010000");
    EXPECT_EQ(w.form.QRYUSUARIO.FieldByName("REGIME_TRIBUTARIO").AsInteger(), 1);

    shell.Exec("ALTER TABLE USUARIO DROP CONSTRAINT CK_TESTE_ATIVO");
    // The second conclusion asks its question again, so it needs an answer of its own.
    shell.dialogs.answers = {ui::MsgButton::Yes};
    w.form.BTNCONCLUIRClick();
    EXPECT_EQ(w.form.GetModalResult(), ui::ModalResult::Ok);
    // One row in each table shows that the failed attempt left nothing behind and the second did
    // not save twice.
    EXPECT_EQ(shell.Count("SELECT COUNT(*) FROM PESSOA"), 1);
    EXPECT_EQ(shell.Count("SELECT COUNT(*) FROM USUARIO"), 1);
}

TEST(FormAssistUsuario, TheStatusServiceReportsThatItIsNotAvailableYet) {
    Shell shell;
    Wizard w(shell);
    // OpenSSL, the default, asks for a certificate file first
    w.form.BTNSTATUSSERVICO->click();
    ASSERT_FALSE(shell.dialogs.shown.empty());
    EXPECT_NE(shell.dialogs.shown.back().text.find("Biblioteca OpenSSL funciona apenas com arquivo PFX!"),
              std::string::npos);
    // Index 0 is the token, so the demand for a PFX file no longer applies and the click gets as
    // far as the service.
    w.form.RadioGroupBIBLIOTECA->setItemIndex(0);
    w.form.BTNSTATUSSERVICO->click();
    EXPECT_EQ(shell.dialogs.shown.back().text.rfind("Erro ao consultar Status do Serviço", 0), 0u);
    EXPECT_NE(shell.dialogs.shown.back().text.find("ainda não está disponível"), std::string::npos);
    // A disabled button ignores click(), so it has to be enabled again after a failure or the user
    // could not retry.
    EXPECT_TRUE(w.form.BTNSTATUSSERVICO->isEnabled());
}

}  // namespace
}  // namespace qk::app
