#pragma once
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace qk::test {

// A program folder whose database was made by an older template, with rows:
// the template's scripts, then tests/fixtures/db/older_downgrade.sql and
// older_rows.sql, then `extraSql`. The program upgrades it when it starts.
struct OlderDatabase {
    TempDir dir;
    std::filesystem::path file = dir / "BANCODEDADOS.FDB";
    explicit OlderDatabase(const std::string& extraSql = "");
    std::string Exe() const { return (dir / "qk52").string(); }
};

}  // namespace qk::test
