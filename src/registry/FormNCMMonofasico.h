#pragma once

#include "registry/FormBase.h"

namespace qk::registry {

// NCM codes under single-phase PIS/COFINS taxation, each shown with its
// description from the approximate-tax table.
class TFormNCMMonofasico : public TFormBase {
public:
    TFormNCMMonofasico();

    ui::DBEdit* DBEditCODIGO_NCM = nullptr;

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
};

}  // namespace qk::registry
