/*
 * Runs one HTTP exchange and returns the server's body or raises EQkDFeException. The facade's
 * Send picks the way: without TimeOutPorThread it calls its own backend under sendLock_; with it,
 * it starts a TDFeSendThread, polls until there is an outcome or the deadline passes, and copies
 * the result back. Both ways end in TDFeSSLHttpClass::Send, which fills the request fields, calls
 * Execute and sorts the outcome. The worker hands its texts over under resultLock_ and its flags
 * and codes through atomics.
 */
#include "dfe/runtime/DFeSendThread.h"

#include <chrono>

#include "dfe/runtime/DFeHttpCurl.h"
#include "platform/text/Format.h"

namespace qk {

namespace {

// The transports come with the exchange: whoever sends has them.
const bool kTransportsRegistered = (TDFeHttpCurl::Register(), true);

constexpr std::string_view kDefaultMimeType = "application/soap+xml; charset=utf-8";

}  // namespace

// --- the exchange every backend shares -------------------------------------------

std::string TDFeSSLHttpClass::Send(const std::string& body, const std::string& url, const std::string& soapAction,
                                   const std::string& mimeType, const std::string& authorization) {
    // The request fields are members and outlive a call: a body left from an earlier POST would
    // still be there at a later GET.
    DataReq.clear();
    if (!body.empty()) {
        DataReq = body;
        Method = "POST";
    } else {
        Method = "GET";
    }
    HeaderReq.clear();
    if (!authorization.empty()) HeaderReq.push_back("Authorization: " + authorization);
    SoapAction = soapAction;
    MimeType = mimeType;
    DataResp.clear();
    URL = url;
    // An exception from Execute is held back rather than passed on, because a non-zero
    // InternalErrorCode is looked at first and gives the text when both are there.
    std::string failure;
    try {
        Execute();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Told as what failed, with the address: a transport failure in words, else the server's own answer.
    const std::string address = "\r\nEndereço: " + URL + "\r\n";
    if (InternalErrorCode != 0)
        throw EQkDFeException("Falha na comunicação com o servidor: " + GetLastErrorDesc() + address + DataResp);
    if (!failure.empty())
        throw EQkDFeException("Falha na comunicação com o servidor: " + failure + address + DataResp);
    // 200, 201 and 202 count as success: a 204 or a 302 raises just as a 500 does, with the body
    // appended to the message.
    if (HTTPResultCode < 200 || HTTPResultCode > 202)
        throw EQkDFeException("O servidor respondeu com o erro HTTP " + IntToStr(HTTPResultCode) + address + DataResp);
    return DataResp;
}

// --- the facade's send --------------------------------------------------------------

std::string TDFeSSL::Send(std::string& body, const std::string& url, const std::string& soapAction,
                          const std::string& mimeType, const std::string& authorization) {
    (void)kTransportsRegistered;
    // Done before the deadline is computed, so the time spent reading the certificate is not taken
    // from the timeout.
    if (UseCertificateHTTP) LoadCertificateIfNeeded();
    const std::string mime = mimeType.empty() ? std::string(kDefaultMimeType) : mimeType;
    if (!TimeOutPorThread) {
        std::lock_guard lock(sendLock_);
        return httpBackend_->Send(body, url, soapAction, mime, authorization);
    }

    using Clock = std::chrono::steady_clock;
    // TimeOut is in milliseconds and the integer division drops the rest: 5999 waits 5 seconds.
    // The worker's wait for the send lock counts against this deadline too.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(TimeOut / 1000);
    std::string response, error;
    {
        // Leaving this inner scope joins the worker, so the exchange is over before the outcome is
        // judged below.
        TDFeSendThread thread(this, body, url, soapAction, mime, authorization);
        while (!thread.HasEnded() && Clock::now() <= deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Both texts are copied before Cancel: the error an abort provokes would otherwise replace
        // the timeout message.
        response = thread.Response();
        error = thread.ErrorMessage();
        if (!thread.HasEnded()) thread.Cancel();
        // The codes of the exchange read through the facade, as in the direct way.
        httpBackend_->HTTPResultCode = thread.HTTPResultCode();
        httpBackend_->InternalErrorCode = thread.InternalErrorCode();
    }
    if (!error.empty()) throw EQkDFeException("Erro na thread de envio: " + error);
    if (response.empty()) throw EQkDFeException("Timeout - Não foi possível obter a resposta do servidor");
    return response;
}

// --- the send thread -------------------------------------------------------------------

namespace {

// Runs in the first member initializer, so bad arguments raise before a backend is made or a
// thread started.
TDFeSSL& CheckedOwner(TDFeSSL* owner, const std::string& body, const std::string& url) {
    if (owner == nullptr || body.empty() || url.empty())
        throw EQkDFeException("TDFeSendThread, parâmetros inválidos");
    return *owner;
}

}  // namespace

TDFeSendThread::TDFeSendThread(TDFeSSL* owner, const std::string& body, const std::string& url,
                               const std::string& soapAction, const std::string& mimeType,
                               const std::string& authorization)
    : owner_(CheckedOwner(owner, body, url)),
      backend_(owner_.NewHttpBackend()),
      body_(body),
      url_(url),
      soapAction_(soapAction),
      mimeType_(mimeType),
      authorization_(authorization) {
    // Not done before the thread runs, so that an early Cancel still aborts.
    done_ = false;
    // Started last, when the members that Execute reads have been built.
    thread_ = std::thread([this] { Execute(); });
}

TDFeSendThread::~TDFeSendThread() {
    // Destroying a std::thread that is still joinable would end the program through
    // std::terminate.
    if (thread_.joinable()) thread_.join();
}

void TDFeSendThread::Execute() {
    {
        // Held for the whole exchange: the exchanges of one facade go one at a time, though each
        // worker has its own backend.
        std::lock_guard lock(owner_.SendLock());
        try {
            std::string answer = backend_->Send(body_, url_, soapAction_, mimeType_, authorization_);
            std::lock_guard results(resultLock_);
            response_ = std::move(answer);
            done_ = true;
        } catch (const std::exception& e) {
            std::lock_guard results(resultLock_);
            errorMessage_ = e.what();
        }
        httpResultCode_ = backend_->HTTPResultCode;
        internalErrorCode_ = backend_->InternalErrorCode;
    }
    // Also set after an empty answer, where neither text would tell the waiting caller that the
    // exchange is over.
    terminated_ = true;
}

bool TDFeSendThread::HasEnded() const {
    if (terminated_) return true;
    std::lock_guard results(resultLock_);
    return !response_.empty() || !errorMessage_.empty();
}

void TDFeSendThread::Cancel() {
    // The exchange tests and sets in one step, so Abort is called at most once, and not after a
    // success has already set done_.
    if (!done_.exchange(true)) backend_->Abort();
}

std::string TDFeSendThread::Response() const {
    std::lock_guard results(resultLock_);
    return response_;
}

std::string TDFeSendThread::ErrorMessage() const {
    std::lock_guard results(resultLock_);
    return errorMessage_;
}

}  // namespace qk
