/*
 * Asks the authority for the state of one note, identified by its access key, and brings a loaded
 * note in line with the answer. DefinirURL derives state and environment, which the request then
 * uses; TratarResposta settles which protocol counts, and UpdateNote rewrites the matching note's
 * record, XML and files. A cancellation, whether an old-style group or an event, takes precedence
 * over the authorisation protocol. The inherited answer fields hold settings before the call and
 * the authority's values after it.
 */
#include "dfe/nfecomponent/services/NFeConsulta.h"

#include <filesystem>

#include "dfe/nfe/NFeW.h"
#include "dfe/nfecomponent/messages/ConsSitNFe.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {


// Cancellation and cancellation by substitution.
bool IsCancellationEvent(const std::string& code) { return code == "110111" || code == "110112"; }

}  // namespace

TNFeConsulta::TNFeConsulta(TQkNFe& owner, TNotasFiscais& notes)
    : TNFeWebService(owner, NFeServiceInfoOf("TNFeConsulta")), NotasFiscais(notes) {
    TNFeConsulta::Clear();
}

void TNFeConsulta::SetAccessKey(const std::string& key) {
    // A key equal to the stored one returns without being checked again. A formatted key differs
    // from the stored digits, so it is stripped and validated.
    if (key == accessKey_) return;
    const std::string digits = OnlyDigits(key);
    // The check comes before the assignment, so a rejected key leaves the former one in place.
    if (!pcnAuxiliar::IsValidAccessKey(digits)) throw EQkNFeException("Chave \"" + key + "\" inválida.");
    accessKey_ = digits;
}

// The access key is not touched, so the same note can be asked for again after a Clear.
void TNFeConsulta::Clear() {
    TNFeWebService::Clear();
    ProtocolNumber.clear();
    ProtocolDate = DateTime();
    xMotivo.clear();
    versao.clear();
    verAplic.clear();
    cStat = 0;
    NFeDFeXml.clear();
    tpAmb = Configuracoes.WebServices().Ambiente;
    cUF = Configuracoes.WebServices().UFCodigo();
    protocol_ = std::make_unique<TProcNFe>();
    cancellation_ = std::make_unique<TRetCancNFe>();
    events_ = std::make_unique<TRetEventoNFeCollection>();
}

void TNFeConsulta::DefinirURL() {
    ServiceVersion.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    const TpcnModeloDF model = ModelFromKey(accessKey_);
    // The state comes from the key, not from the settings: a note issued elsewhere has to be asked
    // for at its own state's service.
    cUF = pcnAuxiliar::ExtractUFCodeFromKey(accessKey_);
    double version = pcnConversaoNFe::VersaoDFToDbl(ConfiguracoesNFe.Geral().VersaoDF);
    // The first loaded note decides the environment; the settings count only when no note is
    // loaded.
    tpAmb = NotasFiscais.Count() == 0 ? Configuracoes.WebServices().Ambiente : NotasFiscais.Items(0).NFe.Ide.tpAmb;
    std::string uf;
    // In these two contingency modes the service is looked up under the contingency authority's
    // name in place of the state's.
    switch (ConfiguracoesNFe.Geral().FormaEmissao) {
        case teSVCAN: uf = "SVC-AN"; break;
        case teSVCRS: uf = "SVC-RS"; break;
        default: uf = pcnConversao::CUFtoUF(cUF); break;
    }
    NFeOwner.LookupServiceParams(pcnConversaoNFe::ModeloDFToPrefixo(model), uf, tpAmb,
                                 pcnConversaoNFe::LayOutToServico(Layout), version, URL, Servico, SoapAction);
    ServiceVersion = FormatDecimal(version, 2);
}

// Until DefinirURL has replaced it with the key's state, cUF is the one from the settings.
std::string TNFeConsulta::BuildCUFElement() { return "<cUF>" + IntToStr(cUF) + "</cUF>"; }

void TNFeConsulta::DefinirDadosMsg() {
    TConsSitNFe message;
    message.tpAmb = tpAmb;
    message.chNFe = accessKey_;
    message.Versao = ServiceVersion;
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();
    DadosMsg = message.Gerador.ArquivoFormatoXML;
}

bool TNFeConsulta::TratarResposta() {
    ReadAnswerBody({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
    TRetConsSitNFe answer;
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    // Copies just the part common to both classes, the general answer values. Protocol,
    // cancellation and events are taken over one by one below.
    static_cast<TRetAnswer&>(*this) = answer;
    StatusMessage = answer.xMotivo;

    // Records that a cancellation supplied the protocol number and date, so that the authorisation
    // does not overwrite them further down.
    bool cancelled = false;
    if (answer.retCancNFe.cStat > 0) {
        *cancellation_ = answer.retCancNFe;
        ProtocolNumber = answer.retCancNFe.nProt;
        ProtocolDate = answer.retCancNFe.dhRecbto;
        cancelled = true;
    }
    *protocol_ = answer.protNFe;
    // The reader keeps the element's text outside protNFe, so it has to be carried over
    // separately; UpdateNote wraps the note with it.
    protocol_->XML_Prot = answer.XMLprotNFe;

    if (answer.procEventoNFe->Count() > 0) {
        events_ = std::make_unique<TRetEventoNFeCollection>();
        for (int i = 0; i < answer.procEventoNFe->Count(); ++i) {
            const TRetEventoNFe& source = answer.procEventoNFe->GetItem(i).RetEventoNFe;
            TRetEventoNFe& copy = events_->New().RetEventoNFe;
            copy.XML = source.XML;
            copy.Leitor.setArquivo(source.XML);
            // Each registration of the event; a later cancellation overrides an earlier one.
            TLeitor& leitor = copy.Leitor;
            // The second cut is tried only if the first finds nothing. An event with neither group
            // stays in the list but cannot mark the note as cancelled.
            if (leitor.ExtractGroup(1, "retEvento").empty() && leitor.ExtractGroup(1, "retEnvEvento").empty()) continue;
            for (int j = 1; !leitor.ExtractGroup(2, "infEvento", {}, j).empty(); ++j) {
                if (!IsCancellationEvent(leitor.ReadField(TipoCampo::Texto, "tpEvento").AsString())) continue;
                cancelled = true;
                ProtocolNumber = leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
                ProtocolDate = leitor.ReadField(TipoCampo::DataHora, "dhRegEvento").AsDateTime();
                StatusMessage = leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
            }
        }
    }
    // Without a cancellation the authorisation supplies the number, date and message. An answer
    // without a protocol number leaves the values as they are.
    if (!cancelled && !protocol_->nProt.empty()) {
        ProtocolNumber = protocol_->nProt;
        ProtocolDate = protocol_->dhRecbto;
        StatusMessage = protocol_->xMotivo;
    }

    // A rejected consultation ends here, before any loaded note is touched.
    const bool result = TQkNFe::IsProcessedStatus(cStat) || TQkNFe::IsCancelledStatus(cStat);
    if (!result) return false;
    for (int i = 0; i < NotasFiscais.Count(); ++i) {
        NotaFiscal& note = NotasFiscais.Items(i);
        // Only the first loaded note with this key is updated; finding none does not change the
        // result.
        if (note.NumID() != accessKey_) continue;
        UpdateNote(note, answer);
        break;
    }
    return result;
}

void TNFeConsulta::Wrap(NotaFiscal& note, const std::string& protNFe, const std::string& version) {
    TProcNFe processed;
    // An XML declaration may stand only at the start of a document, and the note is about to be
    // placed inside another one.
    processed.XML_NFe = xml::WithoutDeclaration(note.Xml);
    processed.XML_Prot = protNFe;
    processed.Versao = version.empty() ? ServiceVersion : version;
    ConfigureWriter(processed.Gerador.Opcoes);
    processed.GenerateXml();
    // If nothing was generated, the note keeps the XML it had.
    if (!processed.Gerador.ArquivoFormatoXML.empty()) note.SetXml(processed.Gerador.ArquivoFormatoXML);
}

void TNFeConsulta::UpdateNote(NotaFiscal& note, const TRetConsSitNFe& answer) {
    const TGeralConfNFe& geral = ConfiguracoesNFe.Geral();
    const bool cancelledStatus = TQkNFe::IsCancelledStatus(cStat);
    // The update is decided in three steps. Protocol text in the answer asks for it; a cancelled
    // status withdraws it when the setting is off; a protocol whose own status counts as processed
    // brings it back. So with the setting off, a cancelled note whose authorisation came along
    // still reaches the second branch below.
    bool update = !answer.XMLprotNFe.empty();
    if (cancelledStatus && !geral.AtualizarXMLCancelado) update = false;
    if (!update && TQkNFe::IsProcessedStatus(protocol_->cStat)) update = true;

    const std::string& noteDigest = note.NFe.Signature.DigestValue;
    // Compared only when both digests are known. The exception has to come before the first change
    // to the note, so that a mismatch leaves its record and XML alone.
    if (geral.ValidarDigest && !protocol_->digVal.empty() && !noteDigest.empty() &&
        !SameText(protocol_->digVal, noteDigest))
        throw EQkNFeException("DigestValue do documento " + note.NumID() + " não confere.");

    TProcNFe& record = note.NFe.procNFe;
    // The status is recorded even when nothing else is updated.
    record.cStat = cStat;
    if (update && cancelledStatus && geral.AtualizarXMLCancelado) {
        record.tpAmb = static_cast<int>(tpAmb);
        record.verAplic = verAplic;
        record.chNFe = answer.chNFe;
        // Date and number are those chosen in TratarResposta, the cancellation's if there was one,
        // while the digest stays that of the authorised note.
        record.dhRecbto = ProtocolDate;
        record.nProt = ProtocolNumber;
        record.digVal = protocol_->digVal;
        record.xMotivo = xMotivo;
        record.Versao = protocol_->Versao;
        // The protocol read with the note is replaced, not written again.
        record.XML_Prot.clear();
        record.Id.clear();
        record.dhRecbtoOffset.clear();
        // The signed note as it was received (groups the model does not
        // know included) with the new protocol; regenerated only without one.
        if (note.Xml.find("<NFe") != std::string::npos)
            Wrap(note, TNFeW(note.NFe).ProtNFeXml(), protocol_->Versao);
        else
            note.GenerateXml();
    } else if (update) {
        // This copies the authorisation's status as well, over the one set above.
        record = *protocol_;
        // A cancelled note keeps its authorised XML but must not read as authorised.
        if (cancelledStatus) record.cStat = cStat;
        // Single quotes in the protocol text become double ones: versao='4.00' turns into
        // versao="4.00".
        Wrap(note, Replace(protocol_->XML_Prot, "'", "\""), protocol_->Versao);
    }

    NFeDFeXml.clear();
    const std::string& body = AnswerBody;
    const HiddenMarkup markup(body);
    // Positions found through markup are used to cut body itself, so both have to describe the
    // same text.
    const std::size_t from = markup.Find("<procEventoNFe");
    if (from != std::string::npos) {
        // The slice runs from the first event to the closing tag of the answer, so several events
        // stay together in their order. Without that closing tag it runs to the end of the body.
        const std::size_t to = markup.Find("</retConsSitNFe", from);
        const std::string eventsText = body.substr(from, to == std::string::npos ? std::string::npos : to - from);
        NFeDFeXml = std::string(xml::kUtf8Declaration) + "<NFeDFe><procNFe versao=\"" + versao + "\">" +
                    ExtractElementContent(note.Xml, "nfeProc") + "</procNFe><procEventoNFe versao=\"" + versao + "\">" +
                    eventsText + "</procEventoNFe></NFeDFe>";
    }

    // NFeDFeXml is built before this test, so it is available to callers even when no file is
    // written.
    if (!update || !ConfiguracoesNFe.Arquivos().Salvar) return;
    const std::string folder = note.GetFolder();
    if (!NFeDFeXml.empty()) NFeOwner.SaveXmlFile(folder + accessKey_ + "-NFeDFe.xml", NFeDFeXml);
    // The note's file follows its XML: rewritten where it lies, and kept under its name by the folder rule.
    const std::string current = note.FileName;
    // Only a file that already exists is rewritten here; a note without a file gets one through
    // the next line.
    if (!current.empty() && std::filesystem::exists(current)) NFeOwner.SaveXmlFile(current, note.Xml);
    if (note.GetFullFileName() != current) note.SaveXml();
}

std::string TNFeConsulta::BuildLogMessage() {
    // For a cancelled note the date and protocol number printed here are the cancellation's, while
    // the digest comes from the authorisation protocol.
    return "Versão Layout: " + versao + " \r\nIdentificador: " + accessKey_ + " \r\nAmbiente: " +
           pcnConversao::TpAmbToStr(tpAmb) + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
           IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + pcnConversao::CUFtoUF(cUF) +
           " \r\nChave Acesso: " + accessKey_ + " \r\nRecebimento: " +
           FormatDateTime("dd/mm/yyyy hh:nn:ss", ProtocolDate) + " \r\nProtocolo: " + ProtocolNumber +
           " \r\nDigest Value: " + protocol_->digVal + " \r\n";
}

}  // namespace qk
