/*
 * Prints boletos to PDF, stream, bitmap, HTML and preview, then reads the results back to check
 * pages, texts, barcodes and file names. The Printing fixture links a component with three
 * Mercantil titles to a printer working in a temporary folder; a test changes titles or settings,
 * prints, and looks at the files or at the previews a PreviewTaker caught. Expected barcodes and
 * digitable lines come from the bank's own layout class, so these tests show that paper and layout
 * agree, not that the digits themselves are right.
 */
#include "BoletoFixtures.h"
#include "boleto/Boleto.h"
#include "boleto/print/BoletoFCFortes.h"
#include "boleto/print/BoletoTexts.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <sstream>

using namespace qk;
using namespace qk::boleto;
using qk::test::AddTitle;
using qk::test::ConfigureMercantil;

namespace {

DateTime D(int y, int m, int d) { return DateTime::FromDate(y, m, d); }
// Amounts take a comma before the decimals: 1234,5 here is what the pages print as 1.234,50.
Money M(const char* s) { return Money::Parse(s); }

// Compares whole texts, not parts of them. Looking for 0,00 on a page that prints 10,00 finds
// nothing, and the EXPECT_FALSE checks rely on that.
bool Has(const std::vector<std::string>& texts, const std::string& s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

// Members are destroyed from last to first: the printer goes before the component it is linked to,
// and the folder goes after both. The document numbers NF 12/1 to NF 12/3 differ so that a printed
// text tells which title a page or file belongs to.
struct Printing : ::testing::Test {
    qk::test::TempDir dir;
    TQkBoleto boleto;
    TQkBoletoFCFortes printer;
    void SetUp() override {
        ConfigureMercantil(boleto);
        boleto.SetQkBoletoFC(&printer);
        printer.PastaAplicacao = dir.path();
        printer.MostrarProgresso = false;
        AddTitle(boleto, "1", D(2026, 12, 20), M("1234,5"), "NF 12/1");
        AddTitle(boleto, "2", D(2027, 1, 20), M("99,99"), "NF 12/2");
        AddTitle(boleto, "3", D(2027, 2, 20), M("10"), "NF 12/3");
    }
    // The texts of each previewed page.
    std::vector<std::vector<std::string>> PreviewTexts() {
        // The taker has to exist before Imprimir runs, since it collects the previews shown from
        // then on. With no filter and MostrarPreview on, one call shows one preview holding all
        // the titles; at(0) throws if none was shown.
        qk::test::PreviewTaker taker;
        printer.Filtro = TQkBoletoFCFiltro::fiNenhum;
        printer.MostrarPreview = true;
        printer.Imprimir();
        std::vector<std::vector<std::string>> pages;
        for (const auto& p : taker.shown.at(0).pages) pages.push_back(p.Texts());
        return pages;
    }
};

TEST_F(Printing, ThreeTitlesGiveThreeA4PagesWithReadableBarcodes) {
    printer.SetNomeArquivo((dir / "remessa").string());
    boleto.GerarPDF();
    const auto pdf = dir / "remessa.pdf";
    // The name was given without an extension. GerarPDF adds it and, when all titles are printed,
    // leaves the longer name in NomeArquivo.
    EXPECT_EQ(printer.NomeArquivo(), pdf.string());
    const std::string info = qk::test::PdfInfo(pdf);
    // The blanks after the label are part of what is matched, so this check depends on how PdfInfo
    // aligns its columns.
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = qk::test::PdfText(pdf);
    EXPECT_NE(text.find("1.234,50"), std::string::npos);
    EXPECT_NE(text.find("389-1"), std::string::npos);
    EXPECT_NE(text.find("Recibo do Pagador"), std::string::npos);
    for (int page = 1; page <= 3; ++page) {
        TQkTitulo& t = *boleto.ListadeBoletos()[std::size_t(page - 1)];
        const std::string code = boleto.Banco().Layout().MontarCodigoBarras(t);
        ASSERT_EQ(code.size(), 44u);
        const auto read = qk::test::PdfBarcodes(pdf, page, 200);
        // Comparing the whole vector also demands exactly one code on the page: a second one, or
        // one that cannot be read back, fails just as a wrong digit does.
        EXPECT_EQ(read, std::vector<std::string>{"I2/5:" + code}) << "page " << page;
        const std::string line = boleto.Banco().Layout().LinhaDigitavel({code, &t});
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// Each title takes a different path through the boxes. The first leaves the currency blank and has
// no processing date, so R$ and today's date are printed; the second brings its own US$, date and
// guarantor; the third has a zero amount and an empty due date, and the amount box then stays
// empty instead of showing 0,00.
TEST_F(Printing, BoxesFollowTheTitle) {
    TQkTitulo& a = *boleto.ListadeBoletos()[0];
    a.EspecieMoeda = "  ";
    a.Sacado.SacadoAvalista.NomeAvalista = "";
    TQkTitulo& b = *boleto.ListadeBoletos()[1];
    b.EspecieMoeda = "US$";
    b.DataProcessamento = D(2026, 11, 30);
    b.Sacado.SacadoAvalista.NomeAvalista = "Fiador Sa";
    b.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pJuridica;
    b.Sacado.SacadoAvalista.CNPJCPF = "11222333000181";
    TQkTitulo& c = *boleto.ListadeBoletos()[2];
    c.SetValorDocumento(Money());
    c.SetVencimento(DateTime());
    const auto pages = PreviewTexts();
    ASSERT_EQ(pages.size(), 3u);
    const std::string today = FormatDateTime("dd/mm/yyyy", DateTime::Today());
    EXPECT_TRUE(Has(pages[0], "R$"));
    EXPECT_TRUE(Has(pages[0], today));
    EXPECT_TRUE(Has(pages[0], "1.234,50"));
    EXPECT_TRUE(Has(pages[0], "529.982.247-25"));
    EXPECT_TRUE(Has(pages[0], "20/12/2026"));
    EXPECT_TRUE(Has(pages[1], "US$"));
    EXPECT_TRUE(Has(pages[1], "30/11/2026"));
    EXPECT_FALSE(Has(pages[1], today));
    EXPECT_TRUE(Has(pages[1], "Fiador Sa - CNPJ:  11.222.333/0001-81"));
    EXPECT_FALSE(Has(pages[2], "0,00"));
    // Captions stay; the CIP box is only for the collection types that use it.
    EXPECT_TRUE(Has(pages[0], "( = ) Valor Cobrado"));
    EXPECT_FALSE(Has(pages[0], "CIP"));
    EXPECT_EQ(std::count(pages[0].begin(), pages[0].end(), "389-1"), 2);
}

// The mask cuts by position, 2-3-3-4-2 characters, so 12ABC34501DE35 becomes 12.ABC.345/01DE-35.
// The payer still has the pFisica that AddTitle gave it, so the mask of a 14-character document
// cannot depend on Pessoa alone.
TEST_F(Printing, AlphanumericCnpjsKeepTheirLetters) {
    TQkTitulo& a = *boleto.ListadeBoletos()[0];
    a.Sacado.CNPJCPF = "12ABC34501DE35";
    a.Sacado.SacadoAvalista.NomeAvalista = "Fiador Sa";
    a.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pJuridica;
    a.Sacado.SacadoAvalista.CNPJCPF = "XT9CDVWJ000172";
    const auto pages = PreviewTexts();
    EXPECT_TRUE(Has(pages.at(0), "12.ABC.345/01DE-35"));
    EXPECT_TRUE(Has(pages.at(0), "Fiador Sa - CNPJ:  XT.9CD.VWJ/0001-72"));
}

TEST_F(Printing, SingleTitlePdfTakesItsOwnNameAndGivesTheSettingsBack) {
    printer.SetNomeArquivo((dir / "boleto").string());
    printer.PrinterName = "Laser";
    // The index counts from 0, so 2 is the title NF 12/3, and the 123 in the file name matches the
    // digits of that document number. The name, index, filter, preview flag and printer changed
    // for this one job must all read as before afterwards; -1 means that no single title is
    // chosen.
    printer.GerarPDF(2);
    const auto own = dir / "boleto_123.pdf";
    EXPECT_TRUE(std::filesystem::exists(own));
    EXPECT_NE(qk::test::PdfInfo(own).find("Pages:           1"), std::string::npos);
    EXPECT_NE(qk::test::PdfText(own).find("NF 12/3"), std::string::npos);
    EXPECT_EQ(printer.NomeArquivo(), (dir / "boleto").string());
    EXPECT_EQ(printer.SingleTitleIndex(), -1);
    EXPECT_EQ(printer.Filtro, TQkBoletoFCFiltro::fiNenhum);
    EXPECT_TRUE(printer.MostrarPreview);
    EXPECT_EQ(printer.PrinterName, "Laser");

    // Without the individual name, the single title goes to the shared file, and NomeArquivo then
    // keeps the .pdf that was added. The texts prove that only the second title was printed.
    printer.CalcularNomeArquivoPDFIndividual = false;
    printer.GerarPDF(1);
    const auto shared = dir / "boleto.pdf";
    EXPECT_NE(qk::test::PdfText(shared).find("NF 12/2"), std::string::npos);
    EXPECT_EQ(qk::test::PdfText(shared).find("NF 12/1"), std::string::npos);
    EXPECT_EQ(printer.NomeArquivo(), shared.string());
}

// A preview's print job, the name a PDF saved from it takes, is the bank and
// the boletos it holds: the boleto of one title is never saved over another's.
TEST_F(Printing, EachPreviewIsNamedByTheBoletosItHolds) {
    qk::test::PreviewTaker taker;
    printer.Filtro = TQkBoletoFCFiltro::fiNenhum;
    printer.MostrarPreview = true;
    printer.Imprimir();
    // Dropping the first and the last title leaves NF 12/2 alone, so the job title changes from a
    // range, first to last, to a single number.
    boleto.ListadeBoletos().erase(boleto.ListadeBoletos().begin());
    boleto.ListadeBoletos().pop_back();
    printer.Imprimir();
    // The blanks around the number must not reach the job title, which would carry them into a
    // file name.
    boleto.ListadeBoletos().front()->NumeroDocumento = " 2001 ";
    printer.Imprimir();
    ASSERT_EQ(taker.shown.size(), 3u);
    EXPECT_EQ(taker.shown[0].JobTitle, "boleto Banco Mercantil NF 12/1 a NF 12/3");
    EXPECT_EQ(taker.shown[1].JobTitle, "boleto Banco Mercantil NF 12/2");
    EXPECT_EQ(taker.shown[2].JobTitle, "boleto Banco Mercantil 2001");
}

// Follows one name through its forms: a path ending in a slash gets the default name boleto, a
// bare name goes into the application folder, outer blanks are trimmed, and printing to PDF
// replaces .txt by .pdf instead of adding to it. The expected strings join app and name directly,
// so dir.str() has to end with a separator.
TEST_F(Printing, FileNamesAndLogoFolder) {
    const std::string app = dir.str();
    EXPECT_EQ(printer.NomeArquivo(), app + "boleto");
    printer.SetNomeArquivo(app + "sub/");
    EXPECT_EQ(printer.NomeArquivo(), app + "sub/boleto");
    printer.SetNomeArquivo("lote");
    EXPECT_EQ(printer.NomeArquivo(), app + "lote");
    printer.SetNomeArquivo(" " + app + "y.txt ");
    EXPECT_EQ(printer.NomeArquivo(), app + "y.txt");
    printer.GerarPDF();
    EXPECT_TRUE(std::filesystem::exists(dir / "y.pdf"));
    EXPECT_EQ(printer.NomeArquivo(), app + "y.pdf");

    // Zero and negative copy counts are raised to 1, so a job prints at least once.
    for (int n : {0, -3}) {
        printer.SetNumCopias(n);
        EXPECT_EQ(printer.NumCopias(), 1);
    }
    EXPECT_EQ(printer.DirLogo(), app + "Logos");
    printer.SetDirLogo(app + "logos/");
    EXPECT_EQ(printer.DirLogo(), app + "logos");
    EXPECT_EQ(printer.BankLogoFileName(), app + "logos/389.bmp");
    // The logo file is drawn when present.
    std::filesystem::create_directories(dir / "logos");
    QImage logo(40, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString(printer.BankLogoFileName()), "BMP"));
    qk::test::PreviewTaker taker;
    // This shows a preview although neither the filter nor the preview flag is set here: the PDF
    // run above gave both back.
    printer.Imprimir();
    ASSERT_EQ(taker.shown.size(), 1u);
    EXPECT_EQ(taker.shown[0].pages[0].images.size(), 2u);
}

// Without a logo file the header names the bank within the logo's box: a long name
// never runs into the bank's number beside it.
TEST_F(Printing, TheBanksNameStaysInItsBoxBesideTheNumber) {
    printer.SetNomeArquivo((dir / "nome").string());
    boleto.GerarPDF();
    // The start values lose against the first word found. The loop then keeps the rightmost end of
    // the name and the leftmost start of the number, the pair that would collide first.
    double nameEnd = 0, numberStart = 1e9;
    for (const auto& w : qk::test::PdfWords(dir / "nome.pdf")) {
        if (w.page != 1 || w.yMin > 60) continue; // the receipt's first row
        if (w.text == "389-1") numberStart = std::min(numberStart, w.xMin);
        if (w.text == "Brasil") nameEnd = std::max(nameEnd, w.xMax);
    }
    ASSERT_GT(nameEnd, 0) << "the bank's name is printed";
    EXPECT_LT(nameEnd, numberStart);
}

TEST_F(Printing, ImagesAreBitmapsPerPage) {
    printer.SetNomeArquivo((dir / "page.jpg").string());
    printer.GerarJPG();
    // GerarJPG is asked for page.jpg but writes bitmaps, one per title, with a three-digit page
    // number between name and extension. The extension is then dropped from NomeArquivo, which
    // lets the HTML run below write page.html.
    for (const char* f : {"page001.bmp", "page002.bmp", "page003.bmp"}) {
        QImage img(QString::fromStdString((dir / f).string()));
        EXPECT_EQ(img.width(), 794) << f;
    }
    EXPECT_EQ(printer.NomeArquivo(), (dir / "page").string());
    printer.GerarHTML();
    EXPECT_TRUE(std::filesystem::exists(dir / "page.html"));
}

TEST_F(Printing, RefusalsNameTheirCauseAndKeepTheSettings) {
    // Gives the exception's text, or an empty string when nothing was thrown, so a refusal that
    // does not happen shows up as a text mismatch. Exceptions of other kinds pass through and fail
    // the test.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::ostringstream out;
    // A filter that is neither the default nor PDF, so that the later checks can tell a restored
    // setting from a reset one.
    printer.Filtro = TQkBoletoFCFiltro::fiHTML;
    EXPECT_EQ(message([&] { printer.Imprimir(&out); }), "Impressão por Stream apenas para o Filtro PDF.");
    // The null stream is refused before the filter is looked at: the filter is still HTML here,
    // yet the message speaks of the stream.
    EXPECT_EQ(message([&] { printer.Imprimir(nullptr); }), "Stream não pode ser nulo");
    printer.GerarPDF(&out);
    EXPECT_EQ(out.str().rfind("%PDF", 0), 0u);
    EXPECT_EQ(printer.Filtro, TQkBoletoFCFiltro::fiHTML);

    printer.LayOut = TQkBolLayOut::lPrestaServicos;
    EXPECT_NE(message([&] { printer.GerarPDF(); }).find("não disponível"), std::string::npos);
    printer.LayOut = TQkBolLayOut::lPadrao;

    // A bank whose layout is not built yet cannot make a 44-digit barcode.
    boleto.Banco().SetTipoCobranca(TQkTipoCobranca::cobCaixaSicob);
    printer.SetNomeArquivo((dir / "sicob").string());
    EXPECT_NE(message([&] { printer.GerarPDF(); }).find("NF 12/1"), std::string::npos);
    // The first title already fails, and no half-written file may remain under the requested name.
    EXPECT_FALSE(std::filesystem::exists(dir / "sicob.pdf"));

    boleto.ListadeBoletos().clear();
    EXPECT_EQ(message([&] { printer.GerarPDF(); }), "Lista de Boletos está vazia");
    EXPECT_EQ(printer.Filtro, TQkBoletoFCFiltro::fiHTML);

    TQkBoletoFCFortes alone;
    alone.MostrarSetup = false;
    EXPECT_EQ(message([&] { alone.GerarPDF(); }), "Componente não está associado a QkBoleto");
    EXPECT_FALSE(alone.MostrarSetup);
    EXPECT_EQ(alone.Filtro, TQkBoletoFCFiltro::fiNenhum);
}

// How often a text stands in another.
int Count(const std::string& text, const std::string& part) {
    // Searching again from at + 1 also counts overlapping matches: aa stands twice in aaa. The
    // search tells upper from lower case.
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Printing, EveryOtherLayoutPrintsItsBandsWithReadableBarcodes) {
    // Fills in the instalment, detail lines and period that some of these layouts print and the
    // fixture leaves unset. Instalment 2 of 3 appears as 002 /003.
    for (auto& t : boleto.ListadeBoletos()) {
        t->Parcela = 2;
        t->TotalParcelas = 3;
        t->Detalhamento = {"Mensalidade de dezembro", "Taxa de material"};
        t->Competencia = "12/2026";
    }
    const std::string line0 = [&] {
        TQkTitulo& t = *boleto.ListadeBoletos()[0];
        return boleto.Banco().Layout().LinhaDigitavel({boleto.Banco().Layout().MontarCodigoBarras(t), &t});
    }();
    const struct {
        TQkBolLayOut layout;
        const char* name;
        int pages;
        int codesOnPage1;
        std::vector<std::string> texts;
        // A case that gives no size expects A4. The 80 mm roll gives its own: 80 / 25.4 * 72 is
        // 226.8 points, printed as 227.
        std::string pageSize = "(A4)";
    } cases[] = {
        {TQkBolLayOut::lCarne, "carne", 1, 3, {"002 /003", "Pagador: Joao da Silva", "CPF/CNPJ: 529.982.247-25"}},
        {TQkBolLayOut::lReciboTopo, "topo", 3, 1, {"Recibo do Pagador", "Ficha de Compensação"}},
        {TQkBolLayOut::lFaturaDetal, "detal", 3, 1,
         {"Detalhamento do Boleto:", "Mensalidade de dezembro", "12/2026", "R$ 1.234,50"}},
        {TQkBolLayOut::lTermica80mm, "termica", 3, 1, {"002 /003", "1.234,50"}, "227 x 842 pts"},
        {TQkBolLayOut::lPadraoEntrega, "entrega", 3, 1,
         {"Comprovante de Entrega", "Mudou-se", "Outros (anotar no verso)", "Recibo do Pagador"}},
        {TQkBolLayOut::lPadraoEntrega2, "entrega2", 3, 1, {"Joao da Silva - CPF: 529.982.247-25", "Falecido"}},
        {TQkBolLayOut::lFatura, "fatura", 3, 1, {"Recibo do Pagador"}},
    };
    for (const auto& c : cases) {
        printer.LayOut = c.layout;
        printer.SetNomeArquivo((dir / c.name).string());
        boleto.GerarPDF();
        const auto pdf = dir / (std::string(c.name) + ".pdf");
        const std::string info = qk::test::PdfInfo(pdf);
        EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages)), std::string::npos) << c.name << info;
        EXPECT_NE(info.find(c.pageSize), std::string::npos) << c.name << info;
        const std::string text = qk::test::PdfText(pdf);
        for (const auto& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << c.name << ": " << t;
        EXPECT_NE(text.find(line0), std::string::npos) << c.name;
        // Only page 1 is read. The carne puts all three titles on one page and so shows three
        // codes there, while the other layouts give each title its own page and show one.
        const auto codes = qk::test::PdfBarcodes(pdf, 1, 200);
        EXPECT_EQ(int(codes.size()), c.codesOnPage1) << c.name;
        for (const auto& code : codes) EXPECT_EQ(code.rfind("I2/5:389", 0), 0u) << c.name << " " << code;
    }
    // the receipt on top repeats the digitable line above the form
    printer.LayOut = TQkBolLayOut::lReciboTopo;
    printer.SetNomeArquivo((dir / "topo").string());
    boleto.GerarPDF();
    EXPECT_EQ(Count(qk::test::PdfText(dir / "topo.pdf"), line0), 2);
}

// Only the second title asks for its back, so three fronts and one back make four pages, and a
// text found on the back alone is counted once.
TEST_F(Printing, TheDetailedInvoicePrintsItsBackPageOnlyWhenAsked) {
    printer.LayOut = TQkBolLayOut::lFaturaDetal;
    boleto.Cedente().FantasiaCedente = "LOJA EXEMPLO";
    boleto.ListadeBoletos()[1]->Verso = true;
    printer.SetNomeArquivo((dir / "verso").string());
    boleto.GerarPDF();
    const std::string info = qk::test::PdfInfo(dir / "verso.pdf");
    EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
    const std::string text = qk::test::PdfText(dir / "verso.pdf");
    EXPECT_EQ(Count(text, "Destinatário"), 1);
    EXPECT_EQ(Count(text, "LOJA EXEMPLO"), 3) << "twice as the sender's name, once in its line";
}

TEST_F(Printing, ThePixBandCarriesTheQrCodeOfItsTextOrNothing) {
    printer.LayOut = TQkBolLayOut::lPadraoPIX;
    const std::string pix = "00020126360014BR.GOV.BCB.PIX0114+5531999999999520400005303986540512.345802BR";
    boleto.ListadeBoletos()[0]->TextoPix = pix;
    printer.SetNomeArquivo((dir / "pix").string());
    boleto.GerarPDF();
    const auto pdf = dir / "pix.pdf";
    EXPECT_NE(qk::test::PdfInfo(pdf).find("Pages:           3"), std::string::npos);
    const std::string text = qk::test::PdfText(pdf);
    EXPECT_EQ(Count(text, "Pague esta cobrança com PIX"), 1) << "only the title with a PIX text";
    EXPECT_EQ(Count(text, "LOJA EXEMPLO LTDA"), 3);
    EXPECT_NE(text.find("R$ 1.234,50"), std::string::npos);
    // The order in which the reader reports codes is not relied on. Sorted, I2/5: comes before
    // QR-Code:, so the bar code is element 0 and the QR code element 1.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const auto first = sorted(qk::test::PdfBarcodes(pdf, 1, 200));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], "QR-Code:" + pix);
    EXPECT_EQ(qk::test::PdfBarcodes(pdf, 2, 200).size(), 1u) << "no QR code without a PIX text";
}

// Number and digit are written straight into the layout object, so one component serves all cases.
// A digit of 10 has no single figure and is printed as X; bank 1 is padded to 001.
TEST(BoletoBankNumber, ThreeDigitsAndTheCheckDigitWithXAboveNine) {
    TQkBoleto b;
    ConfigureMercantil(b);
    const struct {
        int numero, digito;
        const char* text;
    } cases[] = {{237, 2, "237-2"}, {748, 10, "748-X"}, {1, 9, "001-9"}};
    for (const auto& c : cases) {
        b.Banco().Layout().Numero = c.numero;
        b.Banco().Layout().Digito = c.digito;
        EXPECT_EQ(BankNumberText(b.Banco()), c.text);
    }
}

// The link is held on both sides, and each change has to clear the partner left behind. The inner
// block lets q be destroyed while c still points to it: afterwards c must have no printer, and
// Imprimir must throw instead of calling a dead object.
TEST(BoletoPrinterLink, RelinkingLeavesTheOldComponentWithoutPrinter) {
    TQkBoleto b, c;
    TQkBoletoFCFortes p;
    p.SetQkBoleto(&b);
    EXPECT_EQ(b.QkBoletoFC(), &p);
    p.SetQkBoleto(&c);
    EXPECT_EQ(b.QkBoletoFC(), nullptr);
    EXPECT_EQ(c.QkBoletoFC(), &p);
    {
        TQkBoletoFCFortes q;
        c.SetQkBoletoFC(&q);
        EXPECT_EQ(p.QkBoleto(), nullptr);
    }
    EXPECT_EQ(c.QkBoletoFC(), nullptr);
    EXPECT_THROW(c.Imprimir(), std::runtime_error);
}

}  // namespace

// The payer's name is printed as registered, its accents kept, whatever the bank
// and whether or not the remittance file drops them.
TEST(BoletoPayer, TheNameKeepsItsAccentsAtEveryBank) {
    for (int bank : {1, 237}) {
        qk::test::TempDir dir;
        TQkBoleto boleto;
        TQkBoletoFCFortes printer;
        boleto.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(bank));
        qk::test::FillCedente(boleto.Cedente());
        boleto.Cedente().Convenio = "1234567";
        boleto.RemoveAcentosArqRemessa = true;
        boleto.SetQkBoletoFC(&printer);
        printer.PastaAplicacao = dir.path();
        printer.MostrarProgresso = false;
        TQkTitulo& t = AddTitle(boleto, "1", D(2026, 12, 20), M("10"), "NF 1");
        // Replaces the carteira 9 that AddTitle sets with one for the bank in turn.
        // RemoveAcentosArqRemessa stays on throughout, to show that it does not reach the printed
        // page.
        t.SetCarteira(bank == 1 ? "17" : "09");
        t.Sacado.NomeSacado = "COMÉRCIO BOA VISTA LTDA";
        printer.SetNomeArquivo((dir / "boleto").string());
        boleto.GerarPDF();
        const std::string text = qk::test::PdfText(dir / "boleto.pdf");
        EXPECT_EQ(Count(text, "COMÉRCIO BOA VISTA LTDA"), 2) << "bank " << bank << ": the stub and the form";
        EXPECT_EQ(text.find("COMERCIO"), std::string::npos) << "bank " << bank;
    }
}
