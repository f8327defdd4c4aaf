#pragma once

#include "registry/FormBasePessoa.h"

class QLineEdit;
class QPushButton;

namespace qk::ui {
class DBComboBox;
class DBRadioGroup;
}  // namespace qk::ui

namespace qk::registry {

// A person who logs in. The password is kept as a salted hash: the box
// starts empty, a typed password (as typed) replaces the stored hash on save
// and an empty box keeps it.
class TFormPessoaOperador : public TFormBasePessoa {
public:
    explicit TFormPessoaOperador(int personId);

    ui::DBEdit* DBEditLOGIN = nullptr;
    QLineEdit* EditSENHA = nullptr;

    void ValidateRecord() override;
    void BTNGRAVARClick() override;
};

}  // namespace qk::registry
