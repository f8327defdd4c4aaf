#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qk::app {

// How a step finds out whether its change is still to be made.
enum class ProbeKind {
    Column,       // the table's columns, from a query that returns no row
    TableSpaced,  // whether the table exists (the older query text, two blanks before "=")
    Table,        // whether the table exists
    Generator,    // whether the generator named in `table` exists
    Index,        // whether the index named in `table` exists
    Rows,         // how many rows `rows` counts: data still to be moved
};

enum class Condition {
    ColumnMissing,     // the column probe has no field `column`
    ColumnWidthIs,     // the text field `column` is `width` characters wide
    ColumnIsInteger,   // the field `column` is there and holds integers
    ColumnNullable,    // the field `column` is there and accepts NULL
    ColumnRequired,    // the field `column` is there and refuses NULL
    TableMissing,      // the table probe counts 0
    GeneratorMissing,  // the generator probe counts 0
    IndexMissing,      // the index probe counts 0
    RowsFound,         // the rows probe counts any
};

// One probe-and-alter step of the schema upgrade. Its statements run in order,
// each committed on its own, when the condition holds; then the message, if any.
struct UpgradeStep {
    int number;
    ProbeKind probe;
    std::string_view table;
    Condition condition;
    std::string_view column = {};
    int width = 0;
    std::vector<std::string_view> statements = {};
    std::string_view message = {};
    // A column probe is normally shared by the steps that follow it on the same
    // table; a step that must see what the step before it changed probes again.
    bool reprobe = false;
    // Rows that keep the change from being made (notes sharing a number, for
    // a unique index): when the query returns any, they are reported one a
    // line after `collisionsMessage` and the step waits for a later start.
    std::string_view collisions = {};
    std::string_view collisionsMessage = {};
    // A rows probe: a query whose CONTA counts the rows the step still has to change.
    std::string_view rows = {};
};

// The steps in the order they run.
std::span<const UpgradeStep> UpgradeSteps();

// The lines of the step's probe query.
std::vector<std::string> ProbeSql(const UpgradeStep& step);

}  // namespace qk::app
