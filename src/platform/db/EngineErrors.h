#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/EngineStatus.h"
#include "platform/db/Errors.h"

namespace qk::db {

// What the user calls a table and a column (a screen's title, a field's
// label); an empty answer keeps the database's name.
class Naming {
public:
    virtual ~Naming() = default;
    virtual std::string Table(std::string_view table) const = 0;
    virtual std::string Column(std::string_view table, std::string_view column) const = 0;
};

// The user's message for the failures a user meets in ordinary work (a
// required field left empty, a repeated key, a missing or still-used
// reference, a text too long, a row locked by another station, the connection
// gone), in Portuguese and naming the table and column; empty for the others,
// which keep the engine's own text.
std::string UserMessage(const std::vector<EngineStatus>& status, const Naming* naming = nullptr);

// Another station's work met this one's on the same rows (a row it holds, or
// changed meanwhile): the work can be done again.
bool IsConcurrencyConflict(const DatabaseError& error);
// A value the unique index or key of that name already holds.
bool IsDuplicateIn(const DatabaseError& error, std::string_view index);

// The same failure told with the names the user knows.
DatabaseError Renamed(const DatabaseError& error, const Naming& naming);

}  // namespace qk::db
