/*
 * Checks that ParseParams replaces each :NAME in an SQL text by a positional question mark and
 * returns the names in the order of the marks.
 */
#include <gtest/gtest.h>

#include "platform/db/Query.h"

using qk::db::ParseParams;

struct ParamCase {
    const char* text;
    const char* sql;
    // One entry for each mark, repeats included: A, ID, ID for three marks, so the value of ID is
    // needed twice.
    std::vector<std::string> names;
};

TEST(ParseParams, NamesBecomePositionalOutsideQuotesAndComments) {
    // A doubled quote does not end a literal, so :no stays as it is. A line comment ends at the
    // line break, so :B after it is replaced.
    const ParamCase cases[] = {
        {"SELECT * FROM CIDADE WHERE ID = :ID", "SELECT * FROM CIDADE WHERE ID = ?", {"ID"}},
        {"insert into CIDADE(ID,NOME,UF)values(:ID,:NOME,:UF)", "insert into CIDADE(ID,NOME,UF)values(?,?,?)",
         {"ID", "NOME", "UF"}},
        {"update T set A = :A where ID= :ID or PAI = :ID", "update T set A = ? where ID= ? or PAI = ?",
         {"A", "ID", "ID"}},
        {"SELECT 'hora 10:30' H, ':X' FROM R WHERE A = :A", "SELECT 'hora 10:30' H, ':X' FROM R WHERE A = ?", {"A"}},
        {"SELECT 'it''s :no' FROM R", "SELECT 'it''s :no' FROM R", {}},
        {"SELECT \":COL\" FROM R -- :COMENTARIO\nWHERE B = :B", "SELECT \":COL\" FROM R -- :COMENTARIO\nWHERE B = ?",
         {"B"}},
        {"SELECT /* :x */ 1 FROM R WHERE C=:C_1", "SELECT /* :x */ 1 FROM R WHERE C=?", {"C_1"}},
        {"SELECT CAST(X AS TIME) FROM R", "SELECT CAST(X AS TIME) FROM R", {}},
    };
    for (auto& c : cases) {
        auto p = ParseParams(c.text);
        EXPECT_EQ(p.sql, c.sql) << c.text;
        EXPECT_EQ(p.names, c.names) << c.text;
    }
}
