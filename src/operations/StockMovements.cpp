/*
 * Records stock movements in ESTOQUE_MOVIMENTO and, next to each applied write, the item and date
 * from which a balance must be rebuilt. New rows go through QRY, written at once or held until
 * ApplyPending; changes and deletions load one row into QRYEDITA through Change, so rows waiting
 * in QRY are left alone. unapplied_ mirrors the rows waiting in QRY and is turned into balance
 * records only once they are applied.
 */
#include "operations/StockMovements.h"

#include "app/DM.h"
#include "operations/OperationsCommon.h"
#include "operations/Tables.h"
#include "platform/text/Money.h"
#include "registry/StockBalance.h"

namespace qk::operations {

StockMovements::StockMovements(app::TDM& dm)
    : QRY(dm.CONEXAO, dm.Trans, "QRY", "FormEstoqueMovimento"),
      QRYEDITA(dm.CONEXAO, dm.Trans, "QRYEDITA", "FormEstoqueMovimento"),
      dm_(dm) {
    // No column names are passed, so both queries declare the whole table, and a column added to
    // tables::ESTOQUE_MOVIMENTO becomes a field here too.
    for (db::Query* q : {&QRY, &QRYEDITA}) {
        q->AddFields(tables::ESTOQUE_MOVIMENTO);
        dm.BuildInsertSQL(*q, "ESTOQUE_MOVIMENTO");
        dm.BuildUpdateSQL(*q, "ESTOQUE_MOVIMENTO", "ID");
    }
    // Selecting by ID 0 makes QRY active, ready for Append, without loading the table's movements.
    Reopen(QRY, {"SELECT * FROM ESTOQUE_MOVIMENTO", "WHERE ID = 0"});
}

int StockMovements::InsertMovement(const NewMovement& m) {
    if (!QRY.Active()) Reopen(QRY, {"SELECT * FROM ESTOQUE_MOVIMENTO", "WHERE ID = 0"});
    QRY.Append();
    try {
        QRY.FieldByName("ID_USUARIO").SetValue(CompanyId(dm_));
        // The defaults come before the arguments, so that the values set further down have the
        // last word.
        dm_.ZeroEmptyFloatFields(QRY, false);
        QRY.FieldByName("NUM_ITEM").SetAsInteger(0);
        QRY.FieldByName("FATOR_MULTIPLICA").SetAsFloat(1);
        const int id = dm_.NextId("ESTOQUE_MOVIMENTO", 1);
        QRY.FieldByName("ID").SetAsInteger(id);
        QRY.FieldByName("ATIVO").SetAsString("S");
        QRY.FieldByName("DATA_CADASTRO").SetAsString(NowText());
        QRY.FieldByName("DATA_MOVIMENTO").SetAsDateTime(m.DataMovimento.IsEmpty() ? Today() : m.DataMovimento.Date());
        QRY.FieldByName("ID_ITEM").SetAsInteger(m.IdItem);
        QRY.FieldByName("ID_UNIDADE").SetAsInteger(m.IdUnidade);
        QRY.FieldByName("ES").SetAsString(m.ES);
        QRY.FieldByName("QUANTIDADE").SetAsFloat(m.Quantidade);
        QRY.FieldByName("VALOR_UNITARIO").SetAsFloat(m.ValorUnitario);
        QRY.FieldByName("VALOR_TOTAL").SetAsFloat(TotalValue(m.ValorUnitario, m.Quantidade));
        QRY.Post();
        // The date is read back from the field because m.DataMovimento may be empty, in which case
        // the row carries today's date.
        const MovedItem moved{m.IdItem, QRY.FieldByName("DATA_MOVIMENTO").AsDateTime()};
        if (m.Apply) {
            QRY.ApplyUpdates();
            registry::RecordBalanceToRebuild(dm_.Trans, moved.IdItem, moved.DataMovimento);
        } else {
            unapplied_.push_back(moved);
        }
        return id;
    } catch (...) {
        // The caller rolls its whole document back: no row of it may stay
        // cached to be written again by the next apply.
        if (QRY.IsEditing()) QRY.Cancel();
        // An unapplied insert cancels only its own row, which leaves the earlier ones waiting for
        // ApplyPending.
        if (m.Apply) QRY.CancelUpdates();
        throw;
    }
}

std::optional<MovedItem> StockMovements::Change(int id, const std::function<void(db::Query&)>& edit) {
    // Item and date are taken on both sides of the edit, inside the callback, while QRYEDITA
    // stands on the row.
    MovedItem before, after;
    const bool found = EditRowById(QRYEDITA, "ESTOQUE_MOVIMENTO", id, [&](db::Query& q) {
        before = {int(q.FieldByName("ID_ITEM").AsInteger()), q.FieldByName("DATA_MOVIMENTO").AsDateTime()};
        edit(q);
        after = {int(q.FieldByName("ID_ITEM").AsInteger()), q.FieldByName("DATA_MOVIMENTO").AsDateTime()};
    });
    if (!found) return std::nullopt;
    registry::RecordBalanceToRebuild(dm_.Trans, before.IdItem, before.DataMovimento);
    // Moving a movement from item 5 to item 8 records both items; changing only its quantity
    // records item 5 once.
    if (after.IdItem != before.IdItem || after.DataMovimento != before.DataMovimento)
        registry::RecordBalanceToRebuild(dm_.Trans, after.IdItem, after.DataMovimento);
    return before;
}

std::optional<MovedItem> StockMovements::UpdateMovement(const MovementChange& m) {
    return Change(m.Id, [&](db::Query& q) {
        q.FieldByName("QUANTIDADE").SetAsFloat(m.Quantidade);
        q.FieldByName("VALOR_UNITARIO").SetAsFloat(m.ValorUnitario);
        q.FieldByName("VALOR_TOTAL").SetAsFloat(TotalValue(m.ValorUnitario, m.Quantidade));
        // Empty text, an id of zero or less and an empty date mean "keep what the row has";
        // quantity and values are overwritten even with zero.
        if (!m.ES.empty()) q.FieldByName("ES").SetAsString(m.ES);
        if (m.IdItem > 0) q.FieldByName("ID_ITEM").SetAsInteger(m.IdItem);
        if (m.IdUnidade > 0) q.FieldByName("ID_UNIDADE").SetAsInteger(m.IdUnidade);
        if (!m.DataMovimento.IsEmpty()) q.FieldByName("DATA_MOVIMENTO").SetAsDateTime(m.DataMovimento.Date());
    });
}

std::optional<MovedItem> StockMovements::DeleteMovement(int id) {
    // The row stays in the table with ATIVO "N", and its balance is recorded for rebuilding as
    // after any other change.
    return Change(id, [](db::Query& q) { q.FieldByName("ATIVO").SetAsString("N"); });
}

void StockMovements::ApplyPending() {
    QRY.ApplyUpdates();
    // The list is emptied before recording starts, so a later ApplyPending does not record the
    // same rows again.
    const std::vector<MovedItem> applied = std::move(unapplied_);
    unapplied_.clear();
    for (const MovedItem& m : applied) registry::RecordBalanceToRebuild(dm_.Trans, m.IdItem, m.DataMovimento);
}

}  // namespace qk::operations
