#pragma once
// A serial device on a POSIX terminal port: its line parameters, the text
// form they travel in between dialogs and settings, and raw reads and writes.
// Values the terminal interface cannot give are refused, never replaced.

#include <cstdint>
#include <string>
#include <string_view>

namespace qk::serial {

// The settings store these by ordinal: never reorder.
enum TQkSerialParity : std::uint8_t { pNone, pOdd, pEven, pMark, pSpace };
enum TQkSerialStop : std::uint8_t { s1, s1eMeio, s2 };
enum TQkHandShake : std::uint8_t { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

struct SerialParams {
    int Baud = 9600;
    int Data = 8;
    TQkSerialParity Parity = pNone;
    TQkSerialStop Stop = s1;
    TQkHandShake HandShake = hsNenhum;
    bool HardFlow = false;  // RTS/CTS
    bool SoftFlow = false;  // XON/XOFF
    // Writes go out in pieces of this many bytes with this pause (ms)
    // between them; 0 sends everything at once.
    int SendBytesCount = 0;
    int SendBytesInterval = 0;

    // Handshake and the two flow flags name one thing: each setter keeps
    // the other two in step.
    void SetHandShake(TQkHandShake value);
    void SetHardFlow(bool value);
    void SetSoftFlow(bool value);

    // "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE=NENHUM SEND_BYTES_COUNT=0
    // SEND_BYTES_INTERVAL=0"; parsing refuses unknown keys and values.
    std::string ParamsString() const;
    void SetParamsString(std::string_view text);

    // Refuses what the terminal interface cannot do (14400 and 56000 baud,
    // 1.5 stop bits, DTR/DSR handshake) or what is no line setting at all.
    void Check() const;
};

// Puts an open terminal in raw mode with these parameters.
void ConfigureTerminal(int fd, const std::string& port, const SerialParams& params);

class TQkDevice {
public:
    TQkDevice() = default;
    ~TQkDevice();
    TQkDevice(const TQkDevice&) = delete;
    TQkDevice& operator=(const TQkDevice&) = delete;

    std::string Porta;
    SerialParams Params;

    bool Ativo() const { return fd_ >= 0; }
    // Opens and configures the port; "COM1".."COM99" are named as ports of
    // another system.
    void Ativar();
    void Desativar();

    void Write(std::string_view bytes, int timeoutMs = 3000);
    // Whatever arrives until `terminator` (kept) or until timeoutMs pass
    // with the line silent; empty when nothing came.
    std::string ReadUntil(char terminator, int timeoutMs);
    // Drops what the line holds unread.
    void Purge();

private:
    int fd_ = -1;
    std::string pending_;
};

}  // namespace qk::serial
