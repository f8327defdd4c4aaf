#pragma once
#include <functional>
#include <string>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"

namespace qk {
class TNFe;
}
namespace qk::app {
class TDM;
}

namespace qk::operations {

// A supplier's NF-e brought into stock: one movement per item with the
// note's key, the supplier's product data and taxes, and one batch row per
// batch of the item. The rows stay cached with temporary IDs (-1, -2... in
// item order; batches point to them) until Confirm writes the whole note in
// one commit.
class PurchaseEntry {
public:
    explicit PurchaseEntry(app::TDM& dm);

    db::Query QRYESTOQUE_MOVIMENTO;  // with the calculated item columns
    db::Query QRYMOVRASTRO;

    // Fills the cached rows from the note; the association each product code
    // had in the supplier's latest entry is proposed again. Refuses a note
    // whose key has active movements already.
    void Import(const TNFe& nfe, int supplierId);

    // The current row in the stock unit: the supplier's quantity times the
    // factor, the unit value divided by it.
    void ApplyConversionFactor(double factor);
    // The current row counts for the stock item in that unit.
    void Associate(int idItem, int idUnidade);
    // Every row counts for that date.
    void AdjustDate(const qk::DateTime& date);

    // Checks that every row is associated, gives the rows and their batches
    // their IDs, writes them in one commit and rebuilds the items' balances.
    // A failure rolls back and keeps the rows for another try.
    void Confirm();

    // One stored movement and its batches, to be looked at only.
    void ShowSingleMovement(int id);

    // The items' balances are rebuilt after the commit through this.
    std::function<void(int year, int month, int itemId)> RecalculateBalance;

private:
    void CalcFields(db::Dataset& ds);
    app::TDM& dm_;
    db::Query QRYBUSCA;
    db::Query QRYCALCULA;
};

}  // namespace qk::operations
