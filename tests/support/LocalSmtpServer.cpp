/*
 * Acts as an SMTP server on the loopback address and keeps the mails and command lines it receives
 * for a test to read. One thread runs AcceptLoop and serves connections one after another; Serve
 * reads lines through a Channel, which can change from the bare socket to TLS in mid-session, and
 * answers each by its verb. mutex_ guards the recorded lists and the login set by RequireLogin,
 * which a session copies when it begins. DecodeMimeParts works apart from the server, on the text
 * of a mail.
 */
#include "support/LocalSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "platform/text/Binary.h"
#include "platform/text/Strings.h"

namespace qk::test {

namespace {

// One connection: lines read and written on the socket, or under TLS once
// STARTTLS succeeded.
class Channel {
public:
    // Does not own `fd`: AcceptLoop closes it after Serve has returned, and so after the
    // destructor here has sent the TLS closing notice.
    Channel(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
    ~Channel() {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool Secure() const { return ssl_ != nullptr; }

    // Gives one line without its line end, waiting for more input as needed. Whatever follows
    // stays in buffer_: "NOOP" and "QUIT" arriving in one read come out in two calls. False means
    // the connection ended or failed, or the server is stopping.
    bool Next(std::string& line) {
        for (;;) {
            auto cut = buffer_.find('\n');
            if (cut != std::string::npos) {
                line = buffer_.substr(0, cut);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                buffer_.erase(0, cut + 1);
                return true;
            }
            // OpenSSL may hold bytes it has already decrypted. The poll cannot see those on the
            // socket and would wait for input that is already here.
            if (!ssl_ || SSL_pending(ssl_) == 0) {
                pollfd p{fd_, POLLIN, 0};
                // Wakes every 200 ms to look at stopping_, so a client that sends nothing does not
                // block the destructor.
                int r = ::poll(&p, 1, 200);
                if (stopping_) return false;
                if (r <= 0) continue;
            }
            char chunk[4096];
            long n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer_.append(chunk, size_t(n));
        }
    }

    void Say(const std::string& line) {
        std::string out = line + "\r\n";
        if (ssl_) SSL_write(ssl_, out.data(), static_cast<int>(out.size()));
        else ::send(fd_, out.data(), out.size(), MSG_NOSIGNAL);
    }

    // False when the handshake fails (the client refused the certificate).
    bool StartTls(SSL_CTX* ctx) {
        buffer_.clear();  // nothing sent before the handshake counts after it
        ssl_ = SSL_new(ctx);
        SSL_set_fd(ssl_, fd_);
        if (SSL_accept(ssl_) == 1) return true;
        SSL_free(ssl_);
        // Null again, so Secure() stays false and the destructor does not touch the freed object.
        ssl_ = nullptr;
        return false;
    }

private:
    int fd_;
    const std::atomic<bool>& stopping_;
    std::string buffer_;
    SSL* ssl_ = nullptr;
};

std::string Inside(const std::string& arg) {
    auto open = arg.find('<'), close = arg.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close < open) return Trim(arg);
    return arg.substr(open + 1, close - open - 1);
}

// A line that begins with a blank or a tab continues the header before it, so such lines are
// joined before names are compared. The first header of that name wins; an absent one gives an
// empty string.
std::string Unfold(const std::string& headers, const std::string& name) {
    std::vector<std::string> lines;
    for (auto& l : Split(Replace(headers, "\r\n", "\n"), '\n')) {
        if (!lines.empty() && !l.empty() && (l[0] == ' ' || l[0] == '\t'))
            lines.back() += l.substr(1);
        else
            lines.push_back(l);
    }
    for (auto& l : lines) {
        auto colon = l.find(':');
        if (colon != std::string::npos && SameText(l.substr(0, colon), name)) return Trim(l.substr(colon + 1));
    }
    return {};
}

}  // namespace

std::string ReceivedMail::Header(const std::string& name) const {
    // Without a blank line `end` is npos, and the whole text is taken as headers.
    auto end = data.find("\r\n\r\n");
    return Unfold(data.substr(0, end), name);
}

LocalSmtpServer::LocalSmtpServer(std::optional<TlsIdentity> startTls) {
    if (startTls) {
        // TLS writes to a client that hung up (one refusing the certificate)
        std::signal(SIGPIPE, SIG_IGN);
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, startTls->certificate.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, startTls->key.c_str(), SSL_FILETYPE_PEM) != 1) {
            if (ctx) SSL_CTX_free(ctx);
            throw std::runtime_error("TLS identity");
        }
        tls_ = std::shared_ptr<void>(ctx, [](void* p) { SSL_CTX_free(static_cast<SSL_CTX*>(p)); });
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 8) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket was bound to port 0, so the number the system chose is known only after
    // getsockname.
    port_ = ntohs(a.sin_port);
    if (::pipe(wakeFds_) != 0) throw std::runtime_error("pipe");
    // Started last, because the loop uses the listening socket and the pipe at once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The pipe wakes an accept loop waiting in poll, while the flag ends a session waiting for a line.
// The descriptors are closed only after the thread that uses them has been joined.
LocalSmtpServer::~LocalSmtpServer() {
    stopping_ = true;
    char c = 0;
    (void)!::write(wakeFds_[1], &c, 1);
    if (acceptor_.joinable()) acceptor_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

// Counts for connections served from now on; a running session keeps the copy it made at its
// start. An empty user means that no login is needed.
void LocalSmtpServer::RequireLogin(const std::string& user, const std::string& password) {
    std::lock_guard lock(mutex_);
    user_ = user;
    password_ = password;
}

std::vector<ReceivedMail> LocalSmtpServer::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> LocalSmtpServer::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<std::string> LocalSmtpServer::CommandsInTheClear() const {
    std::lock_guard lock(mutex_);
    return clearCommands_;
}

void LocalSmtpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) <= 0) continue;
        if (p[1].revents) break;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // Runs in this same thread, so a second client waits in the listen queue until the first
        // session ends.
        Serve(fd);
        ::close(fd);
    }
}

void LocalSmtpServer::Serve(int fd) {
    Channel in(fd, stopping_);
    const auto Say = [&in](int, const std::string& line) { in.Say(line); };
    std::string user, password;
    {
        std::lock_guard lock(mutex_);
        user = user_;
        password = password_;
    }
    ReceivedMail mail;
    // Without a required user the session counts as logged in from the start, and MAIL works
    // without AUTH.
    bool loggedIn = user.empty();
    Say(fd, "220 127.0.0.1 ESMTP local test server");
    std::string line;
    // Shared by both login methods. When no user is required, whatever the client sends is
    // accepted and noted in the mail, so a test can check it.
    auto checkLogin = [&](const std::string& u, const std::string& p) {
        if (!user.empty() && (u != user || p != password)) {
            Say(fd, "535 5.7.8 Authentication credentials invalid");
            return;
        }
        mail.authUser = u;
        mail.authPassword = p;
        loggedIn = true;
        Say(fd, "235 2.7.0 Authentication successful");
    };
    while (in.Next(line)) {
        {
            // Only lines read by this loop are recorded. Answers to a login prompt and the text of
            // a mail are read further down and do not appear, but credentials on the AUTH line
            // itself do.
            std::lock_guard lock(mutex_);
            commands_.push_back(line);
            // STARTTLS itself is in this list too, as the line is recorded before the handshake.
            if (!in.Secure()) clearCommands_.push_back(line);
        }
        // Without a space `find` gives npos, and the whole line is the verb.
        std::string verb = UpperCase(line.substr(0, line.find(' ')));
        std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
        if (verb == "EHLO") {
            mail.helo = arg;
            // A hyphen after 250 says that more lines follow; the last line has a space there.
            // STARTTLS is offered only with an identity loaded and while the session is still in
            // the clear.
            Say(fd, "250-127.0.0.1 greets " + arg);
            if (tls_ && !in.Secure()) Say(fd, "250-STARTTLS");
            Say(fd, "250-AUTH PLAIN LOGIN");
            Say(fd, "250-8BITMIME");
            Say(fd, "250 SIZE 52428800");
        } else if (verb == "STARTTLS" && tls_ && !in.Secure()) {
            // This answer has to leave unencrypted, before the handshake takes over the socket.
            Say(fd, "220 2.0.0 Ready to start TLS");
            if (!in.StartTls(static_cast<SSL_CTX*>(tls_.get()))) return;
            mail = ReceivedMail();  // the session starts over
            // A login made before TLS no longer counts; with a required user the client must send
            // AUTH again.
            loggedIn = user.empty();
        } else if (verb == "HELO") {
            mail.helo = arg;
            Say(fd, "250 127.0.0.1");
        } else if (verb == "AUTH") {
            std::string mech = UpperCase(arg.substr(0, arg.find(' ')));
            // A client may put its first answer on the AUTH line itself; when it is missing, the
            // 334 replies below ask for it.
            std::string initial = arg.find(' ') == std::string::npos ? "" : arg.substr(arg.find(' ') + 1);
            if (mech == "PLAIN") {
                if (initial.empty()) {
                    Say(fd, "334 ");
                    if (!in.Next(initial)) return;
                }
                std::string plain = DecodeBase64(initial);
                // The decoded answer has two zero bytes, with the user between them and the
                // password after the second. For "\0user\0pw" they stand at 0 and 5, which gives
                // "user" from position 1 and "pw" from position 6.
                auto a = plain.find('\0'), b = plain.find('\0', a + 1);
                if (a == std::string::npos || b == std::string::npos) {
                    Say(fd, "501 5.5.2 Bad PLAIN answer");
                    continue;
                }
                checkLogin(plain.substr(a + 1, b - a - 1), plain.substr(b + 1));
            } else if (mech == "LOGIN") {
                // The user name may have come with the AUTH line, still in base64; the password is
                // asked for separately.
                std::string u = initial, p;
                if (u.empty()) {
                    Say(fd, "334 VXNlcm5hbWU6");
                    if (!in.Next(u)) return;
                }
                Say(fd, "334 UGFzc3dvcmQ6");
                if (!in.Next(p)) return;
                checkLogin(DecodeBase64(u), DecodeBase64(p));
            } else {
                Say(fd, "504 5.5.4 Unrecognized authentication type");
            }
        } else if (verb == "MAIL") {
            if (!loggedIn) {
                Say(fd, "530 5.7.0 Authentication required");
                continue;
            }
            mail.mailFrom = Inside(arg);
            // Starts a fresh recipient list, so a second mail on the same connection does not
            // inherit the first one's. The greeting name and the login are kept.
            mail.recipients.clear();
            Say(fd, "250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            mail.recipients.push_back(Inside(arg));
            Say(fd, "250 2.1.5 Ok");
        } else if (verb == "DATA") {
            // Refused before the 354, so the client does not start sending the text.
            if (mail.recipients.empty()) {
                Say(fd, "503 5.5.1 No recipients");
                continue;
            }
            Say(fd, "354 End data with <CR><LF>.<CR><LF>");
            // A lone dot ends the text. Clients double a dot at the start of a line, so one is
            // taken off again: "..a" is stored as ".a".
            std::string data, l;
            while (in.Next(l) && l != ".") data += (StartsWith(l, ".") ? l.substr(1) : l) + "\r\n";
            mail.data = data;
            mail.tls = in.Secure();
            {
                std::lock_guard lock(mutex_);
                // Stored before the 250 goes out, so a client that has its answer can count on
                // finding the mail in Messages().
                messages_.push_back(mail);
            }
            Say(fd, "250 2.0.0 Ok: queued");
        } else if (verb == "RSET") {
            // Clears only the envelope; the greeting name and the login last for the session.
            mail.mailFrom.clear();
            mail.recipients.clear();
            Say(fd, "250 2.0.0 Ok");
        } else if (verb == "NOOP") {
            Say(fd, "250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            Say(fd, "221 2.0.0 Bye");
            return;
        } else {
            Say(fd, "502 5.5.2 Error: command not recognized");
        }
    }
}

// Searches for the base64 header line instead of following the MIME structure, so nested parts
// come out in one flat list, in the order they stand. Parts with another encoding are left out.
std::vector<MimePart> DecodeMimeParts(const std::string& data) {
    std::vector<MimePart> parts;
    // Every header block followed by a base64 body, wherever it stands.
    size_t pos = 0;
    for (;;) {
        size_t te = data.find("Content-Transfer-Encoding: base64", pos);
        if (te == std::string::npos) break;
        // The part's headers are taken from the nearest Content-Type before the encoding line, or
        // from the encoding line itself when there is none.
        size_t headStart = data.rfind("Content-Type:", te);
        size_t bodyStart = data.find("\r\n\r\n", te);
        if (bodyStart == std::string::npos) break;
        bodyStart += 4;
        size_t bodyEnd = data.find("\r\n\r\n", bodyStart);
        size_t boundary = data.find("\r\n--", bodyStart);
        // The body ends at a blank line or at the next boundary, whichever comes first.
        if (boundary != std::string::npos && (bodyEnd == std::string::npos || boundary < bodyEnd)) bodyEnd = boundary;
        // an empty part: its header block ends right at the next boundary
        if (data.compare(bodyStart, 2, "--") == 0) bodyEnd = bodyStart;
        // With neither of them the body runs to the end of the data.
        if (bodyEnd == std::string::npos) bodyEnd = data.size();
        MimePart p;
        p.headers = data.substr(headStart == std::string::npos ? te : headStart,
                                bodyStart - (headStart == std::string::npos ? te : headStart));
        p.content = DecodeBase64(data.substr(bodyStart, bodyEnd - bodyStart));
        parts.push_back(std::move(p));
        // The search goes on behind this body. That position is past the header just found, so
        // each round moves forward and the loop ends.
        pos = bodyEnd;
    }
    return parts;
}

}  // namespace qk::test
