#pragma once
// The banded report engine: a report is a list of bands (page header, title,
// column header, detail, sub-detail, summary, page footer) holding controls
// placed in pixels at 96 per inch. Prepare() lays the bands out on pages as
// a list of drawing items; the output routines (Output.h) paint those pages
// to a PDF, a printer, HTML or the preview.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace qk::report {

constexpr double kDpi = 96.0;
// Millimetres to design pixels and back.
inline double MmToPx(double mm) { return mm * kDpi / 25.4; }
inline double PxToMm(double px) { return px * 25.4 / kDpi; }

// Colours are 0xRRGGBB.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Font {
    std::string Name = "Arial";  // Arial, Times New Roman, Courier New, Lucida Console
    double Size = 8;             // points
    bool Bold = false;
    bool Italic = false;
    std::uint32_t Color = kBlack;
};

enum class Align : std::uint8_t { Left, Center, Right, Justify };
enum class Layout : std::uint8_t { Top, Middle, Bottom };

// --- prepared pages ----------------------------------------------------------------

struct TextItem {
    QRectF rect;
    std::string text;  // one line, or several for a memo
    Font font;
    Align align = Align::Left;
    Layout layout = Layout::Top;
    int angle = 0;  // 0 or 90 (text read from bottom to top)
    bool wrap = false;
};

struct BoxItem {
    QRectF rect;
    std::uint32_t fill = kWhite;
    bool filled = false;
    double pen = 0;  // 0: no border
    std::uint32_t penColor = kBlack;
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double pen = 1;
    bool dotted = false;
    std::uint32_t color = kBlack;
};

struct ImageItem {
    QRectF rect;
    std::shared_ptr<const QImage> image;
    bool keepAspect = true;
    bool center = true;
};

// Filled rectangles of a barcode or QR code, in page coordinates.
struct BarsItem {
    std::vector<QRectF> bars;
};

enum class PageFieldKind : std::uint8_t { PageNumber, LastPageNumber };
struct PageFieldItem {
    QRectF rect;
    Font font;
    Align align = Align::Left;
    PageFieldKind kind = PageFieldKind::PageNumber;
    std::string prefix;
};

struct Page {
    QSizeF sizePx;  // design pixels
    bool landscape = false;
    int number = 1;  // within its numbering run
    int count = 1;   // pages of that run
    std::vector<TextItem> texts;
    std::vector<BoxItem> boxes;
    std::vector<LineItem> lines;
    std::vector<ImageItem> images;
    std::vector<BarsItem> bars;
    std::vector<PageFieldItem> fields;

    // Every text of the page, page fields resolved, in the order drawn.
    std::vector<std::string> Texts() const;
};

struct PreparedReport {
    std::vector<Page> pages;
    std::string Title;     // the job's name (and the PDF's, without DocumentTitle)
    std::string DocumentTitle;  // the PDF's own title
    std::string JobTitle;  // set by whoever prepared it
    std::string Keywords;
    std::string Creator;
};

// --- controls ------------------------------------------------------------------------

class Band;

class Control {
public:
    explicit Control(std::string name = {}) : Name(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::string Name;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    int Tag = 0;
    Font font;
    Align align = Align::Left;

    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    void SetBounds(double l, double t, double w, double h) { Left = l; Top = t; Width = w; Height = h; }

    // The height the control needs (a growing memo more than its own).
    virtual double NeededHeight() const { return Height; }
    // Draws the control with its band's top-left at (x, y). firstLine and
    // lineCount select the lines of a memo split over pages.
    virtual void Emit(Page& page, double x, double y) const = 0;
};

class Label : public Control {
public:
    using Control::Control;
    std::string Caption;
    bool AutoSize = false;  // width follows the text
    int Angle = 0;          // 90: reads upwards
    Layout layout = Layout::Top;
    bool Transparent = true;
    std::uint32_t Background = kWhite;
    // Above 0, a caption wider than the label never leaves it: it shrinks
    // down to this size, then wraps into the lines FitHeight holds (the last
    // on the label's own line, the others above it), then is cut.
    double MinFontSize = 0;
    double FitHeight = 0;
    void SetCaption(std::string text);
    void Emit(Page& page, double x, double y) const override;
};

class Memo : public Control {
public:
    using Control::Control;
    std::string Text;        // lines separated by CR LF or LF
    bool AutoStretch = false;  // grows with its lines
    bool WordWrap = true;
    Layout layout = Layout::Top;
    double NeededHeight() const override;
    // The text broken into the lines the memo shows at its width.
    std::vector<std::string> WrappedLines() const;
    double LineHeight() const;
    void Emit(Page& page, double x, double y) const override;
    // Draws only lines [first, first + count) at (x, y).
    void EmitLines(Page& page, double x, double y, std::size_t first, std::size_t count) const;

private:
    // The lines of the last wrapping: a band asks for them several times.
    mutable std::vector<std::string> lines_;
    mutable std::string linesText_;
    mutable Font linesFont_;
    mutable double linesWidth_ = -1;
    mutable bool linesWrap_ = false;
};

class Image : public Control {
public:
    using Control::Control;
    std::shared_ptr<const QImage> Picture;  // none: draws nothing
    bool Stretch = true;
    bool Center = true;
    bool Scaled = true;  // keeps the aspect ratio
    bool LoadFromFile(const std::string& fileName);
    bool LoadFromData(const std::string& bytes);
    void Clear() { Picture.reset(); }
    void Emit(Page& page, double x, double y) const override;
};

// A horizontal or vertical rule: the longer side decides.
class Line : public Control {
public:
    using Control::Control;
    double Pen = 1;
    bool Dotted = false;
    std::uint32_t Color = kBlack;
    void Emit(Page& page, double x, double y) const override;
};

// A rectangle frame, optionally filled.
class Frame : public Control {
public:
    using Control::Control;
    double Pen = 1;
    bool Filled = false;
    std::uint32_t Fill = kWhite;
    void Emit(Page& page, double x, double y) const override;
};

// Code 128 (an all-digit text of even length is encoded in subset C), or
// interleaved 2 of 5 with no check digit added, wide bars three times narrow.
enum class Symbology : std::uint8_t { Code128, Interleaved2of5 };
class Barcode : public Control {
public:
    using Control::Control;
    std::string Caption;
    Symbology Kind = Symbology::Code128;
    void Emit(Page& page, double x, double y) const override;
};

class QRCode : public Control {
public:
    using Control::Control;
    std::string Caption;
    void Emit(Page& page, double x, double y) const override;
};

// Page number or last page number, resolved when the pages are painted.
class PageField : public Control {
public:
    using Control::Control;
    PageFieldKind Kind = PageFieldKind::PageNumber;
    std::string Prefix;
    void Emit(Page& page, double x, double y) const override;
};

// --- bands ---------------------------------------------------------------------------

enum class BandType : std::uint8_t { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

class Report;

class Band {
public:
    Band(BandType type, std::string name, double height) : Type(type), Name(std::move(name)), Height(height) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandType Type;
    std::string Name;
    double Height;
    bool Visible = true;
    bool AutoExpand = false;   // grows to its growing controls
    bool AlignToBottom = false;  // page footer: drawn at the page bottom
    bool ForceNewPage = false;   // summary: starts on a new page
    // Called before the band prints; setting print to false skips it once.
    std::function<void(Band&, bool& print)> BeforePrint;
    std::function<void(Band&)> AfterPrint;
    // Where the band last printed, from the top of the page's printable
    // area; -1 before it prints.
    double PrintedTop = -1;

    template <class T>
    T& Add(std::string name = {}) {
        auto c = std::make_unique<T>(std::move(name));
        T& ref = *c;
        controls_.push_back(std::move(c));
        return ref;
    }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    Control* Find(const std::string& name) const;
    // The height this band takes when printed.
    double PrintHeight() const;

private:
    std::vector<std::unique_ptr<Control>> controls_;
};

// Bands repeated once per record of their own data source.
class SubDetail {
public:
    explicit SubDetail(std::string name) : Name(std::move(name)) {}
    std::string Name;
    bool Visible = true;
    // Record n (from 1): false ends the data.
    std::function<bool(int recNo)> DataRecord;
    std::vector<Band*> Bands;  // owned by the report
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    std::string Title;
    std::string JobTitle;
    std::string DocumentTitle;
    std::string Keywords;
    std::string Creator;
    QSizeF PageSizeMm{210, 297};
    bool Landscape = false;
    bool UnlimitedHeight = false;  // one page as tall as its content
    // The last page ends where its content ends (a roll's receipt).
    bool FitLastPage = false;
    double TopMargin = 7, BottomMargin = 7, LeftMargin = 7, RightMargin = 7;  // millimetres
    // Restarts the page numbers of a chained report at 1.
    bool RestartPageNumbers = false;

    // The run's printer settings: progress window, print dialog, printer
    // (empty: the default one), copies and duplex.
    bool ShowProgress = false;
    bool PrintDialog = false;
    std::string PrinterName;
    int Copies = 1;
    bool Duplex = false;

    std::function<void(Report&)> BeforePrint;
    // Main record n (from 1): false ends the data. Unset: one record.
    std::function<bool(int recNo)> DataRecord;
    // Called with (page, pages so far) as pages are laid out; the count is
    // final only for the last call.
    std::function<void(int page)> OnProgress;

    Band& AddBand(BandType type, std::string name, double height);
    // Controls drawn on every page over the printable area once its bands
    // are laid out (a watermark); OnPageEnd may place them first.
    template <class T>
    T& AddPageControl(std::string name = {}) {
        return pageControls_.Add<T>(std::move(name));
    }
    std::function<void(Report&)> OnPageEnd;
    // A band printed per record of the sub-detail.
    Band& AddSubDetailBand(SubDetail& sub, BandType type, std::string name, double height);
    SubDetail& AddSubDetail(std::string name);
    Band* FindBand(const std::string& name) const;
    const std::vector<std::unique_ptr<Band>>& Bands() const { return bands_; }
    // Bands of one kind print in their order here: this one goes last.
    void MoveBandToEnd(Band& band);
    template <class T>
    T* Find(const std::string& name) const {
        for (const auto& b : bands_)
            if (Control* c = b->Find(name)) return dynamic_cast<T*>(c);
        return nullptr;
    }

    // The page being laid out (1-based) while Prepare runs.
    int PageNumber() const { return pageNumber_; }
    // Asks the layout to start a new page before the band being printed.
    void NewPage() { newPageRequested_ = true; }
    double PageWidthPx() const;
    double PageHeightPx() const;
    double ClientWidthPx() const { return PageWidthPx() - MmToPx(LeftMargin + RightMargin); }

    // Lays the report out; chained reports follow in the same result.
    PreparedReport Prepare();
    // Adds another report printed after this one (and its own chain).
    void Chain(Report* next);

private:
    void PrepareInto(PreparedReport& out, int& globalCount);
    friend class Layouter;
    std::vector<std::unique_ptr<Band>> bands_;
    Band pageControls_{BandType::PageFooter, "PageControls", 0};
    std::vector<std::unique_ptr<SubDetail>> subs_;
    // Order of the detail-level entries: a band or a sub-detail.
    struct DetailEntry {
        Band* band = nullptr;
        SubDetail* sub = nullptr;
    };
    std::vector<DetailEntry> details_;
    std::vector<Report*> chain_;
    int pageNumber_ = 0;
    bool newPageRequested_ = false;
};

// Text measuring at 96 pixels per inch, the same that the pages are drawn with.
double TextWidth(const Font& font, const std::string& text);
double TextHeight(const Font& font);
// Breaks text into the lines that fit the width (at blanks; a word longer
// than the width is cut).
std::vector<std::string> WrapText(const Font& font, const std::string& text, double width);
// The longest start of text that fits the width.
std::string CutText(const Font& font, const std::string& text, double width);

}  // namespace qk::report
