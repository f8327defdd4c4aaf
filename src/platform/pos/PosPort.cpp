/*
 * Turns a port name into an open descriptor that takes the printer's bytes, with a time limit on
 * waiting. OpenPort checks the trimmed name, then connects a socket or opens a path; both routes
 * end in an FdPort, which owns the descriptor and closes it when destroyed. Descriptors are opened
 * non-blocking, so waiting for a connection or for room to write is left to poll, and that is
 * where the timeout applies. Failures are raised as std::runtime_error.
 */
#include "platform/pos/PosPort.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "platform/text/Strings.h"

namespace qk::pos {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& port, int error) {
    throw std::runtime_error(what + " " + port + ": " + std::strerror(error));
}

class FdPort : public PosPort {
public:
    FdPort(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~FdPort() override { ::close(fd_); }
    // A copy would close the same descriptor number twice, perhaps after the system has given it
    // to another file.
    FdPort(const FdPort&) = delete;
    FdPort& operator=(const FdPort&) = delete;

    void Write(std::string_view bytes, int timeoutMs) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            pollfd p{fd_, POLLOUT, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0) {
                if (errno == EINTR) continue;
                Fail("Erro ao escrever na porta", name_, errno);
            }
            if (ready == 0) throw std::runtime_error("Tempo esgotado ao escrever na porta " + name_);
            // poll reports these conditions without being asked for them and sets no errno for
            // them, so EPIPE supplies the cause in the message.
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) Fail("Erro ao escrever na porta", name_, EPIPE);
            // MSG_NOSIGNAL makes a connection closed by the printer an EPIPE error; a plain write
            // to such a socket would raise SIGPIPE, which by default ends the process.
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            // A file, device or serial line refuses send on the first attempt, so nothing has been
            // written yet and WritePlain takes over.
            if (n < 0 && errno == ENOTSOCK) return WritePlain(bytes.substr(done), timeoutMs);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                Fail("Erro ao escrever na porta", name_, errno);
            }
            // The system may accept only part of the bytes; the loop goes on from there.
            done += std::size_t(n);
        }
    }

private:
    void WritePlain(std::string_view bytes, int timeoutMs) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            // Unlike Write, this tries first and polls only when the descriptor has no room.
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, timeoutMs) == 0)
                    throw std::runtime_error("Tempo esgotado ao escrever na porta " + name_);
                continue;
            }
            if (n < 0) Fail("Erro ao escrever na porta", name_, errno);
            done += std::size_t(n);
        }
        // A serial line drains before the port closes.
        if (::isatty(fd_)) ::tcdrain(fd_);
    }

    int fd_;
    std::string name_;
};

std::unique_ptr<PosPort> OpenTcp(const std::string& port, int timeoutMs) {
    const std::string spec = port.substr(4);
    // The last colon splits host from port, so an IPv6 address keeps its own: "TCP:::1:9100" gives
    // host "::1" and service "9100".
    const auto colon = spec.rfind(':');
    if (colon == std::string::npos || colon == 0 || !IsDigits(spec.substr(colon + 1)))
        throw std::runtime_error("Porta TCP inválida: " + port + " (use TCP:endereço:porta)");
    const std::string host = spec.substr(0, colon), service = spec.substr(colon + 1);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        throw std::runtime_error("Erro ao abrir a porta " + port + ": " + ::gai_strerror(rc));
    // Frees the address list on every way out, exceptions included.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> keep(found, ::freeaddrinfo);
    // Holds the latest failure, raised once all addresses have been tried.
    int error = ECONNREFUSED;
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // Owning the descriptor before connecting means that moving on to the next address, or
        // throwing, closes it.
        auto p = std::make_unique<FdPort>(fd, port);
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) return p;
        if (errno != EINPROGRESS) {
            error = errno;
            continue;
        }
        pollfd w{fd, POLLOUT, 0};
        const int ready = ::poll(&w, 1, timeoutMs);
        // A timeout ends the whole attempt; the remaining addresses are not tried.
        if (ready == 0) throw std::runtime_error("Tempo esgotado ao conectar na porta " + port);
        // Being writable only shows that the attempt has ended; SO_ERROR tells how, with 0 for a
        // connection.
        int so = 0;
        socklen_t len = sizeof so;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so, &len);
        if (ready > 0 && so == 0) return p;
        error = so ? so : errno;
    }
    Fail("Erro ao abrir a porta", port, error);
}

}  // namespace

void CheckPort(const std::string& port) {
    const std::string p = Trim(port);
    if (p.empty()) throw std::runtime_error("Porta não informada");
    const std::string up = UpperCase(p);
    // Digits are required after "COM", so a file whose name merely starts with those letters is
    // still accepted.
    const bool com = up.size() > 3 && StartsWith(up, "COM") && IsDigits(up.substr(3));
    if (up == "LPT1" || up == "LPT2" || up == "LPT3" || com || StartsWith(p, "\\\\") || StartsWith(p, "//"))
        throw std::runtime_error("Porta não suportada neste sistema: " + p);
}

std::unique_ptr<PosPort> OpenPort(const std::string& port, const serial::SerialParams& line, int timeoutMs) {
    CheckPort(port);
    const std::string p = Trim(port);
    if (StartsWith(UpperCase(p), "TCP:")) return OpenTcp(p, timeoutMs);
    const bool serialName = StartsWith(p, "/dev/tty");
    // Only a serial device is opened for reading too and must already exist; any other path is
    // created if missing and appended to, so earlier output stays.
    const int flags = serialName ? O_RDWR | O_NOCTTY : O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY;
    const int fd = ::open(p.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) Fail("Erro ao abrir a porta", p, errno);
    // Takes ownership before the terminal is configured, so an exception there still closes the
    // descriptor.
    auto opened = std::make_unique<FdPort>(fd, p);
    // Line settings go by what the descriptor is, not by its name.
    if (::isatty(fd)) serial::ConfigureTerminal(fd, p, line);
    return opened;
}

}  // namespace qk::pos
