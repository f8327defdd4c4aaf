/*
 * Renders NF-e notes, their events and number voidings through Fortes reports, to the printer or
 * preview, to PDF files, or to a stream. The printer class picks a layout factory, gathers the
 * documents (the one passed in, else those loaded in the component) and hands both to the form's
 * static functions, which build, configure and prepare the report. Notes, events and voidings have
 * separate form classes but share the printer's settings and file naming. The file variants record
 * the paths they wrote in arquivoPDF_. Documents are passed as pointers into the component's
 * lists, so those lists must not change while a print or save runs.
 */
#include "dfe/print/QkNFeDANFeRL.h"

#include <algorithm>
#include <sstream>

#include <QGuiApplication>
#include <QScreen>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/print/DAEventoRL.h"
#include "dfe/print/DAInutRL.h"
#include "dfe/print/DANFeRLPaisagem.h"
#include "dfe/print/DANFeRLRetrato.h"
#include "dfe/print/DANFeRLSimplificado.h"
#include "dfe/print/DFeReportFortes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

// --- the base form ------------------------------------------------------------------

TfrlDANFeRL::TfrlDANFeRL() { RLNFe.Creator = "QK52"; }
TfrlDANFeRL::~TfrlDANFeRL() = default;

void TfrlDANFeRL::ApplyScale() {
    // The layouts are drawn at 96 pixels per inch whatever the screen; a
    // different scale only changes how the preview shows them.
    if (!Printer || !Printer->AlterarEscalaPadrao) return;
}

// Reads Document, so it must be set first. Both PDF paths call this before Prepare; paper printing
// doesn't call it.
void TfrlDANFeRL::SetPDFDocumentInfo() {
    const std::string number = FormatFloat("000,000,000", double(Document->Ide.nNF));
    RLNFe.DocumentTitle = "DANFE - Nota fiscal nº " + number;
    RLNFe.Keywords = "Número:" + number + "; Data de emissão: " + FormatDateTime("dd/mm/yyyy", Document->Ide.dEmi) +
                     "; Destinatário: " + Document->Dest.xNome + "; CNPJ: " + Document->Dest.CNPJCPF +
                     "; Valor total: " + FormatFloat(",0.00", Document->Total.ICMSTot.vNF);
}

// Joins all notes into one job: each note gets its own form, and the later reports are chained to
// the first, which alone is prepared and printed. The forms vector must outlive that work, because
// the chain holds plain pointers into the forms.
void TfrlDANFeRL::PrintDocuments(const Factory& layout, TQkNFeDANFeRL& printer, const std::vector<const TNFe*>& docs) {
    // Without this return, forms.front() below would be undefined on an empty list.
    if (docs.empty()) return;
    std::vector<std::unique_ptr<TfrlDANFeRL>> forms;
    for (const TNFe* doc : docs) {
        auto form = layout();
        form->Document = doc;
        form->Printer = &printer;
        form->ApplyScale();
        form->RLNFe.RestartPageNumbers = true;
        form->PDFWidthCorrection = 0;
        // The form is heap-allocated, so the address given to Chain stays valid after the move
        // into the vector and when the vector grows.
        if (!forms.empty()) forms.front()->RLNFe.Chain(&form->RLNFe);
        forms.push_back(std::move(form));
    }
    report::Report& first = forms.front()->RLNFe;
    // Only the head of the chain receives the printer settings, and its print options and progress
    // setting serve the whole job.
    TDFeReportFortes::ApplyPrinterSettings(first, printer);
    report::PreparedReport pages = first.Prepare();
    if (printer.MostraPreview) report::Preview(pages);
    else report::Print(pages, report::PrintOptionsOf(first), report::ProgressTo(first.ShowProgress));
}

// Builds a fresh form for a single note, with no chaining. Settings, filter, document info and
// width correction must all be in place before Prepare, which produces the pages.
void TfrlDANFeRL::SavePDFToFile(const Factory& layout, TQkNFeDANFeRL& printer, const TNFe& doc,
                                const std::string& file) {
    auto form = layout();
    form->Document = &doc;
    form->Printer = &printer;
    form->ApplyScale();
    TDFeReportFortes::ApplyPrinterSettings(form->RLNFe, printer);
    TDFeReportFortes::PreparePDFFilter(form->RLPDFFilter1, printer, file);
    form->SetPDFDocumentInfo();
    form->PDFWidthCorrection = 10;
    // The target is read back from the filter, not from the file parameter, so PreparePDFFilter
    // has to run before this.
    report::SavePDF(form->RLNFe.Prepare(), form->RLPDFFilter1.FileName,
                    report::ProgressTo(form->RLPDFFilter1.ShowProgress));
}

void TfrlDANFeRL::SavePDFToStream(const Factory& layout, TQkNFeDANFeRL& printer, const TNFe& doc, std::ostream& out) {
    auto form = layout();
    form->Document = &doc;
    form->Printer = &printer;
    form->ApplyScale();
    TDFeReportFortes::ApplyPrinterSettings(form->RLNFe, printer);
    // With no file name to give, PreparePDFFilter is not used here; the progress setting is copied
    // directly instead.
    form->RLPDFFilter1.ShowProgress = printer.MostraStatus;
    form->SetPDFDocumentInfo();
    form->PDFWidthCorrection = 10;
    report::WritePDF(form->RLNFe.Prepare(), out, report::ProgressTo(form->RLPDFFilter1.ShowProgress));
}

// --- the printer -----------------------------------------------------------------------

void TQkNFeDANFeRL::SetExibeEAN(bool value) { exibeEAN_ = TipoDANFE() == tiRetrato ? false : value; }

// Portrait forces exibeEAN_ off, and SetExibeEAN refuses to turn it on while portrait is selected.
// The flag isn't restored later: going from landscape with EAN on to portrait and back leaves it
// off, so set the type first and the flag after it.
void TQkNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao value) {
    TQkNFeDANFEClass::SetTipoDANFE(value);
    if (value == tiRetrato) exibeEAN_ = false;
}

// Returns a factory rather than a form because each note needs its own instance. Any type other
// than landscape or simplified gets the portrait layout.
TfrlDANFeRL::Factory TQkNFeDANFeRL::Layout() const {
    switch (TipoDANFE()) {
        case tiPaisagem:
            return [] { return std::unique_ptr<TfrlDANFeRL>(std::make_unique<TfrlDANFeRLPaisagem>()); };
        case tiSimplificado:
            return [] { return std::unique_ptr<TfrlDANFeRL>(std::make_unique<TfrlDANFeRLSimplificado>()); };
        default: return [] { return std::unique_ptr<TfrlDANFeRL>(std::make_unique<TfrlDANFeRLRetrato>()); };
    }
}

// A given note is used alone and needs no component. Otherwise the result points at the loaded
// notes in list order, and is empty when none are loaded.
std::vector<const TNFe*> TQkNFeDANFeRL::Documents(const TNFe* nfe) const {
    if (nfe) return {nfe};
    if (!QkNFe()) throw EQkNFeException("Componente QkNFe não atribuído");
    std::vector<const TNFe*> docs;
    for (int i = 0; i < QkNFe()->NotasFiscais().Count(); ++i) docs.push_back(&QkNFe()->NotasFiscais().GetItem(i).NFe);
    return docs;
}

void TQkNFeDANFeRL::ImprimirDANFE(const TNFe* nfe) { TfrlDANFeRL::PrintDocuments(Layout(), *this, Documents(nfe)); }

void TQkNFeDANFeRL::ImprimirDANFEPDF(const TNFe* nfe) {
    // Cleared before Documents can throw, so a failed call doesn't leave the previous call's paths
    // behind.
    arquivoPDF_.clear();
    const std::vector<const TNFe*> docs = Documents(nfe);
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const std::string key = OnlyDigits(docs[i]->infNFe.Id);
        std::string file;
        if (!Trim(NomeDocumento()).empty()) {
            file = PathPDF() + NomeDocumento();
            // One name for several notes: from the second on the key goes
            // before the extension, so no PDF replaces another.
            if (i > 0) {
                std::size_t dot = file.rfind('.');
                std::size_t slash = file.find_last_of("/\\");
                // A dot before the last slash belongs to a folder, not to an extension. For the
                // second note, "out/nota.pdf" becomes "out/nota-<key>.pdf", while "out.d/nota" has
                // its dot at 3 and its slash at 5, so the key goes at the end: "out.d/nota-<key>".
                if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = file.size();
                file.insert(dot, "-" + key);
            }
        } else {
            file = PathPDF() + key + "-nfe.pdf";
        }
        TfrlDANFeRL::SavePDFToFile(Layout(), *this, *docs[i], file);
        if (!arquivoPDF_.empty()) arquivoPDF_ += "\r\n";
        // Appended only after the save returns, so if a later note throws, the list still names
        // the files already written, separated by CRLF.
        arquivoPDF_ += file;
    }
}

void TQkNFeDANFeRL::ImprimirDANFEPDF(std::ostream& stream, const TNFe* nfe) {
    if (!stream.good()) throw EQkNFeException("AStream precisa estar definido");
    for (const TNFe* doc : Documents(nfe)) {
        // The PDF is built in memory first, so if rendering throws, the caller's stream keeps what
        // it had.
        std::ostringstream one;
        TfrlDANFeRL::SavePDFToStream(Layout(), *this, *doc, one);
        // Each note replaces the previous: the stream ends up with the last.
        if (auto* s = dynamic_cast<std::ostringstream*>(&stream)) s->str({});
        stream << one.str();
    }
}

// --- the events ---------------------------------------------------------------------

namespace {

// Each event of the batch with its document: the one given, else the first
// loaded note whose key is the event's, else none.
std::vector<std::pair<const TInfEventoCollectionItem*, const TNFe*>> EventsWithNotes(TQkNFe* component,
                                                                                     const TNFe* nfe) {
    // Needed even when a note is given, since the events come from the component.
    if (!component) throw EQkNFeException("Componente QkNFe não atribuído");
    TInfEventoCollection& events = component->EventoNFe().Evento;
    TNotasFiscais& notes = component->NotasFiscais();
    std::vector<std::pair<const TInfEventoCollectionItem*, const TNFe*>> out;
    for (int i = 0; i < events.Count(); ++i) {
        const TInfEventoCollectionItem& e = events.GetItem(i);
        const TNFe* doc = nfe;
        // A given note is paired with every event without comparing keys. Otherwise only digits
        // are compared, so an Id such as "NFe35" matches the key "35"; an event that matches no
        // note keeps a null document.
        if (!nfe)
            for (int n = 0; n < notes.Count() && !doc; ++n)
                if (OnlyDigits(notes.GetItem(n).NFe.infNFe.Id) == OnlyDigits(e.InfEvento.chNFe))
                    doc = &notes.GetItem(n).NFe;
        out.emplace_back(&e, doc);
    }
    return out;
}

}  // namespace

void TQkNFeDANFeRL::ImprimirEVENTO(const TNFe* nfe) {
    // Each event is a separate print call, unlike notes, which are chained into one job.
    for (const auto& [event, doc] : EventsWithNotes(QkNFe(), nfe)) TfrlDANFeEventoRLRetrato::PrintEvent(*this, *event, doc);
}

void TQkNFeDANFeRL::ImprimirEVENTOPDF(const TNFe* nfe) {
    arquivoPDF_.clear();
    bool first = true;
    for (const auto& [event, doc] : EventsWithNotes(QkNFe(), nfe)) {
        // Keeps only the digits of the event's Id, which names the file by default and tells apart
        // events sharing one NomeDocumento.
        const std::string id = OnlyDigits(event->InfEvento.Id);
        std::string file;
        if (!Trim(NomeDocumento()).empty()) {
            file = PathPDF() + NomeDocumento();
            // One name for several events: from the second on the event's Id
            // goes before the extension, so no PDF replaces another.
            if (!first) {
                std::size_t dot = file.rfind('.');
                const std::size_t slash = file.find_last_of("/\\");
                if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = file.size();
                file.insert(dot, "-" + id);
            }
        } else {
            file = PathPDF() + id + "-procEventoNFe.pdf";
        }
        TfrlDANFeEventoRLRetrato::SaveEventPDFToFile(*this, *event, doc, file);
        if (!arquivoPDF_.empty()) arquivoPDF_ += "\r\n";
        arquivoPDF_ += file;
        first = false;
    }
}

void TQkNFeDANFeRL::ImprimirEVENTOPDF(std::ostream& stream, const TNFe* nfe) {
    if (!stream.good()) throw EQkNFeException("AStream precisa estar definido");
    // Passes null on purpose, so that events are paired by key; passing nfe would attach it to
    // every event and hide which one is its own.
    auto events = EventsWithNotes(QkNFe(), nullptr);
    if (nfe) {
        // The document's own event; none of the batch is its: the first, alone.
        auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) {
            return OnlyDigits(e.first->InfEvento.chNFe) == OnlyDigits(nfe->infNFe.Id);
        });
        // Narrows the batch to one event. With events for keys A, B, B and a note of key B, only
        // the second event is written, paired with the caller's note rather than the loaded one.
        // If no key matches, the first event goes out with a null document, even if it had been
        // paired with a loaded note. An empty batch writes nothing.
        if (it != events.end()) events = {{it->first, nfe}};
        else if (!events.empty()) events = {{events.front().first, nullptr}};
    }
    for (const auto& [event, doc] : events) {
        std::ostringstream one;
        TfrlDANFeEventoRLRetrato::SaveEventPDFToStream(*this, *event, doc, one);
        // Each event replaces the previous: the stream ends up with the last.
        if (auto* s = dynamic_cast<std::ostringstream*>(&stream)) s->str({});
        stream << one.str();
    }
}

// --- the voiding --------------------------------------------------------------------

namespace {

// Returns a reference into the component, valid only as long as the component lives.
const TinutNFe& Voiding(const TQkNFe* component) {
    if (!component) throw EQkNFeException("Componente QkNFe não atribuído");
    return component->InutNFe();
}

}  // namespace

void TQkNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe* nfe) {
    TfrmNFeDAInutRLRetrato::PrintVoiding(*this, Voiding(QkNFe()), nfe);
}

void TQkNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe* nfe) {
    const TinutNFe& voiding = Voiding(QkNFe());
    // The Id in the returned answer takes precedence; the request's own ID is used only while that
    // one is empty.
    const std::string id = !voiding.RetInutNFe.Id.empty() ? voiding.RetInutNFe.Id : voiding.ID;
    const std::string file =
        PathPDF() + (!Trim(NomeDocumento()).empty() ? NomeDocumento() : OnlyDigits(id) + "-procInutNFe.pdf");
    // Set again only after the save succeeds, so if the save throws, the path stays empty. There
    // is a single voiding, hence no suffix to keep names apart.
    arquivoPDF_.clear();
    TfrmNFeDAInutRLRetrato::SaveVoidingPDFToFile(*this, voiding, nfe, file);
    arquivoPDF_ = file;
}

void TQkNFeDANFeRL::ImprimirINUTILIZACAOPDF(std::ostream& stream, const TNFe* nfe) {
    if (!stream.good()) throw EQkNFeException("AStream precisa estar definido");
    // With only one document there is nothing to replace, so it is written straight to the
    // caller's stream without an intermediate buffer.
    TfrmNFeDAInutRLRetrato::SaveVoidingPDFToStream(*this, Voiding(QkNFe()), nfe, stream);
}

}  // namespace qk
