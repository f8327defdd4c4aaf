#pragma once

#include "registry/FormBase.h"

namespace qk::ui {
class DBCheckBox;
class DBRadioGroup;
class DBText;
}  // namespace qk::ui

namespace qk::registry {

// The NF-e payment means codes offered for a payment form.
struct PaymentMeans {
    const char* code;
    const char* label;
};
extern const std::vector<PaymentMeans> kPaymentMeans;

// The payment forms; sales on credit may be linked to the company that
// receives the instalments (a card operator, for one).
class TFormFormaPagamento : public TFormBase {
public:
    TFormFormaPagamento();

    ui::DBEdit* DBEditNOME = nullptr;
    ui::DBRadioGroup* RadioGroupCODIGO_NFE = nullptr;
    ui::DBText* DBTextPESSOA_CARTAO = nullptr;
    ui::DBCheckBox* DBCheckBoxMOVIMENTA_CAIXA_AVISTA = nullptr;
    QPushButton* BTNSELECIONAPESSOA = nullptr;
    QPushButton* BTNLIMPAPESSOA = nullptr;

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNINCLUSAOClick() override;
    void BTNBUSCAClick() override;
    void BTNSELECIONAPESSOAClick();
    void BTNLIMPAPESSOAClick();

private:
    db::Query QRYPESSOA;
};

}  // namespace qk::registry
