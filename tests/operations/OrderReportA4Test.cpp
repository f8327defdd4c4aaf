/*
 * Saved orders are printed on A4 and checked by the text of the resulting PDF. Each test builds an
 * order with Orders, saves it for its number and hands that number to the report. A preview port
 * catches the pages instead of a window, and it must be registered before PrintOrder and taken
 * away afterwards.
 */
#include <gtest/gtest.h>

#include "OperationsFixture.h"
#include "operations/Orders.h"
#include "operations/ReportPedido.h"
#include "platform/report/Output.h"
#include "support/PdfTools.h"

namespace {

// The pages the preview would show, written to a PDF file.
struct ToPdf final : qk::report::PreviewPort {
    // The path has to be set before PrintOrder runs, as Show saves to it. A second call would
    // overwrite the file, and the counter would reveal it.
    std::filesystem::path file;
    int shown = 0;
    void Show(qk::report::PreparedReport& pages) override {
        ++shown;
        qk::report::SavePDF(pages, file.string());
    }
};

using OrderReportA4Test = qk::test::OperationsFixture;

TEST_F(OrderReportA4Test, TheA4OrderShowsTheCompanyTheActiveItemsAndTheTotals) {
    Exec("UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 12.5 WHERE ID = 10");
    qk::operations::Orders orders(*dm);
    orders.NewOrder(0);
    orders.AddItem("A10", qk::Money::FromInt(2));
    orders.AddItem("B11", qk::Money::FromInt(1), qk::Money::FromInt(7));
    // The current item is the last one added, B11, so only A10 counts: 2 x 12,50 = 25,00.
    orders.RemoveItem();
    orders.QRYPEDIDO.FieldByName("ID_CLIENTE").SetAsInteger(2);
    const int id = orders.Save();

    ToPdf port;
    port.file = dir / "pedido.pdf";
    qk::report::SetPreviewPort(&port);
    qk::operations::TFormReportPedido1 report(*dm, id);
    report.PrintOrder();  // A4 is the default kind
    // The port is a local object and the registered pointer is global, so it is cleared before the
    // test ends.
    qk::report::SetPreviewPort(nullptr);
    ASSERT_EQ(port.shown, 1);
    const std::string text = qk::test::PdfText(port.file);
    for (const char* expected : {"LOJA EXEMPLO", "Pedido Número: 1", "SEM VALIDADE FISCAL - USO INTERNO DO ESTABELECIMENTO",
                                 "CLIENTE UM", "ITEM A", "25,00", "Valor Total Pedido R$"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("ITEM B"), std::string::npos) << "removed items are not printed";
}

TEST_F(OrderReportA4Test, EveryPageShowsItsNumberAndTheLastOne) {
    qk::operations::Orders orders(*dm);
    orders.NewOrder(0);
    // Forty items are more than one page holds, which makes the page total differ from 1.
    for (int i = 0; i < 40; ++i) orders.AddItem("A10", qk::Money::FromInt(1), qk::Money::FromInt(3));
    const int id = orders.Save();

    ToPdf port;
    port.file = dir / "pedido.pdf";
    qk::report::SetPreviewPort(&port);
    qk::operations::TFormReportPedido1 report(*dm, id);
    report.PrintOrder();
    qk::report::SetPreviewPort(nullptr);
    const std::string text = qk::test::PdfText(port.file);
    // pdftotext ends each page with a form feed, so the first one separates page 1 from the rest.
    // A missing one means that there is no page to compare.
    const auto pages = text.find('\f');
    ASSERT_NE(pages, std::string::npos);
    const std::string first = text.substr(0, pages), second = text.substr(pages);
    EXPECT_NE(first.find("Página: 1 | 2"), std::string::npos) << first;
    EXPECT_NE(second.find("Página: 2 | 2"), std::string::npos) << second;
}

}  // namespace
