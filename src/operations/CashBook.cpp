/*
 * Keeps the cash book in the CAIXA table: it writes entries, lists a month with its running
 * balance, works out what one month hands to the next, and takes entries out by marking them
 * inactive. All of it runs through the one dataset QRY, which is reopened with new SQL for each
 * job, so a caller must not count on its rows from one call to the next. RegisterEntry leaves the
 * commit to its caller, while AddOpeningEntry and RemoveEntry open a TransactionScope and commit
 * it themselves.
 */
#include "operations/CashBook.h"

#include "app/DM.h"
#include "operations/OperationsCommon.h"
#include "operations/Tables.h"
#include "platform/db/TransactionScope.h"

namespace qk::operations {

qk::DateTime FirstDay(int year, int month) { return qk::DateTime::FromDate(year, month, 1); }

qk::DateTime LastMoment(int year, int month) {
    return qk::DateTime::FromDateTime(year, month, qk::DateTime::DaysInMonth(year, month), 23, 59, 59, 999);
}

// Steps both arguments in place: 2024/3 becomes 2024/2, while 2024/1 reaches month 0 and becomes
// 2023/12.
void PreviousMonth(int& year, int& month) {
    if (--month == 0) {
        month = 12;
        --year;
    }
}

namespace {

// Whatever is not "E" after trimming is booked by MonthLines as a payment.
bool IsEntry(const std::string& es) { return qk::Trim(es) == "E"; }

}  // namespace

CashBook::CashBook(app::TDM& dm) : QRY(dm.CONEXAO, dm.Trans, "QRY", "FormCaixa"), dm_(dm) {
    QRY.AddFields(tables::CAIXA);
    dm.BuildInsertSQL(QRY, "CAIXA");
    dm.BuildUpdateSQL(QRY, "CAIXA", "ID");
}

int CashBook::RegisterEntry(const CashEntry& e) {
    // Opened just to give Append a dataset to work on; no stored entry is wanted here.
    Reopen(QRY, {"SELECT * FROM CAIXA", "WHERE ID = 0"});
    QRY.Append();
    try {
        const int id = dm_.NextId("CAIXA", 1);
        QRY.FieldByName("ID").SetAsInteger(id);
        QRY.FieldByName("ATIVO").SetAsString("S");
        QRY.FieldByName("DATA_CADASTRO").SetAsString(NowText());
        QRY.FieldByName("ES").SetAsString(e.ES);
        if (!e.Obs.empty()) QRY.FieldByName("OBS").SetAsString(e.Obs);
        QRY.FieldByName("DATA_REGISTRO").SetAsDateTime(e.DataRegistro.Date());
        QRY.FieldByName("VALOR_REGISTRO").SetAsFloat(e.Valor.ToDouble());
        // A link of 0 leaves its column unset instead of storing a 0 that points to no row.
        if (e.IdPessoa > 0) QRY.FieldByName("ID_PESSOA").SetAsInteger(e.IdPessoa);
        if (e.IdConta > 0) QRY.FieldByName("ID_CONTA").SetAsInteger(e.IdConta);
        if (e.IdNota > 0) QRY.FieldByName("ID_NOTA").SetAsInteger(e.IdNota);
        if (e.IdPedido > 0) QRY.FieldByName("ID_PEDIDO").SetAsInteger(e.IdPedido);
        QRY.Post();
        QRY.ApplyUpdates();
        QRY.Close();
        return id;
    } catch (...) {
        // The half-made row is dropped before the rethrow, so that it is not still pending in QRY
        // at the next call.
        QRY.CancelUpdates();
        QRY.Close();
        throw;
    }
}

std::vector<CashLine> CashBook::MonthLines(int year, int month) {
    ClosesOnExit closes(QRY);
    Reopen(QRY,
           {"SELECT * FROM CAIXA", "WHERE ATIVO = 'S' ", "AND DATA_REGISTRO BETWEEN :DATAINI AND :DATAFIM",
            "ORDER BY DATA_REGISTRO, ES, ID"},
           {{"DATAINI", FirstDay(year, month)}, {"DATAFIM", LastMoment(year, month)}});
    std::vector<CashLine> lines;
    qk::Money balance;
    for (; !QRY.Eof(); QRY.Next()) {
        CashLine l;
        l.Id = int(QRY.FieldByName("ID").AsInteger());
        l.ES = QRY.FieldByName("ES").AsString();
        l.DataRegistro = QRY.FieldByName("DATA_REGISTRO").AsDateTime();
        l.IdPessoa = int(QRY.FieldByName("ID_PESSOA").AsInteger());
        l.Obs = QRY.FieldByName("OBS").AsString();
        const qk::Money value = AsMoney(QRY.FieldByName("VALOR_REGISTRO").AsFloat());
        if (IsEntry(l.ES)) {
            l.Entrada = value;
            balance += value;
        } else {
            l.Saida = value;
            balance -= value;
        }
        // Receipts of 100 and 50 followed by a payment of 30 give balances of 100, 150 and 120.
        l.Saldo = balance;
        lines.push_back(std::move(l));
    }
    return lines;
}

std::optional<qk::Money> CashBook::PreviousMonthBalance(int year, int month) {
    PreviousMonth(year, month);
    const std::vector<CashLine> lines = MonthLines(year, month);
    // The last line carries the month's final balance; the empty test must come first, as back()
    // needs a line.
    if (lines.empty() || lines.back().Saldo.IsZero()) return std::nullopt;
    return lines.back().Saldo;
}

int CashBook::AddOpeningEntry(int year, int month, qk::Money balance) {
    db::TransactionScope work(dm_.Trans);
    // The sign moves into ES and the amount is stored positive: a balance of -80 becomes an "S"
    // entry of 80.
    const int id = RegisterEntry({.ES = balance.IsNegative() ? "S" : "E",
                                  .Obs = "Saldo do Mês Anterior",
                                  .DataRegistro = FirstDay(year, month),
                                  .Valor = balance.Abs()});
    work.Commit();
    return id;
}

void CashBook::RemoveEntry(int id) {
    db::TransactionScope work(dm_.Trans);
    ClosesOnExit closes(QRY);
    Reopen(QRY, {"SELECT * FROM CAIXA", "WHERE ID = :ID"}, {{"ID", id}});
    // An unknown ID ends here, with nothing changed and nothing committed.
    if (QRY.IsEmpty()) return;
    try {
        QRY.Edit();
        QRY.FieldByName("ATIVO").SetAsString("N");
        QRY.FieldByName("ULTIMA_EDICAO").SetAsString(NowText());
        QRY.Post();
        QRY.ApplyUpdates();
    } catch (...) {
        QRY.CancelUpdates();
        throw;
    }
    work.Commit();
}

}  // namespace qk::operations
