/*
 * Drives the accounts screen TFormCONTAS through its click handlers and checks the outcome in the
 * form's rows and labels, in the dialogs, and in the CONTA and CAIXA tables. Rows come from
 * Account() or from the form itself; after a click, Committed() reads what reached the database.
 * Failure() returns the text of a refusal, and an empty string means the click went through.
 * Questions take their reply from dialogs.answers, so it has to be set before the click that asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <set>

#include "OperationsFixture.h"
#include "operations/FormCONTAS.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"

using qk::DateTime;
using qk::operations::TFormCONTAS;
using qk::ui::MsgButton;

namespace {

struct FormCONTASTest : qk::test::OperationsFixture {
    DateTime today = DateTime::Today();

    static std::string Sql(const DateTime& d) { return "'" + qk::FormatDateTime("yyyy-mm-dd", d) + "'"; }

    // An open account of person 2 due `due` days from today.
    void Account(int id, const char* pr, int due, const char* value, const char* paid = nullptr, int parcela = 1) {
        // SITUACAO stays 'A' even when paid is given; a settled account differs only in
        // DATA_QUITADO and VALOR_QUITADO, which are otherwise NULL and 0. The issue date is today
        // in each row, so a search for tomorrow can only match due dates.
        Exec(std::string("INSERT INTO CONTA (ID, DATA_CADASTRO, ATIVO, ID_PESSOA, PR, SITUACAO, FATURA, PARCELA, "
                         "DATA_EMISSAO, DATA_VENCIMENTO, DATA_QUITADO, VALOR_CONTA, VALOR_JUROS, VALOR_MULTA, "
                         "PERC_DESCONTO, VALOR_DESCONTO, VALOR_PARCIAL, VALOR_QUITADO, VALOR_DESC_VENCIMENTO) VALUES (") +
             std::to_string(id) + ", '2025-01-01 10:00', 'S', 2, '" + pr + "', 'A', 'NF " + std::to_string(id) +
             "', " + std::to_string(parcela) + ", " + Sql(today) + ", " + Sql(today.AddDays(due)) + ", " +
             (paid ? Sql(today) : "NULL") + ", " + value + ", 0, 0, 0, 0, 0, " + (paid ? paid : "0") + ", 0)");
        // Keeps the ids the form generates above this one. Insert in rising order, since a lower
        // id would set the generator back.
        Exec("SET GENERATOR GEN_CONTA TO " + std::to_string(id));
    }

    // Walks the whole result and leaves the form past its last row, so a test that needs a given
    // account calls Locate afterwards.
    static std::set<int> Ids(TFormCONTAS& f) {
        std::set<int> ids;
        for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next()) ids.insert(int(f.QRY.FieldByName("ID").AsInteger()));
        return ids;
    }
};

// Receivables 1 to 7 double in value from row to row, so a wrong total shows which account was
// counted or left out.
TEST_F(FormCONTASTest, TheSearchAndItsTotalsFollowTheDueDates) {
    Account(1, "R", 0, "10");         // due today: open, not late
    Account(2, "R", -1, "20");        // late
    Account(3, "R", 1, "40");         // tomorrow
    Account(4, "R", 2, "80");         // first of the next days
    Account(5, "R", 7, "160");        // last of them
    Account(6, "R", 8, "320");        // beyond
    Account(7, "R", -3, "640", "600");  // settled
    Account(8, "P", 0, "1");
    Exec("UPDATE CONTA SET ATIVO = 'N' WHERE ID = 6");
    TFormCONTAS f;
    // The index 0 takes open and settled accounts, 1 the open, 2 the late and 3 the settled ones.
    // Payable 8 is in none of the lists, as the form starts on receivables.
    const struct {
        int situation;
        std::set<int> ids;
    } cases[] = {{0, {1, 2, 3, 4, 5, 7}}, {1, {1, 2, 3, 4, 5}}, {2, {2}}, {3, {7}}};
    for (const auto& c : cases) {
        f.RadioGroupSITUACAO->setItemIndex(c.situation);
        f.BTNBUSCAClick();
        EXPECT_EQ(Ids(f), c.ids) << c.situation;
    }
    f.RadioGroupSITUACAO->setItemIndex(0);
    f.BTNBUSCAClick();
    auto label = [](QLabel* l) { return l->text().toStdString(); };
    // 10 + 20 + 40 + 80 + 160 + 640 = 950. The settled account counts here with its original
    // value, and with the 600 paid in the settled total.
    EXPECT_EQ(label(f.LabelTOTALVALOR), "950,00");
    EXPECT_EQ(label(f.LabelTOTALABERTO), "310,00");
    EXPECT_EQ(label(f.LabelTOTALATRASADO), "20,00");
    EXPECT_EQ(label(f.LabelTOTALQUITADO), "600,00");
    EXPECT_EQ(label(f.LabelTOTALHOJE), "10,00");
    EXPECT_EQ(label(f.LabelTOTALAMANHA), "40,00");
    // Due in 2 to 7 days: 80 + 160 = 240; today and tomorrow have their own labels.
    EXPECT_EQ(label(f.LabelTOTAL5DIAS), "240,00");
    ASSERT_TRUE(f.QRY.Locate("ID", {2}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_ATRASO").AsInteger(), 1);
    EXPECT_EQ(f.QRY.FieldByName("CALC_PR").AsString(), "Receber");

    // only a start date: that one day of the chosen date column
    f.RadioGroupDATA_CONTA->setItemIndex(1);
    f.DateEditINI->setDate(today.AddDays(1));
    f.BTNBUSCAClick();
    EXPECT_EQ(Ids(f), std::set<int>{3});
    f.DateEditINI->clear();
    f.DateEditFIM->setDate(today.AddDays(1));
    f.BTNBUSCAClick();
    EXPECT_EQ(Ids(f).size(), 6u) << "an end date alone filters nothing";
    f.RadioGroupTIPOCONTA->setItemIndex(0);
    f.BTNBUSCAClick();
    EXPECT_EQ(Ids(f), std::set<int>{8});
}

TEST_F(FormCONTASTest, ANewAccountAsksItsTypeAndIsChecked) {
    TFormCONTAS f;
    f.RunTypeDialog = [](qk::operations::TFormContaTipo&) { return false; };
    f.BTNINCLUSAOClick();
    EXPECT_FALSE(f.QRY.IsEditing()) << "no type, no account";
    f.RunTypeDialog = [](qk::operations::TFormContaTipo& d) {
        d.RadioGroupTIPOCONTA->setItemIndex(0);
        return true;
    };
    // Each refused row breaks one check and keeps the rest valid, so the message shows which check
    // fired. The key has 44 digits but a wrong last one: its weighted sum is 310, 310 mod 11 is 2,
    // and 11 - 2 = 9, not 8.
    const struct {
        int person;
        const char* fatura;
        double value;
        const char* key;
        const char* refusal;
    } cases[] = {
        {0, "NF 1", 10, "", "Selecione o Cliente / Fornecedor."},
        {2, "", 10, "", "Informe os dados da Fatura."},
        {2, "NF 1", 0, "", "Informe o Valor Original da Conta."},
        {2, "NF 1", 10, "43250311222333000181550010000000011000000018", "Chave de Acesso da Nota Fiscal é inválida."},
        {2, "NF 1", 10, "", ""},
    };
    for (const auto& c : cases) {
        f.BTNINCLUSAOClick();
        ASSERT_EQ(f.QRY.State(), qk::db::DatasetState::Insert);
        EXPECT_EQ(f.QRY.FieldByName("PR").AsString() + f.QRY.FieldByName("PARCELA").AsString(), "P1");
        if (c.person) f.QRY.FieldByName("ID_PESSOA").SetAsInteger(c.person);
        f.QRY.FieldByName("FATURA").SetAsString(c.fatura);
        f.QRY.FieldByName("VALOR_CONTA").SetAsFloat(c.value);
        f.QRY.FieldByName("DATA_VENCIMENTO").SetAsDateTime(today);
        f.QRY.FieldByName("NFE_CHAVE").SetAsString(c.key);
        EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), c.refusal);
        // A refused account is still open, so it is cancelled, with Yes to the question, before
        // the next row starts.
        if (*c.refusal) {
            dialogs.answers = {MsgButton::Yes};
            f.BTNCANCELARClick();
        }
    }
    EXPECT_EQ(Committed("SELECT PR || SITUACAO || PARCELA || ' ' || FATURA FROM CONTA"), "PA1 NF 1");
}

// A saved account stays on the screen, whether the list was never searched or
// lists the other kind of account.
TEST_F(FormCONTASTest, ASavedAccountIsShownAsSaved) {
    // A payable, so in the searched round the list shows the other type and the new receivable
    // would not belong in it.
    Account(1, "P", 3, "25");
    for (const bool searched : {false, true}) {
        TFormCONTAS f;
        if (searched) {
            f.RadioGroupTIPOCONTA->setItemIndex(0);
            f.BTNBUSCAClick();
            ASSERT_EQ(Ids(f), std::set<int>{1});
        }
        f.RunTypeDialog = [](qk::operations::TFormContaTipo& d) {
            d.RadioGroupTIPOCONTA->setItemIndex(1);
            return true;
        };
        f.BTNINCLUSAOClick();
        const std::string fatura = searched ? "NF 20" : "NF 10";
        f.QRY.FieldByName("ID_PESSOA").SetAsInteger(2);
        f.QRY.FieldByName("FATURA").SetAsString(fatura);
        f.QRY.FieldByName("VALOR_CONTA").SetAsFloat(12.5);
        f.QRY.FieldByName("DATA_VENCIMENTO").SetAsDateTime(today.AddDays(30));
        ASSERT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
        const std::string id = Committed("SELECT ID FROM CONTA WHERE FATURA = '" + fatura + "'");
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(f.QRY.FieldByName("ID").AsString(), id) << searched;
        EXPECT_EQ(f.QRY.FieldByName("FATURA").AsString(), fatura) << searched;
        EXPECT_EQ(f.QRY.FieldByName("PR").AsString(), "R") << searched;
        // The edit box is checked apart from the dataset, as the field could hold the saved row
        // while the box still showed another.
        auto* shown = qobject_cast<QLineEdit*>(f.ControlOf("FATURA"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().toStdString(), fatura) << searched;
        EXPECT_EQ(f.GroupBoxDADOSCONTA->title().toStdString(), " Conta a RECEBER ") << searched;
        EXPECT_FALSE(f.GroupBoxDADOSCONTA->isEnabled()) << "saved, not editing";
    }
}

TEST_F(FormCONTASTest, SettlingWritesOneCashEntryAndRefusesAStaleScreen) {
    Account(1, "R", 0, "100");
    Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, NOME, MOVIMENTA_CAIXA_AVISTA) VALUES "
         "(1, '2025-01-01 10:00', 'S', 'DINHEIRO', 'S')");
    TFormCONTAS f;
    f.BTNBUSCAClick();
    f.BTNQUITARClick();
    f.QRY.FieldByName("VALOR_DESCONTO").SetAsFloat(10);
    f.QRY.FieldByName("VALOR_MULTA").SetAsFloat(2);
    f.QRY.FieldByName("VALOR_JUROS").SetAsFloat(1.5);
    // 100 - 10 discount + 2 fine + 1.5 interest = 93.50.
    f.RecalculateSettledValue();
    EXPECT_EQ(f.QRY.FieldByName("VALOR_QUITADO").DisplayText(), "93,50");
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "Informe a Data da Quitação!");
    f.QRY.FieldByName("DATA_QUITADO").SetAsDateTime(today);
    // No to the question aborts the save but leaves the settlement open, so the next step only
    // adds the payment form and saves again.
    dialogs.answers = {MsgButton::No};  // "Quitação sem Forma de Pagamento selecionada!"
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "Operation aborted");
    f.QRY.FieldByName("ID_FORMA_QUITADO").SetAsInteger(1);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Committed("SELECT CAST(VALOR_QUITADO AS NUMERIC(9,2)) FROM CONTA"), "93,5");
    // A receivable gives an entry, E, and the last number ties it to account 1. Joined in SQL the
    // value has a decimal point; read as a field above it has a comma and no trailing zero.
    EXPECT_EQ(Committed("SELECT ES || ' ' || CAST(VALOR_REGISTRO AS NUMERIC(9,2)) || ' ' || ID_CONTA FROM CAIXA"),
              "E 93.50 1");

    // settled again from this screen: the new entry replaces the first
    dialogs.answers = {MsgButton::Yes};  // "Conta já foi Quitada! ..."
    f.BTNQUITARClick();
    f.QRY.FieldByName("VALOR_QUITADO").SetAsFloat(90);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    // LIST joins the active entries, so a first entry still active would show up beside the 90.
    EXPECT_EQ(Committed("SELECT LIST(CAST(VALOR_REGISTRO AS INTEGER)) FROM CAIXA WHERE ATIVO = 'S'"), "90");

    // another station settles while this screen has the account open
    dialogs.answers = {MsgButton::Yes};
    f.BTNQUITARClick();
    // Changes the account after the settlement was opened, so the form holds outdated values when
    // it saves.
    Exec("UPDATE CONTA SET VALOR_QUITADO = 80 WHERE ID = 1");
    EXPECT_NE(Failure([&] { f.BTNGRAVARClick(); }).find("alterada em outra estação"), std::string::npos);
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CAIXA WHERE ATIVO = 'S'"), "1");
}

TEST_F(FormCONTASTest, RemovingDeactivatesAndRepeatingStartsFromTheFirstInstalment) {
    Account(1, "R", 0, "50");
    Account(2, "R", 30, "50", nullptr, 2);
    // A fixed month end makes the expected days below independent of the day the test runs.
    Exec("UPDATE CONTA SET DATA_VENCIMENTO = '2025-01-31' WHERE ID = 1");
    TFormCONTAS f;
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {2}));
    EXPECT_EQ(Failure([&] { f.BTNREPETIRCONTAClick(); }), "Selecione a Parcela Número 1.");
    dialogs.answers = {MsgButton::Yes};
    f.BTNEXCLUSAOClick();
    EXPECT_EQ(Committed("SELECT LIST(ID || ATIVO) FROM CONTA"), "1S,2N");
    EXPECT_EQ(Ids(f), std::set<int>{1});

    f.RunRepeatDialog = [](qk::operations::TFormContaRepetir& d) {
        d.RadioButtonDIAFIXO->setChecked(true);
        d.SpinEditPRAZO->setValue(32);
        EXPECT_EQ(Failure([&] { d.BTNCONFIRMARClick(); }), "Para a opção Dia Fixo, o Número NÃO pode ser maior que 31.");
        d.SpinEditPRAZO->setValue(31);
        d.SpinEditQTDEPARCELAS->setValue(3);
        return true;
    };
    f.QRY.Locate("ID", {1});
    f.BTNREPETIRCONTAClick();
    // Day 31 is cut to the length of the month: 28 in February 2025, 30 in April. March is back at
    // 31, so a shortened date is not the base of the next one. The inner SELECT sorts the rows
    // before LIST joins them.
    EXPECT_EQ(Committed("SELECT LIST(PARCELA || ':' || EXTRACT(DAY FROM DATA_VENCIMENTO) || '/' || "
                        "EXTRACT(MONTH FROM DATA_VENCIMENTO), ' ') FROM (SELECT * FROM CONTA WHERE ATIVO = 'S' "
                        "ORDER BY PARCELA)"),
              "1:31/1 2:28/2 3:31/3 4:30/4");
}

// A clerk clicks into "Valor Original R$", which shows 0,00, and types the
// amount over it; a text that is no amount names the box.
TEST_F(FormCONTASTest, AnAmountTypedIntoItsBoxReplacesTheZeroShown) {
    TFormCONTAS f;
    f.RunTypeDialog = [](qk::operations::TFormContaTipo& d) {
        d.RadioGroupTIPOCONTA->setItemIndex(1);
        return true;
    };
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.BTNINCLUSAOClick();
    QWidget* valor = f.ControlOf("VALOR_CONTA");
    auto* box = qobject_cast<QLineEdit*>(valor);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->text().toStdString(), "0,00");
    // The click lands in the middle of the box, yet the typed amount must replace 0,00 and not mix
    // with it. Events are processed so that the click's effects are finished before the keys
    // arrive.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(box, "300,00");
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_EQ(f.QRY.FieldByName("VALOR_CONTA").AsCurrency(), qk::Money::FromInt(300));

    box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // End drops any selection and moves behind the text, so ",5" is appended and 300,00 becomes
    // 300,00,5.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, ",5");
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Valor Original R$: \"300,00,5\" não é um valor numérico válido");
    dialogs.answers = {MsgButton::Yes};
    f.BTNCANCELARClick();
}

TEST_F(FormCONTASTest, PreparedPayablesWaitForTheSaveAllButton) {
    TFormCONTAS f;
    // With GenerateId off the call returns 0 and the row waits in the form; both count in the
    // totals, 2 * 25 = 50, before anything is written.
    for (int p = 1; p <= 2; ++p)
        EXPECT_EQ(f.InsertAccount({.GenerateId = false, .PR = "P", .IdPessoa = 2, .Valor = qk::Money::FromDouble(25),
                                   .Vencimento = today.AddDays(30 * p), .Parcela = p, .Fatura = "Nota Fiscal Série 1 Número 9"}),
                  0);
    EXPECT_TRUE(f.MultiRecord());
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CONTA"), "0");
    EXPECT_EQ(f.LabelTOTALVALOR->text().toStdString(), "50,00") << "the rows under review are totalled";
    EXPECT_EQ(f.LabelTOTALABERTO->text().toStdString(), "50,00");
    // Only now do the rows get their ids, in the order they were prepared.
    f.BTNGRAVARVARIOSClick();
    EXPECT_EQ(Committed("SELECT LIST(ID || PR || PARCELA) FROM CONTA"), "1P1,2P2");
}

}  // namespace
