#pragma once
// The DAMDFE printer on the report engine: the manifests of the linked
// component (or the one given) previewed, printed or saved as PDF, and the
// manifest events each on a page of its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/print/QkMDFeDAMDFeClass.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace qk {

namespace mdfe {
class TInfEvento;
class TInfEventoCollectionItem;
}

class TQkMDFeDAMDFeRL;

// The base of the manifest layout: its report, its PDF export, the printer
// and the manifest.
class TfrlDAMDFeRL {
public:
    TfrlDAMDFeRL(TQkMDFeDAMDFeRL& printer, const mdfe::TMDFe& manifest);
    virtual ~TfrlDAMDFeRL();
    TfrlDAMDFeRL(const TfrlDAMDFeRL&) = delete;
    TfrlDAMDFeRL& operator=(const TfrlDAMDFeRL&) = delete;

    report::Report RLMDFe;
    report::PDFFilter RLPDFFilter1;

    // One job with the pages of every manifest, each numbered from 1.
    static void PrintManifests(TQkMDFeDAMDFeRL& printer, const std::vector<const mdfe::TMDFe*>& manifests);
    static void ExportManifestPdf(TQkMDFeDAMDFeRL& printer, const mdfe::TMDFe& manifest, const std::string& file);

protected:
    TQkMDFeDAMDFeRL& printer_;
    const mdfe::TMDFe& mdfe_;
};

// The base of the event layout: its report, its PDF export, the printer,
// the event and its manifest when one is at hand.
class TfrmMDFeDAEventoRL {
public:
    TfrmMDFeDAEventoRL(TQkMDFeDAMDFeRL& printer, const mdfe::TInfEventoCollectionItem& event,
                       const mdfe::TMDFe* manifest);
    virtual ~TfrmMDFeDAEventoRL();
    TfrmMDFeDAEventoRL(const TfrmMDFeDAEventoRL&) = delete;
    TfrmMDFeDAEventoRL& operator=(const TfrmMDFeDAEventoRL&) = delete;

    report::Report RLMDFeEvento;
    report::PDFFilter RLPDFFilter1;

    static void PrintEvent(TQkMDFeDAMDFeRL& printer, const mdfe::TInfEventoCollectionItem& event,
                           const mdfe::TMDFe* manifest);
    static void ExportEventPdf(TQkMDFeDAMDFeRL& printer, const mdfe::TInfEventoCollectionItem& event,
                               const mdfe::TMDFe* manifest, const std::string& file);

protected:
    TQkMDFeDAMDFeRL& printer_;
    const mdfe::TInfEventoCollectionItem& event_;
    const mdfe::TMDFe* mdfe_;
};

class TQkMDFeDAMDFeRL : public TQkMDFeDAMDFeClass {
public:
    TQkMDFeDAMDFeRL() = default;

    bool PrintDialog = true;
    // The authority's public consultation page printed after "Consulte em:".
    std::string ConsultaMDFe = "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta";

    void ImprimirDAMDFe(const mdfe::TMDFe* mdfe) override;
    void ImprimirDAMDFePDF(const mdfe::TMDFe* mdfe) override;
    void ImprimirEVENTO(const mdfe::TMDFe* mdfe) override;
    void ImprimirEVENTOPDF(const mdfe::TMDFe* mdfe) override;

    // PathPDF + the digits of the event's Id + "-procEventoMDFe.pdf".
    std::string GetEventPdfFileName(const mdfe::TInfEventoCollectionItem& event) const;

private:
    // The manifest given, or every manifest of the linked component.
    std::vector<const mdfe::TMDFe*> Manifests(const mdfe::TMDFe* mdfe) const;
    // Each event of the component with its manifest: the one given, else
    // the first held whose key is the event's, else none.
    std::vector<std::pair<const mdfe::TInfEventoCollectionItem*, const mdfe::TMDFe*>> EventsWithManifests(
        const mdfe::TMDFe* mdfe) const;
};

}  // namespace qk
