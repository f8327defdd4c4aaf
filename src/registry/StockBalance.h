#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::registry {

// The stock of every item, held per item and month in ESTOQUE_SALDO and
// rebuilt from its stock movements: the month's arithmetic, the rebuild with
// its turn on the item, the months recorded to rebuild and the wait on other
// stations.

// One active stock movement as the balance weighs it.
struct BalanceMovement {
    bool entry;
    bool costed;  // an entry with a CFOP: its price enters the average cost
    double quantity, price;
};

// An item's balance at a month's end: the quantity on hand and its average unit cost.
struct MonthBalance {
    double quantity = 0;
    qk::Money cost;
};

// The balance at the end of a month from the one before and the month's
// movements: its entries first, in their order, each costed one averaging its
// price into the cost while something is on hand (and giving the cost when
// nothing is and none is known yet), rounded half to even to the cost's
// places; then its exits, which lower the quantity only.
MonthBalance BalanceAfterMonth(MonthBalance opening, std::span<const BalanceMovement> month);

// Items whose balances another station kept rebuilding at the same moment,
// every attempt: the message names the items and how to rebuild them and,
// where movements were saved before (the rebuild after a save), says so.
class BalancePending : public std::runtime_error {
public:
    explicit BalancePending(const std::string& code, bool movementsSaved = true);
    explicit BalancePending(std::vector<std::string> codes, bool movementsSaved = true);
    const std::vector<std::string>& Codes() const { return codes_; }

private:
    std::vector<std::string> codes_;
};

// Seconds a rebuild waits on a row another station holds before it tries
// again, whatever the station's own lock wait is.
inline constexpr int kBalanceLockWaitSeconds = 1;

// Seconds the rebuilds of one save go on trying while other stations hold
// their rows, all its items together (see SharedBalanceDeadline); an item
// first tried after them is tried once without waiting. A save is told its
// pending balances at most this, and one last wait, after it began rebuilding.
inline constexpr int kBalanceWaitSeconds = 4;

// While one lives, the rebuilds on its thread share its deadline, as the
// items of one saved document do; a second one inside it changes nothing.
class SharedBalanceDeadline {
public:
    SharedBalanceDeadline();
    ~SharedBalanceDeadline();
    SharedBalanceDeadline(const SharedBalanceDeadline&) = delete;
    SharedBalanceDeadline& operator=(const SharedBalanceDeadline&) = delete;

    // The deadline in force on this thread, if any.
    static std::optional<std::chrono::steady_clock::time_point> Current();

private:
    bool owner_ = false;
};

// Records in `trans`, the transaction that writes a stock movement of the
// item on `day` (or took one out of that day), that the item's balances from
// that month wait for a rebuild. The next rebuild of the item, at any station,
// starts there at the latest and takes the record out with its own commit: a
// rebuild refused, or a station stopped between its commit and its rebuild,
// leaves no month behind.
void RecordBalanceToRebuild(db::Transaction& trans, int itemId, const qk::DateTime& day);

// The monthly stock balances of an item (ESTOQUE_SALDO), rebuilt from its
// stock movements. Never shown: it only carries the routine's queries, so it
// needs no window and runs where no screen is.
class TFormEstoqueSaldo {
public:
    TFormEstoqueSaldo();

private:
    // The rebuild's own transaction on the station's connection, for its short
    // lock wait; the movements it reads are committed before it runs.
    db::Transaction trans_;
    // Reads the months recorded to rebuild as committed, never waiting on the
    // ones another station has not committed: their movements are not either,
    // and that station's rebuild follows its commit.
    db::Transaction recorded_;

public:
    db::Query QRYSALDO;
    db::Query QRYITENS;
    db::Query QRY;

    // Rewrites the item's rows from (year, month), or from an earlier month
    // recorded to rebuild, to the current month and commits them with the
    // records it covered; an item whose group is inactive is left alone. A failure
    // while rebuilding rolls back every month of the call and raises
    // "Erro ao Atualizar Item " + the item's code; another station's rows met
    // until kBalanceWaitSeconds passed raise BalancePending.
    void RecalculateItemBalance(int year, int month, int itemId);

    // The clock that decides the current month.
    std::function<qk::DateTime()> Today = &qk::DateTime::Today;

private:
    // One attempt; a conflict with another station passes through as it came.
    void Rebuild(int year, int month, int itemId, const std::string& code);
    // The month's row in QRYSALDO, locked, or a new one appended when it has none.
    void OpenMonth(int year, int month, int itemId);
};

// The items whose stock a saved document moved, each from the month of its
// earliest movement changed.
class MovedItems {
public:
    // An item <= 0 or an empty day moves nothing.
    void Add(int itemId, const qk::DateTime& day);
    bool Empty() const { return from_.empty(); }

    // RecordBalanceToRebuild of every item from its earliest day, in the
    // transaction that writes the movements.
    void RecordToRebuild(db::Transaction& trans) const;

    // Rebuilds every item's balance through `rebuild` (RecalculateItemBalance
    // when empty), each whatever became of the one before, all under one
    // SharedBalanceDeadline. The items another station kept rebuilding are
    // told together in one warning once every one was tried, and the caller
    // goes on: its document and movements are saved (`movementsSaved` false
    // for a rebuild that follows no save, whose warning claims none). Any
    // other failure is raised after that, the first one.
    void RecalculateBalances(const std::function<void(int year, int month, int itemId)>& rebuild = {},
                             bool movementsSaved = true) const;

private:
    std::map<int, qk::DateTime> from_;
};

}  // namespace qk::registry
