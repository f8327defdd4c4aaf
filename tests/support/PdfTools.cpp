#include "PdfTools.h"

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

std::string PdfInfo(const std::filesystem::path& pdf, bool meta) {
    return Output(std::string("pdfinfo ") + (meta ? "-meta " : "") + Quote(pdf));
}

std::filesystem::path PdfPagePng(const std::filesystem::path& pdf, int page, int dpi) {
    std::filesystem::path base = pdf;
    base.replace_extension();
    std::string root = base.string() + "-p" + std::to_string(page) + "-" + std::to_string(dpi);
    Output("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
               std::to_string(page) + " " + Quote(pdf) + " " + Quote(root));
    return root + ".png";
}

std::vector<std::string> PdfBarcodes(const std::filesystem::path& pdf, int page, int dpi) {
    return ImageBarcodes(PdfPagePng(pdf, page, dpi));
}

std::vector<std::string> ImageBarcodes(const std::filesystem::path& image) {
    std::istringstream in(Output("zbarimg -q " + Quote(image)));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace qk::test
