#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qk {

// The transport codes (NetError::TransportCode) that callers tell apart.
enum class NetCode : int {
    UnsupportedProtocol = 1,
    UrlMalformat = 3,
    CouldntResolveProxy = 5,
    CouldntResolveHost = 6,
    CouldntConnect = 7,
    WeirdServerReply = 8,
    PartialFile = 18,
    AnswerTooLarge = 63,
    OperationTimedOut = 28,
    SslConnectError = 35,
    Aborted = 42,
    GotNothing = 52,
    SendError = 55,
    RecvError = 56,
    SslCertProblem = 58,
    SslCipher = 59,
    PeerFailedVerification = 60,
    SslCaCertBadFile = 77,
    Proxy = 97,
};

// A failed exchange: the transport's code (0 when the exchange itself worked),
// the HTTP status (0 when no answer came) and the address.
class NetError : public std::runtime_error {
public:
    NetError(const std::string& message, int transportCode, long httpStatus, std::string url, std::string detail)
        : std::runtime_error(message),
          TransportCode(transportCode),
          HttpStatus(httpStatus),
          Url(std::move(url)),
          Detail(std::move(detail)) {}
    int TransportCode;
    long HttpStatus;
    std::string Url;
    // The transport library's own words (English), for logs.
    std::string Detail;
    // The server certificate check's result (OpenSSL's X509_V_* code), 0 when
    // it passed or did not run.
    long VerifyResult = 0;

    NetCode Code() const { return static_cast<NetCode>(TransportCode); }
};

// The TLS versions an exchange may offer; Default leaves it to the library.
enum class TlsVersion { Default, V1_2, V1_3 };

struct ProxySettings {
    std::string host;  // empty: no proxy, whatever the environment says
    std::string port;  // text, as the settings hold it; empty for the scheme's default
    std::string user;
    std::string password;
};

// How large an answer held in memory may grow (Send, Get) before it is
// refused: far above any fiscal answer or table a server sends back.
inline constexpr std::uint64_t kAnswerLimit = std::uint64_t{32} << 20;

struct HttpOptions {
    int connectTimeoutMs = 30000;
    // The whole exchange; 0 for no limit (a download of any size).
    int timeoutMs = 0;
    // Fails when nothing arrives for this long; 0 for no limit.
    int stallTimeoutMs = 90000;
    // The most bytes of body Send and Get take, 0 for no limit; a longer
    // answer fails whole.
    std::uint64_t answerLimit = kAnswerLimit;
    ProxySettings proxy;
    std::string userAgent = "QK52";
    // PEM file of the certificates to trust; empty for the system's store.
    std::filesystem::path trustedCertificates;
    // Extra request header lines, "Name: value".
    std::vector<std::string> headers;
    // Off: a 3xx is the answer itself (a post with a client certificate must
    // not travel to wherever it points).
    bool followRedirects = true;
    TlsVersion tlsMin = TlsVersion::Default;
    TlsVersion tlsMax = TlsVersion::Default;
    // Called with each TLS context (an OpenSSL SSL_CTX*) before its handshake,
    // to hand it a client certificate or more trusted authorities. What it
    // throws ends the exchange and is raised as it is. With it set, every
    // exchange opens a fresh connection and TLS session, so it sees each one.
    std::function<void(void* sslContext)> tlsContext;
    // A flag of the caller's, set from any thread: like Abort(), but set before
    // an exchange starts it cancels that one too. The caller clears it.
    const std::atomic<bool>* abortFlag = nullptr;
};

struct HttpResponse {
    long status = 0;
    std::vector<std::string> headers;  // "Name: value" lines of the final answer
    std::string body;
    // First header of that name (without regard to case); empty when absent.
    std::string Header(const std::string& name) const;
};

// Bytes received so far and the total announced (0 when unknown). Returning
// false cancels the transfer.
using TransferProgress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

// HTTP and HTTPS over libcurl. Server certificates are always verified (chain,
// host name, dates); redirections are followed, to http and https only, unless
// switched off. One exchange at a time per object; Abort() may be called from
// another thread.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});

    HttpOptions& Options() { return options_; }

    // Any status comes back; only a failed exchange raises.
    HttpResponse Send(const std::string& method, const std::string& url, const std::string& body = {},
                      const std::string& contentType = {});
    // The same, filling `response` as the answer arrives: after a failure it
    // holds the status, headers and body that came before it.
    void Send(const std::string& method, const std::string& url, const std::string& body,
              const std::string& contentType, HttpResponse& response);
    // The body of a 2xx answer; any other status raises.
    std::string Get(const std::string& url);
    // Saves a 2xx answer's body as `file`. While it loads it is `file` + ".part";
    // it takes the final name only when complete, replacing an older file. A
    // failed or cancelled download leaves neither.
    void Download(const std::string& url, const std::filesystem::path& file, TransferProgress progress = {});
    // Cancels the exchange in progress (it raises NetError, code 42).
    void Abort() { aborted_ = true; }

private:
    HttpOptions options_;
    std::atomic<bool> aborted_{false};
};

// The address with every byte that a URL cannot hold unescaped (blanks,
// non-ASCII, quotes, angle brackets...) written as %XX; "%" and the URL's own
// delimiters stay as they are.
std::string EncodeUrl(const std::string& url);

}  // namespace qk
