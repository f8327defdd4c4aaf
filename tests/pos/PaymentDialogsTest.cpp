// The counter's payment and item dialogs on a real invoice engine.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "invoicing/NoteFixture.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/UiTesting.h"
#include "pos/DecimalEdit.h"
#include "pos/FormPDVItem.h"
#include "pos/FormPDVPagamento.h"
#include "pos/PdvPayment.h"
#include "pos/PdvSale.h"
#include "registry/RegistryTesting.h"

namespace qk {
namespace {

// Exercises the payment and item dialogs directly on an invoice engine, mostly by calling their
// click handlers and sometimes by sending keys. A test starts an unsaved sale with SaleOf, opens a
// dialog on the EngineSale that wraps the engine, and then reads the outcome from the engine's
// queries, which dialog and test share. Failure returns the text of a refusal, or an empty string
// when the call succeeds. ItemDialog adds a sale whose item is already in edit state, and the last
// test checks the quantity functions without a dialog.
Money M(const char* text) { return Money::Parse(text); }

struct Payments : test::NoteFixture {
    std::unique_ptr<pos::EngineSale> sale;

    void SetUp() override {
        NoteFixture::SetUp();
        AddConsumer();
        // The tests rely on these IDs: form 1 is cash with code 01, form 2 is card with code 03.
        // Term 1 has three due dates and bank 7, while term 2 is manual and lists no days.
        for (const char* sql : {
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, "
                 "'2024-01-01 10:00', 'S', '01', 'DINHEIRO')",
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (2, "
                 "'2024-01-01 10:00', 'S', '03', 'CARTAO')",
                 "INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, NOME, CODIGO_BACEN) VALUES (7, '2024-01-01 10:00', 'S', "
                 "'BANCO', '001')",
                 "INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, MANUAL, ID_BANCO) "
                 "VALUES (1, '2024-01-01 10:00', 'S', '30,60,90', 'N', 7)",
                 "INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, MANUAL) "
                 "VALUES (2, '2024-01-01 10:00', 'S', '', 's')",
             })
            Exec(sql);
        // Made after the inserts, so the engine and the dialogs opened on it start with the seeded
        // forms and terms in the database.
        engine = std::make_unique<invoicing::NotaEngine>(*dm, *dfe, 1);
        sale = std::make_unique<pos::EngineSale>(*engine);
    }
    void TearDown() override {
        // The sale was built on *engine, so it goes before the base teardown.
        sale.reset();
        NoteFixture::TearDown();
    }

    // A sale of one item at that total, in insert state.
    void SaleOf(double total) { NewNoteWith({{1, 1, total}}); }

    // The defaulted comparison checks member by member, which lets a whole list of rows be
    // compared in one EXPECT_EQ.
    struct Row {
        int form;
        Money tendered, change;
        bool operator==(const Row&) const = default;
    };
    // Walks the engine's own query, not a copy, and leaves its cursor past the last row. Code that
    // reads a field afterwards must position the query again.
    std::vector<Row> PaymentRows() {
        std::vector<Row> out;
        db::Query& p = engine->QRYNOTA_PAGAMENTO;
        for (p.First(); !p.Eof(); p.Next())
            out.push_back({p.FieldByName("ID_FORMA_PAGAMENTO").AsInteger(), p.FieldByName("VALOR_PAGAMENTO").AsCurrency(),
                           p.FieldByName("VALOR_TROCO").AsCurrency()});
        return out;
    }
    struct Instalment {
        int days;
        Money value;
        bool operator==(const Instalment&) const = default;
    };
    std::vector<Instalment> Instalments() {
        std::vector<Instalment> out;
        // The time of day is dropped here and from each due date, so the difference is in whole
        // calendar days whatever the hour of emission.
        const DateTime emission = engine->QRYNOTA.FieldByName("DATA_EMISSAO").AsDateTime().Date();
        db::Query& p = engine->QRYNOTA_PARCELA;
        for (p.First(); !p.Eof(); p.Next())
            out.push_back({int(DaysBetween(emission, p.FieldByName("DATA_VENCIMENTO").AsDateTime().Date())),
                           p.FieldByName("VALOR_PARCELA").AsCurrency()});
        return out;
    }
    // Looked up again for each key, since an earlier key may have moved the focus. The window
    // itself stands in when nothing is focused.
    static QWidget* Focused(QWidget& window) {
        QWidget* w = QApplication::focusWidget();
        return w ? w : &window;
    }
    static std::string Amount(pos::TFormPDVPagamento& d) { return d.EDITVALORPAGO->text().toStdString(); }
};

TEST_F(Payments, TenderedAmountsGiveChangeAndWhatRemainsOwed) {
    struct Case {
        double total;
        std::vector<std::pair<int, const char*>> payments;  // form, typed amount
        std::vector<std::string> shown;                     // the amount field after each
        std::vector<Row> rows;
        bool finishes;
    };
    // Overpaying 100 with 150 gives 50 of change. Payments of 30 and 50 leave 20 owed, so
    // finishing is refused until another 20 comes in. In the last case 60 leaves 40 owed, and the
    // 50 that follows gives 10 back, stored on that second row alone.
    const Case cases[] = {
        {100, {{1, "150,00"}}, {"0,00"}, {{1, M("150"), M("50")}}, true},
        {100, {{1, "30,00"}, {2, "50,00"}}, {"70,00", "20,00"}, {{1, M("30"), {}}, {2, M("50"), {}}}, false},
        {100,
         {{1, "30,00"}, {2, "50,00"}, {1, "20"}},
         {"70,00", "20,00", "0,00"},
         {{1, M("30"), {}}, {2, M("50"), {}}, {1, M("20"), {}}},
         true},
        // the change is over what was still owed, not over the whole total
        {100, {{2, "60"}, {1, "50"}}, {"40,00", "0,00"}, {{2, M("60"), {}}, {1, M("50"), M("10")}}, true},
    };
    for (const Case& c : cases) {
        SaleOf(c.total);
        pos::TFormPDVPagamento dialog(*sale);
        EXPECT_EQ(Amount(dialog), "100,00");
        EXPECT_EQ(dialog.DBLookupComboBoxFORMAPAGTO->currentText().toStdString(), "DINHEIRO");
        std::vector<std::string> shown;
        for (const auto& [form, typed] : c.payments) {
            // Chosen by the form's ID through findData, so the case does not depend on the order
            // of the list.
            dialog.DBLookupComboBoxFORMAPAGTO->setCurrentIndex(dialog.DBLookupComboBoxFORMAPAGTO->findData(form));
            dialog.EDITVALORPAGO->setText(QString::fromUtf8(typed));
            dialog.BOTAOINCLUIRPAGAMENTOClick();
            shown.push_back(Amount(dialog));
        }
        EXPECT_EQ(shown, c.shown) << c.payments.size();
        EXPECT_EQ(PaymentRows(), c.rows);
        // the grid names each kind, not its bare code
        const QAbstractItemModel* grid = dialog.DBGridPAGTO->model();
        // A fatal check, because the loop below uses the row number as an index into the case's
        // payments.
        ASSERT_EQ(grid->rowCount(), int(c.payments.size()));
        for (int row = 0; row < grid->rowCount(); ++row)
            EXPECT_EQ(grid->index(row, 0).data().toString().toStdString(),
                      c.payments[size_t(row)].first == 1 ? "01 - Dinheiro" : "03 - Cartão de Crédito")
                << row;
        const std::string finish = Failure([&] { dialog.BTNFINALIZARClick(); });
        EXPECT_EQ(finish, c.finishes ? "" : "Valor do Pagamento difere do Valor da Nota Fiscal!");
        // A refused finish leaves the modal result at None, so the dialog would stay open for more
        // payments.
        EXPECT_EQ(dialog.GetModalResult(), c.finishes ? ui::ModalResult::Ok : ui::ModalResult::None);
        // each row as the sale stores it
        db::Query& p = engine->QRYNOTA_PAGAMENTO;
        // These rows belong to a note not yet saved, so their ID is still 0. The fiscal code
        // follows the chosen form: 1 gives 01 and 2 gives 03.
        for (p.First(); !p.Eof(); p.Next()) {
            EXPECT_EQ(p.FieldByName("AVISTA_APRAZO").AsString(), "X");
            EXPECT_EQ(p.FieldByName("ATIVO").AsString(), "S");
            EXPECT_EQ(p.FieldByName("ID").AsInteger(), 0);
            EXPECT_EQ(p.FieldByName("CODIGO_TIPO").AsString(),
                      p.FieldByName("ID_FORMA_PAGAMENTO").AsInteger() == 1 ? "01" : "03");
        }
        // Abandons the unsaved note so that the next case begins with a sale and payment rows of
        // its own.
        engine->QRYNOTA.Cancel();
        engine->LoadNote(0);
    }
}

TEST_F(Payments, RefusalsLeaveTheRowsAsTheyWere) {
    SaleOf(100);
    pos::TFormPDVPagamento dialog(*sale);
    // Index -1 means no selection in a Qt combo box. The form is checked before the amount, since
    // the field still holds the sale total here.
    dialog.DBLookupComboBoxFORMAPAGTO->setCurrentIndex(-1);
    EXPECT_EQ(Failure([&] { dialog.BOTAOINCLUIRPAGAMENTOClick(); }), "Selecione a Forma de Pagamento!");
    dialog.DBLookupComboBoxFORMAPAGTO->setCurrentIndex(0);
    // An empty field and a lone comma are refused just like a zero: none of them gives an amount
    // to pay.
    for (const char* typed : {"", "0", "0,00", ","}) {
        dialog.EDITVALORPAGO->setText(typed);
        EXPECT_EQ(Failure([&] { dialog.BOTAOINCLUIRPAGAMENTOClick(); }), "Informe o Valor Pago!") << typed;
    }
    EXPECT_EQ(Failure([&] { dialog.BTNFINALIZARClick(); }), "Informe pelo menos um Pagamento!");
    // The sale has no customer from the registry yet, so the layout must stay on cash.
    EXPECT_EQ(Failure([&] { dialog.BTNPRAZOClick(); }),
              "Para Operação A Prazo, deve ser selecionado o Cliente do Cadastro!");
    EXPECT_TRUE(dialog.CashLayout());
    // ID_PRAZO was never set on this note, so there is no term to generate from.
    EXPECT_EQ(Failure([&] { dialog.BTNGERAPARCELASClick(); }),
              "Selecione o Prazo de Parcelamento para gerar duplicatas!");
    EXPECT_TRUE(engine->QRYNOTA_PAGAMENTO.IsEmpty());
    EXPECT_TRUE(engine->QRYNOTA_PARCELA.IsEmpty());
    EXPECT_EQ(dialog.GetModalResult(), ui::ModalResult::None);
}

TEST_F(Payments, CancellingRemovesEveryPaymentOnlyAfterYes) {
    SaleOf(100);
    pos::TFormPDVPagamento dialog(*sale);
    // Starts from the second form so that the return to DINHEIRO after the cancellation shows a
    // real reset.
    dialog.DBLookupComboBoxFORMAPAGTO->setCurrentIndex(1);
    for (const char* typed : {"30", "50"}) {
        dialog.EDITVALORPAGO->setText(typed);
        dialog.BOTAOINCLUIRPAGAMENTOClick();
    }
    // Used up in order: the first request is declined, the second accepted.
    dialogs.answers = {ui::MsgButton::No, ui::MsgButton::Yes};
    dialog.CancelarPagamentoClick();
    // After No both rows remain and 100 - 30 - 50 = 20 is still owed. After Yes both go at once,
    // and the field shows the full 100 again.
    EXPECT_EQ(engine->QRYNOTA_PAGAMENTO.RecordCount(), 2);
    EXPECT_EQ(Amount(dialog), "20,00");
    dialog.CancelarPagamentoClick();
    EXPECT_TRUE(engine->QRYNOTA_PAGAMENTO.IsEmpty());
    EXPECT_EQ(Amount(dialog), "100,00");
    EXPECT_EQ(dialog.DBLookupComboBoxFORMAPAGTO->currentText().toStdString(), "DINHEIRO");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Confirma Cancelar a Forma de Pagamento ?");
    EXPECT_EQ(dialogs.shown[0].defaultButton, ui::MsgButton::No);
    // nothing to cancel asks nothing
    dialog.CancelarPagamentoClick();
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

// Each instalment is the financed amount over three, rounded to the cent, and the first absorbs
// the difference. For 100, three of 33.33 make 99.99, so the first becomes 33.34. For 200, three
// of 66.67 make 200.01, so the first drops to 66.66.
TEST_F(Payments, InstalmentsAreWholeCentsAndAddUpToWhatIsFinanced) {
    struct Case {
        double total, down;
        std::vector<Instalment> expected;
    };
    const Case cases[] = {
        {100, 0, {{30, M("33.34")}, {60, M("33.33")}, {90, M("33.33")}}},
        {200, 0, {{30, M("66.66")}, {60, M("66.67")}, {90, M("66.67")}}},
        {90, 0, {{30, M("30")}, {60, M("30")}, {90, M("30")}}},
        {100, 40, {{30, M("20")}, {60, M("20")}, {90, M("20")}}},
        {100, 10, {{30, M("30")}, {60, M("30")}, {90, M("30")}}},
        {100.01, 0, {{30, M("33.33")}, {60, M("33.34")}, {90, M("33.34")}}},
    };
    for (const Case& c : cases) {
        SaleOf(c.total);
        engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(1);
        // The down payment comes off before the division: 100 less 40 leaves 60, or three of 20.
        engine->QRYNOTA.FieldByName("VALOR_ENTRADA").SetAsFloat(c.down);
        pos::TFormPDVPagamento dialog(*sale);
        dialog.BTNGERAPARCELASClick();
        EXPECT_EQ(Instalments(), c.expected) << c.total << " " << c.down;
        Money sum;
        for (const Instalment& i : Instalments()) sum += i.value;
        EXPECT_EQ(sum, Money::FromDouble(c.total - c.down)) << c.total;
        // generated again: the same rows, not twice as many
        dialog.BTNGERAPARCELASClick();
        EXPECT_EQ(Instalments(), c.expected);
        db::Query& p = engine->QRYNOTA_PARCELA;
        for (p.First(); !p.Eof(); p.Next()) {
            // The bank comes from the term's own row, which was seeded with bank 7.
            EXPECT_EQ(p.FieldByName("ID_BANCO").AsInteger(), 7);
            EXPECT_EQ(p.FieldByName("ATIVO").AsString(), "S");
            EXPECT_EQ(p.FieldByName("ID_NOTA").AsInteger(), 0);
        }
        // The term is not manual, so the buttons for editing instalments by hand stay hidden.
        // isHidden is used because the dialog is never shown, and isVisible would be false
        // whatever the button's own state.
        EXPECT_TRUE(dialog.BTNINCLUSAOPARCELA->isHidden());
        engine->QRYNOTA.Cancel();
        engine->LoadNote(0);
    }
}

TEST_F(Payments, AManualTermGeneratesNothingAndShowsTheInstalmentButtons) {
    SaleOf(100);
    engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(1);
    pos::TFormPDVPagamento dialog(*sale);
    dialog.BTNGERAPARCELASClick();
    ASSERT_EQ(engine->QRYNOTA_PARCELA.RecordCount(), 3);
    // Going from a generated term to a manual one must also clear the three rows already there, or
    // the old plan would stay on the sale.
    engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(2);
    dialog.BTNGERAPARCELASClick();
    EXPECT_TRUE(engine->QRYNOTA_PARCELA.IsEmpty());
    for (QPushButton* b : {dialog.BTNINCLUSAOPARCELA, dialog.BTNALTERACAOPARCELA, dialog.BTNEXCLUSAOPARCELA})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
}

// The dialog is never shown, so isVisibleTo asks whether the panel would appear if its window did.
// The width is the other sign of the layout: 680 for cash, 1250 with the term panel.
TEST_F(Payments, TheTermLayoutNeedsACustomerFromTheRegistryBothWays) {
    SaleOf(100);
    pos::TFormPDVPagamento dialog(*sale);
    EXPECT_EQ(dialog.width(), 680);
    EXPECT_FALSE(dialog.PanelPRAZO->isVisibleTo(&dialog));
    engine->CopyRecipient(2);
    dialog.BTNPRAZOClick();
    EXPECT_FALSE(dialog.CashLayout());
    EXPECT_EQ(dialog.width(), 1250);
    EXPECT_EQ(dialog.BTNPRAZO->text().toStdString(), "F5 - A VISTA");
    EXPECT_TRUE(dialog.PanelPRAZO->isVisibleTo(&dialog));
    // a recipient typed in, not taken from the registry, does not count
    engine->QRYNOTA_DESTINATARIO.Edit();
    // Without ID_PESSOA the recipient no longer points to a registered person. The same check
    // guards the way back, so the term layout stays as it is.
    engine->QRYNOTA_DESTINATARIO.FieldByName("ID_PESSOA").Clear();
    engine->QRYNOTA_DESTINATARIO.Post();
    EXPECT_EQ(Failure([&] { dialog.BTNPRAZOClick(); }),
              "Para Operação A Prazo, deve ser selecionado o Cliente do Cadastro!");
    EXPECT_FALSE(dialog.CashLayout());
}

// The keys, on a shown dialog: F12 pays the whole total with the form shown,
// a second F12 finishes; Esc goes back without OK.
TEST_F(Payments, F12PaysTheWholeTotalThenFinishes) {
    SaleOf(87.5);
    pos::TFormPDVPagamento dialog(*sale);
    // The lambda runs while the dialog is modal. Events are processed first so that window and
    // focus are ready for the keys.
    const ui::ModalResult r = test::RunModal(dialog, [&] {
        QApplication::processEvents();
        QTest::keyClick(Focused(dialog), Qt::Key_F12);
        EXPECT_EQ(PaymentRows(), (std::vector<Row>{{1, M("87.5"), {}}}));
        EXPECT_EQ(Amount(dialog), "0,00");
        // With nothing left owed, the same key now finishes, and the modal loop ends with Ok.
        QTest::keyClick(Focused(dialog), Qt::Key_F12);
    });
    EXPECT_EQ(r, ui::ModalResult::Ok);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().front();

    // A second dialog on the same sale, which already holds its payment. Esc gives Cancel and
    // undoes nothing.
    pos::TFormPDVPagamento again(*sale);
    const ui::ModalResult back = test::RunModal(again, [&] {
        QApplication::processEvents();
        QTest::keyClick(Focused(again), Qt::Key_Escape);
    });
    EXPECT_EQ(back, ui::ModalResult::Cancel);
    // what was added before stays in the sale
    EXPECT_EQ(engine->QRYNOTA_PAGAMENTO.RecordCount(), 1);
}

TEST_F(Payments, TheSavedSaleHoldsPaymentsAndInstalmentsThatAddUpToItsTotal) {
    SaleOf(200);
    engine->CopyRecipient(2);
    engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(1);
    pos::TFormPDVPagamento dialog(*sale);
    dialog.BTNPRAZOClick();
    dialog.BTNGERAPARCELASClick();
    dialog.DBLookupComboBoxFORMAPAGTO->setCurrentIndex(1);
    // No amount is typed: the field opens with the full total, so this pays 200 by card in one
    // row.
    dialog.BOTAOINCLUIRPAGAMENTOClick();
    dialog.BTNFINALIZARClick();
    ASSERT_EQ(dialog.GetModalResult(), ui::ModalResult::Ok);
    // Finishing only closes the dialog with Ok. The rows reach the database here, and the queries
    // below read them back by the note's ID.
    engine->SaveNote();
    const std::string id = std::to_string(engine->NoteId());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_PARCELA WHERE ID_NOTA = " + id), "3");
    EXPECT_EQ(Money::Parse(Scalar("SELECT SUM(VALOR_PARCELA) FROM NOTA_PARCELA WHERE ID_NOTA = " + id)), M("200"));
    // Payment less change is what the customer really paid. The query has no aggregate because the
    // sale holds a single payment.
    EXPECT_EQ(Scalar("SELECT VALOR_PAGAMENTO - VALOR_TROCO FROM NOTA_PAGAMENTO WHERE ID_NOTA = " + id), "200");
}

// Puts the one item, quantity 1 at a total of 10, on the current row and in edit state, as the
// tests write its fields and Item reads whatever row is current.
struct ItemDialog : Payments {
    void SetUp() override {
        Payments::SetUp();
        SaleOf(10);
        engine->QRYNOTA_ITEM.First();
        engine->QRYNOTA_ITEM.Edit();
    }
    Money Item(const char* column) { return engine->QRYNOTA_ITEM.FieldByName(column).AsCurrency(); }
};

TEST_F(ItemDialog, APercentDiscountActsOnlyFromAboveZeroUpToAHundred) {
    engine->QRYNOTA_ITEM.FieldByName("QUANTIDADE_COM").SetAsFloat(3);
    engine->QRYNOTA_ITEM.FieldByName("VALOR_COM_UNITARIO").SetAsFloat(3.33);
    pos::TFormPDVItem dialog(*sale);
    std::string answer;
    // Takes the place of the question to the user. It returns true as if confirmed, so a discount
    // that is not applied was turned down for its value, not for a cancelled prompt.
    dialog.AskValue = [&](const std::string& title, const std::string& prompt, std::string& value) {
        EXPECT_EQ(title, "Desconto");
        EXPECT_EQ(prompt, "Informe Percentual (%) de Desconto:");
        value = answer;
        return true;
    };
    // the total the discount is taken from is the one of the quantity typed
    dialog.BTNGRAVARClick();
    ASSERT_EQ(Item("VALOR_COM_TOTAL"), M("9.99"));
    struct Case {
        const char* answer;
        Money discount;
    };
    // The cases run in sequence on one item, so a refused value shows the discount already there:
    // zero at first, then 1.2488 after 100,01. For 12,5 the result is 9.99 x 0.125 = 1.24875, kept
    // to four decimals as 1.2488.
    for (const Case& c : {Case{"150", {}}, {"0", {}}, {"abc", {}}, {"-5", {}}, {"12,5", M("1.2488")},
                          {"100,01", M("1.2488")}, {"100", M("9.99")}}) {
        answer = c.answer;
        dialog.BOTAODESCONTOPERCENTOClick();
        EXPECT_EQ(Item("VALOR_DESCONTO"), c.discount) << c.answer;
    }
}

TEST_F(ItemDialog, TheQuantityKeysStepByOneNeverBelowOne) {
    pos::TFormPDVItem dialog(*sale);
    // Both helpers can fail fatally, and the wrapper ends the test then, as keys sent to an
    // unfocused field would prove nothing.
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(dialog));
    ASSERT_NO_FATAL_FAILURE(test::FocusOn(dialog.DBEditQUANTIDADE_COM));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* quantity;
    };
    // Each step starts from the quantity the previous one left. The equals key counts as plus, and
    // the plus and minus keys also work from the keypad. The final Down, at 1, changes nothing.
    for (const Step& s : {Step{Qt::Key_Down, {}, "1"}, {Qt::Key_Up, {}, "2"}, {Qt::Key_Plus, Qt::KeypadModifier, "3"},
                          {Qt::Key_Equal, {}, "4"}, {Qt::Key_Minus, Qt::KeypadModifier, "3"},
                          {Qt::Key_Minus, {}, "2"}, {Qt::Key_Down, {}, "1"}, {Qt::Key_Down, {}, "1"}}) {
        QTest::keyClick(dialog.DBEditQUANTIDADE_COM, s.key, s.modifiers);
        EXPECT_EQ(Item("QUANTIDADE_COM"), M(s.quantity)) << s.key;
    }
    // leaving the quantity computes the item again
    QTest::keyClick(dialog.DBEditQUANTIDADE_COM, Qt::Key_Up);
    QTest::keyClick(dialog.DBEditQUANTIDADE_COM, Qt::Key_Up);
    QTest::keyClick(dialog.DBEditQUANTIDADE_COM, Qt::Key_Tab);
    EXPECT_EQ(Item("VALOR_COM_TOTAL"), M("30"));
    dialog.hide();
}

TEST(CounterQuantity, StepsAndKeys) {
    EXPECT_EQ(pos::StepQuantity(M("1"), -1), M("1"));
    // A step down may end below one, as 1.5 goes to 0.5, but 0.8 stays because the result would be
    // negative. Stepping up from 0.8 simply adds one.
    EXPECT_EQ(pos::StepQuantity(M("1.5"), -1), M("0.5"));
    EXPECT_EQ(pos::StepQuantity(M("0.8"), -1), M("0.8"));
    EXPECT_EQ(pos::StepQuantity(M("0.8"), 1), M("1.8"));
    // Zero marks a key that is not a quantity key.
    EXPECT_EQ(pos::QuantityStep(Qt::Key_A), 0);
}

}  // namespace
}  // namespace qk
