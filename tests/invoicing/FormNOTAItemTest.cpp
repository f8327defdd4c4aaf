// The item editor shown offscreen and driven as a user drives it: focus
// moves, keys, buttons.

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/ScrollBox.h"
#include "invoicing/FormNOTAItem.h"
#include "invoicing/NoteFixture.h"
#include "platform/ui/DBEdit.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/RegistryTesting.h"

using namespace qk;

namespace {

// Starts each test with a note in progress that holds one item: product 2, found by code 200, with
// a total of 4. Product 1, code 100, is the one the tests look up.
struct ItemEditor : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        Exec("UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', VALOR_UNITARIO_VENDA = 2.5 WHERE ID = 1");
        NewNoteWith({{2, 1, 4}});
    }
    // Leaves the focused control as a user does, by focusing another one.
    static void Leave(invoicing::TFormNOTAItem& f, QWidget* next) {
        // The focus change alone may leave work waiting in Qt's queue; handling the events lets
        // the editor finish its reaction before the test looks at the result.
        next->setFocus();
        QApplication::processEvents();
    }
    static void Focus(QWidget* w) {
        // Qt gives the keyboard focus to a widget only while its window is active, so the window
        // is activated before the focus is set.
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QApplication::processEvents();
    }
    static QLineEdit* Edit(invoicing::TFormNOTAItem& f, const char* name) {
        auto* e = f.FindControl<QLineEdit>(name);
        // EXPECT and not ASSERT, because ASSERT can only leave a function that returns void. A
        // missing control is reported by name and null is returned.
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
};

}  // namespace

TEST_F(ItemEditor, ANewItemStartsAtTheCodeAndLeavingItLooksTheProductUp) {
    engine->QRYNOTA_DESTINATARIO.Append();
    // RS is also the company's state, which is what hides the interstate page checked at the end.
    engine->QRYNOTA_DESTINATARIO.FieldByName("UF_CIDADE").SetAsString("RS");
    engine->QRYNOTA_DESTINATARIO.Post();
    Exec("UPDATE ESTOQUE_ITEM SET CODIGO_BARRAS = '7891234567895' WHERE ID = 1");
    engine->QRYNOTA_ITEM.Append();
    invoicing::TFormNOTAItem f(*engine);
    bool startedAtCode = false, movedToQuantity = false;
    std::string shownGtin;
    test::RunModal(f, [&] {
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        startedAtCode = f.focusWidget() == f.EDITCODIGO_PRODUTO;
        // The spaces around the code are typed on purpose: the lookup has to ignore them and still
        // find product 100.
        QTest::keyClicks(f.EDITCODIGO_PRODUTO, " 100 ");
        // The focus is sent to the product's name, but the lookup that starts on leaving the code
        // moves it on to the quantity.
        Leave(f, Edit(f, "DBEditNOME_PRODUTO"));
        movedToQuantity = f.focusWidget() == f.DBEditQUANTIDADE_COM;
        shownGtin = Edit(f, "DBEditCODIGO_BARRAS")->text().toStdString();
        f.hide();
    });
    EXPECT_TRUE(startedAtCode);
    EXPECT_EQ(shownGtin, "7891234567895") << "typed by its code, the product keeps its registered GTIN";
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("ID_ITEM").AsInteger(), 1);
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("NOME_PRODUTO").AsString(), "CANETA AZUL");
    EXPECT_TRUE(movedToQuantity);
    EXPECT_TRUE(f.GroupBoxSIMPLES->isVisibleTo(&f));
    // a recipient of the company's own state: no interstate page
    EXPECT_FALSE(f.PageControl1->isTabVisible(qk::ui::PageIndex(*f.PageControl1, f.TabSheetINTERESTADUAL)));
}

TEST_F(ItemEditor, ArrowAndSignKeysStepTheQuantityNeverBelowOne) {
    engine->QRYNOTA_ITEM.First();
    engine->QRYNOTA_ITEM.Edit();
    engine->QRYNOTA_ITEM.FieldByName("QUANTIDADE_COM").SetAsFloat(1.5);
    invoicing::TFormNOTAItem f(*engine);
    std::vector<std::string> seen;
    test::RunModal(f, [&] {
        Focus(f.DBEditQUANTIDADE_COM);
        auto quantity = [&] { seen.push_back(engine->QRYNOTA_ITEM.FieldByName("QUANTIDADE_COM").AsCurrency().ToDecimal().ToPlainText()); };
        // Starting from 1.5, Down gives 0.5 and a second Down is refused, so 0.5 is seen twice;
        // then Up gives 1.5, Plus 2.5 and Minus 1.5 again. The steps are of one whole unit and
        // keep the fraction.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Plus, Qt::Key_Minus}) {
            QTest::keyClick(f.DBEditQUANTIDADE_COM, key);
            quantity();
        }
        f.hide();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0.5", "0.5", "1.5", "2.5", "1.5"}));
    // an item being changed keeps its code box shut
    EXPECT_FALSE(f.EDITCODIGO_PRODUTO->isEnabled());
    EXPECT_EQ(f.EDITCODIGO_PRODUTO->text().toStdString(), "200");
}

TEST_F(ItemEditor, AHandTypedIcmsBaseGivesWayToTheComputedOne) {
    engine->QRYNOTA_ITEM.First();
    engine->QRYNOTA_ITEM.Edit();
    engine->QRYNOTA_ITEM.FieldByName("ICMSSN_TRIBUTACAO").SetAsString("900");
    engine->QRYNOTA_ITEM.FieldByName("ICMS_ALIQUOTA").SetAsFloat(17);
    invoicing::TFormNOTAItem f(*engine);
    test::RunModal(f, [&] {
        // The first page has to be in front, because a field on a hidden page cannot take the
        // focus or the typed keys.
        f.PageControl1->setCurrentIndex(0);
        Focus(f.DBEditICMS_VALOR_BASE);
        f.DBEditICMS_VALOR_BASE->selectAll();
        QTest::keyClicks(f.DBEditICMS_VALOR_BASE, "999");
        Leave(f, Edit(f, "DBEditICMS_PERC_REDUC_BC"));
        f.hide();
    });
    // Leaving the field recomputes the tax: the base returns to the item's total of 4, and 17% of
    // 4 is 0.68. The typed 999 must survive in neither value.
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("ICMS_VALOR_BASE").AsCurrency(), Money::FromInt(4));
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("ICMS_VALOR").AsCurrency(), Money::Parse("0.68"));
}

TEST_F(ItemEditor, ViewingShowsOnlyTheWayBackAndTheNormalRegimeHasNoCsosn) {
    Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 3");
    ReopenCompanyUser();
    // Posting takes the note out of editing, and the editor then opens for viewing, without its
    // save button.
    engine->QRYNOTA.Post();
    engine->QRYNOTA_ITEM.First();
    invoicing::TFormNOTAItem f(*engine);
    const ui::ModalResult r = test::RunModal(f, [&] {
        EXPECT_FALSE(f.BTNGRAVAR->isVisible());
        EXPECT_EQ(f.BTNCANCELAR->text().toStdString(), "Voltar");
        EXPECT_FALSE(f.GroupBoxSIMPLES->isVisibleTo(&f));
        // The answer is queued before the click, since the question is asked while the click is
        // being handled.
        dialogs.answers = {ui::MsgButton::Yes};
        f.BTNCANCELAR->click();
    });
    EXPECT_EQ(r, ui::ModalResult::Cancel);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Deseja mesmo Cancelar ?"});
}

TEST_F(ItemEditor, SavingValidatesTheItemAndStaysOpenOnARefusal) {
    engine->QRYNOTA_ITEM.Append();
    invoicing::TFormNOTAItem f(*engine);
    bool open = false;
    const ui::ModalResult r = test::RunModal(f, [&] {
        QApplication::setActiveWindow(&f);
        // Nothing has been chosen yet, so this save is refused and the window must stay open; the
        // visibility is noted before the second attempt closes it.
        f.BTNGRAVAR->click();
        open = f.isVisible();
        Focus(f.EDITCODIGO_PRODUTO);
        QTest::keyClicks(f.EDITCODIGO_PRODUTO, "100");
        Leave(f, Edit(f, "DBEditNOME_PRODUTO"));
        engine->QRYNOTA_ITEM.FieldByName("QUANTIDADE_COM").SetAsFloat(2);
        f.BTNGRAVAR->click();
    });
    EXPECT_TRUE(open);
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().front(), "Selecione o Item do Estoque!") << dialogs.Texts().back();
    // One message in all means that the second save, with product and quantity filled in, raised
    // no objection.
    EXPECT_EQ(dialogs.Texts().size(), 1u) << dialogs.Texts().back();
    EXPECT_EQ(r, ui::ModalResult::Ok);
    // the caller posts
    EXPECT_TRUE(engine->QRYNOTA_ITEM.IsEditing());
}

TEST_F(ItemEditor, F5SearchesTheProductAndLeavingTheCodeLooksItUp) {
    engine->QRYNOTA_ITEM.Append();
    invoicing::TFormNOTAItem f(*engine);
    std::string codeAfterSearch;
    bool focusedCode = false;
    test::RunModal(f, [&] {
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        // the search dialog, as a user fills it and picks the row
        QTimer::singleShot(0, [] {
            // Runs inside the search dialog's own event loop. F5 does not return until that dialog
            // closes, so this step has to be queued before the key is pressed.
            auto* search = dynamic_cast<registry::TFormSelecionaEstoqueItem*>(QApplication::activeModalWidget());
            ASSERT_NE(search, nullptr);
            search->EDTPESQUISACOD->setText("100");
            search->BTNBUSCAClick();
            search->BTNSELECIONAR->click();
        });
        QTest::keyClick(&f, Qt::Key_F5);
        // The search only puts the code in the box. The product is looked up when the focus leaves
        // it, as with a typed code, which is why Leave follows.
        codeAfterSearch = f.EDITCODIGO_PRODUTO->text().toStdString();
        focusedCode = f.focusWidget() == f.EDITCODIGO_PRODUTO;
        QApplication::setActiveWindow(&f);  // back from the search
        QApplication::processEvents();
        Leave(f, Edit(f, "DBEditNOME_PRODUTO"));
        f.hide();
    });
    EXPECT_EQ(codeAfterSearch, "100");
    EXPECT_TRUE(focusedCode);
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("ID_ITEM").AsInteger(), 1);
}

// Scrolling the editor with the wheel over a closed list leaves the list as
// it was; an open list still follows the wheel.
TEST_F(ItemEditor, TheWheelOverAClosedListScrollsTheWindowNotTheList) {
    engine->QRYNOTA_ITEM.First();
    engine->QRYNOTA_ITEM.Edit();
    engine->QRYNOTA_ITEM.FieldByName("ICMSSN_TRIBUTACAO").SetAsString("102");
    invoicing::TFormNOTAItem f(*engine);
    std::string after;
    test::RunModal(f, [&] {
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        auto* csosn = f.FindControl<QComboBox>("DBComboBoxICMSSN_TRIBUTACAO");
        ASSERT_NE(csosn, nullptr);
        const int before = csosn->currentIndex();
        // the list was chosen before: it holds the focus as the pointer passes over it
        csosn->setFocus();
        // Two notches down, each of -120, the usual wheel step. On a list that followed the wheel
        // they would move the selection.
        for (int delta : {-120, -120}) {
            const QPointF at(csosn->width() / 2.0, csosn->height() / 2.0);
            QWheelEvent wheel(at, csosn->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(csosn, &wheel);
        }
        EXPECT_EQ(csosn->currentIndex(), before);
        // The field is read as well as the list's position, because the list is bound to it and a
        // change could reach the item unnoticed.
        after = engine->QRYNOTA_ITEM.FieldByName("ICMSSN_TRIBUTACAO").AsString();
        f.hide();
    });
    EXPECT_EQ(after, "102");
}
