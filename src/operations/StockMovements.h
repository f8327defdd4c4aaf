#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"

namespace qk::app {
class TDM;
}

namespace qk::operations {

// InsertMovement's arguments.
struct NewMovement {
    bool Apply = true;  // false: the row waits in QRY's cache for ApplyPending
    std::string ES{};     // "E" entry, "S" exit
    int IdItem = 0;
    int IdUnidade = 0;
    double Quantidade = 0;
    double ValorUnitario = 0;
    // The document's date, so that a note authorised days later counts in its
    // own month; empty: today.
    qk::DateTime DataMovimento{};
};

// UpdateMovement's arguments: a document item may have changed its product,
// unit or direction since its movement was written.
struct MovementChange {
    int Id = 0;
    double Quantidade = 0;
    double ValorUnitario = 0;
    std::string ES{};
    int IdItem = 0;
    int IdUnidade = 0;
    qk::DateTime DataMovimento{};  // empty: the movement keeps its date
};

// What a movement counted for before a change: the balance of that item from
// that month needs rebuilding, as does the new one's.
struct MovedItem {
    int IdItem = 0;
    qk::DateTime DataMovimento{};
};

// The service routines of the stock movements (ESTOQUE_MOVIMENTO) that the
// document writers call. None of them commits: the caller commits its whole
// document, or rolls it back, and then rebuilds the balances it moved.
class StockMovements {
public:
    explicit StockMovements(app::TDM& dm);

    // Writes one movement of the company and returns its new ID; with Apply
    // false the row is only posted in QRY until ApplyPending. A failed apply
    // drops every cached row, the caller rolling its document back.
    int InsertMovement(const NewMovement& m);
    // Rewrites quantity, values, item, unit, direction (and the date when
    // given) of the movement Id; nothing when there is no such movement.
    std::optional<MovedItem> UpdateMovement(const MovementChange& m);
    // Deactivates the movement Id; nothing when there is no such movement.
    std::optional<MovedItem> DeleteMovement(int id);

    // Applies the rows InsertMovement left posted.
    void ApplyPending();
    // Each write records with it, in the caller's transaction, the balances
    // it leaves to rebuild (registry::RecordBalanceToRebuild).

    // Movements inserted and not applied yet.
    db::Query QRY;
    // The movement being changed, apart so that pending rows are kept.
    db::Query QRYEDITA;

    std::function<qk::DateTime()> Today = &qk::DateTime::Today;

private:
    std::optional<MovedItem> Change(int id, const std::function<void(db::Query&)>& edit);
    app::TDM& dm_;
    std::vector<MovedItem> unapplied_;  // posted in QRY, recorded once applied
};

}  // namespace qk::operations
