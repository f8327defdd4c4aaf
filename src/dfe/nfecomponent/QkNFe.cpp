/*
 * Ties together the notes, events, web services and printer of the NF-e component and decides
 * which service, version and schema a request uses. Lookups start from the configured model,
 * state, environment and layout, and turn a service enumerator into its name before asking the
 * base class. Event sending completes missing event data from the loaded notes, or from a query to
 * the authoriser, before the batch goes out. Component and printer point at each other, so linking
 * and unlinking must update both sides.
 */
#include "dfe/nfecomponent/QkNFe.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// IsConfirmedStatus and IsProcessedStatus both read this list, so a code added here changes both
// answers.
constexpr std::array<int, 6> kConfirmed{100, 110, 150, 301, 302, 303};
constexpr std::array<int, 4> kCancelled{101, 135, 151, 155};

template <std::size_t N>
bool In(const std::array<int, N>& codes, int cStat) {
    return std::find(codes.begin(), codes.end(), cStat) != codes.end();
}

}  // namespace

std::unique_ptr<TConfiguracoes> TQkNFe::CreateConfiguracoes(TQkDFe& owner) {
    return std::make_unique<TConfiguracoesNFe>(&owner);
}

// The factory is passed as a function because a virtual call from the base constructor would not
// reach TQkNFe.
TQkNFe::TQkNFe() : TQkDFe(&TQkNFe::CreateConfiguracoes) {
    SSL().NameSpaceURI = GetNameSpaceURI();
    notasFiscais_ = std::make_unique<TNotasFiscais>(*this);
    eventoNFe_ = std::make_unique<TEventoNFe>();
    webServices_ = std::make_unique<TWebServices>(*this);
    inutNFe_ = std::make_unique<TinutNFe>();
}

TQkNFe::~TQkNFe() {
    // Released here, while the component is still intact, because notes and services refer back to
    // it.
    notasFiscais_.reset();
    webServices_.reset();
    eventoNFe_.reset();
    if (TQkNFePrinter* printer = danfe_) {
        // Cleared before the printer is told, so a call back to SetDANFE with null finds nothing
        // to do and returns.
        danfe_ = nullptr;
        // A printer that has since been linked to another component is left alone.
        if (printer->QkNFe() == this) printer->setQkNFe(nullptr);
    }
}

void TQkNFe::SetDANFE(TQkNFePrinter* printer) {
    // This test also ends the recursion when the printer answers setQkNFe by calling SetDANFE with
    // itself.
    if (printer == danfe_) return;
    TQkNFePrinter* old = danfe_;
    // Stored before either printer is notified, so a call back from the new one already sees the
    // link in place.
    danfe_ = printer;
    if (old && old->QkNFe() == this) old->setQkNFe(nullptr);
    if (printer) printer->setQkNFe(this);
}

void TQkNFe::SetStatus(TNFeComponentStatus status) {
    // OnStatusChange fires only on a real change, so repeating a status stays silent.
    if (status == status_) return;
    status_ = status;
    if (OnStatusChange) OnStatusChange();
}

std::string TQkNFe::GetModelName() const {
    return pcnConversaoNFe::ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

std::string TQkNFe::GetNameSpaceURI() const { return std::string(kNameSpaceURI); }

std::string TQkNFe::GetSchemaNameOfService(const std::string& service) const {
    bool ok = false;
    const TpcnServicoNFe layout = pcnConversaoNFe::ServicoToLayOut(ok, service);
    // An unknown service gives an empty name, which GetSchemaFileOfLayout passes on as an empty
    // path.
    return ok ? pcnConversaoNFe::SchemaNFeToStr(pcnConversaoNFe::LayOutToSchema(layout)) : std::string();
}

void TQkNFe::SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                       const std::vector<std::string>& cc, const std::vector<std::string>& attachmentFiles,
                       const std::string* attachment, const std::string& attachmentName,
                       const std::vector<std::string>& replyTo) {
    SetStatus(stNFeEmail);
    try {
        TQkDFe::SendEmail(to, subject, body, cc, attachmentFiles, attachment, attachmentName, replyTo);
    } catch (...) {
        // Restores the idle status before the exception goes on, or the component would stay in
        // the mailing state.
        SetStatus(stIdle);
        throw;
    }
    SetStatus(stIdle);
}

bool TQkNFe::IsConfirmedStatus(int cStat) { return In(kConfirmed, cStat); }

bool TQkNFe::IsProcessedStatus(int cStat) { return In(kConfirmed, cStat); }

bool TQkNFe::IsCancelledStatus(int cStat) { return In(kCancelled, cStat); }

bool TQkNFe::UsesAuthorisationService(double layoutVersion, TpcnModeloDF model, int ufCode) {
    // Rounding to whole hundredths avoids comparing doubles: 3.10 becomes 310 even if the product
    // falls just short of it.
    const long hundredths = static_cast<long>(layoutVersion * 100 + 0.5);
    // For moNFCe at 3.10 the answer is false only for ufCode 13. At 4.00 the same ufCode gets true
    // from the line below, and at 2.00 it gets false.
    if (model == moNFCe && hundredths == 310) return ufCode != 13;
    return hundredths >= 310;
}

std::string TQkNFe::GetSchemaFileOfLayout(TpcnServicoNFe layout, double version) {
    const std::string stem = GetSchemaNameOfService(pcnConversaoNFe::LayOutToServico(layout));
    return stem.empty() ? std::string() : FindSchemaFile(stem, version);
}

std::string TQkNFe::GetEventSchemaFileName(TSchemaNFe eventSchema, double version) {
    // Version zero means no version is known, so no file can be named.
    if (version == 0) return {};
    const std::string folder = Configuracoes().Arquivos().PathSchemas();
    const std::string stem = pcnConversaoNFe::TpEventoToSchemaPrefix(eventSchema);
    // Folder, stem and suffix are joined as they stand, so PathSchemas has to end with a
    // separator.
    const std::string suffix = "_v" + FormatVersion(version) + ".xsd";
    if (eventSchema != schEnvEPEC) return folder + stem + suffix;
    // The published package names the EPEC detail without the model; a
    // folder holding only that file still validates EPEC events.
    const std::string ofModel = folder + stem + GetModelName() + suffix;
    // The plain name is chosen only if it exists and the model's own file does not. With neither
    // present the model's name is returned.
    const std::string plain = folder + stem + suffix;
    return !std::filesystem::exists(ofModel) && std::filesystem::exists(plain) ? plain : ofModel;
}

std::string TQkNFe::GetServiceVersionText(TpcnServicoNFe layout) {
    const TConfiguracoesNFe& conf = Configuracoes();
    // Asks for the configured state even in contingency, unlike LookupNFeServiceParams, which
    // switches to the SVC entries.
    const double version =
        LookupServiceVersion(GetModelName(), conf.WebServices().UF(), conf.WebServices().Ambiente,
                             pcnConversaoNFe::LayOutToServico(layout), pcnConversaoNFe::VersaoDFToDbl(conf.Geral().VersaoDF));
    return FormatDecimal(version, 2);
}

TpcnVersaoQrCode TQkNFe::EffectiveQRCodeVersion(TpcnVersaoQrCode configured, double layoutVersion) {
    // The tolerance makes 3.10 itself count as too old, so 3.10 gives veqr000. At 4.00 a
    // configured veqr000 becomes veqr100 and veqr200 stays.
    if (layoutVersion < 3.10 + 1e-9) return veqr000;
    return configured == veqr000 ? veqr100 : configured;
}

void TQkNFe::LookupNFeServiceParams(TpcnServicoNFe layout, double& version, std::string& url, std::string& service,
                                    std::string& soapAction) {
    const TConfiguracoesNFe& conf = Configuracoes();
    std::string uf;
    // Under SVC contingency the virtual authoriser's entry replaces the configured state in the
    // lookup.
    switch (conf.Geral().FormaEmissao) {
        case teSVCAN: uf = "SVC-AN"; break;
        case teSVCRS: uf = "SVC-RS"; break;
        default: uf = conf.WebServices().UF(); break;
    }
    // version goes in as the configured layout and may come back changed; the texts are emptied so
    // that nothing from an earlier call survives.
    version = pcnConversaoNFe::VersaoDFToDbl(conf.Geral().VersaoDF);
    url.clear();
    service.clear();
    soapAction.clear();
    LookupServiceParams(GetModelName(), uf, conf.WebServices().Ambiente, pcnConversaoNFe::LayOutToServico(layout),
                        version, url, service, soapAction);
}

bool TQkNFe::SendEvents(std::int64_t batchId) {
    TInfEventoCollection& events = eventoNFe_->Evento;
    if (events.Count() == 0) {
        RaiseError("ERRO: Nenhum Evento adicionado ao Lote");
        return false;
    }
    // A batch of 20 passes and one of 21 is refused before anything is sent.
    if (events.Count() > 20) {
        RaiseError("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   IntToStr(events.Count()));
        return false;
    }
    TNFeEnvEvento& service = WebServices().EventSend();
    service.idLote = batchId;
    for (int i = 0; i < events.Count(); ++i) {
        TInfEvento& event = events.GetItem(i).InfEvento;
        if (event.nSeqEvento == 0) event.nSeqEvento = 1;
        // Overwrites whatever the caller set, so events go to the same environment as the service
        // call.
        event.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no notes loaded there is nothing to complete from, and the event goes out as the
        // caller filled it.
        if (notasFiscais_->Count() == 0) continue;
        const std::string key = OnlyDigits(event.chNFe);
        // An event without a key belongs to the first loaded note; otherwise the loop looks for
        // the note whose digits match.
        NotaFiscal* note = key.empty() ? &notasFiscais_->Items(0) : nullptr;
        for (int j = 0; note == nullptr && j < notasFiscais_->Count(); ++j)
            if (notasFiscais_->Items(j).NumID() == key) note = &notasFiscais_->Items(j);
        if (note == nullptr) {
            RaiseError("Não existe NFe com a chave [" + key + "] carregada");
            continue;
        }
        if (Trim(event.CNPJ).empty()) event.CNPJ = note->NFe.Emit.CNPJCPF;
        if (key.empty()) event.chNFe = note->NumID();
        // Only a cancellation that still lacks its protocol number continues past this point.
        if (event.tpEvento != teCancelamento || !Trim(event.detEvento.nProt).empty()) continue;
        event.detEvento.nProt = note->NFe.procNFe.nProt;
        // The note's own protocol suffices if it has one, which saves a query to the authoriser.
        if (!Trim(event.detEvento.nProt).empty()) continue;
        TNFeConsulta& consultation = WebServices().Consultation();
        // chNFe was completed above, so the query has a key even if the caller gave none.
        consultation.SetAccessKey(event.chNFe);
        if (!consultation.Execute()) consultation.RaiseError(consultation.StatusMessage);
        event.detEvento.nProt = consultation.ProtocolNumber;
    }
    const bool result = service.Execute();
    if (!result) service.RaiseError(service.StatusMessage);
    return result;
}

bool TQkNFe::QueryDFeDistribution(int authorUFCode, const std::string& cnpjCpf, const std::string& lastNSU,
                                  const std::string& nsu, const std::string& accessKey) {
    TDistribuicaoDFe& distribution = WebServices().Distribution();
    // The query fields are set on every call, so none of them carries over from an earlier query.
    distribution.cUFAutor = authorUFCode;
    distribution.CNPJCPF = cnpjCpf;
    distribution.ultNSU = lastNSU;
    distribution.NSU = nsu;
    distribution.chNFe = accessKey;
    const bool result = distribution.Execute();
    if (!result) RaiseError(distribution.StatusMessage);
    return result;
}

void TQkNFe::PrintNumberVoiding() {
    if (!danfe_) {
        RaiseError("Componente DANFE não associado.");
        return;
    }
    danfe_->ImprimirINUTILIZACAO(nullptr);
}

}  // namespace qk
