#pragma once
#include "registry/FormBase.h"

class QGroupBox;
class QPushButton;

namespace qk::ui {
class DBComboBox;
}

namespace qk::operations {

// "Cadastro de Bancos": the company's banks with their boleto settings. The
// settings shown are those the chosen bank's layout takes.
class TFormBanco : public registry::TFormBase {
public:
    TFormBanco();

    QPushButton* BTNSITE = nullptr;
    ui::DBComboBox* DBComboBoxCODIGO_BACEN = nullptr;
    ui::DBComboBox* DBComboBoxCODIGO_CARTEIRA = nullptr;
    ui::DBComboBox* DBComboBoxCODIGO_ESPECIE = nullptr;
    ui::DBComboBox* DBComboBoxLAYOUT_REMESSA = nullptr;
    ui::DBComboBox* DBComboBoxMODALIDADE = nullptr;

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNGRAVARClick() override;
    void BTNSITEClick();

    // Shows the settings the bank of the current row takes, with its labels
    // and carteiras, and hides the others.
    void ShowBankFields();

private:
    // The species the bank's details code in the layout the row has chosen.
    void ShowBankSpecies();
    // The modalidades the bank takes, only the carteira's where the carteira gives it; `fill`: the
    // carteira or the bank was just chosen, and the modalidade follows it.
    void ShowBankModalidades(bool fill);

    QGroupBox* boleto_ = nullptr;
    std::string shownBank_ = "-";
    std::string filledName_; // the name the choice of a bank filled in
    std::string shownCarteira_; // the carteira the modalidade list was made for
};

}  // namespace qk::operations
