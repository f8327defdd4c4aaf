/*
 * Checks the cash book screen TFormCaixa, which works on one month at a time. Entries are put in
 * by SQL, a month is set with SelectMonth() and loaded with BTNBUSCAClick(), and the running
 * balance is read from the grid buffer BUFCAIXA. Editing goes through a separate query, QRY, which
 * has to follow the buffer's row. Questions and notices are collected in dialogs.shown.
 */
#include <gtest/gtest.h>

#include "OperationsFixture.h"
#include "operations/FormCaixa.h"

using qk::DateTime;
using qk::operations::TFormCaixa;
using qk::ui::MsgButton;

namespace {

struct FormCaixaTest : qk::test::OperationsFixture {
    // The value is pasted in as written, with a decimal point and no sign; es tells an entry, E,
    // from an exit, S.
    void Entry(int id, const char* es, const char* date, const char* value) {
        Exec(std::string("INSERT INTO CAIXA (ID, DATA_CADASTRO, ATIVO, ES, DATA_REGISTRO, VALOR_REGISTRO) VALUES (") +
             std::to_string(id) + ", '2025-01-01 10:00', 'S', '" + es + "', '" + date + "', " + value + ")");
        Exec("SET GENERATOR GEN_CAIXA TO " + std::to_string(id));
    }
    // The grid's rows as "value balance" lines.
    static std::vector<std::string> Lines(TFormCaixa& f) {
        std::vector<std::string> lines;
        // Each line pairs the direction with the balance after that row. The walk ends on the last
        // row of the grid.
        for (f.BUFCAIXA.First(); !f.BUFCAIXA.Eof(); f.BUFCAIXA.Next())
            lines.push_back(f.BUFCAIXA.FieldByName("ES").AsString() + " " +
                            f.BUFCAIXA.FieldByName("CALC_VALOR_SALDO").DisplayText());
        return lines;
    }
};

TEST_F(FormCaixaTest, AnEmptyMonthOffersTheBalanceOfTheMonthBefore) {
    Entry(1, "E", "2024-12-05", "50");
    Entry(2, "S", "2024-12-20", "200");
    Entry(3, "E", "2025-02-03", "10");
    Entry(4, "S", "2025-02-04", "10");
    TFormCaixa f;
    // December holds 50 - 200 = -150, which January offers to carry. No comes first, because after
    // Yes the month is no longer empty. February shows 10,00 and then 0,00, so the amount carried
    // into January does not enter it, and March has nothing to ask about.
    const struct {
        int year, month;
        MsgButton answer;
        std::vector<std::string> lines;
        bool asked;
    } cases[] = {
        {2025, 1, MsgButton::No, {}, true},  // January follows December of the year before
        {2025, 1, MsgButton::Yes, {"S -150,00"}, true},
        {2025, 3, MsgButton::Yes, {}, false},  // February ends at zero: nothing to carry
        {2025, 2, MsgButton::Yes, {"E 10,00", "S 0,00"}, false},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        dialogs.answers = {c.answer};
        f.SelectMonth(c.year, c.month);
        f.BTNBUSCAClick();
        EXPECT_EQ(Lines(f), c.lines) << c.year << "/" << c.month;
        ASSERT_EQ(dialogs.shown.size(), c.asked ? 1u : 0u) << c.month;
        if (c.asked) {
            EXPECT_EQ(dialogs.shown[0].text,
                      "Nenhum registro encontrado no Mês selecionado!\r\n\r\nConfirma incluir o Saldo do Mês Anterior: "
                      "R$ -150,00");
        }
    }
    // The negative balance is stored as an exit of 150.00 on the first of the month; the sign went
    // into ES.
    EXPECT_EQ(Committed("SELECT ES || ' ' || CAST(VALOR_REGISTRO AS NUMERIC(9,2)) || ' ' || OBS FROM CAIXA WHERE "
                        "DATA_REGISTRO = '2025-01-01'"),
              "S 150.00 Saldo do Mês Anterior");
}

TEST_F(FormCaixaTest, EntriesAreCheckedAgainstTheMonthShownAndTheGridGoesToTheSavedOne) {
    Entry(1, "E", "2025-05-02", "100");
    TFormCaixa f;
    f.SelectMonth(2025, 5);
    f.BTNBUSCAClick();
    const std::string longText(1001, 'x');
    // The wrong year keeps May and the wrong month keeps 2025, so each date fails one comparison.
    // A text of 1001 characters is refused, while the last row has exactly 1000 and is saved.
    const struct {
        const char* es;
        DateTime date;
        double value;
        std::string obs;
        const char* refusal;
    } cases[] = {
        {"", DateTime::FromDate(2025, 5, 3), 10, "", "Selecione Pagamento ou Recebimento !"},
        {"S", DateTime(), 10, "", "Informe a Data do Registro."},
        {"S", DateTime::FromDate(2025, 5, 3), 0, "", "Informe o Valor do Registro."},
        {"S", DateTime::FromDate(2024, 5, 3), 10, "", "ANO da Data do Registro é DIFERENTE do Livro Caixa!"},
        {"S", DateTime::FromDate(2025, 6, 3), 10, "", "MÊS da Data do Registro é DIFERENTE do Livro Caixa!"},
        {"S", DateTime::FromDate(2025, 5, 3), 10, longText,
         "Tamnho do Texto ultrapassou Limite de caracteres: 1000"},
        {"S", DateTime::FromDate(2025, 5, 1), 30.1, std::string(1000, 'y'), ""},
    };
    for (const auto& c : cases) {
        f.BTNINCLUSAOClick();
        f.QRY.FieldByName("ES").SetAsString(c.es);
        f.QRY.FieldByName("DATA_REGISTRO").SetAsDateTime(c.date);
        f.QRY.FieldByName("VALOR_REGISTRO").SetAsFloat(c.value);
        f.QRY.FieldByName("OBS").SetAsString(c.obs);
        EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), c.refusal);
        if (*c.refusal) {
            dialogs.answers = {MsgButton::Yes};
            f.BTNCANCELARClick();
        }
    }
    // The first entry plus the one accepted row. The balances below are 0 - 30.10 = -30.10, then
    // -30.10 + 100 = 69.90.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CAIXA"), "2");
    // the exit dated the 1st comes before the entry of the 2nd
    EXPECT_EQ(Lines(f), (std::vector<std::string>{"S -30,10", "E 69,90"}));
    // The new entry has id 2, as Entry() left the generator at 1. Only the grid is moved here; QRY
    // must come along.
    f.BUFCAIXA.Locate("ID", {2});
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), 2) << "the edit query follows the grid";
    f.BUFCAIXA.Locate("ID", {1});
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(f.QRY.FieldByName("CALC_VALOR_ENTRADA").DisplayText(), "100,00");
}

TEST_F(FormCaixaTest, RemovingAsksWithTheValueAndOnlyDeactivates) {
    Entry(1, "E", "2025-05-02", "100");
    Entry(2, "S", "2025-05-03", "1234.5");
    TFormCaixa f;
    f.SelectMonth(2025, 5);
    f.BTNBUSCAClick();
    f.BUFCAIXA.Locate("ID", {2});
    dialogs.answers = {MsgButton::No};
    f.BTNEXCLUSAOClick();
    // Counting the lines leaves the grid on its last row, entry 2, so the next click asks about
    // the same entry.
    EXPECT_EQ(Lines(f).size(), 2u);
    dialogs.shown.clear();
    dialogs.answers = {MsgButton::Yes};
    f.BTNEXCLUSAOClick();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{
                                   "Confirma Excluir o Registro ?\r\n\r\nValor PAGO/SAÍDA de R$ 1.234,50",
                                   "Registro Excluído com Sucesso!"}));
    EXPECT_EQ(Lines(f), std::vector<std::string>{"E 100,00"});
    EXPECT_EQ(Committed("SELECT LIST(ID || ATIVO) FROM CAIXA"), "1S,2N");
}

}  // namespace
