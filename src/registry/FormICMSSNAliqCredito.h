#pragma once

#include <array>

#include "registry/FormBase.h"

namespace qk::registry {

// The Simples Nacional ICMS credit rate of each month of a year.
class TFormICMSSNAliqCredito : public TFormBase {
public:
    TFormICMSSNAliqCredito();

    ui::DBEdit* DBEditANO = nullptr;
    std::array<ui::DBEdit*, 12> DBEditMES{};

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
};

}  // namespace qk::registry
