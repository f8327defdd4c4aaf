/*
 * Checks the database services of TDM on a fresh database: the statements built from a query's
 * declared fields, generator values, commits and rollbacks that keep the transaction going, and
 * the formats and zero fill of decimal fields. The builders only write SQL text into the query, so
 * their tests compare strings and run nothing. The transaction test looks at the same file through
 * a second connection, which sees nothing but committed rows.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DM.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace qk::db;
using qk::app::TDM;

namespace {

struct DMFixture : ::testing::Test {
    qk::test::TempDir dir;
    qk::test::ScriptedDialogs dialogs;
    std::unique_ptr<TDM> dm;

    void SetUp() override {
        fs::copy_file(qk::test::ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
        fs::copy_file(qk::test::ProgramDir() / "BD_VAZIO.ZIP", dir / "BD_VAZIO.ZIP");
        dm = std::make_unique<TDM>((dir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(dm->CONEXAO.Connected());
        dialogs.shown.clear();
    }

    // Leaves the change uncommitted, so the test itself decides between commit and rollback.
    void Exec(const std::string& sql) {
        dm->QRYALTERABD2.Close();
        dm->QRYALTERABD2.SQL.Clear();
        dm->QRYALTERABD2.SQL.Add(sql);
        dm->QRYALTERABD2.ExecSQL();
    }

    // Counts in a transaction of its own, so work the data module has not committed does not show.
    // The -1 remains if the statement returns no row, which keeps that apart from a count of zero.
    int CountOn(Connection& c, const std::string& sql) {
        Transaction t(c);
        int n = -1;
        ExecuteStatement(t, ParseParams(sql), {}, nullptr, [&](std::vector<Value>&& r) { n = int(r[0].AsInt64()); });
        return n;
    }
};

// The fallback text equals no expected message, so a call that raises nothing fails the
// comparison.
std::string Msg(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nenhuma exceção)";
}

}  // namespace

TEST_F(DMFixture, GeneratedStatementsFollowTheDeclaredColumns) {
    Query q(dm->CONEXAO, dm->Trans, "QRY", "FormCIDADE");
    q.AddField("ID", FieldType::Integer);
    q.AddField("NOME", FieldType::String, 100);
    q.AddField("UF", FieldType::String, 2);
    // A calculated field has no column in the table, so it must appear in none of the statements.
    q.AddField("NOME_UF", FieldType::String, 110, false, FieldKind::Calculated);
    dm->BuildInsertSQL(q, "CIDADE");
    dm->BuildUpdateSQL(q, "CIDADE", "ID");
    dm->BuildDeleteSQL(q, "CIDADE", "ID");
    EXPECT_EQ(q.InsertSQL.Text(), "insert into CIDADE(ID,NOME,UF)values(:ID,:NOME,:UF)");
    EXPECT_EQ(q.UpdateSQL.Text(), "update CIDADE set NOME = :NOME,UF = :UF where ID= :ID");
    EXPECT_EQ(q.DeleteSQL.Text(), "delete from CIDADE where ID= :ID");

    // the key is found without regard to case but skipped only when spelt alike
    dm->BuildUpdateSQL(q, "CIDADE", "id");
    EXPECT_EQ(q.UpdateSQL.Text(), "update CIDADE set ID = :ID,NOME = :NOME,UF = :UF where id= :id");

    Query onlyId(dm->CONEXAO, dm->Trans, "QRY", "FormX");
    onlyId.AddField("ID", FieldType::Integer);
    dm->BuildUpdateSQL(onlyId, "CIDADE", "ID");
    EXPECT_EQ(onlyId.UpdateSQL.Text(), "update CIDADE set  where ID= :ID");
}

TEST_F(DMFixture, BuilderMessagesNameTheQuery) {
    Query none(dm->CONEXAO, dm->Trans, "QRY", "FormCIDADE");
    EXPECT_EQ(Msg([&] { dm->BuildInsertSQL(none, "CIDADE"); }),
              "ATENÇÃO: Campos não definidos no objeto 'FormCIDADE.QRY'");
    // With no field at all the update has its own message; the missing key is reported only when
    // there are other fields.
    EXPECT_EQ(Msg([&] { dm->BuildUpdateSQL(none, "CIDADE", "ID"); }),
              "ATENÇÃO: Nenhum campo definido no componente 'FormCIDADE.QRY'");
    // The apostrophe in the form's name comes out doubled in the messages, as inside a quoted
    // literal.
    Query q(dm->CONEXAO, dm->Trans, "QRY", "Form'X");
    q.AddField("NOME", FieldType::String, 10);
    EXPECT_EQ(Msg([&] { dm->BuildUpdateSQL(q, "T", "ID"); }),
              "ATENÇÃO: campo 'ID' não está no componente 'Form''X.QRY'");
    EXPECT_EQ(Msg([&] { dm->BuildDeleteSQL(q, "T", "ID"); }),
              "ATENÇÃO: campo 'ID' não está no componente 'Form''X.QRY'");
}

TEST_F(DMFixture, NextIdReadsOrReservesGeneratorValues) {
    // The second argument is the step: 0 reads the generator and 1 takes the next value. From a,
    // the two steps give a + 1 and a + 2, and the last read still finds a + 2, since Firebird
    // generators stand outside transactions.
    int a = dm->NextId("PEDIDO", 0);
    EXPECT_EQ(dm->NextId("PEDIDO", 0), a);
    int b = dm->NextId("PEDIDO", 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(dm->NextId("PEDIDO", 1), b + 1);
    // a value taken is not given back by a rollback
    dm->RollbackRetaining();
    EXPECT_EQ(dm->NextId("PEDIDO", 0), b + 1);
    EXPECT_THROW(dm->NextId("TABELA_SEM_GERADOR", 1), DatabaseError);
}

TEST_F(DMFixture, RetainingCommitAndRollbackKeepQueriesOpen) {
    Connection other;
    other.DatabaseName = dm->CONEXAO.DatabaseName;
    other.Open();
    // Opened before the commit and the rollback so that both can be shown to leave its cursor
    // open.
    dm->QRYVALIDA.SQL.Add("SELECT * FROM CIDADE");
    dm->QRYVALIDA.Open();

    Exec("INSERT INTO CIDADE (ID, ATIVO, NOME, UF) VALUES (10, 'S', 'Lages', 'SC')");
    // 0 before the commit and 1 after it: the other connection shows when the row really becomes
    // visible outside.
    EXPECT_EQ(CountOn(other, "SELECT COUNT(*) FROM CIDADE WHERE ID = 10"), 0);
    dm->CommitRetaining();
    EXPECT_EQ(CountOn(other, "SELECT COUNT(*) FROM CIDADE WHERE ID = 10"), 1);
    EXPECT_TRUE(dm->QRYVALIDA.Active());

    Exec("INSERT INTO CIDADE (ID, ATIVO, NOME, UF) VALUES (11, 'S', 'Tubarão', 'SC')");
    dm->RollbackRetaining();
    EXPECT_EQ(CountOn(dm->CONEXAO, "SELECT COUNT(*) FROM CIDADE WHERE ID = 11"), 0);
    EXPECT_TRUE(dm->Trans.Active());
    EXPECT_TRUE(dm->QRYVALIDA.Active());
}

TEST_F(DMFixture, DecimalFormatsAndZeroFill) {
    MemDataset m("M", "Form");
    auto& preco = m.AddField("PRECO", FieldType::Float);
    // The last argument sets this field apart: the zero fill called with true reaches it and skips
    // the two other decimal fields.
    auto& custo = m.AddField("CUSTO", FieldType::Money, 4, true);
    auto& opcional = m.AddField("OPCIONAL", FieldType::Float);
    auto& nome = m.AddField("NOME", FieldType::String, 10);
    dm->SetMoneyFormats(m);
    // The comma asks for thousands separators when shown; the edit format has none, so that a
    // typed number stays plain.
    EXPECT_EQ(preco.DisplayFormat, "0,.00");
    EXPECT_EQ(preco.EditFormat, "0.00");
    EXPECT_EQ(custo.DisplayFormat, "0,.00");
    EXPECT_EQ(nome.DisplayFormat, "");
    dm->SetFloatDecimals(preco, 3);
    EXPECT_EQ(preco.DisplayFormat, "0,.000");
    EXPECT_EQ(preco.EditFormat, "0.000");
    // With zero decimals the point stays in the format, with nothing after it.
    dm->SetFloatDecimals(preco, 0);
    EXPECT_EQ(preco.DisplayFormat, "0,.");
    EXPECT_EQ(preco.EditFormat, "0.");

    m.CreateDataset();
    m.Append();
    dm->ZeroEmptyFloatFields(m, true);
    EXPECT_FALSE(custo.IsNull());
    EXPECT_TRUE(opcional.IsNull());
    EXPECT_TRUE(preco.IsNull());
    // With false the remaining empty decimal fields are filled too, while the text field stays
    // null.
    dm->ZeroEmptyFloatFields(m, false);
    EXPECT_EQ(opcional.AsFloat(), 0.0);
    EXPECT_FALSE(preco.IsNull());
    EXPECT_TRUE(nome.IsNull());
    m.Post();
    dm->SetMoneyFormats(m);
    // Post ended the editing state, so the record must be put back into it before a value is set.
    opcional.DataSet().Edit();
    opcional.SetAsFloat(1234.5);
    // 1234.5 is shown as 1.234,50 but edited as 1234,50, with two decimals in both.
    EXPECT_EQ(opcional.DisplayText(), "1.234,50");
    EXPECT_EQ(opcional.EditText(), "1234,50");
}
