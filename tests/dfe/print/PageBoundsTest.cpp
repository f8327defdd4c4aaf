// What a person sees on the printed page: every text inside its frame and
// crossed by no rule, the marks readable, documents and phones written as
// people write them; judged from the page's drawing commands and from
// pdftotext's word boxes.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "dfe/nfe/NFeR.h"
#include "dfe/print/DANFeRLPaisagem.h"
#include "dfe/print/DANFeRLRetrato.h"
#include "dfe/print/QkNFeDANFCeFortes.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "platform/report/Fonts.h"
#include "platform/text/Strings.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"

using namespace qk;
using report::Align;

namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. A note that failed to
// parse is therefore still handed back, and the caller goes on with whatever was read.
std::unique_ptr<TNFe> Read(const std::string& file) {
    auto nfe = std::make_unique<TNFe>();
    TNFeR reader(*nfe);
    reader.Leitor.LoadFromFile(test::SourceDir() / "tests/fixtures/nfe" / file);
    EXPECT_TRUE(reader.ReadXml()) << file;
    return nfe;
}

std::unique_ptr<TNFe> Fixture() { return Read("nfeProc-formatado-bom.xml"); }

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Where a text's glyphs are drawn: its advance from the aligned origin and,
// upright, from the cap height to the baseline.
struct Extent {
    double x0, x1, y0, y1;
};

// Text wider than its rectangle sticks out according to its alignment. With left 100, width 50 and
// a text of 60, centred text runs 95..155, right-aligned 90..150 and left-aligned 100..160.
// Rotation is not taken into account, so callers skip texts with an angle.
Extent Drawn(const report::TextItem& t) {
    const QFontMetricsF& fm = report::MetricsFor(t.font);
    const double w = report::TextWidth(t.font, t.text);
    double x = t.rect.left();
    if (t.align == Align::Center) x += (t.rect.width() - w) / 2;
    else if (t.align == Align::Right) x += t.rect.width() - w;
    const double h = t.rect.height();
    // The baseline is the font's ascent below the top of the text line, and the layout decides
    // where that line sits. With a height of 20 and a font of ascent 9 and descent 3, Middle gives
    // 4 + 9 = 13, Bottom gives 17 and Top gives 9.
    const double base = t.rect.top() + (t.layout == report::Layout::Middle   ? (h - fm.height()) / 2 + fm.ascent()
                                        : t.layout == report::Layout::Bottom ? h - fm.descent()
                                                                             : fm.ascent());
    return {x, x + w, base - fm.capHeight(), base};
}

std::string Describe(const report::TextItem& t) {
    const Extent e = Drawn(t);
    std::ostringstream s;
    s << '"' << t.text << "\" at " << e.x0 << ".." << e.x1 << " x " << e.y0 << ".." << e.y1;
    return s.str();
}

// Each text that leaves the frame its middle lies in (padding inside the
// frame's line), or that a vertical rule runs through.
std::vector<std::string> Trespasses(const report::Page& page) {
    std::vector<std::string> out;
    for (const auto& t : page.texts) {
        // Drawn assumes upright text, and blank text leaves no ink that could trespass.
        if (t.angle != 0 || Trim(t.text).empty()) continue;
        const Extent e = Drawn(t);
        const double mx = (e.x0 + e.x1) / 2, my = (e.y0 + e.y1) / 2;
        for (const auto& b : page.boxes) {
            // A box without a pen draws no line and frames nothing. Tying text to a box by its
            // middle means that text in nested frames is measured against each of them, while text
            // centred outside a box is not held to it.
            if (b.pen <= 0 || !b.rect.contains(mx, my)) continue;
            // A line is drawn half to each side of its edge, so half the pen is lost inside. With
            // pen 1 the pad is 1, and a frame 100..200 leaves 101..199 for text.
            const double pad = b.pen / 2 + 0.5;
            if (e.x0 < b.rect.left() + pad || e.x1 > b.rect.right() - pad)
                out.push_back(Describe(t) + " leaves its frame " + std::to_string(b.rect.left()) + ".." +
                              std::to_string(b.rect.right()));
        }
        for (const auto& l : page.lines) {
            if (l.x1 != l.x2) continue;
            const double top = std::min(l.y1, l.y2), bottom = std::max(l.y1, l.y2);
            // The rule must overlap the glyphs in height by more than half a pixel; one that ends
            // at the cap height or begins at the baseline only touches them.
            if (bottom <= e.y0 + 0.5 || top >= e.y1 - 0.5) continue;
            if (l.x1 > e.x0 + 0.5 && l.x1 < e.x1 - 0.5)
                out.push_back(Describe(t) + " crossed by the rule at x " + std::to_string(l.x1));
        }
    }
    return out;
}

// Keeps the printer, the form and the last prepared pages together, since the form holds plain
// pointers to the printer and to the caller's note. The note has to outlive this object, so pass a
// named one.
struct Layout {
    TQkNFeDANFeRL printer;
    std::unique_ptr<TfrlDANFeRLRetrato> form;
    report::PreparedReport pages;
    Layout(const TNFe& nfe, bool landscape = false) {
        form = landscape ? std::make_unique<TfrlDANFeRLPaisagem>() : std::make_unique<TfrlDANFeRLRetrato>();
        form->Document = &nfe;
        form->Printer = &printer;
        form->PDFWidthCorrection = 10;
    }
    // The pages are stored, not just returned, so references and TextItem pointers into them stay
    // valid until the next Prepare on the same object.
    const report::PreparedReport& Prepare() {
        pages = form->RLNFe.Prepare();
        return pages;
    }
};

void ExpectNoTrespass(const report::PreparedReport& r, const std::string& name) {
    for (std::size_t p = 0; p < r.pages.size(); ++p)
        for (const std::string& t : Trespasses(r.pages[p])) ADD_FAILURE() << name << ", page " << p + 1 << ": " << t;
}

// Only an exact match counts: a text that was wrapped into two pieces is not found. The result
// points into the page and is null when nothing matches.
const report::TextItem* Find(const report::Page& page, const std::string& text) {
    for (const auto& t : page.texts)
        if (t.text == text) return &t;
    return nullptr;
}

std::string Joined(const report::Page& page) {
    std::string all;
    for (const auto& t : page.Texts()) all += t + "\n";
    return all;
}

}  // namespace

TEST(DANFeBounds, EveryTextInsideItsFrameOnEveryNote) {
    for (const char* file : {"nfeProc-formatado-bom.xml", "nfeProc-200-cana.xml", "nfeProc-difal-cartao.xml",
                             "nfe-310-apostrofos.xml"})
        for (bool landscape : {false, true}) {
            auto nfe = Read(file);
            Layout l(*nfe, landscape);
            ExpectNoTrespass(l.Prepare(), std::string(file) + (landscape ? " (paisagem)" : ""));
        }
}

TEST(DANFeBounds, MarksStayInsideTheirBoxes) {
    // Homologation with a long additional text, and a note not yet sent.
    auto nfe = Fixture();
    nfe->Ide.tpAmb = taHomologacao;
    // Forty letters without a break, then 60 times 12 characters: 761 in all, enough to press
    // against the mark and to test a word that cannot be wrapped at a blank.
    nfe->InfAdic.infCpl = std::string(40, 'X') + " " + Replace(std::string(60, '-'), "-", "texto longo ");
    // An empty protocol makes the note count as not sent, which brings up the second mark checked
    // below.
    nfe->procNFe = TProcNFe();
    for (bool landscape : {false, true}) {
        Layout l(*nfe, landscape);
        const report::Page& page = l.Prepare().pages.at(0);
        const std::string name = landscape ? "paisagem" : "retrato";
        ExpectNoTrespass(l.pages, name);
        const report::TextItem* hom = Find(page, "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
        ASSERT_NE(hom, nullptr) << name << ": the mark is whole";
        const report::Control& box = *l.form->RLNFe.Find<report::Control>("RLDraw50");
        const report::Band& footer = *l.form->RLNFe.FindBand("rlbDadosAdicionais");
        // Control positions count from the margin while drawn texts count from the edge of the
        // page, so the margin is added in pixels before they are compared.
        const double left = report::MmToPx(l.form->RLNFe.LeftMargin) + box.Left;
        const Extent e = Drawn(*hom);
        EXPECT_GE(e.x0, left + 1) << name << ": " << Describe(*hom);
        EXPECT_LE(e.x1, left + box.Width - 1) << name << ": " << Describe(*hom);
        // Height adds up from three parts: the top margin, where the band was printed, and the
        // box's place within the band. PrintedTop belongs to the Prepare call above.
        EXPECT_GE(e.y0, report::MmToPx(l.form->RLNFe.TopMargin) + footer.PrintedTop + box.Top) << name;
        // over no line of the text, the taxes' line among them
        for (const auto& t : page.texts) {
            // The mark is left out by address, not by its text, so a second copy drawn over it
            // would still be caught.
            if (&t == hom || t.angle != 0 || Trim(t.text).empty()) continue;
            const Extent o = Drawn(t);
            // Two extents overlap only if they do so both across and down. The comparisons are
            // strict: a mark at 100..110 and a line at 110..118 touch but do not fail.
            EXPECT_FALSE(o.x0 < e.x1 && o.x1 > e.x0 && o.y0 < e.y1 && o.y1 > e.y0)
                << name << ": the mark lies over " << Describe(t);
        }

        const report::TextItem* unsent = Find(page, "NF-E NÃO ENVIADA PARA SEFAZ");
        ASSERT_NE(unsent, nullptr) << name;
        const report::Control& key = *l.form->RLNFe.Find<report::Control>("rliChave");
        const double keyLeft = report::MmToPx(l.form->RLNFe.LeftMargin) + key.Left;
        const Extent u = Drawn(*unsent);
        EXPECT_GE(u.x0, keyLeft + 1) << name << ": " << Describe(*unsent);
        EXPECT_LE(u.x1, keyLeft + key.Width - 1) << name << ": " << Describe(*unsent);
    }
    // A long refusal of the authority wraps inside the key box.
    nfe->procNFe.cStat = 539;
    nfe->procNFe.xMotivo = "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso [chNFe: 3524...]";
    Layout l(*nfe);
    ExpectNoTrespass(l.Prepare(), "recusa");
    // Wrapping spreads the reason over several texts, so only its first word is looked for.
    EXPECT_TRUE(Has(Joined(l.pages.pages[0]), "Rejeição:")) << Joined(l.pages.pages[0]);
}

TEST(DANFeBounds, LongAddressAndAnItemSplitAtTheFootOfPageOne) {
    auto nfe = Fixture();
    nfe->Dest.EnderDest.xLgr = "AVENIDA DOUTOR JOAQUIM DE ALBUQUERQUE CAVALCANTI E SOUZA FILHO DO NASCIMENTO JUNIOR";
    nfe->Dest.EnderDest.nro = "12345";
    nfe->Dest.EnderDest.xCpl = "BLOCO C APTO 1203 FUNDOS";
    // 83 characters of street and 24 of complement make 107; the check keeps later edits from
    // shortening the case until it no longer tests a long address.
    ASSERT_GE(nfe->Dest.EnderDest.xLgr.size() + nfe->Dest.EnderDest.xCpl.size(), 105u);
    nfe->Dest.EnderDest.xBairro = "JARDIM DAS FLORES DO CAMPO BELO";
    // The first item's details run longer than page 1 has room for.
    std::string details;
    for (int i = 1; i <= 160; ++i) details += "LINHA " + std::to_string(i) + " DO DETALHE;";
    nfe->Det.Items(0).infAdProd = details;
    Layout l(*nfe);
    l.printer.ExibeInforAdicProduto = infDescricao;
    l.printer.ExibeDadosISSQN = true;
    const report::PreparedReport& r = l.Prepare();
    // If everything fitted on one page, the item would not be split and the checks below would
    // prove nothing.
    ASSERT_GE(r.pages.size(), 2u);
    ExpectNoTrespass(r, "longos");
    // Nothing of the items reaches the ISSQN band on page 1.
    const report::TextItem* issqn = Find(r.pages[0], "CÁLCULO DO ISSQN");
    ASSERT_NE(issqn, nullptr);
    const double issqnTop = issqn->rect.top();
    for (const auto& line : r.pages[0].lines) {
        // Leaves out lines that are not vertical and those that begin at or below the ISSQN title.
        // What remains starts among the items or higher and has to end by the title's top, give or
        // take half a pixel.
        if (line.x1 != line.x2 || std::min(line.y1, line.y2) >= issqnTop - 0.5) continue;
        EXPECT_LE(std::max(line.y1, line.y2), issqnTop + 0.5) << line.x1;
    }
    // The street is printed whole, in the address cell.
    const std::string all = Joined(r.pages[0]);
    // The address may be wrapped, so its beginning and its last word are looked for separately.
    EXPECT_TRUE(Has(all, "AVENIDA DOUTOR")) << all;
    EXPECT_TRUE(Has(all, "FUNDOS")) << all;
}

TEST(DANFeBounds, RightAlignedValuesEndInsideTheFrameInThePdf) {
    test::TempDir dir;
    TQkNFeDANFeRL printer;
    printer.MostraPreview = false;
    printer.MostraStatus = false;
    printer.setPathPDF(dir.str());
    auto nfe = Fixture();
    nfe->Cobr.Fat.nFat = "FAT-1";
    nfe->Cobr.Fat.vOrig = Money::Parse("8602,42");
    nfe->Cobr.Fat.vDesc = Money::Parse("0");
    nfe->Cobr.Fat.vLiq = Money::Parse("8602,42");
    printer.ImprimirDANFEPDF(nfe.get());
    // The frame's right line as drawn: the margins and the band's width.
    TfrlDANFeRLRetrato form;
    form.Document = nfe.get();
    form.Printer = &printer;
    // Run only for the layout it gives the form's controls; the pages themselves are dropped, as
    // the words come from the PDF printed above.
    form.RLNFe.Prepare();
    const report::Control& frame = *form.RLNFe.Find<report::Control>("RLDraw12");
    // Pixels divided by kDpi are inches, and an inch is 72 points, the unit of pdftotext's word
    // boxes.
    const double frameRight = (report::MmToPx(form.RLNFe.LeftMargin) + frame.Right()) * 72 / report::kDpi;
    int seen = 0;
    for (const auto& w : test::PdfWords(printer.ArquivoPDF())) {
        if (w.page != 1 || w.text != "8.602,42") continue;
        ++seen;
        EXPECT_LT(w.xMax, frameRight - 0.5) << "ends at " << w.xMax << ", the frame at " << frameRight;
    }
    // The loop passes when no word matches, so the count proves that both amounts, vOrig and vLiq,
    // were really measured.
    EXPECT_EQ(seen, 2);
}

TEST(PrintedDocuments, PhonesAndAlphanumericCnpjsAsPeopleWriteThem) {
    auto nfe = Fixture();
    // The country code 55 is dropped, leaving area code 11 and eight digits split 4-4. The
    // recipient's number below loses its leading 0 instead, and its nine digits split 5-4.
    nfe->Emit.EnderEmit.fone = "551133229300";
    // Letters are grouped just as digits are, 2-3-3, then a slash, 4, a dash and 2:
    // XT.9CD.VWJ/0001-72.
    nfe->Emit.CNPJCPF = "XT9CDVWJ000172";
    nfe->Dest.CNPJCPF = "12ABC34501DE35";
    nfe->Dest.EnderDest.fone = "011987654321";
    Layout l(*nfe);
    const std::string all = Joined(l.Prepare().pages.at(0));
    EXPECT_TRUE(Has(all, "TEL: (11)3322-9300")) << all;
    EXPECT_TRUE(Has(all, "XT.9CD.VWJ/0001-72\n")) << all;
    EXPECT_TRUE(Has(all, "12.ABC.345/01DE-35\n")) << all;
    EXPECT_TRUE(Has(all, "(11)98765-4321\n")) << all;

    // The receipt, on the report engine.
    auto nfce = Read("nfce-uma-linha.xml");
    nfce->Emit.CNPJCPF = "XT9CDVWJ000172";
    nfce->Dest.CNPJCPF = "12ABC34501DE35";
    nfce->Emit.EnderEmit.fone = "5541998765432";
    test::TempDir dir;
    TQkNFeDANFCeFortes receipt;
    receipt.MostraStatus = false;
    receipt.setPathPDF(dir.str());
    receipt.ImprimirDANFEPDF(nfce.get());
    const std::string text = test::PdfText(receipt.ArquivoPDF());
    EXPECT_TRUE(Has(text, "CNPJ: XT.9CD.VWJ/0001-72")) << text;
    EXPECT_TRUE(Has(text, "CONSUMIDOR CNPJ: 12.ABC.345/01DE-35")) << text;
    EXPECT_TRUE(Has(text, "Fone: (41)99876-5432")) << text;
}

TEST(DANFCeBounds, ThePdfEndsWhereTheReceiptEnds) {
    // Points of the first page's height, as pdfinfo gives them.
    auto height = [](const std::filesystem::path& pdf) {
        const std::string info = test::PdfInfo(pdf);
        const std::size_t at = info.find("Page size:");
        // From "595 x 842 pts" this finds the separator, and the number three characters later is
        // the height, 842. If either search fails the height stays 0, which the lower bound below
        // then reports.
        const std::size_t x = info.find(" x ", at);
        double h = 0;
        if (at != std::string::npos && x != std::string::npos)
            std::from_chars(info.data() + x + 3, info.data() + info.size(), h);
        return h;
    };
    test::TempDir dir;
    TQkNFeDANFCeFortes receipt;
    receipt.MostraStatus = false;
    receipt.setPathPDF(dir.str());
    auto nfce = Read("nfce-uma-linha.xml");
    receipt.ImprimirDANFEPDF(nfce.get());
    const double few = height(receipt.ArquivoPDF());
    // Well short of the roll's 400 mm (1134 pt), and past the receipt's last line.
    EXPECT_GT(few, 200);
    EXPECT_LT(few, 700);
    double lastLine = 0;
    for (const auto& w : test::PdfWords(receipt.ArquivoPDF())) lastLine = std::max(lastLine, w.yMax);
    EXPECT_LT(lastLine, few);
    // Up to 100 points may follow the last line, so a fixed page somewhat longer than the receipt
    // would fail here.
    EXPECT_GT(lastLine + 100, few);
    // Twenty more items: a longer PDF.
    for (int i = 0; i < 20; ++i) {
        const TProd& first = nfce->Det.Items(0).Prod;
        TProd& p = nfce->Det.New().Prod;
        p.cProd = first.cProd, p.xProd = first.xProd, p.uCom = first.uCom, p.qCom = first.qCom;
        // Count is taken after New, so it already includes the added item and numbering carries on
        // without a repeat.
        p.vUnCom = first.vUnCom, p.vProd = first.vProd, p.nItem = nfce->Det.Count();
    }
    // A new name gives the longer receipt its own file beside the first.
    receipt.setNomeDocumento("longo");
    receipt.ImprimirDANFEPDF(nfce.get());
    // Twenty items for at least 100 points asks for just over 5 points each, far less than a
    // printed line needs, so the check does not hang on exact line heights.
    EXPECT_GT(height(receipt.ArquivoPDF()), few + 100);
}
