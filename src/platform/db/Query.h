#pragma once
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

namespace qk::db {

// Lines of SQL text, as forms build them.
class SqlText {
public:
    void Add(const std::string& line) { lines_.push_back(line); }
    void Clear() { lines_.clear(); }
    void SetText(const std::string& text);
    std::string Text() const;  // lines joined with line feeds
    int Count() const { return int(lines_.size()); }
    const std::string& operator[](int i) const { return lines_.at(size_t(i)); }
    const std::vector<std::string>& Lines() const { return lines_; }
    bool IsEmpty() const { return lines_.empty(); }

private:
    std::vector<std::string> lines_;
};

struct Param {
    std::string Name;
    Value Val;
    void SetAsString(const std::string& v) { Val = Value(v); }
    void SetAsInteger(int64_t v) { Val = Value(v); }
    void SetAsFloat(double v) { Val = Value(v); }
    void SetAsCurrency(qk::Money v) { Val = Value(v); }
    void SetAsDateTime(qk::DateTime v) { Val = Value(v); }
    void SetValue(const Value& v) { Val = v; }
    void Clear() { Val = Value(); }
};

// A statement text with ":NAME" parameters turned into the engine's "?" ones.
struct ParsedSql {
    std::string sql;
    std::vector<std::string> names;  // one per "?", in order; a name may repeat
    bool keepPrepared = false;       // stays prepared on its connection (selects, inserts, updates, deletes)
};
ParsedSql ParseParams(const std::string& text);

// Runs one statement on a transaction; for a select, rows come back through
// the row callback. Returns the number of rows the statement touched.
struct ColumnInfo {
    std::string name;
    FieldType type;
    int size;
    bool nullable;
};
int64_t ExecuteStatement(Transaction& tr, const ParsedSql& sql, const std::vector<Value>& params,
                         const std::function<void(const std::vector<ColumnInfo>&)>& onColumns,
                         const std::function<void(std::vector<Value>&&)>& onRow);

// A query on the shared connection with cached updates: rows are fetched on
// Open, changes stay in the dataset until ApplyUpdates runs the insert, update
// and delete statements for them.
class Query : public Dataset {
public:
    Query(Connection& db, Transaction& tr, std::string name, std::string ownerName = "");

    SqlText SQL;
    SqlText InsertSQL, UpdateSQL, DeleteSQL;

    // A look-up run again and again (a city's name for every note) keeps its
    // statement prepared on the connection until it closes. Only for selects
    // on tables that no schema change alters while the program runs.
    bool KeepPrepared = false;

    Connection& Database() const { return db_; }
    Transaction& Trans() const { return tr_; }

    Param& ParamByName(const std::string& name);
    std::vector<std::string> ParamNames();

    void ExecSQL();
    int64_t RowsAffected() const { return rowsAffected_; }

    // Runs the cached changes in the database: deletions first, then the
    // inserted and altered rows in their order. Raises at the first failure,
    // leaving the cache as it was.
    void ApplyUpdates();

protected:
    void InternalOpen() override;

private:
    std::vector<Value> ParamValues(const ParsedSql& p);
    Value RowParam(const std::string& name, const std::vector<Value>& row) const;
    void SyncParams();

    Connection& db_;
    Transaction& tr_;
    std::vector<Param> params_;
    std::string paramsFor_;
    int64_t rowsAffected_ = 0;
};

}  // namespace qk::db
