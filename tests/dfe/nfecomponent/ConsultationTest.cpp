// The consultation of a note by its access key: the answer read into the
// service, and a loaded note of that key given its protocol.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedFiles.h"
#include "dfe/nfecomponent/services/NFeConsulta.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

using namespace qk;

namespace {

// Feeds the consultation service canned SOAP answers and checks what it reports and what it writes
// into loaded notes. Protocol, CancellationEvent and Answer build the reply text; the fixture's
// OnTransmit hook records the outgoing message and address, then hands that text back. A test sets
// answer and the access key, and adds notes where it needs them, before Execute. Much of the
// expected XML is put together from the same builders, so a change in one shifts both sides of a
// comparison.
const std::string kKey = "35240611222333000181550010000001231000001236";
const std::string kNs = "http://www.portalfiscal.inf.br/nfe";

// The quote parameter switches the attribute quotes, so a test can send the same protocol with
// single quotes and see how it is stored. The digVal equals the digest AddNote puts on its notes;
// changing one without the other makes the digest check refuse them.
std::string Protocol(int cStat, const std::string& nProt = "135240000000001", char quote = '"') {
    const std::string q(1, quote);
    return "<protNFe versao=" + q + "4.00" + q + "><infProt Id=" + q + "ID" + nProt + q +
           "><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic><chNFe>" + kKey +
           "</chNFe><dhRecbto>2024-06-10T10:11:12-03:00</dhRecbto><nProt>" + nProt +
           "</nProt><digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

// The number given goes into the nProt of retEvento, the authority's half of the event. The Id is
// made of ID, the event type 110111, the key and the sequence 01.
std::string CancellationEvent(const std::string& nProt) {
    return "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + kKey +
           "01\"><tpEvento>110111</tpEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
           "<tpAmb>2</tpAmb><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
           kKey + "</chNFe><tpEvento>110111</tpEvento><dhRegEvento>2024-06-11T09:30:00-03:00</dhRegEvento><nProt>" +
           nProt + "</nProt></infEvento></retEvento></procEventoNFe>";
}

// The text in inside is placed verbatim after chNFe and may be empty. The answer's own dhRecbto is
// 12 June, the protocol's 10 June and the event's 11 June, so a date assertion shows which element
// was read.
std::string Answer(int cStat, const std::string& xMotivo, const std::string& inside) {
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\"><retConsSitNFe xmlns=\"" +
           kNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>35</cUF><dhRecbto>"
           "2024-06-12T08:00:00-03:00</dhRecbto><chNFe>" + kKey + "</chNFe>" + inside +
           "</retConsSitNFe></nfeResultMsg></soap:Body></soap:Envelope>";
}

const std::string kSignedNote = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"NFe" + kKey +
                                "\" versao=\"4.00\"><ide/></infNFe><Signature/></NFe>";

class Consultation : public ::testing::Test {
protected:
    void SetUp() override {
        TConfiguracoesNFe& conf = nfe.Configuracoes();
        conf.Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        conf.Arquivos().setIniServicos(dir.str() + "absent.ini");
        conf.Arquivos().setPathSalvar(dir.str() + "salvar");
        conf.Arquivos().PathNFe = dir.str() + "nfe";
        conf.Arquivos().Salvar = false;
        conf.Geral().Salvar = false;
        conf.WebServices().setUF("PR");  // the key's state decides
        conf.WebServices().Ambiente = taHomologacao;
        // The hook reads answer at the moment of the call, so a test may change it between two
        // Execute calls. With HTTP status 200 the result depends on the cStat inside the answer.
        nfe.OnTransmit = [this](const std::string& dados, const std::string& url, const std::string&,
                                const std::string&, std::string& resposta, std::int32_t& http, std::int32_t&) {
            sent.push_back(dados);
            urls.push_back(url);
            http = 200;
            resposta = answer;
        };
    }
    TNFeConsulta& service() { return nfe.WebServices().Consultation(); }
    // The Signature in kSignedNote is empty, so the digest is set on the model directly. A test
    // keeps the returned reference while adding another note, so Add must not move earlier ones.
    NotaFiscal& AddNote(const std::string& xml = kSignedNote) {
        NotaFiscal& note = nfe.NotasFiscais().Add();
        note.NFe.infNFe.Id = "NFe" + kKey;
        note.NFe.Ide.tpAmb = taHomologacao;
        note.NFe.Signature.DigestValue = "x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=";
        note.SetXml(xml);
        return note;
    }

    // Declared before nfe, so it is destroyed after it and outlasts the component configured with
    // its paths.
    test::TempDir dir;
    TQkNFe nfe;
    std::string answer;
    std::vector<std::string> sent, urls;
};

}  // namespace

TEST_F(Consultation, AccessKeyIsCheckedBeforeAnyRequest) {
    service().SetAccessKey("3524 0611 2223 3300 0181 5500 1000 0001 2310 0000 1236");
    EXPECT_EQ(service().AccessKey(), kKey);
    // The last digit is a modulo 11 check over the first 43: the weighted sum here is 357, 357 mod
    // 11 is 5, and 11 - 5 gives 6, so an ending of 7 must fail.
    const std::string wrong = kKey.substr(0, 43) + "7";
    EXPECT_EQ(test::MessageOf([&] { service().SetAccessKey(wrong); }), "Chave \"" + wrong + "\" inválida.");
    EXPECT_EQ(service().AccessKey(), kKey);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Consultation, AuthorisedNoteWithoutALoadedNote) {
    answer = Answer(100, "Autorizado o uso da NF-e", Protocol(100));
    service().SetAccessKey(kKey);
    ASSERT_TRUE(service().Execute());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("<consSitNFe xmlns=\"" + kNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR"
                           "</xServ><chNFe>" + kKey + "</chNFe></consSitNFe>"),
              std::string::npos);
    // The key starts with 35, the code of São Paulo, so the request goes there although the
    // configured state is PR.
    EXPECT_NE(urls[0].find("fazenda.sp.gov.br"), std::string::npos) << urls[0];
    EXPECT_EQ(service().cStat, 100);
    EXPECT_EQ(service().ProtocolNumber, "135240000000001");
    // The time is kept as written, 10:11:12, without applying the -03:00 offset.
    EXPECT_EQ(service().ProtocolDate, DateTime::FromDateTime(2024, 6, 10, 10, 11, 12));
    EXPECT_EQ(service().StatusMessage, "Autorizado o uso da NF-e");
    EXPECT_EQ(service().Protocol().digVal, "x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=");
    EXPECT_EQ(service().GetFilePrefix(), kKey);
}

TEST_F(Consultation, CancelledNoteTakesTheCancellationProtocol) {
    answer = Answer(101, "Cancelamento de NF-e homologado", Protocol(100) + CancellationEvent("135240000000077"));
    service().SetAccessKey(kKey);
    ASSERT_TRUE(service().Execute());
    // Number, date and message come from the event, not from the protocol ending in 001 or the
    // answer's own xMotivo.
    EXPECT_EQ(service().ProtocolNumber, "135240000000077");
    EXPECT_EQ(service().ProtocolDate, DateTime::FromDateTime(2024, 6, 11, 9, 30, 0));
    EXPECT_EQ(service().StatusMessage, "Evento registrado e vinculado a NF-e");
    ASSERT_EQ(service().Events().Count(), 1);
    EXPECT_EQ(service().Events().GetItem(0).RetEventoNFe.XML, CancellationEvent("135240000000077"));

    // Unknown to the authority: false, nothing kept from before.
    answer = Answer(217, "Rejeição: NF-e não consta na base de dados da SEFAZ", "");
    EXPECT_FALSE(service().Execute());
    EXPECT_EQ(service().ProtocolNumber, "");
    EXPECT_EQ(service().Events().Count(), 0);
}

TEST_F(Consultation, LoadedNoteBecomesAProcessedNFe) {
    NotaFiscal& first = AddNote();
    NotaFiscal& second = AddNote();
    // The protocol arrives with single-quoted attributes, while the stored XML below is expected
    // with double quotes, so the text is normalised on its way into nfeProc.
    answer = Answer(100, "Autorizado o uso da NF-e", Protocol(100, "135240000000001", '\''));
    service().SetAccessKey(kKey);
    ASSERT_TRUE(service().Execute());

    EXPECT_EQ(first.NFe.procNFe.nProt, "135240000000001");
    EXPECT_EQ(first.NFe.procNFe.cStat, 100);
    EXPECT_EQ(first.Xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" xmlns=\"" + kNs + "\">" +
                             kSignedNote + Protocol(100) + "</nfeProc>");
    // Only the first note of the key.
    EXPECT_EQ(second.NFe.procNFe.nProt, "");
    EXPECT_TRUE(second.Xml.ends_with(kSignedNote));
}

TEST_F(Consultation, CancelledNoteKeepsItsAuthorisedXmlUnlessAsked) {
    NotaFiscal& note = AddNote();
    answer = Answer(101, "Cancelamento de NF-e homologado", Protocol(100) + CancellationEvent("135240000000077"));
    service().SetAccessKey(kKey);
    ASSERT_TRUE(service().Execute());
    EXPECT_EQ(note.NFe.procNFe.cStat, 101);
    // Without AtualizarXMLCancelado the model takes status 101 but keeps the authorisation number
    // ending in 001, not the event's 077.
    EXPECT_EQ(note.NFe.procNFe.nProt, "135240000000001");
    EXPECT_NE(note.Xml.find("<nfeProc"), std::string::npos);
    // The note and its events as one document.
    EXPECT_TRUE(service().NFeDFeXml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe "
                                                "versao=\"4.00\">" + kSignedNote + Protocol(100) +
                                                "</procNFe><procEventoNFe versao=\"4.00\"><procEventoNFe"))
        << service().NFeDFeXml;
}

// Asked to take the cancellation, a note read from its file keeps the text it
// was signed with (groups the model does not know included): only the
// protocol is new.
TEST_F(Consultation, CancelledNoteUpdatedKeepsItsSignedText) {
    const std::string received = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"NFe" + kKey +
                                 "\" versao=\"4.00\"><ide/><det nItem=\"1\"><imposto><IBSCBS><CST>000</CST>"
                                 "</IBSCBS></imposto></det></infNFe><Signature/></NFe>";
    nfe.Configuracoes().Geral().AtualizarXMLCancelado = true;
    // The note starts as a complete nfeProc with its own protocol, so the update has to replace
    // that protNFe rather than append a second one.
    NotaFiscal& note = AddNote("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" xmlns=\"" + kNs +
                               "\">" + received + Protocol(100) + "</nfeProc>");
    answer = Answer(101, "Cancelamento de NF-e homologado", Protocol(100) + CancellationEvent("135240000000077"));
    service().SetAccessKey(kKey);
    ASSERT_TRUE(service().Execute());
    EXPECT_EQ(note.NFe.procNFe.cStat, 101);
    EXPECT_EQ(note.NFe.procNFe.nProt, "135240000000077");
    EXPECT_NE(note.Xml.find("<nfeProc versao=\"4.00\" xmlns=\"" + kNs + "\">" + received + "<protNFe"),
              std::string::npos) << note.Xml;
    EXPECT_NE(note.Xml.find("<nProt>135240000000077</nProt><digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal><cStat>101"
                            "</cStat>"),
              std::string::npos) << note.Xml;
    // Equal first and last positions mean a single protNFe; the searches above have already shown
    // that one exists, so this is not npos matching npos.
    EXPECT_EQ(note.Xml.find("<protNFe"), note.Xml.rfind("<protNFe"));
}

TEST_F(Consultation, DigestOfAnotherDocumentIsRefused) {
    NotaFiscal& note = AddNote();
    // Set after AddNote, which would otherwise leave the digest that matches the digVal in
    // Protocol.
    note.NFe.Signature.DigestValue = "outroDigest0000000000000000=";
    answer = Answer(100, "Autorizado o uso da NF-e", Protocol(100));
    service().SetAccessKey(kKey);
    EXPECT_EQ(test::MessageOf([&] { service().Execute(); }),
              "DigestValue do documento " + kKey + " não confere.");
    // The refusal leaves the text as loaded: no protocol is attached to a note whose digest
    // differs.
    EXPECT_TRUE(note.Xml.ends_with(kSignedNote));

    nfe.Configuracoes().Geral().ValidarDigest = false;
    EXPECT_TRUE(service().Execute());
}

TEST_F(Consultation, SavesTheUpdatedNote) {
    // The fixture turns saving off, so it is turned on here before Execute, which then fills in
    // FileName.
    nfe.Configuracoes().Arquivos().Salvar = true;
    NotaFiscal& note = AddNote();
    answer = Answer(100, "Autorizado o uso da NF-e", Protocol(100));
    service().SetAccessKey(kKey);
    ASSERT_TRUE(service().Execute());
    ASSERT_FALSE(note.FileName.empty());
    EXPECT_TRUE(note.FileName.ends_with(kKey + "-nfe.xml")) << note.FileName;
    EXPECT_NE(test::ReadFile(note.FileName).find("<nfeProc"), std::string::npos);
}
