#pragma once
// Where a receipt printer's bytes go: a serial port (/dev/tty*), a TCP
// socket ("TCP:host:port") or any other path written as a file or device.

#include <memory>
#include <string>
#include <string_view>

#include "platform/serial/Device.h"

namespace qk::pos {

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
std::unique_ptr<PosPort> OpenPort(const std::string& port, const serial::SerialParams& line, int timeoutMs);

}  // namespace qk::pos
