// The NFC-e security code administration against the stand-in authority:
// each answer status with the codes it carries, the request of each
// operation, and a failed exchange.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ServiceOverHttps.h"
#include "dfe/nfecomponent/services/AdministrarCSCNFCe.h"
#include "platform/text/Strings.h"

using namespace qk;
using test::AuthorityReply;
using test::StandInAuthority;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/nfe";

using Codes = std::vector<std::pair<int, std::string>>;

// An empty list leaves out dadosCsc altogether. The id is written without padding, so 1 stays 1,
// unlike the six digits the service sends.
std::string CscAnswer(int cStat, const std::string& xMotivo, int indOp, const Codes& codes) {
    std::string items;
    for (const auto& [id, code] : codes)
        items += "<dadosCsc><idCsc>" + std::to_string(id) + "</idCsc><codigoCsc>" + code + "</codigoCsc></dadosCsc>";
    return "<retAdmCscNFCe xmlns=\"" + kNs + "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>" + std::to_string(indOp) +
           "</indOp><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + items +
           "</retAdmCscNFCe>";
}

class CscAdministration : public test::ServiceOverHttps {
protected:
    // The service member has its own initialiser, so it is built from nfe before this body runs;
    // the model and the endpoint are set after its construction.
    CscAdministration() {
        nfe.Configuracoes().Geral().setModeloDF(moNFCe);
        Endpoints({{"[NFCe_SP_H]", "AdministrarCSCNFCe_1.00"}}, "CscNFCe");
        // Lines pile up over the whole test, so a search in log can find the line of an earlier
        // Execute.
        nfe.OnGerarLog = [this](const std::string& line, bool&) { log.push_back(line); };
        service.RaizCNPJ = "11222333";
    }
    TAdministrarCSCNFCe service{nfe};
    std::vector<std::string> log;
};

}  // namespace

TEST_F(CscAdministration, EachAnswerWithItsCodes) {
    struct Case {
        TpcnIndOperacao indOp;
        int cStat;
        std::string xMotivo;
        Codes codes;
        bool result;
        Codes read;  // one empty item when the answer has none
    };
    const Codes two{{1, "A1B2C3D4E5F6G7H8"}, {2, "0123456789ABCDEF"}};
    // Statuses 150 to 153 count as success, even without codes; 462 makes Execute return false
    // while its status, message and version are still read.
    const Case cases[] = {
        {indOp1, 150, "CSC consultado com sucesso", two, true, two},
        {indOp2, 151, "Novo CSC gerado", {{3, "FFFFEEEEDDDDCCCC"}}, true, {{3, "FFFFEEEEDDDDCCCC"}}},
        {indOp3, 152, "CSC revogado", {}, true, {{0, ""}}},
        {indOp1, 153, "Nenhum CSC ativo", {}, true, {{0, ""}}},
        {indOp2, 462, "Rejeição: Código de identificação do CSC inválido", {}, false, {{0, ""}}},
    };
    for (const Case& c : cases) {
        service.indOp = c.indOp;
        // One service object runs all the cases, so these fields are set each time; otherwise the
        // id and code of the revocation would still be there for the next query.
        service.idCsc = c.indOp == indOp3 ? 2 : 0;
        service.codigoCsc = c.indOp == indOp3 ? "0123456789ABCDEF" : "";
        // The enum counts from 0, so indOp3 is 2 and the message carries 3.
        authority->Script("CscNFCe", AuthorityReply::Answer(CscAnswer(c.cStat, c.xMotivo,
                                                                      static_cast<int>(c.indOp) + 1, c.codes)));
        EXPECT_EQ(service.Execute(), c.result) << c.cStat;
        EXPECT_EQ(authority->Requests().back().Problems(), "") << c.cStat;
        EXPECT_EQ(service.StatusMessage, c.xMotivo);
        TRetAdmCSCNFCe& answer = service.AnswerReader();
        EXPECT_EQ(answer.cStat, c.cStat);
        EXPECT_EQ(answer.indOp, c.indOp);
        EXPECT_EQ(answer.versao, "1.00");
        // The first case reads two codes and the next one, so Execute must drop the codes of the
        // previous answer. ASSERT keeps the loop below inside the list.
        ASSERT_EQ(answer.dadosCsc.Count(), static_cast<int>(c.read.size())) << c.cStat;
        for (std::size_t i = 0; i < c.read.size(); ++i) {
            EXPECT_EQ(answer.dadosCsc.GetItem(static_cast<int>(i)).idCsc, c.read[i].first);
            EXPECT_EQ(answer.dadosCsc.GetItem(static_cast<int>(i)).codigoCsc, c.read[i].second);
        }
    }
    // Status 150 belongs to the first case, so its line is looked for after four more exchanges.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Versão Layout: 1.00 \r\nAmbiente: 2 \r\nStatus Código: 150 \r\nStatus Descrição: CSC "
                        "consultado com sucesso \r\n"),
              log.end());
}

TEST_F(CscAdministration, TheRequestOfEachOperation) {
    authority->Script("CscNFCe", AuthorityReply::Answer(CscAnswer(152, "CSC revogado", 3, {})));
    service.indOp = indOp3;
    service.idCsc = 2;
    service.codigoCsc = "0123456789ABCDEF";
    ASSERT_TRUE(service.Execute());
    const test::AuthorityRequest request = OnlyRequest();
    EXPECT_EQ(request.Problems(), "");
    // The id 2 goes out padded to six digits, 000002, and raizCNPJ is the value set by the
    // fixture.
    EXPECT_EQ(request.message, "<admCscNFCe xmlns=\"" + kNs + "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp>"
                               "<raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000002</idCsc><codigoCsc>"
                               "0123456789ABCDEF</codigoCsc></dadosCsc></admCscNFCe>");
    EXPECT_EQ(service.Servico, "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe");
    EXPECT_EQ(service.SoapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe");
    // The envelope carries no SOAP Header element, whatever prefix it might use.
    EXPECT_EQ(request.http.body.find(":Header"), std::string::npos);
}

TEST_F(CscAdministration, AFailedExchangeEndsWithTheServiceMessage) {
    authority->Script("CscNFCe", AuthorityReply::ServerError());
    const std::string message = test::MessageOf([&] { service.Execute(); });
    EXPECT_TRUE(StartsWith(message, "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.\r\n"))
        << message;
    // The state goes back to idle on the error path too, not just after a completed exchange.
    EXPECT_EQ(nfe.Status(), stIdle);
}

// The stand-in's checks by hand of the messages without a published schema
// refuse what an authority would.
TEST(StandInHandChecks, RefuseMalformedMessages) {
    struct Case {
        std::string xml;
        std::string complaint;
    };
    const std::string ns = " xmlns=\"" + kNs + "\"";
    // Each row pairs a message with a fragment its complaint must contain: operation 4 outside 1
    // to 3, a wrong version, no namespace, a lower-case state, no identifier, two identifiers, and
    // a missing cStat.
    const Case cases[] = {
        {"<admCscNFCe" + ns + " versao=\"1.00\"><tpAmb>2</tpAmb><indOp>4</indOp><raizCNPJ>11222333</raizCNPJ>"
         "</admCscNFCe>", "admCscNFCe/indOp"},
        {"<admCscNFCe" + ns + " versao=\"2.00\"><tpAmb>2</tpAmb><indOp>1</indOp><raizCNPJ>11222333</raizCNPJ>"
         "</admCscNFCe>", "versao \"2.00\""},
        {"<admCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe>",
         "outside the NF-e namespace"},
        {"<ConsCad" + ns + " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>mt</UF><IE>131234567</IE>"
         "</infCons></ConsCad>", "ConsCad/infCons/UF"},
        {"<ConsCad" + ns + " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>MT</UF></infCons></ConsCad>",
         "none of <IE>"},
        {"<ConsCad" + ns + " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>MT</UF><IE>1</IE><CPF>12345678909"
         "</CPF></infCons></ConsCad>", "unexpected <CPF>"},
        {"<retConsCad" + ns + " versao=\"2.00\"><infCons><verAplic>A</verAplic><xMotivo>B</xMotivo><UF>SP</UF>"
         "<dhCons>2024-06-12T08:00:00-03:00</dhCons><cUF>35</cUF></infCons></retConsCad>", "<cStat> missing"},
    };
    for (const Case& c : cases) {
        const std::string message = test::MessageOf([&] { StandInAuthority::CheckAgainstSchema(c.xml); });
        EXPECT_NE(message.find(c.complaint), std::string::npos) << c.xml << "\n" << message;
    }
    // A reply from the builder used above passes the same check, so the check does not simply
    // refuse everything.
    EXPECT_NO_THROW(StandInAuthority::CheckAgainstSchema(CscAnswer(150, "CSC consultado", 1, {{1, "A1B2C3D4E5F6G7H8"}})));
}
