#pragma once

#include "registry/FormBase.h"

namespace qk::ui {
class DBCheckBox;
class DBComboBox;
class DBRadioGroup;
}  // namespace qk::ui

namespace qk::registry {

// The vehicles of the transport manifests, with the owner's data when the
// vehicle is not the issuing company's.
class TFormVeiculo : public TFormBase {
public:
    TFormVeiculo();

    void ValidateRecord() override;
    void BTNBUSCAClick() override;
};

}  // namespace qk::registry
