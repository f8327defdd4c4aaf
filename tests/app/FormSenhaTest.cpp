/*
 * Drives the login window through its real widgets and checks who gets in, how an old plain
 * password becomes a hash, and what the version button and the certificate text show. A Shell is
 * built first and given its company and operator rows; the form comes after, because its layout
 * already depends on them when it is shown. Version text and update start are function members of
 * the form, so the tests put in their own and read the outcome from the modal result, the widgets
 * and the scripted dialogs.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLabel>
#include <QPushButton>

#include "app/FormSenha.h"
#include "app/ProgramEntry.h"
#include "support/LocalHttpServer.h"
#include "app/ShellFixture.h"

namespace qk::app {
namespace {

using test::Shell;

// The hooks are set before show(), so the version button already reflects the given text when the
// constructor ends. The default text keeps the login tests away from any server.
struct Login {
    TFormSenha form;
    explicit Login(std::function<std::string()> version = [] { return std::string("1.0.0"); }) {
        form.FetchVersionText = std::move(version);
        form.GetCertificateExpiryText = [] { return std::string(); };
        form.show();
    }
    // click() runs the button's handler before it returns, so the modal result can be read
    // straight away: Ok for an accepted login, None while the window stays open.
    ui::ModalResult TryLogin(const std::string& login, const std::string& password) {
        form.EditLOGIN->setText(QString::fromStdString(login));
        form.EditSENHA->setText(QString::fromStdString(password));
        form.BTNENTRAR2->click();
        return form.GetModalResult();
    }
};

TEST(FormSenha, WithoutActiveOperatorsAnyoneEntersWithTheFirstButton) {
    struct Case {
        const char* name;
        const char* operatorActive;
        const char* personActive;
    };
    // The password is asked for only if operator and person are both active; "S" with "N", in
    // either order, still counts as no operator.
    const Case cases[] = {{"none registered", nullptr, nullptr},
                          {"operator inactive", "N", "S"},
                          {"person inactive", "S", "N"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        shell.AddCompanyUser();
        // A null flag means no row at all; 1000 is the hash cost, low to keep the test quick.
        if (c.operatorActive) shell.AddOperator(10, "caixa", PasswordHash::Hash("abc", 1000), c.operatorActive, c.personActive);
        Login login;
        EXPECT_FALSE(login.form.BTNENTRAR1->isHidden());
        EXPECT_TRUE(login.form.PanelOPERADOR->isHidden());
        EXPECT_EQ(login.form.height(), 260);
        EXPECT_EQ(login.form.LabelUSUARIO->text().toStdString(), "RS 11.222.333/0001-81 LOJA EXEMPLO");
        EXPECT_EQ(login.form.PanelTOPO->text().toStdString(),
                  "Sistema de Automação e Gestão Comercial - Versão: " + shell.dm->AppVersion);
        login.form.BTNENTRAR1->click();
        EXPECT_EQ(login.form.GetModalResult(), ui::ModalResult::Ok);
    }
}

TEST(FormSenha, AnActiveOperatorGetsInOnlyWithTheRightLoginAndPassword) {
    Shell shell;
    shell.AddCompanyUser();
    shell.AddOperator(10, "caixa", PasswordHash::Hash("Abc1", 1000), "S", "S");
    // Stored as plain "N" with only the operator flag off, so the case below types the right
    // password and is refused for the flag alone.
    shell.AddOperator(11, "antigo", "N", "N", "S");
    struct Case {
        const char* login;
        const char* password;
        bool accepted;
    };
    const Case cases[] = {
        {"caixa", "abc1", false},   // the password as typed: case counts
        {"caixa ", "Abc1", false},  // the login as typed: no trimming
        {"CAIXA", "Abc1", false},
        {"ninguem", "", false},
        {"antigo", "N", false},  // an inactive operator
        {"caixa", "Abc1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.login) + "/" + c.password);
        // Each case needs a fresh form: an accepted login closes the window and leaves its result
        // set.
        Login login;
        ASSERT_FALSE(login.form.PanelOPERADOR->isHidden());
        EXPECT_TRUE(login.form.BTNENTRAR1->isHidden());
        EXPECT_EQ(login.form.height(), 330);
        EXPECT_EQ(login.TryLogin(c.login, c.password), c.accepted ? ui::ModalResult::Ok : ui::ModalResult::None);
        EXPECT_EQ(login.form.isVisible(), !c.accepted) << "a refused login leaves the window open";
    }
    EXPECT_TRUE(shell.dialogs.shown.empty()) << "refusals show no message";
}

TEST(FormSenha, AnOlderPlainPasswordIsReplacedByItsHashAtTheFirstLogin) {
    Shell shell;
    shell.AddCompanyUser();
    shell.AddOperator(10, "caixa", "segredo", "S", "S");
    {
        Login login;
        EXPECT_EQ(login.TryLogin("caixa", "segredo"), ui::ModalResult::Ok);
    }
    // Reads the column directly, since a second successful login alone would not tell a hash from
    // the plain text.
    db::Query q(shell.dm->CONEXAO, shell.dm->Trans, "Q");
    q.SQL.Add("SELECT SENHA FROM OPERADOR WHERE ID_PESSOA = 10");
    q.Open();
    std::string stored = q.FieldByName("SENHA").AsString();
    EXPECT_TRUE(PasswordHash::IsHash(stored)) << stored;
    EXPECT_TRUE(PasswordHash::Verify("segredo", stored));
    q.Close();
    Login again;
    EXPECT_EQ(again.TryLogin("caixa", "segredo"), ui::ModalResult::Ok);
}

TEST(FormSenha, VersionCheckAgainstTheServer) {
    Shell shell;
    shell.AddCompanyUser();
    auto tls = test::MakeSelfSignedIdentity(shell.dir.path());
    std::string served = "9.9.9";
    int status = 200;
    // served and status are captured by reference, so the blocks below can change the reply before
    // they build a form. The added line end checks that the caption gets the trimmed text.
    test::LocalHttpServer server([&](const test::RecordedRequest&) { return test::CannedReply(status, served + "\r\n"); },
                                 tls);
    auto program = ProgramFiles::FromExecutable(shell.Exe());
    qk::HttpOptions http;
    // The server's certificate is self-signed; the TLS handshake fails unless it is trusted here.
    http.trustedCertificates = tls.certificate;
    auto fetch = [&] { return SelfUpdate(program, server.BaseUrl(), "", http).FetchVersionText(); };

    {
        Login login(fetch);
        EXPECT_TRUE(login.form.BTNVERNOVAVERSAO->isEnabled());
        EXPECT_EQ(login.form.BTNVERNOVAVERSAO->text().toStdString(), "Nova Versão 9.9.9");
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_EQ(server.Requests().back().target, "/_qk52.txt");

        // declined: the buttons come back and nothing is downloaded
        bool started = false;
        login.form.StartUpdate = [&] { started = true; };
        // The answer is queued before the click, because the question is asked inside the click's
        // handler.
        shell.dialogs.answers = {ui::MsgButton::No};
        login.form.BTNVERNOVAVERSAO->click();
        EXPECT_FALSE(started);
        EXPECT_EQ(shell.dialogs.shown.back().text,
                  "ATENÇÃO\r\n\r\nEncontrada uma Nova Versão: 9.9.9\r\n\r\nConfirma Atualizar Agora ?");
        EXPECT_TRUE(login.form.BTNSAIR->isEnabled());
        // accepted: the update starts with the buttons disabled
        bool disabledWhileUpdating = false;
        login.form.StartUpdate = [&] {
            started = true;
            // Sampled inside the hook to catch the state at the moment the update starts.
            disabledWhileUpdating = !login.form.BTNSAIR->isEnabled();
        };
        shell.dialogs.answers = {ui::MsgButton::Yes};
        login.form.BTNVERNOVAVERSAO->click();
        EXPECT_TRUE(started);
        EXPECT_TRUE(disabledWhileUpdating);
        EXPECT_EQ(login.form.BTNVERNOVAVERSAO->text().toStdString(), "Atualizando... Aguarde!");
    }
    {
        served = shell.dm->AppVersion;
        Login login(fetch);
        EXPECT_TRUE(login.form.BTNVERNOVAVERSAO->isHidden()) << "the same version: no button";
    }
    {
        // The error raised by the fetch has to stay inside the form, which still opens and lets
        // the user in.
        status = 500;
        Login login(fetch);
        EXPECT_FALSE(login.form.BTNVERNOVAVERSAO->isHidden());
        EXPECT_FALSE(login.form.BTNVERNOVAVERSAO->isEnabled()) << "an unreachable server leaves it disabled";
        EXPECT_EQ(login.form.BTNVERNOVAVERSAO->text().toStdString(), "Verificar Nova Versão...");
        login.form.BTNENTRAR1->click();
        EXPECT_EQ(login.form.GetModalResult(), ui::ModalResult::Ok) << "login is unaffected";
    }
}

TEST(FormSenha, CertificateExpiryText) {
    Shell shell;
    EXPECT_EQ(CertificateExpiryText(shell.dir.str(), "11222333000181"), "") << "none configured";
    test::WriteFile(shell.dir / "ConfigCD_11222333000181.ini",
                    "[ConfigCD_11222333000181]\nedtArquivoPFX=" + (shell.dir / "naoexiste.pfx").string() + "\n");
    std::string text = CertificateExpiryText(shell.dir.str(), "11222333000181");
    EXPECT_FALSE(text.empty()) << "the failure's message stands where the date would";
    // A date would be ten characters with a slash at index 2, as in 31/12/2026; the size is tested
    // first so that the index is in range.
    EXPECT_FALSE(text.size() == 10 && text[2] == '/') << text;
}

}  // namespace
}  // namespace qk::app
