#pragma once
#include <functional>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"

namespace qk::registry {

// The monthly stock balances of an item (ESTOQUE_SALDO), rebuilt from its
// stock movements. Never shown: it only carries the routine's queries, so it
// needs no window and runs where no screen is.
class TFormEstoqueSaldo {
public:
    TFormEstoqueSaldo();

    db::Query QRYSALDO;
    db::Query QRYITENS;
    db::Query QRY;

    // Rewrites the item's rows from (year, month) to the current month and
    // commits them; an item whose group is inactive is left alone. A failure
    // while rebuilding rolls back every month of the call and raises
    // "Erro ao Atualizar Item " + the item's code.
    void RecalculateItemBalance(int year, int month, int itemId);

    // The clock that decides the current month.
    std::function<qk::DateTime()> Today = &qk::DateTime::Today;
};

}  // namespace qk::registry
