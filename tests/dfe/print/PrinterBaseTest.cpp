/*
 * Checks the base printer's settings and number texts without printing anything. A path or name
 * handed to it is split into folder and file name, decimals are limited to a range, and numbers
 * come out with a decimal comma. Each test starts from a fresh object, but within the path test
 * state carries over from one call to the next, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "dfe/print/QkDFeReport.h"
#include "dfe/runtime/ArquivosConf.h"

using namespace qk;

TEST(PrinterBase, InitialSettings) {
    TQkDFeReport r;
    EXPECT_EQ(r.Impressora, "");
    EXPECT_EQ(r.NomeDocumento(), "");
    EXPECT_EQ(r.NumCopias(), 1);
    EXPECT_TRUE(r.MostraPreview);
    EXPECT_FALSE(r.MostraSetup);
    EXPECT_TRUE(r.MostraStatus);
    EXPECT_EQ(r.ArquivoPDF(), "");
    EXPECT_FALSE(r.UsaSeparadorPathPDF);
    EXPECT_DOUBLE_EQ(r.MargemInferior, 8.0);
    EXPECT_DOUBLE_EQ(r.MargemSuperior, 8.0);
    EXPECT_DOUBLE_EQ(r.MargemEsquerda, 6.0);
    EXPECT_DOUBLE_EQ(r.MargemDireita, 5.1);
    EXPECT_FALSE(r.ExpandeLogoMarca);
    EXPECT_EQ(r.ExpandeLogoMarcaConfig.Altura + r.ExpandeLogoMarcaConfig.Esquerda + r.ExpandeLogoMarcaConfig.Topo +
                  r.ExpandeLogoMarcaConfig.Largura,
              0);
    EXPECT_FALSE(r.ExpandeLogoMarcaConfig.Dimensionar);
    EXPECT_TRUE(r.ExpandeLogoMarcaConfig.Esticar);
    EXPECT_EQ(r.CasasDecimais.Formato, tdetInteger);
    EXPECT_EQ(r.CasasDecimais.qCom(), 2);
    EXPECT_EQ(r.CasasDecimais.vUnCom(), 2);
    EXPECT_EQ(r.CasasDecimais.MaskqCom, ",0.00");
    EXPECT_EQ(r.CasasDecimais.MaskvUnCom, ",0.00");
    EXPECT_FALSE(r.AlterarEscalaPadrao);
    EXPECT_EQ(r.NovaEscala, 96);
    EXPECT_FALSE(r.FormularioContinuo);
    EXPECT_FALSE(r.Sistema.empty());
}

TEST(PrinterBase, PathPDFAndNomeDocumentoSplitWhatTheyAreGiven) {
    TQkDFeReport r;
    EXPECT_EQ(r.PathPDF(), ApplicationFolder() + "pdf/");
    // Blanks alone count as no path, so the default folder stays.
    r.setPathPDF("   ");
    EXPECT_EQ(r.PathPDF(), ApplicationFolder() + "pdf/");

    // A last part with an extension is taken as the file name, the rest as the folder. "/saida"
    // further down has no extension, so all of it is folder and only the closing slash is added.
    r.setPathPDF("/docs/nota.pdf");
    EXPECT_EQ(r.PathPDF(), "/docs/");
    EXPECT_EQ(r.NomeDocumento(), "nota.pdf");
    r.setPathPDF("");
    EXPECT_EQ(r.PathPDF(), "/docs/");
    r.setPathPDF(" /saida ");
    EXPECT_EQ(r.PathPDF(), "/saida/");

    r.setNomeDocumento("danfe");
    EXPECT_EQ(r.NomeDocumento(), "danfe.pdf");
    r.setNomeDocumento("/out/danfe");
    EXPECT_EQ(r.NomeDocumento(), "danfe.pdf");
    EXPECT_EQ(r.PathPDF(), "/out/");
    r.setNomeDocumento("");
    EXPECT_EQ(r.NomeDocumento(), "danfe.pdf");
    // The extension is recognised in either case; otherwise this would become "nota.PDF.pdf".
    r.setNomeDocumento("nota.PDF");
    EXPECT_EQ(r.NomeDocumento(), "nota.PDF");
}

TEST(PrinterBase, CountsAndDecimalsAreClampedOrIgnored) {
    TQkDFeReport r;
    // A negative count leaves the earlier 1 in place, whereas zero is accepted as a real value.
    r.setNumCopias(-1);
    EXPECT_EQ(r.NumCopias(), 1);
    r.setNumCopias(0);
    EXPECT_EQ(r.NumCopias(), 0);
    // Pairs of given and kept: quantities hold 0 to 4 decimals, so 7 becomes 4 and -3 becomes 0.
    // Unit values below allow up to 10.
    const std::pair<int, int> qCom[] = {{7, 4}, {-3, 0}, {3, 3}};
    for (auto [given, kept] : qCom) {
        r.CasasDecimais.setqCom(given);
        EXPECT_EQ(r.CasasDecimais.qCom(), kept) << given;
    }
    const std::pair<int, int> vUnCom[] = {{12, 10}, {-1, 0}, {6, 6}};
    for (auto [given, kept] : vUnCom) {
        r.CasasDecimais.setvUnCom(given);
        EXPECT_EQ(r.CasasDecimais.vUnCom(), kept) << given;
    }
}

TEST(PrinterBase, NumberTexts) {
    struct Case {
        double value;
        bool force;
        int qCom;
        std::string text;
    };
    // Unforced, a whole number prints bare, without decimals or thousands points, while 2.5 is
    // padded to the set decimals. Forced, 1234.5 becomes "1.234,50", but with zero decimals it
    // rounds up to "1235" and has no point.
    const Case quantities[] = {
        {2.0, false, 2, "2"},        {2.5, false, 3, "2,500"},   {2.0, true, 2, "2,00"},
        {1234.5, true, 2, "1.234,50"}, {1234.5, true, 0, "1235"}, {-2.5, false, 2, "-2,5"},
        {1234567.0, false, 2, "1234567"},
    };
    for (const Case& c : quantities) {
        TQkDFeReport r;
        r.CasasDecimais.setqCom(c.qCom);
        EXPECT_EQ(r.FormatQuantity(c.value, c.force), c.text) << c.value;
    }

    TQkDFeReport r;
    r.CasasDecimais.setvUnCom(3);
    EXPECT_EQ(r.FormatUnitValue(10), "10,000");
    r.CasasDecimais.Formato = tdetMascara;
    // The mask is written with a decimal point yet prints a comma, and its four decimals win over
    // the three set above.
    r.CasasDecimais.MaskvUnCom = "0.0000";
    EXPECT_EQ(r.FormatUnitValue(10), "10,0000");
    // The half rounds away from zero: 1234.25 gives ",3", where rounding to even would give ",2".
    r.CasasDecimais.MaskqCom = "#,##0.0";
    EXPECT_EQ(r.FormatQuantity(1234.25, false), "1.234,3");
    r.CasasDecimais.MaskvUnCom = "";
    EXPECT_EQ(r.FormatUnitValue(1234.5), "1.234,50");
}

namespace {

class SubFolderReport : public TQkDFeReport {
public:
    // The folder comes in with its closing slash and the result goes out without one; PathPDF adds
    // it.
    std::string BuildPDFSubPath(const std::string& folder) override { return folder + "12345678000195"; }
};

}  // namespace

TEST(PrinterBase, TheSubFolderRuleAppliesOnlyWhenAsked) {
    SubFolderReport r;
    r.setPathPDF("/pdf");
    EXPECT_EQ(r.PathPDF(), "/pdf/");
    // Set after the path, yet it takes effect: the subfolder is added when PathPDF is read, not
    // when the path is stored.
    r.UsaSeparadorPathPDF = true;
    EXPECT_EQ(r.PathPDF(), "/pdf/12345678000195/");
}
