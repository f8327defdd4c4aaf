// The stand-in authority judges requests as an authority does: each fault of
// a request is named, a sound one passes, and signatures are checked for real.

#include <gtest/gtest.h>

#include "dfe/runtime/DFeHttpCurl.h"
#include "dfe/runtime/DFeSSL.h"
#include "platform/text/CalcDigito.h"
#include "platform/text/Strings.h"
#include "support/StandInAuthority.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk {
namespace {

using test::AuthorityReply;
using test::MessageOf;
using test::StandInAuthority;

constexpr const char* kNfeNs = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kSoap12Mime = "application/soap+xml; charset=utf-8";

// Wraps a message in a SOAP envelope. wsdl forms the end of the namespace of nfeDadosMsg and must
// fit the service addressed, for example NFeStatusServico4 for the service spelled
// NfeStatusServico4 in the URL. soapNs can be replaced to build a SOAP 1.1 envelope under the same
// prefix.
std::string Envelope(const std::string& wsdl, const std::string& message,
                     const std::string& soapNs = "http://www.w3.org/2003/05/soap-envelope") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap12=\"" +
           soapNs + "\"><soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">" +
           message + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

// A wrong xServ, such as "STATUSX", is still well-formed XML and so gets as far as the schema
// check.
std::string Status(const std::string& xServ = "STATUS") {
    return std::string("<consStatServ xmlns=\"") + kNfeNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>" +
           xServ + "</xServ></consStatServ>";
}

// Builds a 44-digit key from 43 fixed digits and the computed check digit. The wrong variant adds
// one modulo 10, so a 9 becomes 0: it stays a single digit and differs from the right one, and the
// length does not give the fault away.
std::string AccessKey(bool rightDigit) {
    const std::string first = "3526121122233300018155001000000001100000001";
    TQkCalcDigito calc;
    const int digit = calc.CalculateStandard(first);
    return first + std::to_string(rightDigit ? digit : (digit + 1) % 10);
}

// With false the request keeps its form, and only the last digit of chNFe is wrong.
std::string Consultation(bool rightDigit) {
    return std::string("<consSitNFe xmlns=\"") + kNfeNs +
           "\" versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + AccessKey(rightDigit) +
           "</chNFe></consSitNFe>";
}

// The Id repeats the fields below it: "ID", then 35, 26, the CNPJ and 55, and the series and both
// numbers padded to 3, 9 and 9 digits as 001, 000000001 and 000000010. Change a field and the Id
// together. The text is unsigned; Signed adds the signature.
const std::string kVoiding = std::string("<inutNFe xmlns=\"") + kNfeNs +
                             "\" versao=\"4.00\"><infInut Id=\"ID35261122233300018155001000000001000000010\">"
                             "<tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>26</ano>"
                             "<CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>1</nNFIni>"
                             "<nNFFin>10</nNFFin><xJust>Numeracao pulada por falha do sistema</xJust></infInut>"
                             "</inutNFe>";

class StandIn : public ::testing::Test {
public:
    void SetUp() override {
        TDFeHttpCurl::Register();
        ssl.setSSLCryptLib(cryOpenSSL);
        ssl.setSSLHttpLib(httpOpenSSL);
        ssl.setSSLXmlSignLib(xsLibXml2);
        ssl.setArquivoPFX(auth.ClientPfx().string());
        ssl.setSenha(auth.ClientPassword());
        ssl.ArquivoCA = auth.CaFile().string();
        // Only the status service gets an answer here. A test that needs another reply scripts the
        // service again, which replaces this one.
        auth.Script("NfeStatusServico4", AuthorityReply::Answer(StandInAuthority::StatusAnswer(107, "Serviço em Operação")));
    }

    // What the authority found wrong with the request, and the status it answered.
    std::pair<std::string, std::string> Post(const std::string& service, const std::string& body,
                                             const std::string& mime = kSoap12Mime) {
        // Send works on a copy, so the caller's body stays as it was.
        std::string sent = body;
        const std::string message = MessageOf([&] { ssl.Send(sent, auth.Url(service), "", mime); });
        const auto requests = auth.Requests();
        // The newest request is the one just sent. If none arrived, the fixed text keeps back()
        // from being called on an empty list and makes the check of the problems fail visibly.
        return {requests.empty() ? "(no request)" : requests.back().Problems(), message};
    }

    // Signs the infInut element of the voiding request with the client's certificate, so SetUp
    // must have run.
    std::string Signed() { return ssl.Assinar(kVoiding, "inutNFe", "infInut"); }

    // Declared before auth, which is built from its path: members are built in the order of
    // declaration and destroyed in reverse, so the folder outlives the authority.
    test::TempDir dir;
    StandInAuthority auth{dir.path()};
    TDFeSSL ssl;
};

TEST_F(StandIn, EachFaultOfARequestIsNamedAndRefused) {
    // The body is a function of the fixture, so that signing takes place when the case runs.
    // problem is the piece of text that must occur in the authority's report.
    const struct {
        const char* name;
        std::string service;
        std::function<std::string(StandIn&)> body;
        std::string mime;
        std::string problem;
    } cases[] = {
        {"SOAP 1.1 content type", "NfeStatusServico4", [](StandIn&) { return Envelope("NFeStatusServico4", Status()); },
         "text/xml; charset=utf-8", "Content-Type is not SOAP 1.2"},
        {"charset twice", "NfeStatusServico4", [](StandIn&) { return Envelope("NFeStatusServico4", Status()); },
         "application/soap+xml; charset=utf-8; charset=utf-8", "Content-Type is not SOAP 1.2"},
        {"SOAP 1.1 envelope", "NfeStatusServico4",
         [](StandIn&) { return Envelope("NFeStatusServico4", Status(), "http://schemas.xmlsoap.org/soap/envelope/"); },
         kSoap12Mime, "not a SOAP 1.2 envelope"},
        {"other service's namespace", "NfeStatusServico4",
         [](StandIn&) { return Envelope("NFeStatusServico3", Status()); }, kSoap12Mime,
         "the Body holds no <nfeDadosMsg"},
        {"not XML", "NfeStatusServico4", [](StandIn&) { return std::string("<soap12:Envelope"); }, kSoap12Mime,
         "the body is not XML"},
        {"schema", "NfeStatusServico4", [](StandIn&) { return Envelope("NFeStatusServico4", Status("STATUSX")); },
         kSoap12Mime, "schema: "},
        {"access key digit", "NfeConsultaProtocolo4",
         [](StandIn&) { return Envelope("NFeConsultaProtocolo4", Consultation(false)); }, kSoap12Mime,
         "wrong check digit"},
        {"unsigned", "NfeInutilizacao4", [](StandIn&) { return Envelope("NFeInutilizacao4", kVoiding); }, kSoap12Mime,
         "the message is not signed"},
        {"tampered after signing", "NfeInutilizacao4",
         [](StandIn& t) {
             // The replacement comes after signing and leaves a well-formed message that still has
             // its signature, so the digest gives the change away: 11 stands where 10 was signed.
             return Envelope("NFeInutilizacao4", Replace(t.Signed(), "<nNFFin>10<", "<nNFFin>11<"));
         },
         kSoap12Mime, "differs from the one signed"},
        {"unknown service", "NfeOutroServico", [](StandIn&) { return Envelope("NfeOutroServico", Status()); },
         kSoap12Mime, "no such service"},
    };
    for (const auto& c : cases) {
        const auto [problems, message] = Post(c.service, c.body(*this), c.mime);
        // Only a part is compared, since the report may say more, as it does after "schema: ".
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << ": " << problems;
        // The client must see the refusal as well, as HTTP 400 in its error text.
        EXPECT_NE(message.find("erro HTTP 400"), std::string::npos) << c.name << ": " << message;
    }
}

TEST_F(StandIn, SoundRequestsPass) {
    // Counterparts of the faulty cases from the same builders, now with the right check digit and
    // an untouched signature.
    const struct {
        const char* name;
        std::string service;
        std::function<std::string(StandIn&)> body;
    } cases[] = {
        {"status", "NfeStatusServico4", [](StandIn&) { return Envelope("NFeStatusServico4", Status()); }},
        {"consultation", "NfeConsultaProtocolo4",
         [](StandIn&) { return Envelope("NFeConsultaProtocolo4", Consultation(true)); }},
        {"signed voiding", "NfeInutilizacao4", [](StandIn& t) { return Envelope("NFeInutilizacao4", t.Signed()); }},
    };
    for (const auto& c : cases) {
        const auto [problems, message] = Post(c.service, c.body(*this));
        EXPECT_EQ(problems, "") << c.name;
        // The message may still hold something else, since the consultation and the voiding have
        // no scripted answer in this fixture. It must just not be a refusal with 400.
        EXPECT_EQ(message.find("erro HTTP 400"), std::string::npos) << c.name << ": " << message;
    }
}

TEST_F(StandIn, ScriptedAnswersMustKeepTheirSchema) {
    // The answer is checked when it is scripted, before a request is sent: "x" in place of 1 in
    // tMed is refused at once, so a mistake in a test's own answer does not look like a fault of
    // the client.
    EXPECT_NE(MessageOf([&] {
                  auth.Script("NfeStatusServico4",
                              AuthorityReply::Answer(Replace(StandInAuthority::StatusAnswer(107, "ok"), "<tMed>1</tMed>",
                                                             "<tMed>x</tMed>")));
              }).find("breaks its schema"),
              std::string::npos);
    // An unknown service name is refused at scripting too, whatever the kind of reply.
    EXPECT_NE(MessageOf([&] { auth.Script("NfeNaoExiste", AuthorityReply::Dropped()); }).find("no service"),
              std::string::npos);
}

TEST_F(StandIn, SuccessiveRepliesFollowTheScriptAndTheLastRepeats) {
    // Takes the place of the script from SetUp, so the first reply has 108 rather than 107.
    auth.Script("NfeStatusServico4", std::vector{AuthorityReply::Answer(StandInAuthority::StatusAnswer(108, "Paralisado")),
                                                 AuthorityReply::Answer(StandInAuthority::StatusAnswer(107, "Em Operação"))});
    std::string body = Envelope("NFeStatusServico4", Status());
    // Three sends against two replies: 108, 107, and then 107 again from the last entry.
    for (const char* expected : {"<cStat>108</cStat>", "<cStat>107</cStat>", "<cStat>107</cStat>"}) {
        // A new copy for this round, so that a change made by Send cannot reach the next one.
        std::string sent = body;
        EXPECT_NE(ssl.Send(sent, auth.Url("NfeStatusServico4"), "", "").find(expected), std::string::npos);
    }
}

}  // namespace
}  // namespace qk
