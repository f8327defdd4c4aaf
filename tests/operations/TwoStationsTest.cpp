#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "OperationsFixture.h"
#include "operations/Accounts.h"
#include "operations/FormEstoqueMovimento.h"
#include "operations/Orders.h"
#include "operations/StockMovements.h"
#include <QPushButton>

#include "platform/text/Port.h"
#include "registry/FormEstoqueItem.h"
#include "registry/StockBalance.h"
#include "registry/StockServices.h"
#include "registry/RegistryTesting.h"
#include "support/FirebirdServer.h"

using qk::DateTime;
using qk::Money;

namespace {

// Item 10's balance of this month rebuilt by a station on a thread of its own,
// while the test holds rows at another; Join gives its failure ("" for none).
class RebuildOnThread {
public:
    explicit RebuildOnThread(qk::app::TDM& station) : was_(qk::app::DM) {
        qk::app::DM = &station;
        thread_ = std::thread([this] {
            const DateTime day = DateTime::Today();
            try {
                qk::registry::TFormEstoqueSaldo().RecalculateItemBalance(day.Year(), day.Month(), 10);
                failure_.clear();
            } catch (const std::exception& e) {
                failure_ = e.what();
            }
            done_ = true;
        });
    }
    ~RebuildOnThread() {
        if (thread_.joinable()) Join();
    }
    bool Done() const { return done_; }
    std::string Join() {
        thread_.join();
        qk::app::DM = was_;
        return failure_;
    }

private:
    qk::app::TDM* const was_;
    std::string failure_ = "-";
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Two program folders whose data modules reach one database through a
// Firebird server, as two stations of a shop do: `dm` is the first station,
// `other` the second.
struct TwoStations : qk::test::OperationsFixture {
    qk::test::FirebirdServer server{"masterkey"};
    qk::test::TempDir otherDir;
    std::unique_ptr<qk::app::TDM> other;

    void SetUp() override {
        server.PlaceEmptyDatabase(dir.path());
        OperationsFixture::SetUp();
        ASSERT_NE(dm->CONEXAO.HostName, "");
        other = Station(otherDir);
        ASSERT_TRUE(other->CONEXAO.Connected());
    }

    // A station of its own program folder on the same database; `settings`
    // are more lines of its CONEXAO.ini.
    std::unique_ptr<qk::app::TDM> Station(qk::test::TempDir& folder, const std::string& settings = "") {
        server.WriteStationFolder(folder.path(), dir / "BANCODEDADOS.FDB", settings);
        return std::make_unique<qk::app::TDM>((folder / "qk52").string(), std::vector<std::string>{});
    }

    void TearDown() override {
        other.reset();
        OperationsFixture::TearDown();
    }

    // The screens and engines that read the program's data module work at `station` while it lives.
    struct AtStation {
        qk::app::TDM* was = qk::app::DM;
        explicit AtStation(qk::app::TDM& station) { qk::app::DM = &station; }
        ~AtStation() { qk::app::DM = was; }
    };

    void Recalculate(qk::app::TDM& station, int item = 10) {
        AtStation at(station);
        qk::registry::TFormEstoqueSaldo saldo;
        saldo.RecalculateItemBalance(2025, 3, item);
    }

    // The committed balance of the item this month.
    std::string Balance(int item) {
        const DateTime day = DateTime::Today();
        return Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = " + std::to_string(item) +
                         " AND ANO = " + std::to_string(day.Year()) + " AND MES = " + std::to_string(day.Month()));
    }

    // The movement screen of item 10 as the clerk fills it: an entry of 2 on `day`, saved.
    static qk::ui::ModalResult SaveManualEntry(const DateTime& day) {
        qk::operations::TFormEstoqueMovimento f;
        f.StartManualMovement(10, 1);
        f.QRY.FieldByName("ES").SetAsString("E");
        f.QRY.FieldByName("DATA_MOVIMENTO").SetAsDateTime(day);
        f.QRY.FieldByName("QUANTIDADE").SetAsFloat(2);
        f.QRY.FieldByName("VALOR_UNITARIO").SetAsFloat(1);
        f.QRY.FieldByName("VALOR_TOTAL").SetAsFloat(2);
        return qk::test::RunModal(f, [&] { f.BTNGRAVARClick(); });
    }

    // The other station holds the item's balance rows, uncommitted.
    void HoldBalance(int item) {
        qk::db::Query q(other->CONEXAO, other->Trans, "Q");
        q.SQL.Add("UPDATE ESTOQUE_SALDO SET SALDO = SALDO WHERE ID_ITEM = " + std::to_string(item));
        q.ExecSQL();
    }
};

TEST_F(TwoStations, MovementsOfBothLeaveTheBalanceAtTheSumOfTheActiveOnes) {
    qk::operations::StockMovements a(*dm), b(*other);
    const DateTime day = DateTime::Today();
    a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 10, .DataMovimento = day});
    dm->CommitRetaining();
    Recalculate(*dm);
    const int exit = b.InsertMovement({.ES = "S", .IdItem = 10, .IdUnidade = 1, .Quantidade = 3, .DataMovimento = day});
    other->CommitRetaining();
    Recalculate(*other);
    a.UpdateMovement({.Id = exit, .Quantidade = 4});
    const int dropped = a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 100, .DataMovimento = day});
    dm->CommitRetaining();
    b.DeleteMovement(dropped);
    other->CommitRetaining();
    Recalculate(*other);

    const std::string month = "ANO = " + std::to_string(day.Year()) + " AND MES = " + std::to_string(day.Month());
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month), "1");
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month),
              Committed("SELECT CAST(SUM(CASE ES WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END) AS INTEGER) "
                        "FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S' AND ID_ITEM = 10"));
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month), "6");
}

TEST_F(TwoStations, TwoScreensSettlingOneAccountGiveOneSettlementAndOneCashEntry) {
    Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME, MOVIMENTA_CAIXA_AVISTA) "
         "VALUES (1, '2024-01-01 10:00', 'S', '01', 'DINHEIRO', 'S')");
    qk::operations::Accounts a(*dm), b(*other);
    const int id = a.InsertAccount({.PR = "R", .IdPessoa = 2, .Valor = Money::Parse("100"),
                                    .Vencimento = DateTime::FromDate(2025, 3, 10), .Fatura = "NF 9"});
    dm->CommitRetaining();
    // both screens read the account open
    auto settling = [&](const char* value) {
        return qk::operations::Settlement{.Id = id, .DataQuitado = DateTime::FromDate(2025, 3, 11),
                                          .ValorQuitado = Money::Parse(value), .IdFormaQuitado = 1};
    };
    EXPECT_GT(a.Settle(settling("100")), 0);
    const std::string refused = Failure([&] { b.Settle(settling("90")); });
    EXPECT_NE(refused.find("alterada em outra estação"), std::string::npos) << refused;
    EXPECT_EQ(Committed("SELECT CAST(VALOR_QUITADO AS INTEGER) FROM CONTA WHERE ID = " + std::to_string(id)), "100");
    EXPECT_EQ(Committed("SELECT COUNT(*) || ' ' || CAST(SUM(VALOR_REGISTRO) AS INTEGER) FROM CAIXA WHERE ATIVO = 'S'"),
              "1 100");
}

TEST_F(TwoStations, OrdersTakenAtOnceGetDistinctNumbersAndMoveTheStockOfBoth) {
    Exec("UPDATE ESTOQUE_GRUPO SET MOVIMENTA_PEDIDO = 'S' WHERE ID = 1");
    qk::operations::Orders a(*dm), b(*other);
    auto rebuild = [this](qk::app::TDM& station) {
        return [this, &station](int, int, int) { Recalculate(station); };
    };
    a.RecalculateBalance = rebuild(*dm);
    b.RecalculateBalance = rebuild(*other);
    a.NewOrder(0);
    b.NewOrder(3);  // a purchase order: an entry
    EXPECT_EQ(a.QRYPEDIDO.FieldByName("ID").AsInteger(), b.QRYPEDIDO.FieldByName("ID").AsInteger());
    a.AddItem("A10", Money::Parse("2"));
    b.AddItem("A10", Money::Parse("7"));
    const int first = a.Save(), second = b.Save();
    EXPECT_NE(first, second);
    b.LoadOrder(second);
    b.EditOrder();
    b.QRYPEDIDO_ITEM.Edit();
    b.QRYPEDIDO_ITEM.FieldByName("QUANTIDADE").SetAsFloat(9);
    b.QRYPEDIDO_ITEM.Post();
    b.Save();
    const qk::DateTime day = DateTime::Today();
    const std::string month = "ANO = " + std::to_string(day.Year()) + " AND MES = " + std::to_string(day.Month());
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month),
              Committed("SELECT CAST(SUM(CASE ES WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END) AS INTEGER) "
                        "FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S' AND ID_ITEM = 10"));
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month), "7");
}

}  // namespace

// The other station's rebuild of the same item has added the month's balance
// and not yet committed: this station's rebuild waits on it, meets the row the
// database keeps once, and rebuilds again from it; one row, the movements' sum.
TEST_F(TwoStations, ABalanceRebuiltAtBothStationsAtOnceIsOneRowOfTheMovementsSum) {
    qk::operations::StockMovements a(*dm);
    const DateTime day = DateTime::Today();
    a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 10, .DataMovimento = day});
    a.InsertMovement({.ES = "S", .IdItem = 10, .IdUnidade = 1, .Quantidade = 3, .DataMovimento = day});
    dm->CommitRetaining();
    const std::string month = "ANO = " + std::to_string(day.Year()) + " AND MES = " + std::to_string(day.Month());
    {
        qk::db::Query q(other->CONEXAO, other->Trans, "Q");
        q.SQL.Add("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
                  "VALUES (GEN_ID(GEN_ESTOQUE_SALDO, 1), '2026-12-18 10:00', 'S', 10, " +
                  std::to_string(day.Year()) + ", " + std::to_string(day.Month()) + ", 10, 0)");
        q.ExecSQL();
    }
    RebuildOnThread station(*dm);
    EXPECT_TRUE(qk::test::WaitUntilAnotherRuns(other->CONEXAO, "ESTOQUE_SALDO", [&] { return station.Done(); }));
    other->CommitRetaining();
    EXPECT_EQ(station.Join(), "");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month), "1");
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month), "7");
}

// A rebuild that meets the item's balance another station holds waits on it a
// moment and tries again; held through every attempt, the words say the
// movement is saved and how to rebuild, never a dataset's own.
TEST_F(TwoStations, ARebuildMeetingAnotherStationsBalanceSaysTheMovementIsSaved) {
    const DateTime day = DateTime::Today();
    qk::operations::StockMovements a(*dm);
    a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 10, .DataMovimento = day});
    dm->CommitRetaining();
    Recalculate(*dm);
    qk::test::TempDir thirdDir;
    const auto third = Station(thirdDir, "ESPERA_BLOQUEIO=1\r\n");  // the station's own wait, as short as it goes
    ASSERT_EQ(third->LockTimeoutSeconds, 1);
    HoldBalance(10);
    const auto start = std::chrono::steady_clock::now();
    RebuildOnThread station(*third);
    EXPECT_TRUE(qk::test::WaitUntilAnotherRuns(other->CONEXAO, "ESTOQUE_SALDO", [&] { return station.Done(); }));
    EXPECT_EQ(station.Join(), qk::registry::BalancePending("A10").what());
    const auto waited = std::chrono::steady_clock::now() - start;
    other->RollbackRetaining();
    EXPECT_LT(waited, std::chrono::seconds(qk::registry::kBalanceWaitSeconds + qk::registry::kBalanceLockWaitSeconds + 3));
    EXPECT_EQ(Balance(10), "10");
}

// Another station's movement not yet committed is not waited on: the rebuild
// writes what is committed, and once that movement is committed the record it
// left in its own transaction brings it into the item's next rebuild, whichever
// station makes it (its own station may die before rebuilding).
TEST_F(TwoStations, ARebuildDoesNotWaitForAnotherStationsMovementItsRecordBringsItInLater) {
    const DateTime day = DateTime::Today();
    qk::operations::StockMovements a(*dm), b(*other);
    a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 10, .DataMovimento = day});
    dm->CommitRetaining();
    Recalculate(*dm);
    b.InsertMovement({.ES = "S", .IdItem = 10, .IdUnidade = 1, .Quantidade = 3, .DataMovimento = day});
    const auto start = std::chrono::steady_clock::now();
    Recalculate(*dm);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(qk::registry::kBalanceLockWaitSeconds));
    EXPECT_EQ(Balance(10), "10");
    other->CommitRetaining();
    Recalculate(*dm);
    EXPECT_EQ(Balance(10), "7");
}

// Another station's rebuild of the item holds its current month (the item's
// turn) while this one starts: this one waits for the turn before it reads
// anything, so a movement committed while it waited is in the balance it
// writes, even from a station that never rebuilds after it.
TEST_F(TwoStations, ARebuildWaitingForTheItemsTurnReadsWhatWasCommittedMeanwhile) {
    const DateTime day = DateTime::Today();
    qk::operations::StockMovements a(*dm);
    a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 10, .DataMovimento = day});
    dm->CommitRetaining();
    Recalculate(*dm);
    other->CommitRetaining();  // the other station sees the balance rows made since it started
    {
        qk::db::Query q(other->CONEXAO, other->Trans, "Q");
        q.SQL.Add("UPDATE ESTOQUE_SALDO SET SALDO = SALDO WHERE ID_ITEM = 10 AND ANO = " + std::to_string(day.Year()) +
                  " AND MES = " + std::to_string(day.Month()));
        q.ExecSQL();
    }
    qk::test::TempDir thirdDir;
    const auto third = Station(thirdDir);
    RebuildOnThread station(*third);
    EXPECT_TRUE(qk::test::WaitUntilAnotherRuns(other->CONEXAO, "ESTOQUE_SALDO", [&] { return station.Done(); }));
    a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 3, .DataMovimento = day});
    dm->CommitRetaining();
    other->RollbackRetaining();
    EXPECT_EQ(station.Join(), "");
    EXPECT_EQ(Balance(10), "13");
}

// The movement screen saving or deleting a movement while another station holds
// the item's balance: the movement is saved, the balance named in a warning, and
// the screen goes on as after any save (the single entry closes, the deletion is
// told and the list read again).
TEST_F(TwoStations, TheMovementScreenTellsAHeldBalanceAndGoesOn) {
    const DateTime day = DateTime::Today();
    qk::operations::StockMovements a(*dm);
    const int gone = a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 10, .DataMovimento = day});
    dm->CommitRetaining();
    Recalculate(*dm);
    const std::string pending = qk::registry::BalancePending("A10").what();
    other->CommitRetaining();  // the other station sees the balance row made since it started
    HoldBalance(10);
    AtStation at(*dm);  // the screens are this station's
    EXPECT_EQ(SaveManualEntry(day), qk::ui::ModalResult::Ok);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{pending});
    dialogs.shown.clear();
    qk::operations::TFormEstoqueMovimento g;
    g.BTNBUSCAClick();
    ASSERT_TRUE(g.QRY.Locate("ID", {gone}));
    dialogs.answers = {qk::ui::MsgButton::Yes};
    g.BTNEXCLUSAOClick();
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"Confirma Excluir o Movimento ?", pending, "Movimento Excluído com Sucesso!"}));
    EXPECT_FALSE(g.QRY.Locate("ID", {gone})) << "the list still shows the movement deleted";
    other->RollbackRetaining();
    EXPECT_EQ(Committed("SELECT LIST(CAST(QUANTIDADE AS INTEGER) || ATIVO) FROM ESTOQUE_MOVIMENTO WHERE ID_ITEM = 10"),
              "10N,2S");
    // the next rebuild brings the balance up to date
    Recalculate(*dm);
    EXPECT_EQ(Balance(10), "2");
}

// The product screen's movement while another station is rebuilding the
// item's balance: the movement's save tells it once, the screen's own rebuild
// after it says nothing more, and the screen shows the item again. "Atualizar
// Saldo" then claims no movement saved.
TEST_F(TwoStations, TheProductScreensMovementTellsAHeldBalanceOnceAndShowsTheItem) {
    const DateTime today = DateTime::Today();
    qk::operations::StockMovements a(*dm);
    a.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 10, .DataMovimento = today});
    dm->CommitRetaining();
    Recalculate(*dm);
    // the other station is rebuilding the item: it holds the month recorded to rebuild, not the balances the
    // screen's list reads
    qk::registry::RecordBalanceToRebuild(dm->Trans, 10, today);
    dm->CommitRetaining();
    qk::db::Query hold(other->CONEXAO, other->Trans, "Q");
    hold.SQL.Add("UPDATE ESTOQUE_SALDO_PENDENTE SET MES = MES WHERE ID_ITEM = 10");
    hold.ExecSQL();
    AtStation at(*dm);
    struct TypedMovement final : qk::registry::StockServices {
        DateTime day;
        std::optional<DateTime> ManualMovement(int itemId, int unitId) override {
            EXPECT_EQ(itemId, 10);
            if (SaveManualEntry(day) != qk::ui::ModalResult::Ok) return std::nullopt;
            return day;
        }
    } typed;
    typed.day = today;
    const qk::ScopedPort<qk::registry::StockServices> stock(qk::registry::StockPort, &typed);
    qk::registry::TFormEstoqueItem f;
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {10}));
    dialogs.shown.clear();
    f.FindControl<QPushButton>("BTNMOVIMENTO")->click();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{qk::registry::BalancePending("A10").what()});
    ASSERT_EQ(f.QRY.RecordCount(), 1) << "the screen shows the moved item again";
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), 10);

    ASSERT_FALSE(f.QRYSALDO.IsEmpty());
    dialogs.answers = {qk::ui::MsgButton::Yes};
    EXPECT_EQ(Failure([&] { f.MenuItem1Click(); }),
              "O saldo do item A10 está sendo recalculado ao mesmo tempo em outra estação e não pôde ser atualizado "
              "agora; ele será recalculado no próximo movimento do item, ou use \"Atualizar Saldo\" no cadastro do "
              "produto.");
    other->RollbackRetaining();
    Recalculate(*dm);
    EXPECT_EQ(Balance(10), "12");
}

// An order saved while another station holds the balance of some of its items
// rebuilds every other one, names the held ones in one warning a few seconds
// later, all of them together, whatever the station's own lock wait (30 s
// here), and leaves the order saved and loaded on the screen.
TEST_F(TwoStations, AnOrderRebuildsEveryItemAndNamesTheHeldOnesInOneWarning) {
    Exec("UPDATE ESTOQUE_GRUPO SET MOVIMENTA_PEDIDO = 'S' WHERE ID = 1");
    ASSERT_EQ(dm->LockTimeoutSeconds, qk::app::TDM::kDefaultLockTimeout);
    Recalculate(*dm, 10);
    Recalculate(*dm, 11);
    struct Case {
        std::vector<int> held;
        std::vector<std::string> named;
        const char* a10;
        const char* b11;
    } cases[] = {
        {{10}, {"A10"}, "0", "-3"},
        {{10, 11}, {"A10", "B11"}, "0", "-3"},
        {{}, {}, "-6", "-9"},  // the next save brings the ones named up to date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.size());
        for (int item : c.held) HoldBalance(item);
        dialogs.shown.clear();
        qk::operations::Orders a(*dm);
        a.NewOrder(0);
        a.AddItem("A10", Money::Parse("2"));
        a.AddItem("B11", Money::Parse("3"));
        const auto start = std::chrono::steady_clock::now();
        const int id = a.Save();
        const auto waited = std::chrono::steady_clock::now() - start;
        other->RollbackRetaining();
        // the items share one wait: the second one held is not waited on again
        EXPECT_LT(waited, std::chrono::seconds(qk::registry::kBalanceWaitSeconds + qk::registry::kBalanceLockWaitSeconds + 3));
        if (c.named.empty())
            EXPECT_TRUE(dialogs.Texts().empty());
        else
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{qk::registry::BalancePending(c.named).what()});
        EXPECT_EQ(a.QRYPEDIDO.FieldByName("ID").AsInteger(), id);
        EXPECT_EQ(a.QRYPEDIDO.State(), qk::db::DatasetState::Browse);
        EXPECT_EQ(Committed("SELECT COUNT(*) FROM PEDIDO_ITEM WHERE ID_PEDIDO = " + std::to_string(id)), "2");
        EXPECT_EQ(Balance(10), c.a10);
        EXPECT_EQ(Balance(11), c.b11);
    }
}

namespace {

// Item 10's committed balance of each month from `from`'s to this one, "-" for a month without one.
std::vector<std::string> MonthlyBalances(qk::test::OperationsFixture& f, const DateTime& from) {
    std::vector<std::string> out;
    const DateTime today = DateTime::Today();
    for (DateTime d = DateTime::FromDate(from.Year(), from.Month(), 1);
         d.Year() * 100 + d.Month() <= today.Year() * 100 + today.Month(); d = d.AddMonths(1)) {
        const std::string saldo =
            f.Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND ANO = " +
                        std::to_string(d.Year()) + " AND MES = " + std::to_string(d.Month()));
        out.push_back(saldo.empty() ? "-" : saldo);
    }
    return out;
}

}  // namespace

// A balance told pending is rebuilt by the item's next movement, also when that
// one falls in a later month: the rebuild starts at the pending month, not at
// the stored balance of the month before its own.
TEST_F(TwoStations, ABalanceToldPendingIsRebuiltByTheItemsNextMovementOfALaterMonth) {
    Exec("UPDATE ESTOQUE_GRUPO SET MOVIMENTA_PEDIDO = 'S' WHERE ID = 1");
    const DateTime early = DateTime::Today().AddMonths(-2);
    const DateTime earlyDay = DateTime::FromDate(early.Year(), early.Month(), 10);
    AtStation at(*dm);
    auto buy = [&](const DateTime& day, const char* quantity) {
        qk::operations::Orders a(*dm);
        a.Now = [day] { return day; };
        a.NewOrder(3);  // a purchase order: an entry
        a.AddItem("A10", Money::Parse(quantity));
        a.Save();
    };
    buy(earlyDay, "5");
    EXPECT_EQ(MonthlyBalances(*this, early), (std::vector<std::string>{"5", "5", "5"}));
    EXPECT_TRUE(dialogs.Texts().empty());

    other->CommitRetaining();  // the other station sees the rows made since it started
    HoldBalance(10);
    buy(earlyDay, "2");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{qk::registry::BalancePending("A10").what()});
    other->RollbackRetaining();
    EXPECT_EQ(MonthlyBalances(*this, early), (std::vector<std::string>{"5", "5", "5"})) << "held: left as it was";

    dialogs.shown.clear();
    buy(DateTime::Today(), "1");
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_EQ(MonthlyBalances(*this, early), (std::vector<std::string>{"7", "7", "8"}));
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_SALDO_PENDENTE"), "0") << "every month recorded was covered";
}

// A station stopped between its order's commit and the rebuild of its balances
// leaves them to the item's next rebuild, at whichever station, whatever month
// that one moves.
TEST_F(TwoStations, AMovementCommittedWithoutItsRebuildIsTakenInByTheNextOneAtAnotherStation) {
    Exec("UPDATE ESTOQUE_GRUPO SET MOVIMENTA_PEDIDO = 'S' WHERE ID = 1");
    Recalculate(*dm);  // every month up to this one stored, at 0
    const DateTime early = DateTime::Today().AddMonths(-2);
    {
        qk::operations::Orders a(*dm);
        a.Now = [early] { return DateTime::FromDate(early.Year(), early.Month(), 10); };
        a.RecalculateBalance = nullptr;  // the station stops once the order is committed
        a.NewOrder(0);
        a.AddItem("A10", Money::Parse("2"));
        a.Save();
    }
    EXPECT_EQ(MonthlyBalances(*this, early), (std::vector<std::string>{"0", "0", "0"}));
    AtStation at(*other);
    qk::operations::Orders b(*other);
    b.NewOrder(0);
    b.AddItem("A10", Money::Parse("3"));
    b.Save();
    EXPECT_EQ(MonthlyBalances(*this, early), (std::vector<std::string>{"-2", "-2", "-5"}));
}
