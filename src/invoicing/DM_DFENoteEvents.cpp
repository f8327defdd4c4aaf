// The fiscal data module's services on the company's own notes: the
// correction letter and the print of the events held.

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "invoicing/DM_DFE.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::invoicing {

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
    int64_t state = 0;
    TryParseInt(accessKey.substr(0, 2), state);
    event.cOrgao = int(state);
    // the issuer is the company, with its CNPJ or its CPF
    event.CNPJ = OnlyDigits(Company("DOCUMENTO"));
    event.chNFe = accessKey;
    event.dhEvento = DateTime::Now();
    event.tpEvento = teCCe;
    event.nSeqEvento = sequence;
    event.detEvento.xCorrecao = oneLine;
    event.detEvento.SetUsageConditions("");
    QkNFe1.SendEvents(1);
}

void TDM_DFE::PrintNFeEvent() {
    DANFeRL.MostraPreview = true;
    DANFeRL.Sistema = kVendorText;
    QkNFe1.SetDANFE(&DANFeRL);
    DANFeRL.ImprimirEVENTO(nullptr);
}

}  // namespace qk::invoicing
