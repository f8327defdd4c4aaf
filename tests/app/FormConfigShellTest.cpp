/*
 * Drives the e-mail, printing and XML-folder settings forms the way a user would, then checks both
 * the widgets and the ini file each one writes. Every test builds a Shell before its form, since
 * the settings land in that Shell's temporary folder and its scripted dialogs answer the pickers.
 * Showing a form loads the stored values or puts in the first ones, so a prepared file must exist
 * before show() and edits must come after it. The e-mail tests also send through a local SMTP
 * server, whose recorded messages show what really left the form.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/FormConfigArquivosXML.h"
#include "app/FormConfigEmail.h"
#include "app/FormConfigImpressao.h"
#include "app/Funcoes.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Binary.h"
#include "platform/ui/RadioGroup.h"
#include "app/ShellFixture.h"
#include "support/LocalSmtpServer.h"

namespace qk::app {
namespace {

using test::Shell;

// An e-mail form already filled with an account that works against the local server. Each test
// then changes only what it is about.
struct EmailForm {
    TFormConfigEmail form;
    std::string proposed;
    // "keep" accepts the proposed recipient as it is. Anything else replaces it, the empty text
    // included, which is how a test clears the proposal.
    std::string answer = "keep";
    explicit EmailForm(const test::LocalSmtpServer* server) {
        // Shown before the boxes are filled: a first show proposes port 587 with TLS, which would
        // overwrite the values set below.
        form.show();
        form.edEmailNome->setText("Loja Exemplo");
        form.edEmailEndereco->setText("loja@exemplo.com.br");
        form.edEmailHost->setText("127.0.0.1");
        form.edEmailPorta->setValue(server ? server->Port() : 25);
        form.cbEmailTls->setChecked(false);  // the local server speaks plain SMTP
        // One attempt, so that a refused login is reported at once instead of being tried again.
        form.QkMail1.Attempts = 1;
        // Takes the place of the question to the user. The lambda holds `this`, so an EmailForm
        // must stay where it was built and not be copied or moved.
        form.AskRecipient = [this](std::string& r) {
            proposed = r;
            if (answer != "keep") r = answer;
            // True means the question was confirmed, even when the recipient is empty.
            return true;
        };
    }
};

TEST(FormConfigEmail, TheTestMessageReachesTheServerWithTheSenderAndSubject) {
    Shell shell;
    // Adds the company whose e-mail address the form proposes as recipient.
    shell.AddCompanyUser();
    test::LocalSmtpServer server;
    server.RequireLogin("loja", "s3nha");
    EmailForm e(&server);
    e.form.edEmailUsuario->setText("loja");
    e.form.edEmailSenha->setText("s3nha");
    // Chosen by the identifier stored with the item, so the test does not depend on the order of
    // the list.
    e.form.cbEmailCodificacao->setCurrentIndex(e.form.cbEmailCodificacao->findData(QString("UTF_8")));
    e.form.bEmailTestarConf->click();

    EXPECT_EQ(e.proposed, "loja@exemplo.com.br") << "the company's e-mail in lower case";
    auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].mailFrom, "loja@exemplo.com.br");
    // The same address twice: once as the confirmed recipient and once as the sender, who gets a
    // copy. The next test clears the first and is left with one.
    EXPECT_EQ(mails[0].recipients, (std::vector<std::string>{"loja@exemplo.com.br", "loja@exemplo.com.br"}));
    EXPECT_EQ(mails[0].Header("Subject"), "Teste de Configuracao de Email");
    EXPECT_EQ(mails[0].Header("From"), "Loja Exemplo <loja@exemplo.com.br>");
    auto parts = test::DecodeMimeParts(mails[0].data);
    ASSERT_EQ(parts.size(), 1u);
    // The decoded body is compared in UTF-8, so the accents in "configurações" also check the
    // character set chosen above.
    EXPECT_EQ(parts[0].content,
              "Se voce consegue ler esta mensagem, significa que suas configurações<br>de SMTP estão corretas.<br><br><br>");
    // Guards back(), which is undefined on an empty list.
    ASSERT_FALSE(shell.dialogs.shown.empty());
    EXPECT_EQ(shell.dialogs.shown.back().title, "EMAIL");
    EXPECT_EQ(shell.dialogs.shown.back().text, "Email enviado com sucesso");
    std::string progress = e.form.mResp->toPlainText().toStdString();
    // The full log in order, one line for each step. A step added to or moved in the sending code
    // has to be changed here as well.
    EXPECT_EQ(progress,
              "Email: Iniciando processo de envio.\nEmail: Configurando o cabeçalho do e-mail.\n"
              "Email: Logando no servidor de e-mail.\nEmail: Iniciando os envios.\n"
              "Email: Processando lista de destinatários.\nEmail: Enviando dados.\n"
              "Email: Fazendo Logout no servidor de e-mail.\nEmail: Enviado com sucesso");
    // Once sending ends the log is hidden again and saving is possible, which the next step relies
    // on.
    EXPECT_TRUE(e.form.mResp->isHidden());
    EXPECT_TRUE(e.form.BTNGRAVAR->isEnabled());

    // saving after a test keeps the progress lines out of the file
    e.form.BTNGRAVARClick();
    qk::IniFile ini((shell.dir / "ConfigEmail.ini").string());
    // The default "x" shows that the key is there and empty, not merely absent.
    EXPECT_EQ(ini.ReadString("ConfigEmail", "mResp", "x"), "");
    EXPECT_EQ(ini.ReadString("ConfigEmail", "edEmailHost", ""), "127.0.0.1");
    EXPECT_EQ(Funcoes::ReadScrambledIni(ini, "ConfigEmail", "edEmailSenha"), "s3nha");
    // The raw text must differ from the password, while the line above shows that it can still be
    // read back.
    EXPECT_NE(ini.ReadString("ConfigEmail", "edEmailSenha", ""), "s3nha");
}

TEST(FormConfigEmail, ClearingTheProposedRecipientSendsOnlyToTheSender) {
    Shell shell;
    shell.AddCompanyUser();
    test::LocalSmtpServer server;
    EmailForm e(&server);
    // No login is required by this server and the user box stays empty, so only the recipient
    // differs from the test above.
    e.answer = "";
    e.form.bEmailTestarConf->click();
    ASSERT_EQ(server.Messages().size(), 1u);
    EXPECT_EQ(server.Messages()[0].recipients, std::vector<std::string>{"loja@exemplo.com.br"});
}

TEST(FormConfigEmail, ChecksBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::function<void(TFormConfigEmail&)> change;
        const char* message;
        const char* focused;
    };
    // Each case spoils one field of a good account. Blanks count as empty, and "loja@" has the
    // sign but no domain.
    const Case cases[] = {
        {"no sender", [](TFormConfigEmail& f) { f.edEmailEndereco->setText("  "); },
         "O endereço de E-mail informado não é Válido ou não foi Preenchido", "edEmailEndereco"},
        {"bad sender", [](TFormConfigEmail& f) { f.edEmailEndereco->setText("loja@"); },
         "O endereço de E-mail informado não é Válido ou não foi Preenchido", "edEmailEndereco"},
        {"no host", [](TFormConfigEmail& f) { f.edEmailHost->setText(" "); }, "Host SMTP não informado", "edEmailHost"},
        {"port 0", [](TFormConfigEmail& f) { f.edEmailPorta->setValue(0); }, "A Porta SMTP informada não é Válida",
         "edEmailPorta"},
    };
    Shell shell;
    test::LocalSmtpServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so the field spoiled before does not carry over.
        EmailForm e(&server);
        c.change(e.form);
        try {
            // Called directly so that the exception arrives here. No company was added to this
            // Shell, so nothing but the account itself is being judged.
            e.form.bEmailTestarConfClick();
            FAIL() << "accepted";
        } catch (const std::runtime_error& ex) {
            EXPECT_EQ(std::string(ex.what()), c.message);
        }
        EXPECT_TRUE(server.Messages().empty());
        // "Gravar" refuses the same account: nothing written, the window stays.
        try {
            e.form.BTNGRAVARClick();
            FAIL() << "saved";
        } catch (const std::runtime_error& ex) {
            EXPECT_EQ(std::string(ex.what()), c.message);
        }
        // The Shell is shared by all the cases, so a file written by any one of them would still
        // be found in the later ones.
        EXPECT_FALSE(std::filesystem::exists(shell.dir / "ConfigEmail.ini"));
        // A result of Ok would close the window and lose what the user has to correct.
        EXPECT_NE(e.form.GetModalResult(), ui::ModalResult::Ok);
    }
}

TEST(FormConfigEmail, ARefusedLoginListsTheErrorAndLeavesTheFormUsable) {
    Shell shell;
    test::LocalSmtpServer server;
    server.RequireLogin("loja", "certa");
    EmailForm e(&server);
    e.form.edEmailUsuario->setText("loja");
    e.form.edEmailSenha->setText("errada");
    // The error is both thrown to the caller and kept in the log, where the user can read it.
    EXPECT_THROW(e.form.bEmailTestarConfClick(), EQkMailException);
    std::string progress = e.form.mResp->toPlainText().toStdString();
    EXPECT_NE(progress.find("Usuário ou senha recusados"), std::string::npos) << progress;
    // Sending disables buttons while it runs, so they must come back on the failing path too, or
    // the form could be neither tested again nor left.
    EXPECT_TRUE(e.form.bEmailTestarConf->isEnabled());
    EXPECT_TRUE(e.form.BTNCANCELAR->isEnabled());
}

TEST(FormConfigEmail, ANewAccountProposesPort587WithTlsAndUtf8AndASavedOneKeepsItsOwn) {
    struct Case {
        const char* what;
        const char* file;
        int port;
        bool tls;
        const char* charset;
    } cases[] = {
        {"no account yet", "[ConfigEmail]\nedEmailHost=smtp.exemplo.com.br\n", 587, true, "UTF_8"},
        {"a saved account", "[ConfigEmail]\nedEmailHost=smtp.exemplo.com.br\nedEmailPorta=465\ncbEmailSsl=1\n"
                            "cbEmailTls=0\ncbEmailCodificacao=8\n",
         465, false, "CP1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shell shell;
        // Written before the form exists, so that show() finds it.
        test::WriteFile(shell.dir / "ConfigEmail.ini", c.file);
        TFormConfigEmail form;
        // Checked before show(), which replaces this selection in both cases.
        EXPECT_EQ(form.cbEmailCodificacao->currentIndex(), 53) << "the design selection";
        form.show();
        EXPECT_EQ(form.edEmailHost->text().toStdString(), "smtp.exemplo.com.br");
        EXPECT_EQ(form.edEmailPorta->value(), c.port);
        EXPECT_EQ(form.cbEmailTls->isChecked(), c.tls);
        EXPECT_EQ(form.cbEmailCodificacao->currentData().toString().toStdString(), c.charset);
        EXPECT_EQ(form.cbEmailCodificacao->count(), 108);
    }
    Shell shell;
    TFormConfigEmail form;
    // An identifier missing from the list gives index -1 and an empty caption, so it fails the
    // comparison instead of passing unnoticed.
    auto caption = [&](const char* name) {
        return form.cbEmailCodificacao->itemText(form.cbEmailCodificacao->findData(QString(name))).toStdString();
    };
    EXPECT_EQ(caption("UTF_8"), "UTF-8 - Unicode (recomendado)") << "the user reads names, not identifiers";
    EXPECT_EQ(caption("CP1252"), "windows-1252 - Europa Ocidental (Windows)");
    EXPECT_EQ(caption("KOI8_R"), "KOI8-R");
}

TEST(FormConfigImpressao, AFirstShowSelectsA4NoCutAndAutomaticPrinting) {
    Shell shell;
    TFormConfigImpressao form;
    form.show();
    EXPECT_EQ(form.RadioGroupPEDIDO->ItemIndex(), 0);
    EXPECT_EQ(form.RadioGroupPEDIDOCORTE->ItemIndex(), 0);
    EXPECT_TRUE(form.CheckBoxIMPRIMEAUTOMATICO->isChecked());
    EXPECT_FALSE(form.CheckBoxITEMFOTO->isChecked());
    // Every value moves away from what the first show selected, so finding it in the file proves
    // that it was saved.
    form.RadioGroupPEDIDO->setItemIndex(1);
    form.SpinEditPEDIDOCOPIAS->setValue(3);
    form.EditPEDIDOIMPRESSORA->setText("/dev/usb/lp0");
    form.CheckBoxIMPRIMEAUTOMATICO->setChecked(false);
    form.BTNGRAVARClick();
    qk::IniFile ini((shell.dir / "ConfigDA.ini").string());
    EXPECT_EQ(ini.ReadInteger("ConfigDA", "RadioGroupPEDIDO", -1), 1);
    EXPECT_EQ(ini.ReadInteger("ConfigDA", "SpinEditPEDIDOCOPIAS", -1), 3);
    EXPECT_EQ(ini.ReadString("ConfigDA", "EditPEDIDOIMPRESSORA", ""), "/dev/usb/lp0");
    // The default is the opposite of the expected value, so an absent key would fail.
    EXPECT_FALSE(ini.ReadBool("ConfigDA", "CheckBoxIMPRIMEAUTOMATICO", true));

    // Automatic printing is switched on only when nothing is stored. This form finds the saved
    // file and must leave the box unchecked.
    TFormConfigImpressao again;
    again.show();
    EXPECT_EQ(again.RadioGroupPEDIDO->ItemIndex(), 1);
    EXPECT_FALSE(again.CheckBoxIMPRIMEAUTOMATICO->isChecked()) << "a saved choice is not overridden";
    // The test creates no such image: the chosen path goes into the box as it is.
    shell.dialogs.files = {(shell.dir / "logo.png").string()};
    again.sbLogoTipoClick();
    EXPECT_EQ(again.edtLogoTipo->text().toStdString(), (shell.dir / "logo.png").string());
}

TEST(FormConfigArquivosXML, AFirstShowFillsTheFoldersAndSeparateFoldersSwitchTheirOptions) {
    Shell shell;
    TFormConfigArquivosXML form;
    form.show();
    // The folder names are joined to this text directly, with no separator added in between.
    const std::string base = shell.dir.str();
    EXPECT_EQ(form.edtPathXMLDown->text().toStdString(), base + "ArqsXMLDown");
    EXPECT_EQ(form.edtPathDFe->text().toStdString(), base + "ArqsXMLAutorizados");
    EXPECT_EQ(form.edtPathEvento->text().toStdString(), base + "ArqsXMLEvento");
    EXPECT_EQ(form.edtPathInu->text().toStdString(), base + "ArqsXMLInut");
    EXPECT_EQ(form.edtPathXML->text().toStdString(), base + "ArqsXMLoriginal");
    EXPECT_EQ(form.edtPathPDF->text().toStdString(), base + "ArqsPDF");
    EXPECT_EQ(form.edtPathLogs->text().toStdString(), base + "LogsXML");
    // The schema folders get no proposal, unlike the seven paths above.
    EXPECT_TRUE(form.edtPathSchemasNFe->text().isEmpty());
    EXPECT_TRUE(form.edtPathSchemasMDFe->text().isEmpty());
    EXPECT_TRUE(form.edtPathSchemasCTe->text().isEmpty());
    EXPECT_TRUE(form.cbxSalvarGeral->isChecked());
    EXPECT_FALSE(form.edtPathDFe->isEnabled()) << "separate folders are off";
    EXPECT_FALSE(std::filesystem::exists(base + "ArqsPDF")) << "no folder is created";

    // click() is used so that the handlers run as they do for a user. This one turns separate
    // folders on, and with them their boxes and buttons.
    form.cbxSalvarArquivos->click();
    EXPECT_TRUE(form.edtPathDFe->isEnabled());
    EXPECT_TRUE(form.sbPathInu->isEnabled());
    // On, then off with the date box checked in between: switching the monthly folders off must
    // both clear and disable the option that depends on them.
    form.cbxPastaMensal->click();
    form.cbxEmissaoPathNFe->setChecked(true);
    form.cbxPastaMensal->click();
    EXPECT_FALSE(form.cbxEmissaoPathNFe->isChecked()) << "unchecking the monthly folders unchecks the date";
    EXPECT_FALSE(form.cbxEmissaoPathNFe->isEnabled());
    form.cbxSalvarArquivos->click();
    EXPECT_FALSE(form.edtPathEvento->isEnabled());
    form.cbxSalvarGeral->click();
    EXPECT_FALSE(form.edtPathLogs->isEnabled());
    EXPECT_FALSE(form.sbPathSalvar->isEnabled());
    form.BTNGRAVARClick();
    qk::IniFile ini((shell.dir / "ConfigPath.ini").string());
    // A disabled box is still saved, so switching the option off and on again later does not lose
    // the path.
    EXPECT_EQ(ini.ReadString("ConfigPath", "edtPathEvento", ""), base + "ArqsXMLEvento") << "disabled boxes are kept";
    EXPECT_FALSE(ini.ReadBool("ConfigPath", "cbxSalvarGeral", true));

    // Answers the folder picker opened by the click below.
    shell.dialogs.folders = {base + "outra"};
    form.sbPathPDF->click();
    EXPECT_EQ(form.edtPathPDF->text().toStdString(), base + "outra");
}

}  // namespace
}  // namespace qk::app
