#pragma once
#include <stdexcept>
#include <string>

namespace qk::db {

// A failure the database reported; the message is the engine's own text.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& msg, long sqlCode = 0, long gdsCode = 0)
        : std::runtime_error(msg), sqlCode_(sqlCode), gdsCode_(gdsCode) {}
    long SqlCode() const { return sqlCode_; }
    long GdsCode() const { return gdsCode_; }

private:
    long sqlCode_;
    long gdsCode_;
};

// A misuse of a dataset (field not found, not in edit mode, ...).
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qk::db
