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

    // The edit control of a column (null for a column without one).
    QWidget* ControlOf(const std::string& field) const;
};

}  // namespace qk::registry
