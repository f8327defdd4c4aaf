#pragma once

namespace qk::report {
struct PreparedReport;
}

namespace qk::operations {

class TFormReportPedido1;

// The A4 order on the report layer: company and customer header, one band
// per active item (taller with the item charges or photos the settings ask
// for), and the totals.
report::PreparedReport PrepareOrderA4(TFormReportPedido1& order);
// The order's pages in the preview, from where the user prints or saves.
void PreviewOrderA4(TFormReportPedido1& order);

}  // namespace qk::operations
