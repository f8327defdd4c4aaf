// The fiscal data module's services on the company's own notes: the
// consultation, the previews, the cancellation, the correction letter and the
// print of the events held.

#include <filesystem>
#include <stdexcept>

#include "app/DM.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "invoicing/DM_DFE.h"
#include "registry/FormStatus1.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkNFeDANFeRL.h"

namespace qk::invoicing {

namespace {

const char* const kNotLoaded = "Nota Fiscal não foi carregada corretamente!";

// The duplicate answer, 573, is left out on purpose of this test: CancelNFe must first look up the
// event that was really registered.
bool IsRegisteredCancellation(int cStat) { return cStat == 135 || cStat == 155; }

// An access key opens with the issuer's state code, so a key starting with 35 gives 35.
int StateOfKey(const std::string& key) {
    int64_t state = 0;
    TryParseInt(key.substr(0, 2), state);
    return int(state);
}

}  // namespace

// Changes the note in memory only, never its file. PrintHeldNotes runs this on each note before
// printing and clears the list after it.
void TDM_DFE::MaskIssuerForPresentation(TNFe& nfe) {
    if (!app::Presenting()) return;
    nfe.Emit.CNPJCPF = "12345678901234";
    nfe.Emit.IE = "12345678901";
}

std::string TDM_DFE::StoredNoteFile(const std::string& accessKey) const {
    // The key becomes part of a path, so the name must pass RequirePlainFileName before
    // XmlFileInFolder joins it to the folder.
    return XmlFileInFolder(RequirePlainFileName(accessKey + "-nfe.xml", "NOTA.NFE_CHAVE"));
}

std::string TDM_DFE::XmlFileInFolder(const std::string& name) const {
    // A plain join: XmlFolder must already end with its separator and must be loaded by then.
    const std::string file = XmlFolder + name;
    std::error_code error;
    // With the error_code form, a folder that cannot be reached gives the message below instead of
    // a filesystem exception. A directory of that name is refused too.
    if (!std::filesystem::is_regular_file(file, error))
        throw std::runtime_error("Arquivo XML não encontrado!\r\n\r\nArquivo: " + name + "\r\nPasta: " + XmlFolder +
                                 "\r\n\r\nA pasta é a de F8 - Configurações > Pastas de arquivos XML; as estações "
                                 "de uma loja usam uma pasta compartilhada.");
    return file;
}

void TDM_DFE::ConsultNFe(const std::string& accessKey) {
    LoadCertificateSettings();
    LoadWebServiceSettings();
    LoadFolderSettings();
    // Resolved ahead of Clear, so a missing file throws while the notes held are still in place.
    const std::string file = StoredNoteFile(accessKey);
    TNotasFiscais& notes = QkNFe1.NotasFiscais();
    notes.Clear();
    notes.LoadFromFile(file);
    TNFeConsulta& consult = QkNFe1.WebServices().Consultation();
    registry::TFormStatus1& form = *status_;
    try {
        consult.SetAccessKey(accessKey);
        consult.Execute();
        // Wipes the error text that an earlier failed consult may have left in the window.
        form.SetResponseText("");
    } catch (const std::exception& e) {
        // the caller reads the consultation's (empty) results and shows the failure
        form.SetStatusText(consult.StatusMessage);
        form.SetResponseText(e.what());
    }
    form.show();
    form.raise();
    form.activateWindow();
}

// Prints whatever the list holds with the printer already set on QkNFe1, so callers must prepare
// both. After a print that returns normally the list is empty.
void TDM_DFE::PrintHeldNotes(bool cancelled, bool preview) {
    TNotasFiscais& notes = QkNFe1.NotasFiscais();
    if (notes.Count() == 0) throw std::runtime_error(kNotLoaded);
    for (int i = 0; i < notes.Count(); ++i) MaskIssuerForPresentation(notes.GetItem(i).NFe);
    TQkNFePrinter* printer = QkNFe1.DANFE();
    // The cast gives null both for no printer and for one of another type, so both end in the
    // error below.
    auto* report = dynamic_cast<TQkDFeDANFeReport*>(printer);
    if (!report) throw std::runtime_error("Nenhuma impressora de DANFC-e configurada para a NFC-e!");
    // Preview is only ever switched on here; false leaves the report's own setting as it is.
    if (preview) report->setMostraPreview(true);
    // the mark is for this print only: the next note printed is a valid one
    struct Unmark {
        TQkDFeDANFeReport& r;
        ~Unmark() { r.Cancelada = false; }
    } unmark{*report};
    // Set after the guard exists, so the mark is also removed when printing throws.
    report->Cancelada = cancelled;
    report->ImprimirDANFE(nullptr);
    notes.Clear();
}

void TDM_DFE::PreviewNFeFromFile(const std::string& accessKey, bool cancelled) {
    LoadFolderSettings();
    LoadPrinterSettings();
    const std::string file = StoredNoteFile(accessKey);
    TNotasFiscais& notes = QkNFe1.NotasFiscais();
    notes.Clear();
    notes.LoadFromFile(file);
    if (notes.Count() == 0) throw std::runtime_error(kNotLoaded);
    // Model 65 takes the receipt report and every other model the DANFeRL one. If the chosen
    // object does not exist, PrintHeldNotes throws.
    QkNFe1.SetDANFE(notes.GetItem(0).NFe.Ide.modelo == 65 ? QkNFeDANFCeFortes1 : QkNFeDANFeRL1);
    PrintHeldNotes(cancelled, true);
}

void TDM_DFE::PreviewNFeFromXml(const std::string& xml, bool cancelled) {
    LoadFolderSettings();
    LoadPrinterSettings();
    TNotasFiscais& notes = QkNFe1.NotasFiscais();
    notes.Clear();
    notes.LoadFromString(xml);
    if (notes.Count() == 0) throw std::runtime_error(kNotLoaded);
    if (notes.GetItem(0).NFe.Ide.modelo == 55) {
        QkNFe1.SetDANFE(QkNFeDANFeRL1);
        PrintHeldNotes(cancelled, true);
        return;
    }
    // SelectDanfceReport leaves the printer alone when no choice fits. Clearing it first stops the
    // previous note's report from printing this receipt; PrintHeldNotes then throws instead.
    QkNFe1.SetDANFE(nullptr);
    SelectDanfceReport();
    // the ESC/POS receipt prints directly
    const bool reportEngine = QkNFeDANFCeFortes1 && QkNFe1.DANFE() == QkNFeDANFCeFortes1;
    PrintHeldNotes(cancelled, reportEngine);
}

bool TDM_DFE::CancelNFe(const std::string& accessKey, const std::string& justification) {
    LoadAllSettings();
    QkNFe1.NotasFiscais().Clear();
    TNFeConsulta& consult = QkNFe1.WebServices().Consultation();
    consult.SetAccessKey(accessKey);
    // The consult must succeed first, since the event carries the key and protocol it returns.
    if (!consult.Execute()) throw std::runtime_error(consult.StatusMessage);
    const std::string key = consult.AccessKey();
    // The protocol record is preferred; the consult's own number serves when that record is empty.
    const std::string protocol = !consult.Protocol().nProt.empty() ? consult.Protocol().nProt : consult.ProtocolNumber;

    TEventoNFe& events = QkNFe1.EventoNFe();
    events.Evento.Clear();
    TInfEvento& event = events.Evento.AddNew().InfEvento;
    event.CNPJ = OnlyDigits(Company("DOCUMENTO"));
    event.cOrgao = StateOfKey(key);
    event.dhEvento = DateTime::Now();
    event.tpEvento = teCancelamento;
    event.chNFe = key;
    event.detEvento.nProt = protocol;
    event.detEvento.xJust = Trim(justification);
    QkNFe1.SendEvents(1);

    if (events.Evento.Count() == 0) return false;
    TRetInfEvento& answer = events.Evento.GetItem(0).RetInfEvento;
    if (IsRegisteredCancellation(answer.cStat)) return true;
    // 135 or 155 has already returned true. Only the duplicate answer goes on to the lookup below;
    // other codes are plain refusals.
    if (answer.cStat != 573) return false;
    // Already cancelled: the registered event is the one to keep, never the
    // refusal of the duplicate.
    consult.SetAccessKey(key);
    consult.Execute();
    TRetEventoNFeCollection& registered = consult.Events();
    for (int i = 0; i < registered.Count(); ++i) {
        TRetEventoNFe read;
        read.Leitor.setArquivo(registered.GetItem(i).RetEventoNFe.XML);
        // The note's events may include other kinds, such as correction letters. Those are passed
        // over, as are events that cannot be read or carry no answer.
        if (!read.ReadXml() || read.InfEvento.tpEvento != teCancelamento || read.retEvento.Count() == 0) continue;
        const TRetInfEvento& kept = read.retEvento.GetItem(0).RetInfEvento;
        if (!IsRegisteredCancellation(kept.cStat)) continue;
        // `answer` refers to the event held by the component, so these lines replace the
        // duplicate's refusal there with the code, protocol, date and XML of the registered
        // cancellation.
        answer.cStat = kept.cStat;
        answer.xMotivo = kept.xMotivo;
        answer.nProt = kept.nProt;
        answer.dhRegEvento = kept.dhRegEvento;
        answer.XML = registered.GetItem(i).RetEventoNFe.XML;
        return true;
    }
    // No registered cancellation was found, so the held answer still carries 573.
    return false;
}

void TDM_DFE::SendCorrectionLetter(const std::string& accessKey, int sequence, const std::string& text) {
    LoadAllSettings();
    // Editors give LF, CR LF or CR; the authority's pattern refuses any of them.
    const std::string oneLine = Replace(Replace(Replace(text, "\r\n", ";"), "\n", ";"), "\r", ";");
    // a note left from another action would claim the event for its own key
    QkNFe1.NotasFiscais().Clear();
    TEventoNFe& events = QkNFe1.EventoNFe();
    events.Evento.Clear();
    events.idLote = 1;
    TInfEvento& event = events.Evento.AddNew().InfEvento;
    // No consult runs here, so the state and the key come straight from the caller's access key.
    event.cOrgao = StateOfKey(accessKey);
    // the issuer is the company, with its CNPJ or its CPF
    event.CNPJ = OnlyDigits(Company("DOCUMENTO"));
    event.chNFe = accessKey;
    event.dhEvento = DateTime::Now();
    event.tpEvento = teCCe;
    // The caller numbers the letters of one note: 1 for the first, 2 for the next.
    event.nSeqEvento = sequence;
    event.detEvento.xCorrecao = oneLine;
    event.detEvento.SetUsageConditions("");
    // Nothing is returned; the caller has to look at the event held in QkNFe1 for the outcome.
    QkNFe1.SendEvents(1);
}

// Prints the events QkNFe1 still holds, so it belongs after an event is sent or loaded and before
// the list is cleared. DANFeRL stays set as the component's printer, with preview on.
void TDM_DFE::PrintNFeEvent() {
    DANFeRL.MostraPreview = true;
    DANFeRL.Sistema = kVendorText;
    QkNFe1.SetDANFE(&DANFeRL);
    DANFeRL.ImprimirEVENTO(nullptr);
}

}  // namespace qk::invoicing
