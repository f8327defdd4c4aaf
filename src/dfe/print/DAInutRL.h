#pragma once
// The A4 page of a number-range voiding as the authority answered it: the
// title, the voiding's grid (authority, environment, year, model, series,
// range, status, protocol, justification) and the print footer.

#include <ostream>
#include <string>

#include "dfe/print/QkNFeDANFeRL.h"

namespace qk {

class TinutNFe;

class TfrmNFeDAInutRLRetrato {
public:
    TfrmNFeDAInutRLRetrato(TQkNFeDANFeRL& printer, const TinutNFe& voiding, const TNFe* document);
    TfrmNFeDAInutRLRetrato(const TfrmNFeDAInutRLRetrato&) = delete;
    TfrmNFeDAInutRLRetrato& operator=(const TfrmNFeDAInutRLRetrato&) = delete;

    report::Report RLNFeInut;
    report::PDFFilter RLPDFFilter1;

    static void PrintVoiding(TQkNFeDANFeRL& printer, const TinutNFe& voiding, const TNFe* document);
    static void SaveVoidingPDFToFile(TQkNFeDANFeRL& printer, const TinutNFe& voiding, const TNFe* document,
                                     const std::string& file);
    static void SaveVoidingPDFToStream(TQkNFeDANFeRL& printer, const TinutNFe& voiding, const TNFe* document,
                                       std::ostream& out);
    // The footer's right-hand text: Sistema, Usuario, both, or the credit line.
    static std::string SystemText(const std::string& sistema, const std::string& usuario);

private:
    void Build();
    void Fill();
    void SetPDFDocumentInfo();

    TQkNFeDANFeRL& printer_;
    const TinutNFe& voiding_;
    const TNFe* document_;
};

}  // namespace qk
