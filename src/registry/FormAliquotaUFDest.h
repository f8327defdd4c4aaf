#pragma once

#include "registry/FormBase.h"

namespace qk::ui {
class DBComboBox;
}

namespace qk::registry {

// The ICMS and poverty-fund rates of each destination state, for sales to
// other states.
class TFormAliquotaUFDest : public TFormBase {
public:
    TFormAliquotaUFDest();

    ui::DBComboBox* DBComboBoxUF_DESTINO = nullptr;
    ui::DBEdit* DBEditICMS_ALIQUOTA = nullptr;
    ui::DBEdit* DBEditFCP_ALIQUOTA = nullptr;

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
};

}  // namespace qk::registry
