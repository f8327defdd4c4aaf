#pragma once

#include "registry/FormBase.h"

namespace qk::registry {

// Named internal ICMS rates, which products point to.
class TFormAliquota : public TFormBase {
public:
    TFormAliquota();

    ui::DBEdit* DBEditNOME = nullptr;
    ui::DBEdit* DBEditICMS_ALIQUOTA = nullptr;

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;

private:
    db::Query QRYCONTA;
};

}  // namespace qk::registry
