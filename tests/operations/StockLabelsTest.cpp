// Product labels: the rows of a run, their place on the sheet, the layout
// file, and the codes a barcode reader finds on the printed page.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

#include "operations/FormEstoqueEtiqueta.h"
#include "operations/OperationsFixture.h"
#include "operations/StockLabels.h"
#include "platform/report/Output.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::operations {
namespace {

// The tests pick these by index: 0 has a numeric code of odd length, 1 a code with letters, 2 a
// numeric code of even length.
std::vector<LabelProduct> Products() {
    return {{"7891234", "ARROZ TIPO 1 PACOTE 5KG", Money::FromInt(25)},
            {"AB12", "SEM CODIGO NUMERICO", Money::FromInt(3)},
            {"123456", "FEIJAO", Money::FromInt(9)}};
}

// The x of the texts of a page that are `text`.
std::vector<double> Lefts(const report::Page& page, const std::string& text) {
    std::vector<double> x;
    for (const auto& t : page.texts)
        if (t.text == text) x.push_back(t.rect.left());
    // Sorted from left to right, so an index stands for a column and not for the order of drawing.
    std::sort(x.begin(), x.end());
    return x;
}

TEST(StockLabels, BlanksComeFirstAndCodesWithLettersGetNoLabel) {
    LabelSettings s;
    // Two blanks and three copies of each product: 2 + 3 = 5 rows, since AB12 adds none. The
    // barcode is Interleaved 2 of 5, which can encode digits only.
    const auto rows = BuildLabelRows({Products()[0], Products()[1]}, 2, 3, s);
    ASSERT_EQ(rows.size(), 5u);
    // An ordem of 0 marks a blank, a place on the sheet that is skipped.
    EXPECT_EQ(rows[0].ordem, 0);
    EXPECT_EQ(rows[1].ordem, 0);
    EXPECT_EQ(rows[2].codigo, "7891234");
    EXPECT_EQ(rows[2].valor, "R$ 25,00");
    EXPECT_EQ(rows[2].nome, "ARROZ TIPO 1 PACOTE 5KG");

    s.NOMEPROD_LIMITE = 5;
    // Without the price the row stays and only its valor is empty.
    s.PRECOVENDA = false;
    EXPECT_EQ(BuildLabelRows({Products()[0]}, 0, 1, s)[0].nome, "ARROZ");
    EXPECT_EQ(BuildLabelRows({Products()[0]}, 0, 1, s)[0].valor, "");
    // A limit of 0 does not cut the name to nothing, but a ceiling of 100 characters still holds:
    // 120 come out as 100.
    s.NOMEPROD_LIMITE = 0;
    const std::string longName(120, 'X');
    EXPECT_EQ(BuildLabelRows({{"1", longName, Money()}}, 0, 1, s)[0].nome.size(), 100u);
    EXPECT_TRUE(BuildLabelRows({Products()[1]}, 0, 2, s).empty());
}

TEST(StockLabels, TwoBlanksAndThreeLabelsOnThreeColumnsAcrossOrDown) {
    LabelSettings s;
    const auto rows = BuildLabelRows({Products()[2]}, 2, 3, s);
    report::PreparedReport across = PrepareLabelSheets(rows, s, false);
    ASSERT_EQ(across.pages.size(), 1u);
    // Blanks print no code, so the three matches are the three labels.
    const auto x = Lefts(across.pages[0], "123456");
    ASSERT_EQ(x.size(), 3u);
    // row 1: blank, blank, label (third column); row 2: first and second columns
    double tops[3];
    int i = 0;
    // Fills tops in the order the page holds its texts. The array has room for exactly three,
    // which the assertion on x.size() has already ensured.
    for (const auto& t : across.pages[0].texts)
        if (t.text == "123456") tops[i++] = t.rect.top();
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_DOUBLE_EQ(tops[1], tops[2]);
    EXPECT_GT(x[2], x[1]);

    // With 1 the places are filled down a column before going on to the next one.
    s.ORGANIZACAO = 1;
    report::PreparedReport down = PrepareLabelSheets(rows, s, false);
    // down the first column: blanks in rows 1 and 2, the labels go on below them
    std::vector<double> lefts = Lefts(down.pages[0], "123456");
    // The list is sorted, so equal ends mean that every label has the same left edge.
    EXPECT_EQ(lefts.front(), lefts.back()) << "all in the first column";
}

// Goes through a real PDF and reads the bars back, so it covers the drawing as well as the rows.
// Interleaved 2 of 5 encodes digits in pairs, which is why the seven digits of 7891234 come back
// as eight while 123456 is unchanged.
TEST(StockLabels, ThePrintedCodesReadBackAndTheNameOffMovesTheCodeUp) {
    test::TempDir dir;
    LabelSettings s;
    const auto rows = BuildLabelRows({Products()[0], Products()[2]}, 0, 1, s);
    report::PreparedReport pages = PrepareLabelSheets(rows, s, true);
    const auto pdf = dir.path() / "etiquetas.pdf";
    report::SavePDF(pages, pdf.string());
    const auto codes = test::PdfBarcodes(pdf);
    // an odd-length code is printed with a leading zero
    EXPECT_NE(std::find(codes.begin(), codes.end(), "I2/5:07891234"), codes.end()) << testing::PrintToString(codes);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "I2/5:123456"), codes.end()) << testing::PrintToString(codes);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("R$ 25,00"), std::string::npos) << text;
    EXPECT_NE(text.find("FEIJAO"), std::string::npos) << text;

    s.NOMEPRODUTO = false;
    s.TOPO_CODIGO = 30;
    report::PreparedReport moved = PrepareLabelSheets(BuildLabelRows({Products()[2]}, 0, 1, s), s, false);
    // -1 stands for a text not found. Only price is asserted, but a missing code fails as well: -1
    // minus a price of 0 or more cannot be 22.
    double price = -1, code = -1;
    for (const auto& t : moved.pages[0].texts) {
        if (t.text == "R$ 9,00") price = t.rect.top();
        if (t.text == "123456") code = t.rect.top();
    }
    ASSERT_GE(price, 0);
    // Measured as a distance, 30 - 8 = 22, so the label's own position on the sheet cancels out.
    EXPECT_DOUBLE_EQ(code - price, 30 - 8);
}

struct StockLabelsWindow : test::OperationsFixture {};

TEST_F(StockLabelsWindow, LayoutIsKeptBesideTheProgramAndNoMatchIsSaid) {
    {
        // The inner block ends this window before the layout is read again, so the 4 columns can
        // only come from what was stored.
        TFormEstoqueEtiqueta form(*dm);
        form.show();
        EXPECT_EQ(form.speColunas->value(), 3);
        EXPECT_EQ(form.fspeALTURAETQ->value(), 114);
        form.speColunas->setValue(4);
        form.EDTPESQCOD->setText("nada");
        EXPECT_EQ(test::MessageOf([&] { form.BuildRows(); }), "Nenhum Item encontrado!");
        EXPECT_EQ(form.EDTPESQCOD->text(), "NADA");
        form.Close();
    }
    // Read without a window first, then through a new one: a failure tells whether the storing or
    // the loading broke.
    EXPECT_EQ(LabelSettings::Load(dm->BasePath).COLUNAS, 4);
    TFormEstoqueEtiqueta again(*dm);
    again.show();
    EXPECT_EQ(again.speColunas->value(), 4);
    again.EDTPESQNOME->setText("item%");
    // the fixture's items have letters in their codes: no label
    EXPECT_TRUE(again.BuildRows().empty());
}

TEST_F(StockLabelsWindow, ANameTypedWithoutItsAccentsAndABarcodeFindTheirProduct) {
    AddItem(50, "123456", "AÇÚCAR CRISTAL", "7891000000014");
    TFormEstoqueEtiqueta form(*dm);
    // the name box is the pattern as typed: the user writes the wildcards
    for (const char* typed : {"acucar%", "%CRISTAL", "Açúcar cristal"}) {
        form.EDTPESQNOME->setText(typed);
        const auto rows = form.BuildRows();
        ASSERT_FALSE(rows.empty()) << typed;
        // Blanks come first in the rows, so the last row is the one sure to be a label when there
        // is any.
        EXPECT_EQ(rows.back().codigo, "123456") << typed;
    }
    // Without a wildcard the pattern has to match the whole name, and the name goes on after this
    // word.
    form.EDTPESQNOME->setText("acucar");
    EXPECT_EQ(test::MessageOf([&] { form.BuildRows(); }), "Nenhum Item encontrado!");
    // The name box still holds a pattern that matches nothing, so it is emptied before searching
    // by the other box.
    form.EDTPESQNOME->clear();
    // The code box also finds a product by its barcode, but the label carries the product's code.
    form.EDTPESQCOD->setText("7891000000014");
    EXPECT_EQ(form.BuildRows().back().codigo, "123456");
}

}  // namespace
}  // namespace qk::operations
