#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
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
// No server answered at the host (none there, or none on that port).
bool IsServerUnreachable(const DatabaseError& error);
// A value a unique index on the one column `column` already holds, whatever the
// index is called: an index a start killed while the engine committed it stays
// in the table's index list without its catalog row, and the engine names it
// "***unknown***" when it refuses a row.
bool IsDuplicateOfKey(const DatabaseError& error, std::string_view column);

// How many times work that met another station's is done before the conflict is told.
inline constexpr int kConflictAttempts = 5;

// Does `work` again while it fails on another station's rows (`conflict` says
// which failures those are), at most kConflictAttempts times in all; any other
// failure, and the last conflict, pass through as they came.
template <class Work, class Conflict>
auto RetryingConflicts(Work&& work, Conflict&& conflict) -> decltype(work()) {
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const DatabaseError& e) {
            if (attempt >= kConflictAttempts || !conflict(e)) throw;
        }
    }
}
template <class Work>
auto RetryingConflicts(Work&& work) -> decltype(work()) {
    return RetryingConflicts(std::forward<Work>(work), [](const DatabaseError& e) { return IsConcurrencyConflict(e); });
}

// Does `work` again while it fails on another station's rows and `deadline`
// has not passed, however many times that takes: other stations taking their
// turn on the same rows cost time, not attempts. Done once whatever the time;
// any other failure, and the conflict met past the deadline, pass through as
// they came.
template <class Work, class Conflict>
auto RetryingConflictsUntil(std::chrono::steady_clock::time_point deadline, Work&& work, Conflict&& conflict)
    -> decltype(work()) {
    for (;;) {
        try {
            return work();
        } catch (const DatabaseError& e) {
            if (std::chrono::steady_clock::now() >= deadline || !conflict(e)) throw;
        }
    }
}

// The same failure told with the names the user knows.
DatabaseError Renamed(const DatabaseError& error, const Naming& naming);

}  // namespace qk::db
