#pragma once
#include "registry/FormBase.h"

class QPushButton;

namespace qk::operations {

// "Cadastro de Bancos": the company's banks with their boleto settings.
class TFormBanco : public registry::TFormBase {
public:
    TFormBanco();

    QPushButton* BTNSITE = nullptr;

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNSITEClick();
};

}  // namespace qk::operations
