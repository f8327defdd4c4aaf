/*
 * Tests the run of an SQL script file against a fresh database, both through the menu handler and
 * through RunSqlScript directly. The menu tests script the picked file and the two answers, let
 * the handler run, then check the dialogs shown, the error text, the rows left in CIDADE and the
 * state of the connection. The direct calls check how lines are split into statements, how they
 * are counted and how accents are removed.
 */
#include <gtest/gtest.h>

#include "app/DM.h"
#include "app/ShellFixture.h"
#include "app/SqlScriptRunner.h"
#include "platform/ui/Form.h"

namespace qk::app {
namespace {

using ui::MsgButton;

// Member order matters: `file` is built from shell.dir, so `shell` must be declared before it.
struct ScriptRunner : ::testing::Test {
    test::Shell shell;
    ui::Form menu;
    std::string file = (shell.dir / "script.sql").string();

    // `where` is appended as it stands, so it must carry its own WHERE keyword; the default counts
    // every city.
    int Cities(const std::string& where = "") { return shell.Count("SELECT COUNT(*) FROM CIDADE " + where); }
    std::string CityName(int id) {
        db::Query q(shell.dm->CONEXAO, shell.dm->Trans, "QRYNOME");
        q.SQL.Add("SELECT NOME FROM CIDADE WHERE ID = " + std::to_string(id));
        q.Open();
        // A missing row gives "", so a comparison with a real name fails instead of reading a
        // field that is not there.
        return q.IsEmpty() ? "" : q.Fields(0).AsString();
    }
    // Runs the menu item on the file with the two answers given.
    std::string Run(MsgButton accents, MsgButton utf8) {
        // Clearing first means the dialogs checked afterwards belong to this run alone.
        shell.dialogs.shown.clear();
        shell.dialogs.files = {file};
        // Answers are given in the order the questions appear: accents first, then the character
        // set.
        shell.dialogs.answers = {accents, utf8};
        try {
            // A runtime_error becomes the returned text, so "" stands for a run that did not
            // throw.
            MenuItem40Click(menu);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

// Neither insert ends in ";", so each test chooses its own line ending. Both names carry accents,
// and both IDs lie above 100, the range LinesOfTheFile deletes.
constexpr const char* kInsert1 = "INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF) VALUES (101, 1058, 'SÃO JOÃO', 'RS')";
constexpr const char* kInsert2 = "INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF) VALUES (102, 1058, 'IJUÍ', 'RS')";

TEST_F(ScriptRunner, RunsEveryLineInOneTransactionAndReconnects) {
    // Five lines hold text or nothing before the UPDATE, but only three statements count: the
    // comment and the blank lines are skipped, hence "Linhas : 3". The second insert has no ";"
    // and must run all the same.
    test::WriteFile(file, std::string("-- cidades novas\r\n\r\n") + kInsert1 + ";\r\n" + kInsert2 +
                              "\r\n\r\nUPDATE CIDADE SET UF = 'SC' WHERE ID = 102;\r\n");
    menu.setCaption("QK52");
    EXPECT_EQ(Run(MsgButton::No, MsgButton::Yes), "");
    EXPECT_EQ(shell.dialogs.Texts(),
              (std::vector<std::string>{"Remover Acentos ?", "Ativar charset = UTF=8 ?",
                                        "Arquivo SQL executado com sucesso!\r\rLinhas : 3",
                                        "Operação concluída!\r\rClique em OK para reconectar ao Banco de Dados."}));
    EXPECT_EQ(shell.dialogs.pickerTitles, (std::vector<std::string>{"Selecione o arquivo SQL"}));
    EXPECT_EQ(menu.Caption(), "QK52");
    EXPECT_EQ(CityName(101), "SÃO JOÃO");
    EXPECT_EQ(Cities("WHERE ID = 102 AND UF = 'SC'"), 1);
    EXPECT_TRUE(shell.dm->CONEXAO.Connected());
    EXPECT_EQ(shell.dm->CONEXAO.CharSet, "UTF8");
    EXPECT_TRUE(shell.dm->QRYUSUARIO.Active());
    // committed: another attachment sees the rows
    shell.dm->CONEXAO.Close();
    shell.dm->CONEXAO.Open();
    EXPECT_EQ(Cities("WHERE ID IN (101, 102)"), 2);
}

TEST_F(ScriptRunner, TheFailingStatementStopsTheRunAndUndoesTheOthers) {
    test::WriteFile(file, std::string(kInsert1) + ";\n" + "INSERT INTO CIDADE_NAO_EXISTE (ID) VALUES (1);\n" +
                              kInsert2 + ";\n");
    std::string error = Run(MsgButton::No, MsgButton::Yes);
    ASSERT_EQ(error.rfind("Erro : ", 0), 0u) << error;
    EXPECT_NE(error.find("CIDADE_NAO_EXISTE"), std::string::npos) << "the engine's message";
    const std::string tail = "\r\rINSERT INTO CIDADE_NAO_EXISTE (ID) VALUES (1)";
    EXPECT_EQ(error.substr(error.size() - tail.size()), tail) << "the statement, without its \";\"";
    // Row 101 was inserted before the failure and row 102 would have come after it, so zero shows
    // both the undo and the stop.
    EXPECT_EQ(Cities("WHERE ID IN (101, 102)"), 0);
    ASSERT_FALSE(shell.dialogs.shown.empty());
    EXPECT_EQ(shell.dialogs.shown.back().text,
              "Operação concluída!\r\rClique em OK para reconectar ao Banco de Dados.")
        << "the reconnect notice comes before the error, and no success";
    // Two questions and the reconnect notice make three.
    EXPECT_EQ(shell.dialogs.shown.size(), 3u);
    EXPECT_TRUE(shell.dm->CONEXAO.Connected());
}

// How lines of a file become statements.
TEST_F(ScriptRunner, LinesOfTheFile) {
    struct Case {
        const char* what;
        std::string script;
        bool removeAccents;
        int count;         // statements run; -1: fails
        const char* failing;  // the line named in the error
    } cases[] = {
        {"only comments and empty lines", "-- um\n\n--dois\n   \n", false, 0, ""},
        {"a comment after blanks goes to the server", "  -- comentario\n", false, -1, "  -- comentario"},
        {"no joining of lines", "INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF)\nVALUES (103, 1058, 'X', 'RS');\n", false,
         -1, "INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF)"},
        {"accents removed inside literals", std::string(kInsert1) + ";\n", true, 1, ""},
        {"a colon is no parameter", "INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF) VALUES (104, 1058, 'A:B', 'RS')\n",
         false, 1, ""},
    };
    for (auto& c : cases) {
        shell.Exec("DELETE FROM CIDADE WHERE ID > 100");
        test::WriteFile(file, c.script);
        std::vector<int> progress;
        try {
            // The callback must fire once per statement run, so its calls are compared with the
            // returned count. A case expected to fail that runs through is caught too, since its
            // count is -1.
            int n = RunSqlScript(file, c.removeAccents, [&](int i) { progress.push_back(i); });
            EXPECT_EQ(n, c.count) << c.what;
            EXPECT_EQ(int(progress.size()), n) << c.what;
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            EXPECT_EQ(c.count, -1) << c.what << ": " << m;
            EXPECT_EQ(m.rfind("Erro : ", 0), 0u) << c.what;
            std::string tail = std::string("\r\r") + c.failing;
            if (*c.failing) { EXPECT_EQ(m.substr(m.size() - tail.size()), tail) << c.what << ": " << m; }
        }
    }
    // The accents case left row 101 behind, and the script below inserts it again.
    shell.Exec("DELETE FROM CIDADE WHERE ID > 100");
    test::WriteFile(file, std::string(kInsert1) + "\n" + kInsert2 + "\n");
    RunSqlScript(file, true);
    EXPECT_EQ(CityName(101), "SAO JOAO");
    EXPECT_EQ(CityName(102), "IJUI");
}

TEST_F(ScriptRunner, AFileThatCannotBeOpenedFailsBeforeAnyStatement) {
    // Run hands this path to the scripted picker, so the failure comes from opening the file,
    // after both questions are answered.
    file = (shell.dir / "nao_existe.sql").string();
    std::string error = Run(MsgButton::No, MsgButton::Yes);
    EXPECT_EQ(error.rfind("Erro : ", 0), 0u) << error;
    EXPECT_EQ(error.substr(error.size() - 2), "\r\r") << "no statement to name";
    EXPECT_TRUE(shell.dm->CONEXAO.Connected());
}

TEST_F(ScriptRunner, WithoutTheCharacterSetItRunsAndComesBackToUtf8) {
    // The name is plain ASCII, so the final comparison does not depend on the character set used
    // for the run.
    test::WriteFile(file, "INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF) VALUES (105, 1058, 'CANOAS', 'RS');\n");
    EXPECT_EQ(Run(MsgButton::No, MsgButton::No), "");
    EXPECT_EQ(shell.dm->CONEXAO.CharSet, "UTF8");
    EXPECT_TRUE(shell.dm->CONEXAO.Connected());
    EXPECT_EQ(CityName(105), "CANOAS");
}

// With no file queued the handler must return before its first question. It is called directly
// because Run would queue `file`.
TEST_F(ScriptRunner, CancellingThePickerDoesNothing) {
    shell.dialogs.files = {};
    MenuItem40Click(menu);
    EXPECT_TRUE(shell.dialogs.shown.empty());
}

}  // namespace
}  // namespace qk::app
