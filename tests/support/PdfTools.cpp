/*
 * Builds shell commands for the PDF and barcode tools and turns what they print into strings,
 * words and symbols. Rendering functions leave their image beside the PDF or in the given folder,
 * and the barcode readers then run on it. Exit codes are not looked at, so a tool that fails shows
 * up as empty or short results.
 */
#include "PdfTools.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include "support/TestCertificates.h"

namespace qk::test {

namespace {

std::string Quote(const std::filesystem::path& p) { return Shell(p.string()); }
// Standard output only: the tools' warnings go elsewhere.
std::string Output(const std::string& command) { return RunCommand("{ " + command + "; } 2>/dev/null | cat").output; }

}  // namespace

std::string PdfText(const std::filesystem::path& pdf) {
    return Output("pdftotext -layout " + Quote(pdf) + " -");
}

std::string PdfRawText(const std::filesystem::path& pdf) {
    return Output("pdftotext -raw " + Quote(pdf) + " -");
}

std::string PdfInfo(const std::filesystem::path& pdf, bool meta) {
    return Output(std::string("pdfinfo ") + (meta ? "-meta " : "") + Quote(pdf));
}

namespace {

// The 2 skips the `="` after the name, and from_chars stops at the closing quote: `xMin="56.8"`
// gives 56.8 in any locale. A missing attribute gives 0.
double Attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(name + "=\"");
    double v = 0;
    if (at != std::string::npos) std::from_chars(tag.data() + at + name.size() + 2, tag.data() + tag.size(), v);
    return v;
}

std::string Unescape(std::string s) {
    // `&amp;` must come last: `&amp;lt;` then ends as the text `&lt;`, where an earlier turn would
    // make it `<`. Searching on from p + 1 keeps a replaced character from being read again.
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1)) s.replace(p, std::string(from).size(), to);
    return s;
}

}  // namespace

std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
    const std::string xml = Output("pdftotext -bbox " + Quote(pdf) + " -");
    std::vector<PdfWord> out;
    int page = 0;
    // Goes from tag to tag, counting pages as they open, so each word gets the number of the page
    // around it. A word cut off at the end of the output stops the walk and the words before it
    // are kept.
    for (std::size_t p = xml.find('<'); p != std::string::npos; p = xml.find('<', p + 1)) {
        if (xml.compare(p, 6, "<page ") == 0) {
            ++page;
        } else if (xml.compare(p, 6, "<word ") == 0) {
            const std::size_t close = xml.find('>', p), end = xml.find("</word>", p);
            if (close == std::string::npos || end == std::string::npos) break;
            const std::string tag = xml.substr(p, close - p);
            out.push_back({page, Attribute(tag, "xMin"), Attribute(tag, "yMin"), Attribute(tag, "xMax"),
                           Attribute(tag, "yMax"), Unescape(xml.substr(close + 1, end - close - 1))});
            p = end;
        }
    }
    return out;
}

std::filesystem::path PdfPagePng(const std::filesystem::path& pdf, int page, int dpi) {
    std::filesystem::path base = pdf;
    base.replace_extension();
    // Page and dpi are in the name so that different renderings of one PDF don't overwrite each
    // other: page 2 of nota.pdf at 150 dpi becomes nota-p2-150.png. With -singlefile pdftoppm adds
    // no page number of its own.
    std::string root = base.string() + "-p" + std::to_string(page) + "-" + std::to_string(dpi);
    Output("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
               std::to_string(page) + " " + Quote(pdf) + " " + Quote(root));
    return root + ".png";
}

std::vector<std::string> PdfBarcodes(const std::filesystem::path& pdf, int page, int dpi) {
    // an uncompressed TIFF: PNG's compression costs pdftoppm and zbarimg most of their time
    std::filesystem::path base = pdf;
    base.replace_extension();
    const std::string root = base.string() + "-p" + std::to_string(page) + "-" + std::to_string(dpi);
    Output("pdftoppm -tiff -gray -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
           std::to_string(page) + " " + Quote(pdf) + " " + Quote(root));
    return ImageBarcodes(root + ".tif");
}

std::vector<std::string> ImageBarcodes(const std::filesystem::path& image) {
    std::istringstream in(Output("zbarimg -q " + Quote(image)));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

FirstPages ReadFirstPages(const std::vector<std::filesystem::path>& pdfs, const std::filesystem::path& dir, int dpi,
                          PageBand band) {
    FirstPages out;
    // Without documents there would be nothing to hand to pdfunite.
    if (pdfs.empty()) return out;
    std::string pages;
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        const auto page = dir / ("primeira-" + std::to_string(i + 1) + ".pdf");
        Output("pdfseparate -f 1 -l 1 " + Quote(pdfs[i]) + " " + Quote(page));
        // Kept in the order given, which is what ties each text below to its PDF.
        pages += " " + Quote(page);
    }
    const auto all = dir / "primeiras.pdf";
    Output("pdfunite" + pages + " " + Quote(all));
    std::string text = PdfText(all);
    // Each page's text ends in a form feed, so two pages read as "A\fB\f". Stopping at the number
    // of PDFs leaves out the empty piece after the last one.
    for (std::size_t p = 0; out.texts.size() < pdfs.size();) {
        const std::size_t end = text.find('\f', p);
        out.texts.push_back(text.substr(p, end == std::string::npos ? std::string::npos : end - p));
        if (end == std::string::npos) break;
        p = end + 1;
    }
    // Fills up with empty texts if pages are missing, so every PDF's index is valid.
    out.texts.resize(pdfs.size());
    // the band in pixels, from the page's size in points ("Page size:       595 x 842 pts")
    const std::string info = PdfInfo(all);
    double width = 0, height = 0;
    if (const std::size_t at = info.find("Page size:"); at != std::string::npos)
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height);
    // A point is 1/72 inch, so a height of 842 points at 150 dpi is 1754 pixels, the fraction cut
    // off.
    const auto px = [&](double points) { return std::to_string(static_cast<long>(points * dpi / 72.0)); };
    const auto root = dir / "primeiras";
    Output("pdftoppm -r " + std::to_string(dpi) + " -gray -tiff -x 0 -y " + px(height * band.top) + " -W " +
           px(width) + " -H " + px(height * (band.bottom - band.top)) + " " + Quote(all) + " " + Quote(root));
    // The pattern stays outside the quotes so that the shell expands it to the numbered page
    // images. It takes whatever matches in `dir`, so images left there by an earlier call would be
    // read too.
    std::istringstream in(Output("zbarimg -q " + Quote(root) + "-*.tif"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.symbols.insert(line);
    return out;
}

}  // namespace qk::test
