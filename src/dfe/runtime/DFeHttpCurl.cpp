/*
 * Carries one HTTP exchange over HttpClient and turns its failures into Portuguese messages with
 * numeric codes. TDFeHttpCurl::Execute copies the facade's settings into a TQkCurlReqResp, runs
 * it, and copies status, code and headers back even when it throws. Inside,
 * TQkCurlReqResp::Execute builds the options, lets a callback set up the TLS context, sends, and
 * maps a failure to a step and a code. The abort flag is shared with other threads and is dropped
 * at the end of each run. Register must run before the facade can build this backend.
 */
#include "dfe/runtime/DFeHttpCurl.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "platform/net/HttpClient.h"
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
    {12002, "Tempo de espera esgotado: o servidor não respondeu a tempo"},
    {12003, "Ocorreu um erro na comunicação"},
    {12005, "A URL é inválida"},
    {12007, "O nome do servidor não pode ser resolvido"},
    {12017, "A operação foi cancelada"},
    {12029, "A conexão com o servidor foi recusada ou não pôde ser aberta"},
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

// The step texts end in a space because Execute joins them directly to the text of
// GetErrorMessage.
constexpr std::string_view kOpenSession = "Falha abrindo Sessão HTTP. ";
constexpr std::string_view kOpenConnection = "Falha abrindo Conexão HTTP. ";
constexpr std::string_view kSetCertificate = "Falha ajustando certificado na Conexão. ";
constexpr std::string_view kSending = "Falha Enviando a Requisição. ";
constexpr std::string_view kReceiving = "Falha ao Receber Resposta. ";
constexpr std::string_view kReading = "Falha ao Ler Dados da Resposta. ";

// How each failure of the transport reads: its code and the step it belongs to.
struct NetFailure {
    NetCode net;
    std::uint32_t code;
    std::string_view step;
};

// Searched after the abort, client-certificate and chain checks in Execute, so those readings win
// over a row here. A NetCode without a row ends as 12003 at the receiving step.
constexpr NetFailure kNetFailures[] = {
    {NetCode::UnsupportedProtocol, 12005, kOpenConnection},
    {NetCode::UrlMalformat, 12005, kOpenConnection},
    {NetCode::CouldntResolveProxy, 12007, kOpenSession},
    {NetCode::CouldntResolveHost, 12007, kOpenConnection},
    {NetCode::CouldntConnect, 12029, kOpenConnection},
    {NetCode::Proxy, 12029, kOpenSession},
    {NetCode::OperationTimedOut, 12002, kReceiving},
    {NetCode::SslConnectError, 12157, kOpenConnection},
    {NetCode::SslCipher, 12157, kOpenConnection},
    {NetCode::SslCaCertBadFile, 12157, kOpenSession},
    {NetCode::PeerFailedVerification, 12175, kOpenConnection},
    {NetCode::SslCertProblem, 12186, kSetCertificate},
    {NetCode::SendError, 12030, kSending},
    {NetCode::RecvError, 12030, kReceiving},
    {NetCode::WeirdServerReply, 12030, kReceiving},
    {NetCode::GotNothing, 12031, kReceiving},
    {NetCode::PartialFile, 12031, kReading},
};

// The TLS versions offered; below 1.2 is never offered, whatever old settings
// ask for.
struct TlsChoice {
    TSSLType type;
    TlsVersion min, max;
};

constexpr TlsChoice kTlsChoices[] = {
    {LT_TLSv1_2, TlsVersion::V1_2, TlsVersion::V1_2},
    {LT_TLSv1_3, TlsVersion::V1_3, TlsVersion::Default},
};

// A type without a row, such as LT_all or LT_SSLv3, gets 1.2 as its minimum and no upper limit of
// ours.
TlsChoice TlsChoiceOf(TSSLType type) {
    for (const auto& c : kTlsChoices)
        if (c.type == type) return c;
    return {type, TlsVersion::V1_2, TlsVersion::Default};
}

// The TLS context could not be set up: the code and step it reads as, and why.
struct TlsSetupFailure : std::runtime_error {
    // Thrown from the tlsContext callback and caught around Send in Execute, which takes the step
    // and code from here and keeps the reason as LastErrorDetail.
    TlsSetupFailure(std::uint32_t c, std::string_view s, const std::string& why)
        : std::runtime_error(why), code(c), step(s) {}
    std::uint32_t code;
    std::string_view step;
};

// Replaces the first line that starts with the name, otherwise appends one. BuildHeaders thereby
// lets its own Content-Type take the place of one in HeaderReq instead of sending both.
void SetHeader(std::vector<std::string>& lines, const std::string& name, const std::string& value) {
    for (auto& line : lines)
        if (StartsWith(line, name)) {
            line = name + ": " + value;
            return;
        }
    lines.push_back(name + ": " + value);
}

// What failed, in words, without the platform's code (which means nothing to the user).
std::string Meaning(std::uint32_t code) {
    // Unlike GetErrorMessage, a listed code yields its text alone. An unlisted one yields the
    // general sentence with its number, and 0 yields an empty string.
    for (const auto& e : kErrorTexts)
        if (e.code == code) return std::string(e.text);
    return code > 0 ? "Falha não identificada do transporte (código " + IntToStr(code) + ")" : std::string();
}

// Picks out the verification results that mean no trusted issuer was found. Execute reports these
// as 12045; others, such as an expired certificate, stay with 12175 from the table.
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

// UserAgent and the abort flag are left alone too. The flag must survive because
// ConfigureConnection calls this just before Execute, and an abort requested earlier would
// otherwise be lost.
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
        // With the charset utf-8, "text/html" becomes "text/html; charset=utf-8", while a type
        // that already names a charset goes out unchanged.
        SetHeader(lines, "Content-Type", named || Charset.empty() ? MimeType : MimeType + "; charset=" + Charset);
    }
    if (!Charset.empty()) SetHeader(lines, "Accept-Charset", Charset);
    if (!SOAPAction.empty()) SetHeader(lines, "SOAPAction", "\"" + Replace(SOAPAction, "\"", "\"\"") + "\"");
    return lines;
}

// Code 12002 gives "Erro: 12002 - " and its text. A code without a row still shows its number,
// with nothing after the dash.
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
        // Runs on return and on every throw, including the early abort below, so a later Execute
        // does not start out aborted.
        ~ResetAbort() { flag = false; }
    } resetAbort{aborted_};
    // The code is stored before the throw because TDFeHttpCurl copies LastErrorCode while the
    // exception unwinds.
    auto fail = [&](std::string_view step, std::uint32_t code) {
        LastErrorCode = code;
        throw EQkCurlReqResp(std::string(step) + GetErrorMessage(code));
    };
    auto aborted = [&] {
        LastErrorCode = 12017;
        throw EQkCurlReqResp("Conexão foi abortada");
    };
    if (aborted_) aborted();

    // The TLS callback keeps this variable's address, so it is declared before the client and
    // outlives it.
    std::atomic<bool> certificateAsked{false};
    HttpOptions o;
    o.userAgent = UserAgent;
    o.followRedirects = false;
    const TlsChoice tls = TlsChoiceOf(SSLType);
    o.tlsMin = tls.min;
    o.tlsMax = tls.max;
    // A TimeOut of 0 or less becomes 0. The same limit covers the connection phase and the whole
    // exchange, so connecting uses up part of the total.
    o.connectTimeoutMs = TimeOut > 0 ? TimeOut : 0;
    o.timeoutMs = TimeOut > 0 ? TimeOut : 0;
    o.stallTimeoutMs = 0;
    // The port goes with the host as the settings hold it, unchecked.
    o.proxy.host = ProxyHost;
    if (!ProxyHost.empty() && !ProxyPort.empty()) o.proxy.host += ":" + ProxyPort;
    // Trimming only decides whether the user and password are blank; the values go out as
    // configured, spaces included.
    if (!Trim(ProxyUser).empty()) {
        o.proxy.user = ProxyUser;
        if (!Trim(ProxyPass).empty()) o.proxy.password = ProxyPass;
    }
    o.headers = BuildHeaders();
    o.abortFlag = &aborted_;
    o.tlsContext = [this, &certificateAsked](void* context) {
        auto* ctx = static_cast<SSL_CTX*>(context);
        // The authorities are added to the store the context already has, so CAFile extends the
        // trust instead of replacing it. The error queue is emptied on failure so that a later
        // OpenSSL call does not pick up a stale entry.
        if (!CAFile.empty() && X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), CAFile.c_str()) != 1) {
            ERR_clear_error();
            throw TlsSetupFailure(12157, kOpenSession, "Arquivo de certificados confiáveis inválido: " + CAFile);
        }
        if (!ConfigureTls) {
            // Without a certificate of ours, note whether the server asked for one:
            // on TLS 1.3 its refusal may come after our first write, as a reset.
            SSL_CTX_set_cert_cb(
                ctx,
                [](SSL*, void* flag) {
                    static_cast<std::atomic<bool>*>(flag)->store(true);
                    // Returning 1 lets the handshake continue without a certificate; 0 would make
                    // it fail here.
                    return 1;
                },
                &certificateAsked);
            return;
        }
        try {
            ConfigureTls(ctx);
        } catch (const std::exception& e) {
            // Whatever the certificate loading throws is rewrapped, so the user sees its reason
            // next to code 12186 instead of a general transport error.
            throw TlsSetupFailure(12186, kSetCertificate, e.what());
        }
    };

    HttpClient client(std::move(o));
    HttpResponse answer;
    // Codes, headers and what came of the body stay readable after a failure.
    auto keep = [&] {
        HTTPResultCode = static_cast<std::int32_t>(answer.status);
        HeaderResp = std::move(answer.headers);
        response += answer.body;
    };
    try {
        client.Send(method_, url_, Data, {}, answer);
    } catch (const TlsSetupFailure& f) {
        keep();
        LastErrorDetail = f.what();
        fail(f.step, f.code);
    } catch (const NetError& e) {
        keep();
        // An abort is sorted out first; a connection cut by the user must not be read as a refusal
        // by the server.
        if (e.Code() == NetCode::Aborted) aborted();
        const std::string words = LowerCase(e.Detail);
        // A server that demands a client certificate says so with "certificate
        // required" (TLS 1.3, only after the handshake) or a bare handshake
        // failure (TLS 1.2).
        const bool cutShort = e.Code() == NetCode::SendError || e.Code() == NetCode::RecvError ||
                              e.Code() == NetCode::GotNothing;
        // For example, a RecvError after the server asked for a certificate we did not have reads
        // as 12044 at the receiving step. Without that request the same error falls through to the
        // table and reads as 12030.
        const bool demanded = words.find("certificate required") != std::string::npos ||
                              (!ConfigureTls && words.find("alert handshake failure") != std::string::npos) ||
                              (certificateAsked && cutShort);
        if (demanded) fail(e.Code() == NetCode::RecvError ? kReceiving : kOpenConnection, 12044);
        if (e.Code() == NetCode::PeerFailedVerification && IsChainFailure(e.VerifyResult)) fail(kOpenConnection, 12045);
        for (const auto& f : kNetFailures)
            if (f.net == e.Code()) fail(f.step, f.code);
        // No row matched, so the transport's own words are kept as the detail beside the general
        // code.
        LastErrorDetail = e.Detail;
        fail(kReceiving, 12003);
    }
    keep();
}

// --- the backend ------------------------------------------------------------------

namespace {

struct Agent {
    TSSLHttpLib lib;
    std::string_view text;
};
// Drives both registration and the user agent: a library added here gets this backend from
// Register and its text from ConfigureConnection.
constexpr Agent kAgents[] = {
    {httpWinINet, "WinINet QK52/1.0"},
    {httpWinHttp, "WinHTTP QK52/1.0"},
    {httpOpenSSL, "Synapse OpenSSL QK52/1.0"},
};

std::unique_ptr<TDFeSSLHttpClass> NewCurlBackend(TDFeSSL& owner) { return std::make_unique<TDFeHttpCurl>(owner); }

}  // namespace

TDFeHttpCurl::TDFeHttpCurl(TDFeSSL& owner) : TDFeSSLHttpClass(owner) {}

// The facade looks the factory up when it builds a backend, so one that already exists is not
// exchanged by a later registration.
void TDFeHttpCurl::Register() {
    for (const auto& a : kAgents) TDFeSSL::RegisterHttpBackend(a.lib, NewCurlBackend);
}

void TDFeHttpCurl::ConfigureConnection() {
    TDFeSSLHttpClass::ConfigureConnection();
    TQkCurlReqResp& r = reqResp_;
    // Has to precede the assignments below, or it would wipe them. It also removes the
    // ConfigureTls of an earlier run, so switching UseCertificateHTTP off takes effect.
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
        // The certificate is loaded during the handshake, not here. The function holds a plain
        // pointer, so the facade must outlive the exchange.
        r.ConfigureTls = [ssl](SSL_CTX* context) { ssl->ConfigureTlsClient(context); };
    }
    r.CAFile = owner_.ArquivoCA;
    r.SSLType = owner_.SSLType;
    r.TimeOut = owner_.TimeOut;
    r.Data = DataReq;
}

// Joins the meaning and the detail with " - " when both exist. After a failed certificate setup,
// that is the text of 12186 followed by the reason.
std::string TDFeHttpCurl::GetLastErrorDesc() {
    // what failed, in words: the platform's number means nothing to the user
    std::string text = Meaning(static_cast<std::uint32_t>(InternalErrorCode));
    if (!reqResp_.LastErrorDetail.empty()) text += (text.empty() ? "" : " - ") + reqResp_.LastErrorDetail;
    return text;
}

void TDFeHttpCurl::Execute() {
    ConfigureConnection();
    struct CopyBack {
        TDFeHttpCurl& self;
        // A destructor does the copying so that the caller can read status, code and headers after
        // an exception as well.
        ~CopyBack() {
            self.HTTPResultCode = self.reqResp_.HTTPResultCode;
            self.InternalErrorCode = static_cast<std::int32_t>(self.reqResp_.LastErrorCode);
            self.HeaderResp = self.reqResp_.HeaderResp;
        }
    } copyBack{*this};
    // Execute appends to DataResp, which ConfigureConnection has just emptied through the base
    // class.
    reqResp_.Execute(DataResp);
}

}  // namespace qk
