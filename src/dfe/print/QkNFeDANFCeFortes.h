#pragma once
// The NFC-e receipt (DANFCe) on the report engine: a narrow roll (80 mm by
// default) with the sale layout, or the cancellation layout for a cancelled
// note, to a preview, a printer, a PDF file or a stream.

#include <ostream>
#include <string>

#include "dfe/print/QkNFeDANFEClass.h"
#include "platform/report/Report.h"

namespace qk {

class TQkNFeDANFCeFortes : public TQkNFeDANFCEClass {
public:
    TQkNFeDANFCeFortes();

    // Millimetres; each counts only above 0 (the width then replaces the
    // one of LarguraBobina).
    int PapelAltura = 0;
    int PapelLargura = 0;
    // The report's margins become the printer's margins, in millimetres.
    bool MargensAjustaveis = false;
    int TamanhoLogoHeight = 50;
    int TamanhoLogoWidth = 77;
    report::Font FonteLinhaItem;

    void ImprimirDANFE(const TNFe* nfe) override;
    void ImprimirDANFEComoCancelado(const TNFe* nfe) override;
    void ImprimirDANFEResumido(const TNFe* nfe) override;
    void ImprimirDANFEPDF(const TNFe* nfe) override;
    void ImprimirDANFEPDF(std::ostream& stream, const TNFe* nfe) override;
    void ImprimirDANFEResumidoPDF(const TNFe* nfe) override;
    void ImprimirDANFEResumidoPDF(std::ostream& stream, const TNFe* nfe) override;
    void ImprimirEVENTO(const TNFe* nfe) override;
    void ImprimirEVENTOPDF(const TNFe* nfe) override;
    void ImprimirEVENTOPDF(std::ostream& stream, const TNFe* nfe) override;
    using TQkDFeDANFeReport::ImprimirDANFEPDF;

    // The document of the last print.
    const TNFe* Document() const { return document_; }
    // The paper width of a print, in millimetres.
    int PaperWidthMm() const;

    std::string ClassName() const override { return "TQkNFeDANFCeFortes"; }

private:
    enum class Output { PrintOrPreview, Pdf };
    void SetDocument(const TNFe* nfe);
    void Run(bool cancellation, bool summary, Output output, std::ostream* stream);

    const TNFe* document_ = nullptr;
};

}  // namespace qk
