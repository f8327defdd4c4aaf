// The receipt printer's driver from the ESC/POS settings form's file.

#include "invoicing/DM_DFE.h"
#include "operations/PeripheralSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/pos/PosPrinter.h"

namespace qk::invoicing {

void TDM_DFE::ApplyPosPrinterSettings() {
    // The port opens at the first print, not here: a receipt printer that is
    // off must not stop the fiscal action that only reads the settings.
    operations::ApplyPosPrinterSettings(IniFile(Ini("ConfigESCPOS")), QkPosPrinter1);
}

}  // namespace qk::invoicing
