/*
 * Supplies the steps that NF-e service classes share around a web-service call, driven by the
 * service's row in kNFeServices and the owner's configuration. InitializeService saves the
 * component's SSL type and the header element before changing anything, and FinalizeService puts
 * them back, so the two must run as a pair. DefinirURL clears the service and action names before
 * its lookup, so DefinirServicoEAction, which fills just the empty ones, has to come after it.
 */
#include "dfe/nfecomponent/services/NFeWebService.h"

#include <stdexcept>

#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

const NFeServiceInfo& NFeServiceInfoOf(std::string_view className) {
    for (const NFeServiceInfo& info : kNFeServices)
        if (info.className == className) return info;
    throw std::out_of_range("Serviço NF-e desconhecido: " + std::string(className));
}

TNFeWebService::TNFeWebService(TQkNFe& owner, const NFeServiceInfo& info)
    : TDFeWebService(owner), ConfiguracoesNFe(owner.Configuracoes()), NFeOwner(owner), info_(info) {
    Layout = info.layout;
    // Virtual dispatch stops at this class during construction, so a derived class has to reset
    // its own fields.
    TNFeWebService::Clear();
}

void TNFeWebService::Clear() {
    TDFeWebService::Clear();
    Status = info_.status;
    Layout = info_.layout;
    RequestFileSuffix = info_.requestSuffix;
    ResponseFileSuffix = info_.responseSuffix;
    NFeOwner.SSL().UseCertificateHTTP = true;
}

void TNFeWebService::InitializeService() {
    TDFeWebService::InitializeService();
    SavedSSLType = NFeOwner.SSL().SSLType;
    SavedHeaderElement = HeaderElement;
    if (ConfiguracoesNFe.Geral().VersaoDF == ve400) HeaderElement.clear();
    NFeOwner.SetStatus(Status);
}

void TNFeWebService::FinalizeService() {
    NFeOwner.SSL().SSLType = SavedSSLType;
    HeaderElement = SavedHeaderElement;
    NFeOwner.SetStatus(stIdle);
}

void TNFeWebService::DefinirURL() {
    ServiceVersion.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double version = 0;
    NFeOwner.LookupNFeServiceParams(Layout, version, URL, Servico, SoapAction);
    ServiceVersion = FormatDecimal(version, 2);
}

void TNFeWebService::DefinirServicoEAction() {
    if (Servico.empty()) Servico = GetWsdlNamespace() + std::string(info_.service);
    // Builds on whatever Servico now holds, from the lookup or the default. The status service's
    // default ends in "NFeStatusServico4/nfeStatusServicoNF".
    if (SoapAction.empty()) SoapAction = Servico + std::string(info_.action);
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
    if (ServiceVersion.empty()) ServiceVersion = NFeOwner.GetServiceVersionText(Layout);
    return "<versaoDados>" + ServiceVersion + "</versaoDados>";
}

TpcnModeloDF TNFeWebService::ModelFromKey(std::string_view accessKey) const {
    const std::string key = Trim(accessKey);
    if (!key.empty()) {
        bool ok = false;
        // A key whose model code is not recognised falls through to the configured model, as an
        // empty key does.
        const TpcnModeloDF model = pcnConversaoNFe::StrToModeloDF(ok, pcnAuxiliar::ExtractModelFromKey(key));
        if (ok) return model;
    }
    return ConfiguracoesNFe.Geral().ModeloDF();
}

void TNFeWebService::ReadAnswerBody(std::initializer_list<std::string_view> candidates) {
    AnswerBody = AnswerMessage(ExtractElementContent(SoapAnswer, candidates));
    CheckResponse();
}

}  // namespace qk
