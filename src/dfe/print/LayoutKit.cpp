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
