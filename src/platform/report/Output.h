#pragma once
// Painting prepared pages: PDF (file or stream), printer, HTML and the
// modal preview with its print, save and send buttons.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/report/Report.h"
#include "platform/text/Port.h"

class QPainter;

namespace qk::report {

// Receives "Gerando página n de m" while pages are written.
using StatusFn = std::function<void(const std::string&)>;

// Where "Gerando página n de m" goes when a report shows its progress; set
// once by the program (none: nowhere).
class StatusPort {
public:
    virtual ~StatusPort() = default;
    virtual void Status(const std::string& text) = 0;
};
void SetStatusPort(StatusPort* port);

// The program's status window: a small window on top with the last text,
// gone shortly after the texts stop.
class StatusWindow : public StatusPort {
public:
    StatusWindow();
    ~StatusWindow() override;
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;
    void Status(const std::string& text) override;
    // What it shows, empty while hidden.
    std::string Shown() const;

private:
    struct Window;
    std::unique_ptr<Window> window_;
};
// A status function for a run: the port when showProgress, else none.
StatusFn ProgressTo(bool showProgress);

// The PDF export of a run: its file and whether it shows progress.
struct PDFFilter {
    std::string FileName;
    bool ShowProgress = false;
};

// Paints a page on a painter whose device has deviceDpi dots per inch.
void PaintPage(QPainter& painter, const Page& page, double deviceDpi);

// The PDF goes to a temporary file that replaces fileName only when whole.
void SavePDF(const PreparedReport& report, const std::string& fileName, const StatusFn& status = {});
void WritePDF(const PreparedReport& report, std::ostream& out, const StatusFn& status = {});

struct PrintOptions {
    std::string PrinterName;  // empty: the default printer
    int Copies = 1;
    bool Duplex = false;
};
// The report's own printer settings.
PrintOptions PrintOptionsOf(const Report& report);
// Raises "Impressora não encontrada: " + name for an unknown printer.
void Print(const PreparedReport& report, const PrintOptions& options, const StatusFn& status = {});

// One absolutely positioned block per page.
std::string ToHTML(const PreparedReport& report);

// --- preview -------------------------------------------------------------------

// What the preview's buttons work on.
struct PreviewSession {
    PreparedReport& Pages;
    std::string SaveFileName;  // proposed by BeforeSave, the chosen file afterwards
};

// The program's answers to the preview's send and save buttons, set once by
// the shell. While it is unset, or cannot send, the send button is hidden.
class PreviewEvents {
public:
    virtual ~PreviewEvents() = default;
    virtual bool CanSend() const = 0;
    virtual void OnSend(PreviewSession& session) = 0;
    virtual void BeforeSave(PreviewSession& session) = 0;
    virtual void AfterSave(PreviewSession& session) = 0;
};
inline Port<PreviewEvents> PreviewEventsPort{"PreviewEvents"};

// Shows the pages; tests set one that takes the pages instead of a window.
class PreviewPort {
public:
    virtual ~PreviewPort() = default;
    virtual void Show(PreparedReport& pages) = 0;
};
void SetPreviewPort(PreviewPort* port);  // nullptr: the window

// Modal preview of the pages.
void Preview(PreparedReport& pages);
// The preview's save button: BeforeSave, the file picker, the PDF, AfterSave.
// False when the user gave up.
bool SaveFromPreview(PreviewSession& session);
// The preview's send button.
void SendFromPreview(PreviewSession& session);

}  // namespace qk::report
