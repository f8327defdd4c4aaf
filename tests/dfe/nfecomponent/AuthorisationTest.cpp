// The authorisation of signed notes against the stand-in authority: the
// batch and its receipt, the polling until the batch is processed, the
// synchronous answer, rejections, and the batch size limit.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SavedFiles.h"
#include "ServiceOverHttps.h"
#include "dfe/nfe/NFeSamples.h"
#include "dfe/nfecomponent/services/NFeRecepcao.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/ProcNFe.h"
#include "platform/text/Strings.h"
#include "support/StandInAuthority.h"
#include "support/HiddenMarkupCases.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

using namespace qk;
using test::AuthorityReply;
using test::StandInAuthority;

namespace {

// Runs the authorisation services against scripted answers and checks what was sent, what each
// service reports and what ends up on the notes. The fixture points the component at the
// authority's addresses; most tests then add a signed note, script the answers for a service name,
// call Execute and compare. Protocol copies key and digest from the note, so a note has to be
// signed before its answer is built. An asynchronous send yields a receipt number, which the test
// itself hands on to the polling service. The size limit test swaps the transport for a callback,
// and the assembly of the processed XML is tested without the component.
const std::string kNs = "http://www.portalfiscal.inf.br/nfe";
const std::string kReceipt = "351000000012345";

// The nProt element is written only for cStat 100, so a refusal has no protocol number even though
// the parameter has a default. Key and digest are the note's own, which lets the component match
// the protocol to its note.
std::string Protocol(const NotaFiscal& note, int cStat, const std::string& xMotivo,
                     const std::string& nProt = "135260000000101") {
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><chNFe>" +
           note.NumID() + "</chNFe><dhRecbto>2026-12-15T10:21:00-03:00</dhRecbto>" +
           (cStat == 100 ? "<nProt>" + nProt + "</nProt>" : std::string()) + "<digVal>" +
           note.NFe.Signature.DigestValue + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
           xMotivo + "</xMotivo></infProt></protNFe>";
}

// The builders use different times: 10:20:30 for the batch, 10:20:40 for the receipt answer and
// 10:21:00 inside the protocol. A test can tell from the time alone which element a field was read
// from.
std::string BatchReceived() {
    return "<retEnviNFe xmlns=\"" + kNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic>"
           "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><dhRecbto>"
           "2026-12-15T10:20:30-03:00</dhRecbto><infRec><nRec>" + kReceipt + "</nRec><tMed>1</tMed></infRec>"
           "</retEnviNFe>";
}

// Same root element as the answer with a receipt, but with status 104 and the protocol in the
// place of infRec.
std::string SyncAnswer(const std::string& protocol) {
    return "<retEnviNFe xmlns=\"" + kNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic>"
           "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:20:30-03:00"
           "</dhRecbto>" + protocol + "</retEnviNFe>";
}

// With protocols left empty this is the answer for a batch still in process; otherwise the protNFe
// fragments are joined in the order given.
std::string ReceiptAnswer(int cStat, const std::string& xMotivo, const std::string& protocols = {}) {
    return "<retConsReciNFe xmlns=\"" + kNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0"
           "</verAplic><nRec>" + kReceipt + "</nRec><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
           "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:20:40-03:00</dhRecbto>" + protocols + "</retConsReciNFe>";
}

// Built while the program starts, from kNs and kReceipt. Constants of one source file are
// initialised in the order they are written, so this one has to stay below those two.
const AuthorityReply kInProcess = AuthorityReply::Answer(ReceiptAnswer(105, "Lote em processamento"));

// A component set for SP homologation at the stand-in authority, signing
// with the company certificate the authority trusts.
class Authorisation : public test::ServiceOverHttps {
protected:
    Authorisation() {
        TConfiguracoesNFe& conf = nfe.Configuracoes();
        conf.Arquivos().PathNFe = dir.str() + "nfe";
        // There are two separate Salvar switches. This one governs the processed note's own file
        // and is turned on by the one test that looks for it; the one under Geral writes the sent
        // and received messages to the "salvar" folder.
        conf.Arquivos().Salvar = false;
        conf.Geral().Salvar = true;
        conf.WebServices().setIntervaloTentativas(500);
        // The section name comes first and its keys follow. LoadServicesIni runs after setParams,
        // and a test that needs more addresses repeats both calls in that order.
        conf.WebServices().setParams({"[NFe_SP_H]", "NfeAutorizacao_4.00=" + authority->Url("NfeAutorizacao4"),
                                      "NfeRetAutorizacao_4.00=" + authority->Url("NfeRetAutorizacao4")});
        nfe.LoadServicesIni(false);
    }

    // A signed goods note of that number.
    NotaFiscal& AddNote(int number = 123) {
        NotaFiscal& note = nfe.NotasFiscais().Add();
        test::FillGoodsNFe(note.NFe);
        // The number has to be set before Sign: it is part of the access key and of the signed
        // content, so a later change would leave key and digest behind.
        note.NFe.Ide.nNF = number;
        note.Sign();
        return note;
    }
    TNFeRecepcao& batch() { return nfe.WebServices().BatchSend(); }
    TNFeRetRecepcao& polling() { return nfe.WebServices().ReceiptPolling(); }
    // Returns copies of the requests for one service, so a test can count sends and polls
    // separately.
    std::vector<test::AuthorityRequest> RequestsTo(const std::string& service) const {
        std::vector<test::AuthorityRequest> out;
        for (const auto& r : authority->Requests())
            if (r.service == service) out.push_back(r);
        return out;
    }
    // Returns an empty string for valid XML. The "invalid: " in front makes a failure visible even
    // if the validator gave no text.
    std::string SchemaProblems(const std::string& xml, const std::string& schema) {
        std::string problems;
        const bool valid = nfe.SSL().Validar(xml, (test::SchemaDir("nfe") / schema).string(), problems);
        return valid ? std::string() : "invalid: " + problems;
    }

};

}  // namespace

// Follows the two-step path: the send brings only a receipt and leaves the note alone, and the
// poll then brings the protocol and turns the note into a processed one.
TEST_F(Authorisation, BatchWithReceiptPolledUntilAuthorised) {
    nfe.Configuracoes().Arquivos().Salvar = true;
    NotaFiscal& note = AddNote();
    authority->Script("NfeAutorizacao4", AuthorityReply::Answer(BatchReceived()));
    // The replies are served in turn. The first says the batch is still in process, so one Execute
    // has to ask again by itself to reach the second.
    authority->Script("NfeRetAutorizacao4",
                      std::vector<AuthorityReply>{
                          kInProcess, AuthorityReply::Answer(ReceiptAnswer(
                                          104, "Lote processado", Protocol(note, 100, "Autorizado o uso da NF-e")))});

    batch().BatchNumber = "1";
    ASSERT_TRUE(batch().Execute()) << batch().StatusMessage;
    EXPECT_EQ(batch().cStat, 103);
    EXPECT_EQ(batch().StatusMessage, "Lote recebido com sucesso");
    EXPECT_EQ(batch().GetReceiptNumber(), kReceipt);
    EXPECT_EQ(batch().tMed, 1);
    EXPECT_EQ(batch().dhRecbto, DateTime::FromDateTime(2026, 12, 15, 10, 20, 30));
    const auto sent = RequestsTo("NfeAutorizacao4");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Problems(), "");  // schema, signature and key judged by the authority
    EXPECT_TRUE(sent[0].message.starts_with("<enviNFe xmlns=\"" + kNs + "\" versao=\"4.00\"><idLote>1</idLote>"
                                            "<indSinc>0</indSinc><NFe xmlns=\"" + kNs + "\">"))
        << sent[0].message.substr(0, 200);
    // A receipt is no authorisation: after a successful send the note still has no protocol.
    EXPECT_EQ(note.NFe.procNFe.nProt, "");

    // The test carries the receipt number over by hand; calling batch().Execute() alone does not
    // start the polling.
    polling().ReceiptNumber = batch().GetReceiptNumber();
    ASSERT_TRUE(polling().Execute()) << polling().StatusMessage;
    const auto polls = RequestsTo("NfeRetAutorizacao4");
    // Two requests from a single Execute: the answer 105 led to another poll and 104 ended it.
    ASSERT_EQ(polls.size(), 2u);
    for (const auto& r : polls) {
        EXPECT_EQ(r.Problems(), "");
        EXPECT_NE(r.message.find("<nRec>" + kReceipt + "</nRec>"), std::string::npos) << r.message;
    }
    // The batch answered 104, but after the poll cStat holds the status of the note's protocol,
    // and the message is the protocol's too.
    EXPECT_EQ(polling().cStat, 100);
    EXPECT_EQ(polling().ProtocolNumber, "135260000000101");
    EXPECT_EQ(polling().AccessKey, note.NumID());
    EXPECT_EQ(polling().StatusMessage, "Autorizado o uso da NF-e");
    EXPECT_EQ(nfe.Status(), stIdle);

    const TProcNFe& record = note.NFe.procNFe;
    EXPECT_EQ(record.cStat, 100);
    EXPECT_EQ(record.nProt, "135260000000101");
    EXPECT_EQ(record.chNFe, note.NumID());
    // This is the protocol's time, 10:21:00, not the 10:20:40 of the answer around it.
    EXPECT_EQ(record.dhRecbto, DateTime::FromDateTime(2026, 12, 15, 10, 21, 0));
    EXPECT_TRUE(note.Confirmed());
    EXPECT_TRUE(note.Xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" xmlns=\"" +
                                     kNs + "\"><NFe xmlns"))
        << note.Xml.substr(0, 200);
    EXPECT_NE(note.Xml.find("<nProt>135260000000101</nProt>"), std::string::npos);
    EXPECT_EQ(SchemaProblems(note.Xml, "procNFe_v4.00.xsd"), "");
    // SignedXml follows Xml, so after authorisation both hold the nfeProc document and not the
    // bare NFe.
    EXPECT_EQ(note.SignedXml, note.Xml);

    // The processed note is written under its key; the exchanges under batch and receipt numbers.
    ASSERT_TRUE(note.FileName.ends_with(note.NumID() + "-nfe.xml")) << note.FileName;
    EXPECT_EQ(test::ReadFile(note.FileName), note.Xml);
    EXPECT_EQ(test::FileNames(dir / "salvar"),
              (std::vector<std::string>{"1-env-lot.xml", "1-rec.xml", kReceipt + "-ped-rec.xml",
                                        kReceipt + "-pro-rec.xml"}));
}

// A note loaded from outside is sent as an XML parser sees it: a note in a
// comment ahead of it is no note.
TEST_F(Authorisation, ALoadedNoteIsSentWithoutWhatItsCommentsHold) {
    NotaFiscal& note = AddNote();
    const std::string signedNote = note.SignedXml;
    const std::size_t root = signedNote.find("<NFe");
    // The decoy goes between whatever precedes the root and the root itself. A plain text search
    // for the first "<NFe" would find the one in the comment.
    note.SetXml(signedNote.substr(0, root) + "<!-- <NFe><infNFe/></NFe> -->" + signedNote.substr(root));
    authority->Script("NfeAutorizacao4", AuthorityReply::Answer(BatchReceived()));
    batch().BatchNumber = "1";
    ASSERT_TRUE(batch().Execute()) << batch().StatusMessage;
    const auto sent = RequestsTo("NfeAutorizacao4");
    ASSERT_EQ(sent.size(), 1u);
    // The authority still accepts the signature, because it covers infNFe and the comment stood
    // outside it.
    EXPECT_EQ(sent[0].Problems(), "");
    EXPECT_EQ(sent[0].message.find("<infNFe/>"), std::string::npos) << sent[0].message.substr(0, 300);
}

// One batch object is executed twice, first refused and then authorised, which also shows that
// nothing of the refusal stands in the way of the next send.
TEST_F(Authorisation, SynchronousBatchUpdatesTheNoteAtOnce) {
    NotaFiscal& note = AddNote();
    const std::string signedNote = note.SignedXml;
    authority->Script("NfeAutorizacao4",
                      std::vector<AuthorityReply>{
                          AuthorityReply::Answer(SyncAnswer(Protocol(note, 204, "Rejeição: Duplicidade de NF-e"))),
                          AuthorityReply::Answer(SyncAnswer(Protocol(note, 100, "Autorizado o uso da NF-e")))});
    batch().BatchNumber = "7";
    // Asks for the result in the same answer; it goes out as indSinc 1 instead of 0.
    batch().Synchronous = true;

    // Refused: the authority's words kept, the note unchanged.
    EXPECT_FALSE(batch().Execute());
    EXPECT_EQ(batch().cStat, 204);
    EXPECT_EQ(batch().xMotivo, "Rejeição: Duplicidade de NF-e");
    EXPECT_EQ(batch().StatusMessage, "Rejeição: Duplicidade de NF-e");
    // A synchronous refusal is reported on the batch service only, and the note's record stays at
    // 0. A receipt poll behaves differently and stores the rejection on the note.
    EXPECT_EQ(note.NFe.procNFe.cStat, 0);
    EXPECT_EQ(note.Xml, signedNote);

    ASSERT_TRUE(batch().Execute()) << batch().StatusMessage;
    EXPECT_EQ(batch().cStat, 100);
    EXPECT_EQ(batch().ProtocolNumber, "135260000000101");
    EXPECT_EQ(note.NFe.procNFe.nProt, "135260000000101");
    EXPECT_EQ(note.NFe.procNFe.verAplic, "QK-AUTORIDADE-1.0");
    EXPECT_EQ(SchemaProblems(note.Xml, "procNFe_v4.00.xsd"), "");
    // The protocol came with the send, so no receipt is polled.
    EXPECT_TRUE(RequestsTo("NfeRetAutorizacao4").empty());
    const auto sent = RequestsTo("NfeAutorizacao4");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].message.find("<idLote>7</idLote><indSinc>1</indSinc>"), std::string::npos);
    EXPECT_EQ(sent[1].Problems(), "");
    // Without a receipt the answer is saved under the batch number.
    EXPECT_EQ(test::FileNames(dir / "salvar"), (std::vector<std::string>{"7-env-lot.xml", "7-pro-lot.xml"}));
}

// Three notes meet an answer with protocols for two of them, which gives one authorised, one
// rejected and one without an answer.
TEST_F(Authorisation, ProtocolsForSomeNotesAndARejection) {
    NotaFiscal& first = AddNote(123);
    NotaFiscal& second = AddNote(124);
    NotaFiscal& third = AddNote(125);
    const std::string signedSecond = second.SignedXml;
    authority->Script("NfeRetAutorizacao4",
                      AuthorityReply::Answer(ReceiptAnswer(
                          104, "Lote processado",
                          Protocol(first, 100, "Autorizado o uso da NF-e") +
                              Protocol(second, 539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso"))));
    polling().ReceiptNumber = kReceipt;
    // One authorised note is enough for true, even with a rejection beside it, so a caller has to
    // look at the notes or at StatusMessage to learn about the others.
    EXPECT_TRUE(polling().Execute());

    EXPECT_TRUE(first.Confirmed());
    EXPECT_NE(first.Xml.find("<nfeProc"), std::string::npos);
    // The rejection stays on its note with the authority's code and words; its XML is not processed.
    EXPECT_EQ(second.NFe.procNFe.cStat, 539);
    EXPECT_EQ(second.NFe.procNFe.xMotivo, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso");
    EXPECT_EQ(second.Xml, signedSecond);
    EXPECT_EQ(third.NFe.procNFe.cStat, 0);
    // One line per unconfirmed note, as number->status-reason. Note 125 got no protocol, so its
    // status is 0 and its reason empty, which leaves "125->0-".
    EXPECT_EQ(polling().StatusMessage,
              "Nota(s) não confirmadas:\r\n124->539-Rejeição: Duplicidade de NF-e com diferença na Chave de "
              "Acesso\r\n125->0-\r\n");
    EXPECT_EQ(polling().AccessKey, first.NumID());

    // A poll that finds only the rejection is false; an earlier poll's protocols are gone.
    authority->Script("NfeRetAutorizacao4",
                      AuthorityReply::Answer(ReceiptAnswer(
                          104, "Lote processado", Protocol(second, 539, "Rejeição: Duplicidade de NF-e"))));
    // Each poll starts by forgetting what the last one stored. The first note was authorised a
    // moment ago, but this answer does not name it, so its number and status are cleared again.
    EXPECT_FALSE(polling().Execute());
    EXPECT_EQ(first.NFe.procNFe.nProt, "");
    EXPECT_EQ(first.NFe.procNFe.cStat, 0);
    EXPECT_EQ(polling().cStat, 539);
}

TEST_F(Authorisation, PollingGivesUpAfterTheConfiguredAttempts) {
    AddNote();
    nfe.Configuracoes().WebServices().setTentativas(2);
    // A single scripted reply has to serve all the polls here, so the batch never leaves the state
    // "em processamento".
    authority->Script("NfeRetAutorizacao4", kInProcess);
    polling().ReceiptNumber = kReceipt;
    // A steady clock, so that a change of the system time during the wait cannot distort the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(polling().Execute());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Tentativas + 1 requests, a second apart even when asked for half a second.
    EXPECT_EQ(RequestsTo("NfeRetAutorizacao4").size(), 3u);
    // Three requests have two pauses between them, so 2 x 1000 ms is the least that may pass. The
    // configured 500 ms would allow 1000 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds(2000));
    EXPECT_EQ(polling().cStat, 105);
    EXPECT_EQ(nfe.NotasFiscais().Items(0).NFe.procNFe.nProt, "");
    // Giving up must return the component to idle too, not only success.
    EXPECT_EQ(nfe.Status(), stIdle);
}

TEST_F(Authorisation, ProtocolOfAnotherDigestIsRefused) {
    NotaFiscal& note = AddNote();
    std::string protocol = Protocol(note, 100, "Autorizado o uso da NF-e");
    // Only the digest is replaced. Key and status still fit the note, so the refusal can come from
    // nothing but the digest comparison.
    protocol = Replace(protocol, note.NFe.Signature.DigestValue, "b3V0cm8gZGlnZXN0IGRlIG91dHJhIG5vdGE=");
    authority->Script("NfeRetAutorizacao4", AuthorityReply::Answer(ReceiptAnswer(104, "Lote processado", protocol)));
    polling().ReceiptNumber = kReceipt;
    // A wrong digest raises an exception instead of returning false, and its message names the
    // note by its key.
    EXPECT_EQ(test::MessageOf([&] { polling().Execute(); }),
              "DigestValue do documento " + note.NumID() + " não confere.");
    EXPECT_EQ(note.NFe.procNFe.nProt, "");
    // The status has to go back to idle on the way out of an exception as well.
    EXPECT_EQ(nfe.Status(), stIdle);

    // The scripted answer is still the same. With the check switched off, the very protocol that
    // was refused is stored on the note.
    nfe.Configuracoes().Geral().ValidarDigest = false;
    EXPECT_TRUE(polling().Execute());
    EXPECT_EQ(note.NFe.procNFe.nProt, "135260000000101");
}

TEST_F(Authorisation, NoteOfAnotherEnvironmentIsRefusedBeforeSending) {
    AddNote();
    // Changed after signing, so that the note says homologation while the component is set to
    // production.
    nfe.Configuracoes().WebServices().Ambiente = taProducao;
    EXPECT_EQ(test::MessageOf([&] { batch().Execute(); }),
              "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
              "(Configuracoes.WebServices.Ambiente)");
    // The comparison comes before any transmission: the authority has seen no request at all.
    EXPECT_TRUE(authority->Requests().empty());
}

// Measures a normal message first, then pads it to exactly the limit and one byte beyond. The
// limit itself is allowed.
TEST_F(Authorisation, BatchSizeLimitIs500KiB) {
    nfe.Configuracoes().Geral().Salvar = false;  // the padded batch number would name the files
    AddNote();
    std::vector<std::size_t> sizes;
    // This callback takes the place of the real transmission. It has to supply both the HTTP
    // status and the enveloped answer, and it notes the size of DadosMsg at the moment of sending.
    // It is not reached when a batch is refused beforehand.
    nfe.OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                         std::string& answer, std::int32_t& http, std::int32_t&) {
        sizes.push_back(batch().DadosMsg.size());
        http = 200;
        answer = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>" +
                 BatchReceived() + "</nfeResultMsg></soap:Body></soap:Envelope>";
    };
    batch().BatchNumber = "1";
    ASSERT_TRUE(batch().Execute());
    // Has to hold before sizes[0] is used. The subtraction below is unsigned, so it also needs the
    // first message to be no longer than 512000 bytes.
    ASSERT_EQ(sizes.size(), 1u);
    // The batch number pads the message to the byte.
    const std::size_t padding = 512000 - sizes[0];
    batch().BatchNumber = std::string(padding, '0') + "1";
    ASSERT_TRUE(batch().Execute());
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1], 512000u);

    // One zero more makes 512001 bytes. The message still reports 500 Kbytes, because 512001 /
    // 1024 is a little over 500 and the fraction is not shown.
    batch().BatchNumber = std::string(padding + 1, '0') + "1";
    EXPECT_EQ(test::MessageOf([&] { batch().Execute(); }),
              "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
    // No third entry: the size was checked before the transmission.
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(nfe.Status(), stIdle);
}

TEST(ProcessedNFe, AssemblesTheNoteAndItsProtocol) {
    const std::string note = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/></NFe>";
    const std::string protocol = "<protNFe versao=\"4.00\"><infProt><cStat>100</cStat></infProt></protNFe>";
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                                 "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + note + protocol + "</nfeProc>";
    struct Case {
        const char* what;
        std::string xmlNFe, xmlProt, expected;
    };
    // The NFe element is taken out of whatever surrounds it, so a declaration in front disappears
    // and an earlier nfeProc is unwrapped, its old protocol with status 110 giving way to the new
    // one. If the note, its NFe element or the protocol is absent, the result is empty rather than
    // half a document.
    const Case cases[] = {
        {"a signed note", note, protocol, expected},
        {"a declaration in front", "<?xml version=\"1.0\"?>" + note, protocol, expected},
        {"an earlier processed NF-e", "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + note +
                                          "<protNFe versao=\"4.00\"><infProt><cStat>110</cStat></infProt></protNFe>"
                                          "</nfeProc>",
         protocol, expected},
        {"no protocol", note, "", ""},
        {"no note", "", protocol, ""},
        {"no NFe element", "<outro/>", protocol, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TProcNFe processed;
        processed.Versao = "4.00";
        // Filled beforehand so that the cases expecting an empty result prove that old output is
        // cleared, not merely left unwritten.
        processed.Gerador.ArquivoFormatoXML = "left over";
        processed.XML_NFe = c.xmlNFe;
        processed.XML_Prot = c.xmlProt;
        // True comes back even when nothing could be assembled. Whether there is a document has to
        // be read from ArquivoFormatoXML.
        EXPECT_TRUE(processed.GenerateXml());
        EXPECT_EQ(processed.Gerador.ArquivoFormatoXML, c.expected);
    }
}

// Unlike the polling service, this query sends one request per Execute and reports the answer
// without touching the notes, even when the answer authorises one of them.
TEST_F(Authorisation, ReceiptQueryOnlyReports) {
    NotaFiscal& note = AddNote();
    const std::string signedNote = note.SignedXml;
    authority->Script("NfeRetAutorizacao4",
                      std::vector<AuthorityReply>{
                          kInProcess, AuthorityReply::Answer(ReceiptAnswer(
                                          104, "Lote processado", Protocol(note, 100, "Autorizado o uso da NF-e")))});
    TNFeRecibo& query = nfe.WebServices().ReceiptQuery();
    // The spaces must be trimmed before the number is sent; the authority judges the requests at
    // the end of the test.
    query.ReceiptNumber = " " + kReceipt + " ";
    // A batch in process gives false at once, without a retry. The second scripted reply is left
    // for the next call.
    EXPECT_FALSE(query.Execute());
    EXPECT_EQ(query.cStat, 105);
    ASSERT_TRUE(query.Execute());
    // The message is the batch's own, where the polling service would give the protocol's reason.
    EXPECT_EQ(query.StatusMessage, "Lote processado");
    ASSERT_EQ(query.ReceiptAnswerReader().ProtDFe.Count(), 1);
    EXPECT_EQ(query.ReceiptAnswerReader().ProtDFe.GetItem(0).nProt, "135260000000101");
    EXPECT_EQ(note.NFe.procNFe.nProt, "");
    EXPECT_EQ(note.Xml, signedNote);
    for (const auto& r : RequestsTo("NfeRetAutorizacao4")) EXPECT_EQ(r.Problems(), "");
}

// An authorisation hidden in the answer (a comment, CDATA, an instruction or
// escaped markup, ahead of the real protocol, in a text before it or inside
// the protocol) never authorises a note the authority refused.
TEST_F(Authorisation, HiddenAuthorisationInARefusalLeavesTheNoteRefused) {
    NotaFiscal& note = AddNote();
    const std::string signedNote = note.SignedXml;
    const std::string refused = SyncAnswer(Protocol(note, 204, "Rejeição: Duplicidade de NF-e"));
    // Carries the right key and digest, so the component would accept it if it were read as
    // markup. The matching key and digest cannot be what keeps it out.
    const std::string authorised = Protocol(note, 100, "Autorizado o uso da NF-e");
    batch().Synchronous = true;
    // Combines each way of hiding with each place and two insertion points: before the protocol,
    // and inside it. The second search text is found only within the protocol, because in the
    // outer answer verAplic is followed by cStat and not by chNFe.
    for (const test::Hiding& h : test::kHidingsOfMarkup)
        for (const test::HidingPlace& p : test::kHidingPlaces)
            for (const char* element : {"<protNFe", "<verAplic>QK-AUTORIDADE-1.0</verAplic><chNFe>"}) {
                if (p.inValue) continue;  // a text of the answer's own: the status reads are below
                SCOPED_TRACE(std::string(h.name) + ", " + p.name + ", " + element);
                authority->Script("NfeAutorizacao4",
                                  AuthorityReply::Hostile(p.put(refused, refused.find(element), h.hide(authorised))));
                batch().BatchNumber = "7";
                // The reply is a refusal in every round, so the note stays as signed and can be
                // sent again without being rebuilt.
                EXPECT_FALSE(batch().Execute());
                EXPECT_EQ(batch().cStat, 204);
                EXPECT_EQ(note.NFe.procNFe.cStat, 0);
                EXPECT_EQ(note.Xml, signedNote);
            }
}

// The sendings and the receipt poll, as the program runs them, with a better
// status hidden in the refusal (a comment, CDATA, an instruction or escaped
// markup at each place around the real one), the answer as it comes and
// escaped whole: the note stays refused, and an NFC-e as an NF-e.
TEST_F(Authorisation, EachSendingTakesTheStatusTheAuthorityGaveWhateverIsHidden) {
    // Keeps the many runs short: at most two polls for each one, and the smallest interval
    // requested.
    nfe.Configuracoes().WebServices().setTentativas(1);
    nfe.Configuracoes().WebServices().setIntervaloTentativas(0);
    // The QR code of an NFC-e is made with the CSC and its identifier, so the consumer row cannot
    // do without them.
    nfe.Configuracoes().Geral().setIdCSC("000001");
    nfe.Configuracoes().Geral().setCSC("0123456789ABCDEF0123456789ABCDEF");
    // States the NF-e section again beside the new NFC-e section, since the rows use both models
    // in turn.
    nfe.Configuracoes().WebServices().setParams(
        {"[NFe_SP_H]", "NfeAutorizacao_4.00=" + authority->Url("NfeAutorizacao4"),
         "NfeRetAutorizacao_4.00=" + authority->Url("NfeRetAutorizacao4"), "[NFCe_SP_H]",
         "NfeAutorizacao_4.00=" + authority->Url("NfeAutorizacao4"),
         "NfeRetAutorizacao_4.00=" + authority->Url("NfeRetAutorizacao4"), "URL-QRCode=https://127.0.0.1/nfce/qrcode",
         "URL-ConsultaNFCe=https://127.0.0.1/nfce/consulta"});
    nfe.LoadServicesIni(false);
    struct Row {
        const char* name;
        const char* service;
        bool consumer;   // an NFC-e
        bool receipt;    // answered through the receipt poll
    };
    // The consumer flag picks the model and the sample note; the receipt flag picks which service
    // runs and where its status is read.
    const Row rows[] = {
        {"synchronous send", "NfeAutorizacao4", false, false},
        {"receipt poll", "NfeRetAutorizacao4", false, true},
        {"NFC-e synchronous send", "NfeAutorizacao4", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        nfe.Configuracoes().Geral().setModeloDF(row.consumer ? moNFCe : moNFe);
        // the note each run signs again, the same every time
        const auto signedNote = [&]() -> NotaFiscal& {
            // Emptying the list first leaves one note for the service to work on. References from
            // an earlier call must not be used after this.
            nfe.NotasFiscais().Clear();
            NotaFiscal& note = nfe.NotasFiscais().Add();
            if (row.consumer)
                test::FillNFCe(note.NFe);
            else
                test::FillGoodsNFe(note.NFe);
            note.Sign();
            return note;
        };
        // Needed only to learn the key and digest for the answer. The next call of signedNote
        // clears the list, so the protocol text is built right away; it fits the later notes
        // because they are filled and signed alike.
        const NotaFiscal& first = signedNote();
        const std::string protocol = Protocol(first, 204, "Rejeição: Duplicidade de NF-e");
        const std::string refused = row.receipt ? ReceiptAnswer(104, "Lote processado", protocol) : SyncAnswer(protocol);
        // Signs a new note, runs the service once and returns the status it arrived at. For the
        // receipt poll that is read from the note, where a rejection is stored; for a synchronous
        // send it is read from the batch, because there the note's own status stays 0.
        const auto run = [&] {
            NotaFiscal& note = signedNote();
            const std::string sent = note.SignedXml;
            int status = 0;
            if (row.receipt) {
                polling().ReceiptNumber = kReceipt;
                EXPECT_FALSE(polling().Execute());
                status = note.NFe.procNFe.cStat;
            } else {
                batch().Synchronous = true;
                batch().BatchNumber = "7";
                EXPECT_FALSE(batch().Execute());
                status = batch().cStat;
            }
            EXPECT_FALSE(note.Confirmed());
            EXPECT_EQ(note.Xml, sent);
            return status;
        };
        // The unaltered refusal comes first. If it did not give 204, the comparisons with altered
        // answers would say nothing.
        authority->Script(row.service, AuthorityReply::Answer(refused));
        ASSERT_EQ(run(), 204) << "the plain answer";
        // 204 is the status that has to come back and 100 the one that is hidden. The callback
        // scripts each altered answer and repeats the whole run with a newly signed note, so no
        // result depends on the one before.
        test::ExpectTheRealStatusWhateverIsHidden(refused, 204, 100, [&](const std::string& sent) {
            authority->Script(row.service, AuthorityReply::Hostile(sent));
            return run();
        });
    }
}
