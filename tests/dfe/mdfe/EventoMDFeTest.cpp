// The event message of every event kind judged by the official schemas, the
// writer's exact choices, the answer readers and the processed manifest.

#include <gtest/gtest.h>

#include <string>

#include "MDFeSamples.h"
#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/ProcMDFe.h"
#include "dfe/mdfe/RetMDFe.h"
#include "dfe/runtime/QkDFeUtil.h"

namespace qk::mdfe {
namespace {

using namespace samples;

// The fifteen-digit authorisation number that NewEvent puts into every event's detail as nProt.
constexpr const char* kProt = "935240000012345";

// Fills a payment whose amounts agree: the single component of 100 equals the contract, and the
// advance of 10 plus the instalment of 90 gives 100 again. An instalment is added whatever indPag
// says, so a caller asking for payment at once gets one that the writer has to leave out.
void FillPayment(TinfPagCollectionItem& p, TIndPagMDFe indPag) {
    // The ampersand is deliberate. It has to be escaped in the written text and come back as a
    // plain character, which the processed event test checks.
    p.xNome = "CONTRATANTE & FILHOS";
    p.CNPJCPF = "11444777000161";
    TCompCollectionItem& comp = p.Comp.New();
    comp.tpComp = tcpOutros;
    comp.vComp = Money::FromDouble(100);
    comp.xComp = "CARGA";
    p.vContrato = Money::FromDouble(100);
    p.indAltoDesemp = iadNaoInformado;  // not part of an event
    p.indPag = indPag;
    p.vAdiant = Money::FromDouble(10);
    TInfPrazoCollectionItem& prazo = p.infPrazo.New();
    prazo.nParcela = 1;
    prazo.dVenc = DateTime::FromDate(2024, 3, 1);
    prazo.vParcela = Money::FromDouble(90);
    p.tpAntecip = tan1;
    p.infBanc.codBanco = "001";
    p.infBanc.codAgencia = "1234";
}

// One row of the table of event kinds. The schema's name is kept beside the element because it
// can't be derived from it: evIncDFeMDFe is judged by evInclusaoDFeMDFe_v3.00.xsd.
struct EventCase {
    TpcnTipoEvento type;
    const char* detail;      // the detail element
    const char* detailXsd;   // its own schema
};

// Holds the one message a test fills. GoogleTest builds a new fixture for each test, so events
// pile up only within a test, and a test that wants a second message must clear the collection
// first.
class EventoMDFeTest : public ManifestTest {
protected:
    TEventoMDFe evento;

    // Appends an event of the given kind and fills the detail fields of all the kinds at once. The
    // writer must therefore choose by tpEvento what goes into the text, and a field that leaks
    // into the wrong kind shows up in the schema check. The reference returned points to the item
    // in the message, so changes made through it count until the next GenerateXml.
    TInfEvento& NewEvent(TpcnTipoEvento type) {
        TInfEvento& e = evento.Evento.AddNew().InfEvento;
        e.tpAmb = taHomologacao;
        // Given with punctuation on purpose: the writer is expected to put out the bare digits
        // 11444777000161.
        e.CNPJCPF = "11.444.777/0001-61";
        e.chMDFe = AccessKey(58, 7);
        // 10 * 3600 + 30 * 60 is 37800 seconds after midnight, so the event happens at 10:30:00,
        // the time the written dhEvento is compared with.
        e.dhEvento = DateTime::FromDate(2024, 2, 10).AddSeconds(10 * 3600 + 30 * 60);
        e.tpEvento = type;
        e.nSeqEvento = 1;
        TDetEvento& d = e.detEvento;
        d.nProt = kProt;
        // Long enough to pass the writer's check; the five letters of CURTA in a later test are
        // not.
        d.xJust = "CARGA DEVOLVIDA AO REMETENTE";
        d.dtEnc = DateTime::FromDate(2024, 2, 11);
        d.cUF = 33;
        d.cMun = 3304557;
        d.xNome = "JOSE DA SILVA";
        d.CPF = "11144477735";
        d.cMunCarrega = 3550308;
        d.xMunCarrega = "SAO PAULO";
        TInfDocEventoItem& doc = d.infDoc.New();
        doc.cMunDescarga = 3304557;
        doc.xMunDescarga = "RIO DE JANEIRO";
        doc.chNFe = AccessKey(55, 3);
        d.infViagens.qtdViagens = 3;
        d.infViagens.nroViagem = 1;
        // Payment by instalments is the default here. Tests of payment at once change indPag
        // afterwards and leave the instalment in place.
        FillPayment(d.infPag.New(), ipgPrazo);
        return e;
    }
};

// Cuts the first element of that name out of the message and declares the namespace on it. Inside
// the message the detail inherits the namespace from an ancestor; cut out alone it would belong to
// none and its schema would not know it. The start tag must have no attributes, as the search is
// for the bare tag.
std::string WithNamespace(const std::string& element, const std::string& xml) {
    const std::string open = "<" + element + ">";
    const auto start = xml.find(open);
    const auto end = xml.find("</" + element + ">");
    // A missing element gives a text that is no XML, so the schema check that follows fails and
    // doesn't pass over the gap.
    if (start == std::string::npos || end == std::string::npos) return "(no " + element + ")";
    // The length runs from behind the start tag to the end of the end tag; the 3 stands for the
    // two characters before the name and the one after it. For an element a holding x, start is 0,
    // the start tag is 3 long and end is 4, so 4 + 1 + 3 - 0 - 3 = 5 characters are taken: x and
    // the end tag.
    return "<" + element + " xmlns=\"" + std::string(kNamespaceMDFe) + "\">" +
           xml.substr(start + open.size(), end + element.size() + 3 - start - open.size());
}

// Each kind is judged twice, the signed message by the general event schema and the detail alone
// by its own. Both checks are EXPECT, so one bad schema result still lets the remaining kinds run,
// while a failed GenerateXml ends the test.
TEST_F(EventoMDFeTest, EveryEventKindIsValidWithItsDetailAndSigned) {
    const EventCase cases[] = {
        {teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd"},
        {teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd"},
        {teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"},
        {teEvento110115, "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
        {teEvento110116, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"},
        {teEvento110117, "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
        {teEvento110118, "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd"},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.detail);
        // Without this the event of the previous kind would stay in the message and Items(0) below
        // would still be that one.
        evento.Evento.Clear();
        NewEvent(c.type);
        ASSERT_TRUE(evento.GenerateXml()) << Joined(evento.Gerador.ListaDeAlertas);
        // Signing comes before validation, so the schemas see the message with its signature; the
        // last argument names the element that the signature covers.
        const std::string signedXml = Sign(evento.Gerador.ArquivoFormatoXML, "eventoMDFe", "infEvento");
        const SchemaCheck message = ValidateWithSchema(signedXml, "eventoMDFe_v3.00.xsd");
        EXPECT_TRUE(message.valid) << message.output << signedXml;
        const SchemaCheck detail = ValidateWithSchema(WithNamespace(c.detail, signedXml), c.detailXsd);
        EXPECT_TRUE(detail.valid) << detail.output << signedXml;
        // The Id is built by GenerateXml from the event's code, the key and the sequence number in
        // two digits. An Encerramento, code 110112, gives ID110112, then the key, then 01.
        EXPECT_EQ(evento.Evento.Items(0).InfEvento.Id, "ID" + EventCodeOf(c.type) + AccessKey(58, 7) + "01");
        EXPECT_EQ(Count(signedXml, "indAltoDesemp"), 0);
    }
}

// Goes through three messages in turn: a payment at once, an event of a person in version 1.00,
// and that same event with bad values.
TEST_F(EventoMDFeTest, WrittenValuesAndAlerts) {
    TInfEvento& e = NewEvent(teEvento110116);
    // The instalment added by NewEvent is still in the object, so its absence from the text below
    // is the writer's choice and not a lack of data.
    e.detEvento.infPag.Items(0).indPag = ipgVista;
    ASSERT_TRUE(evento.GenerateXml()) << Joined(evento.Gerador.ListaDeAlertas);
    // This is a reference to the generator's own text and changes with the next GenerateXml, which
    // is why the later checks read the generator again.
    const std::string& xml = evento.Gerador.ArquivoFormatoXML;
    // Trip numbers are padded to five digits: 3 becomes 00003.
    EXPECT_EQ(ElementText(xml, "qtdViagens"), "00003");
    EXPECT_EQ(ElementText(xml, "nroViagem"), "00001");
    EXPECT_EQ(ElementText(xml, "dhEvento"), "2024-02-10T10:30:00-03:00");
    EXPECT_EQ(ElementText(xml, "cOrgao"), "35");  // from the key
    EXPECT_EQ(ElementText(xml, "CNPJ"), "11444777000161");
    EXPECT_EQ(ElementText(xml, "descEvento"), "Pagamento Operacao MDF-e");
    EXPECT_EQ(Count(xml, "<infPrazo>"), 0);  // paid at once

    // A person's key (series 920) carries the CPF behind three digits.
    evento.Evento.Clear();
    TInfEvento& person = NewEvent(teCancelamento);
    // The person's CPF of eleven digits is padded with three zeros to fill the fourteen places
    // that the key keeps for a CNPJ.
    person.chMDFe = QkDFeUtil::GenerateAccessKey(35, DateTime::FromDate(2024, 2, 1), "00011144477735", 920, 5, 1,
                                                 10203040, 58);
    // This value is fourteen digits long like a CNPJ, so its length alone doesn't tell what it is.
    // The writer must still choose the CPF element and drop the three zeros.
    person.CNPJCPF = "00011144477735";
    person.setCOrgao(35);
    // Version 1.00 writes dhEvento without the offset of -03:00 that the first message carried;
    // the time itself is the same.
    evento.versao = "1.00";
    ASSERT_TRUE(evento.GenerateXml()) << Joined(evento.Gerador.ListaDeAlertas);
    EXPECT_EQ(ElementText(evento.Gerador.ArquivoFormatoXML, "CPF"), "11144477735");
    EXPECT_EQ(ElementText(evento.Gerador.ArquivoFormatoXML, "dhEvento"), "2024-02-10T10:30:00");

    // A bad key and a bad justification are alerts; the values stay written.
    person.chMDFe = "3524";
    person.detEvento.xJust = "CURTA";
    // Alerts make the call return false, but the text is produced all the same. The short key 3524
    // causes two of them, as the event's Id is built from the key and becomes wrong with it.
    EXPECT_FALSE(evento.GenerateXml());
    const std::string alerts = Joined(evento.Gerador.ListaDeAlertas);
    EXPECT_NE(alerts.find("ID de Evento inválido"), std::string::npos) << alerts;
    EXPECT_NE(alerts.find("Chave de MDFe inválida"), std::string::npos) << alerts;
    EXPECT_NE(alerts.find("xJust"), std::string::npos) << alerts;
    EXPECT_EQ(ElementText(evento.Gerador.ArquivoFormatoXML, "xJust"), "CURTA");
}

// Covers the description lookup and, further down, how an event finds its cOrgao when none was
// set.
TEST(EventDescription, ByCodeAndEmptyOtherwise) {
    EXPECT_EQ(EventDescriptionOf(teEncerramento), "Encerramento");
    EXPECT_EQ(EventDescriptionOf(teInclusaoCondutor), "Inclusao Condutor");
    EXPECT_EQ(EventDescriptionOf(teEvento110118), "Alteracao Pagamento Servico MDFe");
    // An event kind of another document type has its description too, though none of the messages
    // above sends it.
    EXPECT_EQ(EventDescriptionOf(teCTeAutorizado), "CT-e Autorizado");
    EXPECT_EQ(EventDescriptionOf(teNaoMapeado), "");
    // With no cOrgao set, the first two characters of the key supply it. An empty key and the
    // letters AB give 0 without raising, and 41240 gives 41, so the key need not be complete.
    TInfEvento e;
    EXPECT_EQ(e.cOrgao(), 0);
    e.chMDFe = "AB12";
    EXPECT_EQ(e.cOrgao(), 0);
    e.chMDFe = "41240";
    EXPECT_EQ(e.cOrgao(), 41);
}

// An answer to an Encerramento, used alone and inside processed events. Its only cStat sits within
// infEvento, and its chMDFe is the single letter K, which tells it from the key of a protocol.
constexpr const char* kAnswer =
    "<retEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infEvento Id=\"ID935\">"
    "<tpAmb>2</tpAmb><verAplic>SVRS1</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
    "<xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>K</chMDFe><tpEvento>110112</tpEvento>"
    "<xEvento>Encerramento</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2024-02-11T09:00:00-03:00"
    "</dhRegEvento><nProt>935240000099999</nProt></infEvento></retEventoMDFe>";

// Three texts: a full answer, an answer element with nothing in it, and a different root.
TEST(RetEventoMDFe, AnswerItemsAndTheProcessedEvent) {
    TRetEventoMDFe answer;
    answer.Leitor.setArquivo(kAnswer);
    ASSERT_TRUE(answer.ReadXml());
    ASSERT_EQ(answer.retEvento.Count(), 1);
    const TRetInfEvento& item = answer.retEvento.Items(0).RetInfEvento;
    EXPECT_EQ(item.cStat, 135);
    // There is no status directly below the root of this text, so the answer's own cStat can only
    // come from its item.
    EXPECT_EQ(answer.cStat, 135);
    EXPECT_EQ(item.tpEvento, teEncerramento);
    EXPECT_EQ(item.nProt, "935240000099999");
    // The time is compared as written, 9 * 3600 seconds after midnight; the offset is not added to
    // it.
    EXPECT_EQ(item.dhRegEvento, DateTime::FromDate(2024, 2, 11).AddSeconds(9 * 3600));
    // Searching backwards from position 0 can match only at the start, so this requires the kept
    // XML to begin at infEvento and not at the answer's root.
    EXPECT_EQ(item.XML.rfind("<infEvento", 0), 0u);

    TRetEventoMDFe empty;
    empty.Leitor.setArquivo("<retEventoMDFe versao=\"3.00\"></retEventoMDFe>");
    ASSERT_TRUE(empty.ReadXml());
    // An answer element without infEvento still yields one item, whose status stays 0. Code that
    // counts items must not take this for a registered event.
    ASSERT_EQ(empty.retEvento.Count(), 1);
    EXPECT_EQ(empty.retEvento.Items(0).RetInfEvento.cStat, 0);

    TRetEventoMDFe none;
    none.Leitor.setArquivo("<retConsSitMDFe/>");
    // A root that is not an event's is reported by the return value, not by an exception.
    EXPECT_FALSE(none.ReadXml());
}

TEST_F(EventoMDFeTest, ProcessedEventReadsTheSentEventItsSignatureAndAnswer) {
    NewEvent(teEvento110116).detEvento.infPag.Items(0).indPag = ipgVista;
    ASSERT_TRUE(evento.GenerateXml());
    const std::string sent = Sign(evento.Gerador.ArquivoFormatoXML, "eventoMDFe", "infEvento");
    // Drops whatever stands before the event, such as an XML declaration, which XML allows only at
    // the very start of a document and which would be misplaced inside the wrapper below.
    const std::string body = sent.substr(sent.find("<eventoMDFe"));

    TRetEventoMDFe bare;
    bare.Leitor.setArquivo(body);
    ASSERT_TRUE(bare.ReadXml());
    // A sent event without an answer is read successfully but adds no item, unlike the empty
    // answer element, which adds one.
    EXPECT_EQ(bare.retEvento.Count(), 0);

    TRetEventoMDFe proc;
    proc.Leitor.setArquivo("<procEventoMDFe versao=\"3.00\">" + body + kAnswer + "</procEventoMDFe>");
    ASSERT_TRUE(proc.ReadXml());
    // The event sent is a payment while kAnswer speaks of an Encerramento, so this shows that
    // InfEvento is filled from the event and not from the answer.
    EXPECT_EQ(proc.InfEvento.tpEvento, teEvento110116);
    EXPECT_EQ(proc.InfEvento.CNPJCPF, "11444777000161");
    EXPECT_EQ(proc.InfEvento.versaoEvento, "3.00");
    EXPECT_EQ(proc.InfEvento.detEvento.infViagens.qtdViagens, 3);
    ASSERT_EQ(proc.InfEvento.detEvento.infPag.Count(), 1);
    const TinfPagCollectionItem& pag = proc.InfEvento.detEvento.infPag.Items(0);
    EXPECT_EQ(pag.xNome, "CONTRATANTE & FILHOS");
    EXPECT_EQ(pag.Comp.Count(), 1);
    EXPECT_EQ(pag.infPrazo.Count(), 0);  // indPag 0 ignores them
    EXPECT_EQ(pag.infBanc.codAgencia, "1234");
    EXPECT_EQ(proc.InfEvento.detEvento.xNome, "");  // the payee's name is not a driver's
    EXPECT_FALSE(proc.signature.DigestValue.empty());
    // The signature refers to the signed element by its Id, so this ties the signature that was
    // read to this very event.
    EXPECT_EQ(proc.signature.URI, "#" + proc.InfEvento.Id);
    EXPECT_EQ(proc.retEvento.Count(), 1);
}

TEST(RetConsSitMDFe, ProtocolOnlyForKnownStatesEventsAlways) {
    const std::string prot =
        "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>V1</verAplic><chMDFe>K44</chMDFe>"
        "<dhRecbto>2024-02-10T10:00:00-03:00</dhRecbto><nProt>935240000012345</nProt><digVal>abc=</digVal>"
        "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
    const std::string event = std::string("<procEventoMDFe versao=\"3.00\">") + kAnswer + "</procEventoMDFe>";
    // Both rounds read the same protocol and events; only the status differs. With 132 the
    // protocol is taken, with 217 it is passed over although it is in the text.
    for (int cStat : {132, 217}) {
        SCOPED_TRACE(cStat);
        TRetConsSitMDFe answer;
        answer.Leitor.setArquivo("<retConsSitMDFe versao=\"3.00\"><tpAmb>2</tpAmb><cStat>" + std::to_string(cStat) +
                                 "</cStat><xMotivo>M</xMotivo><cUF>35</cUF>" + prot + event + event +
                                 "</retConsSitMDFe>");
        ASSERT_TRUE(answer.ReadXml());
        ASSERT_TRUE(answer.procEventoMDFe);
        // The same event twice gives two items: repeated events are not merged.
        EXPECT_EQ(answer.procEventoMDFe->Count(), 2);
        EXPECT_EQ(answer.procEventoMDFe->Items(1).RetEventoMDFe.retEvento.Items(0).RetInfEvento.cStat, 135);
        EXPECT_EQ(answer.protMDFe.nProt, cStat == 132 ? "935240000012345" : "");
        // K44 stands only in the protocol, while the events carry K, so the key can't have come
        // from one of them.
        EXPECT_EQ(answer.chMDFe, cStat == 132 ? "K44" : "");
        EXPECT_EQ(answer.XMLprotMDFe.empty(), cStat != 132);
    }
}

TEST(RetAnswers, BatchReceiptAndOpenManifests) {
    TretEnvMDFe receipt;
    receipt.Leitor.setArquivo(
        "<retEnviMDFe versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>V</verAplic><cStat>103</cStat>"
        "<xMotivo>Lote recebido</xMotivo><infRec><nRec>351000000000001</nRec>"
        "<dhRecbto>2024-02-10T10:00:00</dhRecbto><tMed>2</tMed></infRec></retEnviMDFe>");
    ASSERT_TRUE(receipt.ReadXml());
    EXPECT_EQ(receipt.cStat, 103);
    EXPECT_EQ(receipt.versao, "3.00");
    EXPECT_EQ(receipt.infRec.nRec, "351000000000001");
    EXPECT_EQ(receipt.infRec.tMed, 2);

    TRetConsMDFeNaoEnc open;
    open.Leitor.setArquivo(
        "<retConsMDFeNaoEnc versao=\"3.00\"><tpAmb>2</tpAmb><cStat>111</cStat><xMotivo>Ha</xMotivo><cUF>35</cUF>"
        "<infMDFe><chMDFe>A</chMDFe><nProt>1</nProt></infMDFe><infMDFe><chMDFe>B</chMDFe><nProt>2</nProt>"
        "</infMDFe></retConsMDFeNaoEnc>");
    ASSERT_TRUE(open.ReadXml());
    // Each infMDFe group becomes an item in the order of the text.
    ASSERT_EQ(open.InfMDFe->Count(), 2);
    EXPECT_EQ(open.InfMDFe->Items(1).chMDFe, "B");
    EXPECT_EQ(open.InfMDFe->Items(1).nProt, "2");

    TretEnvMDFe wrong;
    // A date that can't be read makes ReadXml return false, and nothing is thrown to the caller.
    wrong.Leitor.setArquivo("<retEnviMDFe><infRec><dhRecbto>amanha</dhRecbto></infRec></retEnviMDFe>");
    EXPECT_FALSE(wrong.ReadXml());
}

TEST(ProcMDFe, AssemblesOnlyFromBothTexts) {
    TProcMDFe proc;
    proc.versao = "3.00";
    // The manifest brings its own declaration and a trailing line break. Both must go: the result
    // below has one declaration, ahead of mdfeProc, and nothing between the manifest and the
    // protocol.
    proc.MDFeXmlText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe xmlns=\"" + std::string(kNamespaceMDFe) +
                       "\"><infMDFe/></MDFe>\r\n";
    proc.ProtocolXmlText = "<protMDFe versao=\"3.00\"/>";
    ASSERT_TRUE(proc.GenerateXml());
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc versao=\"3.00\" xmlns=\"" +
                  std::string(kNamespaceMDFe) + "\"><MDFe xmlns=\"" + std::string(kNamespaceMDFe) +
                  "\"><infMDFe/></MDFe><protMDFe versao=\"3.00\"/></mdfeProc>");

    // One text alone is refused with an alert: the caller keeps its manifest.
    proc.ProtocolXmlText.clear();
    EXPECT_FALSE(proc.GenerateXml());
    // The text of the successful call before is gone, so a refused call can't be mistaken for a
    // result.
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, "");
    ASSERT_EQ(proc.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(proc.Gerador.ListaDeAlertas[0].find("XR06"), std::string::npos);

    proc.MDFeXmlText.clear();
    proc.chMDFe = "K";
    EXPECT_FALSE(proc.GenerateXml());
    // With both texts empty and only a key given there are three alerts, and the key itself comes
    // out empty.
    EXPECT_EQ(proc.Gerador.ListaDeAlertas.size(), 3u);
    EXPECT_EQ(proc.chMDFe, "");
}

}  // namespace
}  // namespace qk::mdfe
