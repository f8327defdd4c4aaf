/*
 * Runs the query dataset against a real temporary database that is new for each test. Rows get in
 * through db.Exec, which commits, or through the query's own statements, and are read back through
 * a query or a separate count. Edited rows go from Post into a cache, from ApplyUpdates to the
 * database through the insert, update and delete statements, and other transactions see them only
 * after a commit. That makes the order Post, ApplyUpdates, CommitRetaining matter. Counts taken in
 * a transaction of their own show what has been committed, while reads through db.trans also show
 * what has not.
 */
#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "support/TempDatabase.h"

using namespace qk::db;
using qk::test::TempDatabase;

namespace {

// In TIPOS only ID is NOT NULL, so a row inserted with nothing but an ID leaves every other column
// null. The types test relies on that for its second row.
const std::vector<std::string> kSchema = {
    "CREATE TABLE CIDADE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(100), UF CHAR(2), "
    "DATA_CADASTRO VARCHAR(20), ATIVO CHAR(1))",
    "CREATE GENERATOR GEN_CIDADE",
    "CREATE TABLE TIPOS (ID INTEGER NOT NULL, PEQ SMALLINT, GRANDE BIGINT, PRECO DOUBLE PRECISION, "
    "VALOR NUMERIC(15,4), CENTAVOS NUMERIC(9,2), DIA DATE, MOMENTO TIMESTAMP, HORA TIME, "
    "OBS BLOB SUB_TYPE 1, FOTO BLOB SUB_TYPE 0, FLAG BOOLEAN, LETRA CHAR(3))",
};

// db is declared before Q because Q is built from db.conn and db.trans, and members are destroyed
// in reverse order, so Q goes first. The two names given to Q come back in error texts as
// 'FormCIDADE.QRY'.
struct QueryFixture : ::testing::Test {
    TempDatabase db{kSchema};
    Query Q{db.conn, db.trans, "QRY", "FormCIDADE"};

    // Call this before Open. It declares three of the five CIDADE columns, and the parameters in
    // the three update statements carry the same names as the fields that fill them. The SELECT
    // has no WHERE or ORDER BY, so a test can add one as a further SQL line.
    void PrepareCidade() {
        Q.AddField("ID", FieldType::Integer);
        Q.AddField("NOME", FieldType::String, 100);
        Q.AddField("UF", FieldType::FixedChar, 2);
        Q.InsertSQL.Add("insert into CIDADE(ID,NOME,UF)values(:ID,:NOME,:UF)");
        Q.UpdateSQL.Add("update CIDADE set NOME = :NOME,UF = :UF where ID= :ID");
        Q.DeleteSQL.Add("delete from CIDADE where ID= :ID");
        Q.SQL.Add("SELECT * FROM CIDADE");
    }

    // Counts in a transaction of its own, so rows written through db.trans but not yet committed
    // are left out. `where` is appended as it stands and must include the word WHERE. The start
    // value of -1 tells a callback that never ran from a count of zero.
    int CountIn(Connection& c, const std::string& where = "") {
        Transaction t(c);
        int64_t n = -1;
        ExecuteStatement(t, ParseParams("SELECT COUNT(*) FROM CIDADE " + where), {}, nullptr,
                         [&](std::vector<Value>&& r) { n = r[0].AsInt64(); });
        return int(n);
    }
};

}  // namespace

TEST_F(QueryFixture, ColumnTypesWidthsAndValuesRoundTrip) {
    // The values sit at awkward spots: 9000000000 does not fit in 32 bits, 29 February exists only
    // in leap years, the time has milliseconds, and the binary blob begins with a zero byte.
    db.Exec("INSERT INTO TIPOS VALUES (1, -7, 9000000000, 1234.5, 12.3456, 0.1, '2024-02-29', "
            "'2024-03-15 13:45:07.250', '23:59:58', 'Observação longa', x'00FF10', TRUE, 'ç')");
    db.Exec("INSERT INTO TIPOS (ID) VALUES (2)");
    Q.SQL.Add("SELECT * FROM TIPOS ORDER BY ID");
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 2);
    EXPECT_EQ(Q.FieldByName("PEQ").DataType, FieldType::SmallInt);
    EXPECT_EQ(Q.FieldByName("GRANDE").DataType, FieldType::LargeInt);
    EXPECT_EQ(Q.FieldByName("PRECO").DataType, FieldType::Float);
    EXPECT_EQ(Q.FieldByName("VALOR").DataType, FieldType::Money);
    EXPECT_EQ(Q.FieldByName("OBS").DataType, FieldType::Memo);
    EXPECT_EQ(Q.FieldByName("FOTO").DataType, FieldType::Blob);
    EXPECT_EQ(Q.FieldByName("LETRA").Size, 3);
    // Required follows the column's NOT NULL: ID has it and PEQ does not.
    EXPECT_TRUE(Q.FieldByName("ID").Required);
    EXPECT_FALSE(Q.FieldByName("PEQ").Required);

    EXPECT_EQ(Q.FieldByName("PEQ").AsInteger(), -7);
    EXPECT_EQ(Q.FieldByName("GRANDE").AsLargeInt(), 9000000000LL);
    EXPECT_DOUBLE_EQ(Q.FieldByName("PRECO").AsFloat(), 1234.5);
    // Raw() counts ten-thousandths whatever the column's own scale: 12.3456 gives 123456, and 0.1
    // from the two-decimal CENTAVOS gives 1000.
    EXPECT_EQ(Q.FieldByName("VALOR").AsCurrency().Raw(), 123456);
    EXPECT_EQ(Q.FieldByName("CENTAVOS").AsCurrency().Raw(), 1000);
    auto dia = Q.FieldByName("DIA").AsDateTime();
    EXPECT_EQ(dia.Year(), 2024);
    EXPECT_EQ(dia.Month(), 2);
    EXPECT_EQ(dia.Day(), 29);
    auto m = Q.FieldByName("MOMENTO").AsDateTime();
    EXPECT_EQ(qk::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", m), "2024-03-15 13:45:07.250");
    EXPECT_EQ(Q.FieldByName("HORA").DisplayText(), "23:59:58");
    EXPECT_EQ(Q.FieldByName("OBS").AsString(), "Observação longa");
    // The length is passed explicitly because the first byte is zero; built from the literal
    // alone, the expected string would be empty.
    EXPECT_EQ(Q.FieldByName("FOTO").AsString(), std::string("\x00\xFF\x10", 3));
    EXPECT_TRUE(Q.FieldByName("FLAG").AsBoolean());
    // CHAR(3) in UTF8 keeps its three characters, padding included
    EXPECT_EQ(Q.FieldByName("LETRA").AsString(), "ç  ");

    Q.Next();
    EXPECT_EQ(Q.FieldByName("ID").AsInteger(), 2);
    // A null reads as empty text, so AsString alone cannot tell null from "" and a caller has to
    // ask IsNull.
    for (auto name : {"PEQ", "PRECO", "VALOR", "DIA", "OBS", "FOTO", "FLAG", "LETRA"}) {
        EXPECT_TRUE(Q.FieldByName(name).IsNull()) << name;
        EXPECT_EQ(Q.FieldByName(name).AsString(), "") << name;
    }
}

TEST_F(QueryFixture, ParametersCarryEveryKindOfValue) {
    Q.SQL.Add("INSERT INTO TIPOS (ID, PEQ, PRECO, VALOR, DIA, MOMENTO, OBS, FOTO, FLAG, LETRA) "
              "VALUES (:ID, :PEQ, :PRECO, :VALOR, :DIA, :MOMENTO, :OBS, :FOTO, :FLAG, :LETRA)");
    Q.ParamByName("ID").SetAsInteger(10);
    // Text bound to a SMALLINT column arrives as the number: it reads back below as 42.
    Q.ParamByName("PEQ").SetAsString("42");
    Q.ParamByName("PRECO").SetAsFloat(0.1);
    // Raw -15 is -0.0015, an amount whose whole part is zero, so the sign has to survive without a
    // whole digit to carry it.
    Q.ParamByName("VALOR").SetAsCurrency(qk::Money::FromRaw(-15));
    Q.ParamByName("DIA").SetAsDateTime(qk::DateTime::FromDate(2023, 12, 31));
    Q.ParamByName("MOMENTO").SetAsDateTime(qk::DateTime::FromDateTime(2023, 1, 2, 3, 4, 5, 600));
    // 70,000 bytes is more than a 16-bit length can count (65,535), so the text must not be cut on
    // its way into the blob.
    Q.ParamByName("OBS").SetAsString(std::string(70000, 'x'));
    Q.ParamByName("FOTO").Clear();
    Q.ParamByName("FLAG").SetValue(Value(false));
    Q.ParamByName("LETRA").SetAsString("ab");
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 1);

    // R shares db.trans with Q, which is why it sees the new row although nothing has been
    // committed.
    Query R(db.conn, db.trans, "R");
    // :ID stands twice in the statement but is set once; the one value has to reach both places.
    R.SQL.Add("SELECT * FROM TIPOS WHERE ID = :ID AND (:ID > 0)");
    R.ParamByName("ID").SetAsInteger(10);
    R.Open();
    ASSERT_EQ(R.RecordCount(), 1);
    EXPECT_EQ(R.FieldByName("PEQ").AsInteger(), 42);
    EXPECT_DOUBLE_EQ(R.FieldByName("PRECO").AsFloat(), 0.1);
    EXPECT_EQ(R.FieldByName("VALOR").AsCurrency().Raw(), -15);
    EXPECT_EQ(qk::FormatDateTime("dd/mm/yyyy", R.FieldByName("DIA").AsDateTime()), "31/12/2023");
    EXPECT_EQ(qk::FormatDateTime("yyyymmddhhnnsszzz", R.FieldByName("MOMENTO").AsDateTime()), "20230102030405600");
    EXPECT_EQ(R.FieldByName("OBS").AsString().size(), 70000u);
    EXPECT_TRUE(R.FieldByName("FOTO").IsNull());
    EXPECT_FALSE(R.FieldByName("FLAG").AsBoolean());
    EXPECT_EQ(R.FieldByName("LETRA").AsString(), "ab ");
}

TEST_F(QueryFixture, CachedUpdatesApplyThroughTheThreeStatements) {
    PrepareCidade();
    Q.Open();
    EXPECT_TRUE(Q.IsEmpty());
    Q.Append();
    Q.FieldByName("ID").SetAsInteger(1);
    Q.FieldByName("NOME").SetAsString("São Paulo");
    Q.FieldByName("UF").SetAsString("SP");
    Q.Post();
    Q.Append();
    Q.FieldByName("ID").SetAsInteger(2);
    Q.FieldByName("NOME").SetAsString("");  // empty text reaches the database as NULL
    Q.Post();
    EXPECT_TRUE(Q.UpdatesPending());
    // Posted rows are still only in the cache, so the table is empty.
    EXPECT_EQ(CountIn(db.conn), 0);
    Q.ApplyUpdates();
    // ApplyUpdates writes inside db.trans, and CountIn sees the rows only after this commit.
    // Because it is a retaining commit, Q stays open and the Locate below can go on with the same
    // rows.
    db.trans.CommitRetaining();
    EXPECT_FALSE(Q.UpdatesPending());
    EXPECT_EQ(CountIn(db.conn), 2);
    EXPECT_EQ(CountIn(db.conn, "WHERE NOME IS NULL"), 1);

    // Locate moves the cursor, and Edit and Delete act on the row under it; hence the ASSERT,
    // since going on from a failed search could change the wrong row.
    ASSERT_TRUE(Q.Locate("ID", {Value(1)}));
    Q.Edit();
    Q.FieldByName("NOME").SetAsString("Santos");
    Q.Post();
    ASSERT_TRUE(Q.Locate("ID", {Value(2)}));
    Q.Delete();
    // One call sends both kinds of change, the update of row 1 and the delete of row 2, which
    // leaves one row.
    Q.ApplyUpdates();
    db.trans.CommitRetaining();
    EXPECT_EQ(CountIn(db.conn), 1);
    EXPECT_EQ(CountIn(db.conn, "WHERE NOME = 'Santos'"), 1);
}

TEST_F(QueryFixture, FailedApplyKeepsTheCacheAndCancelUpdatesRestoresRows) {
    db.Exec("INSERT INTO CIDADE (ID, NOME, UF) VALUES (1, 'Recife', 'PE')");
    db.Exec("INSERT INTO CIDADE (ID, NOME, UF) VALUES (2, 'Natal', 'RN')");
    PrepareCidade();
    // Joins the SELECT as a second line. The order is needed because Edit below must land on
    // Recife (ID 1) and Next on Natal (ID 2).
    Q.SQL.Add("ORDER BY ID");
    Q.Open();
    Q.Edit();
    Q.FieldByName("NOME").SetAsString("Olinda");
    Q.Post();
    Q.Next();
    Q.Delete();
    Q.Append();
    Q.FieldByName("ID").SetAsInteger(1);  // duplicate key: the insert fails
    Q.Post();
    EXPECT_THROW(Q.ApplyUpdates(), DatabaseError);
    // Takes back whatever part of the batch reached the database before the insert failed. The
    // cache is separate and still holds all three changes.
    db.trans.RollbackRetaining();
    EXPECT_TRUE(Q.UpdatesPending());
    // Two rows loaded, one deleted and one appended make 2 again. The count is also 2 after
    // CancelUpdates, so only the names checked there prove that the original rows are back.
    EXPECT_EQ(Q.RecordCount(), 2);

    Q.CancelUpdates();
    EXPECT_FALSE(Q.UpdatesPending());
    ASSERT_EQ(Q.RecordCount(), 2);
    Q.First();
    EXPECT_EQ(Q.FieldByName("NOME").AsString(), "Recife");
    Q.Next();
    EXPECT_EQ(Q.FieldByName("NOME").AsString(), "Natal");
    EXPECT_EQ(CountIn(db.conn, "WHERE NOME = 'Olinda'"), 0);
    EXPECT_EQ(CountIn(db.conn), 2);
}

TEST_F(QueryFixture, RetainingCommitIsSeenByAnotherConnectionAndRollbackUndoes) {
    // A second connection sees only committed rows, so it tells a real commit from a change still
    // pending in db.trans.
    auto other = db.OpenAnother();
    db.Exec("INSERT INTO CIDADE (ID, NOME) VALUES (1, 'A')");  // Exec commits retaining
    EXPECT_EQ(CountIn(*other), 1);

    Q.SQL.Add("INSERT INTO CIDADE (ID, NOME) VALUES (2, 'B')");
    Q.ExecSQL();
    // ExecSQL does not commit, so this removes row 2. Being a retaining rollback, it leaves the
    // transaction active for the next statements.
    db.trans.RollbackRetaining();
    EXPECT_TRUE(db.trans.Active());
    EXPECT_EQ(CountIn(*other), 1);
    EXPECT_EQ(CountIn(db.conn), 1);

    // a query opened before the commit stays usable after it
    Query open(db.conn, db.trans, "ABERTA");
    open.SQL.Add("SELECT * FROM CIDADE");
    open.Open();
    db.Exec("INSERT INTO CIDADE (ID, NOME) VALUES (3, 'C')");
    EXPECT_TRUE(open.Active());
    EXPECT_EQ(open.FieldByName("NOME").AsString(), "A");
    // Reopening reads the table again and finds rows 1 and 3, as row 2 was rolled back.
    open.Close();
    open.Open();
    EXPECT_EQ(open.RecordCount(), 2);
}

TEST_F(QueryFixture, PersistentFieldsMustExistInTheResult) {
    Q.AddField("ID", FieldType::Integer);
    Q.AddField("NAO_EXISTE", FieldType::String, 10);
    Q.SQL.Add("SELECT * FROM CIDADE");
    try {
        Q.Open();
        FAIL();
    } catch (const DatasetError& e) {
        // The text names the missing field, then the dataset as owner and name, both taken from
        // the fixture's constructor arguments.
        EXPECT_STREQ(e.what(), "Campo \"NAO_EXISTE\" não encontrado em 'FormCIDADE.QRY'");
    }
    // A failed Open must leave the query closed, not half open with fields that match no column.
    EXPECT_FALSE(Q.Active());
}

TEST_F(QueryFixture, DatabaseErrorsCarryTheEngineMessage) {
    Q.SQL.Add("SELECT * FROM TABELA_QUE_NAO_EXISTE");
    try {
        Q.Open();
        FAIL();
    } catch (const DatabaseError& e) {
        // Looks only for the table's name, since the words around it belong to the engine.
        EXPECT_NE(std::string(e.what()).find("TABELA_QUE_NAO_EXISTE"), std::string::npos) << e.what();
    }
}

namespace {

// After name and type come the size, the display format, the edit format and the label; what is
// left out takes its default. The entries follow the order of the CREATE TABLE, which is the order
// AddFields gives when no names are listed.
constexpr ColumnDecl kCidadeColumns[] = {
    {"ID", FieldType::Integer},
    {"NOME", FieldType::String, 100, "", "", "Município"},
    {"UF", FieldType::FixedChar, 2},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
};
constexpr TableDecl kCidade{"CIDADE", kCidadeColumns};

// Declares just two of the TIPOS columns: a declaration need not cover the whole table, only what
// queries pick from it.
constexpr ColumnDecl kTiposColumns[] = {
    {"ID", FieldType::Integer},
    {"PRECO", FieldType::Float, 0, "0,.00", "0.00", "Preço"},
};
constexpr TableDecl kTipos{"TIPOS", kTiposColumns};

}  // namespace

TEST_F(QueryFixture, DeclaredColumnsArePickedByName) {
    db.Exec("INSERT INTO CIDADE (ID, NOME, UF) VALUES (1, 'Santos', 'SP')");
    db.Exec("INSERT INTO TIPOS (ID, PRECO) VALUES (1, 1234.5)");

    // every column, in the table's order
    Query all(db.conn, db.trans, "ALL");
    all.AddFields(kCidade);
    ASSERT_EQ(all.FieldCount(), 5);
    EXPECT_EQ(all.Fields(4).FieldName, "ATIVO");
    EXPECT_EQ(all.FieldByName("UF").DataType, FieldType::FixedChar);
    EXPECT_EQ(all.FieldByName("NOME").DisplayLabel, "Município");

    // a few in the order named, one of them under a join's alias
    Q.AddFields(kCidade, {"UF", "ID"});
    // "ID AS ID_TIPO" takes type and formats from the declared ID but names the field ID_TIPO. The
    // alias is needed because ID was already added from kCidade, and the SELECT below has to use
    // the same alias for the field to be found.
    Q.AddFields(kTipos, {"PRECO", "ID AS ID_TIPO"});
    ASSERT_EQ(Q.FieldCount(), 4);
    EXPECT_EQ(Q.Fields(0).FieldName, "UF");
    EXPECT_EQ(Q.Fields(3).FieldName, "ID_TIPO");
    EXPECT_EQ(Q.Fields(3).DataType, FieldType::Integer);
    Q.SQL.Add("SELECT C.UF, C.ID, T.PRECO, T.ID AS ID_TIPO FROM CIDADE C JOIN TIPOS T ON T.ID = C.ID");
    Q.Open();
    EXPECT_EQ(Q.FieldByName("UF").AsString(), "SP");
    EXPECT_EQ(Q.FieldByName("ID_TIPO").AsInteger(), 1);
    // the declaration's formats are the field's
    EXPECT_EQ(Q.FieldByName("PRECO").DisplayText(), "1.234,50");
    EXPECT_EQ(Q.FieldByName("PRECO").EditText(), "1234,50");

    Query wrong(db.conn, db.trans, "QRY", "FormCIDADE");
    try {
        wrong.AddFields(kCidade, {"ID", "NOME_CIDADE"});
        FAIL() << "a column the table does not declare";
    } catch (const DatasetError& e) {
        EXPECT_STREQ(e.what(), "Coluna \"NOME_CIDADE\" não declarada na tabela CIDADE");
    }
    // The failed call above had already added ID before it reached NOME_CIDADE and did not take it
    // back, so declaring ID again is refused.
    EXPECT_THROW(wrong.AddFields(kCidade, {"ID"}), DatasetError) << "ID is declared already";
}

TEST_F(QueryFixture, TransactionScopeUndoesWhatIsNotCommitted) {
    PrepareCidade();
    Q.Open();
    // Applies the row without committing it, so whether it stays depends on the TransactionScope
    // around the call.
    auto insert = [&](int id) {
        Q.Append();
        Q.FieldByName("ID").SetAsInteger(id);
        Q.Post();
        Q.ApplyUpdates();
    };

    {
        TransactionScope work(db.trans);
        insert(1);
        work.Commit();
    }
    EXPECT_EQ(CountIn(db.conn), 1);

    // an error leaves the scope: the rows it wrote go
    EXPECT_THROW(
        {
            TransactionScope work(db.trans);
            insert(2);
            throw std::runtime_error("falhou");
        },
        std::runtime_error);
    // the scope is left without its commit (an early return)
    {
        // Q is used again here after the scope above ended in an exception: undoing a scope must
        // leave the query fit for further edits.
        TransactionScope work(db.trans);
        insert(3);
    }
    Transaction other(db.conn);
    int64_t rows = -1;
    ExecuteStatement(other, ParseParams("SELECT COUNT(*) FROM CIDADE"), {}, nullptr,
                     [&](std::vector<Value>&& r) { rows = r[0].AsInt64(); });
    EXPECT_EQ(rows, 1);
    // retaining: the transaction goes on and the query still reads through it
    EXPECT_TRUE(db.trans.Active());
    EXPECT_TRUE(Q.Active());
    // Read through db.trans itself, which would still show rows 2 and 3 had they merely been left
    // uncommitted. The count of 1 therefore proves they were undone, which the other transaction's
    // count cannot. Reopening is needed to replace the rows Q holds in memory.
    Q.Close();
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 1);
}

TEST_F(QueryFixture, KeptStatementsServeEveryOpenAndSurviveAFailure) {
    for (int id : {1, 2}) {
        Query ins(db.conn, db.trans, "INS");
        ins.SQL.Add("INSERT INTO CIDADE (ID, NOME, UF) VALUES (:ID, :NOME, 'RS')");
        ins.ParamByName("ID").SetAsInteger(id);
        ins.ParamByName("NOME").SetAsString(id == 1 ? "PELOTAS" : "RIO GRANDE");
        ins.ExecSQL();
    }
    // Each call builds and destroys its own Query, so a statement that is kept has to live beyond
    // the query that prepared it. The SQL text is the same each time and only the parameter
    // changes. "-" stands for no row, which keeps it apart from an empty name.
    auto name = [&](Transaction& tr, int id) {
        Query q(db.conn, tr, "QRYCIDADE");
        q.KeepPrepared = true;
        q.SQL.Add("SELECT NOME FROM CIDADE WHERE ID = :ID");
        q.ParamByName("ID").SetAsInteger(id);
        q.Open();
        return q.IsEmpty() ? std::string("-") : q.FieldByName("NOME").AsString();
    };
    EXPECT_EQ(name(db.trans, 1), "PELOTAS");
    EXPECT_EQ(name(db.trans, 2), "RIO GRANDE");
    // An ID without a row, asked after two that had one: a reused statement must not hand back the
    // previous row.
    EXPECT_EQ(name(db.trans, 3), "-");
    // The inserts were not committed until now; the reads above saw them only because they went
    // through db.trans. The transaction below needs the commit to find row 2.
    db.trans.CommitRetaining();
    {
        // the statement outlives the transaction it was prepared in
        Transaction other(db.conn);
        EXPECT_EQ(name(other, 2), "RIO GRANDE");
    }

    // RDB$DATABASE has a single row, so the query yields one value. The CAST gives the parameter a
    // type and makes the division an integer one: 10 / 2 is 5, and 10 / 0 makes the engine fail.
    auto ratio = [&](int divisor) {
        Query q(db.conn, db.trans, "QRYRAZAO");
        q.KeepPrepared = true;
        q.SQL.Add("SELECT 10 / CAST(:D AS INTEGER) AS R FROM RDB$DATABASE");
        q.ParamByName("D").SetAsInteger(divisor);
        q.Open();
        return q.FieldByName("R").AsInteger();
    };
    EXPECT_EQ(ratio(2), 5);
    EXPECT_THROW(ratio(0), DatabaseError);
    // Same SQL text as the call that just failed: the error must not leave the kept statement
    // unusable.
    EXPECT_EQ(ratio(5), 2);

    // closing the connection frees them; a new attachment prepares afresh
    db.conn.Close();
    db.conn.Open();
    EXPECT_EQ(name(db.trans, 1), "PELOTAS");
}

TEST_F(QueryFixture, ManyRowsApplyAndAFailedApplyCanBeRetried) {
    db.Exec("INSERT INTO CIDADE (ID, NOME, UF) VALUES (50, 'Recife', 'PE')");
    PrepareCidade();
    // No row matches, so the dataset starts empty and does not hold the existing row 50. The 60
    // appended rows are all it has to apply.
    Q.SQL.Add("WHERE ID < 0");
    Q.Open();
    for (int id = 1; id <= 60; ++id) {
        Q.Append();
        Q.FieldByName("ID").SetAsInteger(id);  // 50 is taken: the insert of that row fails
        Q.FieldByName("NOME").SetAsString("Cidade " + std::to_string(id));
        Q.Post();
    }
    EXPECT_THROW(Q.ApplyUpdates(), DatabaseError);
    db.trans.RollbackRetaining();
    // Only the original row 50 is left: none of the new rows outlives the rollback, not even those
    // inserted before the failure.
    EXPECT_EQ(CountIn(db.conn), 1);

    db.Exec("DELETE FROM CIDADE WHERE ID = 50");
    // The cache must send all 60 rows again, including those the first attempt had inserted before
    // it failed. If those had been marked as done, the count below would fall short of 60.
    Q.ApplyUpdates();
    db.trans.CommitRetaining();
    EXPECT_EQ(CountIn(db.conn), 60);
    EXPECT_EQ(CountIn(db.conn, "WHERE NOME = 'Cidade 60'"), 1);
}
