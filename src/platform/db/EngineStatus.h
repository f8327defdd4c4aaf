#pragma once
#include <string>
#include <vector>

namespace qk::db {

// One code of the engine's status vector with the texts that follow it.
struct EngineStatus {
    long code;
    std::vector<std::string> args;
};

}  // namespace qk::db
