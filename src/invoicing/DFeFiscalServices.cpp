/*
 * Passes each request on to the fiscal data module unchanged, so results and exceptions come back
 * to the caller as the module produced them.
 */
#include "invoicing/DFeFiscalServices.h"

#include "invoicing/DM_DFE.h"

namespace qk::invoicing {

bool DFeFiscalServices::VoidNumberRange(const std::string& justification, int year, int model, int series, int first,
                                        int last, const VoidingRecorder& record) {
    return dfe_.VoidNumberRange(justification, year, model, series, first, last, record);
}

void DFeFiscalServices::PrintVoiding(const std::string& processedXml) { dfe_.PrintVoiding(processedXml); }

void DFeFiscalServices::PreviewLayout(int model, const std::string& series, const std::string& confession) {
    // The three values are packed into the module's SampleNote in its field order: model, series,
    // confession.
    dfe_.PrintSampleNote({model, series, confession});
}

}  // namespace qk::invoicing
