// What the start of day reads from the database, without the main window:
// the month-turn mail, the stock balances that roll over and the open
// boleto remittance.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ShellFixture.h"
#include "registry/StockBalance.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "shell/StartOfDay.h"

namespace qk::shell {
namespace {

// Checks what the start of day decides from database rows, with the date passed in so that month
// and year turns can be tried at will. Each test inserts a few rows and asks a StartOfDay about
// them; the roll-over test goes through the menu form instead, with its clock and its
// recalculation replaced. SetUp adds the company user and drops the foreign keys of NOTA, so notes
// can be inserted without the records they refer to.
struct StartOfDayTest : ::testing::Test {
    test::Shell shell;
    void SetUp() override {
        shell.AddCompanyUser();
        for (const char* fk : {"FK_NOTA_1", "FK_NOTA_2", "FK_NOTA_3"})
            shell.Exec(std::string("ALTER TABLE NOTA DROP CONSTRAINT ") + fk);
    }
    // Built anew for each question, so an answer reflects the rows as they are now and not as an
    // earlier check found them.
    StartOfDay Checks() { return StartOfDay(*shell.dm); }
    static qk::DateTime Day(int y, int m, int d) { return qk::DateTime::FromDate(y, m, d); }
    // A note whose access key says it was issued in that year and month (yymm).
    void AddNote(int id, const std::string& yymm) {
        // one number per note: the numbers are unique per issuer, model and series
        shell.InsertRow("NOTA", {{"ID", std::to_string(id)}, {"NUMERO", std::to_string(id)},
                                 {"NFE_CHAVE", "'43" + yymm + "11222333000181550010000000011000000010'"}});
    }
};

std::string Text(const std::optional<StartOfDay::Month>& m) {
    return m ? std::to_string(m->month) + "/" + std::to_string(m->year) : "none";
}

TEST_F(StartOfDayTest, TheMonthTurnMailIsOfferedForTheMonthBeforeWhileNeitherSentNorDeclined) {
    EXPECT_EQ(Text(Checks().MonthToMail(Day(2026, 3, 2))), "none") << "no notes";
    // No issue date is stored: the month comes from the access key, whose digits 3 to 6 are the
    // year and month. "2602" gives a key starting 432602, February 2026.
    AddNote(1, "2602");
    AddNote(2, "2512");
    // The VIRAMES row, when there is one, is for 202602, so it bears on the cases dated March
    // 2026. January 2026 has to step back a year to 12/2025, and April finds no notes in March
    // although older ones exist.
    struct Case {
        const char* trace;
        qk::DateTime today;
        const char* virames;  // the VIRAMES row of the month before: PERGUNTAR, ENVIOU_EMAIL_XML
        const char* expected;
    } cases[] = {
        {"notes last month, never asked", Day(2026, 3, 2), nullptr, "2/2026"},
        {"January asks for December", Day(2026, 1, 15), nullptr, "12/2025"},
        {"asked and not sent", Day(2026, 3, 2), "'S', 'N'", "2/2026"},
        {"sent", Day(2026, 3, 2), "'S', 'S'", "none"},
        {"not to be asked again", Day(2026, 3, 2), "'N', 'N'", "none"},
        {"no notes in the month before", Day(2026, 4, 1), nullptr, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // A row left from the case before would decide this one, since they share the month
        // 202602.
        shell.Exec("DELETE FROM VIRAMES");
        if (c.virames)
            shell.Exec(std::string("INSERT INTO VIRAMES (ANOMES, PERGUNTAR, ENVIOU_EMAIL_XML) VALUES (202602, ") +
                       c.virames + ")");
        EXPECT_EQ(Text(Checks().MonthToMail(c.today)), c.expected);
    }
}

// The source is the one month before, per company user, and the target must be empty.
TEST_F(StartOfDayTest, BalancesRollOverFromTheMonthBeforeOnlyIntoAnEmptyMonth) {
    shell.Exec("ALTER TABLE ESTOQUE_SALDO DROP CONSTRAINT FK_ESTOQUE_SALDO_1");  // the items are of no interest
    // Gives each balance its own ID across the calls of the lambda below.
    int next = 1;
    auto balance = [&](int item, int year, int month, int user = 1) {
        shell.InsertRow("ESTOQUE_SALDO", {{"ID", std::to_string(next++)}, {"ID_ITEM", std::to_string(item)},
                                          {"ANO", std::to_string(year)}, {"MES", std::to_string(month)},
                                          {"ID_USUARIO", std::to_string(user)}});
    };
    EXPECT_TRUE(Checks().ItemsToRollOver(Day(2026, 1, 5), 1).empty()) << "no balances at all";
    balance(10, 2025, 12);
    balance(11, 2025, 12);
    balance(12, 2025, 12, 2);  // another company user's
    EXPECT_EQ(Checks().ItemsToRollOver(Day(2026, 1, 5), 1), (std::vector<int>{10, 11})) << "December into January";
    EXPECT_EQ(Checks().ItemsToRollOver(Day(2026, 1, 5), 2), (std::vector<int>{12}));
    // The search does not reach further back: December's balances are not offered to February when
    // January has none.
    EXPECT_TRUE(Checks().ItemsToRollOver(Day(2026, 2, 5), 1).empty()) << "January has none to give";
    balance(10, 2026, 1);
    // Item 10 alone has a January balance, yet item 11 is not offered either: one balance marks
    // the user's month as begun.
    EXPECT_TRUE(Checks().ItemsToRollOver(Day(2026, 1, 20), 1).empty()) << "January has its balances already";
}

// The month's roll-over tries every item whatever became of the one before, and
// names in one warning those another station keeps rebuilding.
TEST_F(StartOfDayTest, TheRollOverTriesEveryItemAndNamesTheHeldOnesOnce) {
    shell.Exec("ALTER TABLE ESTOQUE_SALDO DROP CONSTRAINT FK_ESTOQUE_SALDO_1");
    for (int item : {10, 11, 12})
        shell.InsertRow("ESTOQUE_SALDO", {{"ID", std::to_string(item)}, {"ID_ITEM", std::to_string(item)},
                                          {"ANO", "2025"}, {"MES", "12"}, {"ID_USUARIO", "1"}});
    TFormMenu menu(menu::Definition());
    // Fixes the date at 5 January 2026, so that the December 2025 balances inserted above are the
    // ones to roll over.
    menu.Today = [] { return Day(2026, 1, 5); };
    std::vector<std::string> tried;
    // Stands in for the real recalculation and notes what it is asked for: the month being filled,
    // 1/2026, not the month the balances come from.
    menu.RecalculateItemBalance = [&](int year, int month, int item) {
        tried.push_back(std::to_string(item) + "@" + std::to_string(month) + "/" + std::to_string(year));
        // Items 10 and 12 fail and 11 succeeds, so the run must go on after a failure and gather
        // both. The exception's text is the product name that the warning lists, hence "P10 e
        // P12".
        if (item != 11) throw registry::BalancePending("P" + std::to_string(item));
    };
    // Drops any message shown so far, so the texts compared below are those of the roll-over.
    shell.dialogs.shown.clear();
    menu.RollOverStockBalances();
    EXPECT_EQ(tried, (std::vector<std::string>{"10@1/2026", "11@1/2026", "12@1/2026"}));
    // the roll-over saves no movement, and says none
    EXPECT_EQ(shell.dialogs.Texts(),
              std::vector<std::string>{
                  "Os saldos dos itens P10 e P12 estão sendo recalculados ao mesmo tempo em outra estação e não "
                  "puderam ser atualizados agora; serão recalculados no próximo movimento de cada item, ou use "
                  "\"Atualizar Saldo\" no cadastro de cada produto."});
    menu.Terminated = true;
}

TEST_F(StartOfDayTest, EveryOpenRemittanceWithItsTitlesAndItsBank) {
    // the payers are of no interest
    shell.Exec("ALTER TABLE BOLETO_TITULO DROP CONSTRAINT FK_BOLETO_TITULO_3");
    EXPECT_TRUE(Checks().OpenRemittances().empty()) << "no remittance";
    EXPECT_EQ(Checks().OpenRemittanceNotice(), "");
    shell.InsertRow("BANCO", {{"ID", "1"}, {"CODIGO_BACEN", "'748'"}, {"NOME", "'Sicredi'"}});
    shell.InsertRow("BANCO", {{"ID", "2"}, {"CODIGO_BACEN", "'104'"}, {"NOME", "'Caixa'"}});
    // The bank code follows from the bank's ID: 1 gives 748, anything else 104. The text values
    // carry their own SQL quotes.
    auto remessa = [&](const char* id, const char* banco, const char* numero, const char* situacao) {
        shell.InsertRow("BOLETO_REMESSA", {{"ID", id}, {"ID_BANCO", banco}, {"CODIGO_BACEN", banco[0] == '1' ? "'748'" : "'104'"},
                                           {"NUMERO_REMESSA", numero}, {"SITUACAO", situacao}});
    };
    remessa("1", "1", "'41'", "'F'");
    remessa("2", "1", "'42'", "'A'");
    // Remittance 2 is open ('A') but has no titles yet, and remittance 1 is not open, so neither
    // is listed.
    EXPECT_TRUE(Checks().OpenRemittances().empty()) << "an open remittance without titles";
    // Title 1 goes to remittance 1, which stays out because of its 'F'; titles 2 and 3 go to
    // remittance 2, which now counts two.
    for (int id : {1, 2, 3})
        shell.InsertRow("BOLETO_TITULO", {{"ID", std::to_string(id)}, {"ID_REMESSA", id == 1 ? "1" : "2"}});
    // another bank's open remittance under the same number counts its titles apart, and is listed too
    remessa("3", "2", "'42'", "'A'");
    for (int id : {4, 5, 6}) shell.InsertRow("BOLETO_TITULO", {{"ID", std::to_string(id)}, {"ID_REMESSA", "3"}});
    const auto open = Checks().OpenRemittances();
    // Two entries, though both bear the number 42: grouping by number alone would give one with
    // five titles.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].number, "42");
    EXPECT_EQ(open[0].titles, 2);
    EXPECT_EQ(open[1].titles, 3);
    // One block per remittance, parted by an empty line, with no line break after the last.
    EXPECT_EQ(Checks().OpenRemittanceNotice(),
              "Remessa de Boletos \"Em Aberto\" Número: 42\r\nBanco: 748 - Sicredi\r\nQuantidade de títulos:2\r\n\r\n"
              "Remessa de Boletos \"Em Aberto\" Número: 42\r\nBanco: 104 - Caixa\r\nQuantidade de títulos:3");
    EXPECT_TRUE(Checks().TableExists("BOLETO_REMESSA"));
    EXPECT_FALSE(Checks().TableExists("TABELA_QUE_NAO_EXISTE"));
}

}  // namespace
}  // namespace qk::shell
