/*
 * Paints prepared pages onto PDF files, streams, printers and a preview window, and writes their
 * texts as HTML. The PDF and printer routes set the first page's layout, open a painter and hand
 * both to PaintPages, which changes the layout between sheets and calls PaintPage for the drawing.
 * PaintPage scales the painter so that page coordinates of 96 per inch fit the device. Progress
 * texts go through a StatusFn to the port held in g_status, and a port in g_port takes the
 * preview's place. The preview's buttons reuse the same save and print functions.
 */
#include "platform/report/Output.h"

#include <QCoreApplication>

#include <QTimer>

#include <QLabel>

#include <cmath>
#include <optional>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QBuffer>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/file/ReplacingFile.h"
#include "platform/report/Fonts.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace qk::report {

namespace {

// The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
QColor ToColor(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Draws one line of text at its place, set by our own metrics (the ones the
// layout measured with), keeping the painter's font and pen while they stay.
class TextPainter {
public:
    TextPainter(QPainter& p, double dpi) : p_(p), dpi_(dpi) {}

    // The text is placed by the left end of its baseline, computed here from the rectangle,
    // because drawText at a point does no aligning of its own.
    void Draw(const QRectF& r, const std::string& text, const Font& font, Align a, Layout l, int angle) {
        if (!has_ || font.Name != last_.Name || font.Size != last_.Size || font.Bold != last_.Bold ||
            font.Italic != last_.Italic) {
            p_.setFont(ToQFont(font, dpi_));
            last_ = font;
            has_ = true;
            // The complement differs from the wanted colour, so the next test sets the pen.
            // Without it a first text in colour 0 would match the initial color_ and keep whatever
            // pen was left by the shapes.
            color_ = ~font.Color;
        }
        if (font.Color != color_) {
            p_.setPen(ToColor(font.Color));
            color_ = font.Color;
        }
        const QFontMetricsF& fm = MetricsFor(font);
        const QString s = QString::fromStdString(text);
        // Text turned by 90 degrees runs along the rectangle's height, so width and height change
        // places before aligning.
        const double w = angle == 90 ? r.height() : r.width();
        const double h = angle == 90 ? r.width() : r.height();
        const double tw = (a == Align::Left || a == Align::Justify) ? 0 : fm.horizontalAdvance(s);
        // Text 30 wide in a box 100 wide starts at 35 when centred and at 70 when right-aligned.
        const double x = a == Align::Center ? (w - tw) / 2 : a == Align::Right ? w - tw : 0;
        // The result is the baseline, not the top: in a box 20 high, a font of height 16 and
        // ascent 13 set in the middle gets (20 - 16) / 2 + 13 = 15.
        const double y = l == Layout::Middle ? (h - fm.height()) / 2 + fm.ascent()
                         : l == Layout::Bottom ? h - fm.descent()
                                               : fm.ascent();
        if (angle == 90) {
            p_.save();
            // With the origin at the bottom left corner and a turn of -90, x runs up the page and
            // y to the right, so the same x and y serve both directions.
            p_.translate(r.left(), r.bottom());
            p_.rotate(-90);
            p_.drawText(QPointF(x, y), s);
            p_.restore();
        } else {
            p_.drawText(QPointF(r.left() + x, r.top() + y), s);
        }
    }

private:
    QPainter& p_;
    double dpi_;
    Font last_;
    bool has_ = false;
    std::uint32_t color_ = 0;
};

// The page's pixel size already has its orientation applied, while QPageSize wants the portrait
// size and QPageLayout turns it. A landscape page of 297 by 210 mm is therefore swapped back to
// 210 by 297 first.
QPageLayout LayoutFor(const Page& page) {
    const double wmm = PxToMm(page.landscape ? page.sizePx.height() : page.sizePx.width());
    const double hmm = PxToMm(page.landscape ? page.sizePx.width() : page.sizePx.height());
    // Pixel sizes converted to millimetres may be off by a fraction, so anything within half a
    // millimetre counts as A4 and gets the named size. Other sizes are passed on exactly, without
    // matching to a standard one.
    QPageSize size = (std::abs(wmm - 210) < 0.5 && std::abs(hmm - 297) < 0.5)
                         ? QPageSize(QPageSize::A4)
                         : QPageSize(QSizeF(wmm, hmm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Escapes text for both the XMP packet and the HTML. Working one character at a time keeps the
// ampersands it adds from being escaped again.
std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            default: o += c;
        }
    }
    return o;
}

const std::string& DocumentTitleOf(const PreparedReport& r) {
    return r.DocumentTitle.empty() ? r.Title : r.DocumentTitle;
}

// The metadata packet repeats the title and creator also set on the writer. The values are escaped
// because a bare ampersand or angle bracket would make the XML malformed.
QByteArray Xmp(const PreparedReport& r) {
    std::string x =
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
        Escape(DocumentTitleOf(r)) + "</rdf:li></rdf:Alt></dc:title>"
        "<pdf:Keywords>" + Escape(r.Keywords) + "</pdf:Keywords>"
        "<pdf:Producer>" + Escape(r.Creator) + "</pdf:Producer>"
        "<xmp:CreatorTool>" + Escape(r.Creator) + "</xmp:CreatorTool>"
        "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
    return QByteArray::fromStdString(x);
}

void Status(const StatusFn& status, int n, int m) {
    if (status) status("Gerando página " + std::to_string(n) + " de " + std::to_string(m));
}

// Every page on its own sheet of its own size.
void PaintPages(QPainter& p, QPagedPaintDevice& device, const PreparedReport& report, double dpi,
                const StatusFn& status) {
    const int total = int(report.pages.size());
    for (int i = 0; i < total; ++i) {
        Status(status, i + 1, total);
        if (i > 0) {
            // The layout has to change before newPage, since it applies to the sheet that is
            // started next. The first sheet's layout is the caller's job, done before the painter
            // opens.
            device.setPageLayout(LayoutFor(report.pages[i]));
            device.newPage();
        }
        PaintPage(p, report.pages[i], dpi);
    }
    // Ending the painter here completes the document, so the last bytes have reached the device
    // when the caller goes on to close or read it.
    p.end();
}

// Qt ends a PDF with fresh zeroed buffers (a compressor per stream, a code
// point table per font): with the freed heap handed back to the system after
// each one, every page paid for those pages of memory again. The heap keeps
// what it freed instead, once for the program.
void KeepFreedHeap() {
#if defined(__GLIBC__)
    // The static initialiser runs once even when several threads arrive together. It asks for 16
    // MiB of extra room whenever the heap grows and holds back trimming until 256 MiB lie free at
    // its top.
    static const bool kept = [] {
        mallopt(M_TOP_PAD, 16 << 20);
        return mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1;
    }();
    (void)kept;
#endif
}

void WritePDFTo(const PreparedReport& report, QIODevice& device, const StatusFn& status) {
    // The check comes before the writer is created, as the layout below reads the first page.
    if (report.pages.empty()) throw std::runtime_error("Relatório sem páginas");
    KeepFreedHeap();
    QPdfWriter w(&device);
    // At 1200 dots per inch one page unit of 1/96 inch covers 12.5 device dots, which leaves
    // little rounding in text positions.
    constexpr int kRes = 1200;
    w.setResolution(kRes);
    w.setTitle(QString::fromStdString(DocumentTitleOf(report)));
    w.setCreator(QString::fromStdString(report.Creator));
    // Qt embeds this packet as given instead of generating its own.
    w.setDocumentXmpMetadata(Xmp(report));
    w.setPageLayout(LayoutFor(report.pages.front()));
    QPainter p(&w);
    PaintPages(p, w, report, kRes, status);
}

StatusPort* g_status = nullptr;
PreviewPort* g_port = nullptr;

}  // namespace

void SetStatusPort(StatusPort* port) { g_status = port; }

// The label and the timer that hides it. The timer is declared last and so destroyed first, and
// cannot fire at a label that is gone.
struct StatusWindow::Window {
    QLabel label;
    QTimer idle;
    Window() {
        label.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        label.setAlignment(Qt::AlignCenter);
        label.setMinimumSize(260, 60);
        label.setFrameStyle(QFrame::Box);
        idle.setSingleShot(true);
        idle.setInterval(800);
        QObject::connect(&idle, &QTimer::timeout, &label, &QWidget::hide);
    }
};

StatusWindow::StatusWindow() : window_(std::make_unique<Window>()) {}
// Defined here because unique_ptr needs the complete Window type to delete it.
StatusWindow::~StatusWindow() = default;

void StatusWindow::Status(const std::string& text) {
    window_->label.setText(QString::fromStdString(text));
    window_->label.show();
    window_->label.raise();
    // Starting a running timer restarts it, so the window hides 800 ms after the last text and
    // stays up while texts keep coming.
    window_->idle.start();
    // Pages are written on the GUI thread: let the window paint.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string StatusWindow::Shown() const {
    return window_->label.isVisible() ? window_->label.text().toStdString() : std::string();
}

StatusFn ProgressTo(bool showProgress) {
    if (!showProgress) return {};
    // The port is looked up when a text arrives, not when the function is made, so replacing or
    // clearing it takes effect during a run.
    return [](const std::string& text) {
        if (g_status) g_status->Status(text);
    };
}

PrintOptions PrintOptionsOf(const Report& report) {
    return {report.PrinterName, report.Copies, report.Duplex};
}

// The order of the loops is the stacking order: boxes lie at the bottom, then images, lines, bars
// and texts, so a filled background never covers a caption. Save and restore keep the scale from
// adding up from page to page.
void PaintPage(QPainter& p, const Page& page, double dpi) {
    p.save();
    p.scale(dpi / kDpi, dpi / kDpi);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& b : page.boxes) {
        if (b.filled) p.fillRect(b.rect, ToColor(b.fill));
        // A pen of 0 means no outline. It has to be skipped, because Qt draws a pen of width 0 as
        // a line one device pixel wide.
        if (b.pen > 0) {
            p.setPen(QPen(ToColor(b.penColor), b.pen));
            p.setBrush(Qt::NoBrush);
            p.drawRect(b.rect);
        }
    }
    for (const auto& im : page.images) {
        QRectF target = im.rect;
        // The picture is fitted inside its rectangle: 200 by 100 in a square of 100 becomes 100 by
        // 50, moved down by 25 when centred and otherwise kept at the top left.
        if (im.keepAspect) {
            QSizeF s = QSizeF(im.image->size()).scaled(im.rect.size(), Qt::KeepAspectRatio);
            double dx = im.center ? (im.rect.width() - s.width()) / 2 : 0;
            double dy = im.center ? (im.rect.height() - s.height()) / 2 : 0;
            target = QRectF(im.rect.left() + dx, im.rect.top() + dy, s.width(), s.height());
        }
        p.drawImage(target, *im.image);
    }
    for (const auto& l : page.lines) {
        QPen pen(ToColor(l.color), l.pen);
        if (l.dotted) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    for (const auto& b : page.bars)
        for (const auto& r : b.bars) p.fillRect(r, Qt::black);
    // Made anew for each page, since the restore below puts back the painter's old font and pen
    // and a remembered one would no longer be true.
    TextPainter text(p, dpi);
    for (const auto& t : page.texts) text.Draw(t.rect, t.text, t.font, t.align, t.layout, t.angle);
    for (const auto& f : page.fields) {
        // Page numbers are resolved while painting, because the count is known only after the
        // whole run is laid out.
        int v = f.kind == PageFieldKind::PageNumber ? page.number : page.count;
        text.Draw(f.rect, f.prefix + std::to_string(v), f.font, f.align, Layout::Top, 0);
    }
    p.restore();
}

namespace {

// The PDF's bytes into the file that takes its name only whole, gathered
// first: the writer hands over a few bytes at a time.
class ReplacingDevice : public QIODevice {
public:
    explicit ReplacingDevice(ReplacingFile& file) : file_(file) { pending_.reserve(kChunk); }
    // The remainder below 64 KiB is still in memory at this point, so the device must be closed
    // before the file is committed.
    void close() override {
        Flush();
        QIODevice::close();
    }

protected:
    // The device is for writing, and -1 is QIODevice's answer for a failed read.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        pending_.append(data, size_t(len));
        if (pending_.size() >= kChunk) Flush();
        return len;
    }

private:
    static constexpr size_t kChunk = size_t{1} << 16;
    void Flush() {
        if (pending_.empty()) return;
        file_.Write(pending_);
        pending_.clear();
    }
    ReplacingFile& file_;
    std::string pending_;
};

}  // namespace

void SavePDF(const PreparedReport& report, const std::string& fileName, const StatusFn& status) {
    // The optional lets creation have its own try block, and so its own message, while the file
    // lives on for the writing below.
    std::optional<ReplacingFile> file;
    try {
        file.emplace(fileName);
    } catch (const FileError&) {
        throw std::runtime_error("Erro ao gerar PDF. Arquivo: " + fileName + " não pode ser criado");
    }
    ReplacingDevice device(*file);
    device.open(QIODevice::WriteOnly);
    try {
        // The order matters: painting fills the device, closing hands over its last chunk, and
        // Commit then gives the file its name. An exception on the way skips Commit.
        WritePDFTo(report, device, status);
        device.close();
        file->Commit();
    } catch (const FileError&) {
        throw std::runtime_error("Erro ao gerar PDF. Arquivo: " + fileName + " não pode ser gravado");
    }
}

void WritePDF(const PreparedReport& report, std::ostream& out, const StatusFn& status) {
    QByteArray bytes;
    // A first guess at the size to save reallocations, 64 KiB plus 16 KiB a page: ten pages
    // reserve 224 KiB. The array still grows when that is too little.
    bytes.reserve(int(64 * 1024 + report.pages.size() * 16 * 1024));
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    WritePDFTo(report, buf, status);
    out.write(buf.data().constData(), buf.data().size());
}

void Print(const PreparedReport& report, const PrintOptions& options, const StatusFn& status) {
    QPrinterInfo info = options.PrinterName.empty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(QString::fromStdString(options.PrinterName));
    if (info.isNull()) throw std::runtime_error("Impressora não encontrada: " + options.PrinterName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(report.Title));
    // Zero or negative copies count as one.
    printer.setCopyCount(std::max(1, options.Copies));
    printer.setDuplex(options.Duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    // Full page puts the origin at the corner of the paper, not of the printable area. The margins
    // are already part of the page coordinates and would otherwise be added twice.
    printer.setFullPage(true);
    if (!report.pages.empty()) printer.setPageLayout(LayoutFor(report.pages.front()));
    QPainter p;
    if (!p.begin(&printer)) throw std::runtime_error("Impressora não encontrada: " + options.PrinterName);
    PaintPages(p, printer, report, printer.resolution(), status);
}

// Texts and page fields become blocks at their page positions in pixels; boxes, images, lines and
// bars are not written.
std::string ToHTML(const PreparedReport& report) {
    std::string h = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escape(report.Title) +
                    "</title></head><body>\n";
    char buf[160];
    for (const Page& p : report.pages) {
        std::snprintf(buf, sizeof buf, "<div style=\"position:relative;width:%.0fpx;height:%.0fpx;border:1px solid #ccc\">\n",
                      p.sizePx.width(), p.sizePx.height());
        h += buf;
        // Serves texts and fields alike, and gives justified text left alignment.
        auto text = [&](const QRectF& r, const std::string& s, const Font& f, Align a) {
            std::snprintf(buf, sizeof buf,
                          "<div style=\"position:absolute;left:%.0fpx;top:%.0fpx;width:%.0fpx;font:%s%.1fpt '%s';text-align:%s;white-space:nowrap\">",
                          r.left(), r.top(), r.width(), f.Bold ? "bold " : "", f.Size, f.Name.c_str(),
                          a == Align::Right ? "right" : a == Align::Center ? "center" : "left");
            h += buf + Escape(s) + "</div>\n";
        };
        for (const auto& t : p.texts) text(t.rect, t.text, t.font, t.align);
        for (const auto& f : p.fields)
            text(f.rect, f.prefix + std::to_string(f.kind == PageFieldKind::PageNumber ? p.number : p.count), f.font, f.align);
        h += "</div>\n";
    }
    return h + "</body></html>\n";
}

// --- preview --------------------------------------------------------------------------

void SetPreviewPort(PreviewPort* port) { g_port = port; }

bool SaveFromPreview(PreviewSession& s) {
    PreviewEvents* events = PreviewEventsPort.Get();
    // BeforeSave runs ahead of the picker so that it can put a proposed name into SaveFileName,
    // which is read just below.
    if (events) events->BeforeSave(s);
    ui::FileRequest req;
    req.title = "Salvar como";
    req.initialDir = s.SaveFileName;
    req.filter = "Documento PDF (*.pdf)";
    req.save = true;
    std::string file = ui::Dialogs().PickFile(req);
    if (file.empty()) return false;
    // A name typed without an extension gets one: "nota" becomes "nota.pdf", while "nota.txt"
    // stays as typed.
    if (QFileInfo(QString::fromStdString(file)).suffix().isEmpty()) file += ".pdf";
    s.SaveFileName = file;
    // If saving throws, AfterSave is not called, so its handler can count on the file being there.
    SavePDF(s.Pages, file);
    if (events) events->AfterSave(s);
    return true;
}

void SendFromPreview(PreviewSession& s) {
    if (PreviewEvents* events = PreviewEventsPort.Get()) events->OnSend(s);
}

void Preview(PreparedReport& pages) {
    if (g_port) {
        g_port->Show(pages);
        return;
    }
    // a form of ours: a page at screen size is fitted to a laptop's screen, frame included
    ui::Form dlg;
    dlg.EnterAsTab = false;
    dlg.setWindowTitle(QString::fromStdString(pages.Title.empty() ? "Visualização" : pages.Title));
    dlg.setWindowFlags(dlg.windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    auto* layout = new QVBoxLayout(&dlg);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Imprimir"));
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    auto* send = new QPushButton(QStringLiteral("Enviar"));
    // IsSet is tested first, so CanSend is asked only when a handler exists.
    send->setVisible(PreviewEventsPort.IsSet() && PreviewEventsPort->CanSend());
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addWidget(send);
    buttons->addStretch();
    layout->addLayout(buttons);
    QPrinter screen(QPrinter::ScreenResolution);
    if (!pages.pages.empty()) screen.setPageLayout(LayoutFor(pages.pages.front()));
    auto* view = new QPrintPreviewWidget(&screen);
    layout->addWidget(view);
    // The widget asks for its pages through this signal whenever it builds the preview, so the
    // same painting code serves screen and paper. No progress is reported here.
    QObject::connect(view, &QPrintPreviewWidget::paintRequested, [&pages](QPrinter* printer) {
        QPainter p(printer);
        PaintPages(p, *printer, pages, printer->resolution(), {});
    });
    // The button handlers hold references to this session and to the other locals, which is sound
    // because exec does not return until the dialog ends.
    PreviewSession session{pages, {}};
    QObject::connect(print, &QPushButton::clicked, [&] {
        // This printer serves the dialog; the chosen name and copy count go to Print, which sets
        // up its own.
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog pd(&printer, &dlg);
        if (pd.exec() != QDialog::Accepted) return;
        PrintOptions o;
        o.PrinterName = printer.printerName().toStdString();
        o.Copies = printer.copyCount();
        Print(pages, o);
    });
    QObject::connect(save, &QPushButton::clicked, [&] { SaveFromPreview(session); });
    QObject::connect(send, &QPushButton::clicked, [&] { SendFromPreview(session); });
    dlg.OnKeyDown = [&dlg](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape) return;
        key = 0;
        dlg.Close();
    };
    dlg.resize(900, 1000);
    dlg.exec();
}

}  // namespace qk::report
