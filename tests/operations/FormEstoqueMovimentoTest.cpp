/*
 * Exercises the stock movement screen TFormEstoqueMovimento: searching, entering by hand,
 * altering, deleting and opening the fiscal portal. Move() creates movements through
 * StockMovements, and the form loads them with BTNBUSCAClick(). Besides the movement rows, the
 * tests follow the monthly balances in ESTOQUE_SALDO that a save or deletion must bring up to
 * date. A modal dialog blocks its caller, so the reaction to it is queued with a zero timer before
 * the click. The browser and the portal are replaced by fakes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <set>

#include "OperationsFixture.h"
#include "operations/FiscalLinks.h"
#include "operations/FormEstoqueMovimento.h"
#include "operations/StockMovements.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "registry/StockBalance.h"
#include "registry/RegistryTesting.h"

using qk::DateTime;
using qk::operations::TFormEstoqueMovimento;
using qk::ui::MsgButton;

namespace {

struct FormEstoqueMovimentoTest : qk::test::OperationsFixture {
    void SetUp() override {
        OperationsFixture::SetUp();
        // The barcode needs a valid check digit for the search test: the first twelve digits,
        // weighted 1 and 3 in turn, add up to 73, and 80 - 73 = 7.
        AddItem(12, "C12", "ITEM C", "7891000315507");
        Exec("UPDATE ESTOQUE_GRUPO SET ATIVO = 'S'");
    }

    // Returns the generated id, so tests need not assume numbers. A person of 0 skips the UPDATE
    // of ID_PESSOA.
    int Move(const char* es, int item, double qty, DateTime date, int person = 0) {
        qk::operations::StockMovements s(*dm);
        const int id = s.InsertMovement({true, es, item, 1, qty, 2.5, date});
        if (person) Exec("UPDATE ESTOQUE_MOVIMENTO SET ID_PESSOA = " + std::to_string(person) + " WHERE ID = " +
                         std::to_string(id));
        dm->CommitRetaining();
        return id;
    }

    // Leaves the form past its last row; a test moves to the row it needs afterwards.
    static std::set<int> Ids(TFormEstoqueMovimento& f) {
        std::set<int> ids;
        for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next()) ids.insert(int(f.QRY.FieldByName("ID").AsInteger()));
        return ids;
    }
};

// Records the addresses in call order instead of opening them.
struct Opened final : qk::ui::Browser {
    std::vector<std::string> urls;
    void OpenUrl(const std::string& url) override { urls.push_back(url); }
};

// Puts the key at the end of the address, so the test can see which key was passed on. A call to
// PreviewDANFE fails the running test.
struct Portal final : qk::operations::FiscalLinks {
    std::string PortalConsultUrl(const std::string& key) override { return "https://portal.example/?chave=" + key; }
    void PreviewDANFE(qk::TNotasFiscais&) override { ADD_FAILURE() << "this screen prints no DANFE"; }
};

TEST_F(FormEstoqueMovimentoTest, TheSearchFiltersByDirectionCodeSupplierAndDates) {
    const int a = Move("E", 10, 5, DateTime::FromDate(2025, 3, 1), 2);
    const int b = Move("S", 10, 1, DateTime::FromDate(2025, 3, 2));
    const int c = Move("E", 12, 3, DateTime::FromDate(2025, 3, 3));
    // An entry of 3 March like c, so it would turn up in several cases below if inactive movements
    // were let through.
    const int off = Move("E", 11, 9, DateTime::FromDate(2025, 3, 3));
    Exec("UPDATE ESTOQUE_MOVIMENTO SET ATIVO = 'N' WHERE ID = " + std::to_string(off));
    TFormEstoqueMovimento f;
    // Empty texts mean no filter, and es is the index of the radio button. The GTIN ending in 7
    // finds item 12 by barcode; ending in 8 its check digit is wrong, so it is compared with the
    // item codes and matches none. Two dates include both ends: 2 to 3 March gives b and c.
    const struct {
        const char* what;
        int es;
        const char* code;
        bool supplier;
        const char* from;
        const char* to;
        std::set<int> ids;
    } cases[] = {
        {"everything active", 0, "", false, "", "", {a, b, c}},
        {"entries", 1, "", false, "", "", {a, c}},
        {"exits", 2, "", false, "", "", {b}},
        {"a valid GTIN matches the barcode", 0, "7891000315507", false, "", "", {c}},
        {"any other text only the code", 0, "A10", false, "", "", {a, b}},
        {"a barcode that is no GTIN is a code", 0, "7891000315508", false, "", "", {}},
        {"the supplier", 0, "", true, "", "", {a}},
        {"both dates", 0, "", false, "02/03/2025", "03/03/2025", {b, c}},
        {"the first date alone is one day", 0, "", false, "02/03/2025", "", {b}},
        {"the last date alone filters nothing", 0, "", false, "", "01/03/2025", {a, b, c}},
    };
    for (const auto& t : cases) {
        f.RadioGroupES->setItemIndex(t.es);
        f.EDTPESQUISACOD->setText(t.code);
        // One form serves the whole table, so a supplier picked in one case would still filter the
        // next.
        f.BTNLIMPAPESSOAClick();
        if (t.supplier) {
            // The click on the supplier button does not return while the modal picker is open. The
            // timer is queued first and fires inside the picker's event loop, where it searches
            // and selects.
            QTimer::singleShot(0, [] {
                if (auto* picker = dynamic_cast<qk::ui::Form*>(QApplication::activeModalWidget())) {
                    picker->findChild<QLineEdit*>("EDTPESQUISA")->setText("CLIENTE");
                    qk::test::Click(*picker, "BTNBUSCA");
                    qk::test::Click(*picker, "BTNSELECIONAR");
                }
            });
            f.BTNBUSCAFORNECEDORClick();
            EXPECT_EQ(f.SupplierFilter(), 2);
            EXPECT_EQ(f.EDTPESQUISAPESSOA->text().toStdString(), "RS 111.444.777-35 CLIENTE UM");
        }
        f.DateEditINI->setText(t.from);
        f.DateEditFIM->setText(t.to);
        f.BTNBUSCAClick();
        EXPECT_EQ(Ids(f), t.ids) << t.what;
    }
    f.RadioGroupES->setItemIndex(0);
    f.EDTPESQUISACOD->clear();
    f.BTNLIMPAPESSOAClick();
    f.DateEditINI->clear();
    f.DateEditFIM->clear();
    f.BTNBUSCAClick();
    f.QRY.First();
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), c) << "the latest first";
    ASSERT_TRUE(f.QRY.Locate("ID", {a}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_ITEM_CODIGO").AsString() + " " + f.QRY.FieldByName("CALC_ITEM_UNIDADE").AsString(),
              "A10 UN");
    EXPECT_EQ(f.QRY.FieldByName("CALC_FORNECEDOR").AsString(), "RS 111.444.777-35 CLIENTE UM");
}

// Two movements with opposite links: m belongs to an order line and has no batch, while other has
// a batch and no order.
TEST_F(FormEstoqueMovimentoTest, TheDocumentColumnNamesTheOrderAndTheBatchesFollowTheRow) {
    const int m = Move("S", 10, 2, DateTime::FromDate(2025, 3, 5));
    const int other = Move("E", 10, 1, DateTime::FromDate(2025, 3, 1));
    Exec("INSERT INTO PEDIDO (ID, DATA_CADASTRO, ATIVO, SITUACAO, TIPO_PEDIDO, ES, DATA_EMISSAO, HORA_EMISSAO, "
         "VALOR_TOTAL_ITENS, VALOR_TOTAL_FRETE, VALOR_TOTAL_OUTRO, VALOR_TOTAL_DESCONTO, VALOR_TOTAL_PEDIDO) VALUES "
         "(44, '2025-03-05 10:00', 'S', 'N', 'P', 'S', '2025-03-05', '10:00', 5, 0, 0, 0, 5)");
    Exec("INSERT INTO PEDIDO_ITEM (ID, DATA_CADASTRO, ATIVO, ID_PEDIDO, ID_ITEM, ID_MOVIMENTO, NOME_ITEM, QUANTIDADE, "
         "VALOR_UNITARIO, VALOR_TOTAL, VALOR_FRETE, VALOR_OUTRO, VALOR_DESCONTO) VALUES (1, '2025-03-05 10:00', 'S', "
         "44, 10, " + std::to_string(m) + ", 'ITEM A', 2, 2.5, 5, 0, 0, 0)");
    Exec("INSERT INTO ESTOQUE_MOVRASTRO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ID_MOVIMENTO, NUMERO_LOTE, "
         "QUANTIDADE_LOTE, DATA_PRODUCAO, DATA_VALIDADE) VALUES (1, '2025-03-01 10:00', 'S', 10, " +
         std::to_string(other) + ", 'L-77', 1, '2025-01-01', '2026-01-01')");
    TFormEstoqueMovimento f;
    f.BTNBUSCAClick();
    // Moving QRY must reload the batches too: none for m, one for other.
    ASSERT_TRUE(f.QRY.Locate("ID", {m}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_DOCUMENTO").AsString(), "Pedido 44");
    EXPECT_TRUE(f.QRYMOVRASTRO.IsEmpty());
    ASSERT_TRUE(f.QRY.Locate("ID", {other}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_DOCUMENTO").AsString(), "");
    ASSERT_EQ(f.QRYMOVRASTRO.RecordCount(), 1);
    EXPECT_EQ(f.QRYMOVRASTRO.FieldByName("NUMERO_LOTE").AsString(), "L-77");
}

TEST_F(FormEstoqueMovimentoTest, AManualMovementOfOneItemIsSavedWithItsBalance) {
    TFormEstoqueMovimento f;
    f.StartManualMovement(11, 2);
    ASSERT_EQ(f.QRY.State(), qk::db::DatasetState::Insert);
    EXPECT_EQ(f.QRY.FieldByName("CALC_ITEM_NOME").AsString(), "ITEM B");
    f.QRY.FieldByName("DATA_MOVIMENTO").SetAsDateTime(DateTime::Today());
    f.QRY.FieldByName("QUANTIDADE").SetAsFloat(7);
    f.QRY.FieldByName("VALOR_UNITARIO").SetAsFloat(3);
    f.QRY.FieldByName("VALOR_TOTAL").SetAsFloat(21);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "Informe se o movimento é Entrada ou Saída !");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "0");
    f.QRY.FieldByName("ES").SetAsString("E");
    // Saving closes the form with Ok, a result that is only seen while the form runs modally.
    EXPECT_EQ(qk::test::RunModal(f, [&] { f.BTNGRAVARClick(); }), qk::ui::ModalResult::Ok);
    // In order: direction, item, unit, NUM_ITEM, factor, quantity, and the user held in
    // QRYUSUARIO. Item 11 and unit 2 come from StartManualMovement().
    EXPECT_EQ(Committed("SELECT ES || ' ' || ID_ITEM || ' ' || ID_UNIDADE || ' ' || NUM_ITEM || ' ' || "
                        "CAST(FATOR_MULTIPLICA AS INTEGER) || ' ' || CAST(QUANTIDADE AS INTEGER) || ' ' || ID_USUARIO "
                        "FROM ESTOQUE_MOVIMENTO"),
              "E 11 2 0 1 7 " + dm->QRYUSUARIO.FieldByName("ID").AsString());
    const DateTime today = DateTime::Today();
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 11 AND ANO = " +
                        std::to_string(today.Year()) + " AND MES = " + std::to_string(today.Month())),
              "7");

    // a new movement without an item is refused
    TFormEstoqueMovimento g;
    // Hiding the picker ends it without a choice. The insert stays open with no item, which the
    // save then has to refuse.
    QTimer::singleShot(0, [] {
        if (auto* picker = QApplication::activeModalWidget()) picker->hide();
    });
    g.BTNINCLUSAOClick();  // the item picker, closed unanswered
    g.QRY.FieldByName("ES").SetAsString("S");
    EXPECT_EQ(Failure([&] { g.BTNGRAVARClick(); }), "Selecione o Item do Estoque!");
}

// The entry as a clerk types it: the quantity and the unit value, each field left
// with Tab; the total shown and saved is their product.
TEST_F(FormEstoqueMovimentoTest, TheTotalFollowsTheQuantityAndUnitValueTyped) {
    TFormEstoqueMovimento f;
    f.StartManualMovement(11, 2);
    ASSERT_EQ(f.QRY.State(), qk::db::DatasetState::Insert);
    f.QRY.FieldByName("ES").SetAsString("E");
    f.QRY.FieldByName("DATA_MOVIMENTO").SetAsDateTime(DateTime::Today());
    auto edit = [&](const char* column) { return qobject_cast<QLineEdit*>(f.ControlOf(column)); };
    // Selecting the old text lets the keys replace it, and Tab leaves the box so that the form
    // takes the value and works out the total. Events are processed before the total is read.
    auto type = [&](const char* column, const char* text) {
        QLineEdit* e = edit(column);
        QApplication::setActiveWindow(&f);
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(text));
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    };
    std::vector<std::string> shown;
    // The boxes need a window on screen to take the focus. An ASSERT in here leaves only the
    // lambda; the comparisons after the modal run are still made and fail on the missing texts.
    const auto result = qk::test::RunModal(f, [&] {
        ASSERT_NE(edit("QUANTIDADE"), nullptr);
        ASSERT_NE(edit("VALOR_UNITARIO"), nullptr);
        ASSERT_NE(edit("VALOR_TOTAL"), nullptr);
        type("QUANTIDADE", "20");
        type("VALOR_UNITARIO", "12,00");
        shown.push_back(edit("VALOR_TOTAL")->text().toStdString());
        // The quantity is changed again once the unit value is known, so a change in either box
        // must renew the product: 20 * 12,00 = 240,00, then 2,5 * 12,00 = 30,00.
        type("QUANTIDADE", "2,5");
        shown.push_back(edit("VALOR_TOTAL")->text().toStdString());
        EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"240,00", "30,00"}));
    EXPECT_EQ(result, qk::ui::ModalResult::Ok);
    EXPECT_EQ(Committed("SELECT CAST(VALOR_TOTAL * 100 AS INTEGER) FROM ESTOQUE_MOVIMENTO"), "3000");
}

TEST_F(FormEstoqueMovimentoTest, DeletingAsksDeactivatesAndRebuildsTheBalance) {
    const DateTime today = DateTime::Today();
    // An entry of 10 and an exit of 4 on the same day would leave 6; once the exit is deactivated
    // the balance must read 10.
    const int keep = Move("E", 10, 10, today);
    const int gone = Move("S", 10, 4, today);
    TFormEstoqueMovimento f;
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {gone}));
    dialogs.answers = {MsgButton::No};
    f.BTNEXCLUSAOClick();
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), "2");
    // Drops the question that was answered No, so Texts() holds only the second attempt.
    dialogs.shown.clear();
    dialogs.answers = {MsgButton::Yes};
    f.BTNEXCLUSAOClick();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Confirma Excluir o Movimento ?", "Movimento Excluído com Sucesso!"}));
    EXPECT_EQ(Committed("SELECT LIST(ID || ATIVO) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'N'"), std::to_string(gone) + "N");
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND ANO = " +
                        std::to_string(today.Year()) + " AND MES = " + std::to_string(today.Month())),
              "10");
    (void)keep;
}

// A movement altered to another item or a later day leaves the item and the
// months it counted for until then rebuilt without it.
TEST_F(FormEstoqueMovimentoTest, AnAlteredMovementRebuildsWhatItCountedForBefore) {
    const DateTime today = DateTime::Today(), early = today.AddMonths(-2);
    auto balance = [&](int item, const DateTime& month) {
        return Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = " + std::to_string(item) +
                         " AND ANO = " + std::to_string(month.Year()) + " AND MES = " + std::to_string(month.Month()));
    };
    // The movement is an entry of 5 of item 10 two months back. Given to item 12, the 5 leaves
    // item 10 in both months and appears in both for item 12. Moved to today, it leaves the early
    // month at 0 and counts only in the current one, while item 12 stays at 0.
    const struct {
        const char* what;
        int item;
        DateTime day;
        std::vector<std::string> balances;  // items 10 and 12 two months back, and this month
    } cases[] = {
        {"another item", 12, early, {"0", "5", "0", "5"}},
        {"a later day", 10, today, {"0", "0", "5", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied so the second case does not start from the movement and balances
        // of the first.
        Exec("DELETE FROM ESTOQUE_MOVIMENTO");
        Exec("DELETE FROM ESTOQUE_SALDO");
        const int id = Move("E", 10, 5, early);
        // Builds the balances of both items from the early month onwards. The assertion after it
        // confirms the starting point: the 5 has been carried into the current month.
        for (int item : {10, 12}) qk::registry::TFormEstoqueSaldo().RecalculateItemBalance(early.Year(), early.Month(), item);
        ASSERT_EQ(balance(10, today), "5");
        TFormEstoqueMovimento f;
        f.BTNBUSCAClick();
        ASSERT_TRUE(f.QRY.Locate("ID", {id}));
        f.BTNALTERACAOClick();
        f.QRY.FieldByName("ID_ITEM").SetAsInteger(c.item);
        f.QRY.FieldByName("DATA_MOVIMENTO").SetAsDateTime(c.day);
        f.BTNGRAVARClick();
        EXPECT_EQ((std::vector<std::string>{balance(10, early), balance(12, early), balance(10, today),
                                            balance(12, today)}),
                  c.balances);
    }
}

TEST_F(FormEstoqueMovimentoTest, ThePortalButtonNeedsTheSuppliersKey) {
    Opened browser;
    Portal portal;
    // The fakes are declared before the ports that point at them, and the form after both.
    // Destruction runs in reverse, so the form goes first and the fakes last.
    qk::ScopedPort<qk::ui::Browser> b(qk::ui::BrowserPort, &browser);
    qk::ScopedPort<qk::operations::FiscalLinks> l(qk::operations::FiscalLinksPort, &portal);
    const int m = Move("E", 10, 1, DateTime::FromDate(2025, 3, 1));
    TFormEstoqueMovimento f;
    f.BTNBUSCAClick();
    // The movement has no key yet; the two buttons refuse it with different messages.
    EXPECT_EQ(Failure([&] { f.BTNCONSULTAPORTALNFEClick(); }), "Selecione uma Nota Fiscal!");
    EXPECT_EQ(Failure([&] { f.BTNCONSULTAMOVIMENTOClick(); }),
              "Selecione um Movimento com Chave de Acesso do Fornecedor !");
    const std::string key = "43250311222333000181550010000000011000000019";
    // The key is written straight to the table, so the search has to run again before the form can
    // see it.
    Exec("UPDATE ESTOQUE_MOVIMENTO SET NFE_CHAVE = '" + key + "' WHERE ID = " + std::to_string(m));
    f.BTNBUSCAClick();
    f.BTNCONSULTAPORTALNFEClick();
    EXPECT_EQ(browser.urls, std::vector<std::string>{"https://portal.example/?chave=" + key});
}

}  // namespace
