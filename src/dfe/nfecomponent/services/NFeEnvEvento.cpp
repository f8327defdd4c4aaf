/*
 * Sends a list of events as one signed batch and spreads the answer back over the same list.
 * DefinirURL comes first: it takes the route, environment and IE from the first event and sets the
 * Layout and ServiceVersion that DefinirDadosMsg and Validate need. DefinirDadosMsg writes a
 * working copy of the events, signs each block and leaves the joined text in DadosMsg.
 * TratarResposta later cuts the signed parts out of DadosMsg and the replies out of AnswerBody, so
 * both texts and the order of the list must stay unchanged until then.
 */
#include "dfe/nfecomponent/services/NFeEnvEvento.h"

#include <array>
#include <vector>

#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

constexpr std::string_view kDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";
// The trailing space keeps longer element names that begin with the same letters from matching.
constexpr std::string_view kEventOpen = "<evento ";
constexpr std::string_view kEventClose = "</evento>";

struct EventTypeRow {
    TpcnTipoEvento value;
    TSchemaNFe schema;
    bool keyState;  // received by the state of the key, not by the national environment
};

// Single source for both the detail schema and the routing of an event type. A type without a row
// gets schErro, and Validate then refuses the batch, so supporting a new type starts with a row
// here.
constexpr auto kEventTypes = std::to_array<EventTypeRow>({
    {teCCe, schEnvCCe, true},
    {teCancelamento, schcancNFe, true},
    {teManifDestConfirmacao, schManifDestConfirmacao, false},
    {teManifDestCiencia, schManifDestCiencia, false},
    {teManifDestDesconhecimento, schManifDestDesconhecimento, false},
    {teManifDestOperNaoRealizada, schManifDestOperNaoRealizada, false},
    {teEPECNFe, schEnvEPEC, false},
    {tePedProrrog1, schPedProrrog1, true},
    {tePedProrrog2, schPedProrrog2, true},
    {teCanPedProrrog1, schCanPedProrrog1, true},
    {teCanPedProrrog2, schCanPedProrrog2, true},
    {teCancelamentoPorSubstituicao, schCancSubst, true},
    {teComprEntregaNFe, schCompEntrega, false},
    {teCancComprEntregaNFe, schCancCompEntrega, false},
    {teAtorInteressadoNFe, schAtorInteressadoNFe, false},
});

bool ReceivedByKeyState(TpcnTipoEvento type) {
    for (const EventTypeRow& row : kEventTypes)
        if (row.value == type) return row.keyState;
    // An unlisted type counts as not the state's, which routes it to "AN"; Validate still stops it
    // later for want of a schema.
    return false;
}

// Item codes that earn a processed event document; with any other code the event's XML stays
// empty.
bool IsRegistered(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

// The "<evento ...</evento>" blocks of a batch, in order.
std::vector<std::string> EventBlocks(const std::string& batch) {
    std::vector<std::string> blocks;
    for (std::size_t from = batch.find(kEventOpen); from != std::string::npos; from = batch.find(kEventOpen, from)) {
        const std::size_t end = batch.find(kEventClose, from);
        // An opening without its closing tag ends the search, and the blocks found so far are
        // returned.
        if (end == std::string::npos) break;
        // The length includes the closing tag. With an opening at 1 and a 9-character closing tag
        // at 11, the block is 19 characters long and the search resumes at 20.
        blocks.push_back(batch.substr(from, end + kEventClose.size() - from));
        from = end + kEventClose.size();
    }
    return blocks;
}

// The content of the block's detEvento, without its own tags.
std::string DetailContent(const std::string& block) {
    const std::size_t open = block.find("<detEvento");
    if (open == std::string::npos) return {};
    const std::size_t start = block.find('>', open);
    const std::size_t end = block.find("</detEvento>", open);
    // The test of end against start keeps the unsigned subtraction below from wrapping round. With
    // the bracket at 30 and the closing tag at 50, the content is the 19 characters from 31.
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return block.substr(start + 1, end - start - 1);
}

// The n-th (1-based) group of that name in the text, with its tags.
std::string NthGroup(const std::string& text, std::string_view name, int n) {
    TLeitor leitor;
    leitor.setArquivo(text);
    return leitor.ExtractGroup(1, name, {}, n);
}

}  // namespace

TSchemaNFe EventSchema(TpcnTipoEvento type) {
    for (const EventTypeRow& row : kEventTypes)
        if (row.value == type) return row.schema;
    return schErro;
}

// The events are held by reference, so the caller's list must outlive this object; Ids and answers
// are written straight into it.
TNFeEnvEvento::TNFeEnvEvento(TQkNFe& owner, TEventoNFe& events)
    : TNFeWebService(owner, NFeServiceInfoOf("TNFeEnvEvento")), EventoNFe(events) {
    TNFeEnvEvento::Clear();
}

// Leaves idLote and IE as they are; IE is set again by DefinirURL. References taken earlier from
// AnswerReader() end here, because the reader is replaced.
void TNFeEnvEvento::Clear() {
    TNFeWebService::Clear();
    cStat = 0;
    xMotivo.clear();
    CNPJ.clear();
    tpAmb = Configuracoes.WebServices().Ambiente;
    answerReader_ = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL() {
    ServiceVersion.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    if (EventoNFe.Evento.Count() == 0) throw EQkNFeException("Nenhum Evento adicionado ao Lote");
    // The first event alone decides the address for the whole batch, so events that belong to
    // different receivers need separate batches.
    const TInfEvento& first = EventoNFe.Evento.GetItem(0).InfEvento;
    Layout = srvRecepcaoEventoUF;
    CNPJ = first.CNPJ;
    tpAmb = first.tpAmb;
    IE = first.detEvento.IE;
    const std::string key = OnlyDigits(first.chNFe);
    const std::string prefix = pcnConversaoNFe::ModeloDFToPrefixo(ModelFromKey(key));

    std::string uf;
    // The contingency forms of emission replace the state of the key. Otherwise the key's own
    // state code is used, so a key of state 35 gives "SP".
    switch (ConfiguracoesNFe.Geral().FormaEmissao) {
        case teSVCAN: uf = "SVC-AN"; break;
        case teSVCRS: uf = "SVC-RS"; break;
        default: uf = pcnConversao::CUFtoUF(pcnAuxiliar::ExtractUFCodeFromKey(key)); break;
    }
    // Tested before the table, because the EPEC row is not marked as the state's and would
    // otherwise go to "AN". This branch changes the layout only and keeps the uf chosen above.
    if (first.tpEvento == teEPECNFe && Configuracoes.WebServices().UFCodigo() == 35 &&
        ConfiguracoesNFe.Geral().ModeloDF() == moNFCe) {
        Layout = srvEventoEPEC;
    } else if (!ReceivedByKeyState(first.tpEvento)) {
        Layout = srvRecepcaoEventoAN;
        // Overrides a contingency choice too: teManifDestCiencia under teSVCRS first gets "SVC-RS"
        // and ends with "AN".
        uf = "AN";
    }
    double version = pcnConversaoNFe::VersaoDFToDbl(ConfiguracoesNFe.Geral().VersaoDF);
    NFeOwner.LookupServiceParams(prefix, uf, tpAmb, pcnConversaoNFe::LayOutToServico(Layout), version, URL, Servico,
                                 SoapAction);
    ServiceVersion = FormatDecimal(version, 2);
}

void TNFeEnvEvento::DefinirDadosMsg() {
    // A separate batch is written so that the caller's events keep their own values; just the
    // generated Ids are copied back.
    TEventoNFe batch;
    batch.idLote = idLote;
    batch.Versao = ServiceVersion;
    bool keepAccents = false;
    for (int i = 0; i < EventoNFe.Evento.Count(); ++i) {
        const TInfEvento& source = EventoNFe.Evento.GetItem(i).InfEvento;
        TInfEvento& target = batch.Evento.AddNew().InfEvento;
        target.tpAmb = tpAmb;  // the first event's, for all
        target.CNPJ = source.CNPJ;
        target.cOrgao = source.cOrgao;
        target.chNFe = source.chNFe;
        target.dhEvento = source.dhEvento;
        target.tpEvento = source.tpEvento;
        target.nSeqEvento = source.nSeqEvento;
        target.versaoEvento = source.versaoEvento;
        // The writer takes from the detail only what the event's type carries.
        target.detEvento = source.detEvento;
        if (source.tpEvento == teCCe) target.detEvento.SetUsageConditions(source.detEvento.xCondUso());
        // The interested party's fixed usage condition is accented in its schema.
        if (EventSchema(source.tpEvento) == schAtorInteressadoNFe) keepAccents = true;
    }
    ConfigureWriter(batch.Gerador.Opcoes);
    // Comes after ConfigureWriter so that the general settings cannot undo it. The option belongs
    // to the one writer, so a single such event keeps the accents of the whole batch.
    if (keepAccents) batch.Gerador.Opcoes.RetirarAcentos = false;
    batch.GenerateXml();
    // Kept apart because each signing below replaces DadosMsg; Validate also takes the details
    // from this text.
    const std::string unsignedBatch = batch.Gerador.ArquivoFormatoXML;
    for (int i = 0; i < batch.Evento.Count(); ++i)
        EventoNFe.Evento.GetItem(i).InfEvento.Id = batch.Evento.GetItem(i).InfEvento.Id;

    const std::size_t firstEvent = unsignedBatch.find(kEventOpen);
    // Everything before the first event, that is, the opening of the batch element with its
    // leading fields.
    const std::string head = unsignedBatch.substr(0, firstEvent);
    std::string declaration;
    std::string events;
    for (const std::string& block : EventBlocks(unsignedBatch)) {
        // Each block is signed as a document of its own, and the result is picked up from DadosMsg
        // before the next turn overwrites it.
        SignMessage(block, "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
        // An XML declaration may stand only at the very start of a document, so the first block's
        // is kept for the batch and every block is added without one.
        if (events.empty()) declaration = xml::Declaration(DadosMsg);
        events += xml::WithoutDeclaration(DadosMsg);
    }
    // The signed blocks are joined as text and not written anew, since a change inside a signed
    // part would break its signature. The head left the batch element open, so it is closed here.
    DadosMsg = declaration + head + events + "</envEvento>";
    Validate(unsignedBatch);
}

void TNFeEnvEvento::Validate(const std::string& unsignedBatch) {
    const double version = NFeOwner.ParseVersion(ServiceVersion);
    // All types are checked before any schema is used, so the detail loop below never asks for the
    // file of schErro.
    for (int i = 0; i < EventoNFe.Evento.Count(); ++i) {
        if (EventSchema(EventoNFe.Evento.GetItem(i).InfEvento.tpEvento) != schErro) continue;
        StatusMessage = "Schema do Evento não foi definido";
        throw EQkNFeException("Falha na validação da Mensagem do Evento: " + StatusMessage);
    }
    if (!NFeOwner.SSL().Validar(DadosMsg, NFeOwner.GetSchemaFileOfLayout(Layout, version), StatusMessage)) {
        throw EQkNFeException("Falha na validação da Mensagem do Evento: " + StatusMessage);
    }
    // Each detail against the schema of its own event's type.
    const std::vector<std::string> blocks = EventBlocks(unsignedBatch);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Block i belongs to event i because the batch was written in list order.
        const TSchemaNFe schema = EventSchema(EventoNFe.Evento.GetItem(static_cast<int>(i)).InfEvento.tpEvento);
        // The detail is validated as a document of its own, so it needs a root element that
        // declares the namespace again instead of relying on an outer element of the batch.
        const std::string detail = "<detEvento versao=\"" + ServiceVersion + "\" xmlns=\"" +
                                   std::string(TQkNFe::kNameSpaceURI) + "\">" + DetailContent(blocks[i]) +
                                   "</detEvento>";
        if (!NFeOwner.SSL().Validar(detail, NFeOwner.GetEventSchemaFileName(schema, version), StatusMessage))
            throw EQkNFeException("Falha na validação dos dados do Evento: " + StatusMessage);
    }
}

// Rebuilds one document from the signed request and the reply. The indexes are separate because
// the reply may list its items in another order, and both turn from 0-based to 1-based: event 1
// with answer 0 joins the second infEvento sent to the first one received. The same n finds the
// signature parts, since each event carries exactly one signature.
std::string TNFeEnvEvento::ProcessedEvent(int eventIndex, int answerIndex, const std::string& version) const {
    const int n = eventIndex + 1;
    return "<procEventoNFe versao=\"" + version + "\" xmlns=\"" + std::string(TQkNFe::kNameSpaceURI) +
           "\"><evento versao=\"" + version + "\">" + NthGroup(DadosMsg, "infEvento", n) + "<Signature xmlns=\"" +
           std::string(kDsigNamespace) + "\">" + NthGroup(DadosMsg, "SignedInfo", n) +
           NthGroup(DadosMsg, "SignatureValue", n) + NthGroup(DadosMsg, "KeyInfo", n) +
           "</Signature></evento><retEvento versao=\"" + version + "\">" +
           NthGroup(AnswerBody, "infEvento", answerIndex + 1) + "</retEvento></procEventoNFe>";
}

bool TNFeEnvEvento::TratarResposta() {
    EventoNFe.idLote = idLote;
    ReadAnswerBody({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
    TRetEventoNFe& answer = AnswerReader();
    answer.Leitor.setArquivo(AnswerBody);
    answer.ReadXml();
    cStat = answer.cStat;
    xMotivo = answer.xMotivo;
    StatusMessage = answer.xMotivo;
    tpAmb = answer.tpAmb;
    // Returns before the list is touched, so after a refused batch the events still hold whatever
    // answer they had before.
    if (cStat != 128) return false;

    const std::string version = NFeOwner.GetServiceVersionText(srvRecepcaoEvento);
    TArquivosConfNFe& arquivos = ConfiguracoesNFe.Arquivos();
    // The type of the first event names the folder for every file of the batch.
    const std::string firstType =
        EventoNFe.Evento.Count() > 0 ? pcnConversao::TpEventoToName(EventoNFe.Evento.GetItem(0).InfEvento.tpEvento)
                                     : std::string();
    for (int i = 0; i < EventoNFe.Evento.Count(); ++i) {
        TInfEventoCollectionItem& event = EventoNFe.Evento.GetItem(i);
        for (int j = 0; j < answer.retEvento.Count(); ++j) {
            TRetInfEvento& item = answer.retEvento.GetItem(j).RetInfEvento;
            // Items are paired by access key, not by position. An event whose key is not in the
            // answer keeps its previous RetInfEvento.
            if (item.chNFe != event.InfEvento.chNFe) continue;
            TRetInfEvento& target = event.RetInfEvento;
            target.tpAmb = item.tpAmb;
            target.nProt = item.nProt;
            target.dhRegEvento = item.dhRegEvento;
            target.cStat = item.cStat;
            target.xMotivo = item.xMotivo;
            std::string document;
            if (IsRegistered(item.cStat)) {
                // Built even when saving is off, because the text is also handed over in the XML
                // fields below.
                document = ProcessedEvent(i, j, version);
                if (arquivos.Salvar) {
                    // Named by the digits of the Id this program wrote, never by the answer's words.
                    const std::string fileName =
                        WithPathDelimiter(arquivos.GetPathEvento(firstType, event.InfEvento.CNPJ, IE, DateTime::Today())) +
                        OnlyDigits(event.InfEvento.Id) + "-procEventoNFe.xml";
                    NFeOwner.SaveXmlFile(fileName, document);
                    item.NomeArquivo = fileName;
                    target.NomeArquivo = fileName;
                }
                // Done after saving, so the declaration is added to the text in memory and not to
                // the one passed to SaveXmlFile.
                if (!xml::DeclaresUtf8(document)) document = std::string(xml::kUtf8Declaration) + document;
            }
            item.XML = document;
            target.XML = document;
            break;  // each event takes its first answer item only
        }
    }
    // Tells that the batch was processed, not that its events were accepted; a refused event shows
    // in its own RetInfEvento.cStat.
    return true;
}

std::string TNFeEnvEvento::BuildLogMessage() {
    const TRetEventoNFe& answer = AnswerReader();
    std::string log = "Versão Layout: " + answer.versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(answer.tpAmb) +
                      " \r\nVersão Aplicativo: " + answer.verAplic + " \r\nStatus Código: " + IntToStr(answer.cStat) +
                      " \r\nStatus Descrição: " + answer.xMotivo + " \r\n";
    // The time logged is that of the first item, whatever the number of events; an answer without
    // items has no such line.
    if (answer.retEvento.Count() > 0) {
        const DateTime& received = answer.retEvento.Items(0).RetInfEvento.dhRegEvento;
        log += "Recebimento: " + QkDFeUtil::AnswerTime(received) +
               " \r\n";
    }
    return log;
}

// Keeping the digits drops a minus sign, so an idLote of -5 gives "5".
std::string TNFeEnvEvento::GetFilePrefix() { return OnlyDigits(IntToStr(idLote)); }

}  // namespace qk
