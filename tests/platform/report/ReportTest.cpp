/*
 * Lays out small reports, then follows the prepared pages into PDF, HTML, the preview and the
 * status window. Sample builds the report that many tests share, and Prepare turns it into pages
 * whose texts and fields can be examined without drawing them. The PDF tests save those pages and
 * read the file back with outside helpers. Preview hooks, event ports and the status port are
 * shared registrations, so each test that sets one also has to release it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QEventLoop>
#include <QTimer>

#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "support/PdfTools.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

using namespace qk::report;
using qk::test::TempDir;

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

// Ends each text with a line break, which lets a test look for "ITEM 1\n" without also matching
// "ITEM 10\n".
std::string AllTexts(const Page& p) {
    std::string s;
    for (const auto& t : p.Texts()) s += t + "\n";
    return s;
}

// A report with a header, a title, a sub-detail of `rows` rows of 20 px,
// a summary and a footer with "FOLHA n/m".
struct Sample {
    Report r;
    int rows;
    // The handlers set here capture this and a reference to a label inside the report, so a Sample
    // has to stay at the address where it was built.
    explicit Sample(int rowCount) : rows(rowCount) {
        r.Title = "Amostra";
        r.Keywords = "Número: 1; Valor total: 1.234,56";
        auto& h = r.AddBand(BandType::PageHeader, "cab", 40);
        h.Add<Label>("cabTexto").SetBounds(0, 0, 300, 20);
        static_cast<Label*>(h.Find("cabTexto"))->Caption = "CABEÇALHO";
        auto& t = r.AddBand(BandType::Title, "titulo", 30);
        auto& tl = t.Add<Label>("tituloTexto");
        tl.SetBounds(0, 0, 300, 20);
        tl.Caption = "SÓ NA PRIMEIRA";
        auto& sub = r.AddSubDetail("itens");
        // Records are numbered from 1 and a false result ends the sub-detail: with 3 rows, n = 4
        // stops it. The number is stored in current because the band's handler is not given it.
        sub.DataRecord = [this](int n) {
            current = n;
            return n <= rows;
        };
        auto& d = r.AddSubDetailBand(sub, BandType::Detail, "item", 20);
        auto& dl = d.Add<Label>("itemTexto");
        dl.SetBounds(0, 0, 300, 20);
        // One label serves all the rows. Its caption is rewritten just before the band prints, so
        // the prepared page must keep the text as it was at that moment.
        d.BeforePrint = [this, &dl](Band&, bool&) { dl.Caption = "ITEM " + std::to_string(current); };
        auto& f = r.AddBand(BandType::PageFooter, "rodape", 20);
        auto& pn = f.Add<PageField>("folha");
        pn.SetBounds(600, 0, 40, 20);
        pn.Prefix = "FOLHA ";
        auto& pl = f.Add<PageField>("ultima");
        pl.SetBounds(650, 0, 40, 20);
        // The total is not known while the first pages are being laid out, so this field can be
        // resolved only after the last page exists.
        pl.Kind = PageFieldKind::LastPageNumber;
        pl.Prefix = "/";
    }
    int current = 0;
};

}  // namespace

TEST(ReportLayout, BandsRepeatPerPageAndTitlesOnlyOnTheFirst) {
    Sample s(100);  // 100 × 20 px does not fit one A4 page
    PreparedReport p = s.r.Prepare();
    ASSERT_GE(p.pages.size(), 2u);
    std::string all;
    for (std::size_t i = 0; i < p.pages.size(); ++i) {
        std::string t = AllTexts(p.pages[i]);
        all += t;
        EXPECT_EQ(Count(t, "CABEÇALHO"), 1) << i;
        EXPECT_EQ(Count(t, "SÓ NA PRIMEIRA"), i == 0 ? 1 : 0) << i;
        // The index starts at 0 and page numbers at 1, so pages[0] must carry "FOLHA 1".
        EXPECT_NE(t.find("FOLHA " + std::to_string(i + 1)), std::string::npos);
        EXPECT_NE(t.find("/" + std::to_string(p.pages.size())), std::string::npos);
    }
    // The closing line break keeps ITEM 1 from matching ITEM 10 or ITEM 100. A count of exactly 1
    // catches rows lost at a page break as well as rows printed twice.
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(Count(all, "ITEM " + std::to_string(i) + "\n"), 1) << i;
    // Nothing crosses into the footer: every item lies above the page's footer.
    for (const Page& pg : p.pages) {
        // The footer sits directly on the 7 mm bottom margin and is 20 px high, which gives its
        // top edge. The 0.01 in the checks below absorbs rounding.
        double footerTop = pg.sizePx.height() - MmToPx(7) - 20;
        for (const auto& t : pg.texts)
            if (t.text.rfind("ITEM", 0) == 0) { EXPECT_LE(t.rect.bottom(), footerTop + 0.01); }
        for (const auto& f : pg.fields) EXPECT_NEAR(f.rect.top(), footerTop, 0.01);
    }
}

TEST(ReportLayout, BeforePrintHidesABandAndSummaryCanStartANewPage) {
    Sample s(3);
    // The handler reads the page number while Prepare is running, so the header is printed on page
    // 1 and suppressed on page 2.
    s.r.FindBand("cab")->BeforePrint = [&](Band&, bool& print) { print = s.r.PageNumber() == 1; };
    auto& sum = s.r.AddBand(BandType::Summary, "resumo", 20);
    auto& sl = sum.Add<Label>("resumoTexto");
    sl.SetBounds(0, 0, 200, 20);
    sl.Caption = "RESUMO";
    // Three rows leave plenty of room on the first page, so a second page can come only from this
    // flag.
    sum.ForceNewPage = true;
    PreparedReport p = s.r.Prepare();
    ASSERT_EQ(p.pages.size(), 2u);
    EXPECT_EQ(Count(AllTexts(p.pages[0]), "CABEÇALHO"), 1);
    EXPECT_EQ(Count(AllTexts(p.pages[1]), "CABEÇALHO"), 0);
    EXPECT_EQ(Count(AllTexts(p.pages[1]), "RESUMO"), 1);

    // Asking for a new page from the summary's handler does the same.
    Sample s2(3);
    auto& sum2 = s2.r.AddBand(BandType::Summary, "resumo", 20);
    // Asking only on page 1 keeps the request from repeating once the band stands on page 2, where
    // it would open yet another page.
    sum2.BeforePrint = [&](Band&, bool&) { if (s2.r.PageNumber() == 1) s2.r.NewPage(); };
    EXPECT_EQ(s2.r.Prepare().pages.size(), 2u);
}

TEST(ReportLayout, GrowingMemoMovesOnOrSplitsWithEveryLineOnce) {
    // A memo of 10 lines that does not fit the rest of the page moves whole.
    Report r;
    // Takes the page height less both 7 mm margins and a further 50 px. The memo's ten lines need
    // more than the 50 px that remain.
    auto& fill = r.AddBand(BandType::Detail, "enche", r.PageHeightPx() - MmToPx(14) - 50);
    (void)fill;
    // The band and its memo start 10 px high. AutoExpand on the band and AutoStretch on the memo
    // let them grow to the text, and the break has to be decided on the grown height.
    auto& b = r.AddBand(BandType::Detail, "memo", 10);
    b.AutoExpand = true;
    auto& m = b.Add<Memo>("m");
    m.SetBounds(0, 0, 400, 10);
    m.AutoStretch = true;
    for (int i = 1; i <= 10; ++i) m.Text += "LINHA " + std::to_string(i) + "\r\n";
    PreparedReport p = r.Prepare();
    ASSERT_EQ(p.pages.size(), 2u);
    // All ten lines on the second page means the memo was moved whole, with none left behind in
    // the 50 px gap.
    EXPECT_EQ(Count(AllTexts(p.pages[1]), "LINHA "), 10);

    // A memo taller than a page goes on over pages.
    m.Text.clear();
    for (int i = 1; i <= 300; ++i) m.Text += "TEXTO " + std::to_string(i) + "\n";
    // Without the filler the memo starts at the top of page 1, so the breaks that follow come from
    // its own height. The same report is prepared again with changed content, so nothing may
    // linger from the first run.
    fill.Visible = false;
    p = r.Prepare();
    ASSERT_GE(p.pages.size(), 3u);
    std::string all;
    for (const Page& pg : p.pages) {
        all += AllTexts(pg);
        // This report has no footer, so lines may run down to the 7 mm bottom margin but not into
        // it.
        for (const auto& t : pg.texts) EXPECT_LE(t.rect.bottom(), pg.sizePx.height() - MmToPx(7) + 0.01);
    }
    for (int i = 1; i <= 300; ++i) EXPECT_EQ(Count(all, "TEXTO " + std::to_string(i) + "\n"), 1) << i;
}

TEST(ReportLayout, UnlimitedHeightMakesOnePageAsTallAsItsContent) {
    Sample s(200);
    s.r.PageSizeMm = QSizeF(90, 280);
    s.r.UnlimitedHeight = true;
    PreparedReport p = s.r.Prepare();
    ASSERT_EQ(p.pages.size(), 1u);
    // The bands add up to 40 + 30 + 4000 + 20 = 4090 px, plus a 7 mm margin at each end. The 280
    // mm set above therefore does not limit the height.
    EXPECT_NEAR(p.pages[0].sizePx.height(), MmToPx(7) + 40 + 30 + 200 * 20 + 20 + MmToPx(7), 0.01);
}

TEST(ReportLayout, ChainedReportsRestartPageNumbersWhenAsked) {
    Sample a(100), b(100), c(1);
    // The page counts are taken before chaining, while each report still stands alone, to give the
    // figures for the chained run.
    std::size_t na = a.r.Prepare().pages.size(), nb = b.r.Prepare().pages.size();
    // Numbering restarts at b but not at c, so there are two groups: na pages for a, then nb + 1
    // pages for b and c together. Both number and count follow the group, not the whole document.
    b.r.RestartPageNumbers = true;
    a.r.Chain(&b.r);
    a.r.Chain(&c.r);  // c continues b's numbering
    PreparedReport p = a.r.Prepare();
    ASSERT_EQ(p.pages.size(), na + nb + 1);
    EXPECT_EQ(p.pages[0].number, 1);
    EXPECT_EQ(p.pages[0].count, int(na));
    EXPECT_EQ(p.pages[na].number, 1);
    EXPECT_EQ(p.pages[na].count, int(nb + 1));
    EXPECT_EQ(p.pages.back().number, int(nb + 1));
    EXPECT_EQ(p.Title, "Amostra");
}

TEST(ReportText, WrapBreaksAtBlanksAndCutsLongWords) {
    Font f;
    f.Size = 10;
    // The limit is the measured width of nine characters, so the cases hold whatever font the
    // machine supplies. The 0.5 added below keeps a line of exactly that width from wrapping
    // through rounding.
    const double w = TextWidth(f, "AAAA BBBB");
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"AAAA BBBB", {"AAAA BBBB"}},
        {"AAAA BBBB CCCC", {"AAAA BBBB", "CCCC"}},
        {"A\r\nB\nC", {"A", "B", "C"}},
        {"", {""}},
    };
    // Both CR LF and a bare LF break a line, and an empty text still gives one empty line rather
    // than none.
    for (const auto& c : cases) EXPECT_EQ(WrapText(f, c.text, w + 0.5), c.lines) << c.text;
    // Forty letters without a blank offer no place to wrap, so the word itself has to be cut into
    // pieces that fit.
    auto cut = WrapText(f, std::string(40, 'X'), w);
    ASSERT_GE(cut.size(), 2u);
    for (const auto& l : cut) EXPECT_LE(TextWidth(f, l), w + 0.01);
}

TEST(ReportOutput, PdfHasItsPagesTitleKeywordsTextAndCodes) {
    TempDir dir;
    Sample s(60);
    auto& b = s.r.AddBand(BandType::Summary, "codigos", 200);
    auto& bar = b.Add<Barcode>("barras");
    bar.SetBounds(10, 10, 300, 40);
    bar.Caption = "35240112345678000190550010000458711000458710";
    auto& qr = b.Add<QRCode>("qr");
    qr.SetBounds(400, 10, 150, 150);
    qr.Caption = "https://exemplo.invalid/qr?p=1";
    auto& rot = b.Add<Label>("girado");
    // Turned by 90 degrees the text runs along the long side, hence a box 20 px wide and 150 px
    // high.
    rot.SetBounds(350, 10, 20, 150);
    rot.Angle = 90;
    rot.Caption = "GIRADO";
    PreparedReport p = s.r.Prepare();
    std::vector<std::string> status;
    // The callback is called once for each page, which the count of status texts confirms below.
    SavePDF(p, (dir / "a.pdf").string(), [&](const std::string& t) { status.push_back(t); });
    std::string info = qk::test::PdfInfo(dir / "a.pdf");
    // A4 is 210 × 297 mm, which is 595 × 842 points at 72 points to the inch.
    EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Amostra"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           " + std::to_string(p.pages.size())), std::string::npos) << info;
    EXPECT_NE(qk::test::PdfInfo(dir / "a.pdf", true).find("Número: 1; Valor total: 1.234,56"), std::string::npos);
    ASSERT_EQ(status.size(), p.pages.size());
    EXPECT_EQ(status.front(), "Gerando página 1 de " + std::to_string(p.pages.size()));
    std::string text = qk::test::PdfText(dir / "a.pdf");
    EXPECT_NE(text.find("ITEM 37"), std::string::npos);
    EXPECT_NE(text.find("FOLHA 1"), std::string::npos);
    EXPECT_NE(text.find("GIRADO"), std::string::npos);
    auto codes = qk::test::PdfBarcodes(dir / "a.pdf", int(p.pages.size()));
    // The codes are read back from the finished PDF, so the bars and modules must be scannable and
    // not merely present.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "CODE-128:35240112345678000190550010000458711000458710"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "QR-Code:https://exemplo.invalid/qr?p=1"), codes.end());

    // The stream form writes the same document.
    std::ostringstream out;
    WritePDF(p, out);
    // Finding "%PDF" with rfind at position 0 is a test for the start of the text, where a PDF has
    // its signature.
    EXPECT_EQ(out.str().rfind("%PDF", 0), 0u);

    // Landscape and a narrow page keep their sizes.
    s.r.Landscape = true;
    SavePDF(s.r.Prepare(), (dir / "l.pdf").string());
    EXPECT_NE(qk::test::PdfInfo(dir / "l.pdf").find("842 x 595 pts"), std::string::npos);
    Sample n(5);
    n.r.PageSizeMm = QSizeF(90, 280);
    n.r.UnlimitedHeight = true;
    SavePDF(n.r.Prepare(), (dir / "n.pdf").string());
    // 90 mm is 255 points. Five rows give 40 + 30 + 100 + 20 = 190 px, or 142.5 points at 96 px to
    // the inch, and the two 7 mm margins add 39.7, which makes 182.
    EXPECT_NE(qk::test::PdfInfo(dir / "n.pdf").find("255 x 182 pts"), std::string::npos) << qk::test::PdfInfo(dir / "n.pdf");
}

// The writes a process has made to files and devices, as the system counts them.
long long WriteCalls() {
    std::ifstream io("/proc/self/io");
    // The file holds pairs of a name and a number. Each number is read even when its name is not
    // wanted, so that the next read starts on a name again. A missing file or entry ends in -1.
    for (std::string key; io >> key;) {
        long long n = 0;
        io >> n;
        if (key == "syscw:") return n;
    }
    return -1;
}

// The PDF reaches its file in chunks, not in the few bytes at a time its writer hands over.
TEST(ReportOutput, APdfGoesToItsFileInFewWrites) {
    TempDir dir;
    Sample s(1500);
    PreparedReport p = s.r.Prepare();
    const long long before = WriteCalls();
    // Stops where the system offers no such counter, since a difference between two -1 results
    // would pass for zero writes.
    ASSERT_GE(before, 0);
    SavePDF(p, (dir / "a.pdf").string());
    const long long calls = WriteCalls() - before;
    const auto size = std::filesystem::file_size(dir / "a.pdf");
    // A file of this size written a few bytes at a time would need thousands of calls, which keeps
    // the limit below meaningful.
    ASSERT_GT(size, 30000u);
    // Allows one write for each 64 KiB and eight more for the rest: a file of 200000 bytes may
    // take 3 + 8 = 11.
    EXPECT_LE(calls, static_cast<long long>(size / 65536 + 8)) << size << " bytes";
}

TEST(ReportOutput, AFailedPdfLeavesNoFileAndAnUnknownPrinterIsNamed) {
    TempDir dir;
    Sample s(1);
    PreparedReport p = s.r.Prepare();
    // The folder does not exist, and a failed save must not create it either.
    EXPECT_THROW(SavePDF(p, (dir / "falta" / "a.pdf").string()), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "falta"));
    // A report without pages is refused before the file is replaced.
    qk::test::WriteFile(dir / "velho.pdf", "antigo");
    PreparedReport empty;
    EXPECT_THROW(SavePDF(empty, (dir / "velho.pdf").string()), std::runtime_error);
    EXPECT_EQ(qk::test::ReadFile(dir / "velho.pdf"), "antigo");
    try {
        Print(p, {"Impressora Que Nao Existe", 1});
        // FAIL leaves the test if Print returns normally. An exception of another type is not
        // caught here and fails the test as well.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Impressora não encontrada: Impressora Que Nao Existe");
    }
}

TEST(ReportOutput, HtmlHoldsEveryPageText) {
    Sample s(2);
    std::string h = ToHTML(s.r.Prepare());
    EXPECT_NE(h.find("ITEM 2"), std::string::npos);
    EXPECT_NE(h.find("FOLHA 1"), std::string::npos);
    EXPECT_NE(h.find("CABEÇALHO"), std::string::npos);
}

namespace {

// Registers itself when built and clears the port when destroyed, so no pointer to a dead object
// stays behind. Clearing sets null instead of a former port, so two of these should not overlap.
struct Taker : PreviewPort {
    Taker() { SetPreviewPort(this); }
    ~Taker() override { SetPreviewPort(nullptr); }
    // Keeps a copy, because the pages belong to the caller of Preview.
    void Show(PreparedReport& p) override { shown.push_back(p); }
    std::vector<PreparedReport> shown;
};

struct Events : PreviewEvents {
    qk::ScopedPort<PreviewEvents> port{PreviewEventsPort, this};
    bool CanSend() const override { return true; }
    void OnSend(PreviewSession& s) override { sent.push_back(s.Pages.Title); }
    // Puts a name into the session before the picker opens. AfterSave reads the same field, which
    // by then holds the path really written.
    void BeforeSave(PreviewSession& s) override { s.SaveFileName = proposed; }
    void AfterSave(PreviewSession& s) override { saved.push_back(s.SaveFileName); }
    std::string proposed;
    std::vector<std::string> sent, saved;
};

}  // namespace

TEST(ReportPreview, TheHookTakesThePagesAndSaveRunsTheEvents) {
    TempDir dir;
    Taker taker;
    Sample s(3);
    PreparedReport p = s.r.Prepare();
    Preview(p);
    ASSERT_EQ(taker.shown.size(), 1u);
    EXPECT_EQ(taker.shown[0].pages.size(), 1u);

    Events ev;
    // The proposed and the chosen names differ, so the checks show that the picker's answer wins
    // over the proposal.
    ev.proposed = (dir / "proposto").string();
    qk::test::ScriptedDialogs dialogs;
    // Only one answer is queued and it has no extension. The first save uses it and adds ".pdf",
    // and the second finds no answer left, which counts as giving up.
    dialogs.files.push_back((dir / "escolhido").string());
    PreviewSession session{p, {}};
    ASSERT_TRUE(SaveFromPreview(session));
    EXPECT_TRUE(std::filesystem::exists(dir / "escolhido.pdf"));
    ASSERT_EQ(ev.saved.size(), 1u);
    EXPECT_EQ(ev.saved[0], (dir / "escolhido.pdf").string());
    // Giving up in the picker saves nothing and calls no AfterSave.
    EXPECT_FALSE(SaveFromPreview(session));
    EXPECT_EQ(ev.saved.size(), 1u);
    SendFromPreview(session);
    EXPECT_EQ(ev.sent, std::vector<std::string>{"Amostra"});
}

TEST(ReportStatus, TheWindowShowsThePageBeingWrittenAndGoes) {
    qk::report::StatusWindow window;
    qk::report::SetStatusPort(&window);
    qk::report::Report r;
    r.ShowProgress = true;
    // At 900 px two of these bands cannot share an A4 page, so the two records give two pages.
    auto& b = r.AddBand(qk::report::BandType::Detail, "d", 900);
    b.Add<qk::report::Label>("x").Caption = "x";
    r.DataRecord = [](int n) { return n <= 2; };
    // Gives the callback that passes each status text on to the registered window. For false the
    // result is empty, as the last check shows.
    const auto status = qk::report::ProgressTo(true);
    const auto pages = r.Prepare();
    std::ostringstream out;
    qk::report::WritePDF(pages, out, status);
    EXPECT_EQ(window.Shown(), "Gerando página 2 de 2");
    // The window clears its text after a delay, which needs Qt to process events. A plain sleep
    // would block them, so a loop runs for 1.2 seconds instead.
    QEventLoop wait;
    QTimer::singleShot(1200, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_EQ(window.Shown(), "");
    // The window is a local object, so the port must let go of it before the test returns.
    qk::report::SetStatusPort(nullptr);
    // A run that does not show progress says nothing.
    EXPECT_FALSE(qk::report::ProgressTo(false));
}
