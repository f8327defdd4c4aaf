#include "registry/StockBalance.h"

#include <QCoreApplication>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/db/EngineErrors.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Money.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registry/RegistryCommon.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

// year * 100 + month
int MonthNumber(int year, int month) { return year * 100 + month; }

void StepForward(int& year, int& month) {
    if (++month == 13) {
        month = 1;
        ++year;
    }
}

// Another station rebuilt the same item at once: it held a row this one
// writes, or added the month's row first (refused by the month's key).
bool Conflict(const db::DatabaseError& e) {
    return db::IsConcurrencyConflict(e) || db::IsDuplicateOfKey(e, "MES_ATIVO");
}

qk::Money RoundCost(double cost) { return qk::Money::FromDouble(cost, qk::RoundMode::HalfEven); }

thread_local std::optional<std::chrono::steady_clock::time_point> sharedDeadline;

}  // namespace

MonthBalance BalanceAfterMonth(MonthBalance opening, std::span<const BalanceMovement> month) {
    MonthBalance b = opening;
    for (const BalanceMovement& mv : month) {
        if (!mv.entry) continue;
        if (mv.costed) {
            if (b.quantity > 0)
                b.cost = RoundCost((b.quantity * b.cost.ToDouble() + mv.quantity * mv.price) / (b.quantity + mv.quantity));
            else if (b.cost.IsZero())
                b.cost = RoundCost(mv.price);
        }
        b.quantity += mv.quantity;
    }
    for (const BalanceMovement& mv : month)
        if (!mv.entry) b.quantity -= mv.quantity;
    return b;
}

SharedBalanceDeadline::SharedBalanceDeadline() {
    if (sharedDeadline) return;
    sharedDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(kBalanceWaitSeconds);
    owner_ = true;
}

SharedBalanceDeadline::~SharedBalanceDeadline() {
    if (owner_) sharedDeadline.reset();
}

std::optional<std::chrono::steady_clock::time_point> SharedBalanceDeadline::Current() { return sharedDeadline; }


void RecordBalanceToRebuild(db::Transaction& trans, int itemId, const qk::DateTime& day) {
    if (itemId <= 0 || day.IsEmpty()) return;
    // one for each movement written: prepared once a station
    db::ParsedSql insert = db::ParseParams(
        "INSERT INTO ESTOQUE_SALDO_PENDENTE (ID, ID_ITEM, ANO, MES) VALUES "
        "(GEN_ID(GEN_ESTOQUE_SALDO_PENDENTE, 1), :IDITEM, :ANO, :MES)");
    insert.keepPrepared = true;
    db::ExecuteStatement(trans, insert, {itemId, day.Year(), day.Month()}, nullptr, nullptr);
}

TFormEstoqueSaldo::TFormEstoqueSaldo()
    : trans_(Dm().CONEXAO),
      recorded_(Dm().CONEXAO),
      QRYSALDO(Dm().CONEXAO, trans_, "QRYSALDO", "FormEstoqueSaldo"),
      QRYITENS(Dm().CONEXAO, trans_, "QRYITENS", "FormEstoqueSaldo"),
      QRY(Dm().CONEXAO, trans_, "QRY", "FormEstoqueSaldo") {
    // run on every save: prepared once a station
    for (db::Query* q : {&QRYSALDO, &QRYITENS, &QRY}) q->KeepPrepared = true;
    recorded_.Params = {"isc_tpb_read_committed", "isc_tpb_rec_version", "isc_tpb_read", "isc_tpb_nowait"};
    QRYSALDO.AddFields(tables::ESTOQUE_SALDO, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "ID_ITEM", "ANO", "MES",
                                               "SALDO", "VALOR_CUSTO_MEDIO", "ID_USUARIO"});
    Dm().BuildInsertSQL(QRYSALDO, "ESTOQUE_SALDO");
    Dm().BuildUpdateSQL(QRYSALDO, "ESTOQUE_SALDO", "ID");
}

void TFormEstoqueSaldo::OpenMonth(int year, int month, int itemId) {
    app::TDM& dm = Dm();
    Reopen(QRYSALDO,
           {"SELECT * FROM ESTOQUE_SALDO", "WHERE ID_ITEM = :IDITEM", "AND ANO = :ANO", "AND MES = :MES", "ORDER BY ID",
            "WITH LOCK"},
           {{"IDITEM", itemId}, {"ANO", year}, {"MES", month}});
    if (!QRYSALDO.IsEmpty()) return;
    QRYSALDO.Append();
    QRYSALDO.FieldByName("ID").SetAsInteger(dm.NextId("ESTOQUE_SALDO", 1));
    QRYSALDO.FieldByName("ATIVO").SetAsString("S");
    QRYSALDO.FieldByName("DATA_CADASTRO").SetAsString(NowText());
    QRYSALDO.FieldByName("ID_USUARIO").SetValue(dm.QRYUSUARIO.Active() && !dm.QRYUSUARIO.IsEmpty()
                                                    ? dm.QRYUSUARIO.FieldByName("ID").GetValue()
                                                    : db::Value());
    QRYSALDO.FieldByName("ID_ITEM").SetAsInteger(itemId);
    QRYSALDO.FieldByName("ANO").SetAsInteger(year);
    QRYSALDO.FieldByName("MES").SetAsInteger(month);
    QRYSALDO.FieldByName("SALDO").SetAsFloat(0);
    QRYSALDO.FieldByName("VALOR_CUSTO_MEDIO").SetAsFloat(0);
}

void TFormEstoqueSaldo::Rebuild(int year, int month, int itemId, const std::string& code) {
    const qk::DateTime today = Today();
    const int current = MonthNumber(today.Year(), today.Month());
    if (MonthNumber(year, month) > current) return;  // no month to write

    try {
        db::TransactionScope work(trans_);
        // closed before the undo, its cached rows with it, whichever statement failed
        ClosesOnExit closesBalance(QRYSALDO);

        // The rebuilds of one item take their turn on its current month's row,
        // made here when missing (written last, in this same commit): one that
        // has it reads the movements and months with no other writing them, so
        // it waits in this one place, and never writes its months over those
        // of a rebuild that began after it.
        OpenMonth(today.Year(), today.Month(), itemId);
        if (QRYSALDO.State() == db::DatasetState::Insert) {
            QRYSALDO.Post();
            QRYSALDO.ApplyUpdates();
        }

        // A month recorded to rebuild before this one, its rebuild refused or
        // never run, is where this one starts; the records it covers go with its
        // commit, and only those: one recorded meanwhile waits for the next.
        std::vector<int64_t> covered;
        {
            db::Query recorded(Dm().CONEXAO, recorded_, "QRYPENDENTE", "FormEstoqueSaldo");
            recorded.KeepPrepared = true;
            Reopen(recorded, {"SELECT ID, ANO, MES", "FROM ESTOQUE_SALDO_PENDENTE", "WHERE ID_ITEM = :IDITEM"},
                   {{"IDITEM", itemId}});
            for (; !recorded.Eof(); recorded.Next()) {
                const int y = int(recorded.FieldByName("ANO").AsInteger());
                const int m = int(recorded.FieldByName("MES").AsInteger());
                if (MonthNumber(y, m) > current) continue;  // a month to come: a rebuild then covers it
                covered.push_back(recorded.FieldByName("ID").AsInteger());
                if (MonthNumber(y, m) < MonthNumber(year, month)) {
                    year = y;
                    month = m;
                }
            }
        }

        // The opening: the latest month stored before the start.
        MonthBalance balance;
        {
            ClosesOnExit closes(QRY);
            Reopen(QRY,
                   {"SELECT FIRST 1 SALDO, VALOR_CUSTO_MEDIO", "FROM ESTOQUE_SALDO", "WHERE ID_ITEM = :IDITEM",
                    "AND (ANO < :ANO OR (ANO = :ANO AND MES < :MES))", "ORDER BY ANO DESC, MES DESC, ID"},
                   {{"IDITEM", itemId}, {"ANO", year}, {"MES", month}});
            if (!QRY.IsEmpty())
                balance = {QRY.FieldByName("SALDO").AsFloat(), RoundCost(QRY.FieldByName("VALOR_CUSTO_MEDIO").AsFloat())};
        }

        // Every month's movements in one read, by month, in their days' order.
        std::map<int, std::vector<BalanceMovement>> moves;
        {
            ClosesOnExit closes(QRY);
            Reopen(QRY,
                   {"SELECT M.ES, M.QUANTIDADE, M.VALOR_UNITARIO, M.DATA_MOVIMENTO, M.CFOP", "FROM ESTOQUE_MOVIMENTO M",
                    "WHERE M.DATA_MOVIMENTO BETWEEN :DATAINI AND :DATAFIM", "AND M.ID_ITEM = :IDITEM",
                    "AND M.ES IN ('E', 'S')", "AND M.ATIVO = 'S'", "ORDER BY M.DATA_MOVIMENTO, M.ID"},
                   {{"DATAINI", qk::DateTime::FromDate(year, month, 1)},
                    {"DATAFIM", qk::DateTime::FromDate(today.Year(), today.Month(),
                                                       qk::DateTime::DaysInMonth(today.Year(), today.Month()))},
                    {"IDITEM", itemId}});
            for (; !QRY.Eof(); QRY.Next()) {
                const qk::DateTime day = QRY.FieldByName("DATA_MOVIMENTO").AsDateTime();
                const bool entry = QRY.FieldByName("ES").AsString() == "E";
                moves[MonthNumber(day.Year(), day.Month())].push_back(
                    {entry, entry && !QRY.FieldByName("CFOP").AsString().empty(),
                     QRY.FieldByName("QUANTIDADE").AsFloat(), QRY.FieldByName("VALOR_UNITARIO").AsFloat()});
            }
        }

        for (int y = year, m = month; MonthNumber(y, m) <= current; StepForward(y, m)) {
            balance = BalanceAfterMonth(balance, moves[MonthNumber(y, m)]);
            OpenMonth(y, m, itemId);
            if (QRYSALDO.State() != db::DatasetState::Insert) {
                QRYSALDO.First();
                QRYSALDO.Edit();
            }
            QRYSALDO.FieldByName("SALDO").SetAsFloat(balance.quantity);
            QRYSALDO.FieldByName("VALOR_CUSTO_MEDIO").SetAsFloat(balance.cost.ToDouble());
            QRYSALDO.Post();
            QRYSALDO.ApplyUpdates();
        }
        for (const int64_t id : covered)
            db::ExecuteStatement(trans_, db::ParseParams("DELETE FROM ESTOQUE_SALDO_PENDENTE WHERE ID = :ID"), {id},
                                 nullptr, nullptr);
        work.Commit();
    } catch (const db::DatabaseError& e) {
        if (Conflict(e)) throw;
        throw std::runtime_error("Erro ao Atualizar Item " + code + "\r\n" + "Erro:" + "\r\n" + e.what());
    } catch (const std::exception& e) {
        throw std::runtime_error("Erro ao Atualizar Item " + code + "\r\n" + "Erro:" + "\r\n" + e.what());
    }
}

void TFormEstoqueSaldo::RecalculateItemBalance(int year, int month, int itemId) {
    bool read = false;
    std::optional<std::string> code;  // none: its group is inactive, or it is gone
    // Another station rebuilding the same item waits on the rows this one
    // writes, or this one on its, and so does a read of a movement it has not
    // committed yet: the one that waited rebuilds again from what the other
    // committed, which holds every movement saved so far.
    const auto deadline = SharedBalanceDeadline::Current().value_or(std::chrono::steady_clock::now() +
                                                                    std::chrono::seconds(kBalanceWaitSeconds));
    try {
        db::RetryingConflictsUntil(
            deadline,
            [&] {
                // each attempt a transaction of its own, so that one begun past the deadline does not wait
                trans_.Rollback();
                // another station's movement not yet committed is read as it was: its
                // record brings it into the rebuild after its commit, so no wait for it
                trans_.Params = {"isc_tpb_read_committed", "isc_tpb_rec_version"};
                if (std::chrono::steady_clock::now() < deadline) {
                    trans_.Params.push_back("isc_tpb_wait");
                    trans_.Params.push_back("isc_tpb_lock_timeout=" + std::to_string(kBalanceLockWaitSeconds));
                } else {
                    trans_.Params.push_back("isc_tpb_nowait");
                }
                if (!read) {
                    ClosesOnExit closesItem(QRYITENS);
                    Reopen(QRYITENS,
                           {"SELECT I.ID, I.CODIGO_PRODUTO", "FROM ESTOQUE_ITEM I",
                            "JOIN ESTOQUE_GRUPO G ON (G.ID = I.ID_GRUPO)", "WHERE G.ATIVO = 'S' ", "AND I.ID = :ID"},
                           {{"ID", itemId}});
                    if (!QRYITENS.IsEmpty()) code = QRYITENS.FieldByName("CODIGO_PRODUTO").AsString();
                    read = true;
                    if (code && QCoreApplication::instance()) QCoreApplication::processEvents();
                }
                if (code) Rebuild(year, month, itemId, *code);
            },
            Conflict);
    } catch (const db::DatabaseError& e) {
        if (!Conflict(e)) throw;
        // its code unread, the item is named by its number
        throw BalancePending(code.value_or(std::to_string(itemId)));
    }
}

namespace {

std::string BalancePendingText(const std::vector<std::string>& codes, bool saved) {
    if (codes.size() < 2)
        return (saved ? "O movimento foi gravado. " : "") + std::string("O saldo do item ") +
               (codes.empty() ? std::string() : codes.front()) +
               " está sendo recalculado ao mesmo tempo em outra estação e não pôde ser atualizado agora; "
               "ele será recalculado no próximo movimento do item, ou use \"Atualizar Saldo\" no "
               "cadastro do produto.";
    const std::vector<std::string> first(codes.begin(), codes.end() - 1);
    return (saved ? "Os movimentos foram gravados. " : "") + std::string("Os saldos dos itens ") +
           qk::Join(first, ", ") + " e " + codes.back() +
           " estão sendo recalculados ao mesmo tempo em outra estação e não puderam ser atualizados agora; "
           "serão recalculados no próximo movimento de cada item, ou use \"Atualizar Saldo\" no "
           "cadastro de cada produto.";
}

}  // namespace

BalancePending::BalancePending(const std::string& code, bool movementsSaved)
    : BalancePending(std::vector<std::string>{code}, movementsSaved) {}

BalancePending::BalancePending(std::vector<std::string> codes, bool movementsSaved)
    : std::runtime_error(BalancePendingText(codes, movementsSaved)), codes_(std::move(codes)) {}

void MovedItems::Add(int itemId, const qk::DateTime& day) {
    if (itemId <= 0 || day.IsEmpty()) return;
    auto [it, added] = from_.emplace(itemId, day);
    if (!added && day < it->second) it->second = day;
}

void MovedItems::RecordToRebuild(db::Transaction& trans) const {
    for (const auto& [item, day] : from_) RecordBalanceToRebuild(trans, item, day);
}

void MovedItems::RecalculateBalances(const std::function<void(int year, int month, int itemId)>& rebuild,
                                     bool movementsSaved) const {
    const SharedBalanceDeadline oneWait;
    std::vector<std::string> pending;
    std::exception_ptr failure;  // the first other one, raised once every item was tried
    for (const auto& [item, day] : from_) {
        try {
            if (rebuild)
                rebuild(day.Year(), day.Month(), item);
            else
                TFormEstoqueSaldo().RecalculateItemBalance(day.Year(), day.Month(), item);
        } catch (const BalancePending& e) {
            pending.insert(pending.end(), e.Codes().begin(), e.Codes().end());
        } catch (const std::exception&) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (!pending.empty()) ui::ShowWarning(BalancePending(std::move(pending), movementsSaved).what());
    if (failure) std::rethrow_exception(failure);
}

}  // namespace qk::registry
