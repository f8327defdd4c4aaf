#pragma once
// Where a receipt printer's bytes go: a serial port (/dev/tty*), a TCP
// socket ("TCP:host:port") or any other path written as a file or device.

#include <memory>
#include <string>
#include <string_view>

namespace qk::pos {

// The serial line of a /dev/tty* port.
struct SerialSettings {
    int Baud = 9600;
    int Data = 8;
    char Parity = 'N';  // N, O, E
    int Stop = 1;
    bool HardFlow = false;  // RTS/CTS
    bool SoftFlow = false;  // XON/XOFF
};

class PosPort {
public:
    virtual ~PosPort() = default;
    // Every byte, or a failure naming the port and the cause; a write that
    // makes no progress for timeoutMs fails.
    virtual void Write(std::string_view bytes, int timeoutMs) = 0;
};

// Raises "Porta não suportada neste sistema: " + port for LPT1, LPT2, COMn
// and UNC paths, "Porta não informada" for a blank one.
void CheckPort(const std::string& port);
// Opens the port; failures name the port and the cause.
std::unique_ptr<PosPort> OpenPort(const std::string& port, const SerialSettings& serial, int timeoutMs);

}  // namespace qk::pos
