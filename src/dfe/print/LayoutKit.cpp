/*
 * Creates the labels, frames and rules of the print layouts and formats the values shown in them.
 * Captions and values are both placed through Lbl; Cell joins a rule, a caption and a value, and
 * Grid stacks rows of cells in a framed title band. Helper controls take their names from the
 * value or band they belong to, by adding a suffix, so those base names must differ within a
 * report if lookups by name are to work.
 */
#include "dfe/print/LayoutKit.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk::layout {

report::Font F(double size, bool bold, const char* name) {
    report::Font f;
    f.Name = name;
    f.Size = size;
    f.Bold = bold;
    return f;
}

report::Label& Lbl(report::Band& b, const std::string& name, double l, double t, double w, double h,
                   const std::string& caption, const report::Font& f, report::Align a, int tag) {
    report::Label& x = b.Add<report::Label>(name);
    x.SetBounds(l, t, w, h);
    x.font = f;
    x.align = a;
    x.Tag = tag;
    x.Caption = caption;
    return x;
}

report::Label& Cap(report::Band& b, const std::string& name, double l, double t, double w,
                   const std::string& caption) {
    return Lbl(b, name, l + 2, t + 1, w - 4, 8, caption, F(5.5), report::Align::Left, 10);
}

report::Label& Val(report::Band& b, const std::string& name, double l, double t, double w, double h,
                   report::Align a) {
    const double vh = 12;
    // The value ends 1 above the row's bottom: with t = 12 and h = 26 it starts at 25 and ends at
    // 37.
    report::Label& v = Lbl(b, name, l + 2, t + h - vh - 1, w - 4, vh, "", F(8), a, 703);
    // A long value stays in its cell, in lines below the caption if need be.
    v.MinFontSize = 5;
    // The caption takes the top of the row, so a row of 26 leaves 16 for the lines of a long
    // value.
    v.FitHeight = h - 10;
    return v;
}

report::Frame& Box(report::Band& b, const std::string& name, double l, double t, double w, double h) {
    report::Frame& f = b.Add<report::Frame>(name);
    f.SetBounds(l, t, w, h);
    return f;
}

report::Line& VL(report::Band& b, const std::string& name, double x, double t, double h) {
    report::Line& l = b.Add<report::Line>(name);
    l.SetBounds(x, t, 0, h);
    return l;
}

report::Line& HL(report::Band& b, const std::string& name, double x, double t, double w) {
    report::Line& l = b.Add<report::Line>(name);
    l.SetBounds(x, t, w, 0);
    return l;
}

void Cell(report::Band& b, const std::string& value, const std::string& caption, double l, double r, double t,
          double h) {
    // A cell at l = 0 starts on the frame's own left edge and needs no rule.
    if (l > 0) VL(b, value + "Div", l, t, h);
    Cap(b, value + "Caption", l, t, r - l, caption);
    Val(b, value, l, t, r - l, h).Tag = 70;
}

report::Band& Grid(report::Report& r, const std::string& name, const std::string& title,
                   std::initializer_list<std::initializer_list<GridCell>> rows, double width) {
    const double h = 26;
    // Three rows give 14 + 78 + 4 = 96; the frame runs from 12 to 90, which leaves 6 free below
    // it.
    report::Band& b = r.AddBand(report::BandType::Title, name, 14 + double(rows.size()) * h + 4);
    Lbl(b, name + "Titulo", 0, 2, width, 10, title, F(7, true), report::Align::Left, 30);
    Box(b, name + "Quadro", 0, 12, width, double(rows.size()) * h);
    int i = 0;
    for (const auto& row : rows) {
        const double top = 12 + i * h;
        if (i > 0) HL(b, name + "Linha" + std::to_string(i), 0, top, width);
        for (const GridCell& c : row) Cell(b, c.value, c.caption, c.left, c.right, top, h);
        ++i;
    }
    return b;
}

// An int loses leading zeros, so 1234567 is padded to "01234567" before the mask is applied.
std::string Cep(int cep) { return cep > 0 ? FormatCEP(PadLeft(std::to_string(cep), 8, '0')) : std::string(); }

std::string M(Money v) { return FormatFloat(",0.00", v); }
std::string M(double v) { return FormatFloat(",0.00", v); }
std::string D(const DateTime& d) { return FormatDateTime("dd/mm/yyyy", d); }
std::string DT(const DateTime& d) { return FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

std::string Doc(const std::string& document, bool hidden) {
    // This test comes before the digits are extracted, because a CNPJ with letters would lose them
    // there and no longer count 14 characters.
    if (CnpjCharacters(document).size() == 14) return FormatCNPJ(document, hidden);
    const std::string digits = OnlyDigits(document);
    if (digits.empty()) return Trim(document);
    return digits.size() == 14 ? FormatCNPJ(digits, hidden) : FormatCPF(digits, hidden);
}

}  // namespace qk::layout
