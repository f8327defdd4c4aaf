#pragma once
#include <string>

#include "platform/db/Query.h"

namespace qk::app {
class TDM;
}
namespace qk::report {
struct PreparedReport;
}

namespace qk::operations {

// One service order printed on A4 with preview: the company, the customer,
// what was asked and what was done, and the total. Not a fiscal document,
// and the page says so.
class TFormReportOrdemServico1 {
public:
    TFormReportOrdemServico1(app::TDM& dm, int orderId);

    db::Query QRYSERVICO;
    db::Query QRYCLIENTE;
    // The registration time "dd/mm/yyyy hh:nn" and the seller's name.
    std::string CALC_DATACADASTRO_BR;
    std::string CALC_VENDEDOR_NOME;
    // The print job's title, "OrdemServico_" and the number.
    std::string JobTitle;

    // The pages, with the logo of the printing settings when its file is there.
    report::PreparedReport Prepare();
    // Shows the pages in the preview, from where the user prints or saves.
    void PrintOrder();

private:
    app::TDM& dm_;
};

}  // namespace qk::operations
