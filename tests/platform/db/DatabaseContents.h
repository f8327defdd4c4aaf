#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/db/Query.h"

namespace qk::test {

using TableRows = std::vector<std::vector<db::Value>>;

inline TableRows SelectRows(db::Transaction& t, const std::string& sql) {
    TableRows rows;
    db::ExecuteStatement(t, db::ParsedSql{sql, {}}, {}, nullptr,
                         [&](std::vector<db::Value>&& r) { rows.push_back(std::move(r)); });
    return rows;
}

// Every user table with all its rows in the order of its first column, and
// every generator's value, read in a transaction of its own.
inline std::map<std::string, TableRows> DatabaseContents(db::Connection& c) {
    db::Transaction t(c);
    std::map<std::string, TableRows> out;
    for (auto& r : SelectRows(t, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                 "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL")) {
        std::string table = r[0].AsString();
        out[table] = SelectRows(t, "SELECT * FROM " + table + " ORDER BY 1");
    }
    for (auto& r : SelectRows(t, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0")) {
        std::string gen = r[0].AsString();
        out[gen] = SelectRows(t, "SELECT GEN_ID(" + gen + ", 0) FROM RDB$DATABASE");
    }
    t.Commit();
    return out;
}

}  // namespace qk::test
