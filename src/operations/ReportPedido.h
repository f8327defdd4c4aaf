#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/db/Query.h"

namespace qk::app {
class TDM;
}

namespace qk::operations {

// How orders print, from ConfigDA.ini (section "ConfigDA").
struct OrderPrintSettings {
    bool automatic = true;       // CheckBoxIMPRIMEAUTOMATICO
    int kind = 0;                // RadioGroupPEDIDO: 0 A4, 1 text of 40 columns
    std::string printer;         // EditPEDIDOIMPRESSORA
    int copies = 1;              // SpinEditPEDIDOCOPIAS
    int linesAtEnd = 0;          // SpinEditPEDIDOLINHASFIM
    int cut = 0;                 // RadioGroupPEDIDOCORTE: 1 ESC/POS "GS V 0", 2 "ESC m"
    bool itemCharges = false;    // CheckBoxPEDIDOITEMACRESCIMO
    bool itemPhotos = false;     // CheckBoxITEMFOTO
    std::string logo;            // edtLogoTipo

    static OrderPrintSettings Load(const std::string& basePath);
};

// One order printed: on A4 through the report layer, or as a 40-column text
// written straight to a receipt printer's port or path.
class TFormReportPedido1 {
public:
    TFormReportPedido1(app::TDM& dm, int orderId);

    db::Query QRYPEDIDO;
    db::Query QRYCLIENTE;
    db::Query QRYITENS;

    // Prints as the settings say; nothing when automatic printing is off or
    // the kind is neither A4 nor text.
    void PrintOrder();
    // The text document, once, without accents and cut to 40 columns.
    std::vector<std::string> TextLines() const;
    // Writes every copy of the text, each followed by the cut, to the path.
    void PrintText(const std::string& path);

    OrderPrintSettings Settings;
    // The A4 preview; the report layer's page for the order.
    std::function<void(TFormReportPedido1&)> PreviewA4;

private:
    app::TDM& dm_;
};

}  // namespace qk::operations
