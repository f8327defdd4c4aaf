#pragma once

#include "registry/FormCadastroNome.h"

class QLineEdit;

namespace qk::registry {

// The stock locations, with the number of products kept in each.
class TFormEstoqueLocal : public TFormCadastroNome {
public:
    TFormEstoqueLocal();

    QLineEdit* EDTPESQUISA = nullptr;

    void BTNBUSCAClick() override;

private:
    db::Query QRYCONTA;
};

}  // namespace qk::registry
