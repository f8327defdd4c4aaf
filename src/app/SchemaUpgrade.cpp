#include <optional>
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

bool There(db::Query& q, const SchemaMark& m) {
    switch (m.kind) {
        case Kind::Column:
        case Kind::NoColumn:
        case Kind::ColumnWidth:
        case Kind::ColumnRequired:
        case Kind::ColumnOptional:
        case Kind::ColumnNotInteger: {
            OpenProbe(q,
                      "SELECT F.RDB$FIELD_TYPE TIPO, COALESCE(F.RDB$FIELD_SCALE, 0) ESCALA, "
                      "COALESCE(F.RDB$CHARACTER_LENGTH, 0) LARGURA, "
                      "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) OBRIGATORIO "
                      "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                      "WHERE RF.RDB$RELATION_NAME = :TABELA AND RF.RDB$FIELD_NAME = :COLUNA",
                      {{"TABELA", m.table}, {"COLUNA", m.name}});
            const bool exists = !q.Eof();
            const int type = exists ? q.FieldByName("TIPO").AsInteger() : 0;
            const int scale = exists ? q.FieldByName("ESCALA").AsInteger() : 0;
            const int width = exists ? q.FieldByName("LARGURA").AsInteger() : 0;
            const bool required = exists && q.FieldByName("OBRIGATORIO").AsInteger() != 0;
            q.Close();
            const bool integer = (type == 7 || type == 8 || type == 16) && scale == 0;
            switch (m.kind) {
                case Kind::Column: return exists;
                case Kind::NoColumn: return !exists;
                case Kind::ColumnWidth: return exists && width >= m.width;
                case Kind::ColumnRequired: return required;
                case Kind::ColumnOptional: return exists && !required;
                default: return !exists || !integer;
            }
        }
        case Kind::Table:
            return Counted(q, "SELECT COUNT(*) CONTA FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME",
                           {{"NOME", m.name}});
        case Kind::Generator:
            return Counted(q, "SELECT COUNT(*) CONTA FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOME",
                           {{"NOME", m.name}});
        case Kind::Index:
            return Counted(q, "SELECT COUNT(*) CONTA FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOME", {{"NOME", m.name}});
        case Kind::Constraint:
            return Counted(q,
                           "SELECT COUNT(*) CONTA FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :NOME",
                           {{"NOME", m.name}});
        case Kind::Trigger:
            return Counted(q, "SELECT COUNT(*) CONTA FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :NOME",
                           {{"NOME", m.name}});
        case Kind::NoRows: return !Counted(q, m.name, {});
        case Kind::None: break;
    }
    throw std::logic_error("marca da atualização sem tipo");
}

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

}  // namespace

void TDM::UpgradeSchema() {
    for (const UpgradeStep& step : UpgradeSteps()) {
        bool ran = false;
        bool waits = false;  // rows keep the step from being made at this start
        std::string current;
        // the statements since the last commit; undone when the step fails
        std::optional<db::TransactionScope> work;
        std::vector<const PlannedStatement*> unchecked;
        auto committed = [&] {
            if (const auto& hook = AfterUpgradeStatement()) hook(step.number, current);
            // a statement that leaves nothing would run again at every start
            for (const PlannedStatement* p : unchecked)
                if (!There(QRYALTERABD1, p->doneWhen.front()))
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
            std::vector<PlannedStatement> planned;
            for (const UpgradeStatement& declared : step.statements)
                for (PlannedStatement& p : PlanStatement(declared)) planned.push_back(std::move(p));
            for (const PlannedStatement& p : planned) {
                current = p.sql;
                bool done = false;
                for (const SchemaMark& m : p.doneWhen) done = done || There(QRYALTERABD1, m);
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
