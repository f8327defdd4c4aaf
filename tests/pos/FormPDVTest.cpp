// The sale screen over a real till: what the keys do on a free till and
// during a sale, the quantity keys, closing refused during a sale, and the
// emission marks of its menu.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <string>

#include "TillFixture.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/DBText.h"
#include "pos/DecimalEdit.h"
#include "platform/ui/DBEdit.h"
#include "pos/FormPDV.h"
#include "pos/FormPDVPagamento.h"
#include "platform/ini/IniFile.h"
#include "invoicing/FormConfigDanfe.h"
#include "invoicing/FormNOTA.h"
#include "operations/FormConfigBalanca.h"
#include "support/PreviewTaker.h"

using namespace qk;

namespace {

// Drives the sale screen over a real till and checks what keys and menu items leave in the
// widgets, the till and the database. The fixture gives each test a new form, and Key sends a key
// to whichever widget holds the focus, as a keyboard would. Messages collect in dialogs.shown and
// are answered from dialogs.answers, so a test sets its answers before the key that raises a
// question. Payment and settings windows run modally, so a timer queued beforehand has to work
// them from inside.
struct FormPDVTest : test::TillFixture {
    void SetUp() override {
        // The base goes first because the form is built on the dm and dfe it inherits.
        TillFixture::SetUp();
        form = std::make_unique<pos::TFormPDV>(*dm, *dfe, 3);
        test::ShowActive(*form);
    }
    void TearDown() override {
        // Several tests end in the middle of a sale, so it is cancelled here, while the form and
        // its till still exist. The form then goes before the base teardown, since it was built on
        // the base's objects.
        if (form && form->Till().SaleInProgress()) form->Till().CancelSale();
        form.reset();
        TillFixture::TearDown();
    }
    void Key(int key) {
        // With no focused widget the key goes to the form itself, so a key press is not lost and
        // keyClick does not receive a null pointer.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : form.get(), Qt::Key(key));
    }
    std::string Quantity() { return form->EDTQUANTIDADE->text().toStdString(); }
    bool InSale() { return form->Till().SaleInProgress(); }

    std::unique_ptr<pos::TFormPDV> form;
};

}  // namespace

TEST_F(FormPDVTest, TheFreeTillStartsASaleOnF1AndIgnoresF3AndF12) {
    EXPECT_EQ(form->LabelCAIXA->text().toStdString(), "CAIXA 1 SÉRIE 2");
    EXPECT_EQ(form->LabelUSUARIO->text().toStdString(), "LOJA EXEMPLO");
    EXPECT_TRUE(form->PanelCAIXALIVRE->isVisible());
    EXPECT_FALSE(form->PanelVENDA->isVisible());
    EXPECT_TRUE(form->BOTAOBUSCARCLIENTE->isEnabled()) << "the series opens the person registry";
    // Both keys belong to a sale. On the free till they must neither begin one nor raise a
    // message.
    for (int key : {Qt::Key_F3, Qt::Key_F12}) Key(key);
    EXPECT_FALSE(InSale());
    EXPECT_TRUE(dialogs.shown.empty());

    Key(Qt::Key_F1);
    ASSERT_TRUE(InSale());
    EXPECT_TRUE(form->PanelVENDA->isVisible());
    EXPECT_FALSE(form->BOTAOINICIARVENDA->isEnabled());
    EXPECT_FALSE(form->MenuItemManutNFCe->isEnabled());
    EXPECT_FALSE(form->MenuItemENVIARNFCEOFFLINE->isEnabled()) << "the pending notes would drop the sale";
    EXPECT_EQ(QApplication::focusWidget(), form->EDTCODIGO_PRODUTO);
    EXPECT_EQ(Quantity(), "1,00");

    // F1 during a sale only brings the focus back to the code
    form->EDTDOCUMENTOCLIENTE->setFocus();
    // Lets the focus change settle first, because Key picks its target from the widget focused at
    // that moment.
    QApplication::processEvents();
    // The note number is kept to prove that the second F1 stays on the same note: a new sale could
    // also put the focus on the code field, so the focus alone would not tell.
    const int number = form->Till().Sale().GetNoteQuery().FieldByName("NUMERO").AsInteger();
    Key(Qt::Key_F1);
    EXPECT_EQ(QApplication::focusWidget(), form->EDTCODIGO_PRODUTO);
    EXPECT_EQ(form->Till().Sale().GetNoteQuery().FieldByName("NUMERO").AsInteger(), number);
}

// A till without the CSC says so as a sale would begin, before any item, and
// where it is set; no sale is begun, so the till can be left.
TEST_F(FormPDVTest, WithoutTheCscNoSaleBeginsAndTheTillSaysWhereToSetItAndCloses) {
    // The same name, made from the user's document, serves as both the file name and the section
    // inside it. The inner block destroys the IniFile before F1 is pressed.
    const std::string cd = "ConfigCD_" + dm->QRYUSUARIO.FieldByName("DOCUMENTO").AsString();
    {
        IniFile certificate(dir / (cd + ".ini"));
        certificate.DeleteKey(cd, "edtToken");
    }
    Key(Qt::Key_F1);
    EXPECT_FALSE(InSale());
    EXPECT_TRUE(form->PanelCAIXALIVRE->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const std::string said = dialogs.shown[0].text;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the refusal.
    EXPECT_EQ(said.rfind("A NFC-e não pode ser emitida", 0), 0u) << said;
    EXPECT_NE(said.find("Código de Segurança do Contribuinte (CSC)"), std::string::npos) << said;
    EXPECT_NE(said.find("F8 - Configurações > Certificado Digital"), std::string::npos) << said;
    form->BOTAOSAIR->click();
    EXPECT_FALSE(form->isVisible()) << "nothing holds the till open";
    // Still the one message from F1: leaving raised no warning, as it would with a sale under way.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Count("NOTA"), 0);
}

// The quantity starts at 1, Up and Plus take it to 3 and Down back to 2. Two units of item 100
// total 10,00, so one costs 5,00. After Enter the code, quantity and price fields return to their
// starting values for the next item.
TEST_F(FormPDVTest, EnterAddsTheTypedItemAndTheQuantityKeysStepIt) {
    Key(Qt::Key_F1);
    QTest::keyClicks(form->EDTCODIGO_PRODUTO, "100");
    Key(Qt::Key_Up);
    Key(Qt::Key_Plus);
    EXPECT_EQ(Quantity(), "3,00");
    EXPECT_EQ(form->EDTCODIGO_PRODUTO->text().toStdString(), "100") << "the keys are not typed into the code";
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_EQ(form->Till().ItemCount(), 1);
    EXPECT_EQ(form->Till().Sale().GetItemsQuery().FieldByName("QUANTIDADE_COM").AsFloat(), 2.0);
    EXPECT_EQ(form->LabelTOTALNOTA->text().toStdString(), "10,00");
    EXPECT_EQ(form->EDTCODIGO_PRODUTO->text().toStdString(), "");
    EXPECT_EQ(Quantity(), "1,00");
    EXPECT_EQ(form->EDTVALORUNITARIO->text().toStdString(), "0,00");

    Key(Qt::Key_Down);
    EXPECT_EQ(Quantity(), "1,00") << "never below one";
    // The lower limit does not round a fraction up to one: 1,5 less 1 gives 0,50 and is accepted,
    // while 1 less 1 was refused just above.
    form->EDTQUANTIDADE->setText("1,5");
    form->EDTQUANTIDADE->setFocus();
    QApplication::processEvents();
    Key(Qt::Key_Minus);
    EXPECT_EQ(Quantity(), "0,50");
    // An empty field is taken as 1 before the step, so Up gives 2,00 and not 1,00.
    form->EDTQUANTIDADE->clear();
    Key(Qt::Key_Up);
    EXPECT_EQ(Quantity(), "2,00") << "nothing readable counts as one";

    // an unknown code: its message, no row, the entry reset
    form->EDTCODIGO_PRODUTO->setText("999");
    form->EDTCODIGO_PRODUTO->setFocus();
    QApplication::processEvents();
    Key(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Produto Não Encontrado !\r\n\r\nCódigo: 999");
    EXPECT_EQ(form->Till().ItemCount(), 1);
    EXPECT_EQ(form->EDTCODIGO_PRODUTO->text().toStdString(), "");
    EXPECT_EQ(Quantity(), "1,00");
}

TEST_F(FormPDVTest, ASaleInProgressKeepsTheScreenOpenAndEscAsksToCancelIt) {
    Key(Qt::Key_F1);
    // the menu's "Sair..." and the exit button keep the sale and say why
    form->MenuItem2->trigger();
    form->BOTAOSAIR->click();
    EXPECT_TRUE(form->isVisible()) << "closing during a sale keeps the screen";
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& m : dialogs.shown) {
        EXPECT_EQ(m.kind, ui::MsgKind::Warning);
        EXPECT_NE(m.text.find("Existe uma venda em andamento!"), std::string::npos) << m.text;
    }
    // Emptied so that the next count covers only the question asked by Esc.
    dialogs.shown.clear();
    dialogs.answers = {ui::MsgButton::No};
    Key(Qt::Key_Escape);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Deseja mesmo Cancelar ?");
    EXPECT_EQ(dialogs.shown[0].defaultButton, ui::MsgButton::No);
    EXPECT_TRUE(InSale());
    dialogs.answers = {ui::MsgButton::Yes};
    Key(Qt::Key_Escape);
    EXPECT_FALSE(InSale());
    EXPECT_TRUE(form->PanelCAIXALIVRE->isVisible());
    // The cancelled sale leaves no row in NOTA.
    EXPECT_EQ(Count("NOTA"), 0);
    // The same key now has another effect, because with no sale in progress there is nothing to
    // cancel.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Esc on a free till closes";
}

TEST_F(FormPDVTest, TheMenuMarksTheModeAndAFailedSendAnsweredNoMarksOffline) {
    EXPECT_TRUE(form->MenuItemEMISSAONORMAL->isChecked());
    EXPECT_FALSE(form->MenuItemEMISSAOOFFLINE->isChecked());
    EXPECT_FALSE(form->LabelCONTINGENCIA->isVisible());
    // The two menu marks exclude each other and follow the till's EmissionMode, "1" for normal and
    // "9" for offline. The contingency label is visible only in the second.
    form->MenuItemEMISSAOOFFLINE->trigger();
    EXPECT_TRUE(form->MenuItemEMISSAOOFFLINE->isChecked());
    EXPECT_FALSE(form->MenuItemEMISSAONORMAL->isChecked());
    EXPECT_EQ(form->Till().EmissionMode, "9");
    EXPECT_TRUE(form->LabelCONTINGENCIA->isVisible()) << "the offline mode shows on the till";
    form->MenuItemEMISSAONORMAL->trigger();
    EXPECT_EQ(form->Till().EmissionMode, "1");
    EXPECT_TRUE(form->MenuItemEMISSAONORMAL->isChecked());
    EXPECT_FALSE(form->LabelCONTINGENCIA->isVisible());

    UseSendingAuthority();
    PrintReceiptsToFile();
    // The authority is set up for sending and then stopped, so the send made by FinishSale fails.
    // The No queued next answers the question that follows, and the till goes over to mode "9"
    // without the menu being touched.
    authority->Stop();
    dialogs.answers = {ui::MsgButton::No};
    Key(Qt::Key_F1);
    form->Till().AddItem("100", Money::FromInt(1));
    // One unit of item 100 costs 5, so this payment covers the sale exactly.
    form->Till().Sale().AddPayment(1, "01", Money::FromInt(5), Money());
    form->Till().FinishSale();
    EXPECT_EQ(form->Till().EmissionMode, "9");
    EXPECT_TRUE(form->MenuItemEMISSAOOFFLINE->isChecked());
    EXPECT_FALSE(form->MenuItemEMISSAONORMAL->isChecked());
    EXPECT_TRUE(form->LabelCONTINGENCIA->isVisible());
}

TEST_F(FormPDVTest, F12OpensThePaymentWithTheSeriesTermsAndItsFinishSavesTheSale) {
    UseAuthority();
    PrintReceiptsToFile();
    form->MenuItemEMISSAOOFFLINE->trigger();
    Key(Qt::Key_F12);
    EXPECT_TRUE(dialogs.shown.empty()) << "nothing on a free till";
    Key(Qt::Key_F1);
    Key(Qt::Key_F12);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Selecione pelo menos um Produto!");
    EXPECT_EQ(QApplication::focusWidget(), form->EDTCODIGO_PRODUTO);
    form->Till().AddItem("200", Money::FromInt(2));

    // Both flags start at the opposite of what is expected, so the checks fail if the timer's code
    // never reaches the dialog.
    bool termEnabled = false, downPaymentEnabled = true;
    // The F12 that opens the payment does not return until the dialog closes. The timer is
    // therefore queued first and fires inside the dialog's own event loop. An ASSERT in the lambda
    // leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* payment = dynamic_cast<pos::TFormPDVPagamento*>(QApplication::activeModalWidget());
        ASSERT_NE(payment, nullptr);
        termEnabled = payment->BTNPRAZO->isEnabled();
        downPaymentEnabled = payment->DBEditVALORENTRADA->isEnabled();
        // the first F12 pays the whole total in the first form, the second finishes
        QTest::keyClick(payment, Qt::Key_F12);
        QTest::keyClick(payment, Qt::Key_F12);
    });
    Key(Qt::Key_F12);
    EXPECT_TRUE(termEnabled) << "the series accepts instalments";
    EXPECT_FALSE(downPaymentEnabled) << "but no down payment";
    // Still only the message about the missing product, so the payment finished without another.
    // The streamed text is evaluated only on failure.
    EXPECT_EQ(dialogs.shown.size(), 1u) << dialogs.shown.back().text;
    EXPECT_FALSE(form->Till().SaleInProgress());
    EXPECT_TRUE(form->PanelCAIXALIVRE->isVisible());
    // The sale just saved has the highest ID. Its total of 25 comes from two units of item 200, at
    // 12,50 each.
    const int id = std::stoi(Scalar("SELECT MAX(ID) FROM NOTA"));
    EXPECT_EQ(Column(id, "CODIGO_EMISSAO"), "9");
    EXPECT_EQ(Column(id, "VALOR_TOTAL_NOTA"), "25");
    EXPECT_NE(Column(id, "NFE_XML"), "");
    EXPECT_EQ(Count("NOTA_PAGAMENTO WHERE ID_NOTA = " + std::to_string(id)), 1);
    EXPECT_TRUE(authority->Requests().empty()) << "an offline sale is not sent";
}

TEST_F(FormPDVTest, TheSettingsAndMaintenanceItemsOpenTheirWindowsWithoutAnExchange) {
    // Each menu item is paired with a test for the window type it must open, so opening the wrong
    // window fails as surely as opening none.
    const std::pair<QAction*, std::function<bool(QWidget*)>> cases[] = {
        {form->MenuItemManutNFCe, [](QWidget* w) { return dynamic_cast<invoicing::TFormNOTA*>(w) != nullptr; }},
        {form->MenuItem3, [](QWidget* w) { return dynamic_cast<operations::TFormConfigBalanca*>(w) != nullptr; }},
        {form->MenuItem4,
         [](QWidget* w) { return dynamic_cast<invoicing::TFormConfigImpressaoDANFCe*>(w) != nullptr; }},
    };
    for (const auto& [item, expected] : cases) {
        bool opened = false;
        // Queued before trigger(), which blocks while the modal window is open. Closing the window
        // here lets trigger() return; with no window, opened stays false.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            opened = expected(w);
            w->close();
        });
        item->trigger();
        EXPECT_TRUE(opened) << item->text().toStdString();
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    Key(Qt::Key_F1);
    EXPECT_FALSE(form->MenuItemManutNFCe->isEnabled()) << "not during a sale";
}
