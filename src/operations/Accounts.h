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

// InsertAccount's arguments.
struct NewAccount {
    bool GenerateId = true;  // false: the row waits in QRY's cache for SavePending
    std::string PR{};          // "P" payable, "R" receivable
    int IdNota = 0;          // 0: none, as the bank
    int IdPessoa = 0;
    int IdBanco = 0;
    qk::Money Valor{};
    qk::DateTime Vencimento{};
    int Parcela = 1;
    std::string Fatura{};
    std::string NfeChave{};
};

// UpdateAccount's arguments.
struct AccountChange {
    int Id = 0;
    int IdPessoa = 0;  // accepted, not written: the account keeps its person
    qk::Money Valor{};
    qk::DateTime Vencimento{};
};

// A settlement as the screen confirmed it, with what the screen had read of
// the account, so that one settled meanwhile elsewhere is not settled twice.
struct Settlement {
    int Id = 0;
    qk::DateTime DataQuitado{};
    qk::Money ValorDesconto{};
    qk::Money ValorMulta{};
    qk::Money ValorJuros{};
    qk::Money ValorQuitado{};
    int IdFormaQuitado = 0;  // 0: none
    std::string Obs{};         // written as it stands
    qk::DateTime SeenDataQuitado{};
    qk::Money SeenValorQuitado{};
};

// How the further instalments of a repetition fall due.
enum class RepeatKind { AddDays, FixedDay };

// VALOR_CONTA − discount + fine + interest.
qk::Money SettledValue(qk::Money valor, qk::Money desconto, qk::Money multa, qk::Money juros);

// The due dates of `count` instalments after `due`: each `number` days after
// the one before, or on day `number` of each following month (its last day
// when the month is shorter).
std::vector<qk::DateTime> RepeatDueDates(qk::DateTime due, int count, int number, RepeatKind kind);

// The accounts payable and receivable (CONTA): the service routines the
// document writers call, which never commit, and the settlement and
// repetition of the accounts screen, which commit their whole work at once.
class Accounts {
public:
    explicit Accounts(app::TDM& dm);

    // A new open instalment; its ID, or 0 when GenerateId is false.
    int InsertAccount(const NewAccount& a);
    // Rewrites due date and value; nothing when there is no such account.
    void UpdateAccount(const AccountChange& a);
    // Deactivates the account; nothing when there is no such account.
    void DeleteAccount(int id);

    // Appends the new instalment to q and posts it there, written by whoever
    // applies q (a screen that lets the user review it first).
    void AppendTo(db::Query& q, const NewAccount& a);

    // Gives each row InsertAccount left without an ID its ID and applies them.
    void SavePending();

    // Writes the settlement and, when its payment form moves the cash book,
    // the cash entry "Quitação de Conta a ..." in place of any earlier one of
    // the account, under one commit; the new cash entry's ID, or 0. Refuses
    // an account settled or removed since the screen read it.
    int Settle(const Settlement& s);

    // Instalments 2, 3... after instalment 1 of the account `id`, committed
    // together; nothing is written when one fails.
    void RepeatInstalment(int id, int count, int number, RepeatKind kind);

    db::Query QRY;       // the rows inserted, pending until applied
    db::Query QRYEDITA;  // the account being changed
    db::Query QRYAUX;

    std::function<qk::DateTime()> Today = &qk::DateTime::Today;

private:
    void AppendAccount(db::Query& q);
    app::TDM& dm_;
};

}  // namespace qk::operations
