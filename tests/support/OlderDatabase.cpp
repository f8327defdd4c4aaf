/*
 * Runs a set of SQL scripts through one transaction on a freshly created database file, and closes
 * the connection before the constructor returns, so a program can then open the file itself.
 */
#include "OlderDatabase.h"

#include <algorithm>
#include <vector>

#include "platform/db/Script.h"

namespace qk::test {

OlderDatabase::OlderDatabase(const std::string& extraSql) {
    namespace fs = std::filesystem;
    fs::copy_file(ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
    db::Connection::CreateDatabase(file.string(), "", "SYSDBA", "");
    db::Connection c;
    c.DatabaseName = file.string();
    c.Open();
    db::Transaction t(c);
    std::vector<fs::path> scripts;
    for (auto& e : fs::directory_iterator(SourceDir() / "resources/db"))
        if (e.path().extension() == ".sql") scripts.push_back(e.path());
    // A directory iterator gives files in no set order; sorting the paths makes the scripts run in
    // name order.
    std::sort(scripts.begin(), scripts.end());
    for (auto& p : scripts) db::RunScript(t, ReadFile(p));
    db::RunScript(t, ReadFile(SourceDir() / "tests/fixtures/db/older_downgrade.sql"));
    db::RunScript(t, ReadFile(SourceDir() / "tests/fixtures/db/older_rows.sql"));
    if (!extraSql.empty()) db::RunScript(t, extraSql);
    t.Commit();
    c.Close();
}

}  // namespace qk::test
