#pragma once

#include "registry/FormBaseSeleciona.h"

class QLabel;
class QLineEdit;

namespace qk::ui {
class DBText;
}

namespace qk::registry {

// Lets order, sale and invoice screens pick a stock item by code, barcode,
// description or group, with its current balance.
class TFormSelecionaEstoqueItem : public TFormBaseSeleciona {
public:
    explicit TFormSelecionaEstoqueItem(QWidget* parent = nullptr);

    QLineEdit* EDTPESQUISACOD = nullptr;
    QLineEdit* EDTPESQUISANOME = nullptr;
    QLineEdit* EDTPESQUISAGRUPO = nullptr;
    QLabel* LabelTituloCSOSN = nullptr;
    ui::DBText* DBTextCSOSN = nullptr;

    void BTNBUSCAClick() override;

protected:
    void FormShow() override;

private:
    db::Query QRYSALDO;
};

}  // namespace qk::registry
