#pragma once

#include "registry/FormBase.h"

class QComboBox;
class QLineEdit;

namespace qk::registry {

// The cities, keyed by the IBGE code the user types; places abroad have the
// code 9999999 and the state "EX".
class TFormCIDADE : public TFormBase {
public:
    TFormCIDADE();

    QComboBox* ComboBoxUF = nullptr;
    QLineEdit* EDTPESQUISA = nullptr;

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNGRAVARClick() override;
    void BTNEXCLUSAOClick() override;

private:
    ui::DBEdit* DBEditID = nullptr;
};

}  // namespace qk::registry
