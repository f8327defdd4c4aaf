// A code typed into any screen that takes one finds the same product: its own
// code (also one that passes as a GTIN), its registered barcode, or the
// product part of a scale label. The NF-e, the till, the order window, the
// counter orders, the stock searches and the label sheets, each as a user
// types into it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TillFixture.h"
#include "operations/FormEstoqueEtiqueta.h"
#include "operations/FormPEDIDO.h"
#include "platform/ui/RadioGroup.h"
#include "pos/FormPEDIDOPDV.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormSelecionaEstoqueItem.h"

namespace qk {
namespace {

// The GS1 check digit, written apart from the program's validator.
std::string GtinOf(const std::string& body) {
    int sum = 0;
    for (size_t k = 0; k < body.size(); ++k) sum += (body[body.size() - 1 - k] - '0') * (k % 2 == 0 ? 3 : 1);
    return body + char('0' + (10 - sum % 10) % 10);
}

void TypeInto(QLineEdit* edit, const std::string& text) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

std::set<int> IdsOf(db::Query& q) {
    std::set<int> ids;
    for (q.First(); !q.Eof(); q.Next()) ids.insert(int(q.FieldByName("ID").AsInteger()));
    return ids;
}

// Product 30's own code passes the GTIN check; product 2 (code "200") has a
// registered GTIN and is the product of a scale label "2 000200 01250 x".
struct TypedCodes : test::TillFixture {
    void SetUp() override {
        TillFixture::SetUp();
        AddItem(30, kOwnCodeGtin, "CAFE TORRADO", kBarcode30, "09012100");
        Exec("UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', VALOR_UNITARIO_VENDA = 9 WHERE ID = 30");
    }

    using Screen = std::function<std::set<int>(const std::string&)>;
    // each screen: the products the typed code brought
    std::vector<std::pair<const char*, Screen>> Screens();

    static inline const std::string kOwnCodeGtin = "12345670";
    static inline const std::string kBarcode30 = GtinOf("789100000003");
    static inline const std::string kLabel = GtinOf("200020001250");
};

std::vector<std::pair<const char*, TypedCodes::Screen>> TypedCodes::Screens() {
    return {
        {"NF-e",
         [&](const std::string& code) {
             engine->NewNote();
             db::Query& i = engine->QRYNOTA_ITEM;
             i.Append();
             engine->LookupItem(code, 1);
             const int id = int(i.FieldByName("ID_ITEM").AsInteger());
             i.Cancel();
             return id > 0 ? std::set<int>{id} : std::set<int>{};
         }},
        {"frente de caixa",
         [&](const std::string& code) {
             till->StartSale();
             std::set<int> ids;
             if (test::MasterDataFixture::Failure([&] { till->AddItem(code, Money::FromInt(1)); }).empty())
                 ids.insert(int(till->Sale().GetItemsQuery().FieldByName("ID_ITEM").AsInteger()));
             till->CancelSale();
             return ids;
         }},
        {"pedido",
         [&](const std::string& code) {
             operations::TFormPEDIDO f;
             f.RunTypeDialog = [](operations::TFormPedidoTipo& d) {
                 d.RadioGroupTIPO->setItemIndex(0);
                 return true;
             };
             f.BTNINCLUSAOClick();
             TypeInto(f.EDITCODIGO_PRODUTO, code);
             f.EDITCODIGO_PRODUTOExit();
             EXPECT_EQ(f.LabelNOMEITEM->text().isEmpty(), f.EditVALORUNITARIO->text() == "0,00") << code;
             std::set<int> ids;
             if (test::MasterDataFixture::Failure([&] { f.BTNINCLUSAOITEMClick(); }).empty())
                 ids.insert(int(f.Engine.QRYPEDIDO_ITEM.FieldByName("ID_ITEM").AsInteger()));
             f.Engine.Cancel();
             return ids;
         }},
        {"pedido de balcão",
         [&](const std::string& code) {
             pos::TFormPEDIDOPDV f;
             f.RunTypeDialog = [](operations::TFormPedidoTipo& d) {
                 d.RadioGroupTIPO->setItemIndex(0);
                 return true;
             };
             f.BOTAOINICIARPEDIDOClick();
             TypeInto(f.EDTCODIGO_PRODUTO, code);
             f.EDTCODIGO_PRODUTOExit();
             std::set<int> ids;
             if (f.PanelNOVOITEM->text().trimmed().isEmpty()) return ids;
             f.BOTAOINCLUIRITEMClick();
             db::Query& items = f.GetItemsQuery();
             if (!items.IsEmpty()) ids.insert(int(items.FieldByName("ID_ITEM").AsInteger()));
             f.Engine.Cancel();
             return ids;
         }},
        {"seleção de itens",
         [&](const std::string& code) {
             registry::TFormSelecionaEstoqueItem f;
             TypeInto(f.EDTPESQUISACOD, code);
             f.BTNBUSCAClick();
             return IdsOf(f.QRY);
         }},
        {"cadastro de itens",
         [&](const std::string& code) {
             registry::TFormEstoqueItem f;
             TypeInto(f.EDTPESQUISACOD, code);
             f.BTNBUSCAClick();
             return IdsOf(f.QRY);
         }},
        {"etiquetas",
         [&](const std::string& code) {
             operations::TFormEstoqueEtiqueta f(*dm);
             TypeInto(f.EDTPESQCOD, code);
             std::set<int> ids;
             std::vector<operations::LabelRow> rows;
             if (!test::MasterDataFixture::Failure([&] { rows = f.BuildRows(); }).empty()) return ids;
             for (const auto& r : rows)
                 if (!r.codigo.empty()) ids.insert(r.codigo == "200" ? 2 : r.codigo == kOwnCodeGtin ? 30 : -1);
             return ids;
         }},
    };
}

TEST_F(TypedCodes, EveryScreenThatTakesACodeFindsTheProductByItsCodeItsBarcodeOrItsLabel) {
    ASSERT_EQ(kLabel, "2000200012504");
    struct Case {
        std::string code;
        std::set<int> found;
    };
    const Case cases[] = {
        {kOwnCodeGtin, {30}},      // its own code, which passes as a GTIN
        {kBarcode30, {30}},        // its registered GTIN
        {"200", {2}},              // a plain code
        {"7891234567895", {2}},    // the GTIN of product 2
        {kLabel, {2}},             // a scale label of product 200
        {"12345678", {}},          // no such code, and no GTIN
    };
    for (const auto& [screen, find] : Screens())
        for (const Case& c : cases) EXPECT_EQ(find(c.code), c.found) << screen << " [" << c.code << "]";
}

TEST_F(TypedCodes, AProductsOwnCodeComesBeforeTheSameDigitsRegisteredAsAnothersBarcode) {
    AddItem(31, "P31", "CAFE MOIDO", kOwnCodeGtin);
    Exec("UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102' WHERE ID = 31");
    // the searches list both; a screen that takes one item takes the product of that code
    const std::set<std::string> lists = {"seleção de itens", "cadastro de itens"};
    for (const auto& [screen, find] : Screens())
        EXPECT_EQ(find(kOwnCodeGtin), (lists.count(screen) ? std::set<int>{30, 31} : std::set<int>{30})) << screen;
}

}  // namespace
}  // namespace qk
