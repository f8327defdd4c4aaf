/*
 * Turns SQL text with named parameters into statements the engine can run, and moves rows between
 * those statements and the dataset. ParseParams is the common first step: opening and executing
 * take their values from params_, which SyncParams rebuilds whenever the SQL text has changed,
 * while ApplyUpdates takes them from the cached rows by field name. Nothing here commits, so the
 * outcome of the changes rests with whoever holds the transaction.
 */
#include "platform/db/Query.h"

#include <algorithm>
#include <cctype>

#include "platform/text/Strings.h"

namespace qk::db {

void SqlText::SetText(const std::string& text) {
    lines_.clear();
    for (auto& l : qk::Split(qk::Replace(text, "\r\n", "\n"), '\n')) lines_.push_back(l);
}

std::string SqlText::Text() const { return qk::Join(lines_, "\n"); }

// Scans once from left to right, copying all but the parameters. "A = :X OR B = :X" becomes "A = ?
// OR B = ?" with names X, X: one entry for each mark, so values can be bound by position.
ParsedSql ParseParams(const std::string& text) {
    ParsedSql out;
    out.sql.reserve(text.size());
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    size_t i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            // quoted literal or identifier: copied untouched, doubled quotes included
            size_t j = i + 1;
            while (j < n) {
                // A doubled quote stays inside the literal, so in 'it''s :x' the colon starts no
                // parameter.
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j stops at n; the min keeps the copy within the text, and i =
            // n + 1 then ends the loop.
            out.sql.append(text, i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            // Comments are copied whole, so a colon or an apostrophe in one is not taken for a
            // parameter or a literal.
            size_t j = text.find('\n', i);
            if (j == std::string::npos) j = n;
            out.sql.append(text, i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t j = text.find("*/", i + 2);
            j = j == std::string::npos ? n : j + 2;
            out.sql.append(text, i, j - i);
            i = j;
        } else if (c == ':' && i + 1 < n && isName(text[i + 1])) {
            size_t j = i + 1;
            while (j < n && isName(text[j])) ++j;
            out.names.push_back(text.substr(i + 1, j - i - 1));
            out.sql += '?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

Query::Query(Connection& db, Transaction& tr, std::string name, std::string ownerName)
    : Dataset(std::move(name), std::move(ownerName)), db_(db), tr_(tr) {}

// Keeps one Param for each distinct name, however often the text repeats it. paramsFor_ holds the
// text the list was built from, which makes repeated calls cheap.
void Query::SyncParams() {
    auto text = SQL.Text();
    if (text == paramsFor_) return;
    std::vector<Param> next;
    for (auto& n : ParseParams(text).names) {
        bool seen = false;
        for (auto& p : next) seen = seen || qk::SameText(p.Name, n);
        if (seen) continue;
        Param p{n, {}};
        // a value set before the text changed survives under the same name
        for (auto& old : params_)
            if (qk::SameText(old.Name, n)) p.Val = old.Val;
        next.push_back(std::move(p));
    }
    params_ = std::move(next);
    paramsFor_ = text;
}

// The reference points into params_, so it must not be kept across a change of the SQL text: the
// next sync replaces the whole list.
Param& Query::ParamByName(const std::string& name) {
    SyncParams();
    for (auto& p : params_)
        if (qk::SameText(p.Name, name)) return p;
    throw DatasetError("Parâmetro \"" + name + "\" não encontrado em " + FullName());
}

std::vector<std::string> Query::ParamNames() {
    SyncParams();
    std::vector<std::string> r;
    for (auto& p : params_) r.push_back(p.Name);
    return r;
}

// Repeats a value for each repeat of its name, matching the question marks one to one.
std::vector<Value> Query::ParamValues(const ParsedSql& p) {
    std::vector<Value> v;
    for (auto& n : p.names) v.push_back(ParamByName(n).Val);
    return v;
}

void Query::InternalOpen() {
    if (SQL.IsEmpty()) throw DatasetError("Comando SQL vazio em " + FullName());
    SyncParams();
    auto parsed = ParseParams(SQL.Text());
    parsed.keepPrepared = KeepPrepared;
    // Filled by the column callback and read by the row callback, so the columns must be reported
    // before the first row. Each column adds exactly one entry, even when it is ignored, to keep
    // the positions aligned.
    std::vector<int> map;  // result column -> field index, -1 when not declared
    ExecuteStatement(
        tr_, parsed, ParamValues(parsed),
        [&](const std::vector<ColumnInfo>& cols) {
            if (HasPersistentFields()) {
                for (auto& c : cols) {
                    Field* f = FindField(c.name);
                    if (f && f->Kind == FieldKind::Data) {
                        // A declared size wins; only 0 takes the column's.
                        if (f->Size == 0) f->Size = c.size;
                        if (!c.nullable) f->Required = true;
                        map.push_back(f->Index());
                    } else {
                        map.push_back(-1);
                    }
                }
                // The reverse check: a declared data field that the select does not return stops
                // the open.
                for (auto* f : DataFields()) {
                    bool found = false;
                    for (auto& c : cols) found = found || qk::SameText(c.name, f->FieldName);
                    if (!found) throw DatasetError("Campo \"" + f->FieldName + "\" não encontrado em " + FullName());
                }
            } else {
                for (auto& c : cols) {
                    if (FindField(c.name)) {
                        map.push_back(-1);  // a repeated column name keeps its first field
                        continue;
                    }
                    map.push_back(AddSourceField(c.name, c.type, c.size, !c.nullable).Index());
                }
            }
        },
        [&](std::vector<Value>&& row) {
            // With map {1, -1, 0}, a row (a, b, c) puts a in field 1 and c in field 0, and drops
            // b. Fields without a column keep a default Value.
            std::vector<Value> values(static_cast<size_t>(FieldCount()));
            for (size_t i = 0; i < row.size(); ++i)
                if (map[i] >= 0) values[size_t(map[i])] = std::move(row[i]);
            AppendLoadedRow(std::move(values));
        });
}

void Query::ExecSQL() {
    if (SQL.IsEmpty()) throw DatasetError("Comando SQL vazio em " + FullName());
    SyncParams();
    auto parsed = ParseParams(SQL.Text());
    rowsAffected_ = ExecuteStatement(tr_, parsed, ParamValues(parsed), nullptr, nullptr);
}

// Finds the value for a parameter by the field of the same name. An empty string is passed as a
// default Value, the same one Param::Clear sets, not as text.
Value Query::RowParam(const std::string& name, const std::vector<Value>& row) const {
    Field* f = FindField(name);
    if (!f) throw DatasetError("Parâmetro \"" + name + "\" sem campo correspondente em " + FullName());
    const Value& v = row[size_t(f->Index())];
    if (auto s = std::get_if<std::string>(&v.storage()); s && s->empty()) return Value();
    return v;
}

void Query::ApplyUpdates() {
    CheckBrowseMode();
    // One statement serves every row of its kind; they go when the changes are applied.
    struct Prepared {
        Connection& db;
        std::vector<std::string> texts;
        // Runs on failure as well, so the statements do not stay prepared after an exception.
        ~Prepared() {
            for (const std::string& t : texts) db.ForgetPrepared(t);
        }
    } prepared{db_, {}};
    auto run = [&](const SqlText& text, const std::vector<Value>& row, const char* what) {
        // Raised only when a row needs this statement, so a query that never deletes can leave
        // DeleteSQL empty.
        if (text.IsEmpty()) throw DatasetError(std::string("Comando de ") + what + " não definido em " + FullName());
        auto parsed = ParseParams(text.Text());
        parsed.keepPrepared = true;
        // Noted before the run, so a statement that fails is forgotten too; the search keeps one
        // entry for many rows.
        if (std::find(prepared.texts.begin(), prepared.texts.end(), parsed.sql) == prepared.texts.end())
            prepared.texts.push_back(parsed.sql);
        std::vector<Value> values;
        for (auto& n : parsed.names) values.push_back(RowParam(n, row));
        ExecuteStatement(tr_, parsed, values, nullptr, nullptr);
    };
    // Deleted rows bind their original values, the others their current ones. Going first,
    // deletions free keys that inserted rows may use again.
    for (auto& d : deleted_) run(DeleteSQL, d.row.original, "exclusão");
    for (auto& r : rows_) {
        if (r.status == UpdateStatus::Inserted)
            run(InsertSQL, r.values, "inclusão");
        else if (r.status == UpdateStatus::Modified)
            run(UpdateSQL, r.values, "alteração");
    }
    // Reached only when every statement succeeded; an exception before it leaves the rows still
    // marked as pending.
    MarkAllApplied();
}

}  // namespace qk::db
