// A shop's further station set up by the wizard: the database on the server
// computer, reached through a Firebird server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

#include "app/FormAssistUsuario.h"
#include "app/Installation.h"
#include "app/ShellFixture.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionScope.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/RadioGroup.h"
#include "platform/zip/Zip.h"
#include "support/FirebirdServer.h"

namespace fs = std::filesystem;

namespace qk::app {
namespace {

using test::Shell;

std::string InstallationPassword() { return Installation::Load(test::ProgramDir()).DefaultDatabasePassword; }

// The test's own attachment to `file`: through the server at `host`, or the embedded engine without one.
struct Attached {
    db::Connection c;
    Attached(const std::string& host, const fs::path& file) {
        c.HostName = host;
        c.DatabaseName = file.string();
        c.Password = InstallationPassword();
        c.Open();
    }
};

int CountIn(const std::string& host, const fs::path& file, const std::string& sql) {
    Attached a(host, file);
    db::Transaction t(a.c);
    db::Query q(a.c, t, "QRYTESTE");
    q.SQL.Add(sql);
    q.Open();
    return q.Fields(0).AsInteger();
}

// The server computer's database, as the first station left it.
struct ServerDatabase {
    test::FirebirdServer server{InstallationPassword()};
    test::TempDir folder;
    fs::path file = folder / "BANCODEDADOS.FDB";

    ServerDatabase() {
        UnzipAll(test::ProgramDir() / "BD_VAZIO.ZIP", folder.path(), kNoUnpackLimits);
        fs::rename(folder / "BD_VAZIO.FDB", file);
    }
    // Statements run on it through the server, committed.
    void Exec(const std::vector<std::string>& sql) {
        Attached a(server.Host(), file);
        db::Transaction t(a.c);
        db::TransactionScope work(t);
        for (const std::string& s : sql) db::ExecuteStatement(t, db::ParseParams(s), {}, nullptr, nullptr);
        work.Commit();
    }
    int Count(const std::string& sql) { return CountIn(server.Host(), file, sql); }
};

// The rows of the station's own first-start file, read once the program left it.
int LocalCount(const Shell& shell, const std::string& sql) { return CountIn("", shell.dir / "BANCODEDADOS.FDB", sql); }

void ChooseServer(TFormAssistUsuario& form, const std::string& host, const std::string& path) {
    form.PageControl1->setCurrentWidget(form.TabSheetBANCODEDADOS);
    form.RadioGroupBANCODEDADOS->setItemIndex(1);
    form.EditSERVIDOR->setText(QString::fromStdString(host));
    form.EditCAMINHOBD->setText(QString::fromStdString(path));
}

TEST(WizardStation, JoinsAServersDatabaseThatHoldsTheCompanyWithoutTypingOne) {
    ServerDatabase base;
    base.Exec({"INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, ID_CIDADE) "
               "VALUES (7, '2024-01-01 10:00', 'S', 'J', 'N', '11222333000181', 'LOJA DO SERVIDOR', 4314902)",
               "INSERT INTO USUARIO (ID_PESSOA, DATA_CADASTRO, ATIVO, REGIME_TRIBUTARIO, TRANSPORTA_CARGA_PROPRIA) "
               "VALUES (7, '2024-01-01 10:00', 'S', 1, 'N')"});
    Shell station;  // its first start made a file of its own
    ASSERT_TRUE(station.dm->QRYUSUARIO.IsEmpty());
    TFormAssistUsuario form(nullptr);
    form.show();
    // the database page, reached by its tab from the welcome page, concludes
    form.PageControl1->setCurrentWidget(form.TabSheetBANCODEDADOS);
    EXPECT_TRUE(form.BTNCONCLUIR->isEnabled());
    ChooseServer(form, base.server.Host(), base.file.string());
    form.BTNCONCLUIR->click();
    ASSERT_EQ(form.GetModalResult(), ui::ModalResult::Ok) << (station.dialogs.shown.empty() ? "" : station.dialogs.shown.back().text);

    // working on the server's database at once, its company the station's
    EXPECT_EQ(station.dm->CONEXAO.HostName, base.server.Host());
    EXPECT_EQ(station.dm->CONEXAO.DatabaseName, base.file.string());
    ASSERT_TRUE(station.dm->CONEXAO.Connected());
    EXPECT_EQ(station.dm->QRYUSUARIO.FieldByName("NOME").AsString(), "LOJA DO SERVIDOR");
    qk::IniFile ini((station.dir / "CONEXAO.ini").string());
    EXPECT_EQ(ini.ReadString("CONEXAO", "HOST", ""), base.server.Host());
    EXPECT_EQ(ini.ReadString("CONEXAO", "BASE", ""), base.file.string());
    EXPECT_EQ(ini.ReadString("CONEXAO", "PASW", "none"), "none");
    // a customer saved now lands where the next start looks
    station.Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, NOME) VALUES "
                 "(8, '2024-01-02 10:00', 'S', 'F', 'N', 'CLIENTE')");
    EXPECT_EQ(base.Count("SELECT COUNT(*) FROM PESSOA WHERE NOME = 'CLIENTE'"), 1);
    station.dm.reset();
    EXPECT_EQ(LocalCount(station, "SELECT COUNT(*) FROM PESSOA"), 0);
    EXPECT_FALSE(fs::exists(station.dir / "ConfigWS.ini")) << "nothing of a company typed here";
}

TEST(WizardStation, TheCompanyTypedAtTheFirstStationIsSavedOnTheServer) {
    ServerDatabase base;
    Shell station;
    station.AddCity(4314902, "PORTO ALEGRE", "RS");
    TFormAssistUsuario form(nullptr);
    form.show();
    auto set = [&](const char* field, const char* v) { form.QRY.FieldByName(field).SetAsString(v); };
    set("DOCUMENTO", "11222333000181");
    set("NOME", "LOJA EXEMPLO LTDA");
    form.DBComboBoxUFChange();
    form.QRY.FieldByName("ID_CIDADE").SetAsInteger(4314902);
    set("CEP", "90010000");
    set("ENDERECO", "Rua dos Andradas");
    set("ENDER_NUMERO", "S/N");
    set("ENDER_BAIRRO", "CENTRO");
    set("CONTATO_EMAIL1", "loja@exemplo.com.br");
    form.RadioGroupREGIME->setItemIndex(0);
    ChooseServer(form, base.server.Host(), base.file.string());
    station.dialogs.answers = {ui::MsgButton::Yes};  // no state registration
    form.BTNCONCLUIRClick();
    EXPECT_EQ(form.GetModalResult(), ui::ModalResult::Ok);

    EXPECT_EQ(base.Count("SELECT COUNT(*) FROM PESSOA P JOIN USUARIO U ON U.ID_PESSOA = P.ID "
                         "WHERE P.DOCUMENTO = '11222333000181' AND P.ID_CIDADE = 4314902 AND U.REGIME_TRIBUTARIO = 1"),
              1);
    station.dm->QRYUSUARIO.Close();  // as the main window does after the wizard
    station.dm->QRYUSUARIO.Open();
    EXPECT_EQ(station.dm->QRYUSUARIO.FieldByName("DOCUMENTO").AsString(), "11222333000181");
    qk::IniFile ini((station.dir / "CONEXAO.ini").string());
    EXPECT_EQ(ini.ReadString("CONEXAO", "HOST", ""), base.server.Host());
    EXPECT_EQ(ini.ReadString("CONEXAO", "BASE", ""), base.file.string());
    EXPECT_EQ(ini.ReadString("CONEXAO", "PASW", "none"), "none") << "the installation's password, never written";
    EXPECT_TRUE(fs::exists(station.dir / "ConfigWS.ini"));
    station.dm.reset();
    EXPECT_EQ(LocalCount(station, "SELECT COUNT(*) FROM PESSOA"), 0) << "nothing in the file the station left";
    // the next start opens the server's database: the login, no wizard
    station.Start();
    EXPECT_EQ(station.dm->CONEXAO.HostName, base.server.Host());
    EXPECT_FALSE(station.dm->QRYUSUARIO.IsEmpty());
}

TEST(WizardStation, AServerThatCannotBeReachedStopsTheConclusionBeforeAnythingIsWritten) {
    ServerDatabase base;
    Shell station;
    TFormAssistUsuario form(nullptr);
    form.show();
    ChooseServer(form, "127.0.0.1/1", base.file.string());
    try {
        form.BTNCONCLUIRClick();
        FAIL() << "concluded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("ERRO AO CONECTAR NO BANCO DE DADOS!\r\n", 0), 0u) << e.what();
    }
    EXPECT_EQ(form.GetModalResult(), ui::ModalResult::None);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetBANCODEDADOS);
    EXPECT_FALSE(fs::exists(station.dir / "CONEXAO.ini"));
    EXPECT_TRUE(station.dm->CONEXAO.HostName.empty());
    EXPECT_TRUE(station.dm->CONEXAO.Connected());
}

// At the server computer the program's first start holds its own file without
// the server: the test says so, in the program's words, and no engine text.
TEST(WizardStation, TestingTheFileThisProgramHoldsSaysSo) {
    test::FirebirdServer server{InstallationPassword()};
    Shell station;
    TFormAssistUsuario form(nullptr);
    form.show();
    const std::string own = (station.dir / "BANCODEDADOS.FDB").string();
    for (const std::string& host : {server.Host(), "localhost/" + std::to_string(server.Port())}) {
        SCOPED_TRACE(host);
        station.dialogs.shown.clear();
        ChooseServer(form, host, own);
        form.BTNBDTESTECONEXAO->click();
        ASSERT_EQ(station.dialogs.shown.size(), 1u) << "no firewall tips: nothing there to mend";
        const std::string& text = station.dialogs.shown[0].text;
        EXPECT_EQ(text.rfind("O banco de dados " + own + " está aberto por este programa", 0), 0u) << text;
        EXPECT_EQ(text.find("I/O error"), std::string::npos) << text;
        EXPECT_EQ(text.find("engine"), std::string::npos) << text;
    }
    // no server on the port: the failure and the tips, as before
    station.dialogs.shown.clear();
    ChooseServer(form, "127.0.0.1/1", own);
    form.BTNBDTESTECONEXAO->click();
    ASSERT_EQ(station.dialogs.shown.size(), 2u);
    EXPECT_EQ(station.dialogs.shown[0].text.rfind("ERRO AO CONECTAR NO BANCO DE DADOS!\r\n", 0), 0u);
    EXPECT_EQ(station.dialogs.shown[1].text.rfind("DICAS:", 0), 0u);
}

}  // namespace
}  // namespace qk::app
