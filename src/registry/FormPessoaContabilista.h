#pragma once

#include "registry/FormBasePessoa.h"

class QLineEdit;
class QPushButton;

namespace qk::ui {
class DBComboBox;
class DBRadioGroup;
}  // namespace qk::ui

namespace qk::registry {

// The accounting office or accountant of the company.
class TFormPessoaContabilista : public TFormBasePessoa {
public:
    explicit TFormPessoaContabilista(int personId);

    ui::DBEdit* DBEditREGISTRO_CONSELHO = nullptr;
    ui::DBComboBox* DBComboBoxREGISTRO_CONSELHO_UF = nullptr;

    void ValidateRecord() override;
};

}  // namespace qk::registry
