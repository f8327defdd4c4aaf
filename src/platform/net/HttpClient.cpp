/*
 * Runs blocking HTTP and HTTPS requests through libcurl, each on a handle of its own. Every
 * request goes through Perform, which turns the options into curl settings, lets Run drive the
 * transfer and then either returns with the response filled or throws a NetError. Body bytes
 * travel from OnBody into the sink held by Transfer, which appends them to the response or writes
 * them to the replacing file. An abort requested on the client or through the options' flag is
 * seen by Run between two rounds. An HTTP error status is an ordinary result for Send, while Get
 * and Download throw on it.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <array>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace fs = std::filesystem;

namespace qk {

namespace {

struct Reason {
    CURLcode code;
    std::string_view text;
};

// The texts start in lower case and have no full stop because Perform places them in the middle of
// its own sentence. A code missing here is still reported, by its number.
constexpr Reason kReasons[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, "protocolo não suportado"},
    {CURLE_FAILED_INIT, "falha ao iniciar a comunicação"},
    {CURLE_URL_MALFORMAT, "endereço inválido"},
    {CURLE_COULDNT_RESOLVE_PROXY, "não foi possível localizar o servidor proxy"},
    {CURLE_COULDNT_RESOLVE_HOST, "não foi possível localizar o servidor"},
    {CURLE_COULDNT_CONNECT, "não foi possível conectar ao servidor"},
    {CURLE_WEIRD_SERVER_REPLY, "resposta inválida do servidor"},
    {CURLE_HTTP2, "erro no protocolo HTTP/2"},
    {CURLE_PARTIAL_FILE, "a transferência terminou antes do fim"},
    {CURLE_HTTP_RETURNED_ERROR, "o servidor respondeu com erro"},
    {CURLE_WRITE_ERROR, "erro ao gravar os dados recebidos"},
    {CURLE_READ_ERROR, "erro ao ler os dados a enviar"},
    {CURLE_OUT_OF_MEMORY, "memória insuficiente"},
    {CURLE_OPERATION_TIMEDOUT, "tempo de espera esgotado"},
    {CURLE_SSL_CONNECT_ERROR, "falha ao estabelecer a conexão segura"},
    {CURLE_ABORTED_BY_CALLBACK, "transferência cancelada"},
    {CURLE_TOO_MANY_REDIRECTS, "redirecionamentos demais"},
    {CURLE_GOT_NOTHING, "o servidor não enviou resposta"},
    {CURLE_SEND_ERROR, "erro ao enviar dados"},
    {CURLE_RECV_ERROR, "erro ao receber dados"},
    {CURLE_SSL_CERTPROBLEM, "problema no certificado do cliente"},
    {CURLE_SSL_CIPHER, "nenhuma cifra em comum com o servidor"},
    {CURLE_PEER_FAILED_VERIFICATION, "o certificado do servidor não é confiável"},
    {CURLE_BAD_CONTENT_ENCODING, "codificação da resposta desconhecida"},
    {CURLE_LOGIN_DENIED, "acesso negado"},
    {CURLE_SSL_CACERT_BADFILE, "não foi possível ler os certificados confiáveis"},
    {CURLE_SSL_ISSUER_ERROR, "o emissor do certificado do servidor não confere"},
    {CURLE_HTTP2_STREAM, "erro no protocolo HTTP/2"},
    {CURLE_PROXY, "falha no servidor proxy"},
};

// Codes outside the table give, for CURLE_READ... style values such as 37, "erro 37 na
// comunicação".
std::string ReasonText(CURLcode code) {
    for (const auto& r : kReasons)
        if (r.code == code) return std::string(r.text);
    return "erro " + IntToStr(code) + " na comunicação";
}

constexpr std::pair<NetCode, CURLcode> kNetCodes[] = {
    {NetCode::UnsupportedProtocol, CURLE_UNSUPPORTED_PROTOCOL},
    {NetCode::UrlMalformat, CURLE_URL_MALFORMAT},
    {NetCode::CouldntResolveProxy, CURLE_COULDNT_RESOLVE_PROXY},
    {NetCode::CouldntResolveHost, CURLE_COULDNT_RESOLVE_HOST},
    {NetCode::CouldntConnect, CURLE_COULDNT_CONNECT},
    {NetCode::WeirdServerReply, CURLE_WEIRD_SERVER_REPLY},
    {NetCode::PartialFile, CURLE_PARTIAL_FILE},
    {NetCode::OperationTimedOut, CURLE_OPERATION_TIMEDOUT},
    {NetCode::SslConnectError, CURLE_SSL_CONNECT_ERROR},
    {NetCode::Aborted, CURLE_ABORTED_BY_CALLBACK},
    {NetCode::GotNothing, CURLE_GOT_NOTHING},
    {NetCode::SendError, CURLE_SEND_ERROR},
    {NetCode::RecvError, CURLE_RECV_ERROR},
    {NetCode::SslCertProblem, CURLE_SSL_CERTPROBLEM},
    {NetCode::SslCipher, CURLE_SSL_CIPHER},
    {NetCode::PeerFailedVerification, CURLE_PEER_FAILED_VERIFICATION},
    {NetCode::SslCaCertBadFile, CURLE_SSL_CACERT_BADFILE},
    {NetCode::Proxy, CURLE_PROXY},
};
// Evaluated at compile time. Perform stores the curl result in NetError as it is, so an enumerator
// with another value would name the wrong failure.
constexpr bool NetCodesMatch() {
    for (auto [ours, theirs] : kNetCodes)
        if (static_cast<int>(ours) != static_cast<int>(theirs)) return false;
    return true;
}
static_assert(NetCodesMatch(), "NetCode must hold libcurl's values");

// libcurl takes both bounds in one number: the minimum in the low bits, the maximum in the upper
// 16. With 1.2 and 1.3 that is 6 | (7 << 16) = 458758. A bound left at Default matches no table
// entry and adds nothing, so libcurl decides on that side.
long SslVersion(TlsVersion min, TlsVersion max) {
    static constexpr std::pair<TlsVersion, long> kMin[] = {
        {TlsVersion::V1_2, CURL_SSLVERSION_TLSv1_2}, {TlsVersion::V1_3, CURL_SSLVERSION_TLSv1_3}};
    static constexpr std::pair<TlsVersion, long> kMax[] = {
        {TlsVersion::V1_2, CURL_SSLVERSION_MAX_TLSv1_2}, {TlsVersion::V1_3, CURL_SSLVERSION_MAX_TLSv1_3}};
    long version = CURL_SSLVERSION_DEFAULT;
    for (auto [v, bits] : kMin)
        if (v == min) version = bits;
    for (auto [v, bits] : kMax)
        if (v == max) version |= bits;
    return version;
}

// Requests may start on several threads at once; call_once makes the later ones wait until the
// first has finished the library's setup.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// On failure curl_slist_append returns null and leaves the old list untouched, so the owner keeps
// it until the call has succeeded. The release must come before the reset: the returned head is
// usually the same pointer, and a plain reset would free the list just grown.
void Append(HeaderList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw std::bad_alloc();
    list.release();
    list.reset(grown);
}

// What the callbacks share with the call that runs the transfer. Exceptions
// cannot pass through libcurl, so they wait here until it returns.
struct Transfer {
    // Receives the body piece by piece; the bytes are valid only during the call.
    std::function<void(const char*, size_t)> sink;
    const TransferProgress* progress = nullptr;
    const std::function<void(void*)>* tlsContext = nullptr;
    HttpResponse* response = nullptr;
    // Set by a callback just before it tells libcurl to stop; Perform rethrows it once the
    // transfer has returned.
    std::exception_ptr failure;
    // Set both when the progress function answers false and when Run sees an abort.
    bool cancelled = false;
};

// Returning a count other than the one received makes libcurl end the transfer with a write error.
// That code only serves to stop; the stored exception is what the caller gets.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    try {
        t->sink(data, size * count);
    } catch (...) {
        t->failure = std::current_exception();
        return 0;
    }
    return size * count;
}

// libcurl passes one whole header line per call, with its line break and no terminating zero. The
// blank line that closes the block ends up empty and is dropped. The status line itself is not
// kept: a 302 with "Location" followed by a 200 with "Content-Type" leaves just "Content-Type".
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Each answer (a redirection, a "100 Continue") starts over.
    if (StartsWith(line, "HTTP/"))
        t->response->headers.clear();
    else if (!line.empty())
        t->response->headers.push_back(line);
    return size * count;
}

// The progress function takes the received bytes first and the total second, the reverse of
// libcurl's order. The total is 0 while the length is unknown. Any non-zero return aborts the
// transfer.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    try {
        if (!(*t->progress)(static_cast<std::uint64_t>(dlnow), static_cast<std::uint64_t>(dltotal))) {
            t->cancelled = true;
            return 1;
        }
    } catch (...) {
        t->failure = std::current_exception();
        return 1;
    }
    return 0;
}

// An error code returned here ends the connection attempt before the request is sent; the
// exception kept in the transfer then takes its place.
CURLcode OnTlsContext(CURL*, void* context, void* user) {
    auto* t = static_cast<Transfer*>(user);
    try {
        (*t->tlsContext)(context);
    } catch (...) {
        t->failure = std::current_exception();
        return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
}

// Runs the transfer in a multi handle, so that an abort is seen within a
// poll's time whatever the server does.
CURLcode Run(CURL* easy, const std::atomic<bool>& aborted, const std::atomic<bool>* abortFlag, bool& cancelled) {
    Multi multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_FAILED_INIT;
    // Declared after the multi handle and therefore destroyed before it, on every way out. The
    // easy handle must leave the multi handle before either is cleaned up.
    struct Detach {
        CURLM* multi;
        CURL* easy;
        ~Detach() { curl_multi_remove_handle(multi, easy); }
    } detach{multi.get(), easy};
    // Starts at 1 so that the loop is entered and an abort is checked before anything is sent.
    int running = 1;
    while (running) {
        if (aborted || (abortFlag && *abortFlag)) {
            cancelled = true;
            return CURLE_ABORTED_BY_CALLBACK;
        }
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) return CURLE_FAILED_INIT;
        // Waits for socket activity for at most 50 ms, which bounds how long an idle transfer
        // delays the next abort check. A finished transfer skips the wait.
        if (running && curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
    }
    // curl_multi_perform reports only the state of the multi handle; the outcome of the transfer
    // itself comes in its DONE message. The result is copied out before Detach runs, since
    // removing the handle invalidates the message.
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left))
        if (msg->msg == CURLMSG_DONE) return msg->data.result;
    return CURLE_FAILED_INIT;
}

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

// The status is 0 when the limited sink calls this, because the response code is read only after
// Run has returned.
[[noreturn]] void FailTooLarge(const std::string& url, std::uint64_t limit, long status) {
    throw NetError("A resposta de \"" + url + "\" passa do limite de " +
                       FormatFloat("#,##0", static_cast<double>(limit)) + " bytes e foi recusada.",
                   CURLE_FILESIZE_EXCEEDED, status, url, {});
}

// The error code 0 tells that the transfer itself went well and only the server's answer was a
// refusal.
[[noreturn]] void FailStatus(const std::string& url, long status) {
    throw NetError("O servidor respondeu com o código HTTP " + IntToStr(status) + " ao acessar \"" + url + "\".", 0,
                   status, url, {});
}

// Throws on transfer failures but leaves the HTTP status to the caller. libcurl keeps pointers to
// the body, the header list, the error buffer and the Transfer without copying them, so all of
// them must live until Run returns. A null progress means no reports, and a bodyLimit of 0 means
// no limit.
void Perform(const HttpOptions& o, const std::atomic<bool>& aborted, const std::string& method, const std::string& url,
             const std::string& body, const std::string& contentType, std::function<void(const char*, size_t)> sink,
             const TransferProgress* progress, HttpResponse& response, std::uint64_t bodyLimit = 0) {
    GlobalInit();
    Easy easy(curl_easy_init());
    if (!easy) throw NetError("Erro na comunicação com \"" + url + "\": " + ReasonText(CURLE_FAILED_INIT) + ".",
                              CURLE_FAILED_INIT, 0, url, {});
    CURL* c = easy.get();
    Transfer t;
    t.sink = std::move(sink);
    t.progress = progress;
    t.tlsContext = &o.tlsContext;
    t.response = &response;
    char detail[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    // Keeps libcurl from using signals for its timeouts, which would be process-wide and
    // unsuitable for several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // The protocol list is set for redirections too, so a server cannot lead the request to
    // another kind of address. An eleventh redirection ends in CURLE_TOO_MANY_REDIRECTS.
    if (o.followRedirects) {
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    } else {
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    }
    // The first setting checks the certificate chain; the second, with 2, checks that the
    // certificate belongs to the host in the URL.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (o.tlsMin != TlsVersion::Default || o.tlsMax != TlsVersion::Default)
        curl_easy_setopt(c, CURLOPT_SSLVERSION, SslVersion(o.tlsMin, o.tlsMax));
    if (!o.trustedCertificates.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, o.trustedCertificates.c_str());
    // The function takes part in a new handshake. A reused connection would bypass it and a cached
    // session would shorten the handshake, so both are turned off when it is set.
    if (o.tlsContext) {
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, OnTlsContext);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &t);
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }
    curl_easy_setopt(c, CURLOPT_USERAGENT, o.userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutMs));
    // Fewer than 1 byte per second for this long counts as a timeout. libcurl wants whole seconds,
    // so the value is rounded up: 1500 ms gives 2 and 1 ms gives 1, where plain division would
    // give 0 and switch the check off.
    if (o.stallTimeoutMs > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>((o.stallTimeoutMs + 999) / 1000));
    }

    // Only the proxy the settings name; an empty text also keeps curl from
    // taking one from the environment.
    curl_easy_setopt(c, CURLOPT_PROXY, o.proxy.host.c_str());
    if (!o.proxy.host.empty()) {
        if (!o.proxy.port.empty()) {
            // Checked before any traffic; text that is no number, or a number outside 1 to 65535,
            // throws here with error code 0.
            int64_t port = 0;
            if (!TryParseInt(o.proxy.port, port) || port < 1 || port > 65535)
                throw NetError("Porta do servidor proxy inválida: \"" + o.proxy.port + "\".", 0, 0, url, {});
            curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(port));
        }
        if (!o.proxy.user.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, o.proxy.user.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, o.proxy.password.c_str());
        }
    }

    HeaderList headers;
    for (const auto& h : o.headers) Append(headers, h);
    if (!contentType.empty()) Append(headers, "Content-Type: " + contentType);
    Append(headers, "Expect:");  // no "100 Continue" round trip before a body
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    if (method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        // The custom request only replaces the method's word. A PUT with a body is set up as a
        // POST under another name, and a DELETE without one as a GET. A POST sets its fields even
        // when empty, so that it goes out with length 0 instead of waiting for data from a read
        // callback. The explicit size lets the body hold zero bytes.
        if (method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (method == "POST" || !body.empty()) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        }
    }

    // An announced length past the limit is refused before the body comes;
    // one not announced, as it passes the limit.
    if (bodyLimit > 0) {
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyLimit));
        // Wraps the original sink with a running count. With a limit of 1000 and two pieces of
        // 600, the first goes through and the second brings the count to 1200 and throws, so the
        // inner sink never holds more than the limit. Exactly 1000 bytes are accepted.
        t.sink = [&, inner = std::move(t.sink), received = std::uint64_t{0}](const char* d, size_t n) mutable {
            received += n;
            if (received > bodyLimit) FailTooLarge(url, bodyLimit, 0);
            inner(d, n);
        };
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // The pointer is null for Send, and the function behind it may be empty for Download. libcurl
    // calls the progress callback only once NOPROGRESS is turned off.
    if (progress && *progress) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }

    CURLcode rc = Run(c, aborted, o.abortFlag, t.cancelled);
    // Read before any throw so that the errors below can carry the status; it stays 0 when no
    // answer came.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // Must come before the checks of rc: after a callback's exception, rc only tells that the
    // transfer was stopped, not why.
    if (t.failure) std::rethrow_exception(t.failure);
    if (rc == CURLE_FILESIZE_EXCEEDED) FailTooLarge(url, bodyLimit, response.status);
    if (rc != CURLE_OK) {
        auto reason = t.cancelled ? ReasonText(CURLE_ABORTED_BY_CALLBACK) : ReasonText(rc);
        // The reason is the sentence for the user, while detail carries libcurl's own, more
        // specific text.
        NetError e("Erro na comunicação com \"" + url + "\": " + reason + ".", rc, response.status, url, detail);
        if (rc == CURLE_PEER_FAILED_VERIFICATION) curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &e.VerifyResult);
        throw e;
    }
}

}  // namespace

// Gives the first header of that name. Only the first colon separates, so "Host: a:80" yields
// "a:80". A missing header and one with an empty value both give an empty text.
std::string HttpResponse::Header(const std::string& name) const {
    for (const auto& line : headers) {
        auto colon = line.find(':');
        if (colon != std::string::npos && SameText(Trim(std::string_view(line).substr(0, colon)), name))
            return Trim(std::string_view(line).substr(colon + 1));
    }
    return {};
}

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {}

HttpResponse HttpClient::Send(const std::string& method, const std::string& url, const std::string& body,
                              const std::string& contentType) {
    HttpResponse r;
    Send(method, url, body, contentType, r);
    return r;
}

// Fills the caller's object as data arrives, so after an exception it still holds the headers and
// the part of the body received so far. The overload that returns a response loses them in that
// case.
void HttpClient::Send(const std::string& method, const std::string& url, const std::string& body,
                      const std::string& contentType, HttpResponse& response) {
    // Forgets an abort made before this call; the flag in the options is not reset and still stops
    // the request.
    aborted_ = false;
    response = {};
    Perform(options_, aborted_, method, url, body, contentType,
            [&](const char* d, size_t n) { response.body.append(d, n); }, nullptr, response, options_.answerLimit);
}

std::string HttpClient::Get(const std::string& url) {
    auto r = Send("GET", url);
    if (!IsSuccess(r.status)) FailStatus(url, r.status);
    // A member of a local is not moved implicitly on return, so without std::move the body would
    // be copied.
    return std::move(r.body);
}

// No size limit applies here. The status is known to be good only after the transfer, so the body
// of an error answer is written to the ".part" file as well; Commit is reached only after a
// complete transfer with a 2xx status.
void HttpClient::Download(const std::string& url, const fs::path& file, TransferProgress progress) {
    aborted_ = false;
    ReplacingFile out(file, fs::path(file.string() + ".part"));
    out.Write({});  // the ".part" file exists from the start, emptied
    HttpResponse r;
    Perform(options_, aborted_, "GET", url, {}, {}, [&](const char* d, size_t n) { out.Write(std::string_view(d, n)); },
            &progress, r);
    if (!IsSuccess(r.status)) FailStatus(url, r.status);
    out.Commit();
}

// Works byte by byte, so "é" in UTF-8 becomes "%C3%A9" and a space "%20". Reserved characters and
// "%" are kept: the URL's structure survives and existing escapes are not encoded twice, but a
// literal "%" must already come as "%25".
std::string EncodeUrl(const std::string& url) {
    static constexpr std::string_view kKept =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 128 up stay positive and the shift below gives an index from 0
    // to 15.
    for (unsigned char ch : url) {
        if (kKept.find(static_cast<char>(ch)) != std::string_view::npos) {
            out.push_back(static_cast<char>(ch));
        } else {
            out.push_back('%');
            out.push_back(kHex[ch >> 4]);
            out.push_back(kHex[ch & 15]);
        }
    }
    return out;
}

}  // namespace qk
