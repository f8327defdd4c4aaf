#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/EngineStatus.h"

namespace qk::db {

// A failure the database reported. The message is the user's, in Portuguese,
// for the failures of ordinary work, the engine's own text otherwise; the
// engine's text is kept for the log.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& msg, long sqlCode = 0, long gdsCode = 0, std::string engineText = {},
                  std::vector<EngineStatus> status = {})
        : std::runtime_error(msg),
          sqlCode_(sqlCode),
          gdsCode_(gdsCode),
          engineText_(std::move(engineText)),
          status_(std::move(status)) {}
    long SqlCode() const { return sqlCode_; }
    long GdsCode() const { return gdsCode_; }
    // Empty when the message is the engine's text itself.
    const std::string& EngineText() const { return engineText_; }
    // The engine's status the user's message was made from.
    const std::vector<EngineStatus>& Status() const { return status_; }

private:
    long sqlCode_;
    long gdsCode_;
    std::string engineText_;
    std::vector<EngineStatus> status_;
};

// A misuse of a dataset (field not found, not in edit mode, ...).
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qk::db
