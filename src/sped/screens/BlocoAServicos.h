#pragma once
// The month's service invoices that go into block A of the contributions
// file. The database holds none, so they live in BLOCOA_YYYYMM.csv beside
// the program: typed on the screen or read from a municipal service
// invoice's XML.

#include <string>
#include <string_view>

#include "platform/db/ColumnDecl.h"
#include "platform/db/CsvDataset.h"
#include "platform/db/Query.h"
#include "platform/text/Money.h"

namespace qk::app {
class TDM;
}

namespace qk::sped::screens {

// The columns of the block-A file, in the file's order.
extern const db::TableDecl CDSTEMP_BLOCOA_DECL;

// What a municipal service invoice's XML gives the block, read whole; refused
// in Portuguese naming the file (and, for a text that is no XML, its line and
// column) when it is no such invoice.
struct ServiceInvoice {
    std::string number, date, valueText, takerKind, takerDocument, takerName, takerCity, description;
    Money statedIss;
    bool issStated = false;
};
ServiceInvoice ReadServiceInvoice(std::string_view text, const std::string& fileName);

// What an imported invoice takes from the screen's settings.
struct ServiceTaxSettings {
    std::string CST_PIS, CST_COFINS;
    Money ALIQ_PIS, ALIQ_COFINS;  // percent
};

class BlocoAServicos {
public:
    explicit BlocoAServicos(app::TDM& dm);

    db::CsvDataset CDSTEMP_BLOCOA{"CDSTEMP_BLOCOA", "FormSPED2"};
    db::Query QRYCIDADE;

    // BLOCOA_YYYYMM.csv in the program's folder.
    std::string FileName(int year, int month) const;
    // The rows of that month, or an empty table when it has no file yet.
    void OpenBlockAFile(int year, int month);
    void SaveBlockAFile(int year, int month);
    // The sum of VL_DOC, and the total label's text.
    Money Total() const;
    std::string TotalText() const;

    // A typed row started with its defaults.
    void NewRow();
    // Refuses the row being typed or altered; COD_PART kept as digits.
    void ValidateBlockARow();
    void LoadCities(int cityId, const std::string& uf);

    // Adds the invoice of an XML file as a new row of the month and saves the
    // file; the state the screen's UF list is to show is returned. Refused
    // without adding anything when the file is no such invoice, is already
    // in the table or is of another month.
    std::string ImportServiceInvoice(const std::string& path, int year, int month,
                                     const ServiceTaxSettings& settings);

private:
    app::TDM& dm_;
};

}  // namespace qk::sped::screens
