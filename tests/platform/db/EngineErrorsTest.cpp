#include <gtest/gtest.h>

#include "platform/db/EngineErrors.h"
#include "platform/db/Errors.h"
#include "support/TempDatabase.h"

namespace {

using qk::db::DatabaseError;

// The names a screen gives: PAI is "Clientes", NOME "Razão Social", ID_PAI
// "Cliente"; the rest keep the database's.
class ScreenNames : public qk::db::Naming {
public:
    std::string Table(std::string_view table) const override { return table == "PAI" ? "Clientes" : ""; }
    std::string Column(std::string_view, std::string_view column) const override {
        return column == "NOME" ? "Razão Social" : column == "ID_PAI" ? "Cliente" : "";
    }
};

// What a user meets in ordinary work reaches the screen in Portuguese, naming
// the table and column; the engine's own text stays for the log.
TEST(EngineErrors, OrdinaryFailuresSpeakPortugueseAndKeepTheEnginesText) {
    qk::test::TempDatabase db({"CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10) NOT NULL)",
                               "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, ID_PAI INTEGER REFERENCES PAI(ID))"});
    db.Exec("INSERT INTO PAI VALUES (1, 'A')");
    db.Exec("INSERT INTO FILHO VALUES (1, 1)");
    struct Case {
        const char* sql;
        const char* message;
        const char* engine;  // part of the engine's text
        const char* renamed;  // told with the screen's names
    };
    const Case cases[] = {
        {"INSERT INTO PAI (ID) VALUES (2)", "Campo obrigatório não informado: PAI – NOME.", "validation error",
         "Campo obrigatório não informado: Clientes – Razão Social."},
        {"INSERT INTO PAI VALUES (1, 'B')", "Já existe um registro com o mesmo valor em PAI (ID = 1).",
         "violation of PRIMARY or UNIQUE KEY", "Já existe um registro com o mesmo valor em Clientes (ID = 1)."},
        {"INSERT INTO FILHO VALUES (2, 99)", "O registro indicado não existe: FILHO (ID_PAI = 99).",
         "violation of FOREIGN KEY", "O registro indicado não existe: FILHO (Cliente = 99)."},
        {"DELETE FROM PAI WHERE ID = 1",
         "O registro está em uso em FILHO e não pode ser excluído nem ter o código alterado.", "FOREIGN KEY",
         "O registro está em uso em FILHO e não pode ser excluído nem ter o código alterado."},
        {"UPDATE PAI SET NOME = 'ABCDEFGHIJKLMNOP'",
         "Texto maior que o permitido: no máximo 10 caracteres, informados 16.", "truncation",
         "Texto maior que o permitido: no máximo 10 caracteres, informados 16."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db.Exec(c.sql);
            FAIL() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_NE(e.EngineText().find(c.engine), std::string::npos) << e.EngineText();
            const DatabaseError renamed = qk::db::Renamed(e, ScreenNames());
            EXPECT_EQ(std::string(renamed.what()), c.renamed);
            EXPECT_EQ(renamed.EngineText(), e.EngineText());
        }
        db.trans.RollbackRetaining();
    }
    // Anything else keeps the engine's text as its message.
    try {
        db.Exec("SELECT NADA FROM PAI");
        FAIL() << "accepted";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("NADA"), std::string::npos);
        EXPECT_TRUE(e.EngineText().empty());
    }
}

// A repeated value is told apart by the one column of the key it repeats,
// whatever its index is called.
TEST(EngineErrors, ADuplicateIsKnownByTheColumnOfItsKey) {
    qk::test::TempDatabase db({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, CHAVE BIGINT, A INTEGER, B INTEGER)",
                               "CREATE UNIQUE INDEX UNQ_T_CHAVE ON T (CHAVE)",
                               "CREATE UNIQUE INDEX UNQ_T_AB ON T (A, B)"});
    db.Exec("INSERT INTO T VALUES (1, 10, 1, 1)");
    const struct {
        const char* sql;
        bool ofChave;
    } cases[] = {
        {"INSERT INTO T VALUES (2, 10, 2, 2)", true},
        {"INSERT INTO T VALUES (3, 11, 1, 1)", false},    // the two-column key
        {"INSERT INTO T VALUES (1, 12, 3, 3)", false},    // the primary key
        {"INSERT INTO T (ID) VALUES (NULL)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        bool ofChave = false, ofA = true;
        try {
            db.Exec(c.sql);
            ofA = false;
        } catch (const DatabaseError& e) {
            ofChave = qk::db::IsDuplicateOfKey(e, "CHAVE");
            ofA = qk::db::IsDuplicateOfKey(e, "A");
        }
        EXPECT_EQ(ofChave, c.ofChave);
        EXPECT_FALSE(ofA);
        db.trans.RollbackRetaining();
    }
}

// A row another station holds: the user is told to try again.
TEST(EngineErrors, ARowLockedElsewhereAsksToTryAgain) {
    qk::test::TempDatabase db({"CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10))"});
    db.Exec("INSERT INTO PAI VALUES (1, 'A')");
    auto other = db.OpenAnother();
    qk::db::Transaction theirs(*other);
    qk::db::Query q(*other, theirs, "Q");
    q.SQL.Add("UPDATE PAI SET NOME = 'B' WHERE ID = 1");
    q.ExecSQL();
    // no wait, or the test would wait for the other station for ever
    qk::db::Transaction mine(db.conn);
    mine.Params = {"isc_tpb_read_committed", "isc_tpb_rec_version", "isc_tpb_nowait"};
    try {
        qk::db::Query update(db.conn, mine, "M");
        update.SQL.Add("UPDATE PAI SET NOME = 'C' WHERE ID = 1");
        update.ExecSQL();
        FAIL() << "accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "O registro está sendo alterado em outra estação. Tente novamente.");
    }
}

}  // namespace
