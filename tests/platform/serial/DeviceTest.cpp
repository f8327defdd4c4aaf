// The serial device over a real pair of pseudo-terminals: line settings as the
// terminal reports them, reads and writes, and the values refused.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/serial/Device.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::serial {
namespace {

using test::MessageOf;

std::string Output(const std::string& command) { return test::RunCommand(command).output; }

TEST(SerialParams, TextRoundTripAndRefusedValues) {
    SerialParams p;
    p.Baud = 19200;
    p.Data = 7;
    p.Parity = pEven;
    p.Stop = s2;
    p.SetHandShake(hsRTS_CTS);
    p.SendBytesCount = 64;
    p.SendBytesInterval = 5;
    SerialParams back;
    // The receiving object starts from the defaults, so equal texts mean that the values changed
    // above were carried over. The two flow flags must follow from the handshake that was read.
    back.SetParamsString(p.ParamsString());
    EXPECT_EQ(back.ParamsString(), p.ParamsString());
    EXPECT_TRUE(back.HardFlow);
    EXPECT_FALSE(back.SoftFlow);

    struct Case {
        const char* params;
        const char* message;
    } refused[] = {
        {"BAUD=14400", "Velocidade de 14400 bauds não suportada pela porta serial"},
        {"BAUD=56000", "Velocidade de 56000 bauds não suportada pela porta serial"},
        {"STOP=1,5", "1,5 stop bits não é suportado pela porta serial"},
        {"HANDSHAKE=DTR/DSR", "Controle de fluxo DTR/DSR não é suportado pela porta serial"},
        {"DATA=9", "Bits de dados inválidos: 9"},
    };
    for (const Case& c : refused) {
        SerialParams q;
        q.SetParamsString(c.params);
        // These texts are accepted when read and refused only by Check, so settings can hold a
        // value that the port cannot use until they are checked.
        EXPECT_EQ(MessageOf([&] { q.Check(); }), c.message) << c.params;
    }
    SerialParams kept;
    // The valid BAUD=4800 comes before the unknown name, yet the speed stays at its default of
    // 9600. The whole text must be accepted before a field is changed.
    EXPECT_EQ(MessageOf([&] { kept.SetParamsString("BAUD=4800 VELOCIDADE=1"); }),
              "Parâmetro da porta serial inválido: VELOCIDADE=1");
    EXPECT_EQ(kept.Baud, 9600) << "a refused text changes nothing";
}

TEST(SerialParams, HandshakeAndFlowFlagsStayInStep) {
    SerialParams p;
    p.SetSoftFlow(true);
    EXPECT_EQ(p.HandShake, hsXON_XOFF);
    // HandShake holds a single value, so turning hardware flow on has to turn software flow off.
    p.SetHardFlow(true);
    EXPECT_EQ(p.HandShake, hsRTS_CTS);
    EXPECT_FALSE(p.SoftFlow);
    // Turning it off leads to no handshake at all. The XON/XOFF setting from before does not come
    // back.
    p.SetHardFlow(false);
    EXPECT_EQ(p.HandShake, hsNenhum);
    p.SetHandShake(hsXON_XOFF);
    EXPECT_TRUE(p.SoftFlow);
    EXPECT_FALSE(p.HardFlow);
}

TEST(SerialDevice, LineSettingsReachTheTerminalAndBytesCrossTheLine) {
    test::PtyPair pair;
    TQkDevice near, far;
    near.Porta = pair.Near();
    far.Porta = pair.Far();
    near.Ativar();
    far.Ativar();
    // Asks the system for the settings of the open terminal, so the check does not depend on what
    // the device object believes it has set.
    const std::string stty = Output("stty -a -F " + pair.Near());
    EXPECT_NE(stty.find("speed 9600 baud"), std::string::npos) << stty;
    EXPECT_NE(stty.find("cs8"), std::string::npos) << stty;
    // stty puts a minus before a flag that is off: -parenb means no parity and -cstopb one stop
    // bit.
    EXPECT_NE(stty.find("-parenb"), std::string::npos) << stty;
    EXPECT_NE(stty.find("-cstopb"), std::string::npos) << stty;

    // The new settings are given while the port is closed and take effect when it opens again.
    near.Desativar();
    near.Params.SetParamsString("BAUD=4800 DATA=7 PARITY=E STOP=2 HANDSHAKE=XON/XOFF");
    near.Ativar();
    const std::string changed = Output("stty -a -F " + pair.Near());
    EXPECT_NE(changed.find("speed 4800 baud"), std::string::npos) << changed;
    // A pseudo-terminal always keeps 8 bits without parity, so only these show.
    EXPECT_NE(changed.find(" cstopb"), std::string::npos) << changed;
    // The leading blank matters: a search for "ixon" alone would also match "-ixon", which means
    // the flag is off.
    EXPECT_NE(changed.find(" ixon"), std::string::npos) << changed;

    // Two answers in one burst are read one at a time.
    far.Write(std::string("12\x03" "34\x03", 6));
    // Both answers may already be waiting when the first read begins. It has to stop at its own
    // \x03 and leave "34\x03" for the next read.
    EXPECT_EQ(near.ReadUntil('\x03', 2000), "12\x03");
    EXPECT_EQ(near.ReadUntil('\x03', 2000), "34\x03");
    EXPECT_EQ(near.ReadUntil('\x03', 100), "") << "a silent line ends the read at the time-out";
    near.Params.SendBytesCount = 2;
    near.Params.SendBytesInterval = 1;
    // With the two send settings on, the six bytes must still arrive complete and in order.
    near.Write("abcde\n");
    EXPECT_EQ(far.ReadUntil('\n', 2000), "abcde\n");
}

TEST(SerialDevice, PortsThatAreNoSerialLineAreRefused) {
    test::TempDir dir;
    const std::string plain = (dir.path() / "arquivo.txt").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before a
    // device tries to open it. It exists and can be read, which leaves its type as the reason for
    // the refusal.
    std::ofstream(plain) << "x";
    struct Case {
        std::string port;
        std::string message;
    } cases[] = {
        {"", "Porta serial não informada"},
        {"COM1", "Porta não suportada neste sistema: COM1 (use /dev/ttyS0, /dev/ttyUSB0...)"},
        {plain, "A porta " + plain + " não é uma porta serial"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh device, so a refusal cannot be left over from the case before.
        TQkDevice d;
        d.Porta = c.port;
        EXPECT_EQ(MessageOf([&] { d.Ativar(); }), c.message);
        EXPECT_FALSE(d.Ativo());
    }
    test::PtyPair pair;
    TQkDevice d;
    d.Porta = pair.Near();
    // Here the port itself is good and only the speed is refused. The device must still end up
    // closed.
    d.Params.Baud = 14400;
    EXPECT_EQ(MessageOf([&] { d.Ativar(); }), "Velocidade de 14400 bauds não suportada pela porta serial");
    EXPECT_FALSE(d.Ativo());
}

}  // namespace
}  // namespace qk::serial
