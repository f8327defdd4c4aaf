/*
 * Saves orders through Orders and checks what TFormReportPedido1 makes of them: the 40-column text
 * sent to a printer, the choice between text, A4 preview and nothing, and the charge lines under
 * an item. The printer is a plain file in the fixture's folder, so a test can read back the bytes
 * or see that none were sent. One report object is printed several times while ConfigDA.ini
 * changes underneath it, so PrintOrder has to take its settings from the file at each call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "OperationsFixture.h"
#include "operations/Orders.h"
#include "operations/ReportPedido.h"

using qk::Money;
using qk::operations::Orders;
using qk::operations::TFormReportPedido1;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the \r\n pairs and control bytes as written. A file that cannot be opened
// reads as an empty string, so a missing golden file shows up as a failed comparison.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ReportPedidoTest : qk::test::OperationsFixture {
    void SetUp() override {
        OperationsFixture::SetUp();
        Exec("UPDATE PESSOA SET ENDERECO = 'RUA DA PRAÇA', ENDER_NUMERO = '100', CONTATO_FONE1 = '5133334444' "
             "WHERE ID = 1");
        ReopenCompanyUser();
        // Longer than the 40 columns of the text, so it cannot fit on one line; the name of item
        // 11 can.
        Exec("UPDATE ESTOQUE_ITEM SET NOME = 'CAFÉ TORRADO E MOÍDO EXTRA FORTE EMBALAGEM A VÁCUO DE 500 G' "
             "WHERE ID = 10");  // 60 characters
        Exec("UPDATE ESTOQUE_ITEM SET NOME = 'AÇÚCAR CRISTAL PACOTE DE 1 KG' WHERE ID = 11");  // 29
    }

    // The clock is fixed so that the golden text does not change from day to day. A10 comes twice,
    // as two separate lines, and 1.5 x 4.99 = 7.485 falls exactly between two cents, so the
    // rounding is exercised too.
    int ThreeItemOrder() {
        Orders o(*dm);
        o.Now = [] { return qk::DateTime::FromDateTime(2025, 4, 7, 14, 30, 0); };
        o.RecalculateBalance = nullptr;
        o.NewOrder(0);
        o.AddItem("A10", Money::Parse("2"), Money::Parse("18.9"));
        o.AddItem("B11", Money::Parse("1.5"), Money::Parse("4.99"));
        o.AddItem("A10", Money::Parse("1"), Money::Parse("1234.5"));
        return o.Save();
    }

    // Replaces the whole file: the last case of the settings test counts on the printer path of
    // earlier calls being gone.
    void Settings(const std::string& lines) {
        qk::test::WriteFile(dir / "ConfigDA.ini", "[ConfigDA]\r\n" + lines);
    }
};

TEST_F(ReportPedidoTest, TheFortyColumnTextMatchesItsGoldenFile) {
    const int id = ThreeItemOrder();
    const fs::path printer = dir / "lp0";
    Settings("RadioGroupPEDIDO=1\r\nEditPEDIDOIMPRESSORA=" + printer.string() +
             "\r\nSpinEditPEDIDOCOPIAS=2\r\nRadioGroupPEDIDOCORTE=1\r\nSpinEditPEDIDOLINHASFIM=1\r\n");
    TFormReportPedido1 report(*dm, id);
    report.PrintOrder();
    const std::string printed = Read(printer);
    const char* source = std::getenv("QK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path golden = fs::path(source) / "tests" / "fixtures" / "operations" / "pedido_40_colunas.txt";
    // With this variable set the golden file is rewritten first and the comparison after it holds
    // by itself, so read the difference in the golden file before keeping it.
    if (std::getenv("QK_WRITE_GOLDEN")) qk::test::WriteFile(golden, printed);
    EXPECT_EQ(printed, Read(golden));
    // Asserted apart from the golden file, so regenerating that file cannot silently drop this
    // sequence.
    EXPECT_NE(printed.find("\x1D\x56\x30\r\n"), std::string::npos);
}

TEST_F(ReportPedidoTest, SettingsDecideWhetherAndWherePrintingGoes) {
    const int id = ThreeItemOrder();
    const fs::path printer = dir / "lp0";
    TFormReportPedido1 report(*dm, id);
    int previews = 0;
    report.PreviewA4 = [&](TFormReportPedido1&) { ++previews; };
    report.PrintOrder();  // no settings: A4
    EXPECT_EQ(previews, 1);
    // Both cases keep a valid printer path, so the absent file shows that the settings stopped the
    // printing.
    for (const char* off : {"CheckBoxIMPRIMEAUTOMATICO=0\r\nRadioGroupPEDIDO=1\r\n", "RadioGroupPEDIDO=2\r\n"}) {
        Settings(std::string(off) + "EditPEDIDOIMPRESSORA=" + printer.string() + "\r\n");
        report.PrintOrder();
        EXPECT_FALSE(fs::exists(printer)) << off;
    }
    Settings("RadioGroupPEDIDO=1\r\n");
    EXPECT_EQ(Failure([&] { report.PrintOrder(); }), "Porta ou Caminho da Impressora não configurado!");
    // Still 1: neither the switched-off cases nor the missing path fell back to the A4 preview.
    EXPECT_EQ(previews, 1);
}

TEST_F(ReportPedidoTest, ItemChargesPrintWhenSetAndOnlyWhereThereAreAny) {
    Orders o(*dm);
    o.RecalculateBalance = nullptr;
    o.NewOrder(0);
    o.AddItem("A10", Money::Parse("1"), Money::Parse("100"));
    o.AddItem("B11", Money::Parse("1"), Money::Parse("50"));
    // The charges go on the first item only: 100 - 10 + 2.50 = 92.50 net.
    o.QRYPEDIDO_ITEM.First();
    o.QRYPEDIDO_ITEM.Edit();
    o.QRYPEDIDO_ITEM.FieldByName("VALOR_DESCONTO").SetAsFloat(10);
    o.QRYPEDIDO_ITEM.FieldByName("VALOR_FRETE").SetAsFloat(2.5);
    o.QRYPEDIDO_ITEM.Post();
    // The charges were posted straight to the dataset, so the order's totals are worked out again
    // before Save.
    o.RecalculateTotals();
    TFormReportPedido1 report(*dm, o.Save());
    report.Settings.itemCharges = true;
    std::string text;
    // Joining the lines with a bar lets one search check their padding, their order and that
    // nothing stands between them.
    for (const std::string& l : report.TextLines()) text += l + "|";
    EXPECT_NE(text.find("|                    DESCONTO       10,00|                       FRETE        2,50|"
                        "                     LIQUIDO       92,50|"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("LIQUIDO"), text.rfind("LIQUIDO"));  // the second item has none
    EXPECT_NE(text.find("|             TOTAL PRODUTOS:      150,00|             TOTAL DESCONTO:       10,00|"),
              std::string::npos) << text;
}

}  // namespace
