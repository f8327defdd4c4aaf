/*
 * Lays out a report's bands and controls into pages of positioned items that can be painted later.
 * Prepare runs the report and then its chained ones through PrepareInto, where a Layouter walks
 * the records and bands, keeps the current height in y_ and breaks pages before the footers. Each
 * control's Emit turns it into texts, boxes, lines, images, bars or page fields in pixels of 1/96
 * inch. Heights come from the same font metrics that wrap the text, so measuring and placing
 * agree. Page numbers are filled in last, when the length of the run is known.
 */
#include "platform/report/Report.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>

#include "platform/report/Fonts.h"

extern "C" {
#include <qrencode.h>
#include <zint.h>
}

namespace qk::report {

// --- measuring --------------------------------------------------------------------

double TextWidth(const Font& font, const std::string& text) {
    return MetricsFor(font).horizontalAdvance(QString::fromStdString(text));
}

double TextHeight(const Font& font) { return MetricsFor(font).height(); }

namespace {

// Takes CR, LF and CR LF each as one line end. The piece after the last line end is kept even when
// empty: "a", CR LF, "b", LF gives "a", "b" and an empty line, and an empty text gives one empty
// line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.push_back(cur);
            cur.clear();
        } else if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

}  // namespace

std::vector<std::string> WrapText(const Font& font, const std::string& text, double width) {
    const QFontMetricsF& fm = MetricsFor(font);
    std::vector<std::string> out;
    for (const std::string& raw : SplitLines(text)) {
        QString rest = QString::fromStdString(raw);
        // An empty line of the source is kept, as the loop below would drop it.
        if (rest.isEmpty()) {
            out.emplace_back();
            continue;
        }
        while (!rest.isEmpty()) {
            if (fm.horizontalAdvance(rest) <= width) {
                out.push_back(rest.toStdString());
                break;
            }
            // The longest prefix that fits, then back to its last blank.
            int lo = 1, hi = int(rest.size());
            while (lo < hi) {
                // Rounding up is what ends the search: with lo 3 and hi 4, rounding down would
                // test 3 again and again. Starting lo at 1 makes each round take at least one
                // character, even when the width is too small for it.
                int mid = (lo + hi + 1) / 2;
                if (fm.horizontalAdvance(rest.left(mid)) <= width) lo = mid;
                else hi = mid - 1;
            }
            int cut = lo;
            // One character beyond the fit is searched too, so a word that fills the line exactly
            // is kept whole: "abc def" with room for three finds the blank at 3 and gives "abc"
            // and "def".
            int blank = int(rest.left(cut + 1).lastIndexOf(' '));
            // A blank at position 0 does not count, since breaking there would give an empty line.
            // Such a line, like a word longer than the width, is cut where it stops fitting.
            if (blank > 0) {
                out.push_back(rest.left(blank).toStdString());
                rest = rest.mid(blank + 1);
            } else {
                out.push_back(rest.left(cut).toStdString());
                rest = rest.mid(cut);
            }
        }
    }
    return out;
}

// Returns the longest beginning of the text that fits, with no mark where it was cut. Unlike in
// WrapText the search starts at 0, so the result is empty when not even one character fits.
std::string CutText(const Font& font, const std::string& text, double width) {
    const QFontMetricsF& fm = MetricsFor(font);
    const QString s = QString::fromStdString(text);
    if (fm.horizontalAdvance(s) <= width) return text;
    int lo = 0, hi = int(s.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(s.left(mid)) <= width) lo = mid;
        else hi = mid - 1;
    }
    // A surrogate pair is never split.
    if (lo > 0 && s.at(lo - 1).isHighSurrogate()) --lo;
    return s.left(lo).toStdString();
}

// Lists the texts first and then the fields, not in their order on the page. The numbers in the
// fields are right once PrepareInto has numbered the run.
std::vector<std::string> Page::Texts() const {
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(t.text);
    for (const auto& f : fields)
        out.push_back(f.prefix + std::to_string(f.kind == PageFieldKind::PageNumber ? number : count));
    return out;
}

// --- controls -----------------------------------------------------------------------

void Label::SetCaption(std::string text) {
    Caption = std::move(text);
    // A turned label keeps its width, because its text runs along the height.
    if (AutoSize && Angle == 0) Width = TextWidth(font, Caption);
}

namespace {

// The caption as the label draws it: one line at the label's font, or
// smaller, or in lines, or cut (MinFontSize).
struct FittedCaption {
    Font font;
    std::vector<std::string> lines;
};

// Tries the gentlest change first: the caption as it is, then smaller, then wrapped, then cut.
// Labels that size themselves, are turned, or have no minimum size or no width skip all of it.
FittedCaption Fit(const Label& l) {
    FittedCaption f{l.font, {l.Caption}};
    if (l.MinFontSize <= 0 || l.AutoSize || l.Angle != 0 || l.Width <= 0) return f;
    const double room = l.Width;
    if (TextWidth(f.font, l.Caption) <= room) return f;
    while (f.font.Size - 0.5 >= l.MinFontSize && TextWidth(f.font, l.Caption) > room) f.font.Size -= 0.5;
    // The loop above goes down in half points and never below the minimum: from 10 with a minimum
    // of 8 it tries 9.5, 9, 8.5 and 8.
    if (TextWidth(f.font, l.Caption) <= room) return f;
    const double lh = TextHeight(f.font);
    // The greater of Height and FitHeight decides how many lines there is room for: 40 with lines
    // of 15 gives 2. At least one line is allowed, however low the label.
    const std::size_t most = std::max<std::size_t>(1, std::size_t(std::max(l.Height, l.FitHeight) / lh));
    std::vector<std::string> lines = WrapText(f.font, l.Caption, room);
    if (lines.size() > most) {
        std::string rest;
        // Lines beyond the room are joined to the last allowed one, which is then cut to the
        // width. With four lines and room for two, the second holds the text of lines two to four
        // as far as it fits, so the cut comes at the right edge and not at a word.
        for (std::size_t i = most - 1; i < lines.size(); ++i) rest += (rest.empty() ? "" : " ") + lines[i];
        lines.resize(most);
        lines.back() = rest;
    }
    for (std::string& line : lines) line = CutText(f.font, line, room);
    f.lines = std::move(lines);
    return f;
}

}  // namespace

void Label::Emit(Page& page, double x, double y) const {
    if (!Visible) return;
    // The width of a self-sizing label is measured again here, as Caption and font can be changed
    // without going through SetCaption.
    QRectF r(x + Left, y + Top, AutoSize && Angle == 0 ? TextWidth(font, Caption) : Width, Height);
    // The background comes before the test for an empty caption, so an empty label still paints
    // its area.
    if (!Transparent) page.boxes.push_back({r, Background, true, 0, kBlack});
    if (Caption.empty()) return;
    FittedCaption fit = Fit(*this);
    TextItem t;
    t.font = fit.font;
    t.align = align == Align::Justify ? Align::Left : align;
    t.angle = Angle;
    if (fit.lines.size() == 1) {
        t.rect = r;
        t.text = std::move(fit.lines.front());
        t.align = align;
        t.layout = layout;
        page.texts.push_back(std::move(t));
        return;
    }
    // Lines that end on the label's bottom.
    const double lh = TextHeight(fit.font);
    // Three lines of 15 on a label whose bottom is at 100 start at 55, 70 and 85. Lines that need
    // more than Height, as FitHeight allows, reach above the label's top.
    double top = r.bottom() - double(fit.lines.size()) * lh;
    for (std::string& line : fit.lines) {
        t.rect = QRectF(r.left(), top, r.width(), lh);
        t.text = std::move(line);
        page.texts.push_back(t);
        top += lh;
    }
}

double Memo::LineHeight() const { return TextHeight(font); }

std::vector<std::string> Memo::WrappedLines() const {
    // An empty memo has no lines and so asks for no height, while SplitLines would count one.
    if (Text.empty()) return {};
    const Font& f = linesFont_;
    // The wrapped lines are kept with the values they were made from, since measuring, placing and
    // splitting a band all ask for them. Anything new that affects the breaks must join this
    // comparison, or old lines would be printed.
    if (linesWidth_ != Width || linesWrap_ != WordWrap || linesText_ != Text || f.Name != font.Name ||
        f.Size != font.Size || f.Bold != font.Bold || f.Italic != font.Italic) {
        lines_ = WordWrap ? WrapText(font, Text, Width) : SplitLines(Text);
        linesText_ = Text;
        linesFont_ = font;
        linesWidth_ = Width;
        linesWrap_ = WordWrap;
    }
    return lines_;
}

double Memo::NeededHeight() const {
    if (!AutoStretch || !Visible) return Height;
    // Growing never makes a memo lower than its set Height.
    return std::max(Height, double(WrappedLines().size()) * LineHeight());
}

void Memo::Emit(Page& page, double x, double y) const {
    if (!Visible) return;
    // The largest count stands for all lines.
    EmitLines(page, x, y, 0, std::size_t(-1));
}

// Prints up to count lines from the first one given, starting at the memo's own Top. PrintSplit
// calls it once per page to continue a long memo.
void Memo::EmitLines(Page& page, double x, double y, std::size_t first, std::size_t count) const {
    std::vector<std::string> lines = WrappedLines();
    const double lh = LineHeight();
    double top = y + Top;
    // Middle and bottom placing apply to fixed memos; one that stretches starts at its top. Text
    // taller than the memo gives a negative shift and begins above it.
    if (layout != Layout::Top && !AutoStretch) {
        double used = double(lines.size()) * lh;
        if (layout == Layout::Middle) top += (Height - used) / 2;
        else top += Height - used;
    }
    // Written as a difference, since first plus the largest count would wrap around.
    for (std::size_t i = first; i < lines.size() && i - first < count; ++i) {
        // A line is kept when it starts inside the memo: with a height of 40 and lines of 15,
        // those at 0, 15 and 30 print and the one at 45 ends the loop.
        if (!AutoStretch && i > first && double(i - first) * lh >= Height) break;  // a fixed memo clips
        if (lines[i].empty()) {
            top += lh;
            continue;
        }
        TextItem t;
        t.rect = QRectF(x + Left, top, Width, lh);
        t.text = lines[i];
        t.font = font;
        t.align = align == Align::Justify ? Align::Left : align;
        page.texts.push_back(std::move(t));
        top += lh;
    }
}

bool Image::LoadFromFile(const std::string& fileName) {
    // Loading goes into a new image, so pages that already share the former Picture keep what they
    // were laid out with. A failed load leaves no picture rather than the former one.
    auto img = std::make_shared<QImage>();
    if (!img->load(QString::fromStdString(fileName))) {
        Picture.reset();
        return false;
    }
    Picture = std::move(img);
    return true;
}

bool Image::LoadFromData(const std::string& bytes) {
    auto img = std::make_shared<QImage>();
    if (bytes.empty() || !img->loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) {
        Picture.reset();
        return false;
    }
    Picture = std::move(img);
    return true;
}

void Image::Emit(Page& page, double x, double y) const {
    if (!Visible || !Picture || Picture->isNull()) return;
    // The proportions are given up only when Stretch is set without Scaled.
    page.images.push_back({QRectF(x + Left, y + Top, Width, Height), Picture, Scaled || !Stretch, Center});
}

void Line::Emit(Page& page, double x, double y) const {
    if (!Visible) return;
    LineItem l;
    l.pen = Pen;
    l.dotted = Dotted;
    l.color = Color;
    if (Width >= Height) {
        l.x1 = x + Left;
        l.x2 = x + Left + Width;
        l.y1 = l.y2 = y + Top + Height / 2;
    } else {
        l.y1 = y + Top;
        l.y2 = y + Top + Height;
        l.x1 = l.x2 = x + Left + Width / 2;
    }
    page.lines.push_back(l);
}

void Frame::Emit(Page& page, double x, double y) const {
    if (!Visible) return;
    page.boxes.push_back({QRectF(x + Left, y + Top, Width, Height), Fill, Filled, Pen, kBlack});
}

namespace {

// Frees the symbol on each way out of Barcode::Emit, the early returns included.
struct ZintSymbol {
    zint_symbol* s = ZBarcode_Create();
    ~ZintSymbol() { ZBarcode_Delete(s); }
};

}  // namespace

void Barcode::Emit(Page& page, double x, double y) const {
    if (!Visible || Caption.empty()) return;
    ZintSymbol z;
    z.s->symbology = Kind == Symbology::Interleaved2of5 ? BARCODE_C25INTER : BARCODE_CODE128;
    z.s->show_hrt = 0;
    z.s->whitespace_width = 0;
    // Codes below ZINT_ERROR are warnings and still leave a usable symbol. From there on, as for a
    // caption the symbology cannot encode, no bars are printed.
    if (ZBarcode_Encode(z.s, reinterpret_cast<const unsigned char*>(Caption.data()), int(Caption.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(z.s, 0) >= ZINT_ERROR || !z.s->vector)
        return;
    // The modules of one row; the bars span the control's height.
    BarsItem b;
    // Stretches the symbol to the control's width: a vector 200 wide in a control of 300 gets a
    // factor of 1.5.
    const double sx = Width / z.s->vector->width;
    for (zint_vector_rect* r = z.s->vector->rectangles; r; r = r->next)
        b.bars.emplace_back(x + Left + r->x * sx, y + Top, r->width * sx, Height);
    page.bars.push_back(std::move(b));
}

void QRCode::Emit(Page& page, double x, double y) const {
    if (!Visible || Caption.empty()) return;
    // Version 0 lets the library pick the smallest symbol that holds the text. It returns null
    // when none does, and then nothing is printed.
    QRcode* q = QRcode_encodeString8bit(Caption.c_str(), 0, QR_ECLEVEL_M);
    if (!q) return;
    const double side = std::min(Width, Height);
    const double m = side / q->width;
    // The symbol stays square and centred: a control of 120 by 100 with 25 modules a side gets
    // modules of 4, moved 10 to the right.
    const double ox = x + Left + (Width - side) / 2, oy = y + Top + (Height - side) / 2;
    BarsItem b;
    for (int r = 0; r < q->width; ++r)
        for (int c = 0; c < q->width; ++c)
            if (q->data[r * q->width + c] & 1) b.bars.emplace_back(ox + c * m, oy + r * m, m, m);
    QRcode_free(q);
    page.bars.push_back(std::move(b));
}

void PageField::Emit(Page& page, double x, double y) const {
    if (!Visible) return;
    // Stores the kind of number and not its value, as the page's final number and count are not
    // known during layout.
    page.fields.push_back({QRectF(x + Left, y + Top, Width, Height), font, align, Kind, Prefix});
}

// --- bands ------------------------------------------------------------------------------

Control* Band::Find(const std::string& name) const {
    for (const auto& c : controls_)
        if (c->Name == name) return c.get();
    return nullptr;
}

// A band that expands reaches down to its lowest visible control: with Height 20, a memo at Top 5
// that needs 45 makes it 50. It never becomes lower than Height.
double Band::PrintHeight() const {
    if (!AutoExpand) return Height;
    double h = Height;
    for (const auto& c : controls_)
        if (c->Visible) h = std::max(h, c->Top + c->NeededHeight());
    return h;
}

// --- report --------------------------------------------------------------------------------

Report::Report() = default;
Report::~Report() = default;

// Bands are held by pointer, so the returned reference stays valid when more are added. Detail
// bands also join details_, where the order of the AddBand and AddSubDetail calls becomes the
// printing order.
Band& Report::AddBand(BandType type, std::string name, double height) {
    bands_.push_back(std::make_unique<Band>(type, std::move(name), height));
    Band& b = *bands_.back();
    if (type == BandType::Detail) details_.push_back({&b, nullptr});
    return b;
}

SubDetail& Report::AddSubDetail(std::string name) {
    subs_.push_back(std::make_unique<SubDetail>(std::move(name)));
    details_.push_back({nullptr, subs_.back().get()});
    return *subs_.back();
}

// The report owns the band, so FindBand can find it, but it stays out of details_ and prints
// through its sub-detail.
Band& Report::AddSubDetailBand(SubDetail& sub, BandType type, std::string name, double height) {
    bands_.push_back(std::make_unique<Band>(type, std::move(name), height));
    sub.Bands.push_back(bands_.back().get());
    return *bands_.back();
}

Band* Report::FindBand(const std::string& name) const {
    for (const auto& b : bands_)
        if (b->Name == name) return b.get();
    return nullptr;
}

double Report::PageWidthPx() const {
    return MmToPx(Landscape ? PageSizeMm.height() : PageSizeMm.width());
}

double Report::PageHeightPx() const {
    return MmToPx(Landscape ? PageSizeMm.width() : PageSizeMm.height());
}

void Report::MoveBandToEnd(Band& band) {
    auto it = std::find_if(bands_.begin(), bands_.end(), [&](const auto& b) { return b.get() == &band; });
    if (it == bands_.end()) return;
    // The band is taken out before its slot is erased, so references to it stay valid. Its place
    // in details_ does not change: the move affects headers, titles, footers and summaries.
    std::unique_ptr<Band> keep = std::move(*it);
    bands_.erase(it);
    bands_.push_back(std::move(keep));
}

void Report::Chain(Report* next) {
    // The chained report is not owned and must still exist when Prepare runs. Prepare follows its
    // own chain but not the chains of the reports in it.
    if (next && next != this) chain_.push_back(next);
}

// Carries one report through its pages. StartPage and EndPage enclose each page, y_ is where the
// next band goes, and contentTop_ and headersBottom_ mark where content may begin, so that an
// overtall band cannot cause endless page breaks.
class Layouter {
public:
    Layouter(Report& r, PreparedReport& out) : r_(r), out_(out) {}

    void Run() {
        StartPage();
        // Records are asked for from 1 on until the callback says no. A report without a callback
        // prints its details once.
        for (int rec = 1; r_.DataRecord ? r_.DataRecord(rec) : rec == 1; ++rec) {
            for (const auto& e : r_.details_) {
                if (e.band) {
                    PrintBand(*e.band);
                } else if (e.sub->Visible && e.sub->DataRecord) {
                    // Each record of the main data starts its sub-detail again at 1. A sub-detail
                    // without a callback prints nothing.
                    for (int n = 1; e.sub->DataRecord(n); ++n)
                        for (Band* b : e.sub->Bands)
                            if (b->Type == BandType::Detail) PrintBand(*b);
                }
            }
        }
        for (const auto& b : r_.bands_)
            if (b->Type == BandType::Summary) PrintBand(*b, true);
        EndPage(true);
    }

private:
    double LeftPx() const { return MmToPx(r_.LeftMargin); }
    double TopPx() const { return MmToPx(r_.TopMargin); }
    // The lowest y a band may reach. A page of 1122.5 with a bottom margin of 37.8 and footers of
    // 40 gives 1044.7. The height for unlimited pages is merely too large to be reached.
    double Limit() const {
        if (r_.UnlimitedHeight) return 1e12;
        return r_.PageHeightPx() - MmToPx(r_.BottomMargin) - footerHeight_;
    }

    void StartPage() {
        BeginPage();
        // Titles that do not fit above the footers go on to the next page.
        if (r_.pageNumber_ == 1)
            for (const auto& b : r_.bands_)
                if (b->Type == BandType::Title) PrintFixed(*b, true);
        // Column headers follow the titles, on whichever page those ended, and return on each new
        // page.
        for (const auto& b : r_.bands_)
            if (b->Type == BandType::ColumnHeader) PrintFixed(*b);
        contentTop_ = y_;
    }

    // The page headers, and the footers' room kept.
    void BeginPage() {
        ++r_.pageNumber_;
        if (r_.OnProgress) r_.OnProgress(r_.pageNumber_);
        out_.pages.emplace_back();
        Page& p = out_.pages.back();
        p.sizePx = QSizeF(r_.PageWidthPx(), r_.PageHeightPx());
        p.landscape = r_.Landscape;
        y_ = TopPx();
        // A value of -1 means not printed on this page. It is reset before the headers, whose
        // handlers may look at it.
        for (const auto& b : r_.bands_) b->PrintedTop = -1;
        for (const auto& b : r_.bands_)
            if (b->Type == BandType::PageHeader) PrintFixed(*b);
        // Footers are asked next (a page header may hide them): their height
        // is kept free on the page.
        footers_.clear();
        footerHeight_ = 0;
        for (const auto& b : r_.bands_) {
            if (b->Type != BandType::PageFooter || !b->Visible) continue;
            bool print = true;
            // The footers' handlers run at the start of the page, so a footer that hides itself or
            // changes its height does so before its room is reserved.
            if (b->BeforePrint) b->BeforePrint(*b, print);
            if (!print || !b->Visible) continue;
            footers_.push_back(b.get());
            footerHeight_ += b->PrintHeight();
        }
        headersBottom_ = y_;
    }

    // Finishes the current page with the footers chosen in BeginPage. They sit at the bottom
    // margin, or right below the content when the page is fitted to it.
    void EndPage(bool last = false) {
        Page& p = out_.pages.back();
        const bool fit = r_.UnlimitedHeight || (last && r_.FitLastPage);
        double fy = fit ? y_ : r_.PageHeightPx() - MmToPx(r_.BottomMargin) - footerHeight_;
        for (Band* b : footers_) {
            Emit(*b, fy, b->PrintHeight());
            fy += b->PrintHeight();
        }
        // An unlimited page takes whatever height was used, while a fitted last page can only
        // become shorter than the paper.
        if (r_.UnlimitedHeight) p.sizePx.setHeight(fy + MmToPx(r_.BottomMargin));
        else if (fit) p.sizePx.setHeight(std::min(p.sizePx.height(), fy + MmToPx(r_.BottomMargin)));
        // The handler runs before the page controls are placed, so what it changes in them shows
        // on this same page.
        if (r_.OnPageEnd) r_.OnPageEnd(r_);
        for (const auto& c : r_.pageControls_.Controls()) c->Emit(p, LeftPx(), TopPx());
    }

    void BreakPage() {
        EndPage();
        StartPage();
    }

    // Headers and titles: printed where they fall, never broken; a title
    // (breakable) that would run into the footers starts a page.
    void PrintFixed(Band& b, bool breakable = false) {
        if (!b.Visible) return;
        bool print = true;
        if (b.BeforePrint) b.BeforePrint(b, print);
        if (!print || !b.Visible) return;
        double h = b.PrintHeight();
        // A title breaks only when something stands between it and the page headers; at the top of
        // a page it prints even if it is too tall. BeginPage is used because StartPage would print
        // the column headers ahead of the remaining titles.
        if (breakable && y_ + h > Limit() && y_ > headersBottom_) {
            EndPage();
            BeginPage();
        }
        Emit(b, y_, h);
        y_ += h;
        if (b.AfterPrint) b.AfterPrint(b);
    }

    void PrintBand(Band& b, bool summary = false) {
        if (!b.Visible) return;
        bool print = true;
        if (b.BeforePrint) b.BeforePrint(b, print);
        if (!print || !b.Visible) return;
        // Read after BeforePrint, so a page requested by the band's own handler takes effect ahead
        // of that band. A band that is not printed leaves the request standing for the next one.
        if ((summary && b.ForceNewPage) || r_.newPageRequested_) {
            r_.newPageRequested_ = false;
            if (!r_.UnlimitedHeight) BreakPage();
        }
        double h = b.PrintHeight();
        // A band that does not fit moves to a new page, unless it is already the first content
        // there. The room is then tested again, and a band too tall even for a fresh page is
        // split.
        if (y_ + h > Limit() && y_ > contentTop_) BreakPage();
        if (y_ + h > Limit()) {
            PrintSplit(b);
        } else {
            Emit(b, y_, h);
            y_ += h;
        }
        if (b.AfterPrint) b.AfterPrint(b);
    }

    // A band taller than a whole page: its growing memos go on over pages;
    // its other controls are cut to each page's part of the band, so that
    // none reaches into the footers below.
    void PrintSplit(Band& b) {
        std::vector<const Memo*> memos;
        for (const auto& c : b.Controls())
            if (auto m = dynamic_cast<const Memo*>(c.get()); m && m->Visible && m->AutoStretch) memos.push_back(m);
        b.PrintedTop = y_ - TopPx();
        std::vector<std::size_t> done(memos.size(), 0);
        double offset = 0;  // the band's height printed on the pages before
        bool first = true;
        for (;;) {
            bool more = false;
            double used = 0;
            for (std::size_t i = 0; i < memos.size(); ++i) {
                const Memo& m = *memos[i];
                std::size_t total = m.WrappedLines().size();
                double top = first ? m.Top : 0;
                double lh = m.LineHeight();
                // With the limit at 1000, y_ at 100, a Top of 20 and lines of 15, 58 lines fit. At
                // least one is taken even without room, so the loop comes to an end.
                std::size_t fit = std::size_t(std::max(1.0, std::floor((Limit() - y_ - top) / lh)));
                std::size_t n = std::min(fit, total - done[i]);
                // Top lies within the memo: EmitLines adds it, so shift back.
                m.EmitLines(out_.pages.back(), LeftPx(), y_ + top - m.Top, done[i], n);
                done[i] += n;
                used = std::max(used, top + double(n) * lh);
                if (done[i] < total) more = true;
            }
            // The rest of the band, cut to this page's part of it.
            const double bandTop = y_ - offset;
            // When the memos are done, the space used also covers what is left of the band below
            // them.
            if (!more) used = std::max(used, b.PrintHeight() - offset);
            const double from = y_, to = more ? Limit() : y_ + used;
            Page part;
            // The fixed controls are placed in full on a scratch page for each part, and Clip
            // picks out what belongs to this one.
            for (const auto& c : b.Controls())
                if (std::find(memos.begin(), memos.end(), c.get()) == memos.end()) c->Emit(part, LeftPx(), bandTop);
            Clip(part, from, to, out_.pages.back());
            offset += used;
            y_ += used;
            if (!more) break;
            BreakPage();
            first = false;
        }
    }

    // Copies what of `part` lies between from and to (lines and frames cut
    // there; texts, pictures and bars whole or not at all).
    static void Clip(const Page& part, double from, double to, Page& page) {
        // Half a pixel of tolerance keeps rounding from dropping an item that ends exactly on the
        // edge.
        constexpr double slack = 0.5;
        auto within = [&](const QRectF& r) { return r.top() >= from - slack && r.bottom() <= to + slack; };
        for (const auto& t : part.texts)
            if (within(t.rect)) page.texts.push_back(t);
        for (auto l : part.lines) {
            const double top = std::min(l.y1, l.y2), bottom = std::max(l.y1, l.y2);
            if (bottom < from - slack || top > to + slack) continue;
            // Lines that are not horizontal are cut to the part: one from 50 to 900 in a part from
            // 100 to 600 keeps 100 to 600.
            if (l.y1 != l.y2) {
                l.y1 = std::max(top, from);
                l.y2 = std::min(bottom, to);
            }
            page.lines.push_back(l);
        }
        for (auto b : part.boxes) {
            // A frame that runs past the part is cut to it, and its outline is then drawn around
            // the cut rectangle, closed at the page's edge.
            const QRectF r = b.rect.intersected(QRectF(b.rect.left(), from, b.rect.width(), to - from));
            if (r.height() <= 0) continue;
            b.rect = r;
            page.boxes.push_back(b);
        }
        for (const auto& i : part.images)
            if (within(i.rect)) page.images.push_back(i);
        // The first and last bars together give the symbol's vertical extent, since bars all have
        // the same height and QR modules are stored row by row. A symbol is kept whole because
        // part of one could not be read.
        for (const auto& bars : part.bars)
            if (!bars.bars.empty() && within(bars.bars.front().united(bars.bars.back()))) page.bars.push_back(bars);
        for (const auto& f : part.fields)
            if (within(f.rect)) page.fields.push_back(f);
    }

    void Emit(Band& b, double y, double h) {
        // The position is kept relative to the top margin, not to the paper's edge.
        b.PrintedTop = y - TopPx();
        Page& p = out_.pages.back();
        for (const auto& c : b.Controls()) c->Emit(p, LeftPx(), y);
    }

    Report& r_;
    PreparedReport& out_;
    double y_ = 0;
    double contentTop_ = 0;
    double headersBottom_ = 0;
    double footerHeight_ = 0;
    std::vector<Band*> footers_;
};

void Report::PrepareInto(PreparedReport& out, int& runStart) {
    // Numbering starts again for each report, so a chained one prints its own titles on its first
    // page.
    pageNumber_ = 0;
    newPageRequested_ = false;
    if (BeforePrint) BeforePrint(*this);
    std::size_t first = out.pages.size();
    // The document's titles come from the first report of the chain. They are copied after
    // BeforePrint, so a handler can still set them.
    if (out.pages.empty()) {
        out.Title = Title;
        out.JobTitle = JobTitle;
        out.DocumentTitle = DocumentTitle;
        out.Keywords = Keywords;
        out.Creator = Creator;
    }
    Layouter(*this, out).Run();
    // Numbering runs: a restarting report begins a new run.
    if (first == 0 || RestartPageNumbers) runStart = int(first);
    int count = int(out.pages.size()) - runStart;
    for (int i = runStart; i < int(out.pages.size()); ++i) {
        out.pages[i].number = i - runStart + 1;
        out.pages[i].count = count;
    }
}

PreparedReport Report::Prepare() {
    PreparedReport out;
    // Passed from report to report, so that a chained one can extend the run of those before it.
    int runStart = 0;
    PrepareInto(out, runStart);
    for (Report* r : chain_) r->PrepareInto(out, runStart);
    return out;
}

}  // namespace qk::report
