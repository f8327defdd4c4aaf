#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "OperationsFixture.h"
#include "operations/Accounts.h"
#include "operations/Orders.h"
#include "operations/StockMovements.h"
#include "platform/zip/Zip.h"
#include "registry/FormEstoqueSaldo.h"
#include "support/FirebirdServer.h"

using qk::DateTime;
using qk::Money;

namespace {

namespace fs = std::filesystem;

// Two program folders whose data modules reach one database through a
// Firebird server, as two stations of a shop do: `dm` is the first station,
// `other` the second.
struct TwoStations : qk::test::OperationsFixture {
    qk::test::FirebirdServer server{"masterkey"};
    qk::test::TempDir otherDir;
    std::unique_ptr<qk::app::TDM> other;

    void SetUp() override {
        qk::UnzipAll(qk::test::ProgramDir() / "BD_VAZIO.ZIP", dir.path(), qk::kNoUnpackLimits);
        fs::rename(dir / "BD_VAZIO.FDB", dir / "BANCODEDADOS.FDB");
        qk::test::WriteFile(dir / "CONEXAO.ini", "[CONEXAO]\r\nHOST=" + server.Host() + "\r\n");
        OperationsFixture::SetUp();
        ASSERT_NE(dm->CONEXAO.HostName, "");
        qk::test::WriteFile(otherDir / "Instalacao.ini", "[INSTALACAO]\r\nSENHA_BD_PADRAO=masterkey\r\n");
        qk::test::WriteFile(otherDir / "CONEXAO.ini", "[CONEXAO]\r\nHOST=" + server.Host() + "\r\nBASE=" +
                                                          (dir / "BANCODEDADOS.FDB").string() + "\r\n");
        other = std::make_unique<qk::app::TDM>((otherDir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(other->CONEXAO.Connected());
    }

    void TearDown() override {
        other.reset();
        OperationsFixture::TearDown();
    }

    void Recalculate(qk::app::TDM& station) {
        qk::app::TDM* const was = qk::app::DM;
        qk::app::DM = &station;
        qk::registry::TFormEstoqueSaldo saldo;
        saldo.RecalculateItemBalance(2025, 3, 10);
        qk::app::DM = was;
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
    std::string failure = "-";
    std::atomic<bool> done{false};
    qk::app::TDM* const was = qk::app::DM;
    qk::app::DM = dm.get();  // the rebuild is this station's
    std::thread station([&] {
        try {
            qk::registry::TFormEstoqueSaldo().RecalculateItemBalance(day.Year(), day.Month(), 10);
            failure.clear();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        done = true;
    });
    EXPECT_TRUE(qk::test::WaitUntilAnotherRuns(other->CONEXAO, "ESTOQUE_SALDO", [&] { return done.load(); }));
    other->CommitRetaining();
    station.join();
    qk::app::DM = was;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month), "1");
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND " + month), "7");
}
