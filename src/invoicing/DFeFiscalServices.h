/*
 * Adapts the fiscal data module to the interface the registrations use, so that they can void
 * number ranges and print without depending on the module itself.
 */
#pragma once
#include "registry/FiscalServices.h"

namespace qk::invoicing {

class TDM_DFE;

// The registrations' fiscal services, done by the fiscal data module.
class DFeFiscalServices final : public registry::FiscalServices {
public:
    explicit DFeFiscalServices(TDM_DFE& dfe) : dfe_(dfe) {}

    bool VoidNumberRange(const std::string& justification, int year, int model, int series, int first, int last,
                         const VoidingRecorder& record) override;
    void PrintVoiding(const std::string& processedXml) override;
    void PreviewLayout(int model, const std::string& series, const std::string& confession) override;

private:
    // Held by reference and not owned: the module must outlive this object.
    TDM_DFE& dfe_;
};

}  // namespace qk::invoicing
