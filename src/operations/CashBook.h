#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::app {
class TDM;
}

namespace qk::operations {

// RegisterEntry's arguments.
struct CashEntry {
    std::string ES{};  // "E" receipt, "S" payment
    std::string Obs{};
    qk::DateTime DataRegistro{};
    qk::Money Valor{};
    int IdPessoa = 0;  // 0: none, as the three links below
    int IdConta = 0;
    int IdNota = 0;
    int IdPedido = 0;
};

// One active entry of a month, with the balance after it.
struct CashLine {
    int Id = 0;
    std::string ES{};
    qk::DateTime DataRegistro{};
    qk::Money Entrada{};  // the value when a receipt, else zero
    qk::Money Saida{};    // the value when a payment, else zero
    qk::Money Saldo{};
    int IdPessoa = 0;
    std::string Obs{};
};

// The cash book (CAIXA), month by month, in exact money.
class CashBook {
public:
    explicit CashBook(app::TDM& dm);

    // Writes one entry and returns its ID; never commits.
    int RegisterEntry(const CashEntry& e);

    // The month's active entries by date, receipts before payments, then ID,
    // with the running balance.
    std::vector<CashLine> MonthLines(int year, int month);

    // The balance of the month before (year, month) from its own entries,
    // when it has entries and the balance is not zero: what the month can
    // open with.
    std::optional<qk::Money> PreviousMonthBalance(int year, int month);

    // Writes and commits the opening entry "Saldo do Mês Anterior" on the 1st:
    // a receipt of a positive balance, a payment of a negative one.
    int AddOpeningEntry(int year, int month, qk::Money balance);

    // Deactivates the entry and commits.
    void RemoveEntry(int id);

    db::Query QRY;

private:
    app::TDM& dm_;
};

// The bounds of a month and the month before it.
qk::DateTime FirstDay(int year, int month);
qk::DateTime LastMoment(int year, int month);  // 23:59:59.999 of the last day
void PreviousMonth(int& year, int& month);

}  // namespace qk::operations
