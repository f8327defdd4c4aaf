#pragma once
// The A4 page of one manifest event (cancellation, closing, a driver's or
// documents' inclusion, payment): the event and the authority's answer, its
// details, and the manifest and its issuer when the manifest is at hand.

#include <string>

#include "dfe/print/QkMDFeDAMDFeRL.h"

namespace qk {

class TfrmMDFeDAEventoRLRetrato : public TfrmMDFeDAEventoRL {
public:
    TfrmMDFeDAEventoRLRetrato(TQkMDFeDAMDFeRL& printer, const mdfe::TInfEventoCollectionItem& event,
                              const mdfe::TMDFe* manifest);

    // The lines of the description band for the event's kind ("" for a kind
    // without them).
    static std::string DescriptionText(const mdfe::TInfEvento& event);

private:
    void Build();
    void Fill();
};

}  // namespace qk
