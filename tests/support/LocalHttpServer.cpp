/*
 * Answers HTTP/1.1 requests on the loopback address, plain or through OpenSSL, and records what
 * clients sent. One thread runs AcceptLoop and starts a Serve thread for each accepted connection;
 * Serve reads the request, stores it, asks the handler for a reply and writes it out. Stop and the
 * destructor both end these threads through Halt, which uses stopping_ and a wake pipe. mutex_
 * guards the recorded requests and the list of workers, and is not held while the handler runs.
 * MakeSelfSignedIdentity writes certificate and key files that the constructor can load.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

#include "platform/text/Strings.h"

namespace fs = std::filesystem;

namespace qk::test {

namespace {

using qk::SameText;
using qk::Trim;

// A status outside the table, such as 418, still gets a reason text, "Status", so a handler may
// answer with any number.
const char* Phrase(int status) {
    struct Entry {
        int status;
        const char* text;
    };
    static constexpr Entry kPhrases[] = {
        {100, "Continue"},     {200, "OK"},          {201, "Created"},   {202, "Accepted"},
        {204, "No Content"},   {301, "Moved Permanently"}, {302, "Found"}, {304, "Not Modified"},
        {400, "Bad Request"},  {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
        {407, "Proxy Authentication Required"},      {500, "Internal Server Error"},
        {502, "Bad Gateway"},  {503, "Service Unavailable"},
    };
    for (const auto& p : kPhrases)
        if (p.status == status) return p.text;
    return "Status";
}

// One accepted connection, plain or under TLS.
class Connection {
public:
    // Takes over `fd`, which the destructor closes even when the handshake failed. The handshake
    // runs right here, so the caller must ask Ok() before reading.
    Connection(int fd, SSL_CTX* ctx) : fd_(fd) {
        if (ctx) {
            ssl_ = SSL_new(ctx);
            SSL_set_fd(ssl_, fd_);
            if (SSL_accept(ssl_) != 1) ok_ = false;
        }
    }
    ~Connection() {
        // SSL_free leaves a descriptor given through SSL_set_fd open, hence the separate close
        // after it.
        if (ssl_) SSL_free(ssl_);
        ::close(fd_);
    }
    bool Ok() const { return ok_; }
    std::string PeerSubject() const {
        if (!ssl_) return {};
        // The "get1" call hands over a reference of our own, which X509_free below gives back. It
        // is null when the client sent no certificate.
        X509* peer = SSL_get1_peer_certificate(ssl_);
        if (!peer) return {};
        std::string text;
        if (BIO* bio = BIO_new(BIO_s_mem())) {
            // Without ESC_MSB, letters beyond ASCII come out as plain UTF-8 and not as backslash
            // escapes.
            X509_NAME_print_ex(bio, X509_get_subject_name(peer), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
            char* data = nullptr;
            long n = BIO_get_mem_data(bio, &data);
            // `data` points into the BIO's own memory, so the text is copied before BIO_free.
            text.assign(data, static_cast<size_t>(n));
            BIO_free(bio);
        }
        X509_free(peer);
        return text;
    }
    // Both branches give zero or less at the end of the stream, on an error and on a timeout;
    // callers take all three as the end.
    long Read(char* buf, size_t n) {
        if (ssl_) return SSL_read(ssl_, buf, static_cast<int>(n));
        return ::recv(fd_, buf, n, 0);
    }
    // One send may take only part of the data, so the rest is offered again until nothing is left.
    // False can mean that a part did go out.
    bool WriteAll(std::string_view data) {
        while (!data.empty()) {
            long n = ssl_ ? SSL_write(ssl_, data.data(), static_cast<int>(data.size()))
                          : ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // Closes only the sending side: the client sees the end of the reply while Serve can still
    // read from it.
    void Finish() {
        if (ssl_) SSL_shutdown(ssl_);
        ::shutdown(fd_, SHUT_WR);
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    bool ok_ = true;
};

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    return addr;
}

// Sleeps in slices of 10 ms, so that Halt does not have to sit out a long delay or stall.
void SleepUnlessStopping(int ms, const std::atomic<bool>& stopping) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (SameText(k, name)) return v;
    return {};
}

// The destructor does not run when a constructor throws, so each failing step releases what was
// opened before it. The accept thread starts last, once the fields it reads are set.
LocalHttpServer::LocalHttpServer(Handler handler, std::optional<TlsIdentity> tls) : handler_(std::move(handler)) {
    // A client that hangs up early must not end the test process (TLS writes
    // cannot ask for MSG_NOSIGNAL).
    std::signal(SIGPIPE, SIG_IGN);
    if (tls) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, tls->certificate.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, tls->key.c_str(), SSL_FILETYPE_PEM) != 1) {
            if (ctx) SSL_CTX_free(ctx);
            throw std::runtime_error("test server: cannot load the TLS identity");
        }
        if (!tls->clientCa.empty()) {
            if (SSL_CTX_load_verify_locations(ctx, tls->clientCa.c_str(), nullptr) != 1) {
                SSL_CTX_free(ctx);
                throw std::runtime_error("test server: cannot load the client CA");
            }
            // This list only tells the client which issuers are accepted, so it can choose a
            // certificate; the check itself uses the locations loaded above.
            SSL_CTX_set_client_CA_list(ctx, SSL_load_client_CA_file(tls->clientCa.c_str()));
            // With SSL_VERIFY_PEER alone, a client that sends no certificate would still get
            // through.
            SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
        }
        tls_ = std::shared_ptr<void>(ctx, [](void* p) { SSL_CTX_free(static_cast<SSL_CTX*>(p)); });
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("test server: socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // a stopped server keeps its port with a second, idle socket
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    // Port 0 lets the system choose; getsockname then reads the choice back into `addr`.
    sockaddr_in addr = Loopback(0);
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test server: bind");
    }
    port_ = ntohs(addr.sin_port);
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test server: pipe");
    }
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The threads use these descriptors, so they are joined before anything is closed. After Stop,
// Halt returns at once and listenFd_ is the idle socket.
LocalHttpServer::~LocalHttpServer() {
    Halt();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

// Ends the accept thread and the workers but leaves the sockets open, so that a later Restart can
// begin again. A joinable acceptor_ is the mark of a running server.
void LocalHttpServer::Halt() {
    if (!acceptor_.joinable()) return;
    stopping_ = true;
    char b = 1;
    (void)!::write(wakeFds_[1], &b, 1);
    // The acceptor is the one that adds workers, so once it has ended the list can no longer grow.
    acceptor_.join();
    std::vector<std::thread> workers;
    {
        // The list is taken out under the lock but joined without it: a worker may still need
        // mutex_ to record its request, and joining with the lock held would block both.
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers) w.join();
    (void)!::read(wakeFds_[0], &b, 1);
    // The wake byte has been read back and the flag is cleared; otherwise a loop begun by Restart
    // would return at once.
    stopping_ = false;
}

// The idle socket takes the port while the old one is still open, so there is no gap in which
// another program could get it. If that fails, the exception comes before anything was stopped and
// the server goes on serving.
void LocalHttpServer::Stop() {
    if (!acceptor_.joinable()) return;
    // bound and not listening: a connection is refused at once
    const int idle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(idle, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(idle, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in addr = Loopback(port_);
    if (idle < 0 || ::bind(idle, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (idle >= 0) ::close(idle);
        throw std::runtime_error("test server: cannot hold the port");
    }
    Halt();
    ::close(listenFd_);
    listenFd_ = idle;
}

// Stop left a socket that is already bound, so listening on it is enough. acceptor_ has no lock:
// Stop, Restart and destruction must not run at the same time.
void LocalHttpServer::Restart() {
    if (acceptor_.joinable()) return;
    if (::listen(listenFd_, 64) != 0) throw std::runtime_error("test server: listen");
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

std::string LocalHttpServer::BaseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// Returns a copy made under the lock, so a test can look through it while workers add more.
std::vector<RecordedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The wake byte stays in the pipe here; Halt removes it after joining this thread.
        if (fds[1].revents || stopping_) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Bounds each read and write to 10 seconds, so a silent client cannot hold up the join in
        // Halt for ever.
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        std::lock_guard lock(mutex_);
        // A finished worker stays in the list until Halt joins it.
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

// Each early return drops the connection without a further answer, since Connection closes the
// socket when it goes out of scope.
void LocalHttpServer::Serve(int fd) {
    Connection conn(fd, static_cast<SSL_CTX*>(tls_.get()));
    if (!conn.Ok()) return;

    std::string data;
    char buf[16384];
    size_t headerEnd;
    // The blank line may arrive split over two reads, so the whole text is searched again after
    // each one. Headers that pass 1 MiB without ending drop the connection.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        long n = conn.Read(buf, sizeof buf);
        if (n <= 0 || data.size() > (1u << 20)) return;
        data.append(buf, static_cast<size_t>(n));
    }

    RecordedRequest req;
    req.clientSubject = conn.PeerSubject();
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    // The target lies between the first and the last space: "GET /a b HTTP/1.1" has them at 3 and
    // 8, which gives "/a b". With a single space, as in "GET /", the request is dropped.
    auto sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) return;
    req.method = requestLine.substr(0, sp1);
    req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    req.version = requestLine.substr(sp2 + 1);
    // `pos` stands on the line break before a header, hence the step of 2. The last header has no
    // break after it, so `end` becomes npos and ends the loop.
    for (size_t pos = lineEnd; pos != std::string::npos && pos < head.size();) {
        size_t start = pos + 2;
        size_t end = head.find("\r\n", start);
        std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto colon = line.find(':');
        if (colon != std::string::npos) req.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        pos = end;
    }

    // Must go out before the body is read: a client that sent this header may hold the body back
    // until it gets the answer.
    if (SameText(req.Header("Expect"), "100-continue")) conn.WriteAll("HTTP/1.1 100 Continue\r\n\r\n");
    size_t length = 0;
    if (auto cl = req.Header("Content-Length"); !cl.empty()) length = std::stoul(cl);
    // The reads for the headers may have brought the start of the body along; the 4 skips the
    // blank line.
    req.body = data.substr(headerEnd + 4);
    while (req.body.size() < length) {
        long n = conn.Read(buf, sizeof buf);
        if (n <= 0) break;
        req.body.append(buf, static_cast<size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        // Recorded before the handler runs, so the request shows in Requests() even when the
        // handler throws or the reply hangs up.
        requests_.push_back(req);
    }

    CannedReply reply;
    // The handler runs in this connection's thread, perhaps beside others, so state it shares
    // needs its own lock. An exception leaving the thread would end the test process; it becomes a
    // 500 with its text as body.
    try {
        reply = handler_(req);
    } catch (const std::exception& e) {
        reply = CannedReply(500, e.what());
    }
    if (reply.delayMs > 0) SleepUnlessStopping(reply.delayMs, stopping_);
    if (reply.hangUp) return;

    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                      (reply.reason.empty() ? Phrase(reply.status) : reply.reason) + "\r\n";
    bool hasLength = false;
    for (const auto& [k, v] : reply.headers) {
        out += k + ": " + v + "\r\n";
        // A handler that sets either header itself keeps it as given, so it can announce a length
        // that differs from the body.
        hasLength = hasLength || SameText(k, "Content-Length") || SameText(k, "Transfer-Encoding");
    }
    if (!hasLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    // For HEAD the length above still counts the body, though none is sent.
    bool withBody = req.method != "HEAD";
    // With a body of 1000 bytes and cutAfter 100, the header says 1000 and 100 bytes follow.
    // Finish is skipped, so a TLS client gets no closing notice either.
    if (reply.cutAfter) {
        if (withBody) out += reply.body.substr(0, *reply.cutAfter);
        conn.WriteAll(out);
        SleepUnlessStopping(reply.stallMs, stopping_);
        return;  // dropped without a proper end
    }
    if (withBody) out += reply.body;
    conn.WriteAll(out);
    conn.Finish();
    // Let the client read to the end before the socket goes.
    while (conn.Read(buf, sizeof buf) > 0) {
    }
}

// Subject and issuer are the same and the certificate is signed with its own key, so a client can
// trust the server by loading the certificate file as its CA.
TlsIdentity MakeSelfSignedIdentity(const fs::path& folder, const std::string& hostName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("test certificate: out of memory");
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> keyOwner(key, EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certOwner(cert, X509_free);

    // The field counts from zero, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    // The mask keeps the serial number from being negative.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::random_device{}() & 0x7FFFFFFF));
    // Starting a minute back keeps a small clock difference from making the certificate "not yet
    // valid".
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    std::string cn = hostName.empty() ? "127.0.0.1" : hostName;
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);

    std::string san = hostName.empty() ? "IP:127.0.0.1,DNS:localhost" : "DNS:" + hostName;
    const std::pair<int, std::string> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_subject_alt_name, san},
    };
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        if (!ext) throw std::runtime_error("test certificate: extension");
        // X509_add_ext stores a copy, so the extension is freed here in every round.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers all fields set above, so it has to come after them.
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("test certificate: signing");

    TlsIdentity id{folder / "server-cert.pem", folder / "server-key.pem"};
    auto writePem = [](const fs::path& p, auto write) {
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f) throw std::runtime_error("test certificate: cannot write " + p.string());
        bool ok = write(f);
        std::fclose(f);
        if (!ok) throw std::runtime_error("test certificate: cannot write " + p.string());
    };
    writePem(id.certificate, [&](FILE* f) { return PEM_write_X509(f, cert) == 1; });
    writePem(id.key, [&](FILE* f) {
        // No cipher and no passphrase: the key is written unencrypted, and the server can load it
        // without asking.
        return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    return id;
}

}  // namespace qk::test
