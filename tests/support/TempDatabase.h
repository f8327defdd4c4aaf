#pragma once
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

}  // namespace qk::test
