#pragma once
// The HTTP backend of the fiscal runtime over the platform's HTTP client with
// OpenSSL: one request/response exchange with the company certificate handed
// to TLS in memory, the authority's certificate and host name checked, and an
// abort that may come from another thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/types.h>

#include "dfe/runtime/DFeSSL.h"

namespace qk {

// The transport's failure, with the text of the step that failed.
class EQkCurlReqResp : public EQkDFeException {
public:
    using EQkDFeException::EQkDFeException;
};

// One HTTP or HTTPS exchange. Redirections are not followed: a SOAP post must
// not travel, with the client certificate, to wherever a 3xx points, so the
// 3xx itself is the answer.
class TQkCurlReqResp {
public:
    TQkCurlReqResp();
    ~TQkCurlReqResp();
    TQkCurlReqResp(const TQkCurlReqResp&) = delete;
    TQkCurlReqResp& operator=(const TQkCurlReqResp&) = delete;

    // Restores the defaults; keeps the proxy and the URL.
    void Clear();
    // Runs the exchange; the answer body is appended to `response`. Raises
    // EQkCurlReqResp; codes and headers stay readable after a failure.
    void Execute(std::string& response);
    // Safe from another thread while Execute runs.
    void Abort() { aborted_ = true; }
    // "Erro: <code> - <text>", or empty for 0.
    static std::string GetErrorMessage(std::uint32_t code);

    const std::string& URL() const { return url_; }
    void setURL(const std::string& value) { url_ = value; }
    const std::string& Method() const { return method_; }
    void setMethod(std::string_view value);  // stored upper-cased
    // The header lines sent: Content-Type, Accept-Charset, SOAPAction and
    // HeaderReq, each "Name: value".
    std::vector<std::string> BuildHeaders() const;

    std::vector<std::string> HeaderReq;
    std::vector<std::string> HeaderResp;
    std::int32_t HTTPResultCode = 0;
    std::uint32_t LastErrorCode = 0;
    std::string SOAPAction;
    std::string MimeType = "text/html";
    std::string Charset = "utf-8";
    std::string Data;
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    TSSLType SSLType = LT_all;
    std::int32_t TimeOut = 10000;  // milliseconds, the whole exchange; 0 or less: no limit
    std::string UserAgent = "WinHTTP QK52/1.0";
    // PEM file of authorities trusted besides the system's.
    std::string CAFile;
    // Puts the client certificate and key into the TLS context; none when empty.
    std::function<void(SSL_CTX*)> ConfigureTls;
    // The words of the last failure beyond the code's text (a certificate
    // that could not be handed to TLS says why).
    std::string LastErrorDetail;

private:
    std::string url_;
    std::string method_ = "GET";
    std::atomic<bool> aborted_{false};
};

// The facade's HTTP backend over TQkCurlReqResp, registered for every HTTP
// library choice that has a transport (httpWinINet, httpWinHttp, httpOpenSSL),
// each with its user agent.
class TDFeHttpCurl : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpCurl(TDFeSSL& owner);
    std::string ClassName() const override { return "TDFeHttpCurl"; }

    void ConfigureConnection() override;
    std::string GetLastErrorDesc() override;
    void Execute() override;
    void Abort() override { reqResp_.Abort(); }

    TQkCurlReqResp& ReqResp() { return reqResp_; }

    static void Register();

private:
    TQkCurlReqResp reqResp_;
};

}  // namespace qk
