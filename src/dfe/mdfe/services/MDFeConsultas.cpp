// The questions without a document: service status, consult by key and the
// manifests not yet closed.

#include <filesystem>

#include "dfe/mdfe/ConsMDFe.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/services/MDFeServices.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/ConsStatServ.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/RetConsStatServ.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace {


// The text from the first "<procEventoMDFe" up to "</retConsSitMDFe"; empty without events.
std::string EventsText(const std::string& answer) {
    // The search runs on the wrapper while the cut is taken from answer, so the offsets it returns
    // must be those of the raw text.
    const HiddenMarkup markup(answer);
    const std::size_t start = markup.Find("<procEventoMDFe");
    if (start == std::string::npos) return {};
    const std::size_t end = markup.Find("</retConsSitMDFe", start);
    // With start at 100 and the closing tag at 250, the cut is 150 characters. When the closing
    // tag is missing it runs to the end of the answer, so the last event may be incomplete;
    // SaveEvents stops at such a piece.
    return answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// --- status ----------------------------------------------------------------------

TMDFeStatusServico::TMDFeStatusServico(TQkMDFe& owner)
    : TMDFeWebService(owner, MDFeServiceInfoOf("TMDFeStatusServico")) {
    // The qualified name binds the call to this class's version while the object is still under
    // construction.
    TMDFeStatusServico::Clear();
}

// The base is reset first, then the answer's environment and state fall back to the configured
// ones. Before an answer is read, the log text therefore shows configuration values, not those of
// an earlier call.
void TMDFeStatusServico::Clear() {
    TMDFeWebService::Clear();
    ClearAnswer(Configuracoes.WebServices().Ambiente, Configuracoes.WebServices().UFCodigo());
    dhRecbto = DateTime();
    tMed = 0;
    dhRetorno = DateTime();
    xObs.clear();
}

void TMDFeStatusServico::DefinirDadosMsg() {
    TConsStatServ message(ServiceVersion, false, "MDFe", NamespaceAttribute(std::string(kNamespaceMDFe)));
    message.tpAmb = Configuracoes.WebServices().Ambiente;
    // The writer options must be set before GenerateXml, because the text taken from
    // ArquivoFormatoXML is produced by that call.
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

// Parses the answer and copies it into this object whatever the status is, so that the log and
// StatusMessage can also describe a refusal.
bool TMDFeStatusServico::TratarResposta() {
    ReadAnswerBody({"mdfeStatusServicoMDFResult"});
    TRetConsStatServ answer("MDFe");
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    // The cast assigns just the TRetAnswer part that both classes share. The times, tMed and xObs
    // lie outside it and are copied one by one.
    static_cast<TRetAnswer&>(*this) = answer;
    dhRecbto = answer.dhRecbto;
    tMed = answer.tMed;
    dhRetorno = answer.dhRetorno;
    xObs = answer.xObs;
    StatusMessage = xMotivo + "\r\n" + xObs;
    // Writes to the component's shared configuration, so the new wait outlasts this call and Clear
    // does not undo it. A tMed of 5 is stored as 5000. This happens before the status is judged,
    // so an answer other than 107 changes it as well.
    if (Configuracoes.WebServices().AjustaAguardaConsultaRet)
        Configuracoes.WebServices().AguardarConsultaRet = static_cast<std::uint32_t>(tMed) * 1000;
    return cStat == 107;
}

std::string TMDFeStatusServico::BuildLogMessage() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
           "\r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + IntToStr(cStat) +
           "\r\nStatus Descrição: " + xMotivo + "\r\nUF: " + pcnConversao::CUFtoUF(cUF) +
           "\r\nRecebimento: " + QkDFeUtil::AnswerTime(dhRecbto) + "\r\nTempo Médio: " + IntToStr(tMed) +
           "\r\nRetorno: " + QkDFeUtil::AnswerTime(dhRetorno) + "\r\nObservação: " + xObs + "\r\n";
}

// The exception is ignored: the text is the same whatever went wrong.
std::string TMDFeStatusServico::BuildErrorMessage(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// --- consult by key ------------------------------------------------------------------

TMDFeConsulta::TMDFeConsulta(TQkMDFe& owner) : TMDFeWebService(owner, MDFeServiceInfoOf("TMDFeConsulta")) {
    TMDFeConsulta::Clear();
}

// Stores the key as bare digits, so a key given with separators is accepted too. A throw happens
// before the assignment and leaves the former key in place.
void TMDFeConsulta::SetAccessKey(const std::string& value) {
    // The key already held passed the check when it was set, so it is not checked again. An empty
    // value is also let through while no key is held.
    if (value == key_) return;
    const std::string digits = OnlyDigits(value);
    if (!pcnAuxiliar::IsValidAccessKey(digits)) throw EQkMDFeException("Chave \"" + value + "\" inválida.");
    key_ = digits;
}

// Resets the results of the last consult but keeps key_, which is the input. The event collection
// is replaced by an empty one, so it can be counted before any answer has come.
void TMDFeConsulta::Clear() {
    TMDFeWebService::Clear();
    ClearAnswer(Configuracoes.WebServices().Ambiente, Configuracoes.WebServices().UFCodigo());
    Protocol.clear();
    dhRecbto = DateTime();
    MDFeDFeXml.clear();
    ProtMDFe = TProcMDFe();
    ProcEventoMDFe = std::make_unique<TRetEventoMDFeCollection>();
}

// Must run before the message and header are built: it sets cUF, which BuildCUFElement writes, and
// tpAmb, which DefinirDadosMsg sends. The state comes from the key itself, so a manifest of
// another state is asked at that state's address and not at the configured one.
void TMDFeConsulta::DefinirURL() {
    cUF = pcnAuxiliar::ExtractUFCodeFromKey(key_);
    TManifestos& manifests = MDFeOwner.Manifestos();
    // A loaded manifest decides the environment over the configuration. The first one is taken,
    // even if the key belongs to another in the list.
    tpAmb = manifests.Count() == 0 ? Configuracoes.WebServices().Ambiente : manifests.Items(0).MDFe.Ide.tpAmb;
    LookUp(pcnConversao::CUFtoUF(cUF), tpAmb, VersaoMDFeToDbl(ConfiguracoesMDFe.Geral().VersaoDF));
}

std::string TMDFeConsulta::BuildCUFElement() { return "<cUF>" + IntToStr(cUF) + "</cUF>"; }

void TMDFeConsulta::DefinirDadosMsg() {
    TConsSitMDFe message;
    message.tpAmb = tpAmb;
    message.chMDFe = key_;
    message.versao = ServiceVersion;
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

// Works in three stages: the events and protocol of the answer set Protocol, dhRecbto and
// StatusMessage; the status decides success; then the loaded manifest with the same key is updated
// and the files are written. A known status returns true even when no loaded manifest matches.
bool TMDFeConsulta::TratarResposta() {
    ReadAnswerBody({"mdfeConsultaMDFResult"});
    TRetConsSitMDFe answer;
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    static_cast<TRetAnswer&>(*this) = answer;
    StatusMessage = xMotivo;
    ProtMDFe = answer.protMDFe;

    bool cancelled = false;
    bool closed = false;
    if (answer.procEventoMDFe && answer.procEventoMDFe->Count() > 0) {
        // Ownership of the list passes to this object, so the loop and later users must read
        // ProcEventoMDFe and no longer the local answer.
        ProcEventoMDFe = std::move(answer.procEventoMDFe);
        for (int i = 0; i < ProcEventoMDFe->Count(); ++i) {
            const TRetInfEventoCollection& items = ProcEventoMDFe->Items(i).RetEventoMDFe.retEvento;
            for (int j = 0; j < items.Count(); ++j) {
                const TRetInfEvento& item = items.Items(j).RetInfEvento;
                const std::string code = EventCodeOf(item.tpEvento);
                // Cancellation (110111) and closing (110112) are the two events that replace the
                // protocol shown. Others stay in the collection without touching it.
                if (code != "110111" && code != "110112") continue;
                (code == "110111" ? cancelled : closed) = true;
                // A later match overwrites an earlier one: if the answer lists a closing and then
                // a cancellation, the number, time and reason of the cancellation remain.
                Protocol = item.nProt;
                dhRecbto = item.dhRegEvento;
                StatusMessage = item.xMotivo;
            }
        }
    }
    // The authorisation's own protocol is the fallback when neither event was found. With an empty
    // nProt, StatusMessage stays at the answer's xMotivo.
    if (!cancelled && !closed && !ProtMDFe.nProt.empty()) {
        Protocol = ProtMDFe.nProt;
        dhRecbto = ProtMDFe.dhRecbto;
        StatusMessage = ProtMDFe.xMotivo;
    }
    // An unknown status ends here, before any manifest or file is touched, though the fields above
    // already describe the answer.
    const bool known = TQkMDFe::IsProcessedStatus(cStat) || TQkMDFe::IsCancelledStatus(cStat) || cStat == 132;
    if (!known) return false;

    // Cut from the raw body and not rebuilt from the parsed collection, so the events are filed
    // with the text that was received.
    const std::string events = EventsText(AnswerBody);
    TManifestos& manifests = MDFeOwner.Manifestos();
    // Without loaded manifests there is nothing to update, but the events can still be filed. A
    // consult by key alone ends here.
    if (manifests.Count() == 0) {
        if (ExtractEvents && Configuracoes.Arquivos().Salvar && !events.empty()) SaveEvents(events);
        return true;
    }
    Manifesto* manifest = nullptr;
    for (int i = 0; i < manifests.Count() && !manifest; ++i)
        if (manifests.Items(i).Key() == key_) manifest = &manifests.Items(i);
    // A list that does not hold this key is no error: the consult itself succeeded. No events are
    // filed on this path.
    if (!manifest) return true;

    // A cancelled status, or an answer without the protocol's XML, changes just the manifest's
    // cStat and keeps the protocol it already has.
    const bool update = !answer.XMLprotMDFe.empty() && !TQkMDFe::IsCancelledStatus(cStat);
    const std::string& digest = manifest->MDFe.signature.DigestValue;
    // The comparison needs a digest on both sides; if either is empty it is skipped. It stands
    // before the first write to the manifest, so a mismatch throws and leaves the manifest
    // unchanged.
    if (ConfiguracoesMDFe.Geral().ValidarDigest && !ProtMDFe.digVal.empty() && !digest.empty() &&
        !SameText(ProtMDFe.digVal, digest))
        throw EQkMDFeException("DigestValue do documento " + key_ + " não confere.");
    manifest->MDFe.procMDFe.cStat = cStat;
    // Returning here also skips the file section below, so neither the combined document nor the
    // events are saved.
    if (!update) return true;

    // The processed manifest carries the authorisation's protocol; a closing
    // or cancellation event's number is the consult's Protocol only.
    TProcMDFeValues authorisation = ProtMDFe;
    // Number and date stay those of the authorisation, while environment, status and reason are
    // replaced by those of the consult.
    authorisation.tpAmb = tpAmb;
    authorisation.cStat = cStat;
    authorisation.xMotivo = xMotivo;
    // Must come before XmlText is read below, so that the combined document is cut from the
    // manifest as it stands with its protocol.
    StoreProtocol(*manifest, authorisation, answer.XMLprotMDFe, true, false);
    // Emptied first because the save below tests it: with no events, or no mdfeProc element in the
    // text, no file is written from an earlier consult's document.
    MDFeDFeXml.clear();
    if (!events.empty()) {
        const std::string& proc = manifest->XmlText();
        const HiddenMarkup markup(proc);
        const std::size_t open = markup.Find("<mdfeProc");
        // If the opening tag is missing, npos is passed on and nothing is built. Otherwise the
        // search for '>' skips the attributes: in <mdfeProc versao="3.00">X</mdfeProc> it is found
        // at 23 and the closing tag at 25, so the cut starts at 24 and is 25 - 23 - 1 = 1
        // character, the X.
        const std::size_t start = open == std::string::npos ? open : proc.find('>', open);
        const std::size_t end = markup.FindLast("</mdfeProc>");
        if (start != std::string::npos && end != std::string::npos)
            MDFeDFeXml = "<MDFeDFe><procMDFe versao=\"" + versao + "\">" + proc.substr(start + 1, end - start - 1) +
                         "</procMDFe><procEventoMDFe versao=\"" + versao + "\">" + events +
                         "</procEventoMDFe></MDFeDFe>";
    }
    const TArquivosConfMDFe& arquivos = ConfiguracoesMDFe.Arquivos();
    // Processed() is asked after the new status and protocol were stored, so a manifest that this
    // very consult confirmed can qualify.
    if (arquivos.Salvar && (!arquivos.SalvarApenasMDFeProcessados || manifest->Processed())) {
        const DateTime date = arquivos.EmissaoPathMDFe ? manifest->MDFe.Ide.dhEmi : DateTime::Now();
        const std::string folder = WithPathDelimiter(
            ConfiguracoesMDFe.Arquivos().GetManifestFolder(date, manifest->MDFe.Emit.CNPJCPF, manifest->MDFe.Emit.IE));
        if (!MDFeDFeXml.empty()) MDFeOwner.SaveXmlFile(folder + key_ + "-MDFeDFe.xml", MDFeDFeXml);
        // Needs no test for empty text: SaveEvents finds no element in it and writes nothing.
        if (ExtractEvents) SaveEvents(events);
    }
    return true;
}

// Cuts the text into single events and writes one file for each that has a usable name. Folder and
// name come from the parsed event, the content from the raw text.
void TMDFeConsulta::SaveEvents(const std::string& text) {
    constexpr std::string_view kClose = "</procEventoMDFe>";
    std::size_t from = 0;
    const HiddenMarkup markup(text);
    for (std::size_t start; (start = markup.Find("<procEventoMDFe", from)) != std::string::npos;) {
        // For a wrapped event this is the inner closing tag, so the element holds two opening tags
        // and one closing tag. The outer closing tag left over is passed by, since the next search
        // looks for an opening tag.
        const std::size_t end = markup.Find(kClose, start);
        if (end == std::string::npos) break;
        const std::string element = text.substr(start, end + kClose.size() - start);
        // Moved on before the checks below, so that the continue for a bad id cannot meet the same
        // event again.
        from = end + kClose.size();
        std::size_t contentStart = element.find('>');
        // The published answer wraps each processed event in one more
        // procEventoMDFe: the file holds the event itself.
        if (TrimView(std::string_view(element).substr(contentStart + 1)).starts_with("<procEventoMDFe"))
            contentStart = element.find('>', element.find("<procEventoMDFe", contentStart));
        // Drops the opening tag and the 17 characters of the closing one. With an element of 100
        // characters and '>' at 20, the content is 100 - 17 - 20 - 1 = 62 characters from position
        // 21.
        const std::string content =
            element.substr(contentStart + 1, element.size() - kClose.size() - contentStart - 1);
        // The opening tag is written anew with the namespace, because a declaration on an outer
        // element is lost in the cut.
        const std::string document = "<procEventoMDFe versao=\"" + versao + "\" xmlns=\"" +
                                     std::string(kNamespaceMDFe) + "\">" + content + std::string(kClose);
        TRetEventoMDFe reader;
        reader.Leitor.setArquivo(element);
        reader.ReadXml();
        std::string name;
        const std::size_t id = element.find("Id=");
        // An event without any Id is still saved, named by the current time to the second.
        if (id == std::string::npos) {
            name = FormatDateTime("yyyymmddhhnnss", DateTime::Now());
        } else {
            // Names come from the answer: only an event id's digits make one.
            name = OnlyDigits(reader.InfEvento.Id);
            // OnlyDigits also drops a letter prefix of the id. Any other length is logged and
            // skipped, and the remaining events are still saved.
            if (name.size() != 52 && name.size() != 53) {
                WriteLog("Evento com Id inválido não foi salvo: " + reader.InfEvento.Id, false);
                continue;
            }
        }
        // Filed under today's date, not the date of the event.
        const std::string folder = WithPathDelimiter(ConfiguracoesMDFe.Arquivos().GetEventFolder(
            pcnConversao::TpEventoToName(reader.InfEvento.tpEvento), reader.InfEvento.CNPJCPF, "", DateTime::Now()));
        MDFeOwner.SaveXmlFile(folder + name + "-procEventoMDFe.xml", document);
    }
}

// Protocol may be the number of a closing or cancellation, while the digest shown is that of the
// authorisation.
std::string TMDFeConsulta::BuildLogMessage() {
    return "Versão Layout: " + versao + " \r\nIdentificador: " + key_ + " \r\nAmbiente: " +
           pcnConversao::TpAmbToStr(tpAmb) + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
           IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) +
           " \r\nChave Acesso: " + key_ + " \r\nRecebimento: " + QkDFeUtil::AnswerTime(dhRecbto) + " \r\nProtocolo: " + Protocol +
           " \r\nDigest Value: " + ProtMDFe.digVal + " \r\n";
}

// --- the manifests not yet closed ------------------------------------------------------

TMDFeConsultaMDFeNaoEnc::TMDFeConsultaMDFeNaoEnc(TQkMDFe& owner)
    : TMDFeWebService(owner, MDFeServiceInfoOf("TMDFeConsultaMDFeNaoEnc")) {
    TMDFeConsultaMDFeNaoEnc::Clear();
}

// CNPJCPF is an input and is not reset here. open_ gets an empty list, so it is valid before the
// first answer.
void TMDFeConsultaMDFeNaoEnc::Clear() {
    TMDFeWebService::Clear();
    ClearAnswer(Configuracoes.WebServices().Ambiente, Configuracoes.WebServices().UFCodigo());
    StatusText.clear();
    open_ = std::make_unique<TRetInfMDFeCollection>();
}

void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg() {
    TConsMDFeNaoEnc message;
    message.tpAmb = Configuracoes.WebServices().Ambiente;
    message.CNPJCPF = CNPJCPF;
    message.versao = ServiceVersion;
    ConfigureWriter(message.Gerador.Opcoes);
    // Has to follow ConfigureWriter, which works on the same options and could otherwise overwrite
    // it. The setting ends with this local message.
    message.Gerador.Opcoes.RetirarAcentos = false;  // "NÃO" keeps its accent
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta() {
    ReadAnswerBody({"mdfeConsNaoEncResult"});
    TRetConsMDFeNaoEnc answer;
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    static_cast<TRetAnswer&>(*this) = answer;
    StatusText = xMotivo;
    // An answer without a list leaves the current one in place, so open_ does not become null.
    if (answer.InfMDFe) open_ = std::move(answer.InfMDFe);
    // Two codes count as a successful query; with any other, the parsed fields are kept but the
    // result is false.
    return cStat == 111 || cStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::BuildLogMessage() {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
           " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + IntToStr(cStat) +
           " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) + " \r\n";
}

std::string TMDFeConsultaMDFeNaoEnc::BuildErrorMessage(const std::exception&) {
    return "WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.";
}

// --- a ready message ---------------------------------------------------------------------

TMDFeEnvioWebService::TMDFeEnvioWebService(TQkMDFe& owner)
    : TMDFeWebService(owner, MDFeServiceInfoOf("TMDFeEnvioWebService")) {
    TMDFeEnvioWebService::Clear();
}

// ServiceVersion is emptied because DefinirDadosMsg reads it from the message itself. XmlToSend is
// the caller's input and is not touched here.
void TMDFeEnvioWebService::Clear() {
    TMDFeWebService::Clear();
    ServiceVersion.clear();
    ResponseData.clear();
}

// Sends the caller's XML unchanged. The parsing serves just to find the layout version on its root
// element.
void TMDFeEnvioWebService::DefinirDadosMsg() {
    TLeitor leitor;
    leitor.setArquivo(XmlToSend);
    leitor.setGrupo(XmlToSend);
    // Starts after the last "?>" so that an XML declaration is not taken for the root; without one
    // the search starts at 0.
    const std::size_t root = XmlToSend.find('<', XmlToSend.rfind("?>") == std::string::npos ? 0 : XmlToSend.rfind("?>"));
    // The name ends at a blank, '/' or '>'. For <eventoMDFe versao="3.00"> the root name is
    // eventoMDFe and ServiceVersion becomes 3.00.
    const std::size_t nameEnd = root == std::string::npos ? root : XmlToSend.find_first_of(" />", root + 1);
    const std::string rootName =
        nameEnd == std::string::npos ? std::string() : XmlToSend.substr(root + 1, nameEnd - root - 1);
    ServiceVersion = leitor.ReadAttribute("versao", rootName);
    DadosMsg = XmlToSend;
}

// Hands back the content of the SOAP body without parsing it or judging a status, so true does not
// mean that the service accepted the message.
bool TMDFeEnvioWebService::TratarResposta() {
    ResponseData = ExtractElementContent(SoapAnswer, "soap:Body");
    AnswerBody = ResponseData;
    return true;
}

std::string TMDFeEnvioWebService::BuildErrorMessage(const std::exception&) {
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace qk::mdfe
