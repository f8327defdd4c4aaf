#pragma once
// The worker that gives one exchange a hard deadline: it sends with an HTTP
// backend of its own, under the facade's send lock, while the caller waits.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "dfe/runtime/DFeSSL.h"

namespace qk {

class TDFeSendThread {
public:
    // Starts at once. A null owner, an empty body or an empty URL raises
    // "TDFeSendThread, parâmetros inválidos".
    TDFeSendThread(TDFeSSL* owner, const std::string& body, const std::string& url, const std::string& soapAction,
                   const std::string& mimeType, const std::string& authorization);
    // Waits for the exchange to end: a cancelled one ends promptly, and the
    // thread never outlives the facade it reads its settings from.
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    bool HasEnded() const;
    // Aborts the exchange unless it already succeeded.
    void Cancel();

    std::string Response() const;
    std::string ErrorMessage() const;
    // The codes of the thread's own backend, once it has ended.
    std::int32_t HTTPResultCode() const { return httpResultCode_; }
    std::int32_t InternalErrorCode() const { return internalErrorCode_; }

private:
    void Execute();

    TDFeSSL& owner_;
    std::unique_ptr<TDFeSSLHttpClass> backend_;
    std::string body_, url_, soapAction_, mimeType_, authorization_;
    mutable std::mutex resultLock_;
    std::string response_;
    std::string errorMessage_;
    std::atomic<bool> done_{true};
    std::atomic<bool> terminated_{false};
    std::atomic<std::int32_t> httpResultCode_{0};
    std::atomic<std::int32_t> internalErrorCode_{0};
    std::thread thread_;
};

}  // namespace qk
