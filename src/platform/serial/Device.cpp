/*
 * Opens a POSIX terminal as a raw serial line and moves bytes through it with time limits.
 * SerialParams is parsed from and written to text, and Check refuses what the terminal cannot do
 * before ConfigureTerminal turns the rest into termios flags. The descriptor is non-blocking, so
 * Write and ReadUntil do their waiting in poll. ReadUntil keeps bytes that follow a terminator in
 * pending_ for the next call, and both Purge and Desativar discard them.
 */
#include "platform/serial/Device.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::serial {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& port, int error) {
    throw std::runtime_error(what + " " + port + ": " + std::strerror(error));
}

struct SpeedRow {
    int baud;
    speed_t speed;
};
// 14400 and 56000 are missing on purpose: the terminal interface has no such speed.
constexpr SpeedRow kSpeeds[] = {{110, B110},     {300, B300},     {600, B600},     {1200, B1200},
                                {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},
                                {38400, B38400}, {57600, B57600}, {115200, B115200}};

// Serves both as a lookup and as a test: Check calls it only for the exception it throws on an
// unlisted rate.
speed_t SpeedOf(int baud) {
    for (const SpeedRow& r : kSpeeds)
        if (r.baud == baud) return r.speed;
    throw std::runtime_error("Velocidade de " + IntToStr(baud) + " bauds não suportada pela porta serial");
}

// Positions in these three tables are the enum ordinals, used for writing and, for parity and
// handshake, for parsing too: "M" is at index 3, which is pMark. Reordering one side alone would
// change the meaning of saved text.
constexpr std::string_view kParityLetters = "NOEMS";
constexpr std::string_view kHandShakeNames[] = {"NENHUM", "XON/XOFF", "RTS/CTS", "DTR/DSR"};
constexpr std::string_view kStopNames[] = {"1", "1,5", "2"};

// Nine digits at most keeps the value below the int limit, so stoi cannot overflow.
int ToInt(std::string_view key, std::string_view value) {
    if (value.empty() || !IsDigits(value) || value.size() > 9)
        throw std::runtime_error("Parâmetro da porta serial inválido: " + std::string(key) + "=" + std::string(value));
    return std::stoi(std::string(value));
}

}  // namespace

// DTR/DSR leaves both flow flags off; Check later refuses that handshake.
void SerialParams::SetHandShake(TQkHandShake value) {
    HandShake = value;
    HardFlow = value == hsRTS_CTS;
    SoftFlow = value == hsXON_XOFF;
}

// Switching the flag off resets HandShake only if it was RTS/CTS, so clearing hardware flow does
// not disturb an XON/XOFF choice. SetSoftFlow mirrors this.
void SerialParams::SetHardFlow(bool value) {
    HardFlow = value;
    if (value) {
        SoftFlow = false;
        HandShake = hsRTS_CTS;
    } else if (HandShake == hsRTS_CTS) {
        HandShake = hsNenhum;
    }
}

void SerialParams::SetSoftFlow(bool value) {
    SoftFlow = value;
    if (value) {
        HardFlow = false;
        HandShake = hsXON_XOFF;
    } else if (HandShake == hsXON_XOFF) {
        HandShake = hsNenhum;
    }
}

std::string SerialParams::ParamsString() const {
    return "BAUD=" + IntToStr(Baud) + " DATA=" + IntToStr(Data) + " PARITY=" + kParityLetters[Parity] +
           " STOP=" + std::string(kStopNames[Stop]) + " HANDSHAKE=" + std::string(kHandShakeNames[HandShake]) +
           " SEND_BYTES_COUNT=" + IntToStr(SendBytesCount) + " SEND_BYTES_INTERVAL=" + IntToStr(SendBytesInterval);
}

// Works on a copy that is assigned only at the end, so a bad word leaves the current settings
// intact. Keys that are not mentioned keep their values: "BAUD=4800" changes the speed alone. Only
// the form is verified here; "DATA=9" is accepted and refused later by Check.
void SerialParams::SetParamsString(std::string_view text) {
    SerialParams next = *this;
    for (const std::string& word : Split(Trim(text), ' ')) {
        // Repeated spaces between words produce empty pieces.
        if (word.empty()) continue;
        const auto eq = word.find('=');
        const std::string key = UpperCase(word.substr(0, eq));
        // A word without "=" gets an empty value, which none of the keys below accepts, so it ends
        // in an exception.
        const std::string value = eq == std::string::npos ? std::string() : UpperCase(word.substr(eq + 1));
        if (key == "BAUD") {
            next.Baud = ToInt(key, value);
        } else if (key == "DATA") {
            next.Data = ToInt(key, value);
        } else if (key == "PARITY" && value.size() == 1 && kParityLetters.find(value[0]) != std::string_view::npos) {
            next.Parity = TQkSerialParity(kParityLetters.find(value[0]));
        } else if (key == "STOP" && (value == "1" || value == "1,5" || value == "1.5" || value == "2")) {
            next.Stop = value == "1" ? s1 : value == "2" ? s2 : s1eMeio;
        } else if (key == "HANDSHAKE") {
            bool found = false;
            for (std::size_t i = 0; i < std::size(kHandShakeNames); ++i)
                if (value == kHandShakeNames[i]) {
                    // Goes through the setter so that the two flow flags follow the handshake.
                    next.SetHandShake(TQkHandShake(i));
                    found = true;
                }
            if (!found) throw std::runtime_error("Parâmetro da porta serial inválido: " + word);
        } else if (key == "SEND_BYTES_COUNT") {
            next.SendBytesCount = ToInt(key, value);
        } else if (key == "SEND_BYTES_INTERVAL") {
            next.SendBytesInterval = ToInt(key, value);
        } else {
            throw std::runtime_error("Parâmetro da porta serial inválido: " + word);
        }
    }
    *this = next;
}

void SerialParams::Check() const {
    SpeedOf(Baud);
    if (Data < 5 || Data > 8) throw std::runtime_error("Bits de dados inválidos: " + IntToStr(Data));
    if (Stop == s1eMeio) throw std::runtime_error("1,5 stop bits não é suportado pela porta serial");
    if (HandShake == hsDTR_DSR) throw std::runtime_error("Controle de fluxo DTR/DSR não é suportado pela porta serial");
    if (SendBytesCount < 0 || SendBytesInterval < 0)
        throw std::runtime_error("Buffer de envio inválido: " + IntToStr(SendBytesCount) + "/" +
                                 IntToStr(SendBytesInterval));
}

void ConfigureTerminal(int fd, const std::string& port, const SerialParams& p) {
    // Refuses bad parameters before the terminal is touched.
    p.Check();
    termios t{};
    if (::tcgetattr(fd, &t) != 0) Fail("Erro ao configurar a porta", port, errno);
    ::cfmakeraw(&t);
    const speed_t speed = SpeedOf(p.Baud);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // CSIZE is a field of several bits, so it has to be cleared before a size is ORed in. The
    // other flags are cleared so that nothing survives from the port's previous user.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag |= p.Data == 5 ? CS5 : p.Data == 6 ? CS6 : p.Data == 7 ? CS7 : CS8;
    if (p.Parity != pNone) t.c_cflag |= PARENB;
    // PARODD selects odd parity, or mark once CMSPAR is added; CMSPAR without PARODD gives space
    // parity. Mark therefore sets PARENB, PARODD and CMSPAR together.
    if (p.Parity == pOdd || p.Parity == pMark) t.c_cflag |= PARODD;
    if (p.Parity == pMark || p.Parity == pSpace) t.c_cflag |= CMSPAR;
    if (p.Stop == s2) t.c_cflag |= CSTOPB;
    if (p.HardFlow) t.c_cflag |= CRTSCTS;
    // cfmakeraw clears IXON but not IXOFF or IXANY, so all three are cleared here before software
    // flow is switched on.
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (p.SoftFlow) t.c_iflag |= IXON | IXOFF;
    // With both at zero, read returns at once with whatever is there; the waiting is left to poll
    // in ReadUntil.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) Fail("Erro ao configurar a porta", port, errno);
}

TQkDevice::~TQkDevice() { Desativar(); }

void TQkDevice::Ativar() {
    if (Ativo()) return;
    const std::string port = Trim(Porta);
    if (port.empty()) throw std::runtime_error("Porta serial não informada");
    const std::string up = UpperCase(port);
    if (StartsWith(up, "COM") && up.size() > 3 && IsDigits(up.substr(3)))
        throw std::runtime_error("Porta não suportada neste sistema: " + port + " (use /dev/ttyS0, /dev/ttyUSB0...)");
    // Checked before opening, so that unusable settings do not touch the port.
    Params.Check();
    // O_NOCTTY keeps the port from becoming the process's controlling terminal. O_NONBLOCK keeps
    // open from waiting for a carrier and makes reads and writes return EAGAIN instead of
    // blocking.
    const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail("Erro ao abrir a porta", port, errno);
    if (!::isatty(fd)) {
        ::close(fd);
        throw std::runtime_error("A porta " + port + " não é uma porta serial");
    }
    try {
        ConfigureTerminal(fd, port, Params);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Stored only after configuration succeeds, so Ativo() does not report a half-configured port;
    // the failure paths above close the descriptor themselves.
    fd_ = fd;
}

void TQkDevice::Desativar() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    // Leftover bytes belong to the closed session and must not answer a read after the next
    // activation.
    pending_.clear();
}

// Sends in pieces: with SendBytesCount 4, ten bytes go out as 4, 4 and 2, with a pause after the
// first two pieces. Once all is written, tcdrain waits until the output has been transmitted.
void TQkDevice::Write(std::string_view bytes, int timeoutMs) {
    if (!Ativo()) throw std::runtime_error("Porta serial " + Porta + " não está ativa");
    const std::size_t piece = Params.SendBytesCount > 0 ? std::size_t(Params.SendBytesCount) : bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t end = std::min(bytes.size(), done + piece);
        // write may accept only part of a piece, so this repeats until the piece is complete.
        while (done < end) {
            const ssize_t n = ::write(fd_, bytes.data() + done, end - done);
            if (n >= 0) {
                done += std::size_t(n);
                continue;
            }
            if (errno == EINTR) continue;
            if (errno != EAGAIN) Fail("Erro ao escrever na porta", Porta, errno);
            pollfd p{fd_, POLLOUT, 0};
            // The limit applies to one wait for room in the output queue, not to the whole call.
            // An interrupted poll simply leads to another write attempt.
            if (::poll(&p, 1, timeoutMs) == 0) throw std::runtime_error("Tempo esgotado ao escrever na porta " + Porta);
        }
        if (done < bytes.size() && Params.SendBytesInterval > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(Params.SendBytesInterval));
    }
    ::tcdrain(fd_);
}

// Returns what was collected when time runs out, so the caller must check for the terminator to
// tell a full answer from a partial one.
std::string TQkDevice::ReadUntil(char terminator, int timeoutMs) {
    if (!Ativo()) throw std::runtime_error("Porta serial " + Porta + " não está ativa");
    std::string out;
    // Bytes read past the last terminator belong to this answer.
    while (!pending_.empty()) {
        const char c = pending_.front();
        pending_.erase(0, 1);
        out.push_back(c);
        if (c == terminator) return out;
    }
    // Fixed once, so arriving bytes do not extend the limit, and the steady clock is unaffected by
    // changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return out;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) Fail("Erro ao ler da porta", Porta, errno);
        if (ready == 0) return out;
        char buffer[256];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) Fail("Erro ao ler da porta", Porta, errno);
        if (n == 0) {
            // The far end of a pseudo-terminal went away: nothing more will come.
            if (p.revents & POLLHUP) return out;
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            out.push_back(buffer[i]);
            if (buffer[i] == terminator) {
                // One read can bring in more than one answer. If "A", ETX, "B", ETX arrive
                // together, the first two bytes are returned and the rest waits for the next call.
                pending_.assign(buffer + i + 1, std::size_t(n - i - 1));
                return out;
            }
        }
    }
}

void TQkDevice::Purge() {
    pending_.clear();
    // TCIOFLUSH discards unread input and also output that has not been transmitted yet.
    if (Ativo()) ::tcflush(fd_, TCIOFLUSH);
}

}  // namespace qk::serial
