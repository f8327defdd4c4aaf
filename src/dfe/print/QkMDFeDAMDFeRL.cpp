/*
 * Prints, previews and exports manifests and their events through the report engine. The printer's
 * entry points first collect what to output, with Manifests or EventsWithManifests, and then hand
 * each job to the static methods of the two base forms. Those build the concrete portrait layout,
 * apply the printer's settings and send the prepared pages to the screen, the printer or a PDF
 * file. The PDF entry points leave the path written in arquivoPDF_.
 */
#include "dfe/print/QkMDFeDAMDFeRL.h"

#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/print/DAMDFeRLRetrato.h"
#include "dfe/print/DFeReportFortes.h"
#include "dfe/print/LayoutKit.h"
#include "dfe/print/MDFeDAEventoRLRetrato.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// Nine digits with leading zeros in groups of three: 1234 gives the groups 000, 001 and 234.
std::string Number(const mdfe::TMDFe& m) { return FormatFloat("000,000,000", double(m.Ide.nMDF)); }

}  // namespace

// --- the manifest's base form -------------------------------------------------------

TfrlDAMDFeRL::TfrlDAMDFeRL(TQkMDFeDAMDFeRL& printer, const mdfe::TMDFe& manifest)
    : printer_(printer), mdfe_(manifest) {
    RLMDFe.Creator = "QK52";
}

TfrlDAMDFeRL::~TfrlDAMDFeRL() = default;

// The layouts are drawn at 96 pixels per inch whatever the screen:
// AlterarEscalaPadrao only changes how a preview shows them.
void TfrlDAMDFeRL::PrintManifests(TQkMDFeDAMDFeRL& printer, const std::vector<const mdfe::TMDFe*>& manifests) {
    // The forms must live until the pages are prepared, because the first report is chained to the
    // reports inside the later ones.
    std::vector<std::unique_ptr<TfrlDAMDFeRL>> forms;
    for (const mdfe::TMDFe* m : manifests) {
        auto form = std::make_unique<TfrlDAMDFeRLRetrato>(printer, *m);
        form->RLMDFe.RestartPageNumbers = true;
        // Every later report hangs on the first, so that preparing the first yields the pages of
        // the whole job.
        if (!forms.empty()) forms.front()->RLMDFe.Chain(&form->RLMDFe);
        forms.push_back(std::move(form));
    }
    // A component that holds no manifests ends here; the lines below need a first form.
    if (forms.empty()) throw mdfe::EQkMDFeException("Nenhum relatorio foi inicializado.");
    report::Report& first = forms.front()->RLMDFe;
    // Printer settings and margins go to the first report alone, as it is the one that is prepared
    // and printed.
    TDFeReportFortes::ApplyPrinterSettings(first, printer);
    TDFeReportFortes::ApplyMargins(first, printer);
    report::PreparedReport pages = first.Prepare();
    if (printer.MostraPreview) report::Preview(pages);
    else report::Print(pages, report::PrintOptionsOf(first), report::ProgressTo(first.ShowProgress));
}

void TfrlDAMDFeRL::ExportManifestPdf(TQkMDFeDAMDFeRL& printer, const mdfe::TMDFe& manifest, const std::string& file) {
    TfrlDAMDFeRLRetrato form(printer, manifest);
    TDFeReportFortes::ApplyPrinterSettings(form.RLMDFe, printer);
    // The filter has to be set up before SavePDF, which takes the target file name and the
    // progress switch from it.
    TDFeReportFortes::PreparePDFFilter(form.RLPDFFilter1, printer, file);
    form.RLMDFe.DocumentTitle = "DAMDFe - MDFe nº " + Number(manifest);
    form.RLMDFe.Keywords = "Número:" + Number(manifest) + "; Data de emissão: " + layout::D(manifest.Ide.dhEmi) +
                           "; CNPJ: " + manifest.Emit.CNPJCPF;
    report::SavePDF(form.RLMDFe.Prepare(), form.RLPDFFilter1.FileName,
                    report::ProgressTo(form.RLPDFFilter1.ShowProgress));
}

// --- the event's base form ------------------------------------------------------------

TfrmMDFeDAEventoRL::TfrmMDFeDAEventoRL(TQkMDFeDAMDFeRL& printer, const mdfe::TInfEventoCollectionItem& event,
                                       const mdfe::TMDFe* manifest)
    : printer_(printer), event_(event), mdfe_(manifest) {
    RLMDFeEvento.Creator = "QK52";
}

TfrmMDFeDAEventoRL::~TfrmMDFeDAEventoRL() = default;

void TfrmMDFeDAEventoRL::PrintEvent(TQkMDFeDAMDFeRL& printer, const mdfe::TInfEventoCollectionItem& event,
                                    const mdfe::TMDFe* manifest) {
    TfrmMDFeDAEventoRLRetrato form(printer, event, manifest);
    TDFeReportFortes::PreviewOrPrint(form.RLMDFeEvento, printer);
}

void TfrmMDFeDAEventoRL::ExportEventPdf(TQkMDFeDAMDFeRL& printer, const mdfe::TInfEventoCollectionItem& event,
                                        const mdfe::TMDFe* manifest, const std::string& file) {
    TfrmMDFeDAEventoRLRetrato form(printer, event, manifest);
    form.RLMDFeEvento.DocumentTitle = "DAMDFe EVENTO - MDFe " + event.InfEvento.chMDFe;
    // An event may come without its manifest, and the number, issue date and CNPJ are then left
    // out of the keywords.
    if (manifest)
        form.RLMDFeEvento.Keywords = "Número: " + Number(*manifest) + "; Data de emissão: " +
                                     layout::D(manifest->Ide.dhEmi) + "; CNPJ: " + manifest->Emit.CNPJCPF;
    TDFeReportFortes::SaveReportPDF(form.RLMDFeEvento, form.RLPDFFilter1, printer, file);
}

// --- the printer -------------------------------------------------------------------------

std::vector<const mdfe::TMDFe*> TQkMDFeDAMDFeRL::Manifests(const mdfe::TMDFe* mdfe) const {
    // A given manifest needs no linked component. Otherwise the result points into the component's
    // own list, so that list must not change while the pointers are in use.
    if (mdfe) return {mdfe};
    if (!QkMDFe()) throw mdfe::EQkMDFeException("Componente QkMDFe não atribuído");
    std::vector<const mdfe::TMDFe*> all;
    const mdfe::TManifestos& held = QkMDFe()->Manifestos();
    for (int i = 0; i < held.Count(); ++i) all.push_back(&held.Items(i).MDFe);
    return all;
}

void TQkMDFeDAMDFeRL::ImprimirDAMDFe(const mdfe::TMDFe* mdfe) { TfrlDAMDFeRL::PrintManifests(*this, Manifests(mdfe)); }

void TQkMDFeDAMDFeRL::ImprimirDAMDFePDF(const mdfe::TMDFe* mdfe) {
    // Cleared first, so that a failed export does not leave the path of an earlier one behind.
    arquivoPDF_.clear();
    for (const mdfe::TMDFe* m : Manifests(mdfe)) {
        const std::string file = PathPDF() + OnlyDigits(m->infMDFe.Id) + "-mdfe.pdf";
        TfrlDAMDFeRL::ExportManifestPdf(*this, *m, file);
        arquivoPDF_ = file;
    }
}

std::vector<std::pair<const mdfe::TInfEventoCollectionItem*, const mdfe::TMDFe*>>
TQkMDFeDAMDFeRL::EventsWithManifests(const mdfe::TMDFe* mdfe) const {
    // The component is needed even when a manifest is given, since the events are read from it.
    if (!QkMDFe()) throw mdfe::EQkMDFeException("Componente QkMDFe não atribuído");
    const mdfe::TInfEventoCollection& events = QkMDFe()->EventoMDFe().Evento;
    const mdfe::TManifestos& held = QkMDFe()->Manifestos();
    std::vector<std::pair<const mdfe::TInfEventoCollectionItem*, const mdfe::TMDFe*>> out;
    for (int i = 0; i < events.Count(); ++i) {
        const mdfe::TInfEventoCollectionItem& e = events.Items(i);
        const mdfe::TMDFe* m = mdfe;
        // A given manifest skips this search; otherwise it stops at the first match. Only digits
        // are compared, so letters in front of the key in the Id do not matter.
        for (int n = 0; !m && n < held.Count(); ++n)
            if (OnlyDigits(held.Items(n).MDFe.infMDFe.Id) == OnlyDigits(e.InfEvento.chMDFe)) m = &held.Items(n).MDFe;
        // An event without a match is kept, paired with null, and still gets printed.
        out.emplace_back(&e, m);
    }
    return out;
}

void TQkMDFeDAMDFeRL::ImprimirEVENTO(const mdfe::TMDFe* mdfe) {
    // Each event is a job of its own, so with the preview on they are shown one after another.
    for (const auto& [event, m] : EventsWithManifests(mdfe)) TfrmMDFeDAEventoRL::PrintEvent(*this, *event, m);
}

std::string TQkMDFeDAMDFeRL::GetEventPdfFileName(const mdfe::TInfEventoCollectionItem& event) const {
    return PathPDF() + OnlyDigits(event.InfEvento.Id) + "-procEventoMDFe.pdf";
}

void TQkMDFeDAMDFeRL::ImprimirEVENTOPDF(const mdfe::TMDFe* mdfe) {
    arquivoPDF_.clear();
    for (const auto& [event, m] : EventsWithManifests(mdfe)) {
        const std::string file = GetEventPdfFileName(*event);
        TfrmMDFeDAEventoRL::ExportEventPdf(*this, *event, m, file);
        // Separates the paths only from the second file on: two events give "a.pdf", CR LF,
        // "b.pdf".
        if (!arquivoPDF_.empty()) arquivoPDF_ += "\r\n";
        arquivoPDF_ += file;
    }
}

}  // namespace qk
