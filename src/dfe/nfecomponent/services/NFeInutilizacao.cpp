/*
 * Builds the signed voiding request from the public range fields and the stored reason, then turns
 * the answer into status fields and, for a range voided now or earlier, one document holding
 * request and answer. DefinirURL has to run before DefinirDadosMsg, which writes the
 * ServiceVersion settled by the address lookup. TratarResposta in turn relies on DadosMsg and on
 * the ID kept by the message step. Clear resets what came from an answer and leaves the range and
 * the reason in place.
 */
#include "dfe/nfecomponent/services/NFeInutilizacao.h"

#include "dfe/runtime/SoapBody.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/nfecomponent/messages/RetInutNFe.h"
#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

TNFeInutilizacao::TNFeInutilizacao(TQkNFe& owner) : TNFeWebService(owner, NFeServiceInfoOf("TNFeInutilizacao")) {
    TNFeInutilizacao::Clear();
}

// Length is judged after trimming and in characters, not bytes: "ação" counts as 4 although it
// takes 6 bytes in UTF-8. Padding a 14-character reason with blanks therefore does not help it
// pass.
void TNFeInutilizacao::SetJustificativa(const std::string& reason) {
    const std::string trimmed = Trim(reason);
    if (trimmed.empty())
        RaiseError("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
    else if (Utf8Length(trimmed) < 15)
        RaiseError("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 "
                   "caracteres");
    justificativa_ = trimmed;
}

std::string TNFeInutilizacao::GetVoidingFolder() {
    TArquivosConfNFe& arquivos = ConfiguracoesNFe.Arquivos();
    return arquivos.GetPathInu(arquivos.SepararPorCNPJ ? CNPJ : std::string(), {});
}

void TNFeInutilizacao::Clear() {
    TNFeWebService::Clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    dhRecbto = DateTime();
    ProtocolNumber.clear();
    XmlProcInut.clear();
    // Preset from the configuration, so a log built before an answer arrives still names an
    // environment and a state; TratarResposta overwrites both.
    tpAmb = Configuracoes.WebServices().Ambiente;
    cUF = Configuracoes.WebServices().UFCodigo();
}

void TNFeInutilizacao::DefinirURL() {
    ServiceVersion.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    bool ok = false;
    const TpcnModeloDF model = pcnConversaoNFe::StrToModeloDF(ok, IntToStr(Modelo));
    if (!ok) throw EQkNFeException("Modelo Inválido: " + IntToStr(Modelo));
    // The variable is handed to the lookup and formatted only afterwards, so the message carries
    // the version as it stands after the lookup, with two decimals.
    double version = pcnConversaoNFe::VersaoDFToDbl(ConfiguracoesNFe.Geral().VersaoDF);
    NFeOwner.LookupServiceParams(pcnConversaoNFe::ModeloDFToPrefixo(model), Configuracoes.WebServices().UF(),
                                 Configuracoes.WebServices().Ambiente, pcnConversaoNFe::LayOutToServico(Layout),
                                 version, URL, Servico, SoapAction);
    ServiceVersion = FormatDecimal(version, 2);
}

void TNFeInutilizacao::DefinirDadosMsg() {
    TinutNFe request;
    ConfigureWriter(request.Gerador.Opcoes);
    request.tpAmb = Configuracoes.WebServices().Ambiente;
    request.cUF = Configuracoes.WebServices().UFCodigo();
    request.ano = Ano;
    request.CNPJ = CNPJ;
    request.modelo = Modelo;
    request.serie = Serie;
    request.nNFIni = NumeroInicial;
    request.nNFFin = NumeroFinal;
    request.xJust = justificativa_;
    request.Versao = ServiceVersion;
    request.GenerateXml();
    SignMessage(request.Gerador.ArquivoFormatoXML, "inutNFe", "infInut",
                "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
    // The Id exists only once GenerateXml has run. GetFilePrefix derives the file names from it.
    ID = request.ID;
}

bool TNFeInutilizacao::TratarResposta() {
    ReadAnswerBody({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
    TRetInutNFe answer;
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    // Copies just the TRetAnswer part of the reader; dhRecbto and the protocol number lie outside
    // it and are taken one by one below.
    static_cast<TRetAnswer&>(*this) = answer;
    StatusMessage = xMotivo;
    dhRecbto = answer.dhRecbto;
    ProtocolNumber = answer.nProt;
    // 563 also yields the document, yet the method returns false for it, since the range was not
    // voided by this request.
    if (cStat == 102 || cStat == 563) {
        XmlProcInut = std::string(xml::kUtf8Declaration) + "<ProcInutNFe versao=\"" + ServiceVersion +
                      "\" xmlns=\"" + std::string(TQkNFe::kNameSpaceURI) + "\">" + DadosMsg + AnswerBody +
                      "</ProcInutNFe>";
        // The name is set even when saving is switched off, so a filled ProcInutFileName does not
        // prove that a file exists.
        ProcInutFileName = WithPathDelimiter(GetVoidingFolder()) + GetFilePrefix() + "-procInutNFe.xml";
        if (ConfiguracoesNFe.Arquivos().Salvar) NFeOwner.SaveXmlFile(ProcInutFileName, XmlProcInut);
    }
    return cStat == 102;
}

std::string TNFeInutilizacao::BuildLogMessage() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + IntToStr(cStat) +
           " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) + " \r\nRecebimento: " +
           FormatDateTime("dd/mm/yyyy hh:nn:ss", dhRecbto) + " \r\n";
}

std::string TNFeInutilizacao::GetFilePrefix() { return Trim(OnlyDigits(ID)); }

}  // namespace qk
