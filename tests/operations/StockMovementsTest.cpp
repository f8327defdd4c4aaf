/*
 * Exercises StockMovements against the fixture's database: inserting, changing and deactivating
 * stock movements, at once or held in a cache until ApplyPending. Writing and committing are
 * separate steps, and the commit or rollback belongs to the caller. The tests tell them apart by
 * reading twice: Scalar sees the rows written in the open transaction, Committed only those
 * already committed.
 */
#include <gtest/gtest.h>

#include "OperationsFixture.h"
#include "operations/StockMovements.h"

using qk::DateTime;
using qk::operations::MovementChange;
using qk::operations::NewMovement;
using qk::operations::StockMovements;

namespace {

struct StockMovementsTest : qk::test::OperationsFixture {
    // Joins the columns into one string in a fixed order, with ATIVO first, which the deletion
    // test relies on. The casts fix four decimals. In SQL a null operand makes the whole
    // concatenation null, so a column left unset spoils the entire string.
    std::string Row(int id) {
        return Scalar("SELECT ATIVO || ' ' || ES || ' ' || ID_ITEM || ' ' || ID_UNIDADE || ' ' || "
                      "CAST(QUANTIDADE AS NUMERIC(18,4)) || ' ' || CAST(VALOR_UNITARIO AS NUMERIC(18,4)) || ' ' || "
                      "CAST(VALOR_TOTAL AS NUMERIC(18,4)) || ' ' || DATA_MOVIMENTO FROM ESTOQUE_MOVIMENTO WHERE ID = " +
                      std::to_string(id));
    }
};

TEST_F(StockMovementsTest, InsertWritesTheMovementOfTheDocumentDateAndNeverCommits) {
    StockMovements moves(*dm);
    moves.Today = [] { return DateTime::FromDate(2025, 3, 20); };
    // The time of day is dropped and only the date is stored. The total is worked out from the
    // other two values and keeps four decimals: 3 x 3.3333 = 9.9999.
    const int a = moves.InsertMovement({.Apply = true, .ES = "S", .IdItem = 10, .IdUnidade = 1, .Quantidade = 3,
                                        .ValorUnitario = 3.3333, .DataMovimento = DateTime::FromDateTime(2025, 2, 27, 18, 5, 0)});
    const int b = moves.InsertMovement({.Apply = true, .ES = "E", .IdItem = 11, .IdUnidade = 2, .Quantidade = 0.5,
                                        .ValorUnitario = 10});
    EXPECT_GT(b, a);
    EXPECT_EQ(Row(a), "S S 10 1 3.0000 3.3333 9.9999 2025-02-27");
    EXPECT_EQ(Row(b), "S E 11 2 0.5000 10.0000 5.0000 2025-03-20");  // no document date: today
    EXPECT_EQ(Scalar("SELECT CAST(FATOR_MULTIPLICA AS INTEGER) || ' ' || NUM_ITEM || ' ' || ID_USUARIO || ' ' || "
                     "CAST(ICMS_VALOR AS NUMERIC(9,2)) || ' ' || COALESCE(NFE_CHAVE, '-') FROM ESTOQUE_MOVIMENTO "
                     "WHERE ID = " + std::to_string(a)),
              "1 0 1 0.00 -");
    // Both rows are written, yet nothing is visible outside the transaction until the caller
    // commits.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "0");
    dm->CommitRetaining();
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "2");
}

TEST_F(StockMovementsTest, WithoutApplyTheRowsWaitInTheCacheAndSurviveAChangeOfAnother) {
    StockMovements moves(*dm);
    const int kept = moves.InsertMovement({.Apply = true, .ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 5});
    // The id is given out at once, although the row reaches the database only with ApplyPending.
    const int a = moves.InsertMovement({.Apply = false, .ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 1});
    const int b = moves.InsertMovement({.Apply = false, .ES = "E", .IdItem = 11, .IdUnidade = 1, .Quantidade = 2});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "1");
    // Changing an applied movement must neither drop the two waiting rows nor lose its own change,
    // so all three are checked after ApplyPending.
    moves.UpdateMovement({.Id = kept, .Quantidade = 4});
    moves.ApplyPending();
    EXPECT_EQ(Scalar("SELECT LIST(ID || '=' || CAST(QUANTIDADE AS INTEGER), ' ') FROM (SELECT ID, QUANTIDADE FROM "
                     "ESTOQUE_MOVIMENTO ORDER BY ID)"),
              std::to_string(kept) + "=4 " + std::to_string(a) + "=1 " + std::to_string(b) + "=2");
    {
        // Rows still waiting when their object is destroyed are discarded, so the count stays at
        // 3.
        StockMovements lost(*dm);
        lost.InsertMovement({.Apply = false, .ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 1});
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "3");
}

TEST_F(StockMovementsTest, UpdateRewritesItemUnitAndDirectionAndNamesWhatTheMovementCountedFor) {
    StockMovements moves(*dm);
    // Apply is left out here and the row can be read back straight away: writing at once is the
    // default.
    const int id = moves.InsertMovement({.ES = "S", .IdItem = 10, .IdUnidade = 1, .Quantidade = 2, .ValorUnitario = 7,
                                         .DataMovimento = DateTime::FromDate(2025, 1, 31)});
    // The result holds the values from before the change. A caller needs them to know which item
    // and month the movement used to count for.
    const auto before = moves.UpdateMovement(
        {.Id = id, .Quantidade = 1.5, .ValorUnitario = 4.1, .ES = "E", .IdItem = 11, .IdUnidade = 2});
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->IdItem, 10);
    EXPECT_EQ(before->DataMovimento, DateTime::FromDate(2025, 1, 31));
    // No date was given, so the old one stays, while the total follows the new values: 1.5 x 4.1 =
    // 6.15.
    EXPECT_EQ(Row(id), "S E 11 2 1.5000 4.1000 6.1500 2025-01-31");
    EXPECT_NE(Scalar("SELECT ULTIMA_EDICAO FROM ESTOQUE_MOVIMENTO WHERE ID = " + std::to_string(id)), "");

    // a new document date moves the movement to its month
    moves.UpdateMovement({.Id = id, .Quantidade = 1.5, .ValorUnitario = 4.1, .DataMovimento = DateTime::FromDate(2025, 2, 1)});
    // Direction, item and unit were left out of this change and keep their values.
    EXPECT_EQ(Row(id), "S E 11 2 1.5000 4.1000 6.1500 2025-02-01");
}

TEST_F(StockMovementsTest, DeleteOnlyDeactivatesAndUnknownIdsChangeNothing) {
    StockMovements moves(*dm);
    const int id = moves.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 2, .ValorUnitario = 1});
    const std::string written = Row(id);
    // Zero, a negative id and one beyond the last are all answered with an empty result, not an
    // exception.
    for (int unknown : {0, -1, id + 1000}) {
        EXPECT_FALSE(moves.UpdateMovement({.Id = unknown, .Quantidade = 9}).has_value());
        EXPECT_FALSE(moves.DeleteMovement(unknown).has_value());
    }
    EXPECT_EQ(Row(id), written);
    ASSERT_TRUE(moves.DeleteMovement(id).has_value());
    // Only the first character, ATIVO, turns from S to N; quantity, values and date stay in the
    // row.
    EXPECT_EQ(Row(id), "N" + written.substr(1));
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "0");
}

TEST_F(StockMovementsTest, AFailedApplyRaisesAndLeavesTheCallerToRollBack) {
    StockMovements moves(*dm);
    // no such item: the database refuses the reference
    EXPECT_NE(Failure([&] { moves.InsertMovement({.ES = "E", .IdItem = 999, .IdUnidade = 1, .Quantidade = 1}); }), "");
    // After a failed write the caller has to roll back before going on. The same object is then
    // used again, so the refused row must not linger in its cache: the final count is 1.
    dm->RollbackRetaining();
    const int id = moves.InsertMovement({.ES = "E", .IdItem = 10, .IdUnidade = 1, .Quantidade = 1});
    EXPECT_GT(id, 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "1");
}

}  // namespace
