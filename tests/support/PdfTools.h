#pragma once
// The outside judges of printed documents: poppler's pdftotext, pdfinfo and
// pdftoppm, and zbarimg for barcodes, run on files the tests wrote.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace qk::test {

// `pdftotext -layout` of the whole file (pages separated by form feeds).
std::string PdfText(const std::filesystem::path& pdf);
// `pdftotext -raw`: the words in the order drawn, a mark over other text whole.
std::string PdfRawText(const std::filesystem::path& pdf);
// `pdfinfo` output (with -meta when meta is set).
std::string PdfInfo(const std::filesystem::path& pdf, bool meta = false);
// The symbols zbarimg reads on page `page` rendered at dpi ("CODE-128:..." lines).
std::vector<std::string> PdfBarcodes(const std::filesystem::path& pdf, int page = 1, int dpi = 300);
// The symbols zbarimg reads in an image file (PNG, PBM...).
std::vector<std::string> ImageBarcodes(const std::filesystem::path& image);
// A word as `pdftotext -bbox` places it: page from 1, box in points from the
// page's top left.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf);
// Page `page` rendered to a PNG at dpi; returns its path beside the PDF.
std::filesystem::path PdfPagePng(const std::filesystem::path& pdf, int page, int dpi);

// Where the symbols of a page stand: the band from `top` to `bottom`, as
// fractions of the page's height from its top.
struct PageBand {
    double top = 0, bottom = 1;
};

// The first page of each PDF put in one file (in `dir`), its text read, and
// the band of its pages rasterised and read in one zbarimg pass: a table
// of documents judged at the cost of one. The pages are of one size.
struct FirstPages {
    std::vector<std::string> texts;      // each first page's `pdftotext -layout`, in the order given
    std::multiset<std::string> symbols;  // every symbol read on them ("I2/5:..." lines)
};
FirstPages ReadFirstPages(const std::vector<std::filesystem::path>& pdfs, const std::filesystem::path& dir,
                          int dpi = 150, PageBand band = {});

}  // namespace qk::test
