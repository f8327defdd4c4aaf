#include "PdfTools.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace qk::test {

std::string Quote(const std::filesystem::path& p) {
    std::string s = "'";
    for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
    return out;
}

std::string PdfText(const std::filesystem::path& pdf) {
    return RunCommand("pdftotext -layout " + Quote(pdf) + " - 2>/dev/null");
}

std::string PdfInfo(const std::filesystem::path& pdf, bool meta) {
    return RunCommand(std::string("pdfinfo ") + (meta ? "-meta " : "") + Quote(pdf) + " 2>/dev/null");
}

std::filesystem::path PdfPagePng(const std::filesystem::path& pdf, int page, int dpi) {
    std::filesystem::path base = pdf;
    base.replace_extension();
    std::string root = base.string() + "-p" + std::to_string(page) + "-" + std::to_string(dpi);
    RunCommand("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
               std::to_string(page) + " " + Quote(pdf) + " " + Quote(root) + " 2>/dev/null");
    return root + ".png";
}

std::vector<std::string> PdfBarcodes(const std::filesystem::path& pdf, int page, int dpi) {
    auto png = PdfPagePng(pdf, page, dpi);
    std::istringstream in(RunCommand("zbarimg -q " + Quote(png) + " 2>/dev/null"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace qk::test
