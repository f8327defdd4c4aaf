/*
 * Checks how an item's monthly quantity and average cost are worked out, first as plain arithmetic
 * and then through the form that stores a balance row for a month. The database tests set up
 * earlier balances with Stored and movements with Move, call Recalculate, and compare the stored
 * rows as text. A rebuild runs from the month asked for up to the current one, which the fixture
 * fixes at March 2025. The last test replaces the rebuild with a callback, to see which items are
 * tried and how their failures are reported.
 */
#include <gtest/gtest.h>

#include "MasterDataFixture.h"
#include "platform/text/Format.h"
#include "registry/StockBalance.h"

using qk::registry::TFormEstoqueSaldo;

namespace {

struct BalanceFixture : qk::test::MasterDataFixture {
    // Keeps counting through a test, so movement ids stay distinct even when a loop empties the
    // table between cases.
    int nextMove = 1;

    void SetUp() override {
        MasterDataFixture::SetUp();
        AddItem(10, "A10", "ITEM A");
        // Rows the tests store by hand take small ids; new ones come after them.
        Exec("SET GENERATOR GEN_ESTOQUE_SALDO TO 100");
    }

    // A stock movement of item 10 on the day "yyyy-mm-dd".
    void Move(const char* es, const std::string& day, double qty, double value, const std::string& cfop = "5102",
              const char* ativo = "S") {
        // One quantity and one unit value fill several columns each, so the stock, commercial and
        // taxable figures of a movement always agree.
        const std::string q = qk::FormatDecimal(qty, 4), v = qk::FormatDecimal(value, 4);
        // Every money and rate column of the movement, all zero here.
        static const char* const zeroColumns[] = {
            "VALOR_COM_TOTAL", "VALOR_FRETE", "VALOR_OUTRO", "VALOR_DESCONTO", "ICMSSN_ALIQUOTA_CREDITO",
            "ICMSSN_VALOR_CREDITO", "ICMS_ALIQUOTA", "ICMS_PERC_REDUC_BC", "ICMS_PERC_DIFERIDO",
            "ICMS_VALOR_DIFERIDO", "ICMS_VALOR_BASE", "ICMS_VALOR", "ICMS_VALOR_DESON", "ICMSEFET_ALIQUOTA",
            "ICMSEFET_PERC_REDUC_BC", "ICMSEFET_VALOR_BASE", "ICMSEFET_VALOR", "ICMSST_PERC_MVA",
            "ICMSST_PERC_REDUC_BC", "ICMSST_ALIQUOTA", "ICMSST_VALOR_BASE", "ICMSST_VALOR", "ICMSSTRET_VALOR_BASE",
            "ICMSSTRET_ALIQUOTA_SUPORTADA", "ICMSSTRET_VALOR_SUBSTITUTO", "ICMSSTRET_VALOR",
            "ICMSSTRET_VALOR_BASE_UFDEST", "ICMSSTRET_VALOR_UFDEST", "FCP_ALIQUOTA", "FCP_VALOR_BASE", "FCP_VALOR",
            "FCPST_ALIQUOTA", "FCPST_VALOR_BASE", "FCPST_VALOR", "FCPSTRET_ALIQUOTA", "FCPSTRET_VALOR_BASE",
            "FCPSTRET_VALOR", "ICMSUFDEST_VALOR_BASE", "ICMSUFDEST_ALIQUOTA", "ICMSUFDEST_VALOR",
            "ICMSUFDEST_ALIQUOTA_INTER", "FCPUFDEST_VALOR_BASE", "FCPUFDEST_ALIQUOTA", "FCPUFDEST_VALOR",
            "PIS_ALIQUOTA", "PIS_VALOR_BASE", "PIS_QUANTIDADE", "PIS_VALOR", "COFINS_ALIQUOTA",
            "COFINS_VALOR_BASE", "COFINS_QUANTIDADE", "COFINS_VALOR", "IPI_ALIQUOTA", "IPI_QUANTIDADE",
            "IPI_VALOR_BASE", "IPI_VALOR_UNITARIO", "IPI_VALOR"};
        // Names and zeros are built in the same loop, so their counts match; another zero column
        // needs only its name in the list above.
        std::string columns, zeros;
        for (const char* c : zeroColumns) {
            columns += std::string(", ") + c;
            zeros += ", 0";
        }
        // An empty cfop is stored as NULL, which marks an entry that must not change the cost.
        // VALOR_TOTAL is 0, so the expected costs can come only from the unit values.
        Exec("INSERT INTO ESTOQUE_MOVIMENTO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ID_UNIDADE, ES, DATA_MOVIMENTO, "
             "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, FATOR_MULTIPLICA, NUM_ITEM, ID_USUARIO, CFOP, QUANTIDADE_COM, "
             "QUANTIDADE_TRIB, VALOR_COM_UNITARIO, VALOR_TRIB_UNITARIO" +
             columns + ") VALUES (" +
             std::to_string(nextMove++) + ", '2025-01-01 10:00', '" + ativo + "', 10, 1, '" + es + "', '" + day +
             "', " + q + ", " + v + ", 0, 1, 1, 1, " + (cfop.empty() ? "NULL" : "'" + cfop + "'") + ", " + q +
             ", " + q + ", " + v + ", " + v + zeros + ")");
    }

    // The test picks the id itself. It has to stay clear of the ids the generator gives to new
    // rows, except where a clash is wanted.
    void Stored(int year, int month, double saldo, double cost, int id) {
        Exec("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO, "
             "ID_USUARIO) VALUES (" +
             std::to_string(id) + ", '2024-01-01 10:00', 'S', 10, " + std::to_string(year) + ", " +
             std::to_string(month) + ", " + qk::FormatDecimal(saldo, 4) + ", " + qk::FormatDecimal(cost, 4) + ", 1)");
    }

    // "yyyymm saldo cost" of every row of item 10, in month order.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        // Reads in the data module's own transaction, unlike Scalar, which opens another.
        qk::db::Query q(dm->CONEXAO, dm->Trans, "Q");
        q.SQL.Add("SELECT ANO, MES, SALDO, VALOR_CUSTO_MEDIO, ID_USUARIO FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 "
                  "ORDER BY ANO, MES, ID");
        q.Open();
        for (; !q.Eof(); q.Next())
            out.push_back(std::to_string(q.Fields(0).AsInteger() * 100 + q.Fields(1).AsInteger()) + " " +
                          qk::FormatFloat("0.####", q.Fields(2).AsFloat()) + " " +
                          qk::FormatFloat("0.0000", q.Fields(3).AsFloat()));
        return out;
    }

    void Recalculate(int year, int month) {
        TFormEstoqueSaldo saldo;
        // Must be set before the call: it decides the last month rebuilt, and with the real date
        // the number of rows would grow as months pass.
        saldo.Today = [] { return qk::DateTime::FromDate(2025, 3, 15); };
        saldo.RecalculateItemBalance(year, month, 10);
    }
};

// The month's arithmetic alone: the quantity and average cost (in ten-thousandths) it ends with.
TEST(BalanceAfterMonth, EntriesAverageTheCostAndExitsOnlyLowerTheQuantity) {
    using qk::registry::BalanceMovement;
    using qk::registry::MonthBalance;
    // The costed flag is false for an entry without CFOP: it adds quantity but leaves the cost
    // alone.
    const auto in = [](double q, double price, bool costed = true) { return BalanceMovement{true, costed, q, price}; };
    // The price is 0 because an exit is not expected to touch the cost.
    const auto out = [](double q) { return BalanceMovement{false, false, q, 0}; };
    struct Case {
        const char* what;
        double quantity;
        int64_t cost;  // ten-thousandths
        // Entries are averaged one after another: 10 at 2 and 10 at 4 make 20 at 3, then 20 at 1
        // make 40 at (60 + 20) / 40 = 2.
        std::vector<BalanceMovement> month;
        // Not held at zero: 10 less 4 less 16 ends at -10.
        double endQuantity;
        // Starting from -4, an entry of 10 at 3 is not averaged. The cost stays at 2 if it was
        // known and becomes 3 if it was 0.
        int64_t endCost;
    } cases[] = {
        {"nothing moved", 7, 20000, {}, 7, 20000},
        {"the first costed entry gives the cost", 0, 0, {in(10, 2.5)}, 10, 25000},
        {"a costed entry averages with what is on hand", 10, 20000, {in(10, 3)}, 20, 25000},
        {"entries average in their order", 0, 0, {in(10, 2), in(10, 4), in(20, 1)}, 40, 20000},
        {"an entry without CFOP keeps the cost", 10, 20000, {in(10, 9, false)}, 20, 20000},
        {"exits come after the entries, whatever their days", 10, 20000, {out(10), in(10, 3)}, 10, 25000},
        {"an exit never changes the cost", 10, 20000, {out(4), out(16)}, -10, 20000},
        {"a negative balance keeps a cost already known", -4, 20000, {in(10, 3)}, 6, 20000},
        {"a negative balance takes the price when no cost is known", -4, 0, {in(10, 3)}, 6, 30000},
        {"the average keeps four places", 3, 10000, {in(3, 1.0002)}, 6, 10001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MonthBalance end = qk::registry::BalanceAfterMonth(
            {c.quantity, qk::Money::FromDouble(c.cost / 10000.0)}, c.month);
        EXPECT_DOUBLE_EQ(end.quantity, c.endQuantity);
        // The raw value is a whole number of ten-thousandths, so costs are compared exactly: 2.5
        // is 25000.
        EXPECT_EQ(end.cost.Raw(), c.endCost);
    }
}

TEST_F(BalanceFixture, EntriesAverageTheCostAndExitsOnlyLowerTheBalance) {
    Stored(2025, 2, 10, 2, 1);
    // 10 at 2 with 10 at 3 gives 50 / 20 = 2.5.
    Move("E", "2025-03-05", 10, 3);
    // Leaves 15 of the 20, and its price of 9 has no effect on the cost. The day is later than the
    // fixed 15 March, yet the movement counts, as the month is taken whole.
    Move("S", "2025-03-20", 5, 9);
    Recalculate(2025, 3);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"202502 10 2,0000", "202503 15 2,5000"}));
    EXPECT_EQ(Scalar("SELECT ID_USUARIO FROM ESTOQUE_SALDO WHERE ANO = 2025 AND MES = 3"), "1");
}

TEST_F(BalanceFixture, TheCostRulesOfEachEntry) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the lambdas need no capture.
        std::function<void(BalanceFixture&)> setup;
        // Only the last row is compared with this, because some cases also store a February row.
        std::string march;
    } cases[] = {
        {"no rows: the first entry's value becomes the cost",
         [](BalanceFixture& f) { f.Move("E", "2025-03-02", 10, 2.5); }, "202503 10 2,5000"},
        {"an entry without CFOP keeps the cost",
         [](BalanceFixture& f) {
             f.Stored(2025, 2, 10, 2, 1);
             // Averaged in, this entry would make the cost 5.5; without a CFOP it only raises the
             // quantity to 20.
             f.Move("E", "2025-03-02", 10, 9, "");
         },
         "202503 20 2,0000"},
        {"a negative balance keeps a cost already known",
         [](BalanceFixture& f) {
             // A plain average would give (-8 + 30) / 6, about 3.67, which is no real cost, so the
             // known 2 is kept.
             f.Stored(2025, 2, -4, 2, 1);
             f.Move("E", "2025-03-02", 10, 3);
         },
         "202503 6 2,0000"},
        {"the month's entries come before its exits",
         [](BalanceFixture& f) {
             f.Stored(2025, 2, 10, 2, 1);
             // Taken by date, this exit would empty the stock first and the later entry would set
             // the cost to 3. With entries first, 20 at 2.5 drop to 10 at 2.5.
             f.Move("S", "2025-03-01", 10, 2);
             f.Move("E", "2025-03-31", 10, 3);
         },
         "202503 10 2,5000"},
        {"deactivated movements are ignored",
         [](BalanceFixture& f) {
             f.Move("E", "2025-03-02", 10, 2.5);
             // If it counted, the month would end with 100 at (25 + 90) / 100 = 1.15.
             f.Move("E", "2025-03-03", 90, 1, "5102", "N");
         },
         "202503 10 2,5000"},
        {"the average is rounded to four decimals",
         [](BalanceFixture& f) {
             f.Stored(2025, 2, 3, 1, 1);
             // At the price written here the average is (3 + 3.00015) / 6 = 1.000025, of which
             // four decimals leave 1,0000.
             f.Move("E", "2025-03-02", 3, 1.00005);
         },
         "202503 6 1,0000"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied because the first case needs no rows at all and the others store
        // their balance under the same id, 1.
        Exec("DELETE FROM ESTOQUE_MOVIMENTO");
        Exec("DELETE FROM ESTOQUE_SALDO");
        c.setup(*this);
        Recalculate(2025, 3);
        auto rows = Rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), c.march);
    }
}

TEST_F(BalanceFixture, RebuildStartsFromTheLatestStoredMonthBeforeTheStart) {
    Stored(2024, 12, 4, 1, 1);
    // March lies inside the rebuilt range, so this row is no starting point: its 99 at 99 is
    // replaced by what February carries forward.
    Stored(2025, 3, 99, 99, 2);
    Move("E", "2025-01-10", 50, 1);  // January is before the start: not read
    // Starts from December's 4 at 1, not from January's entry: (4 + 12) / 8 = 2. March has no
    // movements and repeats 8 at 2.
    Move("E", "2025-02-10", 4, 3);
    Recalculate(2025, 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"202412 4 1,0000", "202502 8 2,0000", "202503 8 2,0000"}))
        << "February is inserted, March updated, the months before the start untouched";
}

TEST_F(BalanceFixture, AnItemOfAnInactiveGroupIsLeftAlone) {
    Exec("UPDATE ESTOQUE_GRUPO SET ATIVO = 'N'");
    Move("E", "2025-03-02", 10, 2.5);
    // Returns without an error and without writing a row, although the item has an active entry in
    // March.
    Recalculate(2025, 1);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(BalanceFixture, AFailingMonthUndoesTheWholeCall) {
    Stored(2025, 1, 1, 1, 5);
    // Undoes the 100 set in SetUp: February's new row takes id 1 and March's would take 2, the id
    // of the December row stored next.
    Exec("SET GENERATOR GEN_ESTOQUE_SALDO TO 0");
    Stored(2024, 12, 1, 1, 2);  // the generator's second value is taken: March fails
    Move("E", "2025-02-10", 1, 1);
    std::string msg = Failure([&] { Recalculate(2025, 2); });
    // The message names the item by its product code, not by its id 10; the database's error
    // follows and is left unchecked.
    EXPECT_EQ(msg.rfind("Erro ao Atualizar Item A10\r\nErro:\r\n", 0), 0u) << msg;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"202412 1 1,0000", "202501 1 1,0000"})) << "February is undone";
    // New rows now get ids after 10, which are free, so the same call succeeds and adds February
    // and March to the two stored months.
    Exec("SET GENERATOR GEN_ESTOQUE_SALDO TO 10");
    Recalculate(2025, 2);
    EXPECT_EQ(Rows().size(), 4u) << "the transaction stays usable";
}

// A document's items are each rebuilt from the earliest month it moved them,
// whatever became of the one before: the ones another station kept
// rebuilding are named in one warning, and another failure is raised after it.
TEST_F(BalanceFixture, EveryMovedItemIsTriedAndTheHeldOnesAreNamedTogether) {
    qk::registry::MovedItems moved;
    moved.Add(3, qk::DateTime::FromDate(2025, 3, 9));
    moved.Add(1, qk::DateTime::FromDate(2025, 3, 1));
    // Earlier than the day already noted for item 1, so its rebuild has to start in February even
    // though this day was added later.
    moved.Add(1, qk::DateTime::FromDate(2025, 2, 27));
    moved.Add(2, qk::DateTime::FromDate(2025, 3, 2));
    moved.Add(0, qk::DateTime::FromDate(2025, 3, 2));  // no item
    moved.Add(4, qk::DateTime());                       // no day
    std::vector<std::string> tried;
    auto rebuild = [&](int year, int month, int item) {
        // Noted before any throw, so a failed item still counts as tried.
        tried.push_back(std::to_string(item) + " " + std::to_string(year * 100 + month));
        if (item == 1) throw qk::registry::BalancePending("A1");
        // An ordinary failure, unlike BalancePending. It must not stop item 3 from being tried, so
        // it is held back and raised once all items are done.
        if (item == 2) throw std::runtime_error("Erro ao Atualizar Item B2");
        if (item == 3) throw qk::registry::BalancePending("C3");
    };
    EXPECT_EQ(Failure([&] { moved.RecalculateBalances(rebuild); }), "Erro ao Atualizar Item B2");
    // Items are tried by ascending number, not in the order added, and once each. Item 0 and the
    // item without a day do not appear.
    EXPECT_EQ(tried, (std::vector<std::string>{"1 202502", "2 202503", "3 202503"}));
    // One dialog covers both waiting items, A1 and C3, and leaves out item 2, whose failure
    // reaches the caller as an exception.
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{
                  "Os movimentos foram gravados. Os saldos dos itens A1 e C3 estão sendo recalculados ao mesmo tempo "
                  "em outra estação e não puderam ser atualizados agora; serão recalculados no próximo movimento de "
                  "cada item, ou use \"Atualizar Saldo\" no cadastro de cada produto."});
}

}  // namespace
