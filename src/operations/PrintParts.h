#pragma once
// What the printed order and the printed service order share.
#include <string>

#include "platform/db/Dataset.h"
#include "platform/report/Report.h"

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
