#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qk::test {

// One message as it reached the server.
struct ReceivedMail {
    std::string helo;
    std::string authUser;
    std::string authPassword;
    std::string mailFrom;                 // inside the angle brackets
    std::vector<std::string> recipients;  // likewise
    std::string data;                     // after DATA, dot-stuffing undone, without the final "."
    // The header's value (first of that name, without regard to case), unfolded.
    std::string Header(const std::string& name) const;
};

// A plain SMTP server on 127.0.0.1 and an ephemeral port, for tests only:
// EHLO/HELO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP and QUIT, one
// connection at a time. With credentials set it refuses any other login and
// any message before a login.
class LocalSmtpServer {
public:
    LocalSmtpServer();
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    void RequireLogin(const std::string& user, const std::string& password);

    std::uint16_t Port() const { return port_; }
    std::vector<ReceivedMail> Messages() const;
    // Every command line the clients sent, in order.
    std::vector<std::string> Commands() const;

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
