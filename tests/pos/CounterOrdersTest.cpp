// The counter-order screen on a real database: labels, saving, the item dialog.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QTest>

#include "operations/FormPEDIDO.h"
#include "operations/OperationsFixture.h"
#include "platform/text/Format.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/UiTesting.h"
#include "pos/DecimalEdit.h"
#include "pos/FormPEDIDOPDV.h"
#include "pos/FormPEDIDOPDVItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "support/PreviewTaker.h"

namespace qk {
namespace {

using pos::TFormPEDIDOPDV;

Money M(const char* text) { return Money::Parse(text); }

// Product 1234 in group 2, which moves stock on orders, sold at 10,00 in
// unit 3, whose scale mode each test sets; item 10 of group 1 does not move
// stock. Orders print as text into a file.
struct CounterOrdersTest : test::OperationsFixture {
    // Named in ConfigDA.ini as the printer, so a printed order lands in this file and Printed can
    // read it back.
    std::filesystem::path printer;
    test::PreviewTaker previews;

    void SetUp() override {
        // The base goes first: the statements below add to the tables it prepares and change item
        // 10, which it supplies.
        OperationsFixture::SetUp();
        Exec("INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, MOVIMENTA_PEDIDO, "
             "MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, BCICMS_DESCONTO) VALUES (2, "
             "'2024-01-01 10:00', 'S', 'PEDIDOS', 0, 'N', 'S', 'S', 'N', 'N', 'N', 'N')");
        Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
             "VALUES (3, '2024-01-01 10:00', 'S', 'KG', 'QUILO', 'Q')");
        AddItem(1234, "1234", "QUEIJO COLONIAL");
        // Moves the new item to the group and unit made above and gives it the price that the
        // value labels are divided by.
        Exec("UPDATE ESTOQUE_ITEM SET ID_GRUPO = 2, ID_UNIDADE = 3, VALOR_UNITARIO_VENDA = 10 WHERE ID = 1234");
        Exec("UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 2.5, CODIGO_BARRAS = '7891000000014' WHERE ID = 10");
        printer = dir / "impressora.txt";
        test::WriteFile(dir / "ConfigDA.ini", "[ConfigDA]\r\nRadioGroupPEDIDO=1\r\nEditPEDIDOIMPRESSORA=" +
                                                  printer.string() + "\r\n");
    }
    // Call it before a label is read, since a label's digits are understood by the mode stored for
    // the unit.
    void Mode(const std::string& mode) { Exec("UPDATE UNIDADE_MEDIDA SET BALANCA_INTEGRACAO = '" + mode + "' WHERE ID = 3"); }

    // A new order of that choice of the type dialog.
    static void Start(TFormPEDIDOPDV& f, int type = 0) {
        // Takes the place of the modal dialog: picks the choice and accepts. The index is captured
        // by value because the form keeps this function after Start has returned.
        f.RunTypeDialog = [type](operations::TFormPedidoTipo& d) {
            d.RadioGroupTIPO->setItemIndex(type);
            return true;
        };
        f.BOTAOINICIARPEDIDOClick();
    }
    // The code typed and the field left.
    static void Type(TFormPEDIDOPDV& f, const char* code) {
        // Setting the text moves no focus, so the handler for leaving the field is called by hand.
        // A scale label may already add its item there.
        f.EDTCODIGO_PRODUTO->setText(code);
        f.EDTCODIGO_PRODUTOExit();
    }
    static void AddTyped(TFormPEDIDOPDV& f, const char* code, const char* quantity) {
        // The code is left before the quantity is set, in the order a user fills the fields.
        Type(f, code);
        f.EDTQUANTIDADE->setText(quantity);
        f.BOTAOINCLUIRITEMClick();
    }
    // "item quantity unit total barcode" of each cached item.
    static std::vector<std::string> Items(TFormPEDIDOPDV& f) {
        // Walks the form's own item query, so the cursor does not stay where it was; a test that
        // needs a certain current item must move there afterwards. An item without a barcode ends
        // in a space.
        std::vector<std::string> out;
        db::Query& i = f.GetItemsQuery();
        for (i.First(); !i.Eof(); i.Next())
            out.push_back(i.FieldByName("ID_ITEM").AsString() + " " + FormatFloat("0.####", i.FieldByName("QUANTIDADE").AsFloat()) +
                          " " + FormatFloat("0.##", i.FieldByName("VALOR_UNITARIO").AsFloat()) + " " +
                          FormatFloat("0.##", i.FieldByName("VALOR_TOTAL").AsFloat()) + " " +
                          i.FieldByName("CODIGO_BARRAS").AsString());
        return out;
    }
    std::string Committed(const std::string& sql) { return OperationsFixture::Committed(sql); }
    std::string Printed() const {
        // A file that does not exist reads as an empty text.
        std::ifstream in(printer, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CounterOrdersTest, ScaleLabelsAsTheCodeFieldIsLeft) {
    struct Case {
        const char* mode;
        const char* code;
        std::vector<std::string> items;  // added as the field is left
        const char* unit;                // the unit value field then
        const char* name;                // the new-item panel then
        const char* failure;
    };
    // The label holds product 1234, then 01250, then a check digit. By weight that is 1,250 kg,
    // and by value 12,50 / 10,00 = 1,25 kg, so both modes add the same item. Under N nothing is
    // added: the product is looked up and its price and name are shown. The check digit is 8
    // because the first twelve digits give 14 + 3 x 6 = 32, and 8 more reach 40; the code ending
    // in 9 therefore fails.
    const Case cases[] = {
        {"Q", "2001234012508", {"1234 1,25 10 12,5 "}, "0,00", "", ""},
        {"q", "2001234012508", {"1234 1,25 10 12,5 "}, "0,00", "", ""},
        {"V", "2001234012508", {"1234 1,25 10 12,5 "}, "0,00", "", ""},
        {"N", "2001234012508", {}, "10,00", " QUEIJO COLONIAL", ""},
        // a wrong check digit is no label: a product code as typed, which none has
        {"Q", "2001234012509", {}, "0,00", "", ""},
        // a mode the counter does not know: the fields stay as they were
        {"X", "2001234012508", {}, "0,00", "", ""},
    };
    for (const Case& c : cases) {
        Mode(c.mode);
        // A new form for each case, so no field keeps what the case before it left.
        TFormPEDIDOPDV f;
        Start(f);
        EXPECT_EQ(test::MasterDataFixture::Failure([&] { Type(f, c.code); }), c.failure) << c.mode;
        EXPECT_EQ(Items(f), c.items) << c.mode << " " << c.code;
        EXPECT_EQ(f.EDTVALORUNITARIO->text().toStdString(), c.unit) << c.mode;
        EXPECT_EQ(f.PanelNOVOITEM->text().toStdString(), c.name) << c.mode;
        // Once the label has added its item the code field is empty, ready for the next one.
        if (!c.items.empty()) { EXPECT_EQ(f.EDTCODIGO_PRODUTO->text().toStdString(), ""); }
        // Cancelling asks first, so the answer has to be queued before the click.
        dialogs.answers = {ui::MsgButton::Yes};
        f.BOTAOCANCELARClick();
    }
}

TEST_F(CounterOrdersTest, ScaleLabelsAndCodesAsTheItemIsAdded) {
    Mode("V");
    TFormPEDIDOPDV f;
    Start(f);
    // a value label reads 012,50: 1,25 kg at 10,00
    f.Engine.AddItem("2001234012508", "1", "0");
    AddTyped(f, "7891000000014", "2");  // a barcode, kept
    AddTyped(f, "A10", "3");            // a product code, no barcode
    // The engine keeps the label as the item's barcode, while a label taken in as the field is
    // left has none in the test above. The totals 12,5 + 5 + 7,5 make the 25 expected below.
    EXPECT_EQ(Items(f), (std::vector<std::string>{"1234 1,25 10 12,5 2001234012508", "10 2 2,5 5 7891000000014",
                                                  "10 3 2,5 7,5 "}));
    EXPECT_EQ(f.Engine.Order.QRYPEDIDO.FieldByName("VALOR_TOTAL_PEDIDO").AsCurrency(), M("25"));
    // Adding an item puts the quantity back to one.
    EXPECT_EQ(f.EDTQUANTIDADE->text().toStdString(), "1,00");

    // Drops earlier messages, so the count below covers the unknown code alone.
    dialogs.shown.clear();
    EXPECT_EQ(test::MasterDataFixture::Failure([&] { AddTyped(f, "999", "1"); }), "");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Produto Não Encontrado!");
    EXPECT_EQ(dialogs.shown[0].kind, ui::MsgKind::Information);
    EXPECT_EQ(f.EDTCODIGO_PRODUTO->text().toStdString(), "");
    // An empty code fails with an exception, whereas the unknown one above was told in a dialog
    // and raised nothing. Neither adds an item.
    EXPECT_EQ(test::MasterDataFixture::Failure([&] { AddTyped(f, "", "1"); }), "Informe o Código do Produto!");
    EXPECT_EQ(f.GetItemsQuery().RecordCount(), 3);
}

TEST_F(CounterOrdersTest, AValueLabelOfAProductWithoutAPriceIsRefused) {
    Mode("V");
    Exec("UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 0 WHERE ID = 1234");
    TFormPEDIDOPDV f;
    Start(f);
    // The weight comes from dividing the label's value by the price, which a price of zero does
    // not allow. Both ways in are tried, the field and the engine. The vector's type is spelled
    // out because two lambdas have no common type to deduce.
    for (const std::function<void()>& add : std::vector<std::function<void()>>{
             [&] { Type(f, "2001234012508"); }, [&] { f.Engine.AddItem("2001234012508", "1", "0"); }})
        EXPECT_NE(test::MasterDataFixture::Failure(add).find("sem Preço de Venda"), std::string::npos);
    EXPECT_TRUE(f.GetItemsQuery().IsEmpty());
}

TEST_F(CounterOrdersTest, AFailedSaveThenARetryMovesStockOnce) {
    Exec("CREATE EXCEPTION E_TESTE 'recusado pelo teste'");
    // Makes the database refuse the order itself, and only while its note says RECUSAR, so the
    // same order can fail once and then be saved.
    Exec("CREATE TRIGGER T_TESTE FOR PEDIDO BEFORE INSERT AS BEGIN IF (NEW.OBS_PEDIDO = 'RECUSAR') THEN "
         "EXCEPTION E_TESTE; END");
    Mode("Q");
    TFormPEDIDOPDV f;
    Start(f);
    // The label adds its item as the field is left, so no click is needed; the next line adds the
    // second item.
    Type(f, "2001234012508");
    AddTyped(f, "A10", "2");
    f.Engine.Order.QRYPEDIDO.FieldByName("OBS_PEDIDO").SetAsString("RECUSAR");
    // Taken before the failing save, to show that the typed items come through it unchanged.
    const auto typed = Items(f);
    EXPECT_NE(test::MasterDataFixture::Failure([&] { f.BOTAOPAGAMENTOClick(); }).find("recusado pelo teste"),
              std::string::npos);
    EXPECT_TRUE(f.Engine.InProgress());
    EXPECT_EQ(Items(f), typed);
    for (db::Query& i = f.GetItemsQuery(); !i.Eof(); i.Next()) {
        EXPECT_EQ(i.FieldByName("ID").AsInteger(), 0);
        EXPECT_TRUE(i.FieldByName("ID_MOVIMENTO").IsNull());
    }
    // Counts committed rows only: the failed save must have left neither a stock movement nor an
    // order behind.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "0");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM PEDIDO"), "0");
    // Printing must wait for a successful save.
    EXPECT_FALSE(std::filesystem::exists(printer));

    // Only the note changes; the items are not typed again, so the retry saves what survived the
    // failure.
    f.Engine.Order.QRYPEDIDO.FieldByName("OBS_PEDIDO").SetAsString("BALCAO");
    f.BOTAOPAGAMENTOClick();
    EXPECT_FALSE(f.Engine.InProgress());
    // The form is never shown in this test, so plain visibility would be false; this asks whether
    // the panel would appear if the form did.
    EXPECT_TRUE(f.PanelCAIXALIVRE->isVisibleTo(&f));
    const std::string id = Committed("SELECT MAX(ID) FROM PEDIDO");
    // only the item whose group moves stock on orders, once
    EXPECT_EQ(Committed("SELECT LIST(ATIVO || ES || ' ' || ID_ITEM || ' ' || CAST(QUANTIDADE AS NUMERIC(18,3)), '; ') "
                        "FROM ESTOQUE_MOVIMENTO"),
              "SS 1234 1.250");
    // The movement must also be linked from exactly one item row of the saved order.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM PEDIDO_ITEM I JOIN ESTOQUE_MOVIMENTO M ON M.ID = I.ID_MOVIMENTO "
                        "WHERE I.ID_PEDIDO = " + id),
              "1");
    // The label's 12,50 and two of item 10 at 2,50 make 17.50.
    EXPECT_EQ(Committed("SELECT ES || TIPO_PEDIDO || SITUACAO || ' ' || CAST(VALOR_TOTAL_PEDIDO AS NUMERIC(18,2)) FROM PEDIDO"),
              "SPN 17.50");
    EXPECT_NE(Printed().find("QUEIJO COLONIAL"), std::string::npos);
}

TEST_F(CounterOrdersTest, TheTypeDialogStartsExitsAndReturnsOnly) {
    TFormPEDIDOPDV f;
    // Giving the dialog up starts no order.
    f.RunTypeDialog = [](operations::TFormPedidoTipo&) { return false; };
    f.BOTAOINICIARPEDIDOClick();
    EXPECT_FALSE(f.Engine.InProgress());
    // The choice at index 3 is accepted in the dialog, yet it must start nothing either.
    Start(f, 3);
    EXPECT_FALSE(f.Engine.InProgress());
    // Each round starts over the order of the round before, so these also show that a new choice
    // replaces one in progress.
    for (auto [type, es] : {std::pair{0, "SP"}, {1, "SD"}, {2, "ED"}}) {
        Start(f, type);
        const db::Query& o = f.Engine.Order.QRYPEDIDO;
        EXPECT_EQ(o.FieldByName("ES").AsString() + o.FieldByName("TIPO_PEDIDO").AsString(), es);
    }
    // F1 during an order: a new choice drops the order in progress
    AddTyped(f, "A10", "1");
    // Makes sure there is an item to lose; otherwise the empty list below would prove nothing.
    ASSERT_EQ(f.GetItemsQuery().RecordCount(), 1);
    Start(f, 0);
    EXPECT_TRUE(f.GetItemsQuery().IsEmpty());
    EXPECT_TRUE(f.PanelPEDIDO->isVisibleTo(&f));
    EXPECT_FALSE(f.BOTAOINICIARPEDIDO->isEnabled());
    // the window stays while an order is typed
    f.Close();
    // Had the close been carried out, the order would be gone.
    EXPECT_TRUE(f.Engine.InProgress());
}

TEST_F(CounterOrdersTest, TheItemDialogRecomputesTheTotalItsOrderSums) {
    TFormPEDIDOPDV f;
    Start(f);
    AddTyped(f, "A10", "2");
    std::string answer = "10";
    f.RunItemDialog = [&](pos::TFormPEDIDOPDVItem& d) {
        // Answers the percentage question in place of a prompt. The answer is captured by
        // reference, so changing it between two clicks changes what the next one gets.
        d.AskValue = [&](const std::string& title, const std::string& prompt, std::string& value) {
            EXPECT_EQ(title, "Desconto");
            EXPECT_EQ(prompt, "Informe Percentual (%) de Desconto:");
            value = answer;
            return true;
        };
        // 3 x 4,00 gives the 12,00 the discount is taken from, before anything is saved: 10 % of
        // it is 1,20.
        d.DTSPEDIDO_ITEM.DataSet()->FieldByName("QUANTIDADE").SetAsFloat(3);
        d.DTSPEDIDO_ITEM.DataSet()->FieldByName("VALOR_UNITARIO").SetAsFloat(4);
        d.BOTAODESCONTOPERCENTOClick();  // 10 % of the 12,00 typed
        // More than 100 %, so the discount of 1,20 must stand.
        answer = "150";
        d.BOTAODESCONTOPERCENTOClick();  // changes nothing
        d.BTNGRAVARClick();
        // Saving sets the modal result, which is passed on as the dialog's outcome.
        return d.GetModalResult() == ui::ModalResult::Ok;
    };
    f.AlterarItemClick();
    // The item's total stays 12, without the discount. The order carries the discount apart: 12,00
    // - 1,20 = 10,80.
    EXPECT_EQ(Items(f), (std::vector<std::string>{"10 3 4 12 "}));
    const db::Query& o = f.Engine.Order.QRYPEDIDO;
    EXPECT_EQ(o.FieldByName("VALOR_TOTAL_ITENS").AsCurrency(), M("12"));
    EXPECT_EQ(o.FieldByName("VALOR_TOTAL_DESCONTO").AsCurrency(), M("1.2"));
    EXPECT_EQ(o.FieldByName("VALOR_TOTAL_PEDIDO").AsCurrency(), M("10.8"));

    // the dialog given up leaves the item as it was
    f.RunItemDialog = [](pos::TFormPEDIDOPDVItem& d) {
        // Edits the row and then gives up, so the 9 must be undone and not merely left unsaved.
        d.DTSPEDIDO_ITEM.DataSet()->FieldByName("QUANTIDADE").SetAsFloat(9);
        return false;
    };
    f.AlterarItemClick();
    EXPECT_EQ(Items(f), (std::vector<std::string>{"10 3 4 12 "}));
}

TEST_F(CounterOrdersTest, DiscountOnAllItemsAndDeletingAnItem) {
    TFormPEDIDOPDV f;
    Start(f);
    AddTyped(f, "A10", "2");  // 5,00
    AddTyped(f, "1234", "3");  // 30,00
    std::string answer;
    f.AskValue = [&](const std::string&, const std::string& prompt, std::string& value) {
        EXPECT_EQ(prompt, "ATENÇÃO: Deseja lançar desconto em Todos os Produtos ?\r\rInforme o PERCENTUAL (%) de Desconto:");
        value = answer;
        return true;
    };
    const db::Query& o = f.Engine.Order.QRYPEDIDO;
    // The order of the cases matters, as each starts from the discount the one before left. The
    // items sum to 35,00: zero and 100,01 set nothing, 10 gives 3,50, text that is no number keeps
    // that 3,50, and 100, the highest accepted, gives all 35,00.
    for (auto [typed, discount] : {std::pair{"0", "0"}, {"100,01", "0"}, {"10", "3.5"}, {"abc", "3.5"}, {"100", "35"}}) {
        answer = typed;
        f.DescontoTodosClick();
        EXPECT_EQ(o.FieldByName("VALOR_TOTAL_DESCONTO").AsCurrency(), M(discount)) << typed;
    }
    // Used in turn, so the first deletion is refused and the second goes through.
    dialogs.answers = {ui::MsgButton::No, ui::MsgButton::Yes};
    // Puts the cursor on item 10, the first one added, since deleting works on the current item.
    f.GetItemsQuery().First();
    f.ExcluirItemClick();
    EXPECT_EQ(f.GetItemsQuery().RecordCount(), 2);
    f.ExcluirItemClick();
    EXPECT_EQ(Items(f), (std::vector<std::string>{"1234 3 10 30 "}));
    EXPECT_EQ(o.FieldByName("VALOR_TOTAL_ITENS").AsCurrency(), M("30"));
    EXPECT_EQ(dialogs.shown.back().text, "Deseja mesmo Excluir o Item Selecionado ?");
}

TEST_F(CounterOrdersTest, TheCustomerByDocument) {
    // the company, person 1, has the same document
    Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, ID_CIDADE, "
         "ID_PAIS) VALUES (3, '2024-01-01 10:00', 'S', 'J', 'S', '11222333000181', 'FILIAL', 'RS', 4314902, 1058)");
    TFormPEDIDOPDV f;
    Start(f);
    // A reference to the field in the order, so each check below reads the present value.
    const db::Field& customer = f.Engine.Order.QRYPEDIDO.FieldByName("ID_CLIENTE");
    // Enters the document, clicks, and gives back the text of the failure, empty if there was
    // none.
    auto typed = [&](const char* document) {
        f.EDTDOCUMENTOCLIENTE->setText(document);
        return test::MasterDataFixture::Failure([&] { f.BOTAOINCLUIRCLIENTEClick(); });
    };
    EXPECT_EQ(typed("111.444.777-35"), "");
    EXPECT_EQ(customer.AsInteger(), 2);
    // The message shows the digits alone, so punctuation is dropped before the search.
    EXPECT_EQ(typed("529.982.247-25"), "Nenhum Cliente Encontrado com este Documento: 52998224725");
    // A wrong check digit is refused, and the customer chosen earlier stays.
    EXPECT_FALSE(typed("111.444.777-36").empty());
    EXPECT_EQ(customer.AsInteger(), 2);
    // two people with one document: the search lists them, and giving it up chooses none
    f.RunPersonSearch = [](registry::TFormSelecionaPessoa&) { return false; };
    EXPECT_EQ(typed("11.222.333/0001-81"), "Nenhum Cliente Selecionado !");
    f.RunPersonSearch = [](registry::TFormSelecionaPessoa& d) {
        // Moves the dialog's list to person 3 and reports whether it was found, which counts as
        // the choice.
        return d.QRY.Locate("ID", {db::Value(3)});
    };
    EXPECT_EQ(typed("11.222.333/0001-81"), "");
    EXPECT_EQ(customer.AsInteger(), 3);
    dialogs.shown.clear();
    // An empty document clears the customer. The text equals that of the search given up, but here
    // it is shown as a message and not raised as a failure.
    EXPECT_EQ(typed(""), "");
    EXPECT_TRUE(customer.IsNull());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Nenhum Cliente Selecionado !"});
}

// On a shown window: Enter in the code looks it up and moves on, the keys
// step the quantity, Enter in it adds the item, Esc asks before dropping.
TEST_F(CounterOrdersTest, TheKeysOfTheCounter) {
    TFormPEDIDOPDV f;
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(f));
    Start(f);
    // Lets what starting the order has queued finish first, so it cannot take the focus away
    // afterwards.
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(test::FocusOn(f.EDTCODIGO_PRODUTO));
    QTest::keyClicks(f.EDTCODIGO_PRODUTO, "A10");
    QTest::keyClick(f.EDTCODIGO_PRODUTO, Qt::Key_Return);
    EXPECT_TRUE(f.EDTQUANTIDADE->hasFocus());
    EXPECT_EQ(f.EDTVALORUNITARIO->text().toStdString(), "2,50");
    EXPECT_EQ(f.PanelNOVOITEM->text().toStdString(), " ITEM A");
    // Up and the keypad's plus each add one: 1 to 2 to 3.
    QTest::keyClick(f.EDTQUANTIDADE, Qt::Key_Up);
    QTest::keyClick(f.EDTQUANTIDADE, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f.EDTQUANTIDADE->text().toStdString(), "3,00");
    // Three steps down from 3 give 2, 1 and 1 again: the keys do not go below one.
    for (int k = 0; k < 3; ++k) QTest::keyClick(f.EDTQUANTIDADE, Qt::Key_Down);
    EXPECT_EQ(f.EDTQUANTIDADE->text().toStdString(), "1,00");
    // The digit goes after the present "1,00", giving three decimals; the letter is dropped.
    QTest::keyClicks(f.EDTQUANTIDADE, "x5");  // only digits and the comma are typed
    EXPECT_EQ(f.EDTQUANTIDADE->text().toStdString(), "1,005");
    QTest::keyClick(f.EDTQUANTIDADE, Qt::Key_Return);
    // 1,005 x 2,50 = 2,5125, rounded to 2,51.
    EXPECT_EQ(Items(f), (std::vector<std::string>{"10 1,005 2,5 2,51 "}));
    EXPECT_TRUE(f.EDTCODIGO_PRODUTO->hasFocus());
    dialogs.answers = {ui::MsgButton::No};
    QTest::keyClick(f.EDTCODIGO_PRODUTO, Qt::Key_Escape);
    EXPECT_TRUE(f.Engine.InProgress());
    EXPECT_EQ(dialogs.shown.back().text, "Deseja mesmo Cancelar ?");
    dialogs.answers = {ui::MsgButton::Yes};
    QTest::keyClick(f.EDTCODIGO_PRODUTO, Qt::Key_Escape);
    EXPECT_FALSE(f.Engine.InProgress());
    // The order lived only in the form, so dropping it leaves nothing in the database.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM PEDIDO"), "0");
    f.hide();
}

// A real click on "INCLUIR ITEM" takes the focus from the code field before
// the click itself: a weighed label goes in then, once, and the click adds
// nothing more nor complains of an empty code; the next codes go in by click.
TEST_F(CounterOrdersTest, AWeighedLabelClickedInGoesInOnceWithoutAMessage) {
    Mode("Q");
    TFormPEDIDOPDV f;
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(f));
    Start(f);
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(test::FocusOn(f.EDTCODIGO_PRODUTO));
    QTest::keyClicks(f.EDTCODIGO_PRODUTO, "2001234012508");
    // From here on, any message at all fails the test at its end.
    dialogs.shown.clear();
    QTest::mouseClick(f.BOTAOINCLUIRITEM, Qt::LeftButton);
    EXPECT_EQ(Items(f), (std::vector<std::string>{"1234 1,25 10 12,5 "}));
    // The click hands the focus back to the code field, so the next code can be typed at once.
    EXPECT_EQ(QApplication::focusWidget(), f.EDTCODIGO_PRODUTO);
    QTest::keyClicks(f.EDTCODIGO_PRODUTO, "A10");
    QTest::mouseClick(f.BOTAOINCLUIRITEM, Qt::LeftButton);
    // as the item search fills it
    f.EDTCODIGO_PRODUTO->setText("A10");
    QTest::mouseClick(f.BOTAOINCLUIRITEM, Qt::LeftButton);
    // The same code added twice makes two items; they are not joined into one of quantity 2.
    EXPECT_EQ(Items(f), (std::vector<std::string>{"1234 1,25 10 12,5 ", "10 1 2,5 2,5 ", "10 1 2,5 2,5 "}));
    // Prints the text of each unexpected message instead of only their number.
    for (const auto& m : dialogs.shown) ADD_FAILURE() << m.text;
    dialogs.answers = {ui::MsgButton::Yes};
    f.BOTAOCANCELARClick();
    f.hide();
}

TEST(CounterMarquee, ANameLongerThan25ScrollsOneCharacterAtATime) {
    // The limit counts characters: "Ã" is one here but two bytes in UTF-8, so counting bytes would
    // already scroll this name.
    const QString n25 = QString::fromUtf8("PÃO DE QUEIJO MINEIRO 1KG");
    ASSERT_EQ(n25.size(), 25);
    EXPECT_EQ(TFormPEDIDOPDV::ScrollName(n25), n25);
    const QString n26 = n25 + "X";
    // One call moves the last character to the front, so calling it again on its own result keeps
    // the name turning.
    EXPECT_EQ(TFormPEDIDOPDV::ScrollName(n26), QString::fromUtf8("XPÃO DE QUEIJO MINEIRO 1KG"));
}

}  // namespace
}  // namespace qk
