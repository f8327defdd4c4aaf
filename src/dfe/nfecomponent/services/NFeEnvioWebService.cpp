#include "dfe/nfecomponent/services/NFeEnvioWebService.h"

#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/SoapBody.h"

namespace qk {

namespace {

// No table row: the caller names the service, and nothing is saved.
constexpr NFeServiceInfo kGenericSend{"TNFeEnvioWebService", stEnvioWebService, srvNfeStatusServico, "", "", "", ""};

}  // namespace

TNFeEnvioWebService::TNFeEnvioWebService(TQkNFe& owner) : TNFeWebService(owner, kGenericSend) {
    TNFeEnvioWebService::Clear();
}

void TNFeEnvioWebService::Clear() {
    TNFeWebService::Clear();
    MessageVersion.clear();
}

void TNFeEnvioWebService::DefinirURL() { URL = SendUrl; }

void TNFeEnvioWebService::DefinirServicoEAction() {
    // Told apart, so that the caller learns the action is what is missing.
    if (SoapAction.empty()) RaiseError("SoapAction não definido para: " + ClassName());
    Servico = SoapAction;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
    TLeitor reader;
    reader.setGrupo(MessageXml);
    MessageVersion = reader.ReadAttribute("versao", "");
    DadosMsg = MessageXml;
}

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + MessageVersion + "</versaoDados>"; }

bool TNFeEnvioWebService::TratarResposta() {
    AnswerBody = ExtractElementContent(SoapAnswer, "Body");
    CheckResponse();
    return true;
}

std::string TNFeEnvioWebService::BuildErrorMessage(const std::exception&) {
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace qk
