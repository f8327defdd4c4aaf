/*
 * Backs up, restores and drops real databases through the service manager, then attaches to the
 * resulting files to check them. Rows are inserted, the connection is closed, Backup writes a file
 * into a temporary folder, and Restore builds a database from it whose contents are compared with
 * the original's. The other tests cover refused and failed runs, runs without output, and logins
 * against servers started for the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "platform/db/DatabaseContents.h"
#include "platform/db/Query.h"
#include "platform/db/Services.h"
#include "support/FirebirdServer.h"
#include "support/TempDatabase.h"

using namespace qk::db;
using qk::test::TempDatabase;
using qk::test::TempDir;
namespace fs = std::filesystem;

namespace {

// VAZIA never gets a row, so the comparison also covers a table that exists but is empty.
const std::vector<std::string> kSchema = {
    "CREATE TABLE CIDADE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(100), UF CHAR(2))",
    "CREATE TABLE ESTOQUE_ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), PRECO NUMERIC(15,4), "
    "CUSTO DOUBLE PRECISION, DIA DATE, MOMENTO TIMESTAMP, OBS BLOB SUB_TYPE 1, FOTO BLOB SUB_TYPE 0, "
    "ATIVO BOOLEAN)",
    "CREATE TABLE VAZIA (ID INTEGER)",
    "CREATE GENERATOR GEN_CIDADE",
};

// The rows hold what a copy could lose: accented letters, a line break inside a text blob, a
// binary blob that begins with a zero byte, and rows that are null apart from their key.
void FillRows(TempDatabase& db) {
    db.Exec("INSERT INTO CIDADE VALUES (1, 'SÃO PAULO', 'SP')");
    db.Exec("INSERT INTO CIDADE VALUES (2, 'PORTO ALEGRE', 'RS')");
    db.Exec("INSERT INTO CIDADE VALUES (3, NULL, NULL)");
    db.Exec("INSERT INTO ESTOQUE_ITEM VALUES (10, 'Açúcar refinado', 3.5, 1.25, '2024-02-29', "
            "'2024-03-15 13:45:07', 'Observação com várias linhas\nsegunda', x'00FF10', TRUE)");
    db.Exec("INSERT INTO ESTOQUE_ITEM (ID) VALUES (11)");
    db.Exec("SET GENERATOR GEN_CIDADE TO 42");
}

using qk::test::DatabaseContents;

std::unique_ptr<Connection> Attach(const std::string& path) {
    auto c = std::make_unique<Connection>();
    c->DatabaseName = path;
    c->Open();
    return c;
}

struct ServicesFixture : ::testing::Test {
    TempDatabase db{kSchema};
    TempDir out;
    std::string Fbk() const { return (out / "copia.fbk").string(); }
    void BackUp() {
        FillRows(db);
        db.conn.Close();
        ServiceManager svc({});
        svc.Backup(db.Path(), Fbk());
    }
};

}  // namespace

TEST_F(ServicesFixture, BackupRestoresIntoANewFileWithTheSameRowsTableByTable) {
    BackUp();
    ASSERT_TRUE(fs::exists(Fbk()));
    std::string copy = (out / "COPIA.FDB").string();
    {
        ServiceManager svc({});
        // The last argument is the permission to replace an existing database; `copy` does not
        // exist yet, so false is enough.
        auto lines = svc.Restore(Fbk(), copy, false);
        EXPECT_FALSE(lines.empty()) << "verbose output is read";
    }
    auto original = Attach(db.Path());
    auto restored = Attach(copy);
    auto a = DatabaseContents(*original);
    auto b = DatabaseContents(*restored);
    // Without a fixed count, two empty maps would pass the comparison below.
    EXPECT_EQ(a.size(), 4u);
    for (auto& [table, rows] : a) {
        // Must come before b[table], which would add an empty entry for a missing table and so
        // upset the size check after the loop.
        ASSERT_TRUE(b.count(table)) << table;
        EXPECT_EQ(rows, b[table]) << table;
    }
    // The loop finds what the copy lacks; equal sizes rule out anything extra in it.
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(a["CIDADE"].size(), 3u);
    // Compared with the literal text, because the two databases would also agree if both held the
    // same damaged letters.
    EXPECT_EQ(a["ESTOQUE_ITEM"][0][1].AsString(), "Açúcar refinado");
}

TEST_F(ServicesFixture, ReplaceOverwritesAnExistingDatabaseAndCreateRefusesIt) {
    BackUp();
    // The OUTRA table marks the old database: while it is there, nothing has been replaced.
    TempDatabase other{{"CREATE TABLE OUTRA (X INTEGER)"}};
    std::string target = other.Path();
    other.conn.Close();
    {
        ServiceManager svc({});
        EXPECT_THROW(svc.Restore(Fbk(), target, false), DatabaseError);
    }
    {
        auto c = Attach(target);
        EXPECT_TRUE(DatabaseContents(*c).count("OUTRA")) << "a refused restore leaves the database as it was";
    }
    ServiceManager svc({});
    svc.Restore(Fbk(), target, true);
    auto c = Attach(target);
    auto contents = DatabaseContents(*c);
    // OUTRA has to be gone: replacing means the old contents are dropped, not merged with the
    // restored ones.
    EXPECT_FALSE(contents.count("OUTRA"));
    EXPECT_EQ(contents["CIDADE"].size(), 3u);
}

// Each failure carries the operation's name and the engine's own text.
TEST_F(ServicesFixture, FailuresNameTheOperationAndCarryTheEnginesMessage) {
    BackUp();
    std::string bad = (out / "danificado.fbk").string();
    std::string truncated = (out / "cortado.fbk").string();
    qk::test::WriteFile(bad, "isto não é um backup");
    std::string whole = qk::test::ReadFile(Fbk());
    // Half of a real backup begins correctly and then breaks off, so it fails later in the restore
    // than the garbage file, which is wrong from its first byte.
    qk::test::WriteFile(truncated, whole.substr(0, whole.size() / 2));

    struct Case {
        const char* what;
        std::function<void(ServiceManager&)> run;
        const char* prefix;
    };
    std::string target = (out / "NOVO.FDB").string();
    const Case cases[] = {
        {"garbage file", [&](ServiceManager& s) { s.Restore(bad, target, true); }, "Restore: "},
        {"truncated backup", [&](ServiceManager& s) { s.Restore(truncated, target, true); }, "Restore: "},
        {"missing backup", [&](ServiceManager& s) { s.Restore((out / "nada.fbk").string(), target, true); }, "Restore: "},
        {"missing database", [&](ServiceManager& s) { s.Backup((out / "NADA.FDB").string(), Fbk() + "2"); }, "Backup: "},
    };
    for (auto& c : cases) {
        ServiceManager svc({});
        try {
            c.run(svc);
            // ADD_FAILURE records the problem and goes on, where FAIL would leave the test and
            // skip the remaining cases.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const DatabaseError& e) {
            std::string m = e.what();
            // rfind with position 0 can match only at the start, so this asks whether the message
            // begins with the prefix.
            EXPECT_EQ(m.rfind(c.prefix, 0), 0u) << c.what << ": " << m;
            // More than five characters must follow the prefix, so a message with the operation's
            // name alone does not pass.
            EXPECT_GT(m.size(), std::string(c.prefix).size() + 5) << c.what << ": " << m;
        }
        // the manager stays usable after a failed run
        if (fs::exists(target)) DropDatabase({}, target);
    }
}

// Without verbose output the run still waits for the service to end.
TEST_F(ServicesFixture, AQuietBackupIsWholeWhenItReturns) {
    FillRows(db);
    db.conn.Close();
    ServiceManager svc({});
    EXPECT_TRUE(svc.Backup(db.Path(), Fbk(), false).empty());
    std::string copy = (out / "QUIETA.FDB").string();
    // Restoring at once is the real check: had Backup returned before the service finished, the
    // file would still be incomplete here.
    EXPECT_TRUE(svc.Restore(Fbk(), copy, false, false).empty());
    auto c = Attach(copy);
    EXPECT_EQ(DatabaseContents(*c)["CIDADE"].size(), 3u);
}

TEST_F(ServicesFixture, DropDatabaseRemovesTheFile) {
    db.conn.Close();
    DropDatabase({}, db.Path());
    EXPECT_FALSE(fs::exists(db.Path()));
    // The file is already gone, and dropping a missing database is an error, not a silent success.
    EXPECT_THROW(DropDatabase({}, db.Path()), DatabaseError);
}

// Through a server on 127.0.0.1 the login is checked.
TEST_F(ServicesFixture, AServerChecksTheLoginAndRunsTheBackup) {
    BackUp();
    qk::test::FirebirdServer server("segredo1");
    // The constructor alone throws, so a wrong password shows before any operation is asked for.
    EXPECT_THROW(ServiceManager({server.Host(), "SYSDBA", "errada"}), DatabaseError);
    ServiceManager svc({server.Host(), "SYSDBA", "segredo1"});
    std::string fbk = (out / "servidor.fbk").string();
    svc.Backup(db.Path(), fbk);
    EXPECT_TRUE(fs::exists(fbk));
}

// Servers started at once (test binaries run in parallel) take a port each,
// and each client reaches its own server.
TEST(FirebirdTestServers, StartedAtOnceTheyTakeAPortEach) {
    // Pointers let each server be constructed in its own thread while both outlive the thread.
    // Each thread sets a different one, and `second` may be read only after the join.
    std::unique_ptr<qk::test::FirebirdServer> first, second;
    std::thread other([&] { second = std::make_unique<qk::test::FirebirdServer>("segundo1"); });
    first = std::make_unique<qk::test::FirebirdServer>("primeiro");
    other.join();
    ASSERT_NE(first->Port(), second->Port());
    EXPECT_NO_THROW(ServiceManager({first->Host(), "SYSDBA", "primeiro"}));
    EXPECT_NO_THROW(ServiceManager({second->Host(), "SYSDBA", "segundo1"}));
    // The passwords differ so that a login also identifies the server: the first one's password
    // must fail at the second.
    EXPECT_THROW(ServiceManager({second->Host(), "SYSDBA", "primeiro"}), DatabaseError);
}
