// The previews' save and send buttons: file names from the note's key or
// the job title, and the mail of a note's DANFE only for that note's preview.

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "platform/ui/Browser.h"
#include "shell/ReportPreviewHooks.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/PreviewTaker.h"

namespace qk::shell {
namespace {

// Drives the preview's save and send buttons at three depths. The first tests call
// ReportPreviewHooks directly, with FakeMail recording the route a send takes and a scripted
// dialog giving the answers. The next prints a picked XML through the menu action and catches the
// preview instead of showing it. The last ones go through ProgramWiring, so a send ends as a real
// message on a local SMTP server whose attachments are decoded and read. The link between a
// preview and a loaded note is the note's access key in the report's titles.
constexpr const char* kKey = "35240307148925000123550010000458711305719464";

// Keeps the calls in order, each with its address or key, so a test can check both the route taken
// and the sequence. SendEmail and EmailNFe both fill sent, replacing what was there, so calls is
// what tells an ordinary report from a note's mail.
struct FakeMail final : PreviewMail {
    void EnsureEmailSettings() override { calls.push_back("settings"); }
    void SendEmail(const std::string& to, const std::vector<std::string>& files) override {
        calls.push_back("send " + to);
        sent = files;
    }
    void EmailNFe(const std::string& to, const std::vector<std::string>& attachments) override {
        calls.push_back("nfe " + to);
        sent = attachments;
    }
    std::string PickRecipients() override {
        calls.push_back("pick");
        return picked;
    }
    // Returns true with r untouched, as a user who accepts the proposed address; the recorded
    // entry is therefore the address the hooks proposed.
    bool EditRecipients(std::string& r) override {
        calls.push_back("edit " + r);
        return true;
    }
    std::string BoletoPdf(const std::string& key) override {
        calls.push_back("boleto " + key);
        return boleto;
    }
    std::vector<std::string> calls, sent;
    std::string picked = "estoque@loja.com.br", boleto;
};

struct NoBrowser final : ui::Browser {
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// Members are built in the order they are declared: component and mail must come before hooks, and
// pages before session, because each later one is handed the earlier ones.
struct Fixture {
    test::TempDir dir;
    TQkNFe component;
    FakeMail mail;
    // The folder ends in a slash because the file name is appended to it directly. Nothing here
    // creates "pdf"; the save test expects BeforeSave to have made it.
    ReportPreviewHooks hooks{component, [this] { return (dir / "pdf").string() + "/"; }, &mail};
    report::PreparedReport pages;
    report::PreviewSession session{pages, "anterior"};
    Fixture() {
        pages.pages.emplace_back();
        pages.pages.back().sizePx = QSizeF(794, 1123);
        // A note is loaded in each fixture, so even the tests of other reports run with one
        // present and must not be taken for its DANFE.
        component.NotasFiscais().LoadFromFile(
            (test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml").string());
    }
    std::string Folder() const { return (dir / "pdf").string() + "/"; }
};

TEST(PreviewSave, FileNamesFromTheKeyOrTheJobTitle) {
    // title and job are what the report carries before the save; the other three are what must
    // hold after it. An empty file stands for "name unchanged". Where both are given, as "DANFe -
    // NF-e nº 000.045.871" with the key as job, the job names the file. Cleaning touches the file
    // name alone: "NF 12/1" is saved as "NF 12_1" while JobTitle keeps its slash, and each "../"
    // becomes two underscores.
    struct Case {
        std::string title, job;
        std::string file, titleAfter, jobAfter;
    } cases[] = {
        // a formatted key in the title: the 44 digits alone
        {"3524 0307 1489 2500 0123 5500 1000 0458 7113 0571 9464", "", kKey, "", kKey},
        {"", std::string("NFe") + kKey, kKey, "", kKey},
        // a note's number in the title, its key in the job: the key names the file
        {"DANFe - NF-e nº 000.045.871", kKey, kKey, "", kKey},
        // a manifest's key, as a note's
        {"Manifesto Eletrônico de Documentos Fiscais - MDF-e", "35240311222333000181580010000001231102030405",
         "35240311222333000181580010000001231102030405", "", "35240311222333000181580010000001231102030405"},
        // a boleto by its number
        {"", "boleto Banco do Brasil 2001", "boleto Banco do Brasil 2001", "", "boleto Banco do Brasil 2001"},
        {"", "boleto Banco Mercantil NF 12/1 a NF 12/3", "boleto Banco Mercantil NF 12_1 a NF 12_3", "",
         "boleto Banco Mercantil NF 12/1 a NF 12/3"},
        // a job title never leaves the folder
        {"", "../../etc/Estoque 01/2024", "____etc_Estoque 01_2024", "", "../../etc/Estoque 01/2024"},
        {"Relatório de Vendas", "", "Relatório de Vendas", "", "Relatório de Vendas"},
        // neither: the filter keeps its previous name
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        // BeforeSave rewrites the titles and the session's file name, so each case needs its own
        // fixture; otherwise "anterior" would be gone by the last one.
        Fixture f;
        f.pages.Title = c.title;
        f.pages.JobTitle = c.job;
        f.hooks.BeforeSave(f.session);
        EXPECT_EQ(f.session.SaveFileName, c.file.empty() ? "anterior" : f.Folder() + c.file) << c.title << c.job;
        EXPECT_EQ(f.pages.Title, c.titleAfter);
        EXPECT_EQ(f.pages.JobTitle, c.jobAfter);
        EXPECT_TRUE(std::filesystem::is_directory(f.dir / "pdf"));
    }
    // The outer spaces are trimmed and each of the nine forbidden characters becomes one
    // underscore, the control character \x01 included, which gives the final underscore. Trimming
    // does not eat that underscore.
    EXPECT_EQ(SafeFileName(" a\\b:c*d?e\"f<g>h|i\x01 "), "a_b_c_d_e_f_g_h_i_");
}

TEST(PreviewSave, AfterSaveOpensTheFolderOfAFileThatExists) {
    Fixture f;
    NoBrowser browser;
    ScopedPort<ui::Browser> port(ui::BrowserPort, &browser);
    // The name points at a file that was never written, as when a save did not produce one: the
    // browser must stay untouched.
    f.session.SaveFileName = (f.dir / "nada.pdf").string();
    f.hooks.AfterSave(f.session);
    EXPECT_TRUE(browser.opened.empty());
    test::WriteFile(f.dir / "salvo.pdf", "%PDF");
    f.session.SaveFileName = (f.dir / "salvo.pdf").string();
    test::ScriptedDialogs dialogs;
    f.hooks.AfterSave(f.session);
    // The URL is that of the containing folder, not of the saved file.
    EXPECT_EQ(browser.opened, std::vector<std::string>{"file://" + f.dir.path().string()});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ui::MsgKind::Information);
    EXPECT_EQ(dialogs.shown[0].text, "Arquivo salvo: " + f.session.SaveFileName);
}

// The test platform has no program to open folders with, as a desktop
// without a file manager.
TEST(PreviewSave, AFolderTheDesktopCannotOpenIsNamedWithTheSavedFileAsASuccess) {
    Fixture f;
    // The real desktop browser takes the port here instead of the recording one, so the failure to
    // open arises where it would in the program.
    ui::DesktopBrowser desktop;
    ScopedPort<ui::Browser> port(ui::BrowserPort, &desktop);
    test::WriteFile(f.dir / "salvo.pdf", "%PDF");
    f.session.SaveFileName = (f.dir / "salvo.pdf").string();
    test::ScriptedDialogs dialogs;
    // The file is already on disk at this point, so a folder that does not open must neither throw
    // nor change the message kind: it stays Information, with the folder's path added for the user
    // to open by hand.
    EXPECT_NO_THROW(f.hooks.AfterSave(f.session));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ui::MsgKind::Information);
    EXPECT_EQ(dialogs.shown[0].title, "Informação");
    EXPECT_EQ(dialogs.shown[0].text, "Arquivo salvo: " + f.session.SaveFileName +
                                         "\r\rNão foi possível abrir a pasta:\r" + f.dir.path().string() +
                                         "\r\rNenhum programa do ambiente gráfico está configurado para abri-la; "
                                         "abra-a pelo gerenciador de arquivos.");
}

// "Estoque" holds no access key, so the loaded note is ignored: the address comes from the picker
// and the mail leaves by SendEmail, with no boleto asked for.
TEST(PreviewSend, AnotherReportWithANoteLoadedGoesAsAnOrdinaryReport) {
    Fixture f;
    f.pages.Title = "Estoque";
    f.pages.JobTitle = "Estoque";
    test::ScriptedDialogs dialogs;
    dialogs.answers.push_back(ui::MsgButton::Yes);
    f.hooks.OnSend(f.session);
    EXPECT_EQ(f.mail.calls, (std::vector<std::string>{"settings", "pick", "send estoque@loja.com.br"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Confirma Enviar E-mail ?\r\nDestinatário: estoque@loja.com.br");
    ASSERT_EQ(f.mail.sent.size(), 1u);
    // The attachment is named by the same rule as a save, plus ".pdf", and is written to the PDF
    // folder, where it still exists after the send.
    EXPECT_EQ(f.mail.sent[0], f.Folder() + "Estoque.pdf");
    EXPECT_TRUE(std::filesystem::exists(f.mail.sent[0]));
}

TEST(PreviewSend, TheNotesDanfeGoesToItsRecipientWithItsBoletos) {
    Fixture f;
    // The title equals the loaded note's key, which is what moves the send to the note's route.
    f.pages.Title = kKey;
    f.mail.boleto = "/tmp/boletos.pdf";
    test::ScriptedDialogs dialogs;
    dialogs.answers.push_back(ui::MsgButton::Yes);
    f.hooks.OnSend(f.session);
    // The settings come first, then the address. The confirmation falls between "edit" and
    // "boleto", as the refused run below shows by ending at "edit", so no boleto PDF is asked for
    // before the user agrees.
    EXPECT_EQ(f.mail.calls, (std::vector<std::string>{"settings", "edit compras@boaesperanca.com.br",
                                                      std::string("boleto ") + kKey,
                                                      "nfe compras@boaesperanca.com.br"}));
    EXPECT_EQ(dialogs.shown.at(0).text,
              "Confirma Enviar DANFe por E-mail ?\r\nDestinatário: compras@boaesperanca.com.br");
    // The hooks pass just the boleto file; the XML and the DANFE are not in this list, since the
    // mailer behind EmailNFe attaches them itself.
    EXPECT_EQ(f.mail.sent, std::vector<std::string>{"/tmp/boletos.pdf"});

    // No: nothing is sent.
    FakeMail& mail = f.mail;
    mail.calls.clear();
    dialogs.answers.push_back(ui::MsgButton::No);
    // The same session goes out a second time and must still be recognised as the note's, hence
    // "edit" again and not "pick".
    f.hooks.OnSend(f.session);
    EXPECT_EQ(mail.calls.back(), "edit compras@boaesperanca.com.br");

    // Without a mailer the hooks report that they cannot send, so a null pointer is a valid
    // argument here.
    ReportPreviewHooks mute(f.component, [] { return std::string("/tmp/"); }, nullptr);
    EXPECT_FALSE(mute.CanSend());
    EXPECT_TRUE(f.hooks.CanSend());
}

}  // namespace
}  // namespace qk::shell

#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "shell/MenuActions.h"

namespace qk::shell {
namespace {

using Taker = test::PreviewTaker;

// taker collects the reports that would open in a preview. With no file queued, the picker behaves
// as cancelled; each queued file answers one call.
TEST(DANFEFromXml, PrintsThePickedNoteOnTheModulesPrinter) {
    test::Shell shell;
    invoicing::TDM_DFE dfe;
    test::ScriptedDialogs dialogs;
    Taker taker;
    // Cancel in the picker: nothing is loaded or printed.
    menu::PrintPickedDANFE(dfe);
    EXPECT_EQ(dialogs.pickerTitles, std::vector<std::string>{"Selecione o arquivo XML"});
    EXPECT_TRUE(taker.shown.empty());

    dialogs.files.push_back((test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml").string());
    menu::PrintPickedDANFE(dfe);
    ASSERT_EQ(taker.shown.size(), 1u);
    // The number is digits 26 to 34 of the key, 000045871, shown in groups of three.
    EXPECT_EQ(taker.shown[0].Title, "DANFe - NF-e nº 000.045.871");
    EXPECT_EQ(taker.shown[0].JobTitle, kKey);
    EXPECT_EQ(dfe.QkNFe1.DANFE(), dfe.QkNFeDANFeRL1);

    // a consumer note prints as its receipt
    dialogs.files.push_back((test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml").string());
    menu::PrintPickedDANFE(dfe);
    ASSERT_EQ(taker.shown.size(), 2u);
    EXPECT_EQ(taker.shown[1].JobTitle, "41240448773102000176650020000011871000000005-nfe.xml");
    // The module's component changes printer with the note just loaded. Digits 21 and 22 of the
    // two keys are the model: 55 for the first note, 65 for this one.
    EXPECT_EQ(dfe.QkNFe1.DANFE(), dfe.QkNFeDANFCeFortes1);
}

}  // namespace
}  // namespace qk::shell

// The send button on the program's own wiring: the fiscal module's mailer
// and a local SMTP server.
#include <QInputDialog>

#include "app/Funcoes.h"
#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "registry/FormSelecionaPessoa.h"
#include "shell/Wiring.h"
#include "support/LocalSmtpServer.h"
#include "support/MailAccount.h"
#include "support/PdfTools.h"
#include "dfe/print/QkNFeDANFEClass.h"

namespace qk::shell {
namespace {

// The company, the mail account and the PDF folder are in place before the module and the wiring
// are built on them. The account points at the port of the local server, so nothing leaves the
// machine.
struct WiredSend : ::testing::Test {
    test::Shell shell;
    test::LocalSmtpServer smtp;
    std::unique_ptr<invoicing::TDM_DFE> dfe;
    std::unique_ptr<ProgramWiring> wiring;
    report::PreparedReport pages;

    void SetUp() override {
        shell.AddCompanyUser();
        shell.Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, NOME, CONTATO_EMAIL1) "
                   "VALUES (2, '2024-01-01 10:00', 'S', 'F', 'N', 'CONTADOR', 'contador@escritorio.com.br')");
        smtp.RequireLogin("loja", "segredo");
        IniFile ini(shell.dir / "ConfigEmail.ini");
        test::WriteMailAccount(ini, smtp.Port());
        IniFile(shell.dir / "ConfigPath.ini").WriteString("ConfigPath", "edtPathPDF", (shell.dir / "pdf").string());
        dfe = std::make_unique<invoicing::TDM_DFE>();
        wiring = std::make_unique<ProgramWiring>(*dfe);
    }
    void TearDown() override {
        // The wiring was built on *dfe, so it has to go first.
        wiring.reset();
        dfe.reset();
    }
    // The attachments as (file name, bytes).
    static std::vector<std::pair<std::string, std::string>> Attachments(const test::ReceivedMail& mail) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const test::MimePart& part : test::DecodeMimeParts(mail.data)) {
            const auto at = part.headers.find("filename=");
            // Parts that name no file, such as the message text, are not attachments.
            if (at == std::string::npos) continue;
            // The 9 is the length of "filename=". The name runs to the next line end or semicolon;
            // if there is none, the count is huge and substr stops at the end of the headers. The
            // quotes are removed afterwards.
            std::string name = part.headers.substr(at + 9, part.headers.find_first_of("\r\n;", at + 9) - at - 9);
            out.emplace_back(Replace(name, "\"", ""), part.content);
        }
        return out;
    }
    std::string PdfTextOf(const std::string& bytes) {
        // PdfText reads from a path, so the bytes pass through a scratch file that the next call
        // overwrites.
        const std::filesystem::path file = shell.dir / "anexo.pdf";
        test::WriteFile(file, bytes);
        return test::PdfText(file);
    }
};

TEST_F(WiredSend, AReportGoesAsItsPdfToThePickedAddress) {
    report::Report r;
    r.AddBand(report::BandType::Title, "Titulo", 40).Add<report::Label>().Caption = "Posição do estoque";
    pages = r.Prepare();
    // Set after Prepare, whose result replaces the whole of pages.
    pages.JobTitle = "Estoque 12/2024";
    report::PreviewSession session{pages, {}};
    ASSERT_TRUE(report::PreviewEventsPort->CanSend());
    shell.dialogs.answers.push_back(ui::MsgButton::Yes);
    // Has to be registered before the send: the picker is modal and SendFromPreview does not
    // return until it is closed. "CONT" finds the CONTADOR inserted in SetUp.
    test::OnNextModal([](QWidget* w) {
        auto* picker = dynamic_cast<registry::TFormSelecionaPessoaEmail*>(w);
        ASSERT_NE(picker, nullptr);
        picker->EDTPESQUISA->setText("CONT");
        picker->BTNBUSCAClick();
        picker->BTNSELECIONARClick();
    });
    report::SendFromPreview(session);

    EXPECT_EQ(shell.dialogs.shown.at(0).text, "Confirma Enviar E-mail ?\r\nDestinatário: contador@escritorio.com.br");
    EXPECT_EQ(shell.dialogs.shown.back().text, "Email enviado com sucesso");
    const std::vector<test::ReceivedMail> messages = smtp.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const test::ReceivedMail& mail = messages[0];
    // The server is given the account's side address too, though the user picked one recipient.
    EXPECT_EQ(mail.recipients, (std::vector<std::string>{"Loja@Exemplo.com.br", "contador@escritorio.com.br"}));
    const auto files = Attachments(mail);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, "Estoque 12_2024.pdf");
    EXPECT_NE(PdfTextOf(files[0].second).find("Posição do estoque"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(shell.dir / "pdf" / "Estoque 12_2024.pdf"));
}

TEST_F(WiredSend, ANotesPreviewSendsItsXmlAndDanfeToTheEditedAddressToo) {
    dfe->QkNFe1.NotasFiscais().LoadFromFile(
        (test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml").string());
    pages.pages.emplace_back();
    pages.Title = kKey;
    report::PreviewSession session{pages, {}};
    shell.dialogs.answers.push_back(ui::MsgButton::Yes);
    std::string proposed;
    test::OnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), "Enviar NF-e por E-mail");
        proposed = box->textValue().toStdString();
        box->setTextValue("gerente@boaesperanca.com.br");
        box->accept();
    });
    report::SendFromPreview(session);

    EXPECT_EQ(proposed, "compras@boaesperanca.com.br");
    EXPECT_EQ(shell.dialogs.shown.at(0).text,
              "Confirma Enviar DANFe por E-mail ?\r\nDestinatário: gerente@boaesperanca.com.br");
    const std::vector<test::ReceivedMail> messages = smtp.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const test::ReceivedMail& mail = messages[0];
    // The edited address is added to the note's own recipient instead of replacing it: both are on
    // the envelope.
    EXPECT_EQ(mail.recipients, (std::vector<std::string>{"compras@boaesperanca.com.br", "Loja@Exemplo.com.br",
                                                         "gerente@boaesperanca.com.br"}));
    const auto files = Attachments(mail);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, std::string(kKey) + "-nfe.xml");
    EXPECT_NE(files[0].second.find("<nfeProc"), std::string::npos);
    EXPECT_NE(files[1].first.find(".pdf"), std::string::npos);
    // The previewed page was blank, yet the attached PDF carries the key, so the DANFE is printed
    // from the loaded note and not from the preview's pages.
    EXPECT_NE(PdfTextOf(files[1].second).find("3524 0307 1489 2500 0123 5500 1000 0458 7113 0571 9464"),
              std::string::npos);
}

}  // namespace
}  // namespace qk::shell
