// The fiscal module's transport-manifest services: the component's waits,
// a manifest's consult, and the events sent about an authorised manifest.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <filesystem>

#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/pmdfeConversaoMDFe.h"
#include "dfe/mdfe/services/MDFeServices.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/FormStatus1.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/print/QkMDFeDAMDFeRL.h"

namespace qk::invoicing {

// Installs the wait on QkMDFe1 itself, so polling there runs this loop in place of a plain sleep.
void TDM_DFE::SetUpManifestComponent() {
    // the receipt's polling waits with the windows still painting
    QkMDFe1.OnAguardar = [](std::uint32_t ms) {
        QElapsedTimer timer;
        timer.start();
        // Each turn gives pending events up to 50 ms and then sleeps 10 ms, so the loop does not
        // spin. The limit is tested between turns, so a wait can run a little over; a wait of 0
        // returns at once.
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
    };
}

void TDM_DFE::ConsultMDFe(const std::string& accessKey) {
    // The path is resolved before the list is cleared: a missing file throws here and the
    // manifests already held stay. The file name takes the key's digits alone, while the consult
    // gets the key as passed.
    const std::string file = XmlFileInFolder(OnlyDigits(accessKey) + "-mdfe.xml");
    mdfe::TManifestos& manifests = QkMDFe1.Manifestos();
    manifests.Clear();
    manifests.LoadFromFile(file);
    mdfe::TMDFeConsulta& consult = QkMDFe1.WebServices().Consulta;
    consult.SetAccessKey(accessKey);
    std::string detail;
    // A failed consult does not leave this method: its message goes to the status text and the
    // exception's text to the response. On success `detail` is empty, which wipes an earlier
    // response. Finding and loading the file stand outside the try, so those failures reach the
    // caller.
    try {
        consult.Execute();
    } catch (const std::exception& e) {
        status_->SetStatusText(consult.StatusMessage);
        detail = e.what();
    }
    status_->SetResponseText(detail);
    status_->show();
}

namespace {

// The consult, then the event list emptied with one event for the key, filled by `fill`.
mdfe::TInfEvento& StartEvent(mdfe::TQkMDFe& component, const std::string& accessKey, const std::string& document,
                            TpcnTipoEvento type) {
    // No manifest is loaded for an event: the key and the protocol both come from the consult
    // below.
    component.Manifestos().Clear();
    mdfe::TMDFeConsulta& consult = component.WebServices().Consulta;
    consult.SetAccessKey(accessKey);
    // Throws before the event list is touched, so nothing is sent about a key the consult could
    // not confirm.
    if (!consult.Execute()) throw std::runtime_error(consult.StatusMessage);
    mdfe::TInfEventoCollection& events = component.EventoMDFe().Evento;
    events.Clear();
    mdfe::TInfEvento& event = events.AddNew().InfEvento;
    event.CNPJCPF = document;
    std::int64_t uf = 0;
    // The key opens with the two-digit state code: a key starting with 35 gives cOrgao 35. Text
    // that does not parse gives 0.
    event.setCOrgao(TryParseInt(consult.AccessKey().substr(0, 2), uf) ? static_cast<int>(uf) : 0);
    event.dhEvento = DateTime::Now();
    event.tpEvento = type;
    event.chMDFe = consult.AccessKey();
    event.detEvento.nProt = consult.Protocol;
    // The reference points into the component's own list, so callers must finish filling it before
    // SendEvents and drop it before the next Clear.
    return event;
}

// Reads the answer to the latest SendEvents. One event is sent at a time here, so the first answer
// is the one that counts.
bool Registered(mdfe::TQkMDFe& component) {
    const mdfe::TRetEventoMDFe& answer = component.WebServices().EnvEvento.EventoRetorno();
    if (answer.retEvento.Count() == 0) return false;
    const int cStat = answer.retEvento.Items(0).RetInfEvento.cStat;
    // 573 is the refusal of a duplicate, so repeating an event that is already registered counts
    // as success.
    return cStat == 135 || cStat == 573;
}

}  // namespace

// False means the event was sent but not registered; a failed consult throws instead.
bool TDM_DFE::CancelMDFe(const std::string& accessKey, const std::string& justification) {
    LoadAllSettings();
    mdfe::TInfEvento& event = StartEvent(QkMDFe1, accessKey, Company("DOCUMENTO"), teCancelamento);
    event.detEvento.xJust = justification;
    QkMDFe1.SendEvents(1);
    return Registered(QkMDFe1);
}

bool TDM_DFE::CloseMDFe(const std::string& accessKey, int cityCode) {
    LoadAllSettings();
    const std::string city = IntToStr(cityCode);
    // Checked before any exchange. 3550308 has seven characters and passes, and its first two give
    // cUF 35 below; 355030 has six and throws.
    if (city.size() != 7) throw std::runtime_error("Código da Cidade é inválido!");
    mdfe::TInfEvento& event = StartEvent(QkMDFe1, accessKey, Company("DOCUMENTO"), teEncerramento);
    event.detEvento.dtEnc = DateTime::Today();
    event.detEvento.cUF = std::stoi(city.substr(0, 2));
    event.detEvento.cMun = cityCode;
    QkMDFe1.SendEvents(1);
    return Registered(QkMDFe1);
}

// One call adds one driver; several drivers need one event each.
bool TDM_DFE::AddMDFeDriver(const std::string& accessKey, const std::string& cpf, const std::string& name) {
    LoadAllSettings();
    mdfe::TInfEvento& event = StartEvent(QkMDFe1, accessKey, Company("DOCUMENTO"), teInclusaoCondutor);
    event.detEvento.CPF = cpf;
    event.detEvento.xNome = name;
    QkMDFe1.SendEvents(1);
    return Registered(QkMDFe1);
}

void TDM_DFE::PrintMDFeFromXml(const std::string& xml, bool cancelled) {
    LoadFolderSettings();
    LoadPrinterSettings();
    mdfe::TManifestos& manifests = QkMDFe1.Manifestos();
    manifests.Clear();
    // the next preview must not show a valid manifest as cancelled, nor this one linger
    struct Reset {
        TDM_DFE& dfe;
        ~Reset() {
            dfe.DAMDFeRL.Cancelada = false;
            dfe.QkMDFe1.Manifestos().Clear();
        }
    } reset{*this};
    // The guard already stands, so a failed load or print also empties the list. Blank text skips
    // the load and meets the same error as XML that yields no manifest.
    if (!Trim(xml).empty()) manifests.LoadFromString(xml);
    if (manifests.Count() == 0) throw std::runtime_error("Manifesto não foi carregado corretamente!");
    DAMDFeRL.MostraPreview = true;
    DAMDFeRL.Cancelada = cancelled;
    DAMDFeRL.ImprimirDAMDFe(nullptr);
}

// Manifests have no switch of their own: the notes' check box in ConfigEmailDanfe governs both.
bool TDM_DFE::IsAutoEmailMDFeEnabled() const { return IsAutoEmailNFeEnabled(); }

void TDM_DFE::EmailMDFe(const std::string& recipients) {
    mdfe::TManifestos& manifests = QkMDFe1.Manifestos();
    // With no manifest held this returns quietly, with no mail and no error.
    if (manifests.Count() == 0) return;
    LoadEmailSettings();
    LoadFolderSettings();
    LoadPrinterSettings();
    mdfe::Manifesto& manifest = manifests.Items(0);
    // The company's own address is the main recipient and `recipients` only a copy, so a company
    // without an address throws even when `recipients` is filled.
    const std::string to = Trim(Company("CONTATO_EMAIL1"));
    if (to.empty()) throw std::runtime_error("Nenhum endereço de destinatário selecionado");
    std::vector<std::string> cc;
    if (!Trim(recipients).empty()) cc.push_back(Trim(recipients));
    manifest.SendByEmail(to, "Manifesto Nº " + IntToStr(manifest.MDFe.Ide.nMDF), {}, true, cc);
}

}  // namespace qk::invoicing
