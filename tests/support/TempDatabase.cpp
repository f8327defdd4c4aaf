/*
 * Gives a test a Firebird database of its own and ways to watch it from other connections.
 * Construction creates the file, connects and runs the caller's DDL, each statement committed
 * before the next. CommittedScalar reads through a transaction it starts and ends itself; the
 * waiting functions are built on it and poll the monitoring tables until another attachment's
 * statement shows up. InsertRowSql reads the catalogue to fill in required columns and only
 * returns the text, leaving the caller to run it.
 */
#include "support/TempDatabase.h"

#include <chrono>

namespace qk::test {

TempDatabase::TempDatabase(const std::vector<std::string>& ddl) {
    db::Connection::CreateDatabase(Path(), "", "SYSDBA", "");
    conn.DatabaseName = Path();
    conn.Open();
    // Set before the first Exec, the first use of the transaction here. With isc_tpb_wait a lock
    // conflict blocks instead of failing at once.
    trans.Params = {"isc_tpb_read_committed", "isc_tpb_wait"};
    for (auto& s : ddl) Exec(s);
}

TempDatabase::~TempDatabase() {
    // An exception leaving a destructor would end the test program. The members are destroyed
    // after this body in reverse order, so the folder goes last, once the connection is gone.
    try {
        conn.Close();
    } catch (...) {
    }
}

void TempDatabase::Exec(const std::string& sql) {
    db::ExecuteStatement(trans, db::ParseParams(sql), {}, nullptr, nullptr);
    // Commits but keeps the transaction usable, so the next Exec can build on a table this one
    // created.
    trans.CommitRetaining();
}

std::unique_ptr<db::Connection> TempDatabase::OpenAnother() const {
    auto c = std::make_unique<db::Connection>();
    c->DatabaseName = Path();
    c->Open();
    return c;
}

std::string CommittedScalar(db::Connection& conn, const std::string& sql) {
    db::Transaction t(conn);
    std::string v = "(nenhuma linha)";
    bool first = true;
    db::ExecuteStatement(t, db::ParseParams(sql), {}, nullptr, [&](std::vector<db::Value>&& r) {
        // Later rows are fetched and ignored; an empty first value still replaces the placeholder.
        if (first) v = r[0].AsString();
        first = false;
    });
    t.Commit();
    return v;
}

namespace {
// The start of the latest run of another attachment's statement holding `fragment`, or "" while none runs.
std::string LatestRun(db::Connection& conn, const std::string& fragment) {
    // each reading is a transaction of its own: the monitoring tables are a snapshot per transaction
    const std::string v = CommittedScalar(
        conn, "SELECT COALESCE(CAST(MAX(MON$TIMESTAMP) AS VARCHAR(30)), '') FROM MON$STATEMENTS WHERE MON$STATE = 1 "
              "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING '" + fragment + "'");
    // MAX gives one row even without a match, and COALESCE makes its null an empty text. The query
    // leaves out its own attachment because its own text contains the fragment.
    return v == "(nenhuma linha)" ? std::string() : v;
}

bool WaitForRun(db::Connection& conn, const std::string& fragment, const std::function<bool()>& over,
                const std::string& after) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < end) {
        const std::string run = LatestRun(conn, fragment);
        // Looked at before `over`, so a run seen in this pass counts even if the other side has
        // ended since. With an empty `after` the first run found is enough.
        if (!run.empty() && run != after) return true;
        if (over()) return false;
    }
    return false;
}
}  // namespace

bool WaitUntilAnotherRuns(db::Connection& conn, const std::string& fragment, const std::function<bool()>& over) {
    return WaitForRun(conn, fragment, over, {});
}

bool WaitUntilAnotherRunsAgain(db::Connection& conn, const std::string& fragment, const std::function<bool()>& over) {
    // Without a run in progress there is nothing to compare with, so the answer is false at once.
    // If the current run started at 10:00:01, that same start keeps the loop waiting, as does a
    // gap with no run; a start of 10:00:06 ends it with true.
    const std::string now = LatestRun(conn, fragment);
    return !now.empty() && WaitForRun(conn, fragment, over, now);
}

std::string InsertRowSql(db::Connection& conn, db::Transaction& tr, const std::string& table,
                         const std::map<std::string, std::string>& given) {
    std::string cols, vals;
    auto add = [&](const std::string& column, const std::string& literal) {
        cols += (cols.empty() ? "" : ", ") + column;
        vals += (vals.empty() ? "" : ", ") + literal;
    };
    for (const auto& [column, literal] : given) add(column, literal);
    db::Query q(conn, tr, "QRYCOLS");
    // Catalogue names come padded with blanks, so without TRIM the lookup in `given` would miss.
    // Unquoted names are stored in upper case, and `table` and the given columns must be spelled
    // that way.
    q.SQL.Add("SELECT TRIM(RF.RDB$FIELD_NAME) N, F.RDB$FIELD_TYPE T FROM RDB$RELATION_FIELDS RF "
              "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
              "WHERE RF.RDB$RELATION_NAME = :TABELA AND RF.RDB$NULL_FLAG = 1");
    q.ParamByName("TABELA").SetAsString(table);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string column = q.FieldByName("N").AsString();
        // A column listed twice would make the INSERT invalid.
        if (given.count(column)) continue;
        switch (q.FieldByName("T").AsInteger()) {
            case 12: add(column, "'2024-01-01'"); break;        // date
            case 13: add(column, "'00:00'"); break;             // time
            case 35: add(column, "'2024-01-01 00:00'"); break;  // timestamp
            case 14: case 37: case 261: add(column, "'0'"); break;
            default: add(column, "0");
        }
    }
    // With A given as 1 and a required B that falls to the default case, table T yields INSERT
    // INTO T (A, B) VALUES (1, 0).
    return "INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")";
}

const std::vector<std::string>& ClearShippedRows() {
    static const std::vector<std::string> statements = {
        "DELETE FROM CIDADE",
        "DELETE FROM CFOP",
        "DELETE FROM UNIDADE_MEDIDA",
        "SET GENERATOR GEN_UNIDADE_MEDIDA TO 0",
        "DELETE FROM ESTOQUE_GRUPO",
        "SET GENERATOR GEN_ESTOQUE_GRUPO TO 0",
        "DELETE FROM ESTOQUE_LOCAL",
        "SET GENERATOR GEN_ESTOQUE_LOCAL TO 0",
        "DELETE FROM ALIQUOTA",
        "SET GENERATOR GEN_ALIQUOTA TO 0",
        "DELETE FROM PRAZO_PARCELAMENTO",
        "SET GENERATOR GEN_PRAZO_PARCELAMENTO TO 0",
        "DELETE FROM FORMA_PAGAMENTO",
        "SET GENERATOR GEN_FORMA_PAGAMENTO TO 0",
    };
    return statements;
}

}  // namespace qk::test
