/*
 * Carries a printer component's settings onto a report and runs it to a preview, a printer, a PDF
 * file or a stream; the other functions place a logo and fit text to a width. Each of the three
 * output paths applies the printer settings before it calls Prepare. Margins are not part of that
 * step, so a form calls ApplyMargins itself. The class holds no state: results go into the objects
 * passed in or come back as return values.
 */
#include "dfe/print/DFeReportFortes.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <QCoreApplication>

#include "platform/text/Strings.h"

namespace qk {

void TDFeReportFortes::ApplyPrinterSettings(report::Report& r, const TQkDFeReport& p) {
    r.ShowProgress = p.MostraStatus;
    // A preview suppresses the print dialog even when MostraSetup is on.
    r.PrintDialog = p.MostraSetup && !p.MostraPreview;
    // With zero or fewer copies the report keeps its own printer name, duplex setting and copy
    // count; only the two flags above are taken over.
    if (p.NumCopias() <= 0) return;
    if (!p.Impressora.empty() && p.Impressora != r.PrinterName) r.PrinterName = p.Impressora;
    r.Duplex = false;
    if (r.Copies != p.NumCopias()) r.Copies = p.NumCopias();
}

void TDFeReportFortes::ApplyMargins(report::Report& r, const TQkDFeReport& p) {
    r.TopMargin = p.MargemSuperior;
    r.BottomMargin = p.MargemInferior;
    r.LeftMargin = p.MargemEsquerda;
    r.RightMargin = p.MargemDireita;
}

void TDFeReportFortes::PreviewOrPrint(report::Report& r, const TQkDFeReport& p, const std::string& title) {
    ApplyPrinterSettings(r, p);
    report::PreparedReport pages = r.Prepare();
    if (!title.empty()) pages.Title = title;
    if (p.MostraPreview) report::Preview(pages);
    else report::Print(pages, report::PrintOptionsOf(r), report::ProgressTo(r.ShowProgress));
}

void TDFeReportFortes::SaveReportPDF(report::Report& r, report::PDFFilter& f, const TQkDFeReport& p,
                                     const std::string& fileName) {
    ApplyPrinterSettings(r, p);
    PreparePDFFilter(f, p, fileName);
    report::SavePDF(r.Prepare(), f.FileName, report::ProgressTo(f.ShowProgress));
}

void TDFeReportFortes::WriteReportPDF(report::Report& r, report::PDFFilter& f, const TQkDFeReport& p,
                                      std::ostream& out) {
    ApplyPrinterSettings(r, p);
    // The stream path skips PreparePDFFilter, which insists on a file name, so the progress flag
    // is copied here.
    f.ShowProgress = p.MostraStatus;
    report::WritePDF(r.Prepare(), out, report::ProgressTo(f.ShowProgress));
}

void TDFeReportFortes::PreparePDFFilter(report::PDFFilter& filter, const TQkDFeReport& p, const std::string& fileName) {
    std::string name = Trim(fileName);
    if (name.empty()) throw std::runtime_error("Erro ao gerar PDF. Arquivo não informado");
    std::filesystem::path path(name);
    // A bare name such as "nota.pdf" lands in the application's directory, or in the current one
    // when no QCoreApplication exists to ask.
    if (!path.has_parent_path()) {
        std::string dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString()
                                                       : std::filesystem::current_path().string();
        path = std::filesystem::path(dir) / path;
    } else {
        std::error_code ec;
        const auto folder = path.parent_path();
        if (!std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec || !std::filesystem::is_directory(folder))
                throw std::runtime_error("Erro ao gerar PDF. Diretório: " + folder.string() + " não pode ser criado");
        }
    }
    filter.ShowProgress = p.MostraStatus;
    filter.FileName = path.string();
}

bool TDFeReportFortes::LoadLogo(report::Image& image, const std::string& logo) {
    image.Clear();
    if (Trim(logo).empty()) return false;
    std::error_code ec;
    // Text of 4096 bytes or more is taken as image data without asking the file system; shorter
    // text that names no regular file is tried as data too.
    if (logo.size() < 4096 && std::filesystem::is_regular_file(logo, ec)) return image.LoadFromFile(logo);
    return image.LoadFromData(logo);
}

void TDFeReportFortes::ApplyLogoExpansion(report::Image& image, const TExpandeLogoMarcaConfig& c) {
    image.Scaled = c.Dimensionar;
    image.Stretch = c.Esticar;
    // Four values below 1 mean no placement was configured, and the layout's own bounds stay. A
    // single value of 1 or more applies all four.
    if (c.Altura < 1 && c.Esquerda < 1 && c.Topo < 1 && c.Largura < 1) return;
    image.Top = c.Topo;
    image.Left = c.Esquerda;
    image.Height = c.Altura;
    image.Width = c.Largura;
}

void TDFeReportFortes::ShrinkFontToFit(report::Memo& memo, int minimumSize) {
    report::Font f = memo.font;
    const double minimum = std::max(1, minimumSize);
    // Line breaks are dropped, so the whole text is measured as one line.
    const std::string whole = Replace(Replace(memo.Text, "\r\n", ""), "\n", "");
    while (f.Size > minimum) {
        if (report::TextWidth(f, whole) <= memo.Width) break;
        f.Size -= 1;
    }
    memo.font.Size = f.Size;
}

int TDFeReportFortes::FirstLengthReaching(int from, int limit, const std::function<bool(int)>& reached) {
    // Measuring is what costs: doubling steps, then halving, instead of one
    // character at a time.
    auto done = [&](int n) { return n >= limit || reached(n); };
    // short_ trails one tested length behind wide until wide succeeds. From 10 with the width
    // reached at 15, the lengths 10, 11, 13 and 17 are tried, then 15 and 14 between 13 and 17,
    // and 15 is returned.
    int short_ = from - 1, wide = from;
    for (int step = 1; !done(wide); step *= 2) {
        short_ = wide;
        wide = std::min(limit, wide + step);
    }
    while (wide - short_ > 1) {
        const int mid = short_ + (wide - short_) / 2;
        (done(mid) ? wide : short_) = mid;
    }
    return wide;
}

std::string TDFeReportFortes::SpreadTextToWidth(const std::string& text, double width, const report::Font& font) {
    // The search gives the first length that reaches the width, so one less is the longest that
    // stays narrower.
    const int wide = FirstLengthReaching(Utf8Length(text), 4096, [&](int n) {
        return report::TextWidth(font, JustifyColumns(text, n)) >= width;
    });
    // a text already too wide goes whole, its columns one blank apart, for the memo to wrap
    return JustifyColumns(text, std::max(Utf8Length(text), wide - 1));
}

}  // namespace qk
