#pragma once

#include "registry/FormBasePessoa.h"

class QLineEdit;
class QPushButton;

namespace qk::ui {
class DBComboBox;
class DBRadioGroup;
}  // namespace qk::ui

namespace qk::registry {

// The company itself as the system user and issuer of fiscal documents.
class TFormPessoaUsuario : public TFormBasePessoa {
public:
    explicit TFormPessoaUsuario(int personId);

    ui::DBRadioGroup* RadioGroupREGIME = nullptr;
    QPushButton* BTNCERTIFICADODIGITAL = nullptr;

    void BTNCERTIFICADODIGITALClick();
};

}  // namespace qk::registry
