#pragma once
#include <string>
#include <vector>

namespace qk::db {

// One code of the engine's status vector with the texts that follow it.
struct EngineStatus {
    long code;
    std::vector<std::string> args;
};

// The user's message for the failures a user meets in ordinary work (a
// required field left empty, a repeated key, a missing or still-used
// reference, a text too long, a row locked by another station, the connection
// gone), in Portuguese and naming the table and column; empty for the others,
// which keep the engine's own text.
std::string UserMessage(const std::vector<EngineStatus>& status);

}  // namespace qk::db
