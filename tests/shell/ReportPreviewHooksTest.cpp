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

namespace qk::shell {
namespace {

constexpr const char* kKey = "35240307148925000123550010000458711305719464";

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

struct Fixture {
    test::TempDir dir;
    TQkNFe component;
    FakeMail mail;
    ReportPreviewHooks hooks{component, [this] { return (dir / "pdf").string() + "/"; }, &mail};
    report::PreparedReport pages;
    report::PreviewSession session{pages, "anterior"};
    Fixture() {
        pages.pages.emplace_back();
        pages.pages.back().sizePx = QSizeF(794, 1123);
        component.NotasFiscais().LoadFromFile(
            (test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml").string());
    }
    std::string Folder() const { return (dir / "pdf").string() + "/"; }
};

TEST(PreviewSave, FileNamesFromTheKeyOrTheJobTitle) {
    struct Case {
        std::string title, job;
        std::string file, titleAfter, jobAfter;
    } cases[] = {
        // a formatted key in the title: the 44 digits alone
        {"3524 0307 1489 2500 0123 5500 1000 0458 7113 0571 9464", "", kKey, "", kKey},
        {"", std::string("NFe") + kKey, kKey, "", kKey},
        // a job title never leaves the folder
        {"", "../../etc/Estoque 01/2024", "____etc_Estoque 01_2024", "", "../../etc/Estoque 01/2024"},
        {"Relatório de Vendas", "", "Relatório de Vendas", "", "Relatório de Vendas"},
        // neither: the filter keeps its previous name
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.pages.Title = c.title;
        f.pages.JobTitle = c.job;
        f.hooks.BeforeSave(f.session);
        EXPECT_EQ(f.session.SaveFileName, c.file.empty() ? "anterior" : f.Folder() + c.file) << c.title << c.job;
        EXPECT_EQ(f.pages.Title, c.titleAfter);
        EXPECT_EQ(f.pages.JobTitle, c.jobAfter);
        EXPECT_TRUE(std::filesystem::is_directory(f.dir / "pdf"));
    }
    EXPECT_EQ(SafeFileName(" a\\b:c*d?e\"f<g>h|i\x01 "), "a_b_c_d_e_f_g_h_i_");
}

TEST(PreviewSave, AfterSaveOpensTheFolderOfAFileThatExists) {
    Fixture f;
    NoBrowser browser;
    ScopedPort<ui::Browser> port(ui::BrowserPort, &browser);
    f.session.SaveFileName = (f.dir / "nada.pdf").string();
    f.hooks.AfterSave(f.session);
    EXPECT_TRUE(browser.opened.empty());
    test::WriteFile(f.dir / "salvo.pdf", "%PDF");
    f.session.SaveFileName = (f.dir / "salvo.pdf").string();
    f.hooks.AfterSave(f.session);
    EXPECT_EQ(browser.opened, std::vector<std::string>{"file://" + f.dir.path().string()});
}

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
    EXPECT_EQ(f.mail.sent[0], f.Folder() + "Estoque.pdf");
    EXPECT_TRUE(std::filesystem::exists(f.mail.sent[0]));
}

TEST(PreviewSend, TheNotesDanfeGoesToItsRecipientWithItsBoletos) {
    Fixture f;
    f.pages.Title = kKey;
    f.mail.boleto = "/tmp/boletos.pdf";
    test::ScriptedDialogs dialogs;
    dialogs.answers.push_back(ui::MsgButton::Yes);
    f.hooks.OnSend(f.session);
    EXPECT_EQ(f.mail.calls, (std::vector<std::string>{"settings", "edit compras@boaesperanca.com.br",
                                                      std::string("boleto ") + kKey,
                                                      "nfe compras@boaesperanca.com.br"}));
    EXPECT_EQ(dialogs.shown.at(0).text,
              "Confirma Enviar DANFe por E-mail ?\r\nDestinatário: compras@boaesperanca.com.br");
    EXPECT_EQ(f.mail.sent, std::vector<std::string>{"/tmp/boletos.pdf"});

    // No: nothing is sent.
    FakeMail& mail = f.mail;
    mail.calls.clear();
    dialogs.answers.push_back(ui::MsgButton::No);
    f.hooks.OnSend(f.session);
    EXPECT_EQ(mail.calls.back(), "edit compras@boaesperanca.com.br");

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

struct Taker final : report::PreviewPort {
    Taker() { report::SetPreviewPort(this); }
    ~Taker() override { report::SetPreviewPort(nullptr); }
    void Show(report::PreparedReport& p) override { shown.push_back(p); }
    std::vector<report::PreparedReport> shown;
};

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
    EXPECT_EQ(taker.shown[0].Title, kKey);
    EXPECT_EQ(dfe.QkNFe1.DANFE(), dfe.QkNFeDANFeRL1);
}

}  // namespace
}  // namespace qk::shell
