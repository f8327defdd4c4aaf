#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "support/TempDir.h"

namespace qk::test {

// A fresh embedded database in its own temporary folder, with an open
// connection and a read-committed transaction as the program uses them.
class TempDatabase {
public:
    explicit TempDatabase(const std::vector<std::string>& ddl = {});
    ~TempDatabase();

    std::string Path() const { return (dir / "TESTE.FDB").string(); }
    // Runs each statement and commits it.
    void Exec(const std::string& sql);
    // A second, independent connection to the same file.
    std::unique_ptr<db::Connection> OpenAnother() const;

    TempDir dir;
    db::Connection conn;
    db::Transaction trans{conn};
};

// The first column of the first row as text, read by a transaction of its
// own: what the database holds committed ("(nenhuma linha)" without rows).
std::string CommittedScalar(db::Connection& conn, const std::string& sql);

// Waits until a statement of another attachment whose text contains
// `fragment` is running (a save waiting on a lock the test holds shows so in
// the monitoring tables). False when `over` turns true first (the other side
// ended without waiting) or after two minutes.
bool WaitUntilAnotherRuns(db::Connection& conn, const std::string& fragment, const std::function<bool()>& over);
// The same, for a run of such a statement started after the one running now:
// work that waited, gave up and is being done again.
bool WaitUntilAnotherRunsAgain(db::Connection& conn, const std::string& fragment, const std::function<bool()>& over);

// The INSERT of a row of `table` with the given columns (SQL literals); every
// other required column gets a neutral value (0, '0' or a date).
std::string InsertRowSql(db::Connection& conn, db::Transaction& tr, const std::string& table,
                         const std::map<std::string, std::string>& given);

// The statements that take away the rows the empty database ships with
// (municipalities, CFOP, units, group, location, rates, payment forms) and
// start their generators again: a test that lists only its own runs them first.
const std::vector<std::string>& ClearShippedRows();

}  // namespace qk::test
