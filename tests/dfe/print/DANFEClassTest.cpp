/*
 * Checks the printing helpers and option classes without laying out a page: how options reach a
 * report, how a PDF path is resolved, how a logo or a text is fitted, and which texts a note's
 * data yields. The tests build plain objects, call one helper and compare the returned text or the
 * changed fields. Several tests reuse one option object from step to step, so a setter called
 * early still acts on the expectations after it, and the order of those steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>

#include "dfe/print/DFeReportFortes.h"
#include "dfe/print/QkNFeDANFEClass.h"
#include "support/TempDir.h"

using namespace qk;

// The zero-copies row shows that a count of 0 leaves printer name, copies and duplex of the report
// alone, while the other options are still applied. The dialog needs setup without preview, as the
// second and third rows show.
TEST(ReportHelpers, PrinterSettingsAndMargins) {
    struct Case {
        int copies;
        bool setup, preview;
        bool dialog;
        std::string printer;
        int reportCopies;
    } cases[] = {
        {2, false, false, false, "Laser", 2},
        {0, true, false, true, "", 1},   // no copies: printer and copies untouched
        {1, true, true, false, "Laser", 1},  // setup with preview: no dialog
    };
    for (const auto& c : cases) {
        // Options and report are new for each row, so the empty printer name and the single copy
        // expected with 0 copies are the report's own starting values, not leftovers of the row
        // before.
        TQkDFeReport p;
        p.setNumCopias(c.copies);
        p.MostraSetup = c.setup;
        p.MostraPreview = c.preview;
        p.MostraStatus = true;
        p.Impressora = "Laser";
        report::Report r;
        // Set beforehand so the last check can tell a reset from an untouched field: with 2 copies
        // it turns false, with 0 it stays true.
        r.Duplex = true;
        TDFeReportFortes::ApplyPrinterSettings(r, p);
        EXPECT_TRUE(r.ShowProgress);
        EXPECT_EQ(r.PrintDialog, c.dialog) << c.copies;
        EXPECT_EQ(r.PrinterName, c.printer) << c.copies;
        EXPECT_EQ(r.Copies, c.reportCopies) << c.copies;
        EXPECT_EQ(r.Duplex, c.copies == 0) << c.copies;
    }
    TQkDFeReport p;
    report::Report r;
    TDFeReportFortes::ApplyMargins(r, p);
    EXPECT_EQ(r.TopMargin, 8.0);
    EXPECT_EQ(r.BottomMargin, 8.0);
    EXPECT_EQ(r.LeftMargin, 6.0);
    EXPECT_EQ(r.RightMargin, 5.1);
}

TEST(ReportHelpers, PdfFilterNamesAndFolders) {
    qk::test::TempDir dir;
    TQkDFeReport p;
    report::PDFFilter f;
    // A name of blanks alone counts as no name and raises the same message as an empty one.
    for (const char* blank : {"", "   "}) {
        try {
            TDFeReportFortes::PreparePDFFilter(f, p, blank);
            FAIL() << "'" << blank << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Erro ao gerar PDF. Arquivo não informado");
        }
    }
    TDFeReportFortes::PreparePDFFilter(f, p, "nota.pdf");
    // A bare file name is placed in the application's folder, not in the current working
    // directory.
    EXPECT_EQ(f.FileName, (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "nota.pdf").string());
    // The two missing levels a/b are created while the filter is prepared, before a PDF is
    // written.
    TDFeReportFortes::PreparePDFFilter(f, p, (dir / "a" / "b" / "n.pdf").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    // An ordinary file stands where the folder should go, so creating the folder fails whatever
    // rights the user running the test has.
    qk::test::WriteFile(dir / "arquivo", "x");
    try {
        TDFeReportFortes::PreparePDFFilter(f, p, (dir / "arquivo" / "n.pdf").string());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Erro ao gerar PDF. Diretório: " + (dir / "arquivo").string() + " não pode ser criado");
    }
}

TEST(ReportHelpers, LogoExpansionShrinkAndSpread) {
    report::Image img;
    EXPECT_FALSE(TDFeReportFortes::LoadLogo(img, "nem arquivo nem imagem"));
    EXPECT_FALSE(img.Picture);
    EXPECT_FALSE(TDFeReportFortes::LoadLogo(img, "  "));

    // Nines in all four fields make a kept placement distinguishable from one overwritten with
    // zeros.
    img.SetBounds(9, 9, 9, 9);
    TExpandeLogoMarcaConfig c;
    TDFeReportFortes::ApplyLogoExpansion(img, c);
    EXPECT_EQ(img.Left, 9);  // all four below 1: placement kept
    // One value of 1 or more is enough to apply all four: Top becomes 5, and the three left at
    // their defaults replace the nines with 0.
    c.Topo = 5;
    TDFeReportFortes::ApplyLogoExpansion(img, c);
    EXPECT_EQ(img.Top, 5);
    EXPECT_EQ(img.Left, 0);
    EXPECT_EQ(img.Height, 0);
    EXPECT_EQ(img.Width, 0);

    report::Memo m;
    m.font.Size = 10;
    m.Text = "CURTO";
    m.Width = 500;
    TDFeReportFortes::ShrinkFontToFit(m, 0);
    EXPECT_EQ(m.font.Size, 10);  // fits already
    // Two hundred wide letters cannot fit a width of 5 at any size, which drives the shrinking
    // down to its floor.
    m.Text = std::string(200, 'W');
    m.Width = 5;
    TDFeReportFortes::ShrinkFontToFit(m, 0);
    EXPECT_EQ(m.font.Size, 1);  // never below 1

    report::Font f;
    // The bar splits the text into a left and a right part. The parts have 5 + 4 = 9 characters,
    // so a size above 10 means at least two more between them, while the measured width stays
    // below 200.
    const std::string spread = TDFeReportFortes::SpreadTextToWidth("Total|1,00", 200, f);
    EXPECT_LT(report::TextWidth(f, spread), 200);
    EXPECT_TRUE(spread.rfind("Total", 0) == 0 && spread.size() > 10 && spread.substr(spread.size() - 4) == "1,00");
    const std::string plain = TDFeReportFortes::SpreadTextToWidth("ABC", 100, f);
    EXPECT_EQ(plain.substr(0, 3), "ABC");
    EXPECT_EQ(plain.find_first_not_of(' ', 3), std::string::npos);  // padded on the right
}

namespace {

// The value of 100,00 is the base for the tax percentage checked later, where a tax of 10 gives
// 10,00%.
TNFe& Item(TNFe& nfe) {
    TDetCollectionItem& d = nfe.Det.New();
    d.Prod.xProd = "PRODUTO";
    d.Prod.vProd = Money::FromInt(100);
    return nfe;
}

}  // namespace

TEST(DANFEOptions, SettersAndDetailTexts) {
    TQkNFeDANFEClass p;
    // The custom percentage holds only while ptPersonalizado is chosen. Choosing another base
    // clears 12.5 to 0, and a value set under that other base is ignored, so the base has to be
    // set first.
    p.setTributosPercentual(ptPersonalizado);
    p.setTributosPercentualPersonalizado(12.5);
    EXPECT_EQ(p.TributosPercentualPersonalizado(), 12.5);
    p.setTributosPercentual(ptValorNF);
    EXPECT_EQ(p.TributosPercentualPersonalizado(), 0);
    p.setTributosPercentualPersonalizado(3);
    EXPECT_EQ(p.TributosPercentualPersonalizado(), 0);

    TQkNFeDANFCEClass c;
    // The two line options exclude each other: switching one line on clears two lines, but
    // switching it off again does not bring two lines back.
    c.setImprimeEmDuasLinhas(true);
    c.setImprimeEmUmaLinha(true);
    EXPECT_TRUE(c.ImprimeEmUmaLinha());
    EXPECT_FALSE(c.ImprimeEmDuasLinhas());
    c.setImprimeEmUmaLinha(false);
    EXPECT_FALSE(c.ImprimeEmDuasLinhas());

    const std::string sep = p.DetailLineBreak();
    TNFe nfe;
    Item(nfe);
    TProd& prod = nfe.Det.Items(0).Prod;
    prod.veicProd.chassi = "9C2";
    // With no vehicle field selected, a filled chassi still yields the separator on its own.
    p.DetVeiculos = {};
    EXPECT_EQ(p.VehicleDetailsText(nfe, 0), sep);
    auto& med = prod.med.New();
    med.cProdANVISA = "1234567890123";
    med.vPMC = Money::FromInt(10);
    med.nLote = "L1";
    // nLote is filled as well, yet at Versao 4.0 the expected text holds just the ANVISA code and
    // the price.
    nfe.infNFe.Versao = 4.0;
    EXPECT_EQ(p.MedicineDetailsText(nfe, 0), sep + "C.P. ANVISA 1234567890123" + sep + "PMC: R$10,00" + sep);
    prod.comb.encerrante.nBico = 3;
    EXPECT_EQ(p.FuelDetailsText(nfe, 0), "");  // no ANP code
    EXPECT_EQ(p.VehicleDetailsText(nfe, 5), "");  // an index outside the items

    struct Tax {
        bool show;
        TpcnPercentualTributos base;
        int tax;
        std::string text;
    } taxes[] = {
        {false, ptValorProdutos, 10, ""},
        {true, ptValorProdutos, 0, ""},
        {true, ptValorProdutos, 10, sep + "Val Aprox Tributos: 10,00 (10,00%)"},
    };
    for (const auto& t : taxes) {
        p.ExibeTotalTributosItem = t.show;
        p.setTributosPercentual(t.base);
        nfe.Det.Items(0).Imposto.vTotTrib = Money::FromInt(t.tax);
        EXPECT_EQ(p.ItemTaxText(nfe, 0), t.text) << t.show << t.tax;
    }

    // Only idaiComValor looks at the amount; idaiSempre prints even a zero and idaiNunca hides
    // even a 5.
    struct Discount {
        TpcnImprimeDescAcrescItem option;
        int amount;
        bool prints;
    } discounts[] = {{idaiSempre, 0, true}, {idaiNunca, 5, false}, {idaiComValor, 0, false}, {idaiComValor, 5, true}};
    for (const auto& d : discounts) {
        p.ImprimeDescAcrescItem = d.option;
        EXPECT_EQ(p.PrintsItemDiscount(Money::FromInt(d.amount)), d.prints);
    }
    // By default the amount comes back as it is. As a percentage it is taken of price times
    // quantity: 5 / (10 * 2) = 25%. A price of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(p.DiscountValue(5, 10, 2), 5);
    p.ImprimeDescPorPercentual = true;
    EXPECT_EQ(p.DiscountValue(5, 10, 2), 25);
    EXPECT_EQ(p.DiscountValue(5, 0, 2), 0);
}

TEST(DANFEOptions, ReferencesContingencyAndAdditionalData) {
    TQkNFeDANFEClass p;
    const std::string sep = p.DetailLineBreak();
    TNFe nfe;
    nfe.Ide.NFref.New().refNFe = "35240307148925000123550010000458711305719464";
    nfe.Ide.NFref.New().refCTe = "35240307148925000123570010000458711305719464";
    EXPECT_EQ(p.ReferencedDocumentsText(nfe),
              "NFe Ref.:(3524 0307 1489 2500 0123 5500 1000 0458 7113 0571 9464), "
              "CTe Ref.:(3524 0307 1489 2500 0123 5700 1000 0458 7113 0571 9464)" +
                  sep);
    p.ExibeDadosDocReferenciados = false;
    EXPECT_EQ(p.ReferencedDocumentsText(nfe), "");

    // The teDPEC row leaves start time and reason unset, so their labels print followed by blanks
    // rather than being dropped.
    struct Case {
        TpcnTipoEmissao tpEmis;
        std::string text;
    } cases[] = {
        {teNormal, ""},
        {teOffLine, "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;"},
        {teDPEC, "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
                 "DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"},
    };
    for (const auto& c : cases) {
        nfe.Ide.tpEmis = c.tpEmis;
        EXPECT_EQ(p.ContingencyText(nfe), c.text);
    }

    // The loop left tpEmis at teDPEC, so it goes back to normal before the additional data is
    // built.
    nfe.Ide.tpEmis = teNormal;
    auto& a = nfe.InfAdic.obsCont.New();
    a.xCampo = "A";
    a.xTexto = "1";
    auto& b = nfe.InfAdic.obsCont.New();
    b.xCampo = "B";
    b.xTexto = "2";
    const std::string text = p.AdditionalDataText(nfe);
    EXPECT_NE(text.find("A: 1\r\nB: 2"), std::string::npos) << text;

    TQkNFeDANFCEClass c;
    TpagCollectionItem cash;
    cash.tPag = fpDinheiro;
    EXPECT_EQ(c.PaymentDescriptionText(cash), "Dinheiro  ");
}
