/*
 * Builds, addresses and reads one registry query through the steps of its base class. The UF
 * member steers the run: DefinirURL fills it from the settings when it is empty, and the service
 * lookup, the cUF element, the message and the MT wrapping all depend on it. DefinirURL therefore
 * has to run before BuildCUFElement and DefinirDadosMsg. TratarResposta copies the parsed answer
 * into the public fields that BuildLogMessage prints.
 */
#include "dfe/nfecomponent/services/NFeConsultaCadastro.h"

#include "dfe/runtime/SoapBody.h"
#include "dfe/nfecomponent/messages/ConsCad.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

TNFeConsultaCadastro::TNFeConsultaCadastro(TQkNFe& owner)
    : TNFeWebService(owner, NFeServiceInfoOf("TNFeConsultaCadastro")) {
    TNFeConsultaCadastro::Clear();
}

// Resets the answer but leaves UF, IE, CNPJ and CPF alone, so the query itself survives. The new
// reader replaces the old one, which ends any reference taken earlier from AnswerReader().
void TNFeConsultaCadastro::Clear() {
    TNFeWebService::Clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    dhCons = DateTime();
    cUF = Configuracoes.WebServices().UFCodigo();
    answerReader_ = std::make_unique<TRetConsCad>();
}

bool TNFeConsultaCadastro::WrapsForMT() const {
    return ConfiguracoesNFe.Geral().VersaoDF == ve400 && UpperCase(UF) == "MT";
}

void TNFeConsultaCadastro::InitializeService() {
    TNFeWebService::InitializeService();
    SavedBodyElement = BodyElement;
    if (WrapsForMT()) BodyElement = "consultaCadastro";
}

void TNFeConsultaCadastro::FinalizeService() {
    TNFeWebService::FinalizeService();
    // Puts back the element saved by InitializeService, so that a later query to another state
    // does not inherit the MT one.
    BodyElement = SavedBodyElement;
}

void TNFeConsultaCadastro::DefinirURL() {
    ServiceVersion.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    if (UF.empty()) UF = Configuracoes.WebServices().UF();
    double version = pcnConversaoNFe::VersaoDFToDbl(ConfiguracoesNFe.Geral().VersaoDF);
    NFeOwner.LookupServiceParams(NFeOwner.GetModelName(), UF, Configuracoes.WebServices().Ambiente,
                                 pcnConversaoNFe::LayOutToServico(Layout), version, URL, Servico, SoapAction);
    ServiceVersion = FormatDecimal(version, 2);
}

std::string TNFeConsultaCadastro::BuildCUFElement() {
    // Taken from the state being asked, not from the cUF field, which holds the configured state
    // until an answer replaces it. For example, "sp" is raised to "SP" and gives 35.
    return "<cUF>" + IntToStr(pcnAuxiliar::UFAbbreviationToCode(UpperCase(UF))) + "</cUF>";
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
    TConsCad message;
    // The registry refuses state letters in lower case.
    message.UF = UpperCase(UF);
    message.IE = IE;
    message.CNPJ = CNPJ;
    message.CPF = CPF;
    // The registry message kept its own version when the services moved to 4.00.
    message.Versao = "2.00";
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
    if (WrapsForMT()) DadosMsg = "<nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg>";
}

bool TNFeConsultaCadastro::TratarResposta() {
    ReadAnswerBody({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
    TRetConsCad& answer = *answerReader_;
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    // The fields are copied before the status is judged, so a refused query still leaves its code
    // and reason for the log.
    versao = answer.versao;
    verAplic = answer.verAplic;
    cStat = answer.cStat;
    xMotivo = answer.xMotivo;
    StatusMessage = xMotivo;
    dhCons = answer.dhCons;
    cUF = answer.cUF;
    return cStat == 111 || cStat == 112;
}

std::string TNFeConsultaCadastro::BuildLogMessage() {
    return "Versão Layout: " + versao + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
           IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) +
           " \r\nConsulta: " + FormatDateTime("dd/mm/yyyy hh:nn:ss", dhCons) + " \r\n";
}

}  // namespace qk
