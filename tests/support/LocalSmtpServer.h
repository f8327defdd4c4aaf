#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/LocalHttpServer.h"

namespace qk::test {

// One message as it reached the server.
struct ReceivedMail {
    std::string helo;
    std::string authUser;
    std::string authPassword;
    std::string mailFrom;                 // inside the angle brackets
    std::vector<std::string> recipients;  // likewise
    std::string data;                     // after DATA, dot-stuffing undone, without the final "."
    bool tls = false;                     // it came after STARTTLS
    // The header's value (first of that name, without regard to case), unfolded.
    std::string Header(const std::string& name) const;
};

// An SMTP server on 127.0.0.1 and an ephemeral port, for tests only:
// EHLO/HELO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP and QUIT, one
// connection at a time. With credentials set it refuses any other login and
// any message before a login. With a TLS identity it offers STARTTLS.
class LocalSmtpServer {
public:
    explicit LocalSmtpServer(std::optional<TlsIdentity> startTls = std::nullopt);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    void RequireLogin(const std::string& user, const std::string& password);

    std::uint16_t Port() const { return port_; }
    std::vector<ReceivedMail> Messages() const;
    // Every command line the clients sent, in order; those sent before the
    // connection went under TLS, or on one that never did.
    std::vector<std::string> Commands() const;
    std::vector<std::string> CommandsInTheClear() const;

private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string user_, password_;
    std::vector<ReceivedMail> messages_;
    std::vector<std::string> commands_;
    std::vector<std::string> clearCommands_;
    std::shared_ptr<void> tls_;  // the SSL_CTX, when STARTTLS is offered
    std::thread acceptor_;
};

// The message's body parts decoded: for each part with a base64 transfer
// encoding, its headers and decoded content, in order.
struct MimePart {
    std::string headers;
    std::string content;
};
std::vector<MimePart> DecodeMimeParts(const std::string& data);

}  // namespace qk::test
