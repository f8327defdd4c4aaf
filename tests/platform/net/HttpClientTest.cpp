#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::HttpClient;
using qk::NetError;
using qk::test::CannedReply;
using qk::test::LocalHttpServer;
using qk::test::RecordedRequest;
using qk::test::ReadFile;
using qk::test::WriteFile;

namespace {

// A port on 127.0.0.1 where nothing listens.
int DeadPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Expects `run` to raise NetError and hands it over for further checks.
template <class F>
NetError Failure(F&& run) {
    try {
        run();
    } catch (const NetError& e) {
        return e;
    }
    ADD_FAILURE() << "no NetError";
    return NetError("", -1, -1, "", "");
}

std::string Payload(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
}

class HttpClientTest : public ::testing::Test {
protected:
    qk::test::TempDir dir;
};

TEST_F(HttpClientTest, GetReturnsTheBodyAndSendsOurHeaders) {
    LocalHttpServer server([](const RecordedRequest& r) {
        return CannedReply(200, "  1.0.0.52\r\n", {{"Content-Type", "text/plain"}});
    });
    HttpClient client;
    client.Options().headers = {"X-Teste: sim"};
    auto url = server.BaseUrl() + "/_qk52.txt";
    EXPECT_EQ(client.Get(url), "  1.0.0.52\r\n");

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/_qk52.txt");
    EXPECT_EQ(requests[0].Header("User-Agent"), "QK52");
    EXPECT_EQ(requests[0].Header("x-teste"), "sim");
    EXPECT_EQ(requests[0].Header("Expect"), "");
}

TEST_F(HttpClientTest, StatusOutsideSuccessRaisesOnGetButComesBackFromSend) {
    LocalHttpServer server([](const RecordedRequest& r) { return CannedReply(404, "<html>não há</html>"); });
    HttpClient client;
    auto url = server.BaseUrl() + "/falta.txt";
    auto e = Failure([&] { client.Get(url); });
    EXPECT_EQ(std::string(e.what()), "O servidor respondeu com o código HTTP 404 ao acessar \"" + url + "\".");
    EXPECT_EQ(e.HttpStatus, 404);
    EXPECT_EQ(e.TransportCode, 0);
    EXPECT_EQ(e.Url, url);

    auto r = client.Send("GET", url);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "<html>não há</html>");
}

TEST_F(HttpClientTest, PostCarriesBodyAndContentTypeAndAnswerHeadersAreRead) {
    LocalHttpServer server([](const RecordedRequest& r) {
        return CannedReply(200, "eco:" + r.body, {{"Content-Type", "application/soap+xml"}, {"X-Lote", "42"}});
    });
    HttpClient client;
    const std::string soap = "<soap:Envelope>" + std::string(5000, 'a') + "ç</soap:Envelope>";
    auto r = client.Send("POST", server.BaseUrl() + "/ws", soap, "application/soap+xml; charset=utf-8");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "eco:" + soap);
    EXPECT_EQ(r.Header("x-lote"), "42");
    EXPECT_EQ(r.Header("Content-Type"), "application/soap+xml");
    EXPECT_EQ(r.Header("Missing"), "");
    auto req = server.Requests().at(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.body, soap);
    EXPECT_EQ(req.Header("Content-Type"), "application/soap+xml; charset=utf-8");
}

TEST_F(HttpClientTest, RedirectionsAreFollowedAndOnlyTheLastAnswersHeadersKept) {
    std::string base;
    LocalHttpServer server([&](const RecordedRequest& r) {
        if (r.target == "/velho") return CannedReply(302, "", {{"Location", base + "/novo"}, {"X-Passo", "1"}});
        return CannedReply(200, "cheguei", {{"X-Passo", "2"}});
    });
    base = server.BaseUrl();
    HttpClient client;
    auto r = client.Send("GET", base + "/velho");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "cheguei");
    EXPECT_EQ(r.Header("X-Passo"), "2");
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(HttpClientTest, RedirectionsSwitchedOffAreTheAnswer) {
    LocalHttpServer elsewhere([](const RecordedRequest& r) { return CannedReply(200, "outro"); });
    LocalHttpServer server([&](const RecordedRequest& r) {
        return CannedReply(302, "movido", {{"Location", elsewhere.BaseUrl() + "/novo"}});
    });
    HttpClient client;
    client.Options().followRedirects = false;
    auto r = client.Send("POST", server.BaseUrl() + "/ws", "<a/>", "text/xml");
    EXPECT_EQ(r.status, 302);
    EXPECT_EQ(r.body, "movido");
    EXPECT_TRUE(elsewhere.Requests().empty());
}

// Unlike Abort(), the caller's flag set before the exchange is not forgotten.
TEST_F(HttpClientTest, CallersAbortFlagCancelsEvenBeforeTheStart) {
    LocalHttpServer server([](const RecordedRequest& r) { return CannedReply(200, "ok"); });
    std::atomic<bool> stop{true};
    HttpClient client;
    client.Options().abortFlag = &stop;
    qk::HttpResponse r;
    auto e = Failure([&] { client.Send("GET", server.BaseUrl() + "/", {}, {}, r); });
    EXPECT_EQ(e.TransportCode, 42);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(server.Requests().empty());
    stop = false;
    EXPECT_EQ(client.Get(server.BaseUrl() + "/"), "ok");
}

// An answer is held in memory whole: one past its limit is refused, whether
// its length is announced or it comes in chunks of no announced length.
TEST_F(HttpClientTest, AnAnswerPastItsLimitIsRefusedWhole) {
    const std::string big(qk::kAnswerLimit + 1, 'x');
    char size[32];
    std::snprintf(size, sizeof size, "%zx", big.size());
    const std::string chunked = std::string(size) + "\r\n" + big + "\r\n0\r\n\r\n";
    LocalHttpServer server([&](const RecordedRequest& r) {
        if (r.target == "/anunciada") return CannedReply(200, big);
        if (r.target == "/pequena") return CannedReply(200, "0123456789");
        return CannedReply(200, chunked, {{"Transfer-Encoding", "chunked"}});
    });
    for (const char* target : {"/anunciada", "/em-partes"}) {
        SCOPED_TRACE(target);
        HttpClient client;
        const std::string url = server.BaseUrl() + target;
        auto e = Failure([&] { client.Get(url); });
        EXPECT_EQ(std::string(e.what()),
                  "A resposta de \"" + url + "\" passa do limite de 33.554.432 bytes e foi recusada.");
        EXPECT_EQ(e.TransportCode, 63);
        qk::HttpResponse r;
        Failure([&] { client.Send("GET", url, {}, {}, r); });
        EXPECT_LE(r.body.size(), qk::kAnswerLimit);
    }
    HttpClient client;
    client.Options().answerLimit = 10;
    EXPECT_EQ(client.Get(server.BaseUrl() + "/pequena"), "0123456789") << "an answer at the limit is taken";
    client.Options().answerLimit = 9;
    auto e = Failure([&] { client.Get(server.BaseUrl() + "/pequena"); });
    EXPECT_EQ(std::string(e.what()),
              "A resposta de \"" + server.BaseUrl() + "/pequena\" passa do limite de 9 bytes e foi recusada.");
}

TEST_F(HttpClientTest, DownloadSavesTheFileReportsProgressAndReplacesAnOlderOne) {
    const auto body = Payload(3 << 20);
    LocalHttpServer server([&](const RecordedRequest& r) { return CannedReply(200, body); });
    auto file = dir / "_qk52.zip";
    WriteFile(file, "older archive");
    HttpClient client;
    std::uint64_t last = 0, total = 0;
    bool sawPartFile = false;
    client.Download(server.BaseUrl() + "/_qk52.zip", file, [&](std::uint64_t got, std::uint64_t all) {
        EXPECT_GE(got, last);
        last = got;
        if (all) total = all;
        if (got > 0 && got < all) sawPartFile = sawPartFile || fs::exists(dir / "_qk52.zip.part");
        return true;
    });
    EXPECT_EQ(ReadFile(file), body);
    EXPECT_EQ(last, body.size());
    EXPECT_EQ(total, body.size());
    EXPECT_TRUE(sawPartFile);
    EXPECT_FALSE(fs::exists(dir / "_qk52.zip.part"));
}

TEST_F(HttpClientTest, FailedDownloadsLeaveNeitherFileNorPart) {
    const auto body = Payload(1 << 20);
    LocalHttpServer server([&](const RecordedRequest& r) {
        if (r.target == "/cortado") {
            CannedReply c(200, body);
            c.cutAfter = body.size() / 2;
            return c;
        }
        return CannedReply(404, "not here");
    });
    HttpClient client;
    struct Case {
        std::string path;
        long status;
    };
    for (const Case& c : {Case{"/cortado", 200}, Case{"/falta", 404}}) {
        auto file = dir / "IBPTRS_temp.zip";
        fs::remove(file);
        auto e = Failure([&] { client.Download(server.BaseUrl() + c.path, file); });
        EXPECT_EQ(e.HttpStatus, c.status) << c.path;
        EXPECT_FALSE(fs::exists(file)) << c.path;
        EXPECT_FALSE(fs::exists(dir / "IBPTRS_temp.zip.part")) << c.path;

        // An older file of that name survives the failure untouched.
        WriteFile(file, "anterior");
        EXPECT_THROW(client.Download(server.BaseUrl() + c.path, file), NetError);
        EXPECT_EQ(ReadFile(file), "anterior");
    }
    EXPECT_EQ(Failure([&] { client.Download(server.BaseUrl() + "/cortado", dir / "x"); }).TransportCode, 18);
}

TEST_F(HttpClientTest, DownloadCancelledByProgressOrAbort) {
    const auto body = Payload(4 << 20);
    LocalHttpServer server([&](const RecordedRequest& r) {
        CannedReply c(200, body);
        c.cutAfter = 100000;  // then hangs until the client gives up
        c.stallMs = 5000;
        return c;
    });
    HttpClient client;
    auto file = dir / "a.zip";
    auto e = Failure([&] { client.Download(server.BaseUrl() + "/a", file, [](auto got, auto) { return got < 50000; }); });
    EXPECT_EQ(std::string(e.what()), "Erro na comunicação com \"" + server.BaseUrl() + "/a\": transferência cancelada.");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "a.zip.part"));

    // aborted from another thread once bytes flow; without the abort the server's stall ends as a cut transfer (18)
    std::promise<void> flowing;
    bool told = false;
    std::thread stopper([&, started = flowing.get_future()] {
        started.wait();
        client.Abort();
    });
    e = Failure([&] {
        client.Download(server.BaseUrl() + "/a", file, [&](auto got, auto) {
            if (got > 0 && !told) {
                told = true;
                flowing.set_value();
            }
            return true;
        });
    });
    if (!told) flowing.set_value();
    stopper.join();
    EXPECT_EQ(e.TransportCode, 42);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(HttpClientTest, TimeOutsEndSilentServers) {
    LocalHttpServer server([](const RecordedRequest& r) {
        CannedReply c(200, std::string(10000, 'x'));
        if (r.target == "/lento") c.delayMs = 5000;
        if (r.target == "/parado") {
            c.cutAfter = 0;
            c.stallMs = 5000;
        }
        return c;
    });
    struct Case {
        const char* path;
        int timeoutMs, stallMs;
    };
    for (const Case& c : {Case{"/lento", 500, 0}, Case{"/parado", 0, 1000}}) {
        HttpClient client;
        client.Options().timeoutMs = c.timeoutMs;
        client.Options().stallTimeoutMs = c.stallMs;
        // the server would answer or hang up after five seconds: the time-out's code shows the client ended it
        auto e = Failure([&] { client.Get(server.BaseUrl() + c.path); });
        EXPECT_EQ(e.TransportCode, 28) << c.path;
        EXPECT_NE(std::string(e.what()).find("tempo de espera esgotado"), std::string::npos) << e.what();
    }
}

TEST_F(HttpClientTest, RefusedConnectionRaisesInPortuguese) {
    HttpClient client;
    auto url = "http://127.0.0.1:" + std::to_string(DeadPort()) + "/x";
    auto e = Failure([&] { client.Get(url); });
    EXPECT_EQ(std::string(e.what()), "Erro na comunicação com \"" + url + "\": não foi possível conectar ao servidor.");
    EXPECT_EQ(e.TransportCode, 7);
    EXPECT_EQ(e.HttpStatus, 0);
    EXPECT_FALSE(e.Detail.empty());
}

TEST_F(HttpClientTest, ProxyFromTheSettingsOnlyWithItsCredentials) {
    // The test server plays the proxy: it gets the absolute address.
    LocalHttpServer proxy([](const RecordedRequest& r) { return CannedReply(200, "via proxy"); });
    HttpClient client;
    client.Options().proxy = {"127.0.0.1", std::to_string(proxy.Port()), "usuario", "s3nh@ x"};
    EXPECT_EQ(client.Get("http://atualizacao.qk52.invalid/_qk52.txt"), "via proxy");
    auto req = proxy.Requests().at(0);
    EXPECT_EQ(req.target, "http://atualizacao.qk52.invalid/_qk52.txt");
    EXPECT_EQ(req.Header("Proxy-Authorization"), "Basic dXN1YXJpbzpzM25oQCB4");

    client.Options().proxy.port = "porta";
    auto e = Failure([&] { client.Get("http://atualizacao.qk52.invalid/"); });
    EXPECT_EQ(std::string(e.what()), "Porta do servidor proxy inválida: \"porta\".");

    // Without a proxy in the settings, one named by the environment is not used.
    LocalHttpServer direct([](const RecordedRequest& r) { return CannedReply(200, "direto"); });
    auto dead = "http://127.0.0.1:" + std::to_string(DeadPort());
    ::setenv("http_proxy", dead.c_str(), 1);
    ::setenv("HTTPS_PROXY", dead.c_str(), 1);
    HttpClient plain;
    std::string got;
    EXPECT_NO_THROW(got = plain.Get(direct.BaseUrl() + "/"));
    ::unsetenv("http_proxy");
    ::unsetenv("HTTPS_PROXY");
    EXPECT_EQ(got, "direto");
}

TEST_F(HttpClientTest, ServerCertificatesAreVerified) {
    auto good = qk::test::MakeSelfSignedIdentity(dir.path());
    fs::create_directory(dir / "other");
    auto wrongName = qk::test::MakeSelfSignedIdentity(dir / "other", "outro.exemplo");
    auto handler = [](const RecordedRequest& r) { return CannedReply(200, "seguro"); };
    LocalHttpServer server(handler, good);
    LocalHttpServer misnamed(handler, wrongName);
    ASSERT_EQ(server.BaseUrl().substr(0, 8), "https://");

    HttpClient untrusting;  // the system's trust store knows nothing of the test's certificate
    auto e = Failure([&] { untrusting.Get(server.BaseUrl() + "/"); });
    EXPECT_EQ(e.TransportCode, 60);
    EXPECT_NE(std::string(e.what()).find("o certificado do servidor não é confiável"), std::string::npos) << e.what();

    HttpClient trusting;
    trusting.Options().trustedCertificates = good.certificate;
    EXPECT_EQ(trusting.Get(server.BaseUrl() + "/"), "seguro");

    // Trusted, but issued for another host name.
    HttpClient trustingOther;
    trustingOther.Options().trustedCertificates = wrongName.certificate;
    EXPECT_EQ(Failure([&] { trustingOther.Get(misnamed.BaseUrl() + "/"); }).TransportCode, 60);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(misnamed.Requests().empty());
}

TEST(EncodeUrlTest, EscapesWhatAUrlCannotHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/_qk52.txt", "https://h/_qk52.txt"},
        {"https://h/_QK 52.txt", "https://h/_QK%2052.txt"},
        {"https://h/atualização.txt", "https://h/atualiza%C3%A7%C3%A3o.txt"},
        {"https://h/a?uf=RS&x=1#f", "https://h/a?uf=RS&x=1#f"},
        {"https://h/%20já", "https://h/%20j%C3%A1"},
        {"https://h/<\"{|}\\^`>", "https://h/%3C%22%7B%7C%7D%5C%5E%60%3E"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(qk::EncodeUrl(in), out) << in;
}

}  // namespace
