#include "app/DM.h"
#include "app/SchemaUpgradeSteps.h"
#include "platform/ui/Dialogs.h"

namespace qk::app {

namespace {

bool IsIntegerType(db::FieldType t) {
    return t == db::FieldType::SmallInt || t == db::FieldType::Integer || t == db::FieldType::LargeInt;
}

}  // namespace

void TDM::UpgradeSchema() {
    std::string openProbe;  // the table whose column probe QRYALTERABD1 holds
    for (const UpgradeStep& step : UpgradeSteps()) {
        bool run = false;
        if (step.probe == ProbeKind::Column) {
            // later steps on the same table read the probe as it was first opened
            if (step.reprobe || openProbe != step.table || !QRYALTERABD1.Active()) {
                QRYALTERABD1.Close();
                QRYALTERABD1.SQL.Clear();
                for (auto& line : ProbeSql(step)) QRYALTERABD1.SQL.Add(line);
                QRYALTERABD1.Open();
                openProbe = std::string(step.table);
            }
            db::Field* f = QRYALTERABD1.FindField(std::string(step.column));
            switch (step.condition) {
                case Condition::ColumnMissing: run = f == nullptr; break;
                case Condition::ColumnWidthIs:
                    // the column is read by name: its absence fails the probe
                    run = QRYALTERABD1.FieldByName(std::string(step.column)).Size == step.width;
                    break;
                case Condition::ColumnIsInteger: run = f && IsIntegerType(f->DataType); break;
                case Condition::ColumnNullable: run = f && !f->Required; break;
                case Condition::ColumnRequired: run = f && f->Required; break;
                default: run = false; break;
            }
        } else {
            QRYALTERABD1.Close();
            openProbe.clear();
            QRYALTERABD1.SQL.Clear();
            for (auto& line : ProbeSql(step)) QRYALTERABD1.SQL.Add(line);
            QRYALTERABD1.Open();
            const int64_t conta = QRYALTERABD1.FieldByName("CONTA").AsInteger();
            run = step.condition == Condition::RowsFound ? conta > 0 : conta == 0;
            QRYALTERABD1.Close();
        }
        if (!run) continue;
        if (!step.collisions.empty()) {
            QRYALTERABD1.SQL.Clear();
            QRYALTERABD1.SQL.SetText(std::string(step.collisions));
            QRYALTERABD1.Open();
            std::string found;
            for (; !QRYALTERABD1.Eof(); QRYALTERABD1.Next()) found += "\r\n" + QRYALTERABD1.Fields(0).AsString();
            QRYALTERABD1.Close();
            if (!found.empty()) {
                qk::ui::ShowWarning(std::string(step.collisionsMessage) + found);
                continue;
            }
        }
        for (auto stmt : step.statements) {
            QRYALTERABD2.Close();
            QRYALTERABD2.SQL.Clear();
            QRYALTERABD2.SQL.SetText(std::string(stmt));
            QRYALTERABD2.ExecSQL();
            CommitRetaining();
        }
        if (!step.message.empty()) qk::ui::ShowMessage(std::string(step.message));
    }
    QRYALTERABD1.Close();
}

}  // namespace qk::app
