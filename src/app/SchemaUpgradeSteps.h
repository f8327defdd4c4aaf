#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qk::app {

// Something the upgrade finds in the database's catalog (or, for rows, in the
// tables): whether it is there decides whether a statement still has to run.
struct SchemaMark {
    enum class Kind {
        None,             // nothing given: read from the statement itself
        Column,           // the column `name` of `table` exists
        NoColumn,         // it does not
        ColumnWidth,      // it is a text of `width` characters or more
        ColumnRequired,   // it exists and refuses NULL
        ColumnOptional,   // it exists and accepts NULL
        ColumnNotInteger, // it is absent, or holds no integers
        Table,            // the table or view `name` exists
        Generator,        // the generator `name` exists
        Index,            // the index `name` exists
        IndexOnColumns,   // it exists on stored columns, not on an expression
        NoIndexOnExpression,  // no index `name` on an expression
        Constraint,       // the constraint `name` exists
        Trigger,          // the trigger `name` exists
        NoRows,           // the query `name` (one column CONTA) counts 0
    };
    Kind kind = Kind::None;
    std::string table = {};
    std::string name = {};
    int width = 0;
};

SchemaMark ColumnThere(std::string_view table, std::string_view column);
SchemaMark ColumnRequired(std::string_view table, std::string_view column);
SchemaMark ColumnNotInteger(std::string_view table, std::string_view column);
SchemaMark ColumnGone(std::string_view table, std::string_view column);
SchemaMark IndexThere(std::string_view index);
SchemaMark IndexOnColumns(std::string_view index);
SchemaMark NoIndexOnExpression(std::string_view index);
// The rows still to change: the statement runs while the query counts any.
SchemaMark NoRowsLeft(std::string_view countQuery);

// One statement of a step. A statement runs only while what it leaves is not
// in the database, so a start stopped anywhere is finished by the next one,
// which skips what is already there.
//
// - A CREATE (generator, table, index, trigger, view) or an ALTER TABLE (ADD
//   a column or constraint, DROP, ALTER ... TYPE VARCHAR(n), SET/DROP NOT
//   NULL, ALTER ... TO) says what it leaves by itself: write the statement
//   alone. It is committed on its own, and the upgrade checks after it that
//   its mark is there.
// - A statement on rows (UPDATE, DELETE, EXECUTE BLOCK) gives `until`, a mark
//   left by the schema statement that follows it in the step (a fill "WHERE
//   ... IS NULL" until the column is NOT NULL, a merge until its unique index
//   exists). It
//   is committed with that statement, so its rows and the mark that says they
//   are done become durable together; a stop before finds both still to do.
//   A statement on rows with nothing after it (a data move) is committed at
//   the end of the step and must do no harm when run again.
// - A column added with a first value for the rows already there is written
//   WithFirstValue: it is added under a passing name, filled, and takes its
//   own name in the commit of the fill.
struct UpgradeStatement {
    // a schema statement, written alone
    UpgradeStatement(const char* text) : sql(text) {}
    UpgradeStatement(std::string_view text) : sql(text) {}
    UpgradeStatement(std::string_view text, SchemaMark runsUntil) : sql(text), until(std::move(runsUntil)) {}
    std::string_view sql;
    SchemaMark until = {};
    std::string_view firstValue = {};  // an SQL literal, for WithFirstValue
};

// "ALTER TABLE T ADD C type" whose rows then hold `value`.
UpgradeStatement WithFirstValue(std::string_view addColumn, std::string_view value);

// One step of the schema upgrade: its statements in order, then the message
// (when the step ran a statement at this start). A new step goes at the end
// of the list in SchemaUpgradeSteps.cpp, numbered after the last, e.g.
//   {.number = 46, .statements = {"ALTER TABLE BANCO ADD X VARCHAR(20)"}},
//   {.number = 47, .statements = {{"DELETE FROM T WHERE ...", IndexThere("UNQ_T")},
//                                 "CREATE UNIQUE INDEX UNQ_T ON T (A, B)"}},
// and what it makes goes into the empty-database script too, so that an
// upgraded database holds what a new one holds (the upgrade tests compare
// both catalogs whole).
struct UpgradeStep {
    int number;
    std::vector<UpgradeStatement> statements;
    std::string_view message = {};
    // Rows that keep the change from being made (notes sharing a number, for
    // a unique index): when the query returns any, they are reported one a
    // line after `collisionsMessage` and the step waits for a later start.
    std::string_view collisions = {};
    std::string_view collisionsMessage = {};
};

// The steps in the order they run.
std::span<const UpgradeStep> UpgradeSteps();

// A statement as the upgrade runs it: it runs unless one of `doneWhen` is
// there. A WithFirstValue becomes its three statements.
struct PlannedStatement {
    std::string sql;
    std::vector<SchemaMark> doneWhen;
    bool checkedAfter;  // the statement itself leaves doneWhen[0]
    bool onRows;        // committed with the next schema statement of its step
};
std::vector<PlannedStatement> PlanStatement(const UpgradeStatement& statement);

// What a statement names as made, read from its text; Kind::None when it does
// not say (a statement on rows).
SchemaMark MarkOf(std::string_view sql);

}  // namespace qk::app
