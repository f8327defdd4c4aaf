/*
 * Runs the MDF-e component: it owns the loaded manifests, the event list and the web services, and
 * keeps the two-way link to the printer. Most look-ups here turn a layout into its service name
 * through the conversion tables, then combine it with the configured state, environment and
 * version. SendEvents is the longest path: it completes the one loaded event from a matching
 * manifest, may run a consult for a missing protocol, and then executes the event service. Status
 * changes go through SetStatus, which tells the host only when the value really changes.
 */
#include "dfe/mdfe/QkMDFe.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/services/MDFeServices.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace {

template <std::size_t N>
bool In(const std::array<int, N>& codes, int cStat) {
    return std::find(codes.begin(), codes.end(), cStat) != codes.end();
}

}  // namespace

std::unique_ptr<TConfiguracoes> TQkMDFe::CreateConfiguracoes(TQkDFe& owner) {
    return std::make_unique<TConfiguracoesMDFe>(&owner);
}

// The base receives the factory, so the configuration it holds is a TConfiguracoesMDFe; the
// static_cast in Configuracoes() depends on that. The three owned objects are made in the body,
// after the base is complete, because two of them take this component by reference.
TQkMDFe::TQkMDFe() : TQkDFe(&TQkMDFe::CreateConfiguracoes) {
    SSL().NameSpaceURI = GetNameSpaceURI();
    manifestos_ = std::make_unique<TManifestos>(*this);
    eventoMDFe_ = std::make_unique<TEventoMDFe>();
    webServices_ = std::make_unique<TWebServices>(*this);
}

// The owned objects go while the base part, with its configuration and SSL, still exists. Clearing
// the printer last makes it drop its pointer to this component, which would otherwise dangle.
TQkMDFe::~TQkMDFe() {
    manifestos_.reset();
    eventoMDFe_.reset();
    webServices_.reset();
    SetDAMDFE(nullptr);
}

void TQkMDFe::SetDAMDFE(TQkMDFePrinter* printer) {
    if (printer == damdfe_) return;
    TQkMDFePrinter* old = damdfe_;
    // Stored before either printer is called: should setQkMDFe call back into SetDAMDFE with the
    // same printer, the equality test above ends the recursion.
    damdfe_ = printer;
    // The old printer is detached only while it still points here; one already linked to another
    // component keeps that link.
    if (old && old->QkMDFe() == this) old->setQkMDFe(nullptr);
    if (printer && printer->QkMDFe() != this) printer->setQkMDFe(this);
}

void TQkMDFe::Aguardar(std::uint32_t ms) const {
    if (OnAguardar)
        OnAguardar(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TQkMDFe::SetStatus(TMDFeStatus status) {
    if (status == status_) return;
    // Stored before the callback, so a handler that reads Status() sees the new value.
    status_ = status;
    if (OnStatusChange) OnStatusChange();
}

std::string TQkMDFe::GetSchemaNameOfService(const std::string& service) const {
    bool ok = false;
    const TLayOutMDFe layout = ServicoToLayOut(ok, service);
    return ok ? SchemaMDFeToStr(LayOutToSchema(layout)) : std::string();
}

void TQkMDFe::SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                        const std::vector<std::string>& cc, const std::vector<std::string>& attachmentFiles,
                        const std::string* attachment, const std::string& attachmentName,
                        const std::vector<std::string>& replyTo) {
    SetStatus(msEmail);
    try {
        TQkDFe::SendEmail(to, subject, body, cc, attachmentFiles, attachment, attachmentName, replyTo);
    } catch (...) {
        SetStatus(msIdle);
        throw;
    }
    SetStatus(msIdle);
}

// The sets overlap: 100 and 150 are both confirmed and processed, while 110, 301 and 302 are
// processed without being confirmed.
bool TQkMDFe::IsConfirmedStatus(int cStat) { return In(std::array{100, 150}, cStat); }

bool TQkMDFe::IsProcessedStatus(int cStat) { return In(std::array{100, 110, 150, 301, 302}, cStat); }

bool TQkMDFe::IsCancelledStatus(int cStat) { return In(std::array{101, 151, 155}, cStat); }

// Builds the address, a question mark if it has none yet, then chMDFe and tpAmb. The key is
// reduced to its digits first, and that same digit text is what gets signed, so the key shown and
// the signature agree.
std::string TQkMDFe::GetQRCodeURL(int cUF, TpcnTipoAmbiente environment, const std::string& accessKey,
                                  TpcnTipoEmissao emission, double /*layoutVersion*/) {
    std::string url =
        LookupServiceUrl(GetModelName(), pcnConversao::CUFtoUF(cUF), environment, "URL-QRCode", 0);
    if (url.find('?') == std::string::npos) url += '?';
    const std::string digits = OnlyDigits(accessKey);
    std::string parameters = "chMDFe=" + digits + "&tpAmb=" + pcnConversao::TpAmbToStr(environment);
    if (emission == teContingencia) {
        // The hash is signed with the certificate's key, so the certificate has to be loaded
        // before CalcHashOfText runs.
        SSL().LoadCertificateIfNeeded();
        parameters += "&sign=" + Trim(SSL().CalcHashOfText(digits, dgstSHA1, hofBase64, true));
    }
    return url + parameters;
}

std::string TQkMDFe::GetSchemaFileName(TLayOutMDFe layout, double version) {
    // Goes from layout to service name and back to a schema name. For lmRecepcao that is
    // "MDFeRecepcao", then schMDFe, then the stem "MDFe"; lmRecepcaoSinc reaches the same stem.
    const std::string stem = GetSchemaNameOfService(LayOutToServico(layout));
    return stem.empty() ? std::string() : FindSchemaFile(stem, version);
}

std::string TQkMDFe::GetEventSchemaFileName(TSchemaMDFe schema, double version) const {
    if (version == 0) return {};
    return WithPathDelimiter(Configuracoes().Arquivos().PathSchemas()) + SchemaMDFeToStr(schema) + "_v" +
           FormatDecimal(version, 2) + ".xsd";
}

std::string TQkMDFe::GetServiceVersionText(TLayOutMDFe layout) {
    const TConfiguracoesMDFe& conf = Configuracoes();
    const double version = LookupServiceVersion(GetModelName(), conf.WebServices().UF(), conf.WebServices().Ambiente,
                                                LayOutToServico(layout), VersaoMDFeToDbl(conf.Geral().VersaoDF));
    return FormatDecimal(version, 2);
}

void TQkMDFe::LookupServiceOfLayout(TLayOutMDFe layout, double& version, std::string& url) {
    const TConfiguracoesMDFe& conf = Configuracoes();
    // The configured version goes in as the starting value of an in-out parameter, and url is
    // emptied so that a caller's earlier address cannot pass for a result.
    version = VersaoMDFeToDbl(conf.Geral().VersaoDF);
    url.clear();
    LookupServiceParams(GetModelName(), conf.WebServices().UF(), conf.WebServices().Ambiente, LayOutToServico(layout),
                        version, url);
}

bool TQkMDFe::SendEvents(std::int64_t batchId) {
    TInfEventoCollection& events = eventoMDFe_->Evento;
    if (events.Count() == 0) {
        RaiseError("ERRO: Nenhum Evento adicionado ao Lote");
        return false;
    }
    if (events.Count() > 1) {
        RaiseError("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: " +
                   IntToStr(events.Count()));
        return false;
    }
    TMDFeEnvEvento& service = webServices_->EnvEvento;
    service.BatchId = batchId;
    TInfEvento& event = events.Items(0).InfEvento;
    if (event.nSeqEvento == 0) event.nSeqEvento = 1;
    event.tpAmb = Configuracoes().WebServices().Ambiente;
    // With no manifest loaded this block is skipped and the event goes out with the key, issuer
    // and protocol the caller gave it.
    if (manifestos_->Count() > 0) {
        const std::string key = OnlyDigits(event.chMDFe);
        // An event without a key takes the first manifest; one with a key must match a loaded
        // manifest, otherwise nothing is sent.
        Manifesto* manifest = key.empty() ? &manifestos_->Items(0) : nullptr;
        for (int i = 0; !manifest && i < manifestos_->Count(); ++i)
            if (manifestos_->Items(i).Key() == key) manifest = &manifestos_->Items(i);
        if (!manifest) {
            RaiseError("Não existe MDFe com a chave [" + key + "] carregado");
            return false;
        }
        // Values the caller already set are kept; the manifest fills just the blank ones. The key
        // is filled before the protocol step because the consult below needs it.
        if (Trim(event.CNPJCPF).empty()) event.CNPJCPF = manifest->MDFe.Emit.CNPJCPF;
        if (Trim(event.chMDFe).empty()) event.chMDFe = manifest->Key();
        if (event.tpEvento == teCancelamento && Trim(event.detEvento.nProt).empty()) {
            event.detEvento.nProt = manifest->MDFe.procMDFe.nProt;
            if (Trim(event.detEvento.nProt).empty()) {
                TMDFeConsulta& consult = webServices_->Consulta;
                consult.SetAccessKey(event.chMDFe);
                if (!consult.Execute()) {
                    consult.RaiseError(consult.StatusMessage);
                    return false;
                }
                event.detEvento.nProt = consult.Protocol;
            }
        }
    }
    const bool result = service.Execute();
    if (!result) service.RaiseError(service.StatusMessage);
    return result;
}

}  // namespace qk::mdfe
