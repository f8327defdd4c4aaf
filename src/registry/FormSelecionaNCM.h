#pragma once

#include "registry/FormBaseSeleciona.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qk::registry {

// Lets the product form pick an NCM code of the approximate-tax table, with
// a filter by NCM chapter.
class TFormSelecionaNCM : public TFormBaseSeleciona {
public:
    explicit TFormSelecionaNCM(QWidget* parent = nullptr);

    QLineEdit* EDTPESQUISACOD = nullptr;
    QLineEdit* EDTPESQUISANOME = nullptr;
    QComboBox* ComboBoxCAPITULO = nullptr;
    QLabel* LabelNOMECAPITULO = nullptr;
    db::Query QRYCAPITULO;

    void BTNBUSCAClick() override;
    void ComboBoxCAPITULOChange();

protected:
    void FormShow() override;
};

}  // namespace qk::registry
