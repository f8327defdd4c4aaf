/*
 * Turns the authority's XML answers, and stored event files, into the value objects declared in
 * the header. A cursor over the caller's TLeitor enters groups by nesting level and reads fields
 * from the group it is in, so the order of Group and Text calls matters. ReadSentEvent is shared
 * by the answer reader and by TEventoMDFe's loading, and the consult reader hands each processed
 * event to a TRetEventoMDFe of its own. The ReadXml methods turn standard exceptions into false,
 * and values read before the failure stay in the object.
 */
#include "dfe/mdfe/RetMDFe.h"

#include <exception>

#include "dfe/runtime/LeitorCursor.h"
#include "dfe/runtime/QkDFeException.h"
#include "platform/file/ReplacingFile.h"

namespace qk::mdfe {

namespace {

using T = TipoCampo;

// Converters with their ok ignored: an unknown code keeps the first row.
class AnswerCursor : public TLeitorCursor {
public:
    using TLeitorCursor::TLeitorCursor;
    using TLeitorCursor::Date;
    using TLeitorCursor::Dec;
    using TLeitorCursor::Group;
    using TLeitorCursor::Int;
    using TLeitorCursor::Stamp;
    using TLeitorCursor::Text;

    TpcnTipoAmbiente TpAmb() { return ReadTpAmb(*L, taHomologacao); }
    // An event code the table lacks becomes teNaoMapeado, the first row, and reading goes on.
    TpcnTipoEvento TpEvento() {
        bool ok = false;
        return StrToTpEventoMDFe(ok, Text("tpEvento"));
    }
    // Takes the enumeration type from the converter it is given, so one helper serves the
    // different code tables. An unknown tpComp, for example, becomes tcpValePedagio.
    template <class E>
    E Code(E (*convert)(bool&, std::string_view), std::string_view tag) {
        bool ok = false;
        return convert(ok, Text(tag));
    }
    std::string Attribute(std::string_view name, std::string_view tag) { return L->ReadAttribute(name, tag); }
    std::string CNPJCPF() { return L->ReadCNPJCPF(); }
};

// Expects the cursor to be inside an infPag group at level 4. The payment's own fields are read
// before the nested level 5 groups, because entering a group moves the cursor away from them.
void ReadInfPag(AnswerCursor& c, TinfPagCollectionItem& p) {
    p.xNome = c.Text("xNome");
    p.idEstrangeiro = c.Text("idEstrangeiro");
    p.CNPJCPF = c.CNPJCPF();
    p.vContrato = c.Dec("vContrato");
    p.indPag = c.Code(&StrToIndPag, "indPag");
    p.vAdiant = c.Dec("vAdiant");
    p.indAntecipaAdiant = c.Code(&pcnConversao::StrToIndicador, "indAntecipaAdiant");
    p.tpAntecip = c.Code(&StrToTpAntecip, "tpAntecip");
    // Group indexes start at 1, and the loop ends at the first index that is not found; with no
    // Comp the list gets no item.
    for (int i = 1; c.Group(5, "Comp", i); ++i) {
        TCompCollectionItem& comp = p.Comp.New();
        comp.tpComp = c.Code(&StrToTpComp, "tpComp");
        comp.vComp = c.Dec("vComp");
        comp.xComp = c.Text("xComp");
    }
    // Instalments are read just for ipgPrazo, code "1"; with another indPag any infPrazo in the
    // text is passed over. This is why indPag has to be read earlier.
    if (p.indPag == ipgPrazo) {
        for (int i = 1; c.Group(5, "infPrazo", i); ++i) {
            TInfPrazoCollectionItem& prazo = p.infPrazo.New();
            prazo.nParcela = c.Int("nParcela");
            prazo.dVenc = c.Date("dVenc");
            prazo.vParcela = c.Dec("vParcela");
        }
    }
    if (c.Group(5, "infBanc")) {
        p.infBanc.PIX = c.Text("PIX");
        // The bank data are alternatives tried in order: a PIX key ends the search, then CNPJIPEF,
        // and bank with agency are read when both are empty.
        if (p.infBanc.PIX.empty()) p.infBanc.CNPJIPEF = c.Text("CNPJIPEF");
        if (p.infBanc.PIX.empty() && p.infBanc.CNPJIPEF.empty()) {
            p.infBanc.codBanco = c.Text("codBanco");
            p.infBanc.codAgencia = c.Text("codAgencia");
        }
    }
}

// Reads the event as it was sent, plus its signature. The caller must already have entered the
// eventoMDFe group at level 1. The infDoc and infPag items are appended, so an object that is read
// into twice holds them twice.
void ReadSentEvent(AnswerCursor& c, TInfEvento& e, TSignature& signature) {
    if (c.Group(2, "infEvento")) {
        e.Id = c.Attribute("Id", "infEvento");
        e.setCOrgao(c.Int("cOrgao"));
        e.tpAmb = c.TpAmb();
        e.CNPJCPF = c.CNPJCPF();
        e.chMDFe = c.Text("chMDFe");
        // The time zone offset is returned separately into dhEventoOffset, beside the local stamp.
        e.dhEvento = c.Stamp("dhEvento", e.dhEventoOffset);
        e.tpEvento = c.TpEvento();
        e.nSeqEvento = c.Int("nSeqEvento");
        if (c.Group(3, "detEvento")) {
            e.versaoEvento = c.Attribute("versaoEvento", "detEvento");
            TDetEvento& d = e.detEvento;
            d.descEvento = c.Text("descEvento");
            d.nProt = c.Text("nProt");
            d.dtEnc = c.Date("dtEnc");
            d.cUF = c.Int("cUF");
            d.cMun = c.Int("cMun");
            d.xJust = c.Text("xJust");
            d.xNome = c.Text("xNome", "infPag");
            d.CPF = c.Text("CPF", "infPag");
            d.cMunCarrega = c.Int("cMunCarrega");
            d.xMunCarrega = c.Text("xMunCarrega");
            if (c.Group(4, "infViagens")) {
                d.infViagens.qtdViagens = c.Int("qtdViagens");
                d.infViagens.nroViagem = c.Int("nroViagem");
            }
            for (int i = 1; c.Group(4, "infDoc", i); ++i) {
                TInfDocEventoItem& doc = d.infDoc.New();
                doc.cMunDescarga = c.Int("cMunDescarga");
                doc.xMunDescarga = c.Text("xMunDescarga");
                doc.chNFe = c.Text("chNFe");
            }
            for (int i = 1; c.Group(4, "infPag", i); ++i) ReadInfPag(c, d.infPag.New());
        }
    }
    // The signature stands beside infEvento at level 2, not inside it, so it is read even if
    // infEvento was not found.
    if (c.Group(2, "Signature")) {
        signature.URI = c.Attribute("Reference URI=", "");
        signature.DigestValue = c.Text("DigestValue");
        signature.SignatureValue = c.Text("SignatureValue");
        signature.X509Certificate = c.Text("X509Certificate");
    }
}

}  // namespace

bool TretEnvMDFe::ReadXml() {
    try {
        // Starts from the whole text, so a group left over from earlier reading does not limit the
        // search for the root.
        Leitor.setGrupo(Leitor.Arquivo());
        AnswerCursor c(Leitor);
        if (!c.Group(1, "retEnviMDFe")) return false;
        ReadAnswerValues(Leitor, "retEnviMDFe");
        infRec.nRec = c.Text("nRec");
        infRec.dhRecbto = c.Stamp("dhRecbto");
        infRec.tMed = c.Int("tMed");
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

// Reads up to two parts of one text: the event as sent and the authority's answer. Either is
// enough for true, so a signed event that has not been answered still reads well, leaving
// retEvento without new items.
bool TRetEventoMDFe::ReadXml() {
    try {
        AnswerCursor c(Leitor);
        bool result = false;
        if (c.Group(1, "eventoMDFe")) {
            ReadSentEvent(c, InfEvento, signature);
            result = true;
        }
        // The batch answer root is tried first, then the single event's; root keeps the name that
        // matched because the versao attribute is read from that element.
        std::string_view root = "retEnvEvento";
        if (!c.Group(1, root)) {
            root = "retEventoMDFe";
            if (!c.Group(1, root)) return result;
        }
        versao = c.Attribute("versao", root);
        int found = 0;
        for (int i = 1; c.Group(2, "infEvento", i); ++i, ++found) {
            TRetInfEvento& item = retEvento.New().RetInfEvento;
            item.XML = Leitor.Grupo();
            item.Id = c.Attribute("Id", "infEvento");
            item.tpAmb = c.TpAmb();
            item.verAplic = c.Text("verAplic");
            item.cOrgao = c.Int("cOrgao");
            item.cStat = c.Int("cStat");
            item.xMotivo = c.Text("xMotivo");
            item.chMDFe = c.Text("chMDFe");
            item.tpEvento = c.TpEvento();
            item.xEvento = c.Text("xEvento");
            item.nSeqEvento = c.Int("nSeqEvento");
            item.dhRegEvento = c.Stamp("dhRegEvento");
            item.nProt = c.Text("nProt");
            // The answer's own values are overwritten by each item, so with several events they
            // end up as those of the last one.
            tpAmb = item.tpAmb;
            cStat = item.cStat;
            xMotivo = item.xMotivo;
        }
        // An answer without infEvento still gets one blank item, so retEvento is not empty after
        // an answer was read.
        if (found == 0) retEvento.New();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Adds one event from its XML. The root is tested before AddNew, so text without eventoMDFe leaves
// the list as it was.
bool TEventoMDFe::LoadFromString(const std::string& xml) {
    TRetEventoMDFe answer;
    answer.Leitor.setArquivo(xml);
    AnswerCursor c(answer.Leitor);
    if (!c.Group(1, "eventoMDFe")) return false;
    TInfEventoCollectionItem& item = Evento.AddNew();
    item.XML = xml;
    ReadSentEvent(c, item.InfEvento, item.signature);
    // The first pass moved the cursor into the event, so the reader is put back on the whole text
    // before the second pass looks for the answer.
    answer.Leitor.setGrupo(xml);
    // The answer is copied when it carries a real status. For an event never sent, ReadXml is true
    // but the count is 0, and RetInfEvento keeps its initial values.
    if (answer.ReadXml() && answer.retEvento.Count() > 0 && answer.retEvento.Items(0).RetInfEvento.cStat != 0)
        item.RetInfEvento = answer.retEvento.Items(0).RetInfEvento;
    return true;
}

void TEventoMDFe::LoadFromFile(const std::string& path) {
    if (!LoadFromString(ReadWholeFile(path)))
        throw EQkDFeException("O arquivo " + path + " não contém um evento de MDF-e (eventoMDFe).");
}

bool TRetConsSitMDFe::ReadXml() {
    try {
        AnswerCursor c(Leitor);
        if (!c.Group(1, "retConsSitMDFe")) return false;
        ReadAnswerValues(Leitor, "retConsSitMDFe");
        // The protocol is looked for under these three statuses alone; with another cStat,
        // protMDFe and XMLprotMDFe are not touched. The raw element is kept before infProt is
        // entered, since that moves the cursor.
        if ((cStat == 100 || cStat == 101 || cStat == 132) && c.Group(1, "protMDFe")) {
            XMLprotMDFe = Leitor.Grupo();
            if (c.Group(2, "infProt")) {
                protMDFe.tpAmb = c.TpAmb();
                protMDFe.verAplic = c.Text("verAplic");
                protMDFe.chMDFe = c.Text("chMDFe");
                protMDFe.dhRecbto = c.Stamp("dhRecbto");
                protMDFe.nProt = c.Text("nProt");
                protMDFe.digVal = c.Text("digVal");
                protMDFe.cStat = c.Int("cStat");
                protMDFe.xMotivo = c.Text("xMotivo");
                protMDFe.cMsg = c.Int("cMsg");
                protMDFe.xMsg = c.Text("xMsg");
                chMDFe = protMDFe.chMDFe;
            }
        }
        // A new list for each reading, so repeated consults do not pile up events. It is made
        // after the root test, so the pointer can still be null when ReadXml answered false.
        procEventoMDFe = std::make_unique<TRetEventoMDFeCollection>();
        for (int i = 1; c.Group(1, "procEventoMDFe", i); ++i) {
            TRetEventoMDFe& event = procEventoMDFe->New().RetEventoMDFe;
            // Each processed event becomes the full text of its own reader, whose levels then
            // start again at 1. Its result is not checked: an event that cannot be read stays in
            // the list with its XML and does not fail the consult.
            event.Leitor.setArquivo(Leitor.Grupo());
            event.XML = Leitor.Grupo();
            event.ReadXml();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsMDFeNaoEnc::ReadXml() {
    try {
        AnswerCursor c(Leitor);
        if (!c.Group(1, "retConsMDFeNaoEnc")) return false;
        ReadAnswerValues(Leitor, "retConsMDFeNaoEnc");
        // Made even when no infMDFe follows, so a successful answer with nothing open gives an
        // empty list and not a null pointer.
        InfMDFe = std::make_unique<TRetInfMDFeCollection>();
        for (int i = 1; c.Group(1, "infMDFe", i); ++i) {
            TRetInfMDFeCollectionItem& item = InfMDFe->New();
            item.chMDFe = c.Text("chMDFe");
            item.nProt = c.Text("nProt");
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace qk::mdfe
