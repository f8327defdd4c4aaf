/*
 * Runs one CSC administration request: the public fields are copied into a message, whose
 * generated text becomes DadosMsg, and the returned body is parsed into the answer reader. That
 * reader outlives the call and serves both the result and the log text. Clear replaces it, so
 * references taken through AnswerReader() end there.
 */
#include "dfe/nfecomponent/services/AdministrarCSCNFCe.h"

#include "dfe/runtime/SoapBody.h"
#include "dfe/nfecomponent/messages/AdmCSCNFCe.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"

namespace qk {

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TQkNFe& owner)
    : TNFeWebService(owner, NFeServiceInfoOf("TAdministrarCSCNFCe")) {
    // AnswerReader() and the log text dereference the reader, so it has to exist as soon as the
    // object does.
    TAdministrarCSCNFCe::Clear();
}

void TAdministrarCSCNFCe::Clear() {
    TNFeWebService::Clear();
    answerReader_ = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
    Servico = GetWsdlNamespace() + std::string(info_.service);
    // The action is built on Servico, which therefore has to be set first.
    SoapAction = Servico + std::string(info_.action);
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
    TAdmCSCNFCe message;
    message.tpAmb = Configuracoes.WebServices().Ambiente;
    message.raizCNPJ = RaizCNPJ;
    message.indOp = indOp;
    message.idCsc = idCsc;
    message.codigoCsc = codigoCsc;
    message.Versao = ServiceVersion;
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

bool TAdministrarCSCNFCe::TratarResposta() {
    ReadAnswerBody({"cscNFCeResult", "nfeResultMsg"});
    TRetAdmCSCNFCe& answer = *answerReader_;
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    StatusMessage = answer.xMotivo;
    // Both ends count: 150 and 153 succeed, 149 and 154 do not.
    return answer.cStat >= 150 && answer.cStat <= 153;
}

std::string TAdministrarCSCNFCe::BuildLogMessage() {
    const TRetAdmCSCNFCe& answer = *answerReader_;
    return "Versão Layout: " + answer.versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(answer.tpAmb) +
           " \r\nStatus Código: " + IntToStr(answer.cStat) + " \r\nStatus Descrição: " + answer.xMotivo + " \r\n";
}

std::string TAdministrarCSCNFCe::BuildErrorMessage(const std::exception&) {
    return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace qk
