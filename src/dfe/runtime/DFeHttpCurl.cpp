#include "dfe/runtime/DFeHttpCurl.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <array>
#include <exception>
#include <memory>
#include <mutex>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// The platform codes the failure texts carry, with their descriptions.
struct ErrorText {
    std::uint32_t code;
    std::string_view text;
};

constexpr ErrorText kErrorTexts[] = {
    {12002, "TimeOut de Requisição"},
    {12003, "Ocorreu um erro na comunicação"},
    {12005, "A URL é inválida"},
    {12007, "O nome do servidor não pode ser resolvido"},
    {12017, "A operação foi cancelada"},
    {12029, "Conexão com o Servidor falhou"},
    {12030, "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado"},
    {12031, "A conexão com o servidor foi redefinida"},
    {12044, "O servidor exige um Certificado Digital do cliente"},
    {12045, "Certificado raiz não é confiável pelo provedor de confiança"},
    {12057, "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline"},
    {12157, "Erro relacionado ao Canal Seguro"},
    {12175, "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"},
    {12185,
     "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado de "
     "cliente pode ter sido importado para o computador sem a chave privada"},
    {12186, "Falha ao obter a Chave Privada do Certificado para comunicação segura"},
};

constexpr std::string_view kOpenSession = "Falha abrindo Sessão HTTP. ";
constexpr std::string_view kOpenConnection = "Falha abrindo Conexão HTTP. ";
constexpr std::string_view kSetCertificate = "Falha ajustando certificado na Conexão. ";
constexpr std::string_view kSending = "Falha Enviando a Requisição. ";
constexpr std::string_view kReceiving = "Falha ao Receber Resposta. ";
constexpr std::string_view kReading = "Falha ao Ler Dados da Resposta. ";

// How each failure of the library reads: its code and the step it belongs to.
struct CurlFailure {
    CURLcode curl;
    std::uint32_t code;
    std::string_view step;
};

constexpr CurlFailure kCurlFailures[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, 12005, kOpenConnection},
    {CURLE_URL_MALFORMAT, 12005, kOpenConnection},
    {CURLE_COULDNT_RESOLVE_PROXY, 12007, kOpenSession},
    {CURLE_COULDNT_RESOLVE_HOST, 12007, kOpenConnection},
    {CURLE_COULDNT_CONNECT, 12029, kOpenConnection},
    {CURLE_PROXY, 12029, kOpenSession},
    {CURLE_OPERATION_TIMEDOUT, 12002, kReceiving},
    {CURLE_SSL_CONNECT_ERROR, 12157, kOpenConnection},
    {CURLE_SSL_CIPHER, 12157, kOpenConnection},
    {CURLE_SSL_CACERT_BADFILE, 12157, kOpenSession},
    {CURLE_PEER_FAILED_VERIFICATION, 12175, kOpenConnection},
    {CURLE_SSL_CERTPROBLEM, 12186, kSetCertificate},
    {CURLE_SEND_ERROR, 12030, kSending},
    {CURLE_RECV_ERROR, 12030, kReceiving},
    {CURLE_WEIRD_SERVER_REPLY, 12030, kReceiving},
    {CURLE_GOT_NOTHING, 12031, kReceiving},
    {CURLE_PARTIAL_FILE, 12031, kReading},
};

// The TLS versions offered; below 1.2 is never offered, whatever old settings
// ask for.
struct TlsChoice {
    TSSLType type;
    long version;
};

constexpr TlsChoice kTlsChoices[] = {
    {LT_TLSv1_2, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2)},
    {LT_TLSv1_3, CURL_SSLVERSION_TLSv1_3},
};

long TlsVersionOf(TSSLType type) {
    for (const auto& c : kTlsChoices)
        if (c.type == type) return c.version;
    return CURL_SSLVERSION_TLSv1_2;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The easy handle inside a multi handle, so that the working thread can look
// at the abort flag while it waits.
class Session {
public:
    Session() : easy_(curl_easy_init()), multi_(curl_multi_init()) {}
    ~Session() {
        if (multi_ && easy_ && added_) curl_multi_remove_handle(multi_, easy_);
        if (easy_) curl_easy_cleanup(easy_);
        if (multi_) curl_multi_cleanup(multi_);
        if (headers_) curl_slist_free_all(headers_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    CURL* Easy() const { return easy_; }
    bool Ok() const { return easy_ && multi_; }
    void AddHeader(const std::string& line) {
        curl_slist* grown = curl_slist_append(headers_, line.c_str());
        if (!grown) throw std::bad_alloc();
        headers_ = grown;
    }
    curl_slist* Headers() const { return headers_; }

    // Runs the transfer to its end or until `aborted`.
    CURLcode Run(const std::atomic<bool>& aborted) {
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
        added_ = true;
        int running = 1;
        while (running) {
            if (aborted) return CURLE_ABORTED_BY_CALLBACK;
            if (curl_multi_perform(multi_, &running) != CURLM_OK) return CURLE_FAILED_INIT;
            if (running && curl_multi_poll(multi_, nullptr, 0, 50, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
            if (msg->msg == CURLMSG_DONE) return msg->data.result;
        return CURLE_FAILED_INIT;
    }

private:
    CURL* easy_;
    CURLM* multi_;
    curl_slist* headers_ = nullptr;
    bool added_ = false;
};

// What the callbacks share with Execute; exceptions wait here, as they cannot
// pass through the library.
struct Exchange {
    std::string* response;
    std::vector<std::string>* headers;
    const TQkCurlReqResp* owner;
    std::string tlsFailure;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Exchange*>(user)->response->append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    std::string line = TrimRight(std::string_view(data, size * count));
    if (StartsWith(line, "HTTP/"))
        x->headers->clear();  // a "100 Continue" before the answer
    else if (!line.empty())
        x->headers->push_back(line);
    return size * count;
}

CURLcode OnTlsContext(CURL*, void* context, void* user) {
    auto* x = static_cast<Exchange*>(user);
    auto* ctx = static_cast<SSL_CTX*>(context);
    if (!x->owner->CAFile.empty() &&
        X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), x->owner->CAFile.c_str()) != 1) {
        ERR_clear_error();
        x->tlsFailure = "Arquivo de certificados confiáveis inválido: " + x->owner->CAFile;
        return CURLE_SSL_CACERT_BADFILE;
    }
    if (!x->owner->ConfigureTls) return CURLE_OK;
    try {
        x->owner->ConfigureTls(ctx);
    } catch (const std::exception& e) {
        x->tlsFailure = e.what();
        return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
}

void SetHeader(std::vector<std::string>& lines, const std::string& name, const std::string& value) {
    for (auto& line : lines)
        if (StartsWith(line, name)) {
            line = name + ": " + value;
            return;
        }
    lines.push_back(name + ": " + value);
}

bool IsChainFailure(long verifyResult) {
    switch (verifyResult) {
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_CERT_UNTRUSTED: return true;
        default: return false;
    }
}

}  // namespace

// --- TQkCurlReqResp -------------------------------------------------------------

TQkCurlReqResp::TQkCurlReqResp() { Clear(); }
TQkCurlReqResp::~TQkCurlReqResp() = default;

void TQkCurlReqResp::Clear() {
    HeaderReq.clear();
    HeaderResp.clear();
    LastErrorCode = 0;
    HTTPResultCode = 0;
    method_ = "GET";
    SOAPAction.clear();
    MimeType = "text/html";
    Charset = "utf-8";
    Data.clear();
    SSLType = LT_all;
    TimeOut = 10000;
    ConfigureTls = nullptr;
    CAFile.clear();
    LastErrorDetail.clear();
}

void TQkCurlReqResp::setMethod(std::string_view value) { method_ = UpperCase(value); }

std::vector<std::string> TQkCurlReqResp::BuildHeaders() const {
    std::vector<std::string> lines = HeaderReq;
    if (!MimeType.empty()) {
        // The backends hand over "…; charset=utf-8" already: one charset only.
        const bool named = LowerCase(MimeType).find("charset=") != std::string::npos;
        SetHeader(lines, "Content-Type", named || Charset.empty() ? MimeType : MimeType + "; charset=" + Charset);
    }
    if (!Charset.empty()) SetHeader(lines, "Accept-Charset", Charset);
    if (!SOAPAction.empty()) SetHeader(lines, "SOAPAction", "\"" + Replace(SOAPAction, "\"", "\"\"") + "\"");
    return lines;
}

std::string TQkCurlReqResp::GetErrorMessage(std::uint32_t code) {
    std::string text;
    for (const auto& e : kErrorTexts)
        if (e.code == code) text = std::string(e.text);
    if (code > 0) text = IntToStr(code) + " - " + text;
    return text.empty() ? text : "Erro: " + text;
}

void TQkCurlReqResp::Execute(std::string& response) {
    HeaderResp.clear();
    HTTPResultCode = 0;
    LastErrorCode = 0;
    LastErrorDetail.clear();
    // An abort that came before the start still counts; it ends with this run.
    struct ResetAbort {
        std::atomic<bool>& flag;
        ~ResetAbort() { flag = false; }
    } resetAbort{aborted_};
    GlobalInit();
    Session session;
    auto fail = [&](std::string_view step, std::uint32_t code) {
        LastErrorCode = code;
        throw EQkCurlReqResp(std::string(step) + GetErrorMessage(code));
    };
    if (aborted_) {
        LastErrorCode = 12017;
        throw EQkCurlReqResp("Conexão foi abortada");
    }
    if (!session.Ok()) fail(kOpenSession, 12003);

    CURL* c = session.Easy();
    Exchange x{&response, &HeaderResp, this, {}};
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgent.c_str());
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, TlsVersionOf(SSLType));
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, OnTlsContext);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &x);
    // A fresh connection each time: the context callback must see every one.
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    if (TimeOut > 0) {
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(TimeOut));
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeOut));
    }
    // Only the proxy the settings name: the empty text also keeps the library
    // from taking one from the environment.
    std::string proxy = ProxyHost;
    if (!ProxyHost.empty() && !ProxyPort.empty()) proxy += ":" + ProxyPort;
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
    if (!Trim(ProxyUser).empty()) {
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, ProxyUser.c_str());
        if (!Trim(ProxyPass).empty()) curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, ProxyPass.c_str());
    }

    for (const auto& line : BuildHeaders()) session.AddHeader(line);
    session.AddHeader("Expect:");  // no "100 Continue" round trip
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, session.Headers());
    if (method_ == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        if (method_ != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method_.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, Data.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Data.size()));
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &x);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &x);

    const CURLcode rc = session.Run(aborted_);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    HTTPResultCode = static_cast<std::int32_t>(status);
    if (rc == CURLE_OK) return;

    LastErrorDetail = x.tlsFailure;
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        LastErrorCode = 12017;
        throw EQkCurlReqResp("Conexão foi abortada");
    }
    const std::string words = LowerCase(detail);
    // A server that demands a client certificate says so with "certificate
    // required" (TLS 1.3, only after the handshake) or a bare handshake
    // failure (TLS 1.2).
    const bool demanded = words.find("certificate required") != std::string::npos ||
                          (!ConfigureTls && words.find("alert handshake failure") != std::string::npos);
    if (demanded) fail(rc == CURLE_RECV_ERROR ? kReceiving : kOpenConnection, 12044);
    if (rc == CURLE_PEER_FAILED_VERIFICATION) {
        long verify = X509_V_OK;
        curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verify);
        if (IsChainFailure(verify)) fail(kOpenConnection, 12045);
    }
    for (const auto& f : kCurlFailures)
        if (f.curl == rc) fail(f.step, f.code);
    if (LastErrorDetail.empty()) LastErrorDetail = detail;
    fail(kReceiving, 12003);
}

// --- the backend ------------------------------------------------------------------

namespace {

struct Agent {
    TSSLHttpLib lib;
    std::string_view text;
};
constexpr Agent kAgents[] = {
    {httpWinINet, "WinINet QK52/1.0"},
    {httpWinHttp, "WinHTTP QK52/1.0"},
    {httpOpenSSL, "Synapse OpenSSL QK52/1.0"},
};

std::unique_ptr<TDFeSSLHttpClass> NewCurlBackend(TDFeSSL& owner) { return std::make_unique<TDFeHttpCurl>(owner); }

}  // namespace

TDFeHttpCurl::TDFeHttpCurl(TDFeSSL& owner) : TDFeSSLHttpClass(owner) {}

void TDFeHttpCurl::Register() {
    for (const auto& a : kAgents) TDFeSSL::RegisterHttpBackend(a.lib, NewCurlBackend);
}

void TDFeHttpCurl::ConfigureConnection() {
    TDFeSSLHttpClass::ConfigureConnection();
    TQkCurlReqResp& r = reqResp_;
    r.Clear();
    for (const auto& a : kAgents)
        if (a.lib == owner_.SSLHttpLib()) r.UserAgent = std::string(a.text);
    r.ProxyHost = owner_.ProxyHost;
    r.ProxyPort = owner_.ProxyPort;
    r.ProxyUser = owner_.ProxyUser;
    r.ProxyPass = owner_.ProxyPass;
    r.setURL(URL);
    r.setMethod(Method);
    r.MimeType = MimeType;
    r.SOAPAction = SoapAction;
    r.HeaderReq.insert(r.HeaderReq.end(), HeaderReq.begin(), HeaderReq.end());
    if (owner_.UseCertificateHTTP) {
        TDFeSSL* ssl = &owner_;
        r.ConfigureTls = [ssl](SSL_CTX* context) { ssl->ConfigureTlsClient(context); };
    }
    r.CAFile = owner_.ArquivoCA;
    r.SSLType = owner_.SSLType;
    r.TimeOut = owner_.TimeOut;
    r.Data = DataReq;
}

std::string TDFeHttpCurl::GetLastErrorDesc() {
    std::string text = TQkCurlReqResp::GetErrorMessage(static_cast<std::uint32_t>(InternalErrorCode));
    if (!reqResp_.LastErrorDetail.empty()) text += (text.empty() ? "" : " - ") + reqResp_.LastErrorDetail;
    return text;
}

void TDFeHttpCurl::Execute() {
    ConfigureConnection();
    struct CopyBack {
        TDFeHttpCurl& self;
        ~CopyBack() {
            self.HTTPResultCode = self.reqResp_.HTTPResultCode;
            self.InternalErrorCode = static_cast<std::int32_t>(self.reqResp_.LastErrorCode);
            self.HeaderResp = self.reqResp_.HeaderResp;
        }
    } copyBack{*this};
    reqResp_.Execute(DataResp);
}

}  // namespace qk
