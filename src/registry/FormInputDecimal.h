#pragma once
#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace qk::ui {
class FloatSpinEdit;
}

namespace qk::registry {

// A modal prompt for one decimal value from 0 to 1000.
class TFormInputDecimal : public ui::Form {
public:
    TFormInputDecimal(const std::string& title, int decimals, double value);

    QLabel* PanelTITULO = nullptr;
    ui::FloatSpinEdit* FloatSpinEdit1 = nullptr;
    QPushButton* BTNCONFIRMAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    // With true, "Confirmar" accepts 0.
    void SetAllowZero(bool allow) { allowZero_ = allow; }
    double GetValue() const;

    void BTNCONFIRMARClick();

private:
    bool allowZero_ = false;
};

}  // namespace qk::registry
