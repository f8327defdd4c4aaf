#pragma once
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"

namespace qk::registry {

// The monthly stock balances of an item (ESTOQUE_SALDO), rebuilt from its
// stock movements. Never shown: it only carries the routine's queries, so it
// needs no window and runs where no screen is.
// A movement saved whose item's balance another station kept rebuilding at
// the same moment, every attempt: the message says the movement is saved.
class BalancePending : public std::runtime_error {
public:
    explicit BalancePending(const std::string& code);
};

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

private:
    // One attempt; a conflict with another station passes through as it came.
    void Rebuild(int year, int month, int itemId, const std::string& code);
};

}  // namespace qk::registry
