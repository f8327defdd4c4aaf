#pragma once
// The A4 page of one NF-e event (correction letter, cancellation,
// manifestation, EPEC): the event's note as its key tells it, the event and
// the authority's answer, the justification or the correction, and the
// issuer and recipient when the note is at hand.

#include <ostream>
#include <string>

#include "dfe/print/QkNFeDANFeRL.h"

namespace qk {

class TInfEventoCollectionItem;

class TfrlDANFeEventoRLRetrato {
public:
    TfrlDANFeEventoRLRetrato(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event, const TNFe* document);
    TfrlDANFeEventoRLRetrato(const TfrlDANFeEventoRLRetrato&) = delete;
    TfrlDANFeEventoRLRetrato& operator=(const TfrlDANFeEventoRLRetrato&) = delete;

    report::Report RLEvento;
    report::PDFFilter RLPDFFilter1;

    static void PrintEvent(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event, const TNFe* document);
    static void SaveEventPDFToFile(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event,
                                   const TNFe* document, const std::string& file);
    static void SaveEventPDFToStream(TQkNFeDANFeRL& printer, const TInfEventoCollectionItem& event,
                                     const TNFe* document, std::ostream& out);
    // The correction letter's conditions: each ";" and each numbered
    // condition after a colon on a line of its own.
    static std::string ConditionsText(const std::string& conditions);

private:
    void Build();
    void Fill();
    void SetPDFDocumentInfo();
    void PlaceWatermark();

    TQkNFeDANFeRL& printer_;
    const TInfEventoCollectionItem& event_;
    const TNFe* document_;
    // The band the watermark is centred above; none keeps it off.
    std::string watermarkBand_;
    report::Image* watermark_ = nullptr;
};

}  // namespace qk
