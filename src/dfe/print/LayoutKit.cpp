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
    return Lbl(b, name, l + 2, t + h - vh - 1, w - 4, vh, "", F(8), a, 703);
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

std::string M(Money v) { return FormatFloat(",0.00", v); }
std::string M(double v) { return FormatFloat(",0.00", v); }
std::string D(const DateTime& d) { return FormatDateTime("dd/mm/yyyy", d); }
std::string DT(const DateTime& d) { return FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

std::string Doc(const std::string& document, bool hidden) {
    const std::string digits = OnlyDigits(document);
    if (digits.empty()) return Trim(document);
    return digits.size() == 14 ? FormatCNPJ(digits, hidden) : FormatCPF(digits, hidden);
}

}  // namespace qk::layout
