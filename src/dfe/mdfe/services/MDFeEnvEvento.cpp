// The event send: the one event of the list written, signed and validated
// with its detail, and the processed event filed on success.

#include <array>

#include "dfe/mdfe/services/MDFeServices.h"
#include "dfe/runtime/SoapBody.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace {

// TratarResposta writes this namespace on the Signature element that it puts together again.
constexpr std::string_view kDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";

// Ties an event type to its detail element and to the schema that checks that element on its own.
struct EventKind {
    TpcnTipoEvento type;
    std::string_view detail;  // the detail element
    TSchemaMDFe schema;
};

// A new event type needs a row here and a case in CopyDetail. Without the row its detail is not
// validated; without the case its detail fields are not copied into the message.
constexpr auto kEventKinds = std::to_array<EventKind>({
    {teCancelamento, "evCancMDFe", schevCancMDFe},
    {teEncerramento, "evEncMDFe", schevEncMDFe},
    {teInclusaoCondutor, "evIncCondutorMDFe", schevIncCondutorMDFe},
    {teEvento110115, "evIncDFeMDFe", schevInclusaoDFeMDFe},
    {teEvento110116, "evPagtoOperMDFe", schevPagtoOperMDFe},
    {teEvento110117, "evConfirmaServMDFe", schevConfirmaServMDFe},
    {teEvento110118, "evAlteracaoPagtoServMDFe", schevAlteracaoPagtoServMDFe},
});

// Returns null for a type without a row, which DefinirDadosMsg takes as "no detail schema". The
// pointer refers to the constant table and stays valid.
const EventKind* KindOf(TpcnTipoEvento type) {
    for (const EventKind& kind : kEventKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

// The n-th (1-based) group of that name in the text, with its tags.
std::string NthGroup(const std::string& text, std::string_view name, int n) {
    TLeitor leitor;
    leitor.setArquivo(text);
    // Returned by value, so the text outlives the local reader.
    return leitor.ExtractGroup(1, name, {}, n);
}

// The detail element of the signed event, standing with the namespace.
std::string DetailDocument(const std::string& signedEvent, std::string_view detail) {
    // Matches the tag without attributes, as in <evCancMDFe>. If either tag is missing the result
    // is empty.
    const std::string open = "<" + std::string(detail) + ">";
    const std::string close = "</" + std::string(detail) + ">";
    const std::size_t start = signedEvent.find(open);
    const std::size_t end = signedEvent.find(close);
    if (start == std::string::npos || end == std::string::npos) return {};
    const std::string content = Trim(signedEvent.substr(start + open.size(), end - start - open.size()));
    // Inside the event the element inherits its namespace from outside. Standing alone it must
    // declare it, or it would not match a schema for that namespace.
    return std::string(xml::kUtf8Declaration) + "<" + std::string(detail) + " xmlns=\"" + std::string(kNamespaceMDFe) +
           "\">" + content + close;
}

// Copies the fields that belong to the given type, so values left in the source from another kind
// of event do not reach the message. The target must be fresh, because its lists are appended to.
void CopyDetail(const TDetEvento& from, TDetEvento& to, TpcnTipoEvento type) {
    switch (type) {
        case teCancelamento:
            to.nProt = from.nProt;
            to.xJust = from.xJust;
            break;
        case teEncerramento:
            to.nProt = from.nProt;
            to.dtEnc = from.dtEnc;
            to.cUF = from.cUF;
            to.cMun = from.cMun;
            break;
        case teInclusaoCondutor:
            to.xNome = from.xNome;
            to.CPF = from.CPF;
            break;
        case teEvento110115:
            to.nProt = from.nProt;
            to.cMunCarrega = from.cMunCarrega;
            to.xMunCarrega = from.xMunCarrega;
            for (int i = 0; i < from.infDoc.Count(); ++i) {
                TInfDocEventoItem& doc = to.infDoc.New();
                doc = from.infDoc.Items(i);
            }
            break;
        case teEvento110116:
        case teEvento110118: {
            to.nProt = from.nProt;
            to.infViagens = from.infViagens;
            // Type 110118 takes at most one payment, 110116 takes them all: from three payments
            // the first copies one and the second three. An empty list gives 0 in both cases.
            const int count = type == teEvento110118 ? std::min(1, from.infPag.Count()) : from.infPag.Count();
            for (int i = 0; i < count; ++i) {
                const TinfPagCollectionItem& p = from.infPag.Items(i);
                TinfPagCollectionItem& q = to.infPag.New();
                q.xNome = p.xNome;
                q.idEstrangeiro = p.idEstrangeiro;
                q.CNPJCPF = p.CNPJCPF;
                for (int c = 0; c < p.Comp.Count(); ++c) {
                    TCompCollectionItem& comp = q.Comp.New();
                    comp.tpComp = p.Comp.Items(c).tpComp;
                    comp.vComp = p.Comp.Items(c).vComp;
                    comp.xComp = p.Comp.Items(c).xComp;
                }
                q.vContrato = p.vContrato;
                q.indPag = p.indPag;
                q.vAdiant = p.vAdiant;
                q.indAntecipaAdiant = p.indAntecipaAdiant;
                q.tpAntecip = p.tpAntecip;
                // Instalments go along just for ipgPrazo; with another indPag, any left in the
                // source are dropped.
                if (p.indPag == ipgPrazo)
                    for (int n = 0; n < p.infPrazo.Count(); ++n) {
                        TInfPrazoCollectionItem& prazo = q.infPrazo.New();
                        prazo.nParcela = p.infPrazo.Items(n).nParcela;
                        prazo.dVenc = p.infPrazo.Items(n).dVenc;
                        prazo.vParcela = p.infPrazo.Items(n).vParcela;
                    }
                q.infBanc = p.infBanc;
            }
            break;
        }
        case teEvento110117:
            to.nProt = from.nProt;
            break;
        default:
            break;
    }
}

}  // namespace

TMDFeEnvEvento::TMDFeEnvEvento(TQkMDFe& owner) : TMDFeWebService(owner, MDFeServiceInfoOf("TMDFeEnvEvento")) {
    TMDFeEnvEvento::Clear();
}

// tpAmb holds the configured environment until DefinirURL replaces it with the event's. answer_ is
// created anew, so the log text can be built before a reply arrives.
void TMDFeEnvEvento::Clear() {
    TMDFeWebService::Clear();
    cStat = 0;
    xMotivo.clear();
    tpAmb = Configuracoes.WebServices().Ambiente;
    answer_ = std::make_unique<TRetEventoMDFe>();
}

// The first event decides environment and address for the whole list. It must run before
// DefinirDadosMsg, which writes this tpAmb into the events it sends.
void TMDFeEnvEvento::DefinirURL() {
    TInfEventoCollection& events = MDFeOwner.EventoMDFe().Evento;
    // Guards the Items(0) access below.
    if (events.Count() == 0) throw EQkMDFeException("ERRO: Nenhum Evento adicionado ao Lote");
    const TInfEvento& first = events.Items(0).InfEvento;
    tpAmb = first.tpAmb;
    // The state is taken from the manifest key, not from the configuration.
    const std::string uf = pcnConversao::CUFtoUF(pcnAuxiliar::ExtractUFCodeFromKey(OnlyDigits(first.chMDFe)));
    LookUp(uf, tpAmb, VersaoMDFeToDbl(ConfiguracoesMDFe.Geral().VersaoDF));
}

// Copies the events into a message of its own, writes it, signs it event by event and validates
// it. The owner's list gets just the generated ids back, at the end.
void TMDFeEnvEvento::DefinirDadosMsg() {
    TInfEventoCollection& events = MDFeOwner.EventoMDFe().Evento;
    TEventoMDFe message;
    message.idLote = BatchId;
    const EventKind* kind = nullptr;
    for (int i = 0; i < events.Count(); ++i) {
        const TInfEvento& e = events.Items(i).InfEvento;
        TInfEvento& copy = message.Evento.AddNew().InfEvento;
        copy.tpAmb = tpAmb;
        copy.CNPJCPF = e.CNPJCPF;
        copy.setCOrgao(e.cOrgao());
        copy.chMDFe = e.chMDFe;
        copy.dhEvento = e.dhEvento;
        copy.tpEvento = e.tpEvento;
        copy.nSeqEvento = e.nSeqEvento;
        copy.versaoEvento = e.versaoEvento;
        CopyDetail(e.detEvento, copy.detEvento, e.tpEvento);
        kind = KindOf(e.tpEvento);
    }
    message.versao = ServiceVersion;
    ConfigureWriter(message.Gerador.Opcoes);
    message.GenerateXml();

    std::string rest = message.Gerador.ArquivoFormatoXML;
    constexpr std::string_view kClose = "</eventoMDFe>";
    // Takes the text up to and including the next closing tag as one piece to sign: with the tag
    // at 500 the piece has 513 characters. DadosMsg is not assigned here, so SignMessage is what
    // fills it before the validation below.
    for (std::size_t end; (end = rest.find(kClose)) != std::string::npos;) {
        SignMessage(rest.substr(0, end + kClose.size()), "eventoMDFe", "infEvento",
                    "Falha ao assinar o Envio de Evento ");
        rest = rest.substr(end + kClose.size());
    }

    const double version = TLeitor::TextToFloat(ServiceVersion, 0);
    std::string failure;
    const std::string eventSchema = MDFeOwner.GetSchemaFileName(lmEvento, version);
    // Validated after signing, so the check covers the message in the form in which it is sent.
    if (!MDFeOwner.SSL().Validar(DadosMsg, eventSchema, failure)) {
        throw EQkMDFeException("Falha na validação dos dados do Evento: " + failure);
    }
    // A second pass checks the detail element against its own schema. A type without a row in the
    // table skips it.
    if (kind) {
        const std::string detailSchema = MDFeOwner.GetEventSchemaFileName(kind->schema, version);
        if (!MDFeOwner.SSL().Validar(DetailDocument(DadosMsg, kind->detail), detailSchema, failure))
            throw EQkMDFeException("Falha na validação dos dados do Evento: " + failure);
    }
    // The ids come into being while the message is written. They are copied back because
    // TratarResposta names the saved file by the id in the owner's event.
    for (int i = 0; i < events.Count() && i < message.Evento.Count(); ++i)
        events.Items(i).InfEvento.Id = message.Evento.Items(i).InfEvento.Id;
}

// Reads the reply, and on success finds the answer for each listed event, copies its result and
// joins the sent event and the answer into one processed document.
bool TMDFeEnvEvento::TratarResposta() {
    TEventoMDFe& list = MDFeOwner.EventoMDFe();
    list.idLote = BatchId;
    ReadAnswerBody({"mdfeRecepcaoEventoResult"});
    answer_->Leitor.setArquivo(AnswerBody);
    answer_->ReadXml();
    cStat = answer_->cStat;
    xMotivo = answer_->xMotivo;
    tpAmb = answer_->tpAmb;
    StatusMessage = xMotivo;
    const bool registered = cStat == 135 || cStat == 136;
    // For any other status the method ends before an event is updated or a file written; the
    // status and reason are already stored.
    if (!registered) return false;

    const std::string v = MDFeOwner.GetServiceVersionText(lmEvento);
    for (int i = 0; i < list.Evento.Count(); ++i) {
        TInfEventoCollectionItem& event = list.Evento.Items(i);
        for (int j = 0; j < answer_->retEvento.Count(); ++j) {
            TRetInfEvento& item = answer_->retEvento.Items(j).RetInfEvento;
            // Compared by digits, so a key kept with separators still matches. Events without an
            // answer stay as they were.
            if (OnlyDigits(item.chMDFe) != OnlyDigits(event.InfEvento.chMDFe)) continue;
            event.RetInfEvento.tpAmb = item.tpAmb;
            event.RetInfEvento.nProt = item.nProt;
            event.RetInfEvento.dhRegEvento = item.dhRegEvento;
            event.RetInfEvento.cStat = item.cStat;
            event.RetInfEvento.xMotivo = item.xMotivo;

            const std::string sent = DadosMsg;
            // NthGroup counts from 1, hence i + 1. This relies on DadosMsg holding the events in
            // the same order as the list.
            const std::string signature = NthGroup(sent, "Signature", i + 1);
            TLeitor leitor;
            leitor.setArquivo(signature);
            // Each cut reuses the reader's buffer: copied before the next one.
            const std::string signedInfo = leitor.ExtractGroup(1, "SignedInfo");
            const std::string signatureValue = leitor.ExtractGroup(1, "SignatureValue");
            const std::string keyInfo = leitor.ExtractGroup(1, "KeyInfo");
            // The sent event goes by its place in the list (i) and the answered one by its place
            // in the reply (j), since the two orders may differ.
            const std::string sentEvent = NthGroup(sent, "infEvento", i + 1);
            const std::string answered = NthGroup(AnswerBody, "infEvento", j + 1);
            // The Signature element is rebuilt from its three parts under a new opening tag that
            // declares the namespace, and the sent event and the answer are placed in it side by
            // side as children of one root.
            const std::string processed =
                "<procEventoMDFe versao=\"" + v + "\" xmlns=\"" + std::string(kNamespaceMDFe) + "\"><eventoMDFe versao=\"" +
                v + "\">" + sentEvent + "<Signature xmlns=\"" + std::string(kDsigNamespace) + "\">" + signedInfo +
                signatureValue + keyInfo + "</Signature></eventoMDFe><retEventoMDFe versao=\"" + v + "\">" + answered +
                "</retEventoMDFe></procEventoMDFe>";

            // With saving off, the processed document is still kept in the XML fields below.
            if (Configuracoes.Arquivos().Salvar) {
                // The file is named by the event id only when it is one.
                const std::string id = OnlyDigits(event.InfEvento.Id);
                if (id.size() == 52 || id.size() == 53) {
                    // The folder goes by the type of the first event in the list and by today's
                    // date.
                    const std::string folder = WithPathDelimiter(ConfiguracoesMDFe.Arquivos().GetEventFolder(
                        pcnConversao::TpEventoToName(list.Evento.Items(0).InfEvento.tpEvento),
                        event.InfEvento.CNPJCPF, "", DateTime::Now()));
                    const std::string name = folder + id + "-procEventoMDFe.xml";
                    MDFeOwner.SaveXmlFile(name, processed);
                    // Recorded on both the answer item and the owner's event, so either can lead
                    // to the file. Both names stay unset here when the id was refused.
                    item.NomeArquivo = name;
                    event.RetInfEvento.NomeArquivo = name;
                } else {
                    WriteLog("Evento com Id inválido não foi salvo: " + event.InfEvento.Id, false);
                }
            }
            item.XML = processed;
            event.RetInfEvento.XML = item.XML;
            // The first answer with this key is used; later ones for the same key are not looked
            // at.
            break;
        }
    }
    return true;
}

// Without an answered event the application version is left blank and the receipt line is omitted,
// so Items(0) is not read from an empty list.
std::string TMDFeEnvEvento::BuildLogMessage() {
    std::string text = "Versão Layout: " + answer_->versao + " \r\nAmbiente: " + pcnConversao::TpAmbToStr(tpAmb) +
                       " \r\nVersão Aplicativo: " +
                       (answer_->retEvento.Count() > 0 ? answer_->retEvento.Items(0).RetInfEvento.verAplic : "") +
                       " \r\nStatus Código: " + IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\n";
    if (answer_->retEvento.Count() > 0) {
        const DateTime& when = answer_->retEvento.Items(0).RetInfEvento.dhRegEvento;
        text += "Recebimento: " + QkDFeUtil::AnswerTime(when) +
                " \r\n";
    }
    return text;
}

}  // namespace qk::mdfe
