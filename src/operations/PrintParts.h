#pragma once
// What the printed order and the printed service order share.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/report/Report.h"
#include "platform/text/Money.h"

namespace qk::app {
class TDM;
}

namespace qk::operations {

// A one-line label placed on the band.
report::Label& AddText(report::Band& band, double left, double top, double width, const std::string& caption,
                       bool bold = false, report::Align align = report::Align::Left);

// The company's header lines: document and name; the address in one line.
std::string CompanyNameLine(app::TDM& dm);
std::string CompanyAddressLine(app::TDM& dm);
// A field of the company record, empty when none is open.
std::string CompanyField(app::TDM& dm, const char* field);

// The logo and the company's lines (name, address, telephone and e-mail)
// at the top of the band.
void AddCompanyBlock(report::Band& band, double width, app::TDM& dm, const std::string& logoFile);
// Money as the reports show it, "0,.00".
std::string MoneyText(qk::Money v);

// A row of one-line labels at fixed places (pixels), captioned in order.
struct Cell {
    double left, width;
    report::Align align = report::Align::Left;
};
void AddCells(report::Band& band, const std::vector<Cell>& cells, const std::vector<std::string>& captions, bool bold,
              double top = 2);
// The captions of the band's labels, in the order they were added.
void SetCaptions(report::Band& band, const std::vector<std::string>& captions);

// The detail rows of a report grouped by consecutive rows: each group's
// caption, its rows and its total ([first, last) rows); ungrouped, the rows
// alone.
struct GroupedEntry {
    enum Kind { Header, Row, Total } kind;
    std::size_t first, last;
};
std::vector<GroupedEntry> GroupEntries(std::size_t rows, bool grouped,
                                       const std::function<bool(std::size_t, std::size_t)>& sameGroup);

// The business reports' title band: the company block, the report's title
// and the line of the chosen filters (RLLabelFILTROS).
void AddReportHeader(report::Report& r, app::TDM& dm, const std::string& title, const std::string& filterLine);
// The customer's name, document, telephones and address in two columns from
// `top`; "Cidade: " + city under them. An empty dataset leaves them blank.
void AddCustomerBlock(report::Band& band, double top, double width, const db::Dataset& customer, const std::string& city);
// A field of the dataset's current row, empty when it has none.
std::string FieldText(const db::Dataset& d, const char* field);

// The logo file of the settings, centred and scaled into the image; a file
// that is not there (or not set) leaves the report without logo.
void LoadLogo(report::Image& image, const std::string& file);

}  // namespace qk::operations
