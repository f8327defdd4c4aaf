#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/DM.h"
#include "app/SchemaUpgradeSteps.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"

namespace qk::app {

namespace {

using Kind = SchemaMark::Kind;

// Reads one catalog row (or none) through the probe query.
void OpenProbe(db::Query& q, const std::string& sql, const std::vector<std::pair<std::string, std::string>>& params) {
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(sql);
    for (const auto& [name, value] : params) q.ParamByName(name).SetAsString(value);
    q.Open();
}

bool Counted(db::Query& q, const std::string& sql, const std::vector<std::pair<std::string, std::string>>& params) {
    OpenProbe(q, sql, params);
    const bool any = q.FieldByName("CONTA").AsInteger() > 0;
    q.Close();
    return any;
}

// What the marks ask of the catalog. A start on a current database reads it
// once, in one query, for every mark of the upgrade; once a statement ran,
// each mark is read alone, as the catalog changes under it.
class CatalogFacts {
public:
    explicit CatalogFacts(db::Query& q) : q_(q) {}

    // The marks a start asks about, before it asks.
    void Expect(const SchemaMark& m) { Name(m, tables_, names_); }

    // A statement ran: what was read may be stale from now on.
    void Forget() {
        changing_ = true;
        counted_.clear();
    }

    bool There(const SchemaMark& m) {
        if (m.kind == Kind::NoRows) {
            // a count is asked again only after a statement ran
            auto found = counted_.find(m.name);
            if (found == counted_.end()) found = counted_.emplace(m.name, Counted(q_, m.name, {})).first;
            return !found->second;
        }
        if (changing_) {
            std::set<std::string> tables, names;
            Name(m, tables, names);
            Read(tables, names);
            read_ = false;
        } else if (!read_) {
            Read(tables_, names_);
            read_ = true;
        }
        return Holds(m);
    }

private:
    struct Column {
        int type = 0, scale = 0, width = 0;
        bool required = false;
    };

    static void Name(const SchemaMark& m, std::set<std::string>& tables, std::set<std::string>& names) {
        if (m.kind == Kind::NoRows || m.kind == Kind::None) return;
        if (m.table.empty()) names.insert(m.name);
        else tables.insert(m.table);
    }

    bool Has(char kind, const std::string& name) const { return names_read_.count({kind, name}) > 0; }

    bool Holds(const SchemaMark& m) const {
        switch (m.kind) {
            case Kind::Column:
            case Kind::NoColumn:
            case Kind::ColumnWidth:
            case Kind::ColumnRequired:
            case Kind::ColumnOptional:
            case Kind::ColumnNotInteger: {
                const auto found = columns_.find({m.table, m.name});
                const bool exists = found != columns_.end();
                const Column c = exists ? found->second : Column{};
                const bool integer = (c.type == 7 || c.type == 8 || c.type == 16) && c.scale == 0;
                switch (m.kind) {
                    case Kind::Column: return exists;
                    case Kind::NoColumn: return !exists;
                    case Kind::ColumnWidth: return exists && c.width >= m.width;
                    case Kind::ColumnRequired: return exists && c.required;
                    case Kind::ColumnOptional: return exists && !c.required;
                    default: return !exists || !integer;
                }
            }
            case Kind::Table: return Has('T', m.name);
            case Kind::Generator: return Has('G', m.name);
            case Kind::Index: return Has('I', m.name) || Has('X', m.name);
            case Kind::IndexOnColumns: return Has('I', m.name);
            case Kind::NoIndexOnExpression: return !Has('X', m.name);
            case Kind::Constraint: return Has('K', m.name);
            case Kind::Trigger: return Has('R', m.name);
            case Kind::NoRows:
            case Kind::None: break;
        }
        throw std::logic_error("marca da atualização sem tipo");
    }

    // The columns of `tables` with their types, and the objects called by
    // one of `names`, by kind: T table or view, G generator, I index on
    // columns, X index on an expression, K constraint, R trigger.
    void Read(const std::set<std::string>& tables, const std::set<std::string>& names) {
        auto quoted = [](const std::set<std::string>& all) {
            std::string list;
            for (const std::string& n : all) list += (list.empty() ? "'" : ", '") + n + "'";
            return list.empty() ? std::string("''") : list;
        };
        const std::string in = quoted(names);
        OpenProbe(q_,
                  "SELECT 'C' TIPO_NOME, TRIM(RF.RDB$RELATION_NAME) TABELA, TRIM(RF.RDB$FIELD_NAME) NOME, "
                  "F.RDB$FIELD_TYPE TIPO, COALESCE(F.RDB$FIELD_SCALE, 0) ESCALA, "
                  "COALESCE(F.RDB$CHARACTER_LENGTH, 0) LARGURA, "
                  "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) OBRIGATORIO "
                  "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                  "WHERE RF.RDB$RELATION_NAME IN (" + quoted(tables) + ") "
                  "UNION ALL SELECT 'T', '', TRIM(RDB$RELATION_NAME), 0, 0, 0, 0 FROM RDB$RELATIONS "
                  "WHERE RDB$RELATION_NAME IN (" + in + ") "
                  "UNION ALL SELECT 'G', '', TRIM(RDB$GENERATOR_NAME), 0, 0, 0, 0 FROM RDB$GENERATORS "
                  "WHERE RDB$GENERATOR_NAME IN (" + in + ") "
                  "UNION ALL SELECT IIF(RDB$EXPRESSION_BLR IS NULL, 'I', 'X'), '', TRIM(RDB$INDEX_NAME), 0, 0, 0, 0 "
                  "FROM RDB$INDICES WHERE RDB$INDEX_NAME IN (" + in + ") "
                  "UNION ALL SELECT 'K', '', TRIM(RDB$CONSTRAINT_NAME), 0, 0, 0, 0 FROM RDB$RELATION_CONSTRAINTS "
                  "WHERE RDB$CONSTRAINT_NAME IN (" + in + ") "
                  "UNION ALL SELECT 'R', '', TRIM(RDB$TRIGGER_NAME), 0, 0, 0, 0 FROM RDB$TRIGGERS "
                  "WHERE RDB$TRIGGER_NAME IN (" + in + ")",
                  {});
        columns_.clear();
        names_read_.clear();
        db::Field& kind = q_.FieldByName("TIPO_NOME");
        db::Field& table = q_.FieldByName("TABELA");
        db::Field& name = q_.FieldByName("NOME");
        db::Field& type = q_.FieldByName("TIPO");
        db::Field& scale = q_.FieldByName("ESCALA");
        db::Field& width = q_.FieldByName("LARGURA");
        db::Field& required = q_.FieldByName("OBRIGATORIO");
        for (; !q_.Eof(); q_.Next()) {
            const char k = kind.AsString().front();
            if (k == 'C')
                columns_[{table.AsString(), name.AsString()}] = {int(type.AsInteger()), int(scale.AsInteger()),
                                                                 int(width.AsInteger()), required.AsInteger() != 0};
            else
                names_read_.insert({k, name.AsString()});
        }
        q_.Close();
    }

    db::Query& q_;
    std::set<std::string> tables_, names_;  // of every mark expected
    bool read_ = false, changing_ = false;
    std::map<std::pair<std::string, std::string>, Column> columns_;
    std::set<std::pair<char, std::string>> names_read_;
    std::map<std::string, bool> counted_;  // each count query's answer
};

// Tables whose pages the engine registered and never made: a start killed
// while the engine made a table leaves one. The engine gives the next table
// that number again and fails its first index, once an attachment; asked
// again, it takes the number after.
int TablesLeftHalfMade(db::Query& q) {
    OpenProbe(q,
              "SELECT COUNT(DISTINCT P.RDB$RELATION_ID) CONTA FROM RDB$PAGES P WHERE NOT EXISTS "
              "(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID)",
              {});
    const int count = q.FieldByName("CONTA").AsInteger();
    q.Close();
    return count;
}

// The statement as a message names it: one line, its start when it is long.
std::string Named(const std::string& sql) {
    std::string line;
    for (char ch : sql) {
        const bool blank = ch == ' ' || ch == '\r' || ch == '\n' || ch == '\t';
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : ch;
    }
    line = qk::TrimRight(line);
    constexpr size_t kShown = 160;
    return line.size() > kShown ? line.substr(0, kShown) + "..." : line;
}

// Every step's statements as they run, each step's a list; the catalog is
// told every mark they will ask about.
std::vector<std::vector<PlannedStatement>> PlanSteps(CatalogFacts& catalog) {
    std::vector<std::vector<PlannedStatement>> plans;
    for (const UpgradeStep& step : UpgradeSteps()) {
        auto& planned = plans.emplace_back();
        for (const UpgradeStatement& declared : step.statements)
            for (PlannedStatement& p : PlanStatement(declared)) {
                for (const SchemaMark& m : p.doneWhen) catalog.Expect(m);
                planned.push_back(std::move(p));
            }
    }
    return plans;
}

}  // namespace

void TDM::UpgradeSchema(const UpgradeObserver& afterStatement) {
    CatalogFacts catalog(QRYALTERABD1);
    const std::vector<std::vector<PlannedStatement>> plans = PlanSteps(catalog);
    for (size_t index = 0; index < plans.size(); ++index) {
        const UpgradeStep& step = UpgradeSteps()[index];
        const std::vector<PlannedStatement>& planned = plans[index];
        bool ran = false;
        bool waits = false;  // rows keep the step from being made at this start
        std::string current;
        // the statements since the last commit; undone when the step fails
        std::optional<db::TransactionScope> work;
        std::vector<const PlannedStatement*> unchecked;
        auto committed = [&] {
            if (afterStatement) afterStatement(step.number, current);
            // a statement that leaves nothing would run again at every start
            for (const PlannedStatement* p : unchecked)
                if (!catalog.There(p->doneWhen.front()))
                    throw std::runtime_error("o comando terminou sem deixar no banco o que devia fazer");
            unchecked.clear();
        };
        // the failure of an undo, added to the step's own
        auto undo = [&]() -> std::string {
            std::string failed;
            if (work) {
                try {
                    work->Rollback();
                } catch (const std::exception& u) {
                    failed = std::string("\r\n") + u.what();
                }
                work.reset();
            }
            return failed;
        };
        auto commit = [&] {
            work->Commit();
            work.reset();
            committed();
        };
        try {
            for (const PlannedStatement& p : planned) {
                current = p.sql;
                bool done = false;
                for (const SchemaMark& m : p.doneWhen) done = done || catalog.There(m);
                if (done) continue;
                if (!ran && !step.collisions.empty()) {
                    QRYALTERABD1.Close();
                    QRYALTERABD1.SQL.Clear();
                    QRYALTERABD1.SQL.SetText(std::string(step.collisions));
                    QRYALTERABD1.Open();
                    std::string found;
                    for (; !QRYALTERABD1.Eof(); QRYALTERABD1.Next())
                        found += "\r\n" + QRYALTERABD1.Fields(0).AsString();
                    QRYALTERABD1.Close();
                    if (!found.empty()) {
                        qk::ui::ShowWarning(std::string(step.collisionsMessage) + found);
                        waits = true;
                        break;
                    }
                }
                auto execute = [&] {
                    if (!work) work.emplace(Trans);
                    QRYALTERABD2.Close();
                    QRYALTERABD2.SQL.Clear();
                    QRYALTERABD2.SQL.SetText(p.sql);
                    catalog.Forget();
                    QRYALTERABD2.ExecSQL();
                };
                if (p.checkedAfter && p.doneWhen.front().kind == Kind::Table && !work) {
                    // a table is committed alone, so that it can be asked for again
                    for (int attempt = 0;; ++attempt) {
                        try {
                            execute();
                            work->Commit();
                            work.reset();
                            break;
                        } catch (const std::exception& e) {
                            if (const std::string failed = undo(); !failed.empty())
                                throw std::runtime_error(e.what() + failed);
                            if (attempt >= TablesLeftHalfMade(QRYALTERABD1)) throw;
                        }
                    }
                    ran = true;
                    unchecked.push_back(&p);
                    committed();
                    continue;
                }
                execute();
                ran = true;
                if (p.checkedAfter) unchecked.push_back(&p);
                if (!p.onRows) commit();
            }
            if (work && !waits) commit();
        } catch (const std::exception& e) {
            throw std::runtime_error("Passo " + std::to_string(step.number) + ": " + Named(current) + "\r\n" +
                                     e.what() + undo());
        }
        if (ran && !step.message.empty()) qk::ui::ShowMessage(std::string(step.message));
    }
    QRYALTERABD1.Close();
}

}  // namespace qk::app
