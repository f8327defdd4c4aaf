#pragma once
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace qk::db {

// The statements of a DDL script: each ends with ";" at the end of a line;
// "--" lines are comments.
std::vector<std::string> SplitScript(const std::string& text);

// Runs every statement of the script; each definition is committed on its own
// with the retaining commit, rows together at the next definition or the end.
// Raises at the first failure naming the statement.
void RunScript(Transaction& tr, const std::string& text);

}  // namespace qk::db
