/*
 * Prints notes in the portrait, landscape and simplified layouts and checks the outcome in two
 * ways: by reading back the finished PDF (texts, page info, barcodes, pixels), and by preparing a
 * layout in memory and looking at its texts, rectangles and images. The notes come from one XML
 * fixture, which helpers load as it is or refill with numbered items or instalments. A layout form
 * needs its Document and Printer before Prepare is called, and band heights are read after it.
 * First pages are also compared with stored images, which an environment variable can rewrite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <QImage>
#include <regex>
#include <sstream>

#include "dfe/nfe/NFeR.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/DANFeRLPaisagem.h"
#include "dfe/print/DANFeRLRetrato.h"
#include "dfe/print/DANFeRLSimplificado.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "platform/report/Output.h"
#include "platform/text/Strings.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "support/TempDir.h"

using namespace qk;
using qk::test::TempDir;

namespace {

// The fixture's own key. It is expected both as the stem of the PDF's file name and as the content
// of the barcode, so it has to change together with the fixture.
constexpr const char* kKey = "35240307148925000123550010000458711305719464";

// The caller owns the note. A failed read is reported with EXPECT, since ASSERT cannot be used in
// a function that returns a value; the note is returned even then, and the checks of the calling
// test go on with whatever was read.
std::unique_ptr<TNFe> Fixture() {
    auto nfe = std::make_unique<TNFe>();
    TNFeR reader(*nfe);
    reader.Leitor.LoadFromFile(qk::test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml");
    EXPECT_TRUE(reader.ReadXml());
    return nfe;
}

// The fixture with n items, each named "ITEM nnnn", priced as its first.
std::unique_ptr<TNFe> WithItems(int n) {
    auto nfe = Fixture();
    // Clear below drops the item these values come from, so they are copied out first, and the
    // inner block ends the reference f before that happens. Fields not listed, and the item's
    // Imposto, are not carried over: new items keep their defaults there.
    auto keep = std::make_unique<TProd>();
    TProd& first = *keep;
    {
        const TProd& f = nfe->Det.Items(0).Prod;
        first.cProd = f.cProd, first.NCM = f.NCM, first.CFOP = f.CFOP, first.uCom = f.uCom, first.qCom = f.qCom;
        first.vUnCom = f.vUnCom, first.vProd = f.vProd, first.uTrib = f.uTrib, first.qTrib = f.qTrib;
        first.vUnTrib = f.vUnTrib, first.vDesc = f.vDesc;
    }
    nfe->Det.Clear();
    for (int i = 1; i <= n; ++i) {
        TDetCollectionItem& d = nfe->Det.New();
        TProd& p = d.Prod;
        p.cProd = first.cProd, p.NCM = first.NCM, p.CFOP = first.CFOP, p.uCom = first.uCom, p.qCom = first.qCom;
        p.vUnCom = first.vUnCom, p.vProd = first.vProd, p.uTrib = first.uTrib, p.qTrib = first.qTrib;
        p.vUnTrib = first.vUnTrib, p.vDesc = first.vDesc;
        p.nItem = i;
        // Four digits keep one name from being found inside another: unpadded, "ITEM 1" would also
        // match in "ITEM 10" and upset the counts. This holds up to 9999 items.
        p.xProd = "ITEM " + PadLeft(std::to_string(i), 4, '0');
    }
    return nfe;
}

// One printer with its own output folder. dir is declared first so that it exists when the
// constructor passes its path on, and it is destroyed after the printer. Preview and status are
// off so that a test run opens no window.
struct Printing {
    TempDir dir;
    TQkNFeDANFeRL printer;
    Printing() {
        printer.MostraPreview = false;
        printer.MostraStatus = false;
        printer.setPathPDF(dir.str());
    }
    // The path is asked of the printer after printing, because the file name is derived from the
    // note while it prints.
    std::filesystem::path Pdf(const TNFe& nfe) {
        printer.ImprimirDANFEPDF(&nfe);
        return printer.ArquivoPDF();
    }
    std::string Text(const TNFe& nfe) { return qk::test::PdfText(Pdf(nfe)); }
};

// The search goes on one character after each hit, so matches may overlap. That matters for
// needles wrapped in line breaks: in "\n12,50\n12,50\n" the two hits of "\n12,50\n" share the
// middle break, and both are counted. Do not pass an empty needle, which would match at every
// position.
int Count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

// pdftotext ends each page with a form feed, so n pages give n + 1 pieces, the last one empty.
// Tests either drop that piece or count it in.
std::vector<std::string> Pages(const std::string& text) { return Split(text, '\f'); }

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// count instalments D001, D002..., each of 1.234,56.
void SetInstalments(TNFe& nfe, int count) {
    // The fixture brings instalments of its own, which would shift the numbering and the counts.
    // The amounts are all alike so that printed cells can be counted, while the numbers tell which
    // of them were printed.
    nfe.Cobr.Dup.Clear();
    for (int i = 1; i <= count; ++i) {
        auto& d = nfe.Cobr.Dup.New();
        d.nDup = "D" + PadLeft(std::to_string(i), 3, '0');
        d.dVenc = DateTime::FromDate(2024, 4, 1);
        d.vDup = Money::Parse("1234,56");
    }
}

// What every A4 layout shows of the fixture, as pdftotext extracts it.
void ExpectTheNotesTexts(const std::string& text) {
    EXPECT_TRUE(Has(text, "3524 0307 1489 2500 0123 5500 1000 0458 7113 0571 9464")) << text;
    EXPECT_TRUE(Has(text, "PROTOCOLO DE AUTORIZAÇÃO DE USO"));
    // The protocol from protNFe, its time in the note's own offset.
    EXPECT_TRUE(Has(text, "135240001234567 05/03/2024 10:21:07"));
    EXPECT_TRUE(Has(text, "17.194,23"));
    EXPECT_TRUE(Has(text, "15.606,00"));
    EXPECT_TRUE(Has(text, "5.731,41"));  // the instalments' amounts too
    EXPECT_TRUE(Has(text, "07.148.925/0001-23"));
    EXPECT_TRUE(Has(text, "DISTRIBUIDORA SERRA AZUL LTDA"));
    EXPECT_TRUE(Has(text, "MERCADINHO BOA ESPERANCA LTDA"));
    EXPECT_TRUE(Has(text, "Consulta de autenticidade no portal nacional da NF-e"));
    // Counted over the whole document, so an item may neither vanish nor be repeated, also in
    // landscape, where the second one falls on page 2.
    EXPECT_EQ(Count(text, "ACHOCOLATADO EM PO 400G"), 1);
    EXPECT_EQ(Count(text, "MOTOCICLETA 150CC VERMELHA"), 1);
    // The additional data is plain extractable text.
    EXPECT_TRUE(Has(text, "Entrega agendada com o setor de recebimento.")) << text;
}

}  // namespace

TEST(DANFePortrait, AuthorisedNoteShowsKeyProtocolTotalsAndItemsOnce) {
    Printing run;
    auto nfe = Fixture();
    auto pdf = run.Pdf(*nfe);
    EXPECT_EQ(pdf.filename().string(), std::string(kKey) + "-nfe.pdf");
    const std::string text = qk::test::PdfText(pdf);
    ExpectTheNotesTexts(text);
    EXPECT_TRUE(Has(text, "Nº 000045871"));
    EXPECT_TRUE(Has(text, "SÉRIE 001"));
    EXPECT_TRUE(Has(text, "FOLHA 1/1"));
    EXPECT_TRUE(Has(text, "05/03/2024"));
    EXPECT_TRUE(Has(text, "14:00:00"));  // exit time, not shifted
    EXPECT_FALSE(Has(text, "NF-E NÃO ENVIADA"));
    EXPECT_FALSE(Has(text, "CONTINUAÇÃO DOS DADOS"));
    EXPECT_EQ(Pages(text).size(), 2u);  // one page, then the closing form feed

    const std::string info = qk::test::PdfInfo(pdf);
    EXPECT_TRUE(Has(info, "595 x 842 pts")) << info;
    EXPECT_TRUE(Has(info, "Title:           DANFE - Nota fiscal nº 000.045.871")) << info;
    EXPECT_TRUE(Has(info, "Pages:           1"));
    // The same tool is called with its flag set, because the line with number, date, recipient and
    // total is looked up in that other output.
    const std::string meta = qk::test::PdfInfo(pdf, true);
    EXPECT_TRUE(Has(meta, "Número:000.045.871; Data de emissão: 05/03/2024; Destinatário: MERCADINHO BOA ESPERANCA "
                          "LTDA; CNPJ: 33527618000163; Valor total: 17.194,23"))
        << meta;
    // Exactly the 44 digits, no prefix.
    const auto codes = qk::test::PdfBarcodes(pdf);
    // Comparing the whole list also proves that a normally issued note carries no second barcode,
    // unlike the contingency form.
    EXPECT_EQ(codes, std::vector<std::string>{std::string("CODE-128:") + kKey});
}

TEST(DANFePortrait, ItemsGoOnOverPagesWithTheContinuationHeader) {
    Printing run;
    auto nfe = WithItems(990);
    const std::string text = run.Text(*nfe);
    auto pages = Pages(text);
    ASSERT_FALSE(pages.empty());
    pages.pop_back();  // after the last form feed
    // More than ten pages gives the total two digits, and "FOLHA 1/m" on page 1 already has to
    // show it, before the later pages are reached. The loop then checks receipt and additional
    // data on the first page alone, and the continuation title on the others.
    ASSERT_GT(pages.size(), 10u);
    const std::string m = std::to_string(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& p = pages[i];
        EXPECT_TRUE(Has(p, "FOLHA " + std::to_string(i + 1) + "/" + m)) << i;
        EXPECT_EQ(Has(p, "RECEBEMOS DE"), i == 0) << i;
        EXPECT_EQ(Has(p, "DADOS ADICIONAIS"), i == 0) << i;
        EXPECT_EQ(Has(p, "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"), i > 0) << i;
        EXPECT_TRUE(Has(p, "ITEM ")) << "page " << i << " holds no item";  // no blank page
    }
    // The count runs over the joined text of the whole document, so a row lost or printed twice at
    // a page break shows up here with its number.
    for (int i = 1; i <= 990; ++i) EXPECT_EQ(Count(text, "ITEM " + PadLeft(std::to_string(i), 4, '0')), 1) << i;
}

TEST(DANFePortrait, StatusBannersAndHomologation) {
    // Each setup changes the note or the printer, and banner and protocol title must follow. The
    // printer's Cancelada flag and cStat 101 lead to the same banner, so either is enough. A
    // status the layout has no banner for, such as 204, prints the note's own xMotivo.
    struct Case {
        const char* name;
        std::function<void(TNFe&, TQkNFeDANFeRL&)> setup;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"cancelada pelo impressor", [](TNFe&, TQkNFeDANFeRL& p) { p.Cancelada = true; },
         {"NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"}, {"PROTOCOLO DE AUTORIZAÇÃO"}},
        {"cancelada pela SEFAZ", [](TNFe& n, TQkNFeDANFeRL&) { n.procNFe.cStat = 101; },
         {"NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"}, {}},
        {"denegada", [](TNFe& n, TQkNFeDANFeRL&) { n.procNFe.cStat = 110; },
         {"NF-e DENEGADA", "PROTOCOLO DE DENEGAÇÃO DE USO"}, {}},
        {"não enviada",
         [](TNFe& n, TQkNFeDANFeRL&) {
             // The whole record is replaced, not just its status, so the protocol number
             // disappears with it and can be listed among the absent texts.
             n.procNFe = TProcNFe();
         },
         {"NF-E NÃO ENVIADA PARA SEFAZ"}, {"PROTOCOLO DE AUTORIZAÇÃO", "135240001234567"}},
        {"homologação", [](TNFe& n, TQkNFeDANFeRL&) { n.Ide.tpAmb = taHomologacao; },
         {"AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"}, {}},
        {"outro status", [](TNFe& n, TQkNFeDANFeRL&) { n.procNFe.cStat = 204; n.procNFe.xMotivo = "Duplicidade"; },
         {"Duplicidade"}, {"PROTOCOLO DE AUTORIZAÇÃO"}},
    };
    for (const auto& c : cases) {
        // Printer and note are made anew for each row; otherwise Cancelada or a changed status
        // would carry over into the next one.
        Printing run;
        auto nfe = Fixture();
        c.setup(*nfe, run.printer);
        const auto pdf = run.Pdf(*nfe);
        const std::string text = qk::test::PdfText(pdf);
        // The homologation mark lies over the complementary text: read in
        // drawing order it is whole.
        const std::string drawn = qk::test::PdfRawText(pdf);
        for (const auto& s : c.present) EXPECT_TRUE(Has(text, s) || Has(drawn, s)) << c.name << ": " << s;
        for (const auto& s : c.absent) EXPECT_FALSE(Has(text, s)) << c.name << ": " << s;
    }
}

TEST(DANFePortrait, ContingencyFSDAPrintsTheSecondBarcode) {
    Printing run;
    TQkNFe component;
    run.printer.setQkNFe(&component);
    auto nfe = Fixture();
    nfe->Ide.tpEmis = teFSDA;
    auto pdf = run.Pdf(*nfe);
    // The 36 digits, recomputed here from the printed document's data.
    const TICMSTot& t = nfe->Total.ICMSTot;
    // The parts are 2 digits of the recipient's city code, a fixed 5, 14 digits of CNPJ, 14 of
    // value, one flag each for ICMS and ST (1 when there is an amount, 2 when it is zero) and 05:
    // 2 + 1 + 14 + 14 + 1 + 1 + 2 = 35. The check digit makes 36. The value is rounded before the
    // integer division, which by itself would only truncate.
    std::string data = std::to_string(nfe->Dest.EnderDest.cMun).substr(0, 2) + "5" +
                       PadLeft(OnlyDigits(nfe->Dest.CNPJCPF), 14, '0') +
                       PadLeft(std::to_string(t.vNF.Round(2, RoundMode::HalfEven).Raw() / 100), 14, '0') +
                       (t.vICMS.IsZero() ? "2" : "1") + (t.vST.IsZero() ? "2" : "1") + "05";
    // Modulo 11 check digit: the digits are weighted from the right with 2, 3 and so on up to 9,
    // then from 2 again.
    int sum = 0, w = 2;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        sum += (*it - '0') * w;
        w = w == 9 ? 2 : w + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, two digits that would make the code 37 long, so
    // they become 0. For example a sum of 25 leaves 3 and gives the digit 8.
    data += std::to_string(r < 2 ? 0 : 11 - r);
    ASSERT_EQ(data.size(), 36u);
    const auto codes = qk::test::PdfBarcodes(pdf);
    // Both codes are searched for rather than compared as a list, so the order in which the reader
    // reports them does not matter.
    EXPECT_NE(std::find(codes.begin(), codes.end(), std::string("CODE-128:") + kKey), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "CODE-128:" + data), codes.end()) << data;
    const std::string text = qk::test::PdfText(pdf);
    EXPECT_TRUE(Has(text, "DANFE em Contingência - Impresso em decorrência de problemas técnicos"));
    EXPECT_TRUE(Has(text, "DADOS DA NF-E"));
    EXPECT_TRUE(Has(text, "DANFE EM CONTINGÊNCIA, IMPRESSO EM"));
}

TEST(DANFePortrait, AdditionalDataIsCutAtAWholeWord) {
    report::Font f;
    f.Name = "Times New Roman";
    f.Size = 8;
    // The box heights of the cases are given in lines, so they are multiplied by the measured
    // height of one line and do not depend on the font metrics of the machine.
    const double lh = report::TextHeight(f);
    // One character is dropped at the cut. In the second row it is the blank before TRES; in the
    // third it is the carriage return, which is why the rest starts with "\n". The extra 1 in the
    // second width leaves room for "UM DOIS" but not for the next word. Without a blank or a break
    // nothing is kept, and the whole text becomes the rest.
    struct Case {
        std::string text;
        double width, lines;
        std::string fit, rest;
    } cases[] = {
        {"UM DOIS TRES", 1000, 1, "UM DOIS TRES", ""},
        {"UM DOIS TRES QUATRO", report::TextWidth(f, "UM DOIS") + 1, 1, "UM DOIS", "TRES QUATRO"},
        {"UM\r\nDOIS\r\nTRES", 1000, 2, "UM\r\nDOIS", "\nTRES"},
        {std::string(400, 'X'), 100, 2, "", std::string(400, 'X')},  // no place to cut
    };
    for (const auto& c : cases) {
        auto [fit, rest] = TfrlDANFeRLRetrato::CutAdditionalData(c.text, f, c.width, c.lines * lh);
        EXPECT_EQ(fit, c.fit) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }

    // In the document: the rest goes on page 2, or on page 1 when asked.
    Printing run;
    auto nfe = Fixture();
    std::string words;
    // The blank after each number is part of the searched text, so that "PALAVRA1 " is not found
    // in PALAVRA10 or PALAVRA150.
    for (int i = 1; i <= 300; ++i) words += "PALAVRA" + std::to_string(i) + " ";
    nfe->InfAdic.infCpl = words + "FIM";
    auto pages = Pages(run.Text(*nfe));
    // Three pieces mean two printed pages plus the empty piece after the last form feed; pages[1]
    // is read below.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_TRUE(Has(pages[0], "PALAVRA1 "));
    EXPECT_FALSE(Has(pages[0], "FIM"));
    EXPECT_TRUE(Has(pages[1], "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    EXPECT_TRUE(Has(pages[1], "FIM"));
    const std::string all = pages[0] + pages[1];
    // A word from the start, the middle and the end, each counted over both pages: the cut between
    // box and continuation must neither lose nor repeat text.
    for (int i : {1, 150, 300}) EXPECT_EQ(Count(all, "PALAVRA" + std::to_string(i) + " "), 1) << i;
    run.printer.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = true;
    words.clear();
    // Shorter than before, yet still more than the box takes, so a continuation is needed, and
    // this time its title has to appear on page 1.
    for (int i = 1; i <= 45; ++i) words += "PALAVRA" + std::to_string(i) + " ";
    nfe->InfAdic.infCpl = words + "FIM";
    pages = Pages(run.Text(*nfe));
    EXPECT_TRUE(Has(pages[0], "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
}

TEST(DANFePortrait, InstalmentAndPaymentGrids) {
    // The grid has four cells a row. The first row gives a frame of 27 and each further one adds
    // 13: 5 instalments need two rows, 27 + 13 = 40. At 61 the grid stops at 15 rows, 60 cells, so
    // the frame is 27 + 13 * 14 = 209. The band is 17 higher than the frame in each case.
    struct Case {
        int count;
        double frame, band;
    } cases[] = {{4, 27, 44}, {5, 40, 57}, {61, 27 + 13 * 14, 27 + 13 * 14 + 17}};
    for (const auto& c : cases) {
        auto nfe = Fixture();
        SetInstalments(*nfe, c.count);
        TQkNFeDANFeRL printer;
        TfrlDANFeRLRetrato form;
        form.Document = nfe.get();
        form.Printer = &printer;
        // The heights checked below depend on the note, so the report has to be prepared first.
        // Document and Printer are set before that, as the layout draws from them.
        report::PreparedReport pages = form.RLNFe.Prepare();
        EXPECT_EQ(form.RLNFe.Find<report::Control>("rliFatura")->Height, c.frame) << c.count;
        EXPECT_EQ(form.RLNFe.FindBand("rlbFatura")->Height, c.band) << c.count;
        std::string all;
        for (const auto& t : pages.pages[0].Texts()) all += t + "\n";
        // The line break in the needle ties it to the end of a label. Above 60 instalments the
        // count stays at 60, and the one left over is named in a message instead.
        EXPECT_EQ(Count(all, "1.234,56\n"), std::min(c.count, 60)) << c.count;
        EXPECT_EQ(Has(all, "D060\n"), c.count >= 60);
        EXPECT_FALSE(Has(all, "D061\n"));
        EXPECT_EQ(Has(all, "MAIS 1 DUPLICATA(S) NÃO IMPRESSA(S) NO QUADRO"), c.count == 61) << c.count;
    }
    // Payments beyond the sixteen cells are named in the additional data.
    auto nfe = Fixture();
    // Sixteen payments fill the grid's cells by themselves. The two reported as left over below
    // come from the two payments the fixture already has: 16 + 2 - 16 = 2.
    for (int i = 0; i < 16; ++i) nfe->pag.New().vPag = Money::FromInt(1);
    TQkNFeDANFeRL printer;
    printer.ExibeCampoDePagamento = eipQuadro;
    TfrlDANFeRLRetrato form;
    form.Document = nfe.get();
    form.Printer = &printer;
    std::string all;
    for (const auto& t : form.RLNFe.Prepare().pages[0].Texts()) all += t + "\n";
    EXPECT_TRUE(Has(all, "MAIS 2 PAGAMENTO(S) NÃO IMPRESSO(S) NO QUADRO")) << all;
}

TEST(DANFePortrait, DiscountAndNetTotalColumns) {
    // The texts of page 1, each a whole label, one a line.
    auto page = [](TQkNFeDANFeRL& printer) {
        auto nfe = Fixture();
        TfrlDANFeRLRetrato form;
        form.Document = nfe.get();
        form.Printer = &printer;
        // The leading break encloses the first text too, so a needle such as "\n12,50\n" matches
        // whole labels and not a piece of a longer amount.
        std::string all = "\n";
        for (const auto& t : form.RLNFe.Prepare().pages[0].Texts()) all += t + "\n";
        return all;
    };
    // The first item is worth 899,00 with a discount of 12,50, so its net value is 899,00 - 12,50
    // = 886,50 and its percentage 12,50 / 899,00 = 1,39. The rows show which of these figures each
    // choice of columns prints and which column titles go with them.
    struct Case {
        const char* name;
        std::function<void(TQkNFeDANFeRL&)> setup;
        std::vector<std::string> present, absent;
    } cases[] = {
        // Net total on (the default): the total column holds the discount and
        // the discount column the net value.
        {"líquido", [](TQkNFeDANFeRL&) {}, {"\nLÍQUIDO\n", "\n12,50\n", "\n886,50\n"}, {"\nPERC.(%)\n"}},
        {"sem líquido", [](TQkNFeDANFeRL& p) { p.ImprimeTotalLiquido = false; }, {"\n899,00\n", "\n12,50\n"},
         {"\nLÍQUIDO\n"}},
        // No discount column: the net value still prints, as the total.
        {"sem coluna", [](TQkNFeDANFeRL& p) { p.ImprimeDescAcrescItem = idaiNunca; },
         {"\nVALOR TOTAL\n", "\n886,50\n"}, {"\nLÍQUIDO\n"}},
        {"percentual", [](TQkNFeDANFeRL& p) { p.ImprimeDescPorPercentual = true; },
         {"\nPERC.(%)\n", "\n899,00\n", "\n1,39\n"}, {"\nLÍQUIDO\n"}},
    };
    for (const auto& c : cases) {
        TQkNFeDANFeRL printer;
        c.setup(printer);
        const std::string text = page(printer);
        for (const auto& s : c.present) EXPECT_TRUE(Has(text, s)) << c.name << ": " << s;
        for (const auto& s : c.absent) EXPECT_FALSE(Has(text, s)) << c.name << ": " << s;
        // The item's discount prints as an amount unless its column is hidden
        // or shows the percentage (the invoice and the tax box hold the note's).
        const bool amount = printer.ImprimeDescAcrescItem != idaiNunca && !printer.ImprimeDescPorPercentual;
        EXPECT_EQ(Count(text, "\n12,50\n"), amount ? 3 : 2) << c.name;
        // The percentage choice leaves the printer's own net-total option alone.
        if (printer.ImprimeDescPorPercentual) { EXPECT_TRUE(printer.ImprimeTotalLiquido); }
    }
}

namespace {

using Taker = qk::test::PreviewTaker;

// The same file is loaded again and again, so the notes share one key. A test that needs distinct
// file names has to change an Id afterwards.
void Load(TQkNFe& component, int notes) {
    for (int i = 0; i < notes; ++i)
        component.NotasFiscais().LoadFromFile(
            (qk::test::SourceDir() / "tests/fixtures/nfe/nfeProc-formatado-bom.xml").string());
}

}  // namespace

TEST(DANFePrinter, EntryPointsOverTheComponentsNotes) {
    TQkNFeDANFeRL printer;
    // The inner catch checks the message and throws again, because EXPECT_THROW must still see the
    // exception to check its type.
    EXPECT_THROW(
        {
            try {
                printer.ImprimirDANFE(nullptr);
            } catch (const EQkNFeException& e) {
                EXPECT_STREQ(e.what(), "Componente QkNFe não atribuído");
                throw;
            }
        },
        EQkNFeException);

    TQkNFe component;
    printer.setQkNFe(&component);
    Load(component, 3);
    // It collects the reports handed to the preview, so it has to exist before the print call.
    Taker taker;
    printer.MostraPreview = true;
    // With a component assigned, a null note means all the notes it holds, and they go into a
    // single preview. The same call without a component failed above.
    printer.ImprimirDANFE(nullptr);
    ASSERT_EQ(taker.shown.size(), 1u);
    // the window names the document, not a bare key
    const std::string key = OnlyDigits(component.NotasFiscais().GetItem(0).NFe.infNFe.Id);
    EXPECT_EQ(taker.shown[0].Title.rfind("DANFe - NF-e nº ", 0), 0u) << taker.shown[0].Title;
    // Positions 25 to 33 of the key hold the note's number, here 000045871. The title prints it as
    // 000.045.871, so the ungrouped digits must not be found.
    EXPECT_EQ(taker.shown[0].Title.find(key.substr(25, 9)), std::string::npos) << "the number is grouped as printed";
    EXPECT_EQ(taker.shown[0].JobTitle, key) << "the job and the file saved keep the key";
    const auto& pages = taker.shown[0].pages;
    ASSERT_EQ(pages.size(), 3u);
    // Page number and count start again with each note: three one-page notes are three times 1 of
    // 1, not 1 to 3 of 3.
    for (const auto& p : pages) {
        EXPECT_EQ(p.number, 1);
        EXPECT_EQ(p.count, 1);
    }

    // Two notes give two PDFs, one name a line.
    TempDir dir;
    printer.setPathPDF(dir.str());
    TQkNFe two;
    printer.setQkNFe(&two);
    Load(two, 2);
    // The file name comes from the key, so the second note needs a key of its own to get a file of
    // its own.
    two.NotasFiscais().GetItem(1).NFe.infNFe.Id = "NFe35240307148925000123550010000458721305719461";
    printer.ImprimirDANFEPDF(nullptr);
    // The printer separates the names with CR LF, and they are reduced to LF because Split takes a
    // single character.
    auto files = Split(Replace(printer.ArquivoPDF(), "\r\n", "\n"), '\n');
    ASSERT_EQ(files.size(), 2u);
    for (const auto& f : files) {
        EXPECT_TRUE(EndsWith(f, "-nfe.pdf")) << f;
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
    }
    // One document name for both: the second is not written over the first.
    printer.setNomeDocumento("nota.pdf");
    printer.ImprimirDANFEPDF(nullptr);
    files = Split(Replace(printer.ArquivoPDF(), "\r\n", "\n"), '\n');
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(std::filesystem::path(files[0]).filename(), "nota.pdf");
    // The first note keeps the given name; the second gets its key inserted before the extension.
    EXPECT_EQ(std::filesystem::path(files[1]).filename(), "nota-35240307148925000123550010000458721305719461.pdf");
    EXPECT_TRUE(std::filesystem::exists(files[1]));

    // The stream form holds one whole PDF.
    std::ostringstream out;
    printer.ImprimirDANFEPDF(out, &two.NotasFiscais().GetItem(0).NFe);
    EXPECT_EQ(out.str().rfind("%PDF", 0), 0u);
    EXPECT_EQ(Count(out.str(), "%%EOF"), 1);

    // Portrait refuses the EAN column; the other layouts keep it.
    printer.SetTipoDANFE(tiPaisagem);
    printer.SetExibeEAN(true);
    EXPECT_TRUE(printer.ExibeEAN());
    printer.SetTipoDANFE(tiRetrato);
    EXPECT_FALSE(printer.ExibeEAN());
    printer.SetExibeEAN(true);
    EXPECT_FALSE(printer.ExibeEAN());
}

namespace {

// Every text of the simplified layout's page, one a line.
std::string SimplifiedTexts(TNFe& nfe, TQkNFeDANFeRL& printer, report::PreparedReport* out = nullptr) {
    TfrlDANFeRLSimplificado form;
    form.Document = &nfe;
    form.Printer = &printer;
    report::PreparedReport p = form.RLNFe.Prepare();
    std::string all = "\n";
    for (const auto& pg : p.pages)
        for (const auto& t : pg.Texts()) all += t + "\n";
    // The report is moved out only after its texts were collected, as p may no longer be read
    // afterwards. A caller that wants just the texts leaves out at null.
    if (out) *out = std::move(p);
    return all;
}

}  // namespace

TEST(DANFeSimplified, OneNarrowGrowingPage) {
    Printing run;
    run.printer.SetTipoDANFE(tiSimplificado);
    auto nfe = WithItems(20);
    // A short number shows the padding to nine digits and the grouping, 000.001.234. The barcode
    // still carries the fixture's key, because the Id is not changed.
    nfe->Ide.nNF = 1234;
    auto pdf = run.Pdf(*nfe);
    const std::string info = qk::test::PdfInfo(pdf);
    EXPECT_TRUE(Has(info, "Pages:           1")) << info;
    // 90 / 25.4 * 72 = 255.1 points. The height is left out of the check, since this single page
    // grows with the items.
    EXPECT_TRUE(Has(info, "Page size:       255 x")) << info;  // 90 mm
    const std::string text = qk::test::PdfText(pdf);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(Count(text, "ITEM " + PadLeft(std::to_string(i), 4, '0')), 1) << i;
    EXPECT_EQ(Count(text, "DANFE Simplificado da NF-e"), 1);
    EXPECT_TRUE(Has(text, "Protocolo de Autorização"));
    EXPECT_TRUE(Has(text, "135240001234567 05/03/2024 10:21:07"));
    EXPECT_TRUE(Has(text, "Número: 000.001.234 - Série: 001"));
    EXPECT_TRUE(Has(text, "Emissão: 05/03/2024 10:20:30"));
    EXPECT_EQ(qk::test::PdfBarcodes(pdf), std::vector<std::string>{std::string("CODE-128:") + kKey});

    report::PreparedReport pages;
    SimplifiedTexts(*nfe, run.printer, &pages);
    EXPECT_EQ(pages.Title, "NF-e: 000.001.234");
}

TEST(DANFeSimplified, MessagesCodesAndInstalments) {
    // The first row sets homologation and cancellation together, and only the cancellation shows.
    // CRT crt1 swaps the Cst column for Csosn. A Protocolo given on the printer replaces the one
    // from the note. A total of zero prints 0,00% for the tax share, which would otherwise be a
    // division by zero.
    struct Case {
        const char* name;
        std::function<void(TNFe&, TQkNFeDANFeRL&)> setup;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"homologação cancelada",
         [](TNFe& n, TQkNFeDANFeRL&) {
             n.Ide.tpAmb = taHomologacao;
             n.procNFe.cStat = 101;
         },
         {"\nNF-e CANCELADA\n", "\nProtocolo de Homologação de Cancelamento\n"}, {"HOMOLOGAÇÂO - SEM VALOR FISCAL"}},
        {"contingência",
         [](TNFe& n, TQkNFeDANFeRL&) { n.Ide.tpEmis = teFSDA; },
         {"\nCONTINGENCIA FS-DA\n", "\nDANFE em Contingencia - impresso em decorrencia de problemas tecnicos\n"},
         {}},
        {"simples nacional",
         [](TNFe& n, TQkNFeDANFeRL&) {
             n.Emit.CRT = crt1;
             n.Det.Items(0).Imposto.ICMS.CSOSN = csosn102;
         },
         {"\nCsosn\n", "\n0102\n"}, {"\nCst\n"}},
        {"regime normal", [](TNFe&, TQkNFeDANFeRL&) {}, {"\nCst\n", "\n000\n"}, {"\nCsosn\n"}},
        {"protocolo informado", [](TNFe&, TQkNFeDANFeRL& p) { p.Protocolo = "PROTOCOLO MANUAL"; },
         {"\nPROTOCOLO MANUAL\n"}, {"135240001234567"}},
        {"sem valor", [](TNFe& n, TQkNFeDANFeRL&) { n.Total.ICMSTot.vNF = Money(); },
         {"(0,00%)(Fonte: IBPT)"}, {}},
    };
    for (const auto& c : cases) {
        auto nfe = Fixture();
        TQkNFeDANFeRL printer;
        c.setup(*nfe, printer);
        const std::string text = SimplifiedTexts(*nfe, printer);
        for (const auto& s : c.present) EXPECT_TRUE(Has(text, s)) << c.name << ": " << s;
        for (const auto& s : c.absent) EXPECT_FALSE(Has(text, s)) << c.name << ": " << s;
    }

    // Seventeen instalments: fifteen rows, a band 330 high, the rest named.
    auto nfe = Fixture();
    // The fixture has three instalments, so adding D4 to D17 makes seventeen. Fifteen rows are
    // printed, D15 being the last, and the message names the remaining two.
    for (int i = 4; i <= 17; ++i) nfe->Cobr.Dup.New().nDup = "D" + std::to_string(i);
    TQkNFeDANFeRL printer;
    TfrlDANFeRLSimplificado form;
    form.Document = nfe.get();
    form.Printer = &printer;
    std::string all;
    for (const auto& t : form.RLNFe.Prepare().pages[0].Texts()) all += t + "\n";
    EXPECT_EQ(form.RLNFe.FindBand("rlbFatura")->Height, 330);
    EXPECT_TRUE(Has(all, "D15\n"));
    EXPECT_FALSE(Has(all, "D16\n"));
    EXPECT_TRUE(Has(all, "MAIS 2 DUPLICATA(S) NÃO IMPRESSA(S) NO QUADRO"));
}

namespace {

// The share of pixels that differ clearly between two images of one size.
double Difference(const QImage& a, const QImage& b) {
    // Images of different size count as wholly different, which also keeps the loop from reading
    // outside b. This covers a rendered page that failed to load, as the caller has already made
    // sure that the stored image is not null.
    if (a.size() != b.size()) return 1;
    // A pixel counts when its grey value is off by more than 64 of 255, so that slight differences
    // in edge smoothing are passed over: 200 against 130 counts, 200 against 150 does not.
    long differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++differ;
    return double(differ) / (double(a.width()) * a.height());
}

}  // namespace

// Page 1 of each layout as it was reviewed (tests/fixtures/danfe/*.png, made
// by pdftoppm at 96 dpi). QK_GOLDEN_WRITE=1 writes them anew for review.
TEST(DANFeGolden, FirstPagesLookAsReviewed) {
    for (auto [tipo, name] :
         {std::pair{tiRetrato, "retrato"}, {tiPaisagem, "paisagem"}, {tiSimplificado, "simplificado"}}) {
        Printing run;
        run.printer.SetTipoDANFE(tipo);
        auto nfe = Fixture();
        // The resolution must be that of the stored images; another one changes the size, and
        // Difference then returns 1.
        const auto png = qk::test::PdfPagePng(run.Pdf(*nfe), 1, 96);
        const auto golden = qk::test::SourceDir() / "tests/fixtures/danfe" / (std::string(name) + ".png");
        // The new image is copied before the comparison, so a run with the variable set compares
        // the page with itself. It refreshes the stored images but does not test the layout.
        if (qEnvironmentVariableIsSet("QK_GOLDEN_WRITE")) {
            std::filesystem::create_directories(golden.parent_path());
            std::filesystem::copy_file(png, golden, std::filesystem::copy_options::overwrite_existing);
        }
        const QImage got(QString::fromStdString(png.string())), want(QString::fromStdString(golden.string()));
        ASSERT_FALSE(want.isNull()) << golden;
        // An A4 page at 96 dpi has about 794 * 1123 pixels, so the limit lets roughly 1780 of them
        // differ.
        EXPECT_LT(Difference(got, want), 0.002) << name;
    }
}

namespace {

// Every text item of a prepared page with its rectangle.
const report::TextItem* FindText(const report::Page& page, const std::string& text) {
    // Only the whole text matches, and the first hit is taken. The pointer leads into the page, so
    // the page must outlive it; null means that the text is not there.
    for (const auto& t : page.texts)
        if (t.text == text) return &t;
    return nullptr;
}

const report::TextItem* FirstItem(const report::Page& page) {
    for (const auto& t : page.texts)
        if (StartsWith(t.text, "ITEM ")) return &t;
    return nullptr;
}

// Unlike the lists built in the portrait and simplified tests, this one has no leading break, so
// needles can be tied to the end of a text but not to its start.
std::string AllTexts(const report::Page& page) {
    std::string all;
    for (const auto& t : page.Texts()) all += t + "\n";
    return all;
}

}  // namespace

TEST(DANFeLandscape, LandscapePageWithTheKeyProtocolAndItems) {
    Printing run;
    run.printer.SetTipoDANFE(tiPaisagem);
    auto nfe = Fixture();
    auto pdf = run.Pdf(*nfe);
    const std::string text = qk::test::PdfText(pdf);
    ExpectTheNotesTexts(text);
    // Landscape groups the number and leaves the series unpadded, where portrait prints 000045871
    // and 001.
    EXPECT_TRUE(Has(text, "Nº 000.045.871"));
    EXPECT_TRUE(Has(text, "SÉRIE 1"));
    // The landscape page holds fewer rows: the second item goes on.
    EXPECT_TRUE(Has(text, "FL. 1/2"));
    EXPECT_TRUE(Has(text, "FL. 2/2"));
    EXPECT_TRUE(Has(text, "www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"));
    // The search tells upper from lower case: the sentence must appear with a small "autorizadora"
    // and not also with a capital.
    EXPECT_FALSE(Has(text, "ou no site da Sefaz Autorizadora"));
    EXPECT_TRUE(Has(text, "BASE CÁLC. ICMS SUBSTITUIÇÃO"));
    EXPECT_EQ(Pages(text).size(), 3u);
    const std::string info = qk::test::PdfInfo(pdf);
    EXPECT_TRUE(Has(info, "842 x 595 pts")) << info;
    EXPECT_TRUE(Has(info, "Title:           DANFE - Nota fiscal nº 000.045.871")) << info;
    const auto codes = qk::test::PdfBarcodes(pdf);
    EXPECT_NE(std::find(codes.begin(), codes.end(), std::string("CODE-128:") + kKey), codes.end());
}

TEST(DANFeLandscape, TheStubIsAStripOnPageOneAndLaterPagesTakeItsRoom) {
    for (TPosRecibo pos : {prCabecalho, prRodape}) {
        auto nfe = WithItems(150);
        TQkNFeDANFeRL printer;
        printer.SetTipoDANFE(tiPaisagem);
        printer.PosCanhoto = pos;
        TfrlDANFeRLPaisagem form;
        form.Document = nfe.get();
        form.Printer = &printer;
        report::PreparedReport prepared = form.RLNFe.Prepare();
        ASSERT_GE(prepared.pages.size(), 3u);
        const double margin = report::MmToPx(printer.MargemEsquerda);
        const report::Page &p1 = prepared.pages[0], &p2 = prepared.pages[1];
        EXPECT_TRUE(p1.landscape);
        // The receipt sentence is turned, on page 1 only.
        const auto* sentence = FindText(p1, "RECEBEMOS DE DISTRIBUIDORA SERRA AZUL LTDA OS PRODUTOS / SERVIÇOS "
                                            "CONSTANTES DA NOTA FISCAL INDICADO AO LADO");
        ASSERT_NE(sentence, nullptr) << AllTexts(p1);
        EXPECT_EQ(sentence->angle, 90);
        // With prRodape the strip lies to the right of the body, which is 998 wide, after a gap of
        // 16. With prCabecalho it starts at the margin. The sentence itself sits 2 inside the
        // strip.
        const double stubLeft = pos == prRodape ? margin + 998 + 16 : margin;
        EXPECT_NEAR(sentence->rect.left(), stubLeft + 2, 0.01) << pos;
        for (std::size_t i = 1; i < prepared.pages.size(); ++i)
            EXPECT_FALSE(Has(AllTexts(prepared.pages[i]), "RECEBEMOS DE")) << i;
        EXPECT_TRUE(Has(AllTexts(p2), "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"));
        // Page 1's boxes start right of the stub (or end left of it); from
        // page 2 the key box and the item rows are wider by stub and cut.
        const auto* key1 = FindText(p1, "CHAVE DE ACESSO");
        const auto* key2 = FindText(p2, "CHAVE DE ACESSO");
        ASSERT_TRUE(key1 && key2);
        // 73 is the room that the strip and the cut beside it take on page 1, and both boxes gain
        // exactly that much from page 2 on, on whichever side the strip was.
        EXPECT_NEAR(key2->rect.width() - key1->rect.width(), 73, 0.01);
        const auto* item1 = FirstItem(p1);
        const auto* item2 = FirstItem(p2);
        ASSERT_TRUE(item1) << AllTexts(p1);
        ASSERT_TRUE(item2) << AllTexts(p2);
        EXPECT_NEAR(item2->rect.width() - item1->rect.width(), 73, 0.01);
        // The full width is 998 + 73 = 1071 from the margin, and the text ends 2 before the edge
        // of its box.
        EXPECT_NEAR(key2->rect.right(), margin + 998 + 73 - 2, 0.01);
        for (int i = 1; i <= 150; ++i) {
            int n = 0;
            for (const auto& page : prepared.pages) n += FindText(page, "ITEM " + PadLeft(std::to_string(i), 4, '0')) ? 1 : 0;
            EXPECT_EQ(n, 1) << i;
        }
    }
}

TEST(DANFeLandscape, ItemColumnsAndFiveCellGrids) {
    // The caller passes the form in so that its bands can still be inspected afterwards. The page
    // is returned by value, because the prepared report it belongs to ends with the call.
    auto page1 = [](TNFe& nfe, TQkNFeDANFeRL& printer, TfrlDANFeRLPaisagem& form) {
        printer.SetTipoDANFE(tiPaisagem);
        form.Document = &nfe;
        form.Printer = &printer;
        return form.RLNFe.Prepare().pages.at(0);
    };
    {
        auto nfe = Fixture();
        nfe->Det.Items(0).Prod.cEAN = "7891234567895";
        nfe->Det.Items(0).Prod.cProd = "ABC123";
        nfe->Det.Items(0).Imposto.ICMS.vBCST = Money::Parse("321,45");
        TQkNFeDANFeRL printer;
        TfrlDANFeRLPaisagem form;
        // The layout has to be set before the EAN option, since portrait, when active, refuses it.
        // Setting landscape again in page1 does not disturb the option.
        printer.SetTipoDANFE(tiPaisagem);
        printer.SetExibeEAN(true);
        const report::Page p = page1(*nfe, printer, form);
        const std::string all = AllTexts(p);
        EXPECT_TRUE(Has(all, "EAN\n"));
        EXPECT_TRUE(Has(all, "7891234567895\n"));
        EXPECT_TRUE(Has(all, "BASE CALC\nICMS S.T.\n")) << all;
        EXPECT_TRUE(Has(all, "321,45\n"));
        // The description starts after the EAN column.
        const auto* ean = FindText(p, "7891234567895");
        const auto* desc = FindText(p, nfe->Det.Items(0).Prod.xProd);
        ASSERT_TRUE(ean && desc);
        EXPECT_GT(desc->rect.left(), ean->rect.right());
        // The code column shows the product's own code beside its EAN.
        EXPECT_NE(FindText(p, "ABC123"), nullptr);
    }
    {
        auto nfe = Fixture();
        TQkNFeDANFeRL printer;
        TfrlDANFeRLPaisagem form;
        const report::Page p = page1(*nfe, printer, form);
        EXPECT_EQ(FindText(p, "EAN"), nullptr);
    }
    // Five cells a row, at most three rows. The first row gives 27 and each further one adds 12,
    // so 6 instalments give 39 and 16 give 51, with the sixteenth only named in the message. The
    // band is 1 higher than the frame. The title is shortened to DUPL as long as there is a single
    // row.
    struct Case {
        int count;
        double frame, band;
        const char* title;
    } cases[] = {{5, 27, 28, "DUPL"}, {6, 39, 40, "DUPLICATA"}, {16, 51, 52, "DUPLICATA"}};
    for (const auto& c : cases) {
        auto nfe = Fixture();
        SetInstalments(*nfe, c.count);
        TQkNFeDANFeRL printer;
        TfrlDANFeRLPaisagem form;
        const std::string all = AllTexts(page1(*nfe, printer, form));
        EXPECT_EQ(form.RLNFe.Find<report::Control>("rliFatura")->Height, c.frame) << c.count;
        EXPECT_EQ(form.RLNFe.FindBand("rlbFatura")->Height, c.band) << c.count;
        EXPECT_TRUE(Has(all, std::string(c.title) + "\n")) << c.count;
        EXPECT_EQ(Count(all, "1.234,56\n"), std::min(c.count, 15)) << c.count;
        EXPECT_FALSE(Has(all, "D016\n"));
        EXPECT_EQ(Has(all, "MAIS 1 DUPLICATA(S) NÃO IMPRESSA(S) NO QUADRO"), c.count == 16) << c.count;
    }
}

TEST(DANFeWatermark, CentredOverTheItemsWhenTheFileExists) {
    TempDir dir;
    const std::string file = (dir.path() / "marca.png").string();
    // The unusual size of 200 by 100 is the mark's identity: further down it is picked out of the
    // page's images by that size alone, which also requires that it is drawn unscaled.
    QImage mark(200, 100, QImage::Format_RGB32);
    mark.fill(Qt::red);
    ASSERT_TRUE(mark.save(QString::fromStdString(file)));
    for (auto tipo : {tiRetrato, tiPaisagem}) {
        auto nfe = WithItems(150);
        TQkNFeDANFeRL printer;
        printer.SetTipoDANFE(tipo);
        printer.MarcadAgua = file;
        // Layout() returns a maker for the form of the chosen type, and the second pair of
        // brackets calls it. The test then works through the common base and needs no branch for
        // the two layouts.
        std::unique_ptr<TfrlDANFeRL> form = printer.Layout()();
        form->Document = nfe.get();
        form->Printer = &printer;
        report::PreparedReport prepared = form->RLNFe.Prepare();
        ASSERT_GE(prepared.pages.size(), 2u);
        const double margin = report::MmToPx(printer.MargemEsquerda);
        // On page 1 in landscape the items start 73 from the margin, right of the strip, so the
        // centre is 73 + 998 / 2 = 572 from it. On later pages they start at the margin and are
        // 1071 wide, which moves the centre to 535.5. In portrait it stays at 742 / 2 = 371.
        const double width = tipo == tiPaisagem ? 998 : 742, left = tipo == tiPaisagem ? 73 : 0;
        for (std::size_t i = 0; i < prepared.pages.size(); ++i) {
            const auto& images = prepared.pages[i].images;
            auto it = std::find_if(images.begin(), images.end(),
                                   [](const report::ImageItem& im) { return im.rect.size() == QSizeF(200, 100); });
            ASSERT_NE(it, images.end()) << tipo << " page " << i;
            // From page 2 the landscape rows take the stub's room.
            const double l = i == 0 ? left : 0, w = i == 0 || tipo != tiPaisagem ? width : width + 73;
            EXPECT_NEAR(it->rect.center().x(), margin + l + w / 2, 1) << tipo << " page " << i;
            // From page 2 on the mark's top is fixed at 300 below the upper margin; for page 1
            // only the horizontal centre is checked.
            if (i > 0) { EXPECT_NEAR(it->rect.top(), report::MmToPx(printer.MargemSuperior) + 300, 0.01); }
        }
    }
    // No file, no watermark.
    auto nfe = Fixture();
    TQkNFeDANFeRL printer;
    // A path to a file that does not exist is passed over without an error, and the note prints
    // without the mark.
    printer.MarcadAgua = (dir.path() / "nenhuma.png").string();
    TfrlDANFeRLRetrato form;
    form.Document = nfe.get();
    form.Printer = &printer;
    for (const auto& im : form.RLNFe.Prepare().pages[0].images) EXPECT_NE(im.rect.size(), QSizeF(200, 100));
}
