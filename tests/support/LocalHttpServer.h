#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qk::test {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

// One request as it reached the server.
struct RecordedRequest {
    std::string method;
    std::string target;   // as sent: "/path?query", or the absolute URL a proxy gets
    std::string version;  // "HTTP/1.1"
    HeaderLines headers;
    std::string body;
    // Subject of the client's certificate ("CN=...,O=..."), when it sent one.
    std::string clientSubject;
    // First header of that name (without regard to case); empty when absent.
    std::string Header(const std::string& name) const;
};

struct CannedReply {
    CannedReply(int status = 200, std::string body = {}, HeaderLines headers = {})
        : status(status), headers(std::move(headers)), body(std::move(body)) {}

    int status = 200;
    std::string reason;  // empty: the usual phrase for the status
    HeaderLines headers;
    std::string body;
    // Misbehaviour on purpose: after this many bytes of the body, wait
    // `stallMs` and drop the connection (Content-Length still announces all).
    std::optional<size_t> cutAfter;
    int stallMs = 0;
    // Wait before answering at all.
    int delayMs = 0;
    // Hang up without sending anything (after `delayMs`).
    bool hangUp = false;
};

// Certificate and key files (PEM) for a TLS server.
struct TlsIdentity {
    std::filesystem::path certificate;
    std::filesystem::path key;
    // When given, the handshake demands a client certificate issued by one of
    // these (PEM) and fails without one.
    std::filesystem::path clientCa = {};
};

// A self-signed certificate for 127.0.0.1 and "localhost" (or for `hostName`
// alone when given), valid from now for a day; written into `folder`.
TlsIdentity MakeSelfSignedIdentity(const std::filesystem::path& folder, const std::string& hostName = {});

// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests only. Each
// connection runs in its own thread and carries one request, answered by the
// handler. With a TLS identity it speaks HTTPS.
class LocalHttpServer {
public:
    using Handler = std::function<CannedReply(const RecordedRequest&)>;
    explicit LocalHttpServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" (https with TLS), no trailing "/".
    std::string BaseUrl() const;
    std::vector<RecordedRequest> Requests() const;

    // An outage on the port: connections are refused until Restart(), which
    // listens again on the same port (held meanwhile, so nothing takes it).
    void Stop();
    void Restart();

private:
    void Halt();
    void AcceptLoop();
    void Serve(int fd);

    Handler handler_;
    std::shared_ptr<void> tls_;  // the SSL_CTX, when there is one
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace qk::test
