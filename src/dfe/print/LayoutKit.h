#pragma once
// What the DANFE layouts share to declare their controls and format their
// values.

#include <cstdint>
#include <string>

#include "platform/report/Report.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::layout {

// The band width of the A4 portrait layouts.
inline constexpr double kPortraitWidth = 742;
// The colours the layouts share: the warning marks, the shaded cells and the
// light panels.
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kGrey = 0x808080;
inline constexpr std::uint32_t kLightGrey = 0xD0D0D0;

report::Font F(double size, bool bold = false, const char* name = "Arial");
report::Label& Lbl(report::Band& b, const std::string& name, double l, double t, double w, double h,
                   const std::string& caption, const report::Font& f, report::Align a = report::Align::Left,
                   int tag = 0);

// The A4 layouts' box parts: a caption over its value, a frame, a vertical
// and a horizontal rule.
report::Label& Cap(report::Band& b, const std::string& name, double l, double t, double w,
                   const std::string& caption);
// A value sitting on its row's bottom line (row top t, row height h).
report::Label& Val(report::Band& b, const std::string& name, double l, double t, double w, double h,
                   report::Align a = report::Align::Left);
report::Frame& Box(report::Band& b, const std::string& name, double l, double t, double w, double h);
report::Line& VL(report::Band& b, const std::string& name, double x, double t, double h);
report::Line& HL(report::Band& b, const std::string& name, double x, double t, double w);
// A captioned value between x = l and x = r of a row (top t, height h),
// with the rule on its left unless it starts the row.
void Cell(report::Band& b, const std::string& value, const std::string& caption, double l, double r, double t,
          double h);

// A title band of rows of captioned cells in a frame, as the event pages have.
struct GridCell {
    const char* value;
    const char* caption;
    double left, right;
};
report::Band& Grid(report::Report& r, const std::string& name, const std::string& title,
                   std::initializer_list<std::initializer_list<GridCell>> rows, double width = kPortraitWidth);

std::string M(Money v);  // 1.234,56
std::string Cep(int cep);  // 99999-999, empty for none
std::string M(double v);
std::string D(const DateTime& d);   // dd/mm/yyyy
std::string DT(const DateTime& d);  // dd/mm/yyyy hh:nn:ss
// A CNPJ (14 digits or letters) or CPF mask; a text without digits as it is.
// hidden: the printer's MascararDocumentos.
std::string Doc(const std::string& document, bool hidden);

}  // namespace qk::layout
