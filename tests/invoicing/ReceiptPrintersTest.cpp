// The fiscal module's receipt printers: the report one and the ESC/POS one
// with its driver, chosen and set up from the printer settings files.

#include <gtest/gtest.h>

#include <filesystem>

#include "FiscalFixture.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "platform/report/Output.h"
#include "platform/text/Strings.h"
#include "support/PreviewTaker.h"
#include "support/TempDir.h"
#include "dfe/print/QkNFeDANFeESCPOS.h"
#include "platform/pos/PosPrinter.h"

using namespace qk;
namespace fs = std::filesystem;

namespace {

using ReceiptPrinters = test::FiscalSettings;

}  // namespace

TEST_F(ReceiptPrinters, TheEscPosChoiceSetsTheDriverUpAndPrintsToItsPort) {
    // The ESC/POS report points to the module's own driver before any settings are read, so
    // setting up that driver is enough to set up the report.
    EXPECT_EQ(dfe->DANFeESCPOS.PosPrinter, &dfe->QkPosPrinter1);
    const fs::path port = dir.path() / "impressora.prn";
    Settings("ConfigDANFCe", [](IniFile& ini, const std::string& s) { ini.WriteInteger(s, "rgModeloDANFeNFCE", 1); });
    // The port is given as a file path, so the bytes sent to the printer can be read back below.
    // Model 1 must become Epson and code page 6 CP1252.
    Settings("ConfigESCPOS", [&](IniFile& ini, const std::string& s) {
        ini.WriteInteger(s, "cbxModelo", 1);
        ini.WriteString(s, "cbxPorta", port.string());
        ini.WriteInteger(s, "seColunas", 42);
        ini.WriteInteger(s, "cbxPagCodigo", 6);
        ini.WriteBool(s, "cbEscPosImprimirLogo", false);
        ini.WriteInteger(s, "seQRCodeLargMod", 6);
        ini.WriteBool(s, "cbCortarPapel", false);
    });
    dfe->LoadPrinterSettings();
    const pos::TQkPosPrinter& d = dfe->QkPosPrinter1;
    EXPECT_EQ(d.Modelo, pos::ppEscPosEpson);
    EXPECT_EQ(d.Porta(), port.string());
    EXPECT_EQ(d.ColunasFonteNormal, 42);
    EXPECT_EQ(d.PaginaDeCodigo, pos::pc1252);
    // The setting says whether to print the logo and the driver's field whether to ignore it, so
    // false in the file must arrive as true.
    EXPECT_TRUE(d.ConfigLogo.IgnorarLogo);
    EXPECT_EQ(d.ConfigQRCode.LarguraModulo, 6);
    EXPECT_FALSE(d.CortaPapel);
    EXPECT_FALSE(d.Ativo()) << "the port opens at the first print";
    EXPECT_FALSE(fs::exists(port));

    // The report has to be selected before the note is printed, because Print goes through
    // whichever DANFE is set on the component.
    dfe->SelectDanfceReport();
    EXPECT_EQ(dfe->QkNFe1.DANFE(), dfe->QkNFeDANFeESCPOS1);
    dfe->QkNFe1.NotasFiscais().LoadFromFile((test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml").string());
    dfe->QkNFe1.NotasFiscais().Print();
    const std::string bytes = test::ReadFile(port);
    // ESC @ is the ESC/POS command that initialises the printer, so it must come before any text.
    EXPECT_TRUE(StartsWith(bytes, "\x1B@")) << bytes.substr(0, 8);
    EXPECT_NE(bytes.find("4124 0448 7731 0200 0176 6500 2000 0011 8710 0000 0005"), std::string::npos);
    // In CP1252 the two accented letters take one byte each, E7 and E3. Text sent on as UTF-8
    // would have two bytes for each and would not be found.
    EXPECT_NE(bytes.find("Automa\xE7\xE3o"), std::string::npos) << "CP1252 text";
}

TEST_F(ReceiptPrinters, TheReportChoicePreviewsTheSeriesSampleReceipt) {
    // The taker is in place before the sample is printed and keeps the preview, so its pages can
    // be read as text.
    test::PreviewTaker taker;
    // The QR code of a consumer receipt is made with the CSC and its identifier, so both are set
    // before the sample is built.
    Conf().Geral().setIdCSC("000001");
    Conf().Geral().setCSC("0123456789ABCDEF0123456789ABCDEF");
    dfe->LoadPrinterSettings();
    // No settings file was written in this test, and the model then falls back to 0, the report
    // printer.
    EXPECT_EQ(dfe->DanfceModel, 0);
    dfe->PrintSampleNote({65, "3", ""});
    ASSERT_EQ(taker.shown.size(), 1u);
    std::string all;
    for (const report::Page& page : taker.shown[0].pages) all += Join(page.Texts(), "\n");
    EXPECT_NE(all.find("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"), std::string::npos) << all;
    EXPECT_NE(all.find("MODELO UM DE PRODUTO..."), std::string::npos) << all;
    // Series "3" is printed with three digits, as 003.
    EXPECT_NE(all.find("Série 003"), std::string::npos) << all;
    EXPECT_EQ(dfe->QkNFe1.DANFE(), dfe->QkNFeDANFCeFortes1);
}
