/*
 * Starts the data module in prepared program folders and checks the state its constructor leaves:
 * the database created from the zipped template or not, the connection, the dialogs shown, the
 * lookup lists, and the company and tax table data read at start. What lies in the folder before
 * the TDM is built decides the path taken, so each test lays out its files first. A start that
 * cannot connect does not raise; it shows one message and leaves the object usable but
 * unconnected. Tests that need a second start end the first TDM in an inner block.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/Installation.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/db/Query.h"
#include "platform/zip/Zip.h"
#include "platform/db/Script.h"
#include "platform/ini/IniFile.h"
#include "support/FirebirdServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::app::TDM;
using qk::test::ScriptedDialogs;
using qk::test::ProgramFolder;

namespace {

const char* const kCreated = "Novo Banco de Dados foi criado com Sucesso !";
// The same text is expected for a missing database and for a refused password; the dialog does not
// tell the causes apart.
const char* const kNoConnection =
    "NÃO foi possível conectar no Banco de Dados!\r\n\r\nVerifique se o Programa já está em execução.";
const char* const kUpgradeFailed = "ERRO ao executar atualizações do Banco de Dados!!";

}  // namespace

TEST(DMStart, FirstStartCreatesTheDatabaseFromTheTemplateOnce) {
    // The folder outlives both starts, so the second one finds the database the first created and
    // must stay silent.
    ProgramFolder pf;
    {
        ScriptedDialogs dialogs;
        TDM dm(pf.Exe(), {});
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kCreated});
        EXPECT_TRUE(dm.CONEXAO.Connected());
        EXPECT_EQ(dm.BasePath, pf.dir.str());
        EXPECT_TRUE(fs::exists(pf.dir / "BANCODEDADOS.FDB"));
        // The unpacked template is renamed to the database's name, not copied, so nothing is left
        // under the old one.
        EXPECT_FALSE(fs::exists(pf.dir / "BD_VAZIO.FDB"));
        EXPECT_TRUE(dm.QRYUSUARIO.Active());
        EXPECT_TRUE(dm.QRYUSUARIO.IsEmpty());
        EXPECT_EQ(dm.QRYUSUARIO.FieldByName("NOME").Size, 200);
        EXPECT_EQ(dm.IbptValidUntil, 0);
        EXPECT_EQ(dm.IbptVersion, "");
        // The global pointer is set by the constructor, so code that goes through it reaches this
        // instance.
        EXPECT_EQ(qk::app::DM, &dm);
    }
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    // The text after << is evaluated only when the check fails, so Texts()[0] is not reached on an
    // empty list.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts()[0];
    EXPECT_TRUE(dm.CONEXAO.Connected());
}

// A fresh installation must let the wizard pick the company's city.
TEST(DMStart, TheTemplateShipsEveryMunicipalityWithAValidCode) {
    ProgramFolder pf;
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    qk::db::Query q(dm.CONEXAO, dm.Trans, "Q");
    q.SQL.Add("SELECT ID, ID_PAIS, NOME, UF, ATIVO FROM CIDADE ORDER BY ID");
    q.Open();
    int count = 0;
    std::vector<std::string> wrong;
    for (; !q.Eof(); q.Next(), ++count) {
        const int id = q.Fields(0).AsInteger();
        const std::string uf = q.Fields(3).AsString();
        // The first two of the seven digits of a municipality code are the state's: 4314902 /
        // 100000 = 43, the code of RS.
        const bool stateMatches = qk::pcnAuxiliar::UFAbbreviationToCode(uf) == id / 100000;
        // Wrong rows are collected rather than checked one by one, so a failure gives their number
        // and the first of them instead of thousands of messages.
        if (!qk::pcnAuxiliar::IsValidMunicipalityCode(id) || !stateMatches || q.Fields(1).AsInteger() != 1058 ||
            q.Fields(2).AsString().empty() || q.Fields(4).AsString() != "S")
            wrong.push_back(std::to_string(id) + " " + q.Fields(2).AsString() + "/" + uf);
    }
    EXPECT_EQ(count, 5570);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, first " << wrong[0];
    q.Close();
    q.SQL.Clear();
    // Sorted by code, not in the order of the list: 1100015 comes first, so the expected names
    // start with RO. They also show that accents and the apostrophe survive the template.
    q.SQL.Add("SELECT NOME, UF FROM CIDADE WHERE ID IN (4314902, 3550308, 5300108, 1100015) ORDER BY ID");
    q.Open();
    std::vector<std::string> names;
    for (; !q.Eof(); q.Next()) names.push_back(q.Fields(0).AsString() + "/" + q.Fields(1).AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"ALTA FLORESTA D'OESTE/RO", "SÃO PAULO/SP", "PORTO ALEGRE/RS",
                                               "BRASÍLIA/DF"}));
}

TEST(DMStart, LookupListsAndPresentationMode) {
    ProgramFolder pf;
    ScriptedDialogs dialogs;
    {
        // The start parameter counts only in this exact lower case; the block below passes it in
        // capitals and gets the normal mode.
        TDM dm(pf.Exe(), {"modoapresentacao"});
        EXPECT_TRUE(dm.PresentationMode);
        EXPECT_TRUE(qk::app::Presenting());
        ASSERT_EQ(dm.MEMTIPOPESSOA.RecordCount(), 3);
        dm.MEMTIPOPESSOA.First();
        EXPECT_EQ(dm.MEMTIPOPESSOA.FieldByName("ID").AsString(), "F");
        EXPECT_EQ(dm.MEMTIPOPESSOA.FieldByName("NOME").AsString(), "Pessoa Física");
        ASSERT_EQ(dm.MEMTIPOITEM.RecordCount(), 12);
        dm.MEMTIPOITEM.Last();
        EXPECT_EQ(dm.MEMTIPOITEM.FieldByName("ID").AsString(), "99");
        EXPECT_EQ(dm.MEMTIPOITEM.FieldByName("NOME").AsString(), "99 - Outras");
        // The IDs are texts with two digits, so the search needs "07" and not 7.
        EXPECT_TRUE(dm.MEMTIPOITEM.Locate("ID", {qk::db::Value("07")}));
        EXPECT_EQ(dm.MEMTIPOITEM.FieldByName("NOME").AsString(), "07 - Material de Uso e Consumo");
    }
    {
        TDM dm(pf.Exe(), {"MODOAPRESENTACAO"});
        EXPECT_FALSE(dm.PresentationMode);
    }
    // Nothing is masked once the program's data module is gone.
    EXPECT_FALSE(qk::app::Presenting());
    TDM dm(pf.Exe(), {});
    EXPECT_FALSE(dm.PresentationMode);
    EXPECT_FALSE(qk::app::Presenting());
}

TEST(DMStart, ExistingDatabaseOrSettingsFileKeepTheTemplatePacked) {
    ProgramFolder pf;
    // The settings file alone is enough to keep the template packed, even though the database it
    // names does not exist; the start then ends in the connection message.
    qk::test::WriteFile(pf.dir / "CONEXAO.ini", "[CONEXAO]\r\nBASE=" + (pf.dir / "OUTRO.FDB").string() + "\r\n");
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    EXPECT_FALSE(fs::exists(pf.dir / "BANCODEDADOS.FDB"));
    EXPECT_FALSE(fs::exists(pf.dir / "BD_VAZIO.FDB"));
    EXPECT_FALSE(dm.CONEXAO.Connected());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kNoConnection});
}

TEST(DMStart, FailedConnectionIsReportedAndStartUpGoesOnUnconnected) {
    ProgramFolder pf(false);  // no template, no database
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    EXPECT_FALSE(dm.CONEXAO.Connected());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kNoConnection});
    // What depends on the connection is skipped: neither the company query nor the memory lists
    // are open after a failed start.
    EXPECT_FALSE(dm.QRYUSUARIO.Active());
    EXPECT_FALSE(dm.MEMTIPOPESSOA.Active());
}

TEST(DMStart, TemplateWithoutTheDatabaseFileIsNotRenamed) {
    ProgramFolder pf(false);
    qk::test::WriteFile(pf.dir / "leia.txt", "nada");
    qk::ZipFiles(pf.dir / "BD_VAZIO.ZIP", {pf.dir / "leia.txt"});
    // Removed after zipping, so finding it again below proves that the archive was unpacked
    // although it holds no database.
    fs::remove(pf.dir / "leia.txt");
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    EXPECT_TRUE(fs::exists(pf.dir / "leia.txt"));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kNoConnection});
}

TEST(DMStart, CompanyUserAndTaxTableValidityAreRead) {
    ProgramFolder pf;
    {
        // This first start only creates the database to be filled; its company query and tax table
        // were read while still empty, so the values are checked on a second start.
        ScriptedDialogs dialogs;
        TDM dm(pf.Exe(), {});
        for (const char* sql : {
                 "INSERT INTO CIDADE (ID, ATIVO, NOME, UF) VALUES (1, 'S', 'Curitiba', 'PR')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, ID_CIDADE) "
                 "VALUES (5, '2024-01-01 10:00', 'S', 'J', 'N', '11222333000181', 'Loja Exemplo', 'PR', 1)",
                 "INSERT INTO USUARIO (ID_PESSOA, DATA_CADASTRO, ATIVO, REGIME_TRIBUTARIO, TRANSPORTA_CARGA_PROPRIA) "
                 "VALUES (5, '2024-01-01 10:00', 'S', 1, 'N')",
                 "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO, VIGENCIA_INI, VIGENCIA_FIM, CHAVE, VERSAO) "
                 "VALUES ('01012100', 'Cavalos', 20240101, 20240630, 'A1B2C3', '24.1.A')",
             }) {
            dm.QRYALTERABD2.SQL.Clear();
            dm.QRYALTERABD2.SQL.Add(sql);
            dm.QRYALTERABD2.ExecSQL();
            // Without the commit the rows would be lost when this TDM ends, and the second start
            // would find none.
            dm.CommitRetaining();
        }
    }
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    ASSERT_EQ(dm.QRYUSUARIO.RecordCount(), 1);
    EXPECT_EQ(dm.QRYUSUARIO.FieldByName("DOCUMENTO").AsString(), "11222333000181");
    // The city's name is not among the user's or person's inserted values; the company query
    // fetches it from CIDADE through ID_CIDADE.
    EXPECT_EQ(dm.QRYUSUARIO.FieldByName("NOME_CIDADE").AsString(), "Curitiba");
    EXPECT_EQ(dm.QRYUSUARIO.FieldByName("REGIME_TRIBUTARIO").AsInteger(), 1);
    // Read as stored, yyyymmdd. A validity long past does not stop the start or raise a dialog.
    EXPECT_EQ(dm.IbptValidUntil, 20240630);
    EXPECT_EQ(dm.IbptVersion, "24.1.A");
    EXPECT_EQ(dm.IbptKey, "A1B2C3");
}

TEST(DMStart, ConnectsThroughAServerWhenTheSettingsNameAHost) {
    // The server gets the installation's default password because the settings file below names
    // none, and the program then has to connect with that default.
    const std::string password = qk::app::Installation::Load(qk::test::ProgramDir()).DefaultDatabasePassword;
    qk::test::FirebirdServer server(password);
    ProgramFolder pf;
    // Unpacked and renamed by hand, as the start does not do it when a settings file is present.
    qk::UnzipAll(pf.dir / "BD_VAZIO.ZIP", pf.dir.path(), qk::kNoUnpackLimits);
    fs::rename(pf.dir / "BD_VAZIO.FDB", pf.dir / "BANCODEDADOS.FDB");
    // Only the host is given, so the database path falls back to BANCODEDADOS.FDB in the program
    // folder, as the connect string below shows.
    qk::test::WriteFile(pf.dir / "CONEXAO.ini", "[CONEXAO]\r\nHOST=" + server.Host() + "\r\n");
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts()[0];
    if (!dm.CONEXAO.Connected()) {
        try {
            // The start shows only its general message, so the connection is opened again just to
            // get the actual error into the test's report.
            dm.CONEXAO.Open();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    EXPECT_EQ(dm.CONEXAO.ConnectString(), server.Host() + ":" + pf.dir.str() + "BANCODEDADOS.FDB");
    EXPECT_EQ(dm.CONEXAO.UserName, "SYSDBA");
    // the server, not this process, holds the file
    EXPECT_EQ(dm.NextId("PESSOA", 1), 1);
}

TEST(DMStart, WrongPasswordThroughTheServerIsAConnectionFailure) {
    qk::test::FirebirdServer server("outrasenha");
    ProgramFolder pf;
    qk::UnzipAll(pf.dir / "BD_VAZIO.ZIP", pf.dir.path(), qk::kNoUnpackLimits);
    fs::rename(pf.dir / "BD_VAZIO.FDB", pf.dir / "BANCODEDADOS.FDB");
    {
        // The block ends the use of the settings file before the TDM reads it.
        qk::IniFile ini(pf.dir / "CONEXAO.ini");
        ini.WriteString("CONEXAO", "HOST", server.Host());
        // The password is stored scrambled. The last check finds it in plain form on the
        // connection, so the start did read it back and it was the server that refused it.
        Funcoes::WriteScrambledIni(ini, "CONEXAO", "PASW", "errada");
    }
    ScriptedDialogs dialogs;
    TDM dm(pf.Exe(), {});
    EXPECT_FALSE(dm.CONEXAO.Connected());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kNoConnection});
    EXPECT_EQ(dm.CONEXAO.Password, "errada");
}
