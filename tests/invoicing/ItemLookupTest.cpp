// A code typed or scanned for a new item: the product found by its code, its
// barcode or a scale label, and the item row it fills.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoicing/NoteFixture.h"

using namespace qk;

namespace {

// The GS1 check digit, written apart from the program's validator.
char Gs1Digit(const std::string& body) {
    int sum = 0;
    for (size_t k = 0; k < body.size(); ++k) {
        const int digit = body[body.size() - 1 - k] - '0';
        sum += digit * (k % 2 == 0 ? 3 : 1);
    }
    return char('0' + (10 - sum % 10) % 10);
}

struct ItemLookup : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        for (const char* sql : {
                 "INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO, "
                 "DECIMAIS_QUANTIDADE, DECIMAIS_VALORUNITARIO) VALUES (3, '2024-01-01 10:00', 'S', 'KG', 'QUILO', "
                 "'Q', 3, 2)",
                 "INSERT INTO ALIQUOTA (ID, DATA_CADASTRO, ATIVO, NOME, ICMS_ALIQUOTA) "
                 "VALUES (0, '2024-01-01 10:00', 'S', 'A AJUSTAR', 0)",
                 "INSERT INTO NCM_IBPT (CODIGO, ALIQNAC, ALIQIMP, ALIQEST, ALIQMUN) VALUES ('96081000', 13.45, "
                 "15.45, 18, 0)",
             })
            Exec(sql);
        AddItem(10, "123", "QUEIJO", "", "96081000");
        AddItem(11, "555", "ARROZ", kBarcode, "96081000");
        AddItem(12, kBadLabel, "PRODUTO DE CODIGO LONGO");
        AddItem(13, "777", "SEM ALIQUOTA");
        AddItem(14, kCodeAsGtin, "CAFE", kBarcode14, "96081000");
        Exec("UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', VALOR_UNITARIO_VENDA = 25, ID_UNIDADE = 3, "
             "TRIB_ID_UNIDADE = 3, PIS_VALOR_BASE = 0.5, ORIGEM = '1' WHERE ID = 10");
        Exec("UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', VALOR_UNITARIO_VENDA = 4.99, ID_UNIDADE = 2 "
             "WHERE ID IN (11, 12, 14)");
        Exec("UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', ICMS_ID_ALIQUOTA = 0 WHERE ID = 13");
        // the products of the fixture have no CSOSN
    }

    // The item row after the look-up of `code` on a new item.
    db::Query& Looked(const std::string& code, double quantity = 1) {
        engine->NewNote();
        db::Query& i = engine->QRYNOTA_ITEM;
        if (i.IsEditing()) i.Cancel();
        i.Append();
        engine->LookupItem(code, quantity);
        return i;
    }
    void ScaleMode(const char* mode) { Exec(std::string("UPDATE UNIDADE_MEDIDA SET BALANCA_INTEGRACAO = '") + mode + "' WHERE ID = 3"); }

    static inline const std::string kBarcode = [] {
        const std::string body = "789100000555";
        return body + Gs1Digit(body);
    }();
    // digits 2 to 7 the product 123, digits 8 to 12 the amount 01250
    static inline const std::string kLabel = [] {
        const std::string body = "200012301250";
        return body + Gs1Digit(body);
    }();
    // a product's own code that passes the GTIN check, and the GTIN registered for it
    static inline const std::string kCodeAsGtin = "12345670";
    static inline const std::string kBarcode14 = [] {
        const std::string body = "789100000556";
        return body + Gs1Digit(body);
    }();
    static inline const std::string kBadLabel = kLabel.substr(0, 12) + char('0' + (kLabel[12] - '0' + 1) % 10);
};

}  // namespace

TEST_F(ItemLookup, ACodeABarcodeOrAScaleLabelFindsItsProduct) {
    ASSERT_EQ(kLabel, "2000123012506");  // the label the sale counters print
    struct Case {
        std::string code;
        const char* mode;
        int item;
        const char* barcode;
        const char* quantity;
        const char* price;
    };
    const Case cases[] = {
        {"123", "N", 10, "", "2", "25"},
        {"  123 ", "N", 10, "", "2", "25"},
        {kBarcode, "N", 11, kBarcode.c_str(), "2", "4.99"},
        {" " + kBarcode, "N", 11, kBarcode.c_str(), "2", "4.99"},
        // taken by its code, the product's registered GTIN goes with it
        {"555", "N", 11, kBarcode.c_str(), "2", "4.99"},
        // a code that is a valid GTIN as well: found by the code, so the registered GTIN
        {kCodeAsGtin, "N", 14, kBarcode14.c_str(), "2", "4.99"},
        {kBarcode14, "N", 14, kBarcode14.c_str(), "2", "4.99"},
        {kLabel, "Q", 10, "", "1.25", "25"},
        {kLabel, "V", 10, "", "0.5", "25"},
        {kLabel, "N", 10, "", "2", "25"},
        {kBadLabel, "Q", 12, "", "2", "4.99"},
    };
    for (const Case& c : cases) {
        ScaleMode(c.mode);
        const db::Query& i = Looked(c.code, 2);
        const std::string what = "[" + c.code + "] " + c.mode;
        EXPECT_EQ(i.FieldByName("ID_ITEM").AsInteger(), c.item) << what;
        EXPECT_EQ(i.FieldByName("CODIGO_BARRAS").AsString(), c.barcode) << what;
        EXPECT_EQ(i.FieldByName("QUANTIDADE_COM").AsCurrency(), Money::Parse(c.quantity)) << what;
        EXPECT_EQ(i.FieldByName("VALOR_COM_UNITARIO").AsCurrency(), Money::Parse(c.price)) << what;
    }
}

TEST_F(ItemLookup, TheProductsDefaultsFillTheItem) {
    const db::Query& i = Looked("123", 1);
    EXPECT_EQ(i.FieldByName("CODIGO_PRODUTO").AsString(), "123");
    EXPECT_EQ(i.FieldByName("NOME_PRODUTO").AsString(), "QUEIJO");
    EXPECT_EQ(i.FieldByName("UNIDADE_COM").AsString(), "KG");
    // the taxable unit is the commercial one
    EXPECT_EQ(i.FieldByName("UNIDADE_TRIB").AsString(), "KG");
    EXPECT_EQ(i.FieldByName("TRIB_CONVERTE").AsFloat(), 1);
    EXPECT_EQ(i.FieldByName("ICMS_ALIQUOTA").AsCurrency(), Money::FromInt(17));
    EXPECT_EQ(i.FieldByName("ICMSSN_TRIBUTACAO").AsString(), "102");
    EXPECT_EQ(i.FieldByName("PIS_VALOR_BASE").AsCurrency(), Money::Parse("0.5"));
    // an imported product takes the imported rate
    EXPECT_EQ(i.FieldByName("TRIBUTOS_ALIQUOTA").AsCurrency(), Money::Parse("15.45"));
    EXPECT_EQ(i.FieldByName("TRIBUTOS_ALIQEST").AsCurrency(), Money::FromInt(18));
    EXPECT_EQ(engine->MaxQuantityDecimals, 3);
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("QUANTIDADE_COM").DisplayText(), "1,000");
}

TEST_F(ItemLookup, RefusalsAndCodesThatFindNothing) {
    EXPECT_EQ(Failure([&] { Looked("777"); }), "Item necessita Ajustar Alíquota!\r\nCódigo: 777");
    EXPECT_TRUE(engine->QRYNOTA_ITEM.FieldByName("ID_ITEM").IsNull());
    EXPECT_EQ(Failure([&] { Looked("100"); }), "CSOSN não informado no Item!\r\nCódigo: 100");
    ScaleMode("V");
    Exec("UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 0 WHERE ID = 10");
    EXPECT_EQ(Failure([&] { Looked(kLabel); }), "Produto sem Preço de Venda!\r\nCódigo: 123");
    EXPECT_TRUE(engine->QRYNOTA_ITEM.FieldByName("ID_ITEM").IsNull());
    // nothing found, nothing raised
    for (const std::string& code : std::vector<std::string>{"999", ""}) {
        EXPECT_EQ(Failure([&] { Looked(code); }), "") << code;
        EXPECT_TRUE(engine->QRYNOTA_ITEM.FieldByName("ID_ITEM").IsNull()) << code;
    }
    // a label whose product part is all zeros names no product, and says so
    const std::string zeros = "200000001250" + std::string(1, Gs1Digit("200000001250"));
    EXPECT_EQ(Failure([&] { Looked(zeros); }).rfind("Etiqueta de Balança sem Código de Produto!", 0), 0u);
    EXPECT_TRUE(engine->QRYNOTA_ITEM.FieldByName("ID_ITEM").IsNull());
    // only a new item is looked up
    NewNoteWith({{1, 1, 1}});
    engine->QRYNOTA_ITEM.First();
    engine->QRYNOTA_ITEM.Edit();
    engine->LookupItem("123", 1);
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("ID_ITEM").AsInteger(), 1);
}
