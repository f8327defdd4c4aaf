/*
 * Runs the SQL scripts of resources/db against a temporary database and compares the table
 * declarations of six namespaces with the columns the database then reports. SetUp builds and
 * commits the schema before the test body runs. The test hands each declaration list to
 * ExpectAsCreated, which gets the real columns from ColumnsOf and compares them by position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/Tables.h"
#include "boleto/screens/Tables.h"
#include "invoicing/FiscalTables.h"
#include "invoicing/Tables.h"
#include "manifest/Tables.h"
#include "operations/Tables.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "registry/Tables.h"
#include "support/TempDatabase.h"

using namespace qk;

namespace {

// A database made by the empty-database script itself.
struct ScriptDatabase : ::testing::Test {
    void SetUp() override {
        namespace fs = std::filesystem;
        const char* source = std::getenv("QK_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        // The set sorts the paths, so the scripts run in path order; directory_iterator gives no
        // order of its own.
        std::set<fs::path> scripts;
        for (const auto& e : fs::directory_iterator(fs::path(source) / "resources" / "db"))
            if (e.path().extension() == ".sql") scripts.insert(e.path());
        ASSERT_FALSE(scripts.empty());
        for (const auto& path : scripts) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            db::RunScript(db.trans, text.str());
        }
        // ColumnsOf reads through a transaction of its own, so the new tables have to be committed
        // first.
        db.trans.Commit();
    }

    std::vector<db::ColumnInfo> ColumnsOf(std::string_view table) {
        std::vector<db::ColumnInfo> columns;
        db::Transaction t(db.conn);
        // The condition is false for every row: the statement yields no data, but the column
        // callback still receives the full column list.
        db::ExecuteStatement(t, db::ParseParams("SELECT * FROM " + std::string(table) + " WHERE 1 = 0"), {},
                             [&](const std::vector<db::ColumnInfo>& c) { columns = c; }, nullptr);
        t.Commit();
        return columns;
    }

    void ExpectAsCreated(std::span<const db::TableDecl> tables) {
        for (const db::TableDecl& table : tables) {
            const auto created = ColumnsOf(table.name);
            // Stops at the first table with a wrong count, since the loop below indexes both lists
            // with the same i.
            ASSERT_EQ(table.columns.size(), created.size()) << table.name << ": every column, once";
            for (size_t i = 0; i < created.size(); ++i) {
                const db::ColumnDecl& declared = table.columns[i];
                const std::string where = std::string(table.name) + "." + std::string(declared.name);
                EXPECT_EQ(declared.name, created[i].name) << table.name << " column " << i;
                EXPECT_EQ(declared.type, created[i].type) << where;
                EXPECT_EQ(declared.size, created[i].size) << where;
            }
        }
    }

    test::TempDatabase db;
};

}  // namespace

TEST_F(ScriptDatabase, EveryTableDeclarationIsWhatTheScriptCreates) {
    ExpectAsCreated(app::tables::kAllTables);
    ExpectAsCreated(registry::tables::kAllTables);
    ExpectAsCreated(operations::tables::kAllTables);
    ExpectAsCreated(invoicing::tables::kFiscalTables);
    ExpectAsCreated(invoicing::tables::kAllTables);
    ExpectAsCreated(manifest::tables::kAllTables);
    ExpectAsCreated(boleto::tables::kAllTables);
}
