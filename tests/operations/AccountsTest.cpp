/*
 * Runs the account operations against a test database: instalments are inserted, changed,
 * deactivated, settled and repeated, and the cash entries that settlements make are checked with
 * them. Inserting, updating and deleting leave the commit to the caller, while settling and
 * repeating commit by themselves. For that reason Scalar is used to read what the open transaction
 * sees and Committed to read what has really been stored. Most tests start from one committed
 * account of 100,00 and compare rows joined into a single text. The due dates of repeated
 * instalments are also checked alone, without a database.
 */
#include <gtest/gtest.h>

#include "OperationsFixture.h"
#include "operations/Accounts.h"
#include "operations/CashBook.h"

using qk::DateTime;
using qk::Money;
using qk::operations::Accounts;
using qk::operations::RepeatDueDates;
using qk::operations::RepeatKind;
using qk::operations::Settlement;
using qk::operations::SettledValue;

namespace {

Money M(const char* text) { return Money::Parse(text); }

// Adds two payment forms to the common fixture. They differ in MOVIMENTA_CAIXA_AVISTA: form 1
// makes a settlement write a cash entry and form 2 does not.
struct AccountsTest : qk::test::OperationsFixture {
    void SetUp() override {
        OperationsFixture::SetUp();
        Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME, MOVIMENTA_CAIXA_AVISTA) "
             "VALUES (1, '2024-01-01 10:00', 'S', '01', 'DINHEIRO', 'S')");
        Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME, MOVIMENTA_CAIXA_AVISTA) "
             "VALUES (2, '2024-01-01 10:00', 'S', '15', 'BOLETO', 'N')");
    }

    // A committed receivable of 100,00 of person 2, due 10/03/2025.
    int Receivable(const std::string& pr = "R") {
        Accounts accounts(*dm);
        const int id = accounts.InsertAccount({.PR = pr, .IdPessoa = 2, .Valor = M("100"),
                                               .Vencimento = DateTime::FromDate(2025, 3, 10), .Fatura = "NF 1/1"});
        // InsertAccount does not commit, so without this the account would be missing from what
        // Committed reads.
        dm->CommitRetaining();
        return id;
    }

    // The paid value is worked out from 100, the value Receivable gives its accounts. The Seen
    // fields stay empty, which tells Settle that the caller read the account as still open.
    Settlement Settling(int id, const char* discount, const char* fine, const char* interest, int form = 1) {
        Settlement s{.Id = id, .DataQuitado = DateTime::FromDate(2025, 3, 12), .ValorDesconto = M(discount),
                     .ValorMulta = M(fine), .ValorJuros = M(interest), .IdFormaQuitado = form};
        s.ValorQuitado = SettledValue(M("100"), s.ValorDesconto, s.ValorMulta, s.ValorJuros);
        return s;
    }

    // Each entry reads as active flag and direction, value, date, account and person, so "SE 93.50
    // 2025-03-12 7 2" is an active receipt for account 7. A null in one of these columns makes the
    // joined text null, and LIST leaves that entry out.
    std::string Cash(const std::string& where = "1 = 1") {
        return Committed("SELECT LIST(ATIVO || ES || ' ' || CAST(VALOR_REGISTRO AS NUMERIC(18,2)) || ' ' || "
                         "DATA_REGISTRO || ' ' || ID_CONTA || ' ' || ID_PESSOA, '; ') FROM (SELECT * FROM CAIXA WHERE " +
                         where + " ORDER BY ID)");
    }
};

TEST_F(AccountsTest, InsertWritesAnOpenInstalmentAndNeverCommits) {
    Accounts accounts(*dm);
    // The clock is fixed because no issue date is given below: the account takes today's, expected
    // as 2025-02-01.
    accounts.Today = [] { return DateTime::FromDate(2025, 2, 1); };
    const int id = accounts.InsertAccount({.PR = "R", .IdPessoa = 2, .Valor = M("33.33"),
                                           .Vencimento = DateTime::FromDate(2025, 3, 3), .Parcela = 2,
                                           .Fatura = "NFe 1-123", .NfeChave = "43250211222333000181550010000001231000001230"});
    ASSERT_GT(id, 0);
    // The text begins with S, R and A: active, receivable and situation A. The amounts are added
    // without COALESCE on purpose to the check: a null among them would make the whole text null,
    // so the 0 shows that they are stored as numbers.
    EXPECT_EQ(Scalar("SELECT ATIVO || PR || SITUACAO || ' ' || PARCELA || ' ' || FATURA || ' ' || DATA_EMISSAO || ' ' || "
                     "DATA_VENCIMENTO || ' ' || CAST(VALOR_CONTA AS NUMERIC(18,2)) || ' ' || "
                     "COALESCE(ID_NOTA, 0) || ' ' || COALESCE(ID_BANCO, 0) || ' ' || CAST(VALOR_QUITADO + VALOR_JUROS "
                     "+ VALOR_DESC_VENCIMENTO AS INTEGER) || ' ' || COALESCE(DATA_QUITADO, '-') || ' ' || NFE_CHAVE "
                     "FROM CONTA WHERE ID = " + std::to_string(id)),
              "SRA 2 NFe 1-123 2025-02-01 2025-03-03 33.33 0 0 0 - 43250211222333000181550010000001231000001230");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CONTA"), "0");
}

// With GenerateId off, InsertAccount returns 0 and holds the row back; SavePending then writes the
// waiting rows and numbers them in the order they were added.
TEST_F(AccountsTest, RowsWithoutIdsWaitForTheSaveOfThemAll) {
    Accounts accounts(*dm);
    for (int parcela : {1, 2})
        EXPECT_EQ(accounts.InsertAccount({.GenerateId = false, .PR = "P", .IdPessoa = 2, .Valor = M("50"),
                                          .Vencimento = DateTime::FromDate(2025, 4, parcela), .Parcela = parcela,
                                          .Fatura = "NF 77"}),
                  0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CONTA"), "0");
    accounts.SavePending();
    EXPECT_EQ(Scalar("SELECT LIST(PARCELA || '>' || ID, ' ') FROM (SELECT * FROM CONTA ORDER BY PARCELA)"), "1>1 2>2");
}

TEST_F(AccountsTest, UpdateTouchesDueDateAndValueAndDeleteOnlyDeactivates) {
    const int id = Receivable();
    // a cash entry of the account keeps the database from removing it for real
    qk::operations::CashBook(*dm).RegisterEntry(
        {.ES = "E", .DataRegistro = DateTime::FromDate(2025, 3, 1), .Valor = M("1"), .IdConta = id});
    Accounts accounts(*dm);
    auto row = [&] {
        return Scalar("SELECT ATIVO || ' ' || ID_PESSOA || ' ' || DATA_VENCIMENTO || ' ' || "
                      "CAST(VALOR_CONTA AS NUMERIC(18,2)) FROM CONTA WHERE ID = " + std::to_string(id));
    };
    // A different person is passed here, yet the row keeps person 2: an update changes only the
    // due date and the value.
    accounts.UpdateAccount({.Id = id, .IdPessoa = 1, .Valor = M("66.67"), .Vencimento = DateTime::FromDate(2025, 4, 10)});
    EXPECT_EQ(row(), "S 2 2025-04-10 66.67");
    // Neither 0 nor an id that does not exist raises an error, and the existing account stays as
    // it is.
    for (int unknown : {0, id + 100}) {
        accounts.UpdateAccount({.Id = unknown, .Valor = M("1"), .Vencimento = DateTime::FromDate(2025, 1, 1)});
        accounts.DeleteAccount(unknown);
    }
    EXPECT_EQ(row(), "S 2 2025-04-10 66.67");
    accounts.DeleteAccount(id);
    EXPECT_EQ(row(), "N 2 2025-04-10 66.67");
    // The old due date is still the committed one, since neither the update nor the deletion
    // commits.
    EXPECT_EQ(Committed("SELECT DATA_VENCIMENTO FROM CONTA WHERE ID = " + std::to_string(id)), "10/03/2025");
}

TEST_F(AccountsTest, SettlementAndItsCashEntryAreOneCommitToTheCent) {
    const int id = Receivable();
    Settlement s = Settling(id, "10", "2", "1.5");
    // 100 less the discount of 10, plus the fine of 2 and the interest of 1.5, gives 93.5.
    EXPECT_EQ(s.ValorQuitado, M("93.5"));
    Accounts accounts(*dm);
    EXPECT_GT(accounts.Settle(s), 0);
    EXPECT_EQ(Committed("SELECT DATA_QUITADO || ' ' || CAST(VALOR_QUITADO AS NUMERIC(18,2)) || ' ' || "
                        "CAST(VALOR_DESCONTO AS NUMERIC(18,2)) || ' ' || ID_FORMA_QUITADO FROM CONTA WHERE ID = " +
                        std::to_string(id)),
              "2025-03-12 93.50 10.00 1");
    EXPECT_EQ(Cash(), "SE 93.50 2025-03-12 " + std::to_string(id) + " 2");
    EXPECT_EQ(Committed("SELECT OBS FROM CAIXA"), "Quitação de Conta a Receber \"NF 1/1\" com vencimento em 10/03/2025");

    // settled again, on purpose: the new entry replaces the first
    Settlement again = Settling(id, "0", "0", "0");
    // Settling a settled account again is allowed only when the caller passes the date and value
    // it saw stored; left empty, they would mean an open account and be refused as stale.
    again.SeenDataQuitado = s.DataQuitado;
    again.SeenValorQuitado = s.ValorQuitado;
    accounts.Settle(again);
    // The replaced entry is not erased but turned to N, so the cash book keeps both and only the
    // second one counts as active.
    EXPECT_EQ(Cash(), "NE 93.50 2025-03-12 " + std::to_string(id) + " 2; SE 100.00 2025-03-12 " +
                          std::to_string(id) + " 2");
}

TEST_F(AccountsTest, ThePaymentFormDecidesTheCashEntryAndAPayableIsAnExit) {
    const int payable = Receivable("P"), other = Receivable("R");
    Accounts accounts(*dm);
    EXPECT_GT(accounts.Settle(Settling(payable, "0", "0", "0")), 0);
    // Settle returns the id of the cash entry, or 0 when none is made. Form 2 does not move cash,
    // and in the next line no form is given at all; both accounts are settled all the same.
    EXPECT_EQ(accounts.Settle(Settling(other, "0", "0", "0", 2)), 0);
    EXPECT_EQ(accounts.Settle(Settling(Receivable(), "0", "0", "0", 0)), 0);
    EXPECT_EQ(Cash(), "SS 100.00 2025-03-12 " + std::to_string(payable) + " 2");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CONTA WHERE DATA_QUITADO IS NOT NULL"), "3");
}

TEST_F(AccountsTest, RefusalsLeaveTheAccountOpen) {
    const int id = Receivable();
    Accounts accounts(*dm);
    // One cent above the original value is refused, while a discount of exactly 100 is accepted
    // further down.
    EXPECT_EQ(Failure([&] { accounts.Settle(Settling(id, "100.01", "0", "0")); }),
              "Valor do Desconto não pode ser Maior que o Valor Original.");
    Settlement noDate = Settling(id, "0", "0", "0");
    noDate.DataQuitado = {};
    EXPECT_EQ(Failure([&] { accounts.Settle(noDate); }), "Informe a Data da Quitação!");

    // settled from another screen after this one read it
    accounts.Settle(Settling(id, "100", "0", "0"));  // the whole value as discount is accepted
    // The account now has a settlement date, but this request still says that it was seen open, so
    // it is refused instead of overwriting the other one.
    const std::string stale = Failure([&] { accounts.Settle(Settling(id, "0", "0", "0")); });
    EXPECT_NE(stale.find("alterada em outra estação"), std::string::npos) << stale;
    accounts.DeleteAccount(Receivable());
    dm->CommitRetaining();
    // A discount of the whole value still makes a cash entry, of 0.00.
    EXPECT_EQ(Cash(), "SE 0.00 2025-03-12 " + std::to_string(id) + " 2");
    // The highest id is that of the account just deactivated, as it was the last one inserted.
    const int removed = std::stoi(Committed("SELECT MAX(ID) FROM CONTA"));
    EXPECT_NE(Failure([&] { accounts.Settle(Settling(removed, "0", "0", "0")); }), "");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CONTA WHERE DATA_QUITADO IS NOT NULL"), "1");
}

TEST(RepeatDueDates, FixedDaysFallOnTheLastDayOfShorterMonthsAndDaysAddUp) {
    struct Case {
        DateTime due;
        int count, number;
        RepeatKind kind;
        std::vector<DateTime> expected;
    };
    const auto D = DateTime::FromDate;
    // The results leave out the starting date. A fixed day of 31 from 31/01/2025 gives 28/02 and
    // then 31/03, so a short month does not lower the day for the following ones. Added days count
    // from the previous result: 31/01 plus 30 is 02/03, and 30 more is 01/04.
    const Case cases[] = {
        {D(2025, 1, 31), 3, 31, RepeatKind::FixedDay, {D(2025, 2, 28), D(2025, 3, 31), D(2025, 4, 30)}},
        {D(2024, 1, 31), 3, 31, RepeatKind::FixedDay, {D(2024, 2, 29), D(2024, 3, 31), D(2024, 4, 30)}},
        {D(2025, 11, 20), 2, 1, RepeatKind::FixedDay, {D(2025, 12, 1), D(2026, 1, 1)}},
        {D(2025, 1, 31), 2, 15, RepeatKind::FixedDay, {D(2025, 2, 15), D(2025, 3, 15)}},
        {D(2025, 1, 31), 2, 30, RepeatKind::AddDays, {D(2025, 3, 2), D(2025, 4, 1)}},
    };
    for (const Case& c : cases) EXPECT_EQ(RepeatDueDates(c.due, c.count, c.number, c.kind), c.expected);
}

TEST_F(AccountsTest, RepetitionStartsFromInstalmentOneAndCommitsAllTogether) {
    const int first = Receivable();
    Accounts accounts(*dm);
    // Three repetitions of day 31 after 10/03/2025 fall on 30/04, 31/05 and 30/06; they become
    // instalments 2 to 4 with the value and invoice text of the first.
    accounts.RepeatInstalment(first, 3, 31, RepeatKind::FixedDay);
    EXPECT_EQ(Committed("SELECT LIST(PARCELA || ' ' || DATA_VENCIMENTO || ' ' || CAST(VALOR_CONTA AS INTEGER) || ' ' || "
                        "FATURA, '; ') FROM (SELECT * FROM CONTA ORDER BY PARCELA)"),
              "1 2025-03-10 100 NF 1/1; 2 2025-04-30 100 NF 1/1; 3 2025-05-31 100 NF 1/1; 4 2025-06-30 100 NF 1/1");
    const int second = std::stoi(Committed("SELECT ID FROM CONTA WHERE PARCELA = 2"));
    EXPECT_EQ(Failure([&] { accounts.RepeatInstalment(second, 1, 30, RepeatKind::AddDays); }),
              "Selecione a Parcela Número 1.");
    EXPECT_EQ(Failure([&] { accounts.RepeatInstalment(first, 1, 32, RepeatKind::FixedDay); }),
              "Para a opção Dia Fixo, o Número NÃO pode ser maior que 31.");
    // Still four accounts: the two refused repetitions wrote nothing.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CONTA"), "4");
}

}  // namespace
