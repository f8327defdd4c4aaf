/*
 * Sales orders are typed, discounted, saved, printed and searched through the form, with its
 * dialogs replaced by callbacks. A settings file sends the printing to a text file, which the
 * tests read back. Typing changes only the engine's cached queries, and the committed rows are
 * checked after the save. The second test saves two orders with different dates and then runs the
 * selection dialog over them with a table of filters.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <fstream>
#include <sstream>

#include "OperationsFixture.h"
#include "operations/FormPEDIDO.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"

using qk::operations::TFormPEDIDO;
using qk::ui::MsgButton;

namespace {

struct FormPEDIDOTest : qk::test::OperationsFixture {
    std::filesystem::path printer;

    void SetUp() override {
        OperationsFixture::SetUp();
        printer = dir / "impressora.txt";
        // The settings are written before any form is created, and the printer they name is a
        // plain file in the test's folder. That is why Printed can read what an order sent to the
        // printer.
        qk::test::WriteFile(dir / "ConfigDA.ini", "[ConfigDA]\r\nRadioGroupPEDIDO=1\r\nEditPEDIDOIMPRESSORA=" +
                                                      printer.string() + "\r\n");
        Exec("UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 12.5 WHERE ID = 10");
    }

    // Before anything has been printed the file does not exist and the result is an empty string,
    // so a search in it fails cleanly instead of throwing.
    std::string Printed() const {
        std::ifstream in(printer, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A new order of the type chosen in the dialog.
    static void NewOrder(TFormPEDIDO& f, int type) {
        // The form keeps this callback after NewOrder has returned, so the type is captured by
        // value; a reference would dangle.
        f.RunTypeDialog = [type](qk::operations::TFormPedidoTipo& d) {
            d.RadioGroupTIPO->setItemIndex(type);
            return true;
        };
        f.BTNINCLUSAOClick();
    }

    // setText does not move the focus, so the exit handler is called by hand; it looks up the
    // product and fills in its price. A typed price must therefore come after it. With an empty
    // price argument the looked-up one stays, such as 12,50 for A10.
    static void TypeItem(TFormPEDIDO& f, const char* code, const char* qty, const char* price = "") {
        f.EDITCODIGO_PRODUTO->setText(code);
        f.EDITCODIGO_PRODUTOExit();
        f.EditQUANTIDADE->setText(qty);
        if (*price) f.EditVALORUNITARIO->setText(price);
        f.BTNINCLUSAOITEMClick();
    }
};

TEST_F(FormPEDIDOTest, AnOrderIsTypedInDiscountedSavedAndPrinted) {
    TFormPEDIDO f;
    EXPECT_FALSE(f.BTNGRAVAR->isEnabled());
    // Returning false stands for a cancelled type dialog, and the order query must then stay out
    // of editing.
    f.RunTypeDialog = [](qk::operations::TFormPedidoTipo&) { return false; };
    f.BTNINCLUSAOClick();
    EXPECT_FALSE(f.Engine.QRYPEDIDO.IsEditing()) << "no type chosen, no order";
    // Type 2 is stored as two fields, ES "E" and TIPO_PEDIDO "D", which the check joins into "ED".
    NewOrder(f, 2);
    EXPECT_EQ(f.Engine.QRYPEDIDO.FieldByName("ES").AsString() + f.Engine.QRYPEDIDO.FieldByName("TIPO_PEDIDO").AsString(),
              "ED");
    EXPECT_TRUE(f.BTNGRAVAR->isEnabled());
    EXPECT_FALSE(f.BTNINCLUSAO->isEnabled());

    f.EDITCODIGO_PRODUTO->setText("A10");
    f.EDITCODIGO_PRODUTOExit();
    EXPECT_EQ(f.LabelNOMEITEM->text().toStdString(), "ITEM A");
    EXPECT_EQ(f.EditVALORUNITARIO->text().toStdString(), "12,50");
    f.EditQUANTIDADE->setText("abc");  // not a number: one
    f.BTNINCLUSAOITEMClick();
    TypeItem(f, "B11", "3", "10");
    // The unknown code raises before a row is added, so the count stays at 2. The total is 1 x
    // 12,50 + 3 x 10,00 = 42,50.
    EXPECT_EQ(Failure([&] { TypeItem(f, "ZZ", "1"); }), "Produto Não Encontrado!");
    EXPECT_EQ(f.Engine.QRYPEDIDO_ITEM.RecordCount(), 2);
    EXPECT_EQ(f.Engine.QRYPEDIDO.FieldByName("VALOR_TOTAL_ITENS").DisplayText(), "42,50");

    // the item editor refuses an empty description and recomputes the total
    f.Engine.QRYPEDIDO_ITEM.Locate("ID_ITEM", {11});
    // A description of one blank counts as empty. The refused save leaves the item open, so the
    // callback can correct it and save again. With quantity 4 the total becomes 12,50 + 4 x 10,00
    // = 52,50.
    f.RunItemDialog = [&](qk::operations::TFormPedidoItem& d) {
        f.Engine.QRYPEDIDO_ITEM.FieldByName("NOME_ITEM").SetAsString(" ");
        EXPECT_EQ(Failure([&] { d.BTNGRAVARClick(); }), "Informe o Nome/Descrição do Item");
        f.Engine.QRYPEDIDO_ITEM.FieldByName("NOME_ITEM").SetAsString("ITEM B ALTERADO");
        f.Engine.QRYPEDIDO_ITEM.FieldByName("QUANTIDADE").SetAsFloat(4);
        d.BTNGRAVARClick();
        return true;
    };
    f.BTNALTERACAOITEMClick();
    EXPECT_EQ(f.Engine.QRYPEDIDO.FieldByName("VALOR_TOTAL_ITENS").DisplayText(), "52,50");

    // The typed text uses a decimal comma, as a user would enter it. The discount comes off the
    // item total: 52,50 - 5,25 = 47,25.
    f.AskValue = [](const std::string&, const std::string& prompt, std::string& value) {
        EXPECT_EQ(prompt, "Informe o Valor (R$) de Desconto:");
        value = "5,25";
        return true;
    };
    f.BTNDESCONTOVALORClick();
    EXPECT_EQ(f.Engine.QRYPEDIDO.FieldByName("VALOR_TOTAL_PEDIDO").DisplayText(), "47,25");
    EXPECT_EQ(dialogs.Texts().back(), "Valor de Desconto aplicado!");

    EXPECT_FALSE(f.CanClose()) << "not while the order is being typed";
    dialogs.answers = {MsgButton::No};  // "Pedido sem Destinatário ..."
    // Answering No to the question about the missing recipient aborts the save without writing a
    // row. The order stays as typed, so the same click with Yes then saves it.
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "Operation aborted");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM PEDIDO"), "0");
    dialogs.answers = {MsgButton::Yes};
    f.BTNGRAVARClick();
    // Multiplying by 100 turns 47.25 into the whole number 4725, so no decimal format enters the
    // comparison. COALESCE shows the missing customer as 0, where a null would blank the whole
    // joined text.
    EXPECT_EQ(Committed("SELECT ID || ES || TIPO_PEDIDO || ' ' || CAST(VALOR_TOTAL_PEDIDO * 100 AS INTEGER) || ' ' || "
                        "COALESCE(ID_CLIENTE, 0) FROM PEDIDO"),
              "1ED 4725 0");
    EXPECT_TRUE(f.CanClose());
    EXPECT_TRUE(f.BTNALTERACAO->isEnabled());
    EXPECT_TRUE(f.BTNIMPRIMIR->isEnabled());
    EXPECT_FALSE(f.BTNGRAVAR->isEnabled());
    EXPECT_NE(Printed().find("PEDIDO: 1"), std::string::npos) << "printed after the save";
    EXPECT_NE(Printed().find("ITEM B ALTERADO"), std::string::npos);
}

TEST_F(FormPEDIDOTest, ARemovedItemIsSavedRemovedAndTheSearchFindsOrdersByNumberAndDate) {
    TFormPEDIDO f;
    NewOrder(f, 0);
    TypeItem(f, "A10", "2");
    TypeItem(f, "B11", "1", "7");
    // The removal acts on the current row, B11, the last one typed. Declined, the total stays at 2
    // x 12,50 + 7,00 = 32,00; confirmed, it falls to 25,00.
    dialogs.answers = {MsgButton::No};
    f.BTNEXCLUSAOITEMClick();
    EXPECT_EQ(f.Engine.QRYPEDIDO.FieldByName("VALOR_TOTAL_ITENS").DisplayText(), "32,00") << "declined";
    dialogs.answers = {MsgButton::Yes};
    f.BTNEXCLUSAOITEMClick();
    EXPECT_EQ(f.Engine.QRYPEDIDO.FieldByName("VALOR_TOTAL_ITENS").DisplayText(), "25,00");
    // RecNo counts from 1 and the grid's rows from 0, hence the subtraction. An invalid colour
    // means that the row keeps its normal one.
    EXPECT_EQ(f.DBGridITENS->RowTextColor(f.Engine.QRYPEDIDO_ITEM.RecNo() - 1), QColor(Qt::red));
    EXPECT_FALSE(f.DBGridITENS->RowTextColor(0).isValid());
    f.Engine.QRYPEDIDO.FieldByName("ID_CLIENTE").SetAsInteger(2);
    f.BTNGRAVARClick();
    // Removing an item does not delete its row: it is saved with ATIVO "N", and code that reads
    // items from the table has to take that into account.
    EXPECT_EQ(Committed("SELECT LIST(ID_ITEM || ATIVO) FROM PEDIDO_ITEM"), "10S,11N");
    EXPECT_EQ(f.EditCLIENTE->text().toStdString(), "RS 111.444.777-35 CLIENTE UM");

    NewOrder(f, 0);
    TypeItem(f, "A10", "1");
    // The fixed date lets the date filters below tell order 2 from order 1.
    f.Engine.QRYPEDIDO.FieldByName("DATA_EMISSAO").SetAsDateTime(qk::DateTime::FromDate(2025, 2, 1));
    f.Engine.QRYPEDIDO.FieldByName("ID_CLIENTE").SetAsInteger(2);
    f.BTNGRAVARClick();

    qk::operations::TFormSelecionaPedido s;
    // A zero or an empty text leaves that limit unset, and the results come newest first. The last
    // case covers all of January 2025 and must stay empty, because order 2 is dated the day after
    // its end.
    const struct {
        int from, to;
        const char* dateFrom;
        const char* dateTo;
        std::vector<int> ids;
    } cases[] = {
        {0, 0, "", "", {2, 1}},
        {2, 0, "", "", {2}},
        {1, 2, "", "", {2, 1}},
        {0, 0, "01/02/2025", "", {2}},
        {0, 0, "01/01/2025", "31/01/2025", {}},
    };
    for (const auto& c : cases) {
        s.SpinEditNUMINI->setValue(c.from);
        s.SpinEditNUMFIM->setValue(c.to);
        s.DateEditINI->setText(c.dateFrom);
        s.DateEditFIM->setText(c.dateTo);
        s.BTNBUSCAClick();
        std::vector<int> ids;
        for (s.QRY.First(); !s.QRY.Eof(); s.QRY.Next()) ids.push_back(int(s.QRY.FieldByName("ID").AsInteger()));
        EXPECT_EQ(ids, c.ids) << c.from << " " << c.dateFrom;
    }
    // SpinEditNUMFIM still holds 0 from the last case. A first number without a last one means
    // just that number, so order 2 is not found here although it is higher than 1.
    s.SpinEditNUMINI->setValue(1);
    s.DateEditINI->clear();
    s.DateEditFIM->clear();
    s.BTNBUSCAClick();
    ASSERT_EQ(s.QRY.RecordCount(), 1);
    EXPECT_EQ(s.QRY.FieldByName("CALC_PEDIDO_TIPO").AsString(), "Pedido");
    EXPECT_EQ(s.QRY.FieldByName("CALC_CLIENTE_DADOS").AsString(), "RS 111.444.777-35 CLIENTE UM");

    // the customer's phones open the click-to-chat page, or say what is missing
    Exec("UPDATE PESSOA SET CONTATO_FONE1 = '(51) 99999-8888', CONTATO_FONE2 = '3333-4444' WHERE ID = 2");
    // The search runs again so that its rows carry the phones just changed.
    s.BTNBUSCAClick();
    struct Opened final : qk::ui::Browser {
        std::vector<std::string> urls;
        void OpenUrl(const std::string& url) override { urls.push_back(url); }
    } opened;
    // The recorder is declared before the scoped port, so it outlives the port that points to it.
    qk::ScopedPort<qk::ui::Browser> browser(qk::ui::BrowserPort, &opened);
    s.BTNWHATSAPP1->click();
    // The punctuation is dropped, leaving the 11 digits 51999998888, and 55 is put in front. The
    // second phone has only 8 digits, so it gives a message and no further address.
    EXPECT_EQ(opened.urls, std::vector<std::string>{"https://api.whatsapp.com/send?phone=5551999998888"});
    s.BTNWHATSAPP2->click();
    EXPECT_EQ(opened.urls.size(), 1u);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text,
              "Informe o Telefone com Código de Área!\r\nDeve conter 11 caracteres numéricos.\r\nExemplo: 51 99999 9999");
}

}  // namespace
