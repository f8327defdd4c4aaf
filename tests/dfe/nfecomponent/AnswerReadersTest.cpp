// The answer readers and the cutting of the answer out of its SOAP envelope,
// on the shapes the authorities really send.

#include <gtest/gtest.h>

#include <string>

#include "dfe/runtime/RetConsReciDFe.h"
#include "dfe/nfecomponent/messages/RetConsSitNFe.h"
#include "dfe/runtime/RetConsStatServ.h"
#include "dfe/nfecomponent/messages/RetEnvNFe.h"
#include "dfe/nfecomponent/messages/RetInutNFe.h"
#include "dfe/runtime/SoapBody.h"
#include "platform/text/Strings.h"

using namespace qk;

namespace {

// Feeds hand-written answer XML to the readers and compares the fields they fill; a separate test
// cuts the payload out of a SOAP envelope. In the reader tests the text goes in through
// Leitor.setArquivo, ReadXml parses it and returns false when the root element is not the one the
// reader expects, and the public fields are compared afterwards. Protocol builds the protNFe
// fragment, so the same text serves as input and as the expected stored XML. Nothing is sent over
// a network.
const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const std::string kKey = "35240611222333000181550010000001231000001236";

// The Id attribute is "ID" plus nProt, which the batch test relies on when it compares the two.
// The reason text stays "Autorizado" whatever cStat is, and the values are pasted in without XML
// escaping.
std::string Protocol(const std::string& key, const std::string& nProt, int cStat) {
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic>"
           "<chNFe>" + key + "</chNFe><dhRecbto>2024-06-10T10:11:12-03:00</dhRecbto><nProt>" + nProt +
           "</nProt><digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

}  // namespace

// ExtractElementContent takes a list of candidate element names and returns the text between the
// tags of the one that has content. Every shape wraps the same status text, so the result must
// equal it byte for byte, whatever the envelope around it.
TEST(AnswerBody, CutFromTheEnvelopesAuthoritiesSend) {
    const std::string status = "<retConsStatServ " + kNs + " versao=\"4.00\"><cStat>107</cStat></retConsStatServ>";
    struct Case {
        const char* shape;
        std::string answer;
    };
    // The shapes vary one thing at a time. The third writes NFERESULTMSG behind a prefix, so the
    // lookup must ignore both letter case and prefix. The fourth holds the first candidate as a
    // self-closed element, so an element without content must not end the search: the status comes
    // from nfeResultMsg instead.
    const Case cases[] = {
        {"SOAP 1.2", "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
                     "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" + status +
                     "</nfeResultMsg></soap:Body></soap:Envelope>"},
        {"SOAP 1.1", "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n  <soap:Body>"
                     "<nfeStatusServicoNF2Result xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\">" +
                     status + "</nfeStatusServicoNF2Result></soap:Body></soap:Envelope>"},
        {"prefixed result", "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>"
                            "<ns2:NFERESULTMSG xmlns:ns2=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
                            status + "</ns2:NFERESULTMSG></env:Body></env:Envelope>"},
        {"blank first candidate", "<soap:Body><nfeStatusServicoNF2Result/><nfeResultMsg>" + status +
                                      "</nfeResultMsg></soap:Body>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractElementContent(c.answer, {"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult",
                                                   "nfeResultMsg"}),
                  status)
            << c.shape;
    }
    // The whole name has to match. nfeResultMsgX begins with the candidate, and a plain prefix
    // comparison would return "a".
    EXPECT_EQ(ExtractElementContent("<soap:Body><nfeResultMsgX>a</nfeResultMsgX></soap:Body>", {"nfeResultMsg"}), "");
    // No candidate in the text gives an empty string, so a SOAP fault does not come back as an
    // answer.
    EXPECT_EQ(ExtractElementContent("<soap:Fault>erro</soap:Fault>", {"nfeResultMsg"}), "");
    // An element that is not closed yields nothing, rather than the rest of the text ("sem fim").
    EXPECT_EQ(ExtractElementContent("<nfeResultMsg>sem fim", {"nfeResultMsg"}), "");
    // A prefix is a name: nothing that cannot stand in one ("/", ":", quotes) belongs to it.
    EXPECT_EQ(ExtractElementContent("<x/ns:nfeResultMsg>a</x/ns:nfeResultMsg>", {"nfeResultMsg"}), "");
    // One prefix is accepted, as in ns2:nfeResultMsg, but not two in a row.
    EXPECT_EQ(ExtractElementContent("<a:b:nfeResultMsg>a</a:b:nfeResultMsg>", {"nfeResultMsg"}), "");
    // The first occurrence of the name is plain text with no "<" in front. It must be passed over
    // without ending the search, which goes on to the real element and its "b".
    EXPECT_EQ(ExtractElementContent("x:nfeResultMsg/<ns2:nfeResultMsg>b</ns2:nfeResultMsg>", {"nfeResultMsg"}), "b");
}

TEST(AnswerReaders, ServiceStatus) {
    TRetConsStatServ r("");
    r.Leitor.setArquivo("<retConsStatServ " + kNs + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
                        "</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                        "<dhRecbto>2024-06-10T10:11:12-03:00</dhRecbto><tMed>1</tMed>"
                        "<dhRetorno>2024-06-10T11:00:00-03:00</dhRetorno><xObs>Tudo certo &amp; rápido</xObs>"
                        "</retConsStatServ>");
    ASSERT_TRUE(r.ReadXml());
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(r.cStat, 107);
    EXPECT_EQ(r.xMotivo, "Serviço em Operação");
    EXPECT_EQ(r.cUF, 35);
    // The clock time is kept as written: 10:11:12-03:00 gives 10:11:12, not 13:11:12 in UTC.
    EXPECT_EQ(r.dhRecbto, DateTime::FromDateTime(2024, 6, 10, 10, 11, 12));
    EXPECT_EQ(r.tMed, 1);
    EXPECT_EQ(r.dhRetorno, DateTime::FromDateTime(2024, 6, 10, 11, 0, 0));
    // Entities are decoded on reading, so &amp; in the answer arrives as a plain ampersand.
    EXPECT_EQ(r.xObs, "Tudo certo & rápido");

    // An empty cStat element counts as 0 and does not make the read fail. The return value tells
    // whether the root was recognised, not whether a status was given.
    TRetConsStatServ empty("");
    empty.Leitor.setArquivo("<retConsStatServ versao=\"4.00\"><cStat></cStat></retConsStatServ>");
    EXPECT_TRUE(empty.ReadXml());
    EXPECT_EQ(empty.cStat, 0);

    // The constructor argument is appended to the root name: "" looks for retConsStatServ, "MDFe"
    // for retConsStatServMDFe. The plain root is therefore refused here, although its content
    // would be readable.
    TRetConsStatServ other("MDFe");
    other.Leitor.setArquivo("<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>");
    EXPECT_FALSE(other.ReadXml());
    // A second setArquivo replaces the text, so the same reader can be used again after a failed
    // read.
    other.Leitor.setArquivo("<retConsStatServMDFe versao=\"3.00\"><tpAmb>1</tpAmb><cStat>107</cStat>"
                            "</retConsStatServMDFe>");
    EXPECT_TRUE(other.ReadXml());
    EXPECT_EQ(other.versao, "3.00");
    EXPECT_EQ(other.tpAmb, taProducao);
}

TEST(AnswerReaders, AuthorisationReceipt) {
    TretEnvNFe r;
    r.Leitor.setArquivo("<retEnviNFe " + kNs + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                        "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                        "<dhRecbto>2024-06-10T10:11:12-03:00</dhRecbto><infRec><nRec>351000012345678</nRec>"
                        "<tMed>2</tMed></infRec></retEnviNFe>");
    ASSERT_TRUE(r.ReadXml());
    EXPECT_EQ(r.cStat, 103);
    EXPECT_EQ(r.infRec.nRec, "351000012345678");
    EXPECT_EQ(r.infRec.tMed, 2);
    // In the XML dhRecbto stands beside infRec, not inside it, yet the reader stores it in infRec
    // together with the receipt number.
    EXPECT_EQ(r.infRec.dhRecbto, DateTime::FromDateTime(2024, 6, 10, 10, 11, 12));
}

// The same document is read under two batch statuses. The protocols are present both times, so the
// count of 0 under 105 against 3 under 104 shows that the status decides, not the content.
TEST(AnswerReaders, BatchResultReadsProtocolsOnlyWhenProcessed) {
    const std::string keys[] = {kKey, "35240611222333000181550010000001241000001241",
                                "35240611222333000181550010000001251000001257"};
    // The third protNFe has no infProt. It must still take its place in the collection, so that
    // positions follow the document.
    const std::string protocols =
        Protocol(keys[0], "135240000000001", 100) + Protocol(keys[1], "135240000000002", 100) +
        "<protNFe versao=\"4.00\"><semInfProt/></protNFe>";
    auto answer = [&](int cStat) {
        return "<retConsReciNFe " + kNs + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>"
               "351000012345678</nRec><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>x</xMotivo><cUF>35</cUF>"
               "<cMsg>7</cMsg><xMsg>aviso</xMsg>" + protocols + "</retConsReciNFe>";
    };

    TRetConsReciDFe processing("NFe");
    processing.Leitor.setArquivo(answer(105));
    ASSERT_TRUE(processing.ReadXml());
    EXPECT_EQ(processing.ProtDFe.Count(), 0);
    EXPECT_EQ(processing.cMsg, 7);

    TRetConsReciDFe processed("NFe");
    processed.Leitor.setArquivo(answer(104));
    ASSERT_TRUE(processed.ReadXml());
    ASSERT_EQ(processed.ProtDFe.Count(), 3);
    // The last digit follows the index: i = 0 gives 135240000000001 and i = 1 gives
    // 135240000000002. The third item has no fields to compare and is checked on its own.
    for (int i = 0; i < 2; ++i) {
        const TProtDFeCollectionItem& p = processed.ProtDFe.GetItem(i);
        EXPECT_EQ(p.chDFe, keys[i]);
        EXPECT_EQ(p.nProt, "13524000000000" + std::to_string(i + 1));
        EXPECT_EQ(p.Id, "ID" + p.nProt);
        EXPECT_EQ(p.cStat, 100);
        // XMLprotDFe holds the source text of the whole element, outer tags included, not a
        // rebuilt version of it.
        EXPECT_EQ(p.XMLprotDFe, Protocol(keys[i], p.nProt, 100));
    }
    // Without infProt the raw XML is still kept, while the parsed number stays empty.
    EXPECT_EQ(processed.ProtDFe.GetItem(2).XMLprotDFe, "<protNFe versao=\"4.00\"><semInfProt/></protNFe>");
    EXPECT_EQ(processed.ProtDFe.GetItem(2).nProt, "");
}

TEST(AnswerReaders, ConsultationOfACancelledNote) {
    // The lambda is called on the spot. The second event differs from this one only in its n
    // value, which is enough to prove that the order of events is kept.
    const std::string event = [](int n) {
        return "<procEventoNFe versao=\"1.00\"><evento><n>" + std::to_string(n) + "</n></evento></procEventoNFe>";
    }(1);
    const std::string second = Replace(event, "<n>1</n>", "<n>2</n>");
    TRetConsSitNFe r;
    r.Leitor.setArquivo("<retConsSitNFe " + kNs + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                        "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF>"
                        "<dhRecbto>2024-06-11T09:00:00-03:00</dhRecbto><chNFe>" + kKey + "</chNFe>" +
                        Protocol(kKey, "135240000000001", 100) +
                        "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                        "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chNFe>" + kKey +
                        "</chNFe><dhRecbto>2024-06-11T08:00:00</dhRecbto><nProt>135240000000009</nProt></infCanc>"
                        "</retCancNFe>" + event + second + "</retConsSitNFe>");
    ASSERT_TRUE(r.ReadXml());
    EXPECT_EQ(r.cStat, 101);
    EXPECT_EQ(r.chNFe, kKey);
    // The answer carries cStat and nProt at several levels. The outer status is 101 and the
    // protocol's is 100, so these checks fail if a field is read from the document at large
    // instead of from its own element.
    EXPECT_EQ(r.protNFe.nProt, "135240000000001");
    EXPECT_EQ(r.protNFe.cStat, 100);
    EXPECT_EQ(r.protNFe.digVal, "x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=");
    EXPECT_EQ(r.XMLprotNFe, Protocol(kKey, "135240000000001", 100));
    EXPECT_EQ(r.retCancNFe.cStat, 101);
    EXPECT_EQ(r.retCancNFe.nProt, "135240000000009");
    // This timestamp has no zone offset, unlike the others in the answer, and must be accepted as
    // well.
    EXPECT_EQ(r.retCancNFe.dhRecbto, DateTime::FromDateTime(2024, 6, 11, 8, 0, 0));
    ASSERT_EQ(r.procEventoNFe->Count(), 2);
    EXPECT_EQ(r.procEventoNFe->GetItem(0).RetEventoNFe.XML, event);
    EXPECT_EQ(r.procEventoNFe->GetItem(1).RetEventoNFe.XML, second);
    // The event's own reader is loaded with its fragment too, so further fields can be read from
    // it without the outer answer.
    EXPECT_EQ(r.procEventoNFe->GetItem(1).RetEventoNFe.Leitor.Arquivo(), second);

    // An unknown note carries no protocol: nothing of the earlier answer stays.
    TRetConsSitNFe unknown;
    // The answer does contain a protocol here, with number 1 and status 100. The empty number
    // below therefore means that the reader passed over it under status 217.
    unknown.Leitor.setArquivo("<retConsSitNFe versao=\"4.00\"><cStat>217</cStat>" +
                              Protocol(kKey, "1", 100) + "</retConsSitNFe>");
    ASSERT_TRUE(unknown.ReadXml());
    EXPECT_EQ(unknown.protNFe.nProt, "");
    EXPECT_EQ(unknown.retCancNFe.cStat, 0);
    EXPECT_EQ(unknown.procEventoNFe->Count(), 0);

    TRetConsSitNFe missing;
    missing.Leitor.setArquivo("<retConsStatServ/>");
    EXPECT_FALSE(missing.ReadXml());
}

TEST(AnswerReaders, Voiding) {
    struct Case {
        int cUF;
        std::string document, expected;
    };
    // The state code decides whether a CPF may stand in for an empty CNPJ. State 51 takes the CPF
    // into the CNPJ field, while state 35 leaves the field empty for the same document. A filled
    // CNPJ is used as it is.
    const Case cases[] = {
        {51, "<CNPJ></CNPJ><CPF>52998224725</CPF>", "52998224725"},
        {51, "<CNPJ>11222333000181</CNPJ>", "11222333000181"},
        {35, "<CNPJ></CNPJ><CPF>52998224725</CPF>", ""},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case keeps a document number of the case before from hiding an
        // empty result.
        TRetInutNFe r;
        r.Leitor.setArquivo("<retInutNFe " + kNs + " versao=\"4.00\"><infInut><tpAmb>2</tpAmb><cStat>102</cStat>"
                            "<cUF>" + std::to_string(c.cUF) + "</cUF><ano>24</ano>" + c.document +
                            "<mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20</nNFFin>"
                            "<nProt>151240000000001</nProt></infInut></retInutNFe>");
        ASSERT_TRUE(r.ReadXml());
        EXPECT_EQ(r.CNPJ, c.expected) << c.cUF << c.document;
        EXPECT_EQ(r.versao, "4.00");
        EXPECT_EQ(r.nNFFin, 20);
        EXPECT_EQ(r.nProt, "151240000000001");
    }
    TRetInutNFe none;
    none.Leitor.setArquivo("<retConsStatServ/>");
    EXPECT_FALSE(none.ReadXml());
}
