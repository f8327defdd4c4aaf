/*
 * Checks that cash entries are stored, listed by month and carried into the next month with exact
 * amounts. Each test builds a CashBook on the fixture's dm, writes entries through it and reads
 * them back with its own queries or by SQL. Reads through Committed tell a write that commits from
 * one that leaves the commit to its caller.
 */
#include <gtest/gtest.h>

#include "OperationsFixture.h"
#include "operations/CashBook.h"

using qk::DateTime;
using qk::Money;
using qk::operations::CashBook;
using qk::operations::CashLine;

namespace {

struct CashBookTest : qk::test::OperationsFixture {
    // Registers a dated entry, "E" for a receipt or "S" for a payment, and returns its id.
    int Entry(CashBook& book, const char* es, int y, int m, int d, const char* value) {
        return book.RegisterEntry({.ES = es, .DataRegistro = DateTime::FromDate(y, m, d), .Valor = Money::Parse(value)});
    }
};

TEST_F(CashBookTest, RegisterEntryWritesTheLinksGivenAndNeverCommits) {
    CashBook book(*dm);
    const int id = book.RegisterEntry({.ES = "S", .Obs = "Aluguel", .DataRegistro = DateTime::FromDateTime(2025, 5, 2, 9, 30, 0),
                                       .Valor = Money::Parse("1234.56"), .IdPessoa = 2});
    EXPECT_EQ(Scalar("SELECT ATIVO || ES || ' ' || DATA_REGISTRO || ' ' || CAST(VALOR_REGISTRO AS NUMERIC(18,2)) || ' ' || "
                     "OBS || ' ' || ID_PESSOA || ' ' || COALESCE(ID_CONTA, 0) || COALESCE(ID_NOTA, 0) || "
                     "COALESCE(ID_PEDIDO, 0) FROM CAIXA WHERE ID = " + std::to_string(id)),
              "SS 2025-05-02 1234.56 Aluguel 2 000");
    // The row was visible through dm above but is not committed yet, so the caller has to commit.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CAIXA"), "0");
}

TEST_F(CashBookTest, TheMonthListsByDateReceiptsFirstWithAnExactRunningBalance) {
    CashBook book(*dm);
    // The payment of the 3rd is registered before that day's receipt, so a list in id order would
    // fail.
    const int s1 = Entry(book, "S", 2025, 6, 3, "5");
    const int e1 = Entry(book, "E", 2025, 6, 3, "20");
    const int e0 = Entry(book, "E", 2025, 6, 1, "0.10");
    Entry(book, "E", 2025, 7, 1, "999");  // another month
    book.RemoveEntry(Entry(book, "E", 2025, 6, 2, "50"));
    const std::vector<CashLine> lines = book.MonthLines(2025, 6);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::vector<int>({lines[0].Id, lines[1].Id, lines[2].Id}), std::vector<int>({e0, e1, s1}));
    EXPECT_EQ(lines[1].Entrada, Money::Parse("20"));
    EXPECT_TRUE(lines[2].Entrada.IsZero());
    EXPECT_EQ(lines[2].Saida, Money::Parse("5"));
    // 0.10 + 20 - 5 gives 15.10, without the removed 50 or July's 999.
    EXPECT_EQ(lines[2].Saldo, Money::Parse("15.10"));

    // 0.10 has no exact binary form, so a sum kept in doubles could drift from 100. The days stay
    // within 1 to 28.
    for (int i = 0; i < 1000; ++i) Entry(book, "E", 2025, 8, 1 + i % 28, "0.10");
    EXPECT_EQ(book.MonthLines(2025, 8).back().Saldo, Money::Parse("100"));
    EXPECT_EQ(*book.PreviousMonthBalance(2025, 9), Money::Parse("100"));
}

TEST_F(CashBookTest, AMonthOpensWithThePreviousMonthsOwnBalance) {
    CashBook book(*dm);
    EXPECT_FALSE(book.PreviousMonthBalance(2025, 1).has_value());  // nothing in December
    Entry(book, "E", 2024, 12, 5, "40");
    Entry(book, "S", 2024, 12, 6, "190");
    dm->CommitRetaining();
    const auto opening = book.PreviousMonthBalance(2025, 1);  // January: December of the year before
    ASSERT_TRUE(opening.has_value());
    EXPECT_EQ(*opening, Money::Parse("-150"));
    // The opening entry is committed by this call itself, unlike RegisterEntry, and -150 is stored
    // as a payment of 150.00 on the first day.
    book.AddOpeningEntry(2025, 1, *opening);
    EXPECT_EQ(Committed("SELECT ES || ' ' || CAST(VALOR_REGISTRO AS NUMERIC(18,2)) || ' ' || DATA_REGISTRO || ' ' || OBS "
                        "FROM CAIXA WHERE DATA_REGISTRO >= '2025-01-01'"),
              "S 150.00 2025-01-01 Saldo do Mês Anterior");
    EXPECT_EQ(book.MonthLines(2025, 1).back().Saldo, Money::Parse("-150"));
    // February sees only January's own entries: the opening one
    EXPECT_EQ(*book.PreviousMonthBalance(2025, 2), Money::Parse("-150"));

    // a month whose entries sum to zero offers nothing
    Entry(book, "E", 2025, 3, 1, "10");
    Entry(book, "S", 2025, 3, 2, "10");
    EXPECT_FALSE(book.PreviousMonthBalance(2025, 4).has_value());
}

}  // namespace
