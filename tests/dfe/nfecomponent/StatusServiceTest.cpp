// The NF-e services end to end (status, consultation, voiding): HTTPS with
// the company certificate to the stand-in authority on 127.0.0.1, and every
// way the exchange can fail.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dfe/nfecomponent/services/NFeConsulta.h"
#include "dfe/nfecomponent/services/NFeInutilizacao.h"
#include "dfe/nfecomponent/services/NFeStatusServico.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/TransitError.h"
#include "platform/text/Strings.h"
#include "support/StandInAuthority.h"
#include "SavedFiles.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

using namespace qk;
using test::AuthorityReply;
using test::StandInAuthority;

namespace {

// Both the start a failed exchange's message must have and, through its size, the point where the
// transport's own part begins.
const std::string kServiceDown =
    "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n";

// A fresh component, set for SP homologation at the stand-in authority and
// saving every request and answer.
class StatusOverHttps : public ::testing::Test {
protected:
    // A method and not the constructor, since a test may choose the server certificate and may
    // start again inside a loop. The component must exist before nfe() is used, and the authority
    // before its address, certificate files and password are read. References taken from an
    // earlier component are dead after this call.
    void Start(StandInAuthority::ServerCertificate certificate = StandInAuthority::ServerCertificate::Trusted) {
        authority.reset();
        component = std::make_unique<TQkNFe>();
        // Tests count the saved files, so those of an earlier start must not remain. Removing a
        // folder that does not exist is no error.
        std::filesystem::remove_all(saved());
        std::filesystem::create_directories(dir.path() / "autoridade");
        authority = std::make_unique<StandInAuthority>(dir.path() / "autoridade", certificate);
        TConfiguracoesNFe& conf = nfe().Configuracoes();
        conf.Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        conf.Arquivos().setPathSalvar(dir.str() + "salvar");
        conf.Geral().setSSLLib(libOpenSSL);
        conf.Geral().Salvar = true;
        conf.WebServices().Salvar = true;
        conf.WebServices().setUF("SP");
        conf.WebServices().Ambiente = taHomologacao;
        // Must stay below the 5000 of the slow reply, or the time-out case would receive its
        // answer.
        conf.WebServices().setTimeOut(3000);
        // Gives an address for the status service alone. The consultation and voiding tests that
        // send something set their own line and load the table again.
        conf.WebServices().setParams({"[NFe_SP_H]", "NfeStatusServico_4.00=" + authority->Url("NfeStatusServico4")});
        conf.Certificados().setArquivoPFX(authority->ClientPfx().string());
        conf.Certificados().setSenha(authority->ClientPassword());
        nfe().SSL().ArquivoCA = authority->CaFile().string();
    }
    // Dereferences the component, so it is valid only after Start.
    TQkNFe& nfe() { return *component; }
    TNFeStatusServico& service() { return nfe().WebServices().StatusService(); }
    // Has to name the folder given to setPathSalvar, where dir.str() is joined to the name without
    // a separator.
    std::filesystem::path saved() const { return dir / "salvar"; }

    // Declared first so that it is destroyed last: the folder outlives the component and the
    // authority that work in it.
    test::TempDir dir;
    std::unique_ptr<TQkNFe> component;
    std::unique_ptr<StandInAuthority> authority;
};

}  // namespace

TEST_F(StatusOverHttps, InOperation) {
    Start();
    authority->Script("NfeStatusServico4",
                      AuthorityReply::Answer(StandInAuthority::StatusAnswer(107, "Serviço em Operação")));
    ASSERT_TRUE(service().Execute());

    const std::vector<test::AuthorityRequest> requests = authority->Requests();
    // ASSERT, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Problems(), "");
    // What arrived inside the envelope must be the very text the service keeps as its message,
    // with nothing changed on the way.
    EXPECT_EQ(requests[0].message, service().DadosMsg);
    // A subject is known only if the client presented its certificate in the handshake.
    EXPECT_FALSE(requests[0].http.clientSubject.empty());

    TNFeStatusServico& s = service();
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.xMotivo, "Serviço em Operação");
    EXPECT_EQ(s.versao, "4.00");
    EXPECT_EQ(s.tpAmb, taHomologacao);
    EXPECT_EQ(s.cUF, 35);
    EXPECT_EQ(s.TMed, 1);
    EXPECT_EQ(s.dhRecbto, DateTime::FromDateTime(2026, 12, 15, 10, 20, 30));
    EXPECT_EQ(nfe().Status(), stIdle);

    const std::vector<std::string> names = test::FileNames(saved());
    // Two files for the request, the message and its SOAP envelope, and two for the answer.
    ASSERT_EQ(names.size(), 4u);
    // A status request has no key to be named after, so the name begins with fourteen digits of
    // time and a dash.
    for (const std::string& name : names) EXPECT_TRUE(IsDigits(name.substr(0, 14)) && name[14] == '-') << name;
}

TEST_F(StatusOverHttps, AnswersInOlderShapes) {
    Start();
    const std::string message = StandInAuthority::StatusAnswer(107, "Serviço em Operação");
    AuthorityReply soap11 = AuthorityReply::Answer(message);
    soap11.envelope = AuthorityReply::Envelope::Soap11;
    AuthorityReply latin1 = AuthorityReply::Answer(message);
    latin1.latin1 = true;
    // The accented xMotivo is the real test of the Latin-1 reply: "ç" is one byte there and two in
    // UTF-8, so a wrong decoding would change the text.
    for (const AuthorityReply& reply : {soap11, latin1}) {
        authority->Script("NfeStatusServico4", reply);
        EXPECT_TRUE(service().Execute());
        EXPECT_EQ(service().xMotivo, "Serviço em Operação");
    }
}

TEST_F(StatusOverHttps, FailedExchangesEndWithTheServiceMessage) {
    struct Case {
        const char* what;
        StandInAuthority::ServerCertificate server;
        bool clientCertificate;
        AuthorityReply reply;
        std::string transport;  // what the transport's part of the message holds
    };
    const std::string ok = StandInAuthority::StatusAnswer(107, "Serviço em Operação");
    // The last two rows script a good answer, which leaves the server's certificate as the one
    // cause of failure. The text they look for is just the address, not the TLS library's wording.
    const Case cases[] = {
        {"time-out", StandInAuthority::ServerCertificate::Trusted, true, AuthorityReply::Slow(ok, 5000), "Tempo de espera esgotado"},
        {"dropped connection", StandInAuthority::ServerCertificate::Trusted, true, AuthorityReply::Dropped(), "A conexão com o servidor foi redefinida"},
        {"HTTP 500", StandInAuthority::ServerCertificate::Trusted, true, AuthorityReply::ServerError(), "erro HTTP 500"},
        {"untrusted server", StandInAuthority::ServerCertificate::Untrusted, true, AuthorityReply::Answer(ok),
         "Endereço: https://127.0.0.1:"},
        {"wrong host name", StandInAuthority::ServerCertificate::WrongHost, true, AuthorityReply::Answer(ok),
         "Endereço: https://127.0.0.1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a server with its own certificate and an empty folder, or the count of
        // two files below would include those of the case before.
        Start(c.server);
        if (!c.clientCertificate) nfe().Configuracoes().Certificados().setArquivoPFX("");
        authority->Script("NfeStatusServico4", c.reply);

        // Execute raises here instead of returning false, unlike a refusal that the authority did
        // answer.
        const std::string message = test::MessageOf([&] { service().Execute(); });
        ASSERT_TRUE(message.starts_with(kServiceDown)) << message;
        // The search starts after the fixed opening, so the cause must stand in the transport's
        // part.
        EXPECT_NE(message.find(c.transport, kServiceDown.size()), std::string::npos) << message;
        // No answer was read, so no status code may appear.
        EXPECT_EQ(service().cStat, 0);
        // The component must return to idle on the way out of an exception too, not just after
        // success.
        EXPECT_EQ(nfe().Status(), stIdle);
        // The request was saved whole; no answer file stands for an answer that never came.
        std::vector<std::string> names = test::FileNames(saved());
        ASSERT_EQ(names.size(), 2u) << Join(names, " ");
        for (const std::string& name : names) {
            EXPECT_TRUE(name.ends_with("-ped-sta.xml") || name.ends_with("-ped-sta-soap.xml")) << name;
            // A closing bracket at the end is a cheap sign that the file was not cut short.
            EXPECT_TRUE(test::ReadFile(saved() / name).ends_with(">")) << name;
        }
    }
}

// Without its client certificate no request can leave: the failure is the
// certificate's own, not a service out of operation nor a failed exchange.
TEST_F(StatusOverHttps, AMissingCertificateIsToldBeforeAnyRequest) {
    const std::string gone = (dir / "sem-certificado.pfx").string();
    // One path names a file that does not exist, the other is empty; both have to fail before the
    // connection.
    for (const std::string& pfx : {gone, std::string()}) {
        SCOPED_TRACE(pfx);
        Start();
        nfe().Configuracoes().Certificados().setArquivoPFX(pfx);
        bool inTransit = false;
        std::string message;
        try {
            service().Execute();
        } catch (const EQkDFeTransitError& e) {
            // The handler for the transit error stands before the general one, because the first
            // that matches is taken; in the other order the flag could stay false for an exchange
            // that did fail.
            inTransit = true;
            message = e.what();
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_FALSE(inTransit) << message;
        EXPECT_EQ(message.find("Inativo ou Inoperante"), std::string::npos) << message;
        // A missing file is named by its path. An empty path gives nothing to name, so the setting
        // itself must be named. This also fails if Execute raised nothing, since the message is
        // then empty.
        EXPECT_NE(message.find(pfx.empty() ? "ArquivoPFX" : pfx), std::string::npos) << message;
        EXPECT_EQ(authority->Requests().size(), 0u);
        EXPECT_EQ(nfe().Status(), stIdle);
    }
}

TEST_F(StatusOverHttps, ConsultationOfAuthorisedAndUnknownKeys) {
    Start();
    // Start gave an address for the status service alone, so the consultation needs its own line,
    // set before the table is loaded again.
    nfe().Configuracoes().WebServices().setParams(
        {"[NFe_SP_H]", "NfeConsultaProtocolo_4.00=" + authority->Url("NfeConsultaProtocolo4")});
    nfe().LoadServicesIni(false);
    const std::string key = "35240611222333000181550010000001231000001236";
    auto answer = [&](int cStat, const std::string& xMotivo, const std::string& protocol) {
        return "<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
               "<verAplic>QK-AUTORIDADE-1.0</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
               xMotivo + "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><chNFe>" + key +
               "</chNFe>" + protocol + "</retConsSitNFe>";
    };
    const std::string protocol =
        "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><chNFe>" + key +
        "</chNFe><dhRecbto>2026-12-14T16:00:00-03:00</dhRecbto><nProt>135260000000042</nProt>"
        "<digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e"
        "</xMotivo></infProt></protNFe>";
    // The replies are given out in order: the first Execute gets the authorised key and the second
    // the unknown one.
    authority->Script("NfeConsultaProtocolo4",
                      std::vector<AuthorityReply>{
                          AuthorityReply::Answer(answer(100, "Autorizado o uso da NF-e", protocol)),
                          AuthorityReply::Answer(answer(217, "Rejeição: NF-e não consta na base de dados da SEFAZ", ""))});

    TNFeConsulta& consultation = nfe().WebServices().Consultation();
    consultation.SetAccessKey(key);
    ASSERT_TRUE(consultation.Execute());
    EXPECT_EQ(consultation.ProtocolNumber, "135260000000042");
    // The date comes from the protocol, 14 December at 16:00, not from the answer's own dhRecbto a
    // day later.
    EXPECT_EQ(consultation.ProtocolDate, DateTime::FromDateTime(2026, 12, 14, 16, 0, 0));
    // A rejection is a false result, not an exception. The key set before the first call still
    // serves this one.
    EXPECT_FALSE(consultation.Execute());
    EXPECT_EQ(consultation.cStat, 217);
    // The number found by the first call must be cleared, or an unknown key would seem to have a
    // protocol.
    EXPECT_EQ(consultation.ProtocolNumber, "");

    const std::vector<test::AuthorityRequest> requests = authority->Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const test::AuthorityRequest& r : requests) EXPECT_EQ(r.Problems(), "");
    // Saved under the key, not a timestamp.
    for (const std::string& name : test::FileNames(saved())) EXPECT_TRUE(name.starts_with(key + "-")) << name;
    // Two exchanges leave four files, as many as one status request: the names hold the key and no
    // time, so the second exchange writes over the files of the first.
    EXPECT_EQ(test::FileNames(saved()).size(), 4u);
}

TEST_F(StatusOverHttps, VoidingIsSignedAndGivesTheProcessedDocument) {
    Start();
    TConfiguracoesNFe& conf = nfe().Configuracoes();
    conf.WebServices().setParams({"[NFe_SP_H]", "NfeInutilizacao_4.00=" + authority->Url("NfeInutilizacao4")});
    nfe().LoadServicesIni(false);
    // A folder apart from the one for requests and answers, so the processed document can be
    // looked for by its full name.
    conf.Arquivos().PathInu = dir.str() + "inu";
    auto answer = [](int cStat, const std::string& xMotivo) {
        return "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb>"
               "<verAplic>QK-AUTORIDADE-1.0</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
               xMotivo + "</xMotivo><cUF>35</cUF><ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod>"
               "<serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto>"
               "<nProt>135260000000099</nProt></infInut></retInutNFe>";
    };
    authority->Script("NfeInutilizacao4",
                      std::vector<AuthorityReply>{
                          AuthorityReply::Answer(answer(102, "Inutilização de número homologado")),
                          AuthorityReply::Answer(answer(563, "Rejeição: Já existe pedido de Inutilização com a mesma "
                                                             "faixa de inutilização"))});
    TNFeInutilizacao& voiding = nfe().WebServices().Voiding();
    voiding.CNPJ = "11222333000181";
    voiding.Modelo = 55;
    voiding.Serie = 1;
    voiding.Ano = 2026;
    voiding.NumeroInicial = 10;
    voiding.NumeroFinal = 12;
    // The outer spaces are there to be trimmed before the reason is used.
    voiding.SetJustificativa("  Numeração pulada por falha do sistema  ");

    ASSERT_TRUE(voiding.Execute());
    // The year 2026 enters as 26, series 1 as 001, and the range as 000000010 and 000000012.
    EXPECT_EQ(voiding.ID, "ID35261122233300018155001000000010000000012");
    EXPECT_EQ(voiding.ProtocolNumber, "135260000000099");
    EXPECT_EQ(voiding.StatusMessage, "Inutilização de número homologado");
    // The file takes the ID without its two leading letters.
    EXPECT_EQ(voiding.ProcInutFileName,
              dir.str() + "inu/" + "35261122233300018155001000000010000000012-procInutNFe.xml");
    EXPECT_EQ(test::ReadFile(voiding.ProcInutFileName), voiding.XmlProcInut);
    std::string problems;
    // Validating the whole document covers the signed request and the authority's answer together.
    EXPECT_TRUE(nfe().SSL().Validar(voiding.XmlProcInut,
                                    test::SchemaFile("nfe/procInutNFe_v4.00.xsd").string(), problems))
        << problems;

    // Already voided: false, and the processed document is still written.
    std::filesystem::remove(voiding.ProcInutFileName);
    EXPECT_FALSE(voiding.Execute());
    EXPECT_EQ(voiding.cStat, 563);
    // The file of the first call was removed just before, so finding one here proves that the
    // refused call wrote it.
    EXPECT_TRUE(std::filesystem::exists(voiding.ProcInutFileName));

    const std::vector<test::AuthorityRequest> requests = authority->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Problems(), "");
    // Looks at the message the authority received, so the signature was there when it was sent and
    // not just in the saved copy.
    EXPECT_NE(requests[0].message.find("<Signature"), std::string::npos);
}

TEST_F(StatusOverHttps, VoidingRefusesBadInputs) {
    Start();
    TNFeInutilizacao& voiding = nfe().WebServices().Voiding();
    // Length is counted after trimming. "catorze letras" has 14 characters and is refused although
    // its spaces bring it to 18; "quinze letras!!" has exactly 15 and passes. A reason of blanks
    // counts as missing and gets a message of its own.
    const std::pair<std::string, std::string> reasons[] = {
        {"   ", "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"},
        {"  catorze letras  ", "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                              "minimo 15 caracteres"},
        {" quinze letras!! ", "(nothing raised)"},
        {"Inutilização ok", "(nothing raised)"},
    };
    for (const auto& [reason, message] : reasons)
        EXPECT_EQ(test::MessageOf([&] { voiding.SetJustificativa(reason); }), message) << reason;
    // The property holds the last accepted reason.
    EXPECT_EQ(voiding.Justificativa(), "Inutilização ok");

    voiding.Modelo = 57;
    // The model is refused first: neither a CNPJ nor a range has been set on this object yet.
    EXPECT_EQ(test::MessageOf([&] { voiding.Execute(); }), "Modelo Inválido: 57");
    // The message shows the number without punctuation, so it is reduced to digits before its
    // check digits are tested. The valid CNPJ ends in 81, not 80.
    EXPECT_EQ(test::MessageOf([&] {
                  nfe().WebServices().VoidNumberRange("11.222.333/0001-80", "Numeração pulada", 2026, 55, 1, 10, 12);
              }),
              "CNPJ: 11222333000180, inválido.");
    // Both refusals must come before anything is sent.
    EXPECT_TRUE(authority->Requests().empty());
}

TEST_F(StatusOverHttps, VoidNumberRangeRaisesARefusal) {
    Start();
    nfe().Configuracoes().WebServices().setParams(
        {"[NFe_SP_H]", "NfeInutilizacao_4.00=" + authority->Url("NfeInutilizacao4")});
    nfe().LoadServicesIni(false);
    nfe().Configuracoes().Arquivos().Salvar = false;
    authority->Script("NfeInutilizacao4",
                      AuthorityReply::Answer(
                          "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>2"
                          "</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><cStat>241</cStat><xMotivo>Rejeição: Um "
                          "número da faixa já foi utilizado</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:20:30-03:00"
                          "</dhRecbto></infInut></retInutNFe>"));
    // Here the refusal is raised with the authority's xMotivo as its whole text, where Execute on
    // the same service returns false.
    EXPECT_EQ(test::MessageOf([&] {
                  nfe().WebServices().VoidNumberRange("11.222.333/0001-81", "Numeração pulada por falha", 2026, 55,
                                                      1, 10, 12);
              }),
              "Rejeição: Um número da faixa já foi utilizado");
    // The service keeps the digits alone, though the caller gave the CNPJ with punctuation.
    EXPECT_EQ(nfe().WebServices().Voiding().CNPJ, "11222333000181");
    // Exactly one request: the refusal came from the authority's answer, and the call was not
    // repeated.
    ASSERT_EQ(authority->Requests().size(), 1u);
    EXPECT_EQ(authority->Requests()[0].Problems(), "");
}
