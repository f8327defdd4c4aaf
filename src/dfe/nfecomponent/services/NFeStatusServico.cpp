/*
 * Asks whether the authoriser is running and keeps its answer, moving the received time back an
 * hour when one known host's clock is off. The address comes from the base class, as DefinirURL is
 * not overridden. Besides its own fields it can change the shared configuration: the average time
 * reported may become the wait before receipt polling, so a status query can alter how later
 * batches are followed.
 */
#include "dfe/nfecomponent/services/NFeStatusServico.h"

#include <cstdlib>

#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/ConsStatServ.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"
#include "dfe/runtime/RetConsStatServ.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"

namespace qk {

TNFeStatusServico::TNFeStatusServico(TQkNFe& owner) : TNFeWebService(owner, NFeServiceInfoOf("TNFeStatusServico")) {
    TNFeStatusServico::Clear();
}

void TNFeStatusServico::Clear() {
    TNFeWebService::Clear();
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    dhRecbto = DateTime();
    TMed = 0;
    dhRetorno = DateTime();
    xObs.clear();
    tpAmb = Configuracoes.WebServices().Ambiente;
    cUF = Configuracoes.WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirDadosMsg() {
    TConsStatServ message(ServiceVersion, true, "", NFeNamespaceAttribute());
    message.tpAmb = Configuracoes.WebServices().Ambiente;
    message.cUF = Configuracoes.WebServices().UFCodigo();
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

bool TNFeStatusServico::TratarResposta() {
    ReadAnswerBody({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});
    TRetConsStatServ answer("");
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    // Has to come before the clock check, which takes the state from the cUF copied here.
    static_cast<TRetAnswer&>(*this) = answer;

    dhRecbto = answer.dhRecbto;
    // Needs a non-empty host found in the URL in use and a time in the answer; clearing
    // RSVirtualHost switches the correction off.
    if (!RSVirtualHost.empty() && URL.find(RSVirtualHost) != std::string::npos && !answer.dhRecbto.IsEmpty()) {
        const std::int64_t apartMs = std::llabs(answer.dhRecbto.Ticks() - DateTime::Now().Ticks());
        // Ticks are milliseconds, and 50 minutes leaves room for small clock drift. With local
        // time 13:00 and an answer of 14:00 outside summer time, the gap of 60 minutes passes and
        // 13:00 is stored.
        if (apartMs > 50LL * 60 * 1000 &&
            !pcnAuxiliar::IsSummerTime(pcnAuxiliar::UFCodeToAbbreviation(cUF), answer.dhRecbto))
            dhRecbto = answer.dhRecbto.AddSeconds(-3600);
    }
    TMed = answer.tMed;
    dhRetorno = answer.dhRetorno;
    xObs = answer.xObs;
    StatusMessage = xMotivo + "\r\n" + xObs;
    if (Configuracoes.WebServices().AjustaAguardaConsultaRet)
        Configuracoes.WebServices().AguardarConsultaRet = static_cast<std::uint32_t>(TMed) * 1000;
    return cStat == 107;
}

std::string TNFeStatusServico::BuildLogMessage() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
           "\r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + IntToStr(cStat) +
           "\r\nStatus Descrição: " + xMotivo + "\r\nUF: " + pcnConversao::CUFtoUF(cUF) +
           "\r\nRecebimento: " + FormatDateTime("dd/mm/yyyy hh:nn:ss", dhRecbto) + "\r\nTempo Médio: " + IntToStr(TMed) +
           "\r\nRetorno: " + FormatDateTime("dd/mm/yyyy hh:nn:ss", dhRetorno) + "\r\nObservação: " + xObs + "\r\n";
}

// The cause is ignored: whatever failed, the user gets the same text, that the service is down and
// to try again.
std::string TNFeStatusServico::BuildErrorMessage(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace qk
