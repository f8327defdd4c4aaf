#include "platform/db/Script.h"

#include "platform/db/Query.h"
#include "platform/text/Strings.h"

namespace qk::db {

std::vector<std::string> SplitScript(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (auto& raw : qk::Split(qk::Replace(text, "\r\n", "\n"), '\n')) {
        std::string line = qk::TrimRight(raw);
        if (qk::StartsWith(qk::Trim(line), "--")) continue;
        if (qk::Trim(line).empty() && cur.empty()) continue;
        if (!line.empty() && line.back() == ';') {
            cur += line.substr(0, line.size() - 1);
            if (!qk::Trim(cur).empty()) out.push_back(qk::Trim(cur));
            cur.clear();
        } else {
            cur += line + "\n";
        }
    }
    if (!qk::Trim(cur).empty()) out.push_back(qk::Trim(cur));
    return out;
}

namespace {

// Rows need no commit of their own; committing each one syncs the file to
// disk per row, which makes a script of thousands of rows take a minute.
bool IsDataStatement(const std::string& stmt) {
    const std::string head = qk::UpperCase(stmt.substr(0, 7));
    return qk::StartsWith(head, "INSERT ") || qk::StartsWith(head, "UPDATE ") || qk::StartsWith(head, "DELETE ");
}

}  // namespace

void RunScript(Transaction& tr, const std::string& text) {
    bool pending = false;
    for (auto& stmt : SplitScript(text)) {
        try {
            // DDL carries no parameters: run the text as it stands
            ExecuteStatement(tr, ParsedSql{stmt, {}}, {}, nullptr, nullptr);
            pending = IsDataStatement(stmt);
            if (!pending) tr.CommitRetaining();
        } catch (const DatabaseError& e) {
            throw DatabaseError(std::string(e.what()) + "\nComando: " + stmt, e.SqlCode(), e.GdsCode());
        }
    }
    if (pending) tr.CommitRetaining();
}

}  // namespace qk::db
