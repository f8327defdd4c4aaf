/*
 * The order engine is tested without its form: finding items, spreading discounts, moving stock
 * and recovering from a failed save. Items and totals live in cached queries until Save writes
 * them, so the tests compare the cache with the committed rows. The fixture adds a stock-moving
 * group, two scale units and the items that use them, and its helpers turn items, discounts and
 * movements into short texts. The walks over the items move the same cursor that RemoveItem and
 * Edit work on, so a test has to place it first.
 */
#include <gtest/gtest.h>

#include "OperationsFixture.h"
#include "operations/Orders.h"
#include "platform/text/Format.h"

using qk::DateTime;
using qk::Money;
using qk::operations::Orders;

namespace {

// The texts use a decimal point, such as "33.33", while the formatted results below show a decimal
// comma.
Money M(const char* text) { return Money::Parse(text); }

// Items 10 (group not moving stock on orders) and 11, 77, 78, 79 of group 2,
// which does; 77 is weighed by quantity labels, 78 and 79 by value labels.
struct OrdersTest : qk::test::OperationsFixture {
    void SetUp() override {
        OperationsFixture::SetUp();
        Exec("INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, MOVIMENTA_PEDIDO, "
             "MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, BCICMS_DESCONTO) VALUES (2, "
             "'2024-01-01 10:00', 'S', 'PEDIDOS', 0, 'N', 'S', 'S', 'N', 'N', 'N', 'N')");
        Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
             "VALUES (3, '2024-01-01 10:00', 'S', 'KG', 'QUILO', 'Q')");
        Exec("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO) "
             "VALUES (4, '2024-01-01 10:00', 'S', 'KGV', 'QUILO VALOR', 'V')");
        AddItem(77, "77", "QUEIJO");
        AddItem(78, "78", "PRESUNTO");
        AddItem(79, "79", "BRINDE");
        // AddItem comes first because these updates need its rows. Item 10 keeps the group it was
        // given, so one order can hold items that move stock and one that does not.
        Exec("UPDATE ESTOQUE_ITEM SET ID_GRUPO = 2 WHERE ID IN (11, 77, 78, 79)");
        Exec("UPDATE ESTOQUE_ITEM SET ID_UNIDADE = 3, VALOR_UNITARIO_VENDA = 25 WHERE ID = 77");
        Exec("UPDATE ESTOQUE_ITEM SET ID_UNIDADE = 4, VALOR_UNITARIO_VENDA = 10 WHERE ID = 78");
        Exec("UPDATE ESTOQUE_ITEM SET ID_UNIDADE = 4, VALOR_UNITARIO_VENDA = 0 WHERE ID = 79");
        Exec("UPDATE ESTOQUE_ITEM SET CODIGO_BARRAS = '7891000000014' WHERE ID = 11");
    }

    // "item quantity unit-value barcode" of each cached item.
    std::vector<std::string> Items(Orders& o) {
        std::vector<std::string> out;
        // The walk leaves the cursor past the last item; a test that goes on to edit or remove one
        // has to locate it again.
        for (o.QRYPEDIDO_ITEM.First(); !o.QRYPEDIDO_ITEM.Eof(); o.QRYPEDIDO_ITEM.Next())
            out.push_back(o.QRYPEDIDO_ITEM.FieldByName("ID_ITEM").AsString() + " " +
                          qk::FormatFloat("0.####", o.QRYPEDIDO_ITEM.FieldByName("QUANTIDADE").AsFloat()) +
                          " " +
                          qk::FormatFloat("0.####", o.QRYPEDIDO_ITEM.FieldByName("VALOR_UNITARIO").AsFloat()) +
                          " " + o.QRYPEDIDO_ITEM.FieldByName("CODIGO_BARRAS").AsString());
        return out;
    }

    // The result lists the share of each item, removed ones included, and after the equals sign
    // the discount held by the order itself. The two can thus be compared in one text, as in
    // "3,333 6,667 = 10".
    std::string Discounts(Orders& o) {
        std::string out;
        for (o.QRYPEDIDO_ITEM.First(); !o.QRYPEDIDO_ITEM.Eof(); o.QRYPEDIDO_ITEM.Next())
            out += qk::FormatFloat("0.####", o.QRYPEDIDO_ITEM.FieldByName("VALOR_DESCONTO").AsFloat()) + " ";
        return out + "= " + qk::FormatFloat("0.####", o.QRYPEDIDO.FieldByName("VALOR_TOTAL_DESCONTO").AsFloat());
    }

    std::string Movements() {
        // Each entry reads active flag, direction, item, quantity and date, as in "SS 11 3.000
        // 2025-02-10". The inner query sorts by ID so that the list comes out in the order the
        // movements were created.
        return Committed("SELECT LIST(ATIVO || ES || ' ' || ID_ITEM || ' ' || CAST(QUANTIDADE AS NUMERIC(18,3)) || ' ' || "
                         "DATA_MOVIMENTO, '; ') FROM (SELECT * FROM ESTOQUE_MOVIMENTO ORDER BY ID)");
    }
};

TEST_F(OrdersTest, ItemsComeByCodeBarcodeOrScaleLabel) {
    Orders o(*dm);
    o.NewOrder(0);
    o.AddItem("A10", M("2"));
    o.AddItem("7891000000014");                 // a barcode, kept
    // After the leading 2, six digits name the product (000077) and the next five carry the amount
    // (01234), followed by the check digit. A unit marked "Q" reads that amount as thousandths, so
    // it becomes 1,234.
    o.AddItem("2000077012348");                 // quantity label: 01,234 kg at the sale price
    // A unit marked "V" reads the five digits as money, and the quantity follows from the sale
    // price: 12,34 / 10,00 = 1,234. This is why an item priced at zero has to be refused below:
    // there is nothing to divide by.
    o.AddItem("2000078012347");                 // value label: 012,34 at 10,00 a kilo
    o.AddItem("B11", std::nullopt, M("3.5"));    // a price typed over the sale price
    EXPECT_EQ(Items(o), (std::vector<std::string>{"10 2 2 ", "11 1 2 7891000000014", "77 1,234 25 2000077012348",
                                                  "78 1,234 10 2000078012347", "11 1 3,5 "}));
    EXPECT_EQ(qk::test::MasterDataFixture::Failure([&] { o.AddItem("999"); }), "Produto Não Encontrado!");
    // a value label of an item without price cannot give a quantity
    EXPECT_NE(qk::test::MasterDataFixture::Failure([&] { o.AddItem("2000079012346"); }).find("sem Preço de Venda"),
              std::string::npos);
    // a label of product 000000 names no product: never looked up as an empty code
    EXPECT_EQ(qk::test::MasterDataFixture::Failure([&] { o.AddItem("2000000012346"); }),
              "Etiqueta de Balança sem Código de Produto!\r\rAs posições 2 a 7 da etiqueta 2000000012346 estão zeradas.");
    // The three refused codes left no half-made rows behind.
    EXPECT_EQ(o.QRYPEDIDO_ITEM.RecordCount(), 5);
}

TEST_F(OrdersTest, DiscountsSpreadOverTheActiveItemsAndAddUpToTheValue) {
    Orders o(*dm);
    o.NewOrder(0);
    o.AddItem("A10", M("1"), M("33.33"));
    o.AddItem("A10", M("1"), M("66.67"));
    // 10 of 100,00 is 10 %, which gives 3,333 and 6,667; shares keep four decimals.
    o.DiscountByValue(M("10"));
    EXPECT_EQ(Discounts(o), "3,333 6,667 = 10");

    o.AddItem("A10", M("1"), M("5"));
    o.QRYPEDIDO_ITEM.Last();
    o.RemoveItem();  // a removed item neither counts nor takes a share
    o.AddItem("A10", M("1"), M("33.34"));
    // The new discount replaces the first one instead of adding to it. The active items total
    // 133,34, so the rate is 33,3358 %: 11,1108 and 22,225 go to the first two, and the last
    // active item takes the remainder, 11,1142.
    o.DiscountByValue(M("44.45"));
    EXPECT_EQ(Discounts(o), "11,1108 22,225 0 11,1142 = 44,45");
    EXPECT_EQ(o.QRYPEDIDO.FieldByName("VALOR_TOTAL_ITENS").AsFloat(), 133.34);

    Orders thirds(*dm);
    thirds.NewOrder(0);
    for (int i = 0; i < 3; ++i) thirds.AddItem("A10", M("1"), M("1"));
    thirds.DiscountByValue(M("1"));  // 33,3333 % of each: the rest of the roundings on the last item
    EXPECT_EQ(Discounts(thirds), "0,3333 0,3333 0,3334 = 1");
    // One cent above the item total of 133,34 is already refused.
    EXPECT_EQ(qk::test::MasterDataFixture::Failure([&] { o.DiscountByValue(M("133.35")); }),
              "Valor de Desconto é inválido!\r\rNão pode ser maior que o Valor Total de Produtos.");
    // Zero is outside the accepted range, while exactly 100 is inside it, as the call after the
    // loop shows.
    for (const char* bad : {"0", "100.01"})
        EXPECT_EQ(qk::test::MasterDataFixture::Failure([&] { o.DiscountByPercent(M(bad)); }),
                  "Percentual (%) inválido!\r\rInforme um número entre ZERO e CEM.");
    o.DiscountByPercent(M("100"));
    EXPECT_EQ(o.QRYPEDIDO.FieldByName("VALOR_TOTAL_PEDIDO").AsFloat(), 0);
}

TEST_F(OrdersTest, SavingMovesTheStockOfMovingGroupsAndRebuildsTheirBalance) {
    Orders o(*dm);
    // The clock is fixed because the save takes both the movement's date and the month of the
    // balance from it.
    o.Now = [] { return DateTime::FromDateTime(2025, 2, 10, 9, 15, 0); };
    o.NewOrder(0);
    const int provisional = int(o.QRYPEDIDO.FieldByName("ID").AsInteger());
    o.AddItem("A10", M("2"));
    o.AddItem("B11", M("3"), M("4"));
    o.AddItem("77", M("1"));
    const int id = o.Save();
    // The provisional number is kept since no other order was saved in between.
    EXPECT_EQ(id, provisional);
    EXPECT_EQ(Movements(), "SS 11 3.000 2025-02-10; SS 77 1.000 2025-02-10");  // item 10's group does not move
    // An item's ID is 0 until it is saved, so ID > 0 proves that the real numbers were given out.
    // Items 11 and 77 must point to their movement, and only item 10 may lack one.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM PEDIDO_ITEM WHERE ID_PEDIDO = " + std::to_string(id) +
                        " AND ID > 0 AND (ID_MOVIMENTO IS NOT NULL OR ID_ITEM = 10)"),
              "3");
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 11 AND ANO = 2025 AND MES = 2"),
              "-3");

    // altered: one item removed, one changed
    o.LoadOrder(id);
    // The loaded order has to be put into editing before its items are changed. RemoveItem and
    // Edit act on the current row, so each one follows a Locate.
    o.EditOrder();
    o.QRYPEDIDO_ITEM.Locate("ID_ITEM", {77});
    o.RemoveItem();
    o.QRYPEDIDO_ITEM.Locate("ID_ITEM", {11});
    o.QRYPEDIDO_ITEM.Edit();
    o.QRYPEDIDO_ITEM.FieldByName("QUANTIDADE").SetAsFloat(5);
    o.QRYPEDIDO_ITEM.Post();
    EXPECT_EQ(o.Save(), id);
    // The existing movements are altered, not added to: item 11 goes from 3 to 5 and the removed
    // item's movement turns inactive. The balances follow, with -5 for item 11 and 0 for item 77,
    // whose only movement no longer counts.
    EXPECT_EQ(Movements(), "SS 11 5.000 2025-02-10; NS 77 1.000 2025-02-10");
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 11 AND ANO = 2025 AND MES = 2") +
                  " " +
                  Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 77 AND ANO = 2025 AND MES = 2"),
              "-5 0");
    EXPECT_EQ(Committed("SELECT ATIVO FROM PEDIDO_ITEM WHERE ID_ITEM = 77"), "N");
    EXPECT_EQ(o.QRYPEDIDO_ITEM.RecordCount(), 2);  // the removed item is not loaded again
}

TEST_F(OrdersTest, AFailedSaveLeavesTheOrderAsTypedAndTheRetryWritesNoOrphans) {
    // A real database error is needed in the middle of the save. The trigger refuses only an item
    // whose OBS_ITEM is "RECUSAR", so the same order can be saved later by changing that one
    // field.
    Exec("CREATE EXCEPTION E_TESTE 'recusado pelo teste'");
    Exec("CREATE TRIGGER T_TESTE FOR PEDIDO_ITEM BEFORE INSERT AS BEGIN IF (NEW.OBS_ITEM = 'RECUSAR') THEN "
         "EXCEPTION E_TESTE; END");
    Orders o(*dm);
    o.NewOrder(2);  // an entry: a customer's return
    o.AddItem("B11", M("2"));
    o.AddItem("77", M("1"));
    o.QRYPEDIDO_ITEM.Edit();
    o.QRYPEDIDO_ITEM.FieldByName("OBS_ITEM").SetAsString("RECUSAR");
    o.QRYPEDIDO_ITEM.Post();
    EXPECT_NE(qk::test::MasterDataFixture::Failure([&] { o.Save(); }).find("recusado pelo teste"), std::string::npos);
    // The failed save has to undo its work in memory as well as in the database. Numbers or
    // movement links left in the cached rows would make the retry point to records that were
    // rolled back.
    EXPECT_EQ(o.QRYPEDIDO.State(), qk::db::DatasetState::Insert);
    for (o.QRYPEDIDO_ITEM.First(); !o.QRYPEDIDO_ITEM.Eof(); o.QRYPEDIDO_ITEM.Next()) {
        EXPECT_EQ(o.QRYPEDIDO_ITEM.FieldByName("ID").AsInteger(), 0);
        EXPECT_EQ(o.QRYPEDIDO_ITEM.FieldByName("ID_PEDIDO").AsInteger(), 0);
        EXPECT_TRUE(o.QRYPEDIDO_ITEM.FieldByName("ID_MOVIMENTO").IsNull());
    }
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "0");

    // The loop above ran past the end, so the cursor goes back to the marked item, the last one
    // typed.
    o.QRYPEDIDO_ITEM.Last();
    o.QRYPEDIDO_ITEM.Edit();
    o.QRYPEDIDO_ITEM.FieldByName("OBS_ITEM").SetAsString("ok");
    o.QRYPEDIDO_ITEM.Post();
    const int id = o.Save();
    // The clock was not replaced in this test, so the movements carry today's date. Type 2 brings
    // goods in, hence "SE" where the sale in the earlier test gave "SS".
    EXPECT_EQ(Movements(), "SE 11 2.000 " + qk::FormatDateTime("yyyy-mm-dd", DateTime::Today()) + "; SE 77 1.000 " +
                               qk::FormatDateTime("yyyy-mm-dd", DateTime::Today()));
    // The join counts only items whose movement really exists, so 2 means that neither link is
    // left dangling.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM PEDIDO_ITEM I JOIN ESTOQUE_MOVIMENTO M ON M.ID = I.ID_MOVIMENTO WHERE "
                        "I.ID_PEDIDO = " + std::to_string(id)),
              "2");
}

// Both saving and discounting are refused on an empty order, each with its own message.
TEST_F(OrdersTest, AnOrderNeedsAnItem) {
    Orders o(*dm);
    o.NewOrder(0);
    EXPECT_EQ(qk::test::MasterDataFixture::Failure([&] { o.Save(); }), "Selecione pelo menos UM Item do Estoque !");
    EXPECT_EQ(qk::test::MasterDataFixture::Failure([&] { o.DiscountByValue(M("1")); }), "Não há Itens!");
}

}  // namespace
