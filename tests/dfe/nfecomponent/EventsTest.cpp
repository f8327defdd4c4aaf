// The NF-e events: the envEvento writer, the event answer reader, and the
// batch sent to the stand-in authority with its processed events, routing,
// answer distribution and failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SavedFiles.h"
#include "ServiceOverHttps.h"
#include "support/AuthorityAnswers.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/services/NFeEnvEvento.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"
#include "support/StandInAuthority.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

using namespace qk;
using test::AuthorityReply;
using test::BatchAnswer;
using test::RetEvento;
using test::StandInAuthority;

namespace fs = std::filesystem;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/nfe";
const std::string kIssuer = "11222333000181";

// A key with its check digit: state, model, series, number.
std::string MakeKey(int cUF, int model, int series, int number, const std::string& document = kIssuer) {
    // The parts add up to 43 digits: 2 for the state, 4 for the fixed 2406, 14 for the document,
    // 2, 3 and 9 for model, series and number, then a 1 and the number again in 8. For state 35,
    // model 55, series 1 and number 123, the sum with weights 2 to 9 from the right is 357, which
    // leaves 5 when divided by 11, so the check digit is 11 minus 5, or 6.
    const std::string body = pcnAuxiliar::PadZeros(cUF, 2) + "2406" + PadLeft(document, 14, '0') +
                             pcnAuxiliar::PadZeros(model, 2) + pcnAuxiliar::PadZeros(series, 3) +
                             pcnAuxiliar::PadZeros(number, 9) + "1" + pcnAuxiliar::PadZeros(number, 8);
    int digit = 0;
    pcnAuxiliar::ComputeKeyCheckDigit(digit, body);
    return body + std::to_string(digit);
}

// Has to stand below kIssuer, which MakeKey takes by default: objects at this level are built in
// the order they are written, and a key built earlier would read a string not yet made.
const std::string kKey = MakeKey(35, 55, 1, 123);
const std::string kOtherKey = MakeKey(35, 55, 1, 124);

// Returns the event inside the batch and not a copy, so a test can still change or clear fields
// before sending. The sequence is not set here and goes out as 1.
TInfEvento& AddCancellation(TQkNFe& nfe, const std::string& key = kKey) {
    TInfEvento& event = nfe.EventoNFe().Evento.AddNew().InfEvento;
    event.tpEvento = teCancelamento;
    event.chNFe = key;
    event.CNPJ = kIssuer;
    event.dhEvento = DateTime::FromDateTime(2026, 12, 15, 10, 0, 0);
    event.detEvento.nProt = "135240000000001";
    event.detEvento.xJust = "Pedido cancelado pelo cliente";
    return event;
}

// The ampersand in the text is plain on purpose: the writer has to escape it in the request, and
// the processed event has to keep it escaped. The sequence is a parameter so that one key can
// carry several corrections.
TInfEvento& AddCorrection(TQkNFe& nfe, int sequence = 1, const std::string& key = kKey) {
    TInfEvento& event = nfe.EventoNFe().Evento.AddNew().InfEvento;
    event.tpEvento = teCCe;
    event.chNFe = key;
    event.CNPJ = kIssuer;
    event.nSeqEvento = sequence;
    event.dhEvento = DateTime::FromDateTime(2026, 12, 15, 10, 5, 0);
    event.detEvento.xCorrecao = "Entrega: Rua das Flores, 100 - Flores & Cia";  // usage condition left unassigned
    return event;
}

// The justification is set for the operation not performed alone, because its schema requires one
// while the confirmation's has none. Body 91 is the national environment, which registers these
// events.
TInfEvento& AddManifestation(TQkNFe& nfe, TpcnTipoEvento type, const std::string& key = kKey) {
    TInfEvento& event = nfe.EventoNFe().Evento.AddNew().InfEvento;
    event.tpEvento = type;
    event.chNFe = key;
    event.CNPJ = kIssuer;  // the recipient
    event.cOrgao = 91;
    event.dhEvento = DateTime::FromDateTime(2026, 12, 15, 11, 0, 0);
    if (type == teManifDestOperNaoRealizada) event.detEvento.xJust = "Mercadoria nao foi entregue";
    return event;
}

// A carrier allowed to fetch the NF-e and to pass the download on.
TInfEvento& AddInterestedParty(TQkNFe& nfe) {
    // Two bodies are named here: cOrgao 91 is the national one that registers the event, and
    // cOrgaoAutor 35 is the state of its author.
    TInfEvento& event = nfe.EventoNFe().Evento.AddNew().InfEvento;
    event.tpEvento = teAtorInteressadoNFe;
    event.chNFe = kKey;
    event.CNPJ = kIssuer;
    event.cOrgao = 91;
    event.dhEvento = DateTime::FromDateTime(2026, 12, 15, 10, 10, 0);
    TDetEvento& d = event.detEvento;
    d.cOrgaoAutor = 35;
    d.tpAutor = tpAutor1;
    d.verAplic = "QK52-1.0";
    d.autXML = {{"11444777000161"}};
    d.tpAutorizacao = tpAutorizacao1;
    return event;
}

// A prior emission in contingency (EPEC) of an NF-e, registered by the national environment.
TInfEvento& AddEpec(TQkNFe& nfe) {
    // The detail carries a short form of the note itself, with issue time, recipient and totals,
    // since the note has not been authorized when this event is sent. The event is dated five
    // minutes after the issue.
    TInfEvento& event = nfe.EventoNFe().Evento.AddNew().InfEvento;
    event.tpEvento = teEPECNFe;
    event.chNFe = kKey;
    event.CNPJ = kIssuer;
    event.cOrgao = 91;
    event.dhEvento = DateTime::FromDateTime(2026, 12, 15, 12, 0, 0);
    TDetEvento& d = event.detEvento;
    d.cOrgaoAutor = 35;
    d.tpAutor = tpAutor1;
    d.verAplic = "QK52-1.0";
    d.dhEmi = DateTime::FromDateTime(2026, 12, 15, 11, 55, 0);
    d.tpNF = tpNF1;
    d.IE = "110042490114";
    d.dest.UF = "RJ";
    d.dest.CNPJCPF = "33000167000101";
    d.vNF = Money::FromDouble(150.25);
    d.vICMS = Money::FromDouble(18.03);
    d.vST = Money::FromDouble(0);
    return event;
}

// A component for SP homologation at the stand-in, which receives the state's
// and the national events at one address.
class Events : public test::ServiceOverHttps {
protected:
    // Both saving switches are on, because the tests look for processed events in the eventos
    // folder and for the exchanged messages in the salvar folder. LoadServicesIni comes last,
    // after the addresses are set.
    Events() {
        TConfiguracoesNFe& conf = nfe.Configuracoes();
        conf.Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        // No separator is added because the folder's text already ends in one; the expected file
        // names below are joined the same way.
        conf.Arquivos().PathEvento = dir.str() + "eventos";
        conf.Arquivos().Salvar = true;
        conf.Geral().Salvar = true;
        Endpoints({{"[NFe_SP_H]", "RecepcaoEvento_4.00"}, {"[NFe_AN_H]", "RecepcaoEvento_4.00"}},
                  "NFeRecepcaoEvento4");
        nfe.LoadServicesIni(false);
    }

    // Has to be called before SendEvents, which sends the request and reads the answer within the
    // one call.
    void Answer(const std::string& message) {
        authority->Script("NFeRecepcaoEvento4", AuthorityReply::Answer(message));
    }
    std::vector<test::AuthorityRequest> Sent() const { return authority->Requests(); }
    // Gives the batch's own item, which holds the event as sent in InfEvento and, after sending,
    // the authority's answer to it in RetInfEvento.
    TInfEventoCollectionItem& Event(int i) { return nfe.EventoNFe().Evento.GetItem(i); }
    // Empty when the text validates against the official schema.
    std::string Problems(const std::string& xml, const std::string& schema) {
        // Validar returns whether the text is valid and puts its findings in the last argument.
        // Returning those findings lets a failed comparison show what the schema objects to.
        std::string problems;
        return nfe.SSL().Validar(xml, test::SchemaFile(schema).string(), problems) ? std::string()
                                                                                                  : problems;
    }
};

// One row for the test that follows an event from sending to reading it back. The code has to
// belong to the event that add creates, because it goes into both the scripted answer and the
// expected Id.
struct RegisteredCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest asks.
    std::string name;
    std::function<TInfEvento&(TQkNFe&)> add;
    std::string code;
    // Path of the processed event's schema below the schemas folder; it differs by kind of event,
    // as each has its own detail.
    std::string procSchema;
    std::string sentDetail;  // what the request's detail must hold
};

class RegisteredEvent : public Events, public ::testing::WithParamInterface<RegisteredCase> {};

}  // namespace

// --- writer and reader ---------------------------------------------------------

TEST(EventWriter, IdSequenceAndAuthorDocument) {
    const std::string cpf = "11144477735";
    // The key has 14 places for the issuer, so a CPF of 11 digits gets three zeros in front.
    // Series 920 belongs to the range for issuers who are individuals.
    const std::string cpfKey = MakeKey(35, 55, 920, 5, "000" + cpf);
    struct Case {
        TpcnTipoEvento type;
        std::string key;
        std::string cnpj;
        int sequence;
        std::string id;
        std::string author;
    };
    // The first row shows punctuation stripped from a document, the second a sequence of two
    // digits. The last two share one key: in a cancellation its author is written as a CPF, while
    // in a manifestation all 14 digits go out as a CNPJ, since the author there is the recipient
    // and not the issuer.
    const std::vector<Case> cases{
        {teCancelamento, kKey, "11.222.333/0001-81", 1, "ID110111" + kKey + "01", "<CNPJ>" + kIssuer + "</CNPJ>"},
        {teCCe, kKey, "", 12, "ID110110" + kKey + "12", "<CNPJ>" + kIssuer + "</CNPJ>"},
        {teCancelamento, cpfKey, "", 1, "ID110111" + cpfKey + "01", "<CPF>" + cpf + "</CPF>"},
        {teManifDestCiencia, cpfKey, "", 1, "ID210210" + cpfKey + "01", "<CNPJ>000" + cpf + "</CNPJ>"},
    };
    for (const Case& c : cases) {
        TEventoNFe batch;
        batch.Versao = "1.00";
        batch.idLote = 7;
        TInfEvento& event = batch.Evento.AddNew().InfEvento;
        event.tpEvento = c.type;
        event.chNFe = c.key;
        event.CNPJ = c.cnpj;
        event.nSeqEvento = c.sequence;
        event.dhEvento = DateTime::FromDateTime(2026, 12, 15, 10, 0, 0);
        // Besides the text, this fills each event's Id, which is why the Id is compared only after
        // the call.
        batch.GenerateXml();
        const std::string& xml = batch.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(event.Id, c.id);
        // 2 letters, 6 digits of type, 44 of key and 2 of sequence make 54.
        EXPECT_EQ(event.Id.size(), 54u);
        EXPECT_NE(xml.find("<infEvento Id=\"" + c.id + "\">"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<tpAmb>2</tpAmb>" + c.author + "<chNFe>"), std::string::npos) << xml;
        // The element holds the plain number, 1, whereas the Id holds it in two digits, 01.
        EXPECT_NE(xml.find("<nSeqEvento>" + std::to_string(c.sequence) + "</nSeqEvento>"), std::string::npos);
    }
}

TEST(EventWriter, TypeDetails) {
    TEventoNFe batch;
    batch.Versao = "1.00";
    TInfEvento& epec = batch.Evento.AddNew().InfEvento;
    epec.tpEvento = teEPECNFe;
    // Model 65 makes this the NFC-e form of the event, which may go without a recipient.
    epec.chNFe = MakeKey(35, 65, 1, 9);
    epec.CNPJ = kIssuer;
    epec.detEvento.cOrgaoAutor = 35;
    epec.detEvento.verAplic = "QK52";
    epec.detEvento.IE = "111222333444";
    epec.detEvento.vNF = Money::Parse("150.5");
    epec.detEvento.vICMS = Money::Parse("27.09");
    TInfEvento& party = batch.Evento.AddNew().InfEvento;
    party.tpEvento = teAtorInteressadoNFe;
    party.chNFe = kKey;
    party.CNPJ = kIssuer;
    party.detEvento.cOrgaoAutor = 35;
    party.detEvento.verAplic = "QK52";
    // The length decides the element: 14 digits are written as CNPJ and 11 as CPF.
    party.detEvento.autXML = {{"11444777000161"}, {"11144477735"}};
    party.detEvento.tpAutorizacao = tpAutorizacao1;
    TInfEvento& correction = batch.Evento.AddNew().InfEvento;
    correction.tpEvento = teCCe;
    correction.chNFe = kKey;
    correction.detEvento.xCorrecao = "Quantidade de volumes: 3";
    correction.detEvento.SetUsageConditions("");
    // The usage conditions contain accents and are compared letter for letter, so accent removal
    // has to be off before the text is generated.
    batch.Gerador.Opcoes.RetirarAcentos = false;  // as the service writes an interested party
    EXPECT_TRUE(batch.GenerateXml()) << Join(batch.Gerador.ListaDeAlertas, "\n");
    const std::string& xml = batch.Gerador.ArquivoFormatoXML;

    // An NFC-e without a recipient: no dest, the totals directly in the detail.
    EXPECT_NE(xml.find("<tpNF>1</tpNF><IE>111222333444</IE><vNF>150.50</vNF><vICMS>27.09</vICMS></detEvento>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("<dest>"), std::string::npos);
    EXPECT_NE(xml.find("<autXML><CNPJ>11444777000161</CNPJ></autXML><autXML><CPF>11144477735</CPF></autXML>"
                       "<tpAutorizacao>1</tpAutorizacao><xCondUso>" +
                       std::string(kAtorInteressadoUsageConditions) + "</xCondUso>"),
              std::string::npos);
    EXPECT_NE(xml.find("<xCondUso>" + std::string(kCCeUsageConditions) + "</xCondUso>"), std::string::npos);
}

TEST(EventWriter, TypeWithoutDescriptionIsRefused) {
    TEventoNFe batch;
    batch.Versao = "1.00";
    TInfEvento& event = batch.Evento.AddNew().InfEvento;
    event.tpEvento = tePrestDesacordo;
    event.chNFe = kKey;
    event.CNPJ = kIssuer;
    // A type without a description is reported by the result and the list of alerts, not by an
    // exception, so a caller that ignores both would go on with an incomplete text.
    EXPECT_FALSE(batch.GenerateXml());
    EXPECT_NE(Join(batch.Gerador.ListaDeAlertas, "\n").find("Nenhum valor informado"), std::string::npos);
}

TEST(EventReader, WhatTheTextHolds) {
    const std::string twoAnswers =
        BatchAnswer(RetEvento(kKey, "110110", 135, "Evento registrado", "135260000000001") +
                    RetEvento(kOtherKey, "110110", 573, "Rejeicao: Duplicidade de Evento"));
    TRetEventoNFe answer;
    answer.Leitor.setArquivo(twoAnswers);
    ASSERT_TRUE(answer.ReadXml());
    EXPECT_EQ(answer.cStat, 128);
    EXPECT_EQ(answer.idLote, 42);
    // The answer alone was read, so the fields of the event sent stay at their defaults.
    EXPECT_EQ(answer.InfEvento.chNFe, "");  // no request part
    ASSERT_EQ(answer.retEvento.Count(), 2);
    const TRetInfEvento& first = answer.retEvento.GetItem(0).RetInfEvento;
    EXPECT_EQ(first.nProt, "135260000000001");
    EXPECT_EQ(first.tpEvento, teCCe);
    EXPECT_EQ(first.dhRegEvento, DateTime::FromDateTime(2026, 12, 15, 10, 30, 0));
    // Each item keeps its own infEvento as a text with a declaration in front, cut out of the
    // batch answer.
    EXPECT_TRUE(first.XML.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><infEvento Id=\"ID135260000000001\">"));
    EXPECT_EQ(answer.retEvento.GetItem(1).RetInfEvento.cStat, 573);
    EXPECT_EQ(answer.retEvento.GetItem(1).RetInfEvento.chNFe, kOtherKey);

    TRetEventoNFe nothing;
    nothing.Leitor.setArquivo("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    EXPECT_FALSE(nothing.ReadXml());
}

// --- the batch against the stand-in authority ------------------------------------

TEST_P(RegisteredEvent, BecomesAProcessedEventSavedUnderItsId) {
    const RegisteredCase& c = GetParam();
    c.add(nfe);
    Answer(BatchAnswer(RetEvento(kKey, c.code, 135, "Evento registrado e vinculado a NF-e")));

    ASSERT_TRUE(nfe.SendEvents(42));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Problems(), "");  // schema and signature as the authority judges them
    EXPECT_NE(sent[0].message.find(c.sentDetail), std::string::npos) << sent[0].message;

    const TInfEventoCollectionItem& event = Event(0);
    const std::string id = "ID" + c.code + kKey + "01";
    EXPECT_EQ(event.InfEvento.Id, id);
    EXPECT_EQ(event.InfEvento.nSeqEvento, 1);
    EXPECT_EQ(event.RetInfEvento.cStat, 135);
    // The registration protocol, not to be confused with detEvento.nProt, which holds the note's
    // own protocol that a cancellation refers to.
    EXPECT_EQ(event.RetInfEvento.nProt, "135260000000777");
    EXPECT_EQ(event.RetInfEvento.dhRegEvento, DateTime::FromDateTime(2026, 12, 15, 10, 30, 0));
    const std::string& xml = event.RetInfEvento.XML;
    ASSERT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" xmlns=\"" +
                                kNs + "\">"))
        << xml;
    EXPECT_EQ(Problems(xml, c.procSchema), "");  // a "&" of the request stays escaped

    // The file name is the Id without its two letters, so 52 digits come before the suffix. As
    // type, key and sequence are all in it, different events do not overwrite one another.
    const std::string file = dir.str() + "eventos/" + id.substr(2) + "-procEventoNFe.xml";
    EXPECT_EQ(event.RetInfEvento.NomeArquivo, file);
    // The answer reader's item gets the file name as well as the batch's item, so a caller may use
    // either.
    EXPECT_EQ(nfe.WebServices().EventSend().AnswerReader().retEvento.GetItem(0).RetInfEvento.NomeArquivo, file);
    EXPECT_EQ(test::ReadFile(file), xml);
    // The exchange is saved under the batch id.
    const auto saved = test::FileNames(dir.path() / "salvar");
    EXPECT_NE(std::find(saved.begin(), saved.end(), "42-ped-eve.xml"), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "42-eve.xml"), saved.end());

    // The processed event reads back as the event it was.
    TEventoNFe loaded;
    // Loading puts the sent event in InfEvento, its signature in Signature and the authority's
    // half in RetInfEvento, all on one batch item.
    ASSERT_TRUE(loaded.LoadFromString(xml));
    const TInfEventoCollectionItem& back = loaded.Evento.GetItem(0);
    EXPECT_EQ(back.InfEvento.Id, id);
    EXPECT_EQ(back.InfEvento.tpEvento, event.InfEvento.tpEvento);
    EXPECT_EQ(back.InfEvento.detEvento.nProt, event.InfEvento.detEvento.nProt);
    EXPECT_EQ(back.InfEvento.detEvento.xJust, event.InfEvento.detEvento.xJust);
    EXPECT_FALSE(back.Signature.SignatureValue.empty());
    // The signature refers to the signed element by its Id, so an Id changed after signing would
    // leave the reference pointing at nothing.
    EXPECT_EQ(back.Signature.URI, "#" + id);
    EXPECT_EQ(back.RetInfEvento.nProt, "135260000000777");
}

// The suite has no prefix, and the function at the end gives each run its case's name, so a
// failure ends in /Cancellation and not in a number. A new kind of event needs just one more row.
INSTANTIATE_TEST_SUITE_P(
    , RegisteredEvent,
    ::testing::Values(
        RegisteredCase{"Cancellation", [](TQkNFe& nfe) -> TInfEvento& { return AddCancellation(nfe); }, "110111",
                       "nfe-cancel/procEventoCancNFe_v1.00.xsd",
                       "<descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"},
        // The usage condition never assigned goes out as the fixed text.
        RegisteredCase{"CorrectionLetter", [](TQkNFe& nfe) -> TInfEvento& { return AddCorrection(nfe); }, "110110",
                       "nfe/procCCeNFe_v1.00.xsd",
                       "Flores &amp; Cia</xCorrecao><xCondUso>" + std::string(kCCeUsageConditions) + "</xCondUso>"},
        // The accented usage condition survives the accent removal configured for every other message.
        RegisteredCase{"InterestedParty", [](TQkNFe& nfe) -> TInfEvento& { return AddInterestedParty(nfe); },
                       "110150", "nfe-cancel/procEventoAtorInteressado_v1.00.xsd",
                       "<tpAutorizacao>1</tpAutorizacao><xCondUso>" + std::string(kAtorInteressadoUsageConditions) +
                           "</xCondUso>"}),
    [](const auto& info) { return info.param.name; });

// The published package names the EPEC detail schema without the model, and
// the national environment answers with the EPEC's own answer layout.
TEST_F(Events, PriorEmissionInContingencyIsRegisteredNationally) {
    AddEpec(nfe);
    std::string item = RetEvento(kKey, "110140", 135, "Evento registrado", "891260000000001", 91);
    // The shared builder does not write the author's body, so it is put in right before
    // dhRegEvento, the place where the EPEC's answer schema expects it.
    item = Replace(item, "<dhRegEvento>", "<cOrgaoAutor>35</cOrgaoAutor><dhRegEvento>");
    Answer(BatchAnswer(item, 128, 91));
    ASSERT_TRUE(nfe.SendEvents(45));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Problems(), "");
    EXPECT_NE(sent[0].message.find("<cOrgao>91</cOrgao>"), std::string::npos) << sent[0].message;
    EXPECT_NE(sent[0].message.find("<descEvento>EPEC</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"),
              std::string::npos)
        << sent[0].message;
    EXPECT_EQ(Event(0).RetInfEvento.cStat, 135);
    EXPECT_EQ(Problems(Event(0).RetInfEvento.XML, "nfe/procEPEC_v1.00.xsd"), "");
}

TEST_F(Events, TwoEventsOfOneKeyTakeTheFirstAnswerItem) {
    // The two corrections differ in sequence, 1 and 2, and the answer has an item for each. The
    // answer is matched to an event by its key, so both events get the protocol of the first item.
    AddCorrection(nfe, 1);
    AddCorrection(nfe, 2);
    Answer(BatchAnswer(RetEvento(kKey, "110110", 135, "Evento registrado", "135260000000001", 35, 1) +
                       RetEvento(kKey, "110110", 135, "Evento registrado", "135260000000002", 35, 2)));
    ASSERT_TRUE(nfe.SendEvents(43));
    EXPECT_EQ(Sent().at(0).Problems(), "");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Event(i).RetInfEvento.nProt, "135260000000001") << i;
        EXPECT_TRUE(Event(i).RetInfEvento.NomeArquivo.ends_with(OnlyDigits(Event(i).InfEvento.Id) +
                                                                  "-procEventoNFe.xml"));
    }
    // The names still differ, because they come from the Ids of the events sent, which end in 01
    // and 02.
    EXPECT_NE(Event(0).RetInfEvento.NomeArquivo, Event(1).RetInfEvento.NomeArquivo);
    EXPECT_EQ(nfe.WebServices().EventSend().BuildLogMessage(),
              "Versão Layout: 1.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: QK-AUTORIDADE-1.0 \r\nStatus Código: 128 "
              "\r\nStatus Descrição: Lote de evento processado \r\nRecebimento: 15/12/2026 10:30:00 \r\n");
}

TEST_F(Events, RefusedEventKeepsItsAnswerWithoutDocument) {
    AddCancellation(nfe);
    AddCancellation(nfe, kOtherKey);
    Answer(BatchAnswer(RetEvento(kKey, "110111", 135, "Evento registrado e vinculado a NF-e") +
                       RetEvento(kOtherKey, "110111", 573, "Rejeicao: Duplicidade de Evento", "135260000000778")));
    // True means that the batch was processed, status 128, and not that each event was registered.
    // A caller has to look at each event's own cStat, here 135 and 573.
    ASSERT_TRUE(nfe.SendEvents(44));
    EXPECT_EQ(Event(0).RetInfEvento.cStat, 135);
    EXPECT_FALSE(Event(0).RetInfEvento.XML.empty());
    EXPECT_EQ(Event(1).RetInfEvento.cStat, 573);
    EXPECT_EQ(Event(1).RetInfEvento.xMotivo, "Rejeicao: Duplicidade de Evento");
    // A refused event gets no processed document and no file, even though this answer carries a
    // protocol number for it.
    EXPECT_EQ(Event(1).RetInfEvento.XML, "");
    EXPECT_EQ(Event(1).RetInfEvento.NomeArquivo, "");
    EXPECT_EQ(nfe.WebServices().EventSend().AnswerReader().retEvento.GetItem(1).RetInfEvento.XML, "");
    EXPECT_EQ(test::FileNames(dir.path() / "eventos").size(), 1u);
}

TEST_F(Events, RefusedBatchLeavesTheEventsAndRaises) {
    AddCancellation(nfe);
    Answer(BatchAnswer("", 491));
    // A refused batch raises the authority's reason. The events keep cStat 0, since there is no
    // answer for any of them, while the service itself keeps 491.
    EXPECT_EQ(test::MessageOf([&] { nfe.SendEvents(45); }), "Rejeicao: Lote de evento recusado");
    EXPECT_EQ(Event(0).RetInfEvento.cStat, 0);
    EXPECT_EQ(nfe.WebServices().EventSend().cStat, 491);
}

// Each detail against its own type's schema: the confirmation has no
// justification, the operation not performed requires one.
TEST_F(Events, MixedBatchValidatedPerEvent) {
    AddManifestation(nfe, teManifDestConfirmacao);
    AddManifestation(nfe, teManifDestOperNaoRealizada, kOtherKey);
    // The codes follow the order of the events, 210200 for the confirmation and 210240 for the
    // operation not performed. Their different keys lead each answer to its own event.
    Answer(BatchAnswer(RetEvento(kKey, "210200", 135, "Evento registrado", "135260000000001", 91) +
                           RetEvento(kOtherKey, "210240", 135, "Evento registrado", "135260000000002", 91),
                       128, 91));
    ASSERT_TRUE(nfe.SendEvents(46));
    EXPECT_EQ(Sent().at(0).Problems(), "");
    EXPECT_EQ(Event(0).RetInfEvento.nProt, "135260000000001");
    EXPECT_EQ(Event(1).RetInfEvento.nProt, "135260000000002");
    EXPECT_EQ(Problems(Event(1).RetInfEvento.XML, "nfe/procConfRecebtoNFe_v1.00.xsd"), "");
}

TEST_F(Events, NoteLoadedGivesIssuerKeyAndProtocol) {
    NotaFiscal& note = nfe.NotasFiscais().Add();
    // The note's Id carries the prefix NFe, which has to come off before the key goes into the
    // event.
    note.NFe.infNFe.Id = "NFe" + kKey;
    note.NFe.Emit.CNPJCPF = kIssuer;
    note.NFe.procNFe.nProt = "135240000000099";
    TInfEvento& event = AddCancellation(nfe, "");
    event.CNPJ.clear();
    event.detEvento.nProt.clear();
    // Set to production here, yet the request below says 2: the component's own setting overwrites
    // the event's.
    event.tpAmb = taProducao;  // the configured environment holds
    Answer(BatchAnswer(RetEvento(kKey, "110111", 135, "Evento registrado e vinculado a NF-e")));
    ASSERT_TRUE(nfe.SendEvents(47));
    const std::string message = Sent().at(0).message;
    EXPECT_NE(message.find("<tpAmb>2</tpAmb><CNPJ>" + kIssuer + "</CNPJ><chNFe>" + kKey + "</chNFe>"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("<nProt>135240000000099</nProt>"), std::string::npos);

    // Only the batch is emptied; the note stays loaded. From then on an event for a key that is
    // not among the loaded notes is refused, whereas tests with no note loaded send for any key.
    nfe.EventoNFe().Evento.Clear();
    AddCancellation(nfe, kOtherKey);
    EXPECT_EQ(test::MessageOf([&] { nfe.SendEvents(48); }), "Não existe NFe com a chave [" + kOtherKey + "] carregada");
}

// Neither the event nor the note knows the protocol: the authority is asked for it.
TEST_F(Events, CancellationAsksForTheProtocolItLacks) {
    // Gives the state's section a second address, for the query of a note's situation, beside the
    // one for events. The list is loaded again afterwards so that it takes in both.
    nfe.Configuracoes().WebServices().setParams({"[NFe_SP_H]", "RecepcaoEvento_4.00=" + authority->Url("NFeRecepcaoEvento4"),
                                                 "NfeConsultaProtocolo_4.00=" + authority->Url("NfeConsultaProtocolo4")});
    nfe.LoadServicesIni(false);
    NotaFiscal& note = nfe.NotasFiscais().Add();
    note.NFe.infNFe.Id = "NFe" + kKey;
    note.NFe.Emit.CNPJCPF = kIssuer;
    // The note above was given no protocol either, so the number 135260000000555 in the request
    // can come from the queried answer alone.
    AddCancellation(nfe).detEvento.nProt.clear();
    authority->Script("NfeConsultaProtocolo4",
                      AuthorityReply::Answer(
                          "<retConsSitNFe xmlns=\"" + kNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0"
                          "</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF>"
                          "<dhRecbto>2026-12-15T09:00:00-03:00</dhRecbto><chNFe>" + kKey + "</chNFe><protNFe versao="
                          "\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><chNFe>" + kKey +
                          "</chNFe><dhRecbto>2026-12-14T10:21:00-03:00</dhRecbto><nProt>135260000000555</nProt>"
                          "<digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da "
                          "NF-e</xMotivo></infProt></protNFe></retConsSitNFe>"));
    Answer(BatchAnswer(RetEvento(kKey, "110111", 135, "Evento registrado e vinculado a NF-e")));
    ASSERT_TRUE(nfe.SendEvents(50));
    const auto sent = Sent();
    // One call leads to two requests: first the query for the note's protocol, then the events
    // with that protocol filled in.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].service, "NfeConsultaProtocolo4");
    EXPECT_EQ(sent[1].Problems(), "");
    EXPECT_NE(sent[1].message.find("<nProt>135260000000555</nProt>"), std::string::npos) << sent[1].message;
}

TEST_F(Events, FailuresBeforeAnythingIsSent) {
    // Each case prepares a batch that a different check has to stop, and the start of the message
    // tells which one did. The order of the cases does not matter, as the loop resets what they
    // change.
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::string message;  // the start of the failure's text
    };
    const std::vector<Case> cases{
        {"no events", [] {}, "ERRO: Nenhum Evento adicionado ao Lote"},
        {"more than 20",
         [&] {
             // Twenty-one events are one more than a batch may hold, and the sequence makes each
             // of them distinct.
             for (int i = 1; i <= 21; ++i) AddCorrection(nfe, i);
         },
         "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"},
        // Any event's type, not only the last one's.
        {"type without schema",
         [&] {
             AddCancellation(nfe).tpEvento = teVistoriaSuframa;
             AddCorrection(nfe);
         },
         "Falha na validação da Mensagem do Evento: Schema do Evento não foi definido"},
        {"batch invalid", [&] { AddCancellation(nfe).CNPJ = "123456789012"; },
         "Falha na validação da Mensagem do Evento: "},
        {"detail invalid",
         [&] {
             // The protocol is too short for the detail's own schema. The correction after it is
             // good, so checking the last event alone would let the batch through.
             AddCancellation(nfe).detEvento.nProt = "12345";
             AddCorrection(nfe);
         },
         "Falha na validação dos dados do Evento: "},
        {"signing", [&] {
             AddCancellation(nfe);
             nfe.Configuracoes().Certificados().setSenha("senha-errada");
         },
         "Falha ao assinar o Envio de Evento \r\n"},
    };
    for (const Case& c : cases) {
        nfe.EventoNFe().Evento.Clear();
        // The signing case sets a wrong password, so the right one is restored before each case;
        // without this, a case added after it would fail for that reason.
        nfe.Configuracoes().Certificados().setSenha(authority->ClientPassword());
        c.prepare();
        const std::string message = test::MessageOf([&] { nfe.SendEvents(49); });
        EXPECT_TRUE(message.starts_with(c.message)) << c.name << ": " << message;
        // The validator's or signer's own words follow the fixed texts that end in a separator.
        if (c.message.ends_with(": ") || c.message.ends_with("\r\n")) {
            // The text has to be longer than its fixed start, or the failure would hide what the
            // validator or signer found.
            EXPECT_GT(message.size(), c.message.size()) << c.name;
        }
    }
    // Checked once after the loop, which covers all cases: a single request sent by one of them
    // would be in the list.
    EXPECT_TRUE(Sent().empty());
}

// --- routing ----------------------------------------------------------------------

TEST(EventRouting, StateNationalAndEPEC) {
    test::TempDir dir;
    // Key, configured state, model and form of emission are the inputs; the address and the layout
    // are what the service must choose from them.
    struct Case {
        std::string name;
        TpcnTipoEvento type;
        std::string key;
        std::string configuredUF;
        TpcnModeloDF model;
        TpcnTipoEmissao emission;
        std::string url;
        TpcnServicoNFe layout;
    };
    const std::string nfceKey = MakeKey(35, 65, 1, 9);
    // A cancellation goes to the state in the key, not the configured one: key 35 with PR
    // configured leads to SP, and key 41 with SP configured leads to PR. The contingency form of
    // emission overrides the state. The EPEC rows share a key of state 35, so there it is the
    // configured state that separates SP's own service from the national one.
    const std::vector<Case> cases{
        {"manifestation", teManifDestCiencia, kKey, "SP", moNFe, teNormal, "https://an.invalid/nfe", srvRecepcaoEventoAN},
        {"cancellation", teCancelamento, kKey, "PR", moNFe, teNormal, "https://sp.invalid/nfe", srvRecepcaoEventoUF},
        {"cancellation PR", teCancelamento, MakeKey(41, 55, 1, 5), "SP", moNFe, teNormal, "https://pr.invalid/nfe",
         srvRecepcaoEventoUF},
        {"contingency", teCCe, kKey, "SP", moNFe, teSVCAN, "https://svc-an.invalid/nfe", srvRecepcaoEventoUF},
        {"EPEC of SP", teEPECNFe, nfceKey, "SP", moNFCe, teNormal, "https://sp.invalid/epec", srvEventoEPEC},
        {"EPEC elsewhere", teEPECNFe, nfceKey, "PR", moNFCe, teNormal, "https://an.invalid/nfce", srvRecepcaoEventoAN},
    };
    for (const Case& c : cases) {
        // A new component for each case keeps addresses and settings of one row out of the next.
        TQkNFe nfe;
        TConfiguracoesNFe& conf = nfe.Configuracoes();
        conf.Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        conf.WebServices().setUF(c.configuredUF);
        conf.WebServices().Ambiente = taHomologacao;
        conf.Geral().setModeloDF(c.model);
        conf.Geral().FormaEmissao = c.emission;
        // The list alternates a section with its entry of name and address. Each section has an
        // address of its own, so a wrong choice shows at once; the .invalid hosts are reserved
        // names that do not resolve.
        conf.WebServices().setParams({"[NFe_SP_H]", "RecepcaoEvento_4.00=https://sp.invalid/nfe", "[NFe_PR_H]",
                                      "RecepcaoEvento_4.00=https://pr.invalid/nfe", "[NFe_AN_H]",
                                      "RecepcaoEvento_4.00=https://an.invalid/nfe", "[NFe_SVC-AN_H]",
                                      "RecepcaoEvento_4.00=https://svc-an.invalid/nfe", "[NFCe_SP_H]",
                                      "EventoEPEC_1.00=https://sp.invalid/epec", "[NFCe_AN_H]",
                                      "RecepcaoEvento_4.00=https://an.invalid/nfce"});
        nfe.LoadServicesIni(false);
        TInfEvento& event = nfe.EventoNFe().Evento.AddNew().InfEvento;
        event.tpEvento = c.type;
        event.chNFe = c.key;
        TNFeEnvEvento& service = nfe.WebServices().EventSend();
        // Picks address and layout without sending anything, so the test needs neither an
        // authority nor a certificate.
        service.DefinirURL();
        EXPECT_EQ(service.URL, c.url) << c.name;
        EXPECT_EQ(service.Layout, c.layout) << c.name;
    }
}
