/*
 * Asks for one decimal number in a modal window; confirming refuses zero unless SetAllowZero has
 * permitted it.
 */
#include "registry/FormInputDecimal.h"

#include <stdexcept>

#include "platform/ui/FloatSpinEdit.h"
#include "registry/InputPrompt.h"

namespace qk::registry {

TFormInputDecimal::TFormInputDecimal(const std::string& title, int decimals, double value) {
    setObjectName("FormInputDecimal");
    setCaption("Valor Decimal");
    FloatSpinEdit1 = new ui::FloatSpinEdit(this);
    FloatSpinEdit1->setObjectName("FloatSpinEdit1");
    FloatSpinEdit1->setAlignment(Qt::AlignRight);
    FloatSpinEdit1->setRange(0, 1000);
    // Set before the value, since a Qt spin box rounds to the decimals in force: 1.2345 would
    // become 1.23 at two decimals.
    FloatSpinEdit1->setDecimals(decimals);
    FloatSpinEdit1->setValue(value);
    auto p = BuildPrompt(*this, title, FloatSpinEdit1);
    PanelTITULO = p.title;
    BTNCONFIRMAR = p.confirm;
    BTNCANCELAR = p.cancel;
    ConnectClick(BTNCONFIRMAR, [this] { BTNCONFIRMARClick(); });
}

double TFormInputDecimal::GetValue() const { return FloatSpinEdit1->value(); }

void TFormInputDecimal::BTNCONFIRMARClick() {
    // Takes in text still being typed, so that the check sees what is on screen.
    FloatSpinEdit1->interpretText();
    if (!allowZero_ && FloatSpinEdit1->value() == 0) throw std::runtime_error("Informe um valor Maior que zero.");
    SetModalResult(ui::ModalResult::Ok);
}

}  // namespace qk::registry
