#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qk {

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
};

struct ProxySettings {
    std::string host;  // empty: no proxy, whatever the environment says
    std::string port;  // text, as the settings hold it; empty for the scheme's default
    std::string user;
    std::string password;
};

struct HttpOptions {
    int connectTimeoutMs = 30000;
    // The whole exchange; 0 for no limit (a download of any size).
    int timeoutMs = 0;
    // Fails when nothing arrives for this long; 0 for no limit.
    int stallTimeoutMs = 90000;
    ProxySettings proxy;
    std::string userAgent = "QK52";
    // PEM file of the certificates to trust; empty for the system's store.
    std::filesystem::path trustedCertificates;
    // Extra request header lines, "Name: value".
    std::vector<std::string> headers;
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
// host name, dates); redirections are followed, to http and https only. One
// exchange at a time per object; Abort() may be called from another thread.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});

    HttpOptions& Options() { return options_; }

    // Any status comes back; only a failed exchange raises.
    HttpResponse Send(const std::string& method, const std::string& url, const std::string& body = {},
                      const std::string& contentType = {});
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
