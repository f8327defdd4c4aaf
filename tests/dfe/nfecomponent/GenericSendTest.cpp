// The generic sender: a message the caller built, to the address and action
// the caller gives, with the answer's SOAP body handed back and nothing saved.

#include <gtest/gtest.h>

#include <string>

#include "SavedFiles.h"
#include "ServiceOverHttps.h"
#include "dfe/nfecomponent/services/NFeEnvioWebService.h"
#include "platform/text/Strings.h"

using namespace qk;
using test::AuthorityReply;
using test::StandInAuthority;

namespace {

const std::string kStatusRequest =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServ>";
// Serves as the SOAP action, and the expectations below reuse it as the namespace of nfeResultMsg
// and nfeCabecMsg and as the service name in the failure text.
const std::string kStatusService = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";

class GenericSend : public test::ServiceOverHttps {
protected:
    GenericSend() {
        // Both save switches are on so that an empty "salvar" folder means something: with them
        // off it would be empty whatever the service did.
        nfe.Configuracoes().Geral().Salvar = true;
        nfe.Configuracoes().WebServices().Salvar = true;
        authority->Script("NfeStatusServico4",
                          AuthorityReply::Answer(StandInAuthority::StatusAnswer(107, "Serviço em Operação")));
        service.MessageXml = kStatusRequest;
        service.SendUrl = authority->Url("NfeStatusServico4");
        service.SoapAction = kStatusService;
    }
    TNFeEnvioWebService service{nfe};
};

}  // namespace

TEST_F(GenericSend, ReturnsTheAnswerBodyAndSavesNothing) {
    ASSERT_TRUE(service.Execute());
    const test::AuthorityRequest request = OnlyRequest();
    EXPECT_EQ(request.Problems(), "");
    EXPECT_EQ(request.message, kStatusRequest);
    EXPECT_EQ(service.MessageVersion, "4.00");
    // The start and end are checked apart: the SOAP envelope must be gone, while the nfeResultMsg
    // wrapper stays around retConsStatServ.
    EXPECT_TRUE(StartsWith(service.AnswerBody, "<nfeResultMsg xmlns=\"" + kStatusService + "\"><retConsStatServ "))
        << service.AnswerBody;
    EXPECT_TRUE(EndsWith(service.AnswerBody, "</retConsStatServ></nfeResultMsg>"));
    EXPECT_TRUE(test::FileNames(dir.path() / "salvar").empty());
    EXPECT_EQ(nfe.Status(), stIdle);
}

TEST_F(GenericSend, OlderLayoutsPutTheMessageVersionInTheHeader) {
    // The configured layout is 3.10, yet versaoDados is expected to be 4.00: the header carries
    // the version of the message itself, not the configured one.
    nfe.Configuracoes().Geral().VersaoDF = ve310;
    ASSERT_TRUE(service.Execute());
    EXPECT_EQ(OnlyRequest().Problems(), "");
    EXPECT_NE(OnlyRequest().http.body.find("<nfeCabecMsg xmlns=\"" + kStatusService +
                                           "\"><cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg>"),
              std::string::npos)
        << OnlyRequest().http.body;
}

TEST_F(GenericSend, WithoutAddressOrActionNothingIsSent) {
    struct Case {
        std::string url;
        std::string action;
        std::string message;
    };
    const Case cases[] = {
        {"", kStatusService, "URL não definida para: TNFeEnvioWebService"},
        {"https://127.0.0.1:1/ws/x", "", "SoapAction não definido para: TNFeEnvioWebService"},
    };
    // Each case lacks just one of the two values, so the text tells which check stopped the run.
    // Both fields are set on every pass because the same service object is reused.
    for (const Case& c : cases) {
        service.SendUrl = c.url;
        service.SoapAction = c.action;
        EXPECT_EQ(test::MessageOf([&] { service.Execute(); }), c.message);
    }
    EXPECT_TRUE(authority->Requests().empty());
}

TEST_F(GenericSend, AFailedExchangeNamesTheService) {
    // Scripted under the same name as the good answer from the constructor, so this exchange meets
    // a server error instead.
    authority->Script("NfeStatusServico4", AuthorityReply::ServerError());
    const std::string message = test::MessageOf([&] { service.Execute(); });
    // A failed exchange is named by its SOAP action, whereas a missing address or action is
    // reported with the class name. Only the start is compared, leaving the detail after the last
    // line break open.
    EXPECT_TRUE(StartsWith(message, "WebService: " + kStatusService + "\r\n- Inativo ou Inoperante tente novamente.\r\n"))
        << message;
}
