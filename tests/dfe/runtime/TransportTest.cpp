// The HTTPS exchange of the fiscal runtime against the stand-in authority and
// plain local servers: what goes on the wire, the status judgement, the
// failure texts, the send thread and its deadline.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "dfe/runtime/DFeHttpCurl.h"
#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/DFeSendThread.h"
#include "support/LocalHttpServer.h"
#include "support/StandInAuthority.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk {
namespace {

using test::AuthorityReply;
using test::MessageOf;
using test::StandInAuthority;

constexpr const char* kStatusService = "NfeStatusServico4";
constexpr const char* kStatusAction = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";

std::string Envelope(const std::string& wsdl, const std::string& message) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" +
           wsdl + "\">" + message + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

const std::string kStatusRequest = Envelope(
    "NFeStatusServico4",
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServ>");

const std::string kInServiceAnswer = StandInAuthority::StatusAnswer(107, "Serviço em Operação");

// The facade as the program sets it up: OpenSSL certificates, the company's
// PFX, the test CA trusted besides the system's.
class Transport : public ::testing::Test {
protected:
    explicit Transport(StandInAuthority::ServerCertificate kind = StandInAuthority::ServerCertificate::Trusted)
        : auth(dir.path(), kind) {}

    void SetUp() override {
        // Other tests put their own backends in; these tests want the real one.
        TDFeHttpCurl::Register();
        Configure(ssl);
        auth.Script(kStatusService, AuthorityReply::Answer(kInServiceAnswer));
    }

    void Configure(TDFeSSL& facade) {
        facade.setSSLCryptLib(cryOpenSSL);
        facade.setSSLHttpLib(httpOpenSSL);
        facade.setArquivoPFX(auth.ClientPfx().string());
        facade.setSenha(auth.ClientPassword());
        facade.ArquivoCA = auth.CaFile().string();
        facade.SSLType = LT_TLSv1_2;
        facade.TimeOut = 5000;
    }

    std::string SendStatus() {
        std::string body = kStatusRequest;
        return ssl.Send(body, auth.Url(kStatusService), kStatusAction, "");
    }

    // A failure of the transport in words, and the server's own refusal, each with the address.
    static std::string Failed(const std::string& meaning, const std::string& url) {
        return "Falha na comunicação com o servidor: " + meaning + "\r\nEndereço: " + url + "\r\n";
    }
    static std::string HttpFailed(int http, const std::string& url) {
        return "O servidor respondeu com o erro HTTP " + std::to_string(http) + "\r\nEndereço: " + url + "\r\n";
    }

    test::TempDir dir;
    StandInAuthority auth;
    TDFeSSL ssl;
};

TEST_F(Transport, StatusRequestReachesTheAuthorityAsItExpectsAndTheAnswerComesBack) {
    const std::string answer = SendStatus();
    EXPECT_NE(answer.find("<cStat>107</cStat>"), std::string::npos) << answer;
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    EXPECT_EQ(ssl.InternalErrorCode(), 0);

    const auto requests = auth.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_TRUE(r.problems.empty()) << r.Problems();
    EXPECT_EQ(r.http.method, "POST");
    EXPECT_EQ(r.http.body, kStatusRequest);
    EXPECT_EQ(r.http.Header("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(r.http.Header("Accept-Charset"), "utf-8");
    EXPECT_EQ(r.http.Header("SOAPAction"), std::string("\"") + kStatusAction + "\"");
    EXPECT_EQ(r.http.Header("Authorization"), "");
    EXPECT_EQ(r.http.Header("Host"), "127.0.0.1:" + std::to_string(auth.Port()));
    EXPECT_NE(r.http.clientSubject.find("EMPRESA TESTE LTDA:11222333000181"), std::string::npos);
    EXPECT_FALSE(ssl.HttpBackend().HeaderResp.empty());
}

// The company certificate on a token: its key never leaves the token, yet
// the handshake proves it.
TEST_F(Transport, TokenCertificateIsPresentedToTheAuthority) {
    const std::string pin = "1234";
    const auto run = [](const std::string& command) {
        const auto result = test::RunCommand(command);
        ASSERT_EQ(result.status, 0) << command << "\n" << result.output;
    };
    test::WriteFile(dir / "softhsm2.conf", "directories.tokendir = " + (dir / "tokens").string() +
                                                "\nobjectstore.backend = file\nlog.level = ERROR\n");
    std::filesystem::create_directory(dir / "tokens");
    setenv("SOFTHSM2_CONF", (dir / "softhsm2.conf").c_str(), 1);
    run("softhsm2-util --init-token --free --label QKTESTE --pin " + pin + " --so-pin 87654321");
    test::CertificateSpec spec;
    spec.serial = 0x0C0D0E;
    spec.commonName = "EMPRESA DO TOKEN LTDA:11222333000181";
    const auto certificate = test::MakeCertificate(dir.path(), "token", spec);
    run("softhsm2-util --import " + test::Shell(certificate.keyPem.string()) +
        " --token QKTESTE --label chave --id 01 --pin " + pin);
    run("pkcs11-tool --module /usr/lib/softhsm/libsofthsm2.so --token-label QKTESTE --login --pin " + pin +
        " --write-object " + test::Shell(certificate.certDer.string()) + " --type cert --id 01 --label cert");

    TDFeSSL token;
    Configure(token);
    token.PKCS11Module = "/usr/lib/softhsm/libsofthsm2.so";
    token.setSSLCryptLib(cryWinCrypt);
    token.setNumeroSerie("0C0D0E");
    token.setSenha(pin);
    std::string body = kStatusRequest;
    EXPECT_NE(token.Send(body, auth.Url(kStatusService), kStatusAction, "").find("<cStat>107</cStat>"),
              std::string::npos);
    EXPECT_NE(auth.Requests().back().http.clientSubject.find("EMPRESA DO TOKEN LTDA"), std::string::npos);
}

TEST_F(Transport, EachLibraryChoiceSendsItsUserAgent) {
    const struct {
        TSSLHttpLib lib;
        const char* agent;
    } cases[] = {
        {httpWinHttp, "WinHTTP QK52/1.0"},
        {httpWinINet, "WinINet QK52/1.0"},
        {httpOpenSSL, "Synapse OpenSSL QK52/1.0"},
    };
    for (const auto& c : cases) {
        ssl.setSSLHttpLib(c.lib);
        SendStatus();
        EXPECT_EQ(auth.Requests().back().http.Header("User-Agent"), c.agent) << EnumName(c.lib);
    }
}

TEST_F(Transport, OldTlsSettingsStillConnectWithTlsOneTwoAtLeast) {
    for (TSSLType type : {LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2}) {
        ssl.SSLType = type;
        EXPECT_NO_THROW(SendStatus()) << EnumName(type);
    }
}

TEST_F(Transport, AuthorizationIsSentInBothWays) {
    for (bool thread : {false, true}) {
        ssl.TimeOutPorThread = thread;
        std::string body = kStatusRequest;
        ssl.Send(body, auth.Url(kStatusService), kStatusAction, "", "Bearer abc");
        EXPECT_EQ(auth.Requests().back().http.Header("Authorization"), "Bearer abc") << thread;
    }
}

TEST_F(Transport, AnswersInOtherShapesArriveByteForByte) {
    AuthorityReply latin = AuthorityReply::Answer(kInServiceAnswer);
    latin.latin1 = true;
    AuthorityReply soap11 = AuthorityReply::Answer(kInServiceAnswer);
    soap11.envelope = AuthorityReply::Envelope::Soap11;
    auth.Script(kStatusService, std::vector{latin, soap11});
    const std::string first = SendStatus();
    EXPECT_NE(first.find("encoding=\"ISO-8859-1\""), std::string::npos);
    EXPECT_NE(first.find("Servi\xE7o em Opera\xE7\xE3o"), std::string::npos) << "Latin-1 bytes untouched";
    EXPECT_NE(ssl.HttpBackend().HeaderResp.size(), 0u);
    const std::string second = SendStatus();
    EXPECT_NE(second.find("http://schemas.xmlsoap.org/soap/envelope/"), std::string::npos);
}

// --- failures, each with its text, sent directly and through the send thread -------

struct FailureCase {
    const char* name;
    StandInAuthority::ServerCertificate server;
    std::function<void(TDFeSSL&, StandInAuthority&)> arrange;
    int internal;
    int http;
    std::string description;  // what follows the head; the answer body is checked apart
};

class TransportFailure : public Transport, public ::testing::WithParamInterface<FailureCase> {
protected:
    TransportFailure() : Transport(GetParam().server) {}
};

TEST_P(TransportFailure, EndsWithItsMessageInBothWays) {
    const FailureCase& c = GetParam();
    c.arrange(ssl, auth);
    for (bool thread : {false, true}) {
        ssl.TimeOutPorThread = thread;
        const std::string message = MessageOf([&] { SendStatus(); });
        const std::string url = auth.Url(kStatusService);
        const std::string expected = c.internal != 0 ? Failed(c.description, url) : HttpFailed(c.http, url);
        EXPECT_EQ(message.find("Erro Interno"), std::string::npos) << message;
        EXPECT_EQ(message.substr(0, std::string(thread ? "Erro na thread de envio: " : "").size() + expected.size()),
                  (thread ? "Erro na thread de envio: " : "") + expected)
            << (thread ? "thread" : "direct");
        EXPECT_EQ(ssl.HTTPResultCode(), c.http);
        EXPECT_EQ(ssl.InternalErrorCode(), c.internal);
    }
}

using Kind = StandInAuthority::ServerCertificate;

INSTANTIATE_TEST_SUITE_P(
    , TransportFailure,
    ::testing::Values(
        FailureCase{"NoClientCertificate", Kind::Trusted, [](TDFeSSL& s, StandInAuthority&) { s.UseCertificateHTTP = false; },
                    12044, 0, "O servidor exige um Certificado Digital do cliente"},
        FailureCase{"UntrustedServer", Kind::Untrusted, [](TDFeSSL&, StandInAuthority&) {}, 12045, 0,
                    "Certificado raiz não é confiável pelo provedor de confiança"},
        FailureCase{"WrongHostName", Kind::WrongHost, [](TDFeSSL&, StandInAuthority&) {}, 12175, 0,
                    "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) "
                    "enviado pelo servidor"},
        FailureCase{"TestCaNotTrusted", Kind::Trusted, [](TDFeSSL& s, StandInAuthority&) { s.ArquivoCA.clear(); },
                    12045, 0, "Certificado raiz não é confiável pelo provedor de confiança"},
        FailureCase{"DroppedConnection", Kind::Trusted,
                    [](TDFeSSL&, StandInAuthority& a) { a.Script(kStatusService, AuthorityReply::Dropped()); }, 12031,
                    0, "A conexão com o servidor foi redefinida"},
        FailureCase{"ServerError", Kind::Trusted,
                    [](TDFeSSL&, StandInAuthority& a) { a.Script(kStatusService, AuthorityReply::ServerError()); }, 0,
                    500, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transport, ClosedPortFailsToConnect) {
    std::uint16_t port;
    {
        test::LocalHttpServer gone([](const test::RecordedRequest&) { return test::CannedReply(); });
        port = gone.Port();
    }
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/ws/NfeStatusServico4";
    std::string body = kStatusRequest;
    EXPECT_EQ(MessageOf([&] { ssl.Send(body, url, kStatusAction, ""); }),
              Failed("A conexão com o servidor foi recusada ou não pôde ser aberta", url));
}

TEST_F(Transport, MissingClientCertificateIsNamedOnEitherTlsVersion) {
    ssl.UseCertificateHTTP = false;
    for (TSSLType type : {LT_TLSv1_2, LT_TLSv1_3}) {
        ssl.SSLType = type;
        EXPECT_EQ(MessageOf([&] { SendStatus(); }),
                  Failed("O servidor exige um Certificado Digital do cliente", auth.Url(kStatusService)))
            << EnumName(type);
    }
}

TEST_F(Transport, ServerErrorCarriesTheAnswerAfterTheHead) {
    auth.Script(kStatusService, AuthorityReply::ServerError());
    const std::string message = MessageOf([&] { SendStatus(); });
    EXPECT_EQ(message.substr(0, HttpFailed(500, auth.Url(kStatusService)).size()),
              HttpFailed(500, auth.Url(kStatusService)));
    EXPECT_NE(message.find("soap:Fault"), std::string::npos) << message;
}

TEST_F(Transport, SlowAnswerPastTheTimeOutFails) {
    auth.Script(kStatusService, AuthorityReply::Slow(kInServiceAnswer, 4000));
    ssl.TimeOut = 1000;
    // the answer would come after four seconds: the time-out's own error shows it cut the wait
    EXPECT_EQ(MessageOf([&] { SendStatus(); }),
              Failed("Tempo de espera esgotado: o servidor não respondeu a tempo", auth.Url(kStatusService)));
}

TEST_F(Transport, NoCertificateConfiguredFailsBeforeAnyConnection) {
    TDFeSSL bare;
    bare.setSSLCryptLib(cryOpenSSL);
    bare.setSSLHttpLib(httpOpenSSL);
    std::string body = kStatusRequest;
    EXPECT_EQ(MessageOf([&] { bare.Send(body, auth.Url(kStatusService), kStatusAction, ""); }),
              "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
    EXPECT_TRUE(auth.Requests().empty());
}

TEST_F(Transport, AbortFromAnotherThreadEndsTheExchange) {
    // the abort comes once the authority holds the request, and its answer is seconds away
    std::promise<void> received;
    auth.Script(kStatusService, [&received](const test::AuthorityRequest&) {
        received.set_value();
        return AuthorityReply::Slow(kInServiceAnswer, 4000);
    });
    std::thread aborter([this, arrived = received.get_future()] {
        arrived.wait();
        ssl.HttpBackend().Abort();
    });
    const std::string message = MessageOf([&] { SendStatus(); });
    aborter.join();
    EXPECT_EQ(message, Failed("A operação foi cancelada", auth.Url(kStatusService)));
    auth.Script(kStatusService, AuthorityReply::Answer(kInServiceAnswer));
    EXPECT_NO_THROW(SendStatus()) << "the next exchange is not aborted";
}

// --- the send thread -------------------------------------------------------------------

TEST_F(Transport, ThreadDeadlineBelowOneSecondCancelsAtOnceAndFreesTheLock) {
    auth.Script(kStatusService, AuthorityReply::Slow(kInServiceAnswer, 5000));
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 900;
    // the answer would come after five seconds: the thread's own message shows it gave up first
    EXPECT_EQ(MessageOf([&] { SendStatus(); }), "Timeout - Não foi possível obter a resposta do servidor");
    ssl.TimeOut = 5000;
    auth.Script(kStatusService, AuthorityReply::Answer(kInServiceAnswer));
    EXPECT_NE(SendStatus().find("<cStat>107</cStat>"), std::string::npos);
}

TEST_F(Transport, ThreadAnswersLikeTheDirectWay) {
    ssl.TimeOutPorThread = true;
    EXPECT_NE(SendStatus().find("<cStat>107</cStat>"), std::string::npos);
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
}

TEST(SendThread, RefusesMissingParameters) {
    TDFeSSL ssl;
    const struct {
        TDFeSSL* owner;
        const char* body;
        const char* url;
    } cases[] = {{nullptr, "x", "http://127.0.0.1/"}, {&ssl, "", "http://127.0.0.1/"}, {&ssl, "x", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] { TDFeSendThread t(c.owner, c.body, c.url, "", "", ""); }),
                  "TDFeSendThread, parâmetros inválidos");
}

// --- plain exchanges: method, status judgement, redirections ----------------------------

class PlainExchange : public ::testing::Test {
protected:
    void SetUp() override {
        TDFeHttpCurl::Register();
        ssl.setSSLHttpLib(httpWinHttp);
        ssl.UseCertificateHTTP = false;
    }
    int status = 200;
    std::string answer = "resposta";
    test::HeaderLines headers;
    test::LocalHttpServer server{[this](const test::RecordedRequest&) { return test::CannedReply(status, answer, headers); }};
    TDFeSSL ssl;
};

TEST_F(PlainExchange, OnlyTwoHundredToTwoHundredTwoSucceed) {
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {201, true}, {202, true}, {203, false}, {204, false}, {404, false}, {500, false}};
    const std::string url = server.BaseUrl() + "/ws";
    for (const auto& c : cases) {
        status = c.status;
        std::string body = "<a/>";
        const std::string message = MessageOf([&] { ssl.Send(body, url, "", ""); });
        if (c.ok)
            EXPECT_EQ(message, "(nothing raised)") << c.status;
        else
            EXPECT_EQ(message, "O servidor respondeu com o erro HTTP " + std::to_string(c.status) + "\r\nEndereço: " +
                                   url + "\r\n" + (c.status == 204 ? "" : answer))
                << c.status;
    }
}

TEST_F(PlainExchange, EmptyBodyIsAGetAndAnEmptyMimeTypeIsSoapOneTwo) {
    std::string empty;
    ssl.Send(empty, server.BaseUrl() + "/x", "", "");
    std::string body = "<a/>";
    ssl.Send(body, server.BaseUrl() + "/x", "", "");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(requests[1].Header("SOAPAction"), "") << "an empty action sends no header";
}

TEST_F(PlainExchange, RedirectionsAreReportedNotFollowed) {
    test::LocalHttpServer elsewhere([](const test::RecordedRequest&) { return test::CannedReply(200, "outro"); });
    for (int code : {301, 302, 303, 307, 308}) {
        status = code;
        headers = {{"Location", elsewhere.BaseUrl() + "/ws"}};
        std::string body = "<a/>";
        const std::string url = server.BaseUrl() + "/ws";
        const std::string message = MessageOf([&] { ssl.Send(body, url, "", ""); });
        EXPECT_EQ(message.rfind("O servidor respondeu com o erro HTTP " + std::to_string(code) + "\r\n", 0), 0u) << message;
    }
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST_F(PlainExchange, EmptyAnswerInThreadModeIsATimeOut) {
    answer.clear();
    ssl.TimeOutPorThread = true;
    std::string body = "<a/>";
    EXPECT_EQ(MessageOf([&] { ssl.Send(body, server.BaseUrl() + "/ws", "", ""); }),
              "Timeout - Não foi possível obter a resposta do servidor");
}

TEST_F(PlainExchange, OnlyTheProxyOfTheSettingsIsUsedWithItsCredentials) {
    test::LocalHttpServer proxy([](const test::RecordedRequest&) { return test::CannedReply(200, "via proxy"); });
    ssl.ProxyHost = "127.0.0.1";
    ssl.ProxyPort = std::to_string(proxy.Port());
    ssl.ProxyUser = "usuario";
    ssl.ProxyPass = "segredo";
    std::string body = "<a/>";
    const std::string url = server.BaseUrl() + "/ws";
    EXPECT_EQ(ssl.Send(body, url, "", ""), "via proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].target, url);
    EXPECT_EQ(proxy.Requests()[0].Header("Proxy-Authorization"), "Basic dXN1YXJpbzpzZWdyZWRv");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PlainExchange, HttpGetReturnsAnyStatusForTheCallerToJudge) {
    status = 404;
    EXPECT_EQ(ssl.HttpGet(server.BaseUrl() + "/certificado.pfx"), answer);
    EXPECT_EQ(ssl.HTTPResultCode(), 404);
}

// --- the request headers and the failure texts ---------------------------------------------

TEST(CurlReqResp, HeadersCarryOneCharsetAndAQuotedAction) {
    const struct {
        const char* mime;
        const char* charset;
        const char* action;
        std::vector<std::string> expected;
    } cases[] = {
        {"application/soap+xml; charset=utf-8", "utf-8", "",
         {"Content-Type: application/soap+xml; charset=utf-8", "Accept-Charset: utf-8"}},
        {"text/xml", "utf-8", "urn:a\"b", {"Content-Type: text/xml; charset=utf-8", "Accept-Charset: utf-8", "SOAPAction: \"urn:a\"\"b\""}},
        {"text/xml", "", "", {"Content-Type: text/xml"}},
        {"", "utf-8", "", {"Accept-Charset: utf-8"}},
    };
    for (const auto& c : cases) {
        TQkCurlReqResp r;
        r.MimeType = c.mime;
        r.Charset = c.charset;
        r.SOAPAction = c.action;
        EXPECT_EQ(r.BuildHeaders(), c.expected) << c.mime;
    }
    TQkCurlReqResp r;
    r.HeaderReq = {"Content-Type: antigo", "Authorization: x"};
    EXPECT_EQ(r.BuildHeaders(), (std::vector<std::string>{"Content-Type: text/html; charset=utf-8", "Authorization: x",
                                                           "Accept-Charset: utf-8"}));
    r.setMethod("post");
    EXPECT_EQ(r.Method(), "POST");
}

TEST(CurlReqResp, ErrorMessagesNameTheCode) {
    EXPECT_EQ(TQkCurlReqResp::GetErrorMessage(12029), "Erro: 12029 - A conexão com o servidor foi recusada ou não pôde ser aberta");
    EXPECT_EQ(TQkCurlReqResp::GetErrorMessage(12002), "Erro: 12002 - Tempo de espera esgotado: o servidor não respondeu a tempo");
    EXPECT_EQ(TQkCurlReqResp::GetErrorMessage(0), "");
    EXPECT_EQ(TQkCurlReqResp::GetErrorMessage(99), "Erro: 99 - ");
}

}  // namespace
}  // namespace qk
