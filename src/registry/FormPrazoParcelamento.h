#pragma once
#include <string>

#include "registry/FormBase.h"

namespace qk::ui {
class DBCheckBox;
class DBLookupComboBox;
}  // namespace qk::ui

namespace qk::registry {

// The instalment days as stored: the whole numbers above 0 of the text
// (commas and blanks separate them; anything else counts as 0), each once,
// ascending, joined by ",": "60, 30, 30, abc, -5, 007" gives "7,30,60".
std::string NormalizePaymentDays(const std::string& text);

// The payment terms: instalment days, interest, and optional payment form
// and bank.
class TFormPrazoParcelamento : public TFormBase {
public:
    TFormPrazoParcelamento();

    ui::DBEdit* DBEditPRAZO = nullptr;
    ui::DBEdit* DBEditPERC_JURO = nullptr;
    ui::DBCheckBox* DBCheckBoxMANUAL = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxFORMAPAGAMENTO = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxBANCO = nullptr;
    QPushButton* BTNLIMPAFORMAPAGAMENTO = nullptr;
    QPushButton* BTNLIMPABANCO = nullptr;

    db::Query QRYFORMAPAGAMENTO;
    ui::DataSource DTSFORMAPAGAMENTO{&QRYFORMAPAGAMENTO};
    db::Query QRYBANCO;
    ui::DataSource DTSBANCO{&QRYBANCO};

    void ValidateRecord() override;
    void BTNINCLUSAOClick() override;
    void BTNBUSCAClick() override;

protected:
    void FormShow() override;

private:
    void ReopenLookups();
};

}  // namespace qk::registry
