#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/pos/PosPrinter.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"

using namespace qk::pos;
using qk::test::TempDir;

namespace {

// ESC/POS bytes split into commands, from the published command reference:
// each command with the length of its parameters; text runs and line feeds
// as they come. Commands print as "ESC E 1", parameters in decimal.
struct Command {
    std::string name;
    std::vector<int> params;
    std::string data;  // text runs, QR data, raster bytes
    bool operator==(const Command&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Command& c) {
    o << c.name;
    for (int p : c.params) o << ' ' << p;
    if (!c.data.empty()) o << " [" << c.data << "]";
    return o;
}

std::vector<Command> Decode(const std::string& bytes) {
    std::vector<Command> out;
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes.at(k)); };
    auto take = [&](std::string name, int n) {
        Command c{std::move(name), {}, {}};
        for (int k = 0; k < n; ++k) c.params.push_back(at(i + k));
        i += std::size_t(n);
        out.push_back(c);
    };
    while (i < bytes.size()) {
        const unsigned char b = at(i);
        if (b == 0x1B) {
            const char f = char(at(i + 1));
            i += 2;
            const std::string n = std::string("ESC ") + f;
            switch (f) {
                case '@': case '2': case 'L': take(n, 0); break;
                case 'E': case 'M': case 'a': case 'd': case 't': case '3': case '-': take(n, 1); break;
                case 'W': take(n, 8); break;
                default: ADD_FAILURE() << "unknown ESC " << int(f); return out;
            }
        } else if (b == 0x1D) {
            const char f = char(at(i + 1));
            i += 2;
            if (f == '!' || f == 'B' || f == 'V') {
                take(std::string("GS ") + f, 1);
            } else if (f == '(' && at(i) == 'k') {
                const int len = at(i + 1) + 256 * at(i + 2);
                Command c{"GS ( k", {at(i + 3), at(i + 4)}, bytes.substr(i + 5, std::size_t(len - 2))};
                i += 3 + std::size_t(len);
                out.push_back(c);
            } else if (f == 'v' && at(i) == '0') {
                const int x = at(i + 2) + 256 * at(i + 3), y = at(i + 4) + 256 * at(i + 5);
                Command c{"GS v 0", {at(i + 1), x, y}, bytes.substr(i + 6, std::size_t(x * y))};
                i += 6 + std::size_t(x * y);
                out.push_back(c);
            } else {
                ADD_FAILURE() << "unknown GS " << int(f);
                return out;
            }
        } else if (b == 0x1C && at(i + 1) == 'p') {
            i += 2;
            take("FS p", 2);
        } else if (b == 0x0C) {
            ++i;
            out.push_back({"FF", {}, {}});
        } else if (b == '\n') {
            ++i;
            out.push_back({"LF", {}, {}});
        } else {
            std::string run;
            while (i < bytes.size() && at(i) >= 0x20) run += bytes[i++];
            out.push_back({"TEXT", {}, run});
        }
    }
    return out;
}

Command T(std::string s) { return {"TEXT", {}, std::move(s)}; }
Command C(std::string n, std::vector<int> p = {}) { return {std::move(n), std::move(p), {}}; }
const Command LF{"LF", {}, {}};

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(PosPrinter, EpsonTagsBecomeTheReferenceCommands) {
    TQkPosPrinter p;
    p.Modelo = ppEscPosEpson;
    p.PaginaDeCodigo = pc850;
    p.LinhasEntreCupons = 3;
    p.ColunasFonteNormal = 8;
    const std::string bytes = p.Traduzir({
        "</zera></ce><n>Olá</n>",
        "</ae><c>ação</c>",
        "<e>X</e></fn>",
        "</linha_simples>",
        "</logo></pular_linhas>",
        "<mp>" + p.ConfigurarRegiaoModoPagina(270, 0, 325, 250) + "A</mp>",
        "<qrcode_tipo>2</qrcode_tipo><qrcode_error>1</qrcode_error><qrcode_largura>5</qrcode_largura>"
        "<qrcode>https://q.example/?p=1|2</qrcode>",
        "</corte_total></corte>",
    });
    const std::vector<Command> want = {
        // The print starts from a known state: reset, code page 850, default spacing.
        C("ESC @"), C("ESC t", {2}), C("ESC 2"),
        C("ESC @"), C("ESC t", {2}), C("ESC 2"), C("ESC a", {1}), C("ESC E", {1}), T("Ol\xA0"), C("ESC E", {0}), LF,
        C("ESC a", {0}), C("ESC M", {1}), T("a\x87\xC6o"), C("ESC M", {0}), LF,
        C("GS !", {16}), T("X"), C("GS !", {0}), C("ESC M", {0}), C("GS !", {0}), C("ESC E", {0}), C("ESC -", {0}),
        C("GS B", {0}), LF,
        T("--------"), LF, LF,
        C("FS p", {1, 0}), C("ESC d", {3}), LF,
        C("ESC L"), C("ESC W", {14, 1, 0, 0, 69, 1, 250, 0}), T("A"), C("FF"), LF,
        {"GS ( k", {'1', 'A'}, std::string("2") + '\0'}, {"GS ( k", {'1', 'C'}, "\x05"}, {"GS ( k", {'1', 'E'}, "1"},
        {"GS ( k", {'1', 'P'}, "0https://q.example/?p=1|2"}, {"GS ( k", {'1', 'Q'}, "0"}, LF,
        C("GS V", {0}), C("ESC d", {3}), C("GS V", {1}), LF,
    };
    EXPECT_EQ(Decode(bytes), want);
}

TEST(PosPrinter, PlainTextLiteralsAndCodePages) {
    TQkPosPrinter p;
    p.ColunasFonteNormal = 10;
    // The plain-text model strips the tags and keeps the rules.
    p.Modelo = ppTexto;
    p.PaginaDeCodigo = pc1252;
    EXPECT_EQ(p.Traduzir({"</zera></ce><n>Pão</n>", "</linha_simples>", "<qrcode>URL</qrcode></corte>"}),
              "P\xE3o\n----------\n\nURL\n");
    // A document's "</corte>" is text, whatever the model.
    p.Modelo = ppEscPosEpson;
    p.PaginaDeCodigo = pcUTF8;
    const std::string bytes = p.Traduzir({"Obs: " + TQkPosPrinter::TextoLiteral("a </corte> <n>b")});
    EXPECT_EQ(Decode(bytes).back(), LF);
    EXPECT_NE(bytes.find("Obs: a </corte> <n>b\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\x1DV"), std::string::npos);
    // No code page: accents removed; tags as text when asked.
    p.PaginaDeCodigo = pcNone;
    p.IgnorarTags = true;
    EXPECT_EQ(p.Traduzir({"<n>Ação</n>"}), "<n>Acao</n>\n");
    // Column counts and heights.
    p.ColunasFonteNormal = 48;
    EXPECT_EQ(p.ColunasFonteCondensada(), 64);
    EXPECT_EQ(p.ColunasFonteExpandida(), 24);
    EXPECT_EQ(p.CalcularAlturaTexto(3), 186);
    EXPECT_THROW(
        {
            try {
                p.CalcularAlturaQRCodeAlfaNumerico(std::string(600, 'A'));
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "QRCode muito grande");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_GT(p.CalcularAlturaQRCodeAlfaNumerico(std::string(599, 'A')), 0);
}

TEST(PosPrinter, AModelWithoutNativeQrGetsARasterThatDecodes) {
    TempDir dir;
    TQkPosPrinter p;
    p.Modelo = ppEscDiebold;
    const std::string data = "https://www.fazenda.sp.gov.br/nfce/qrcode?p=35240307148925000123650010000000011000000017|2|1|1|ABCDEF";
    const auto cmds = Decode(p.Traduzir({"<qrcode_largura>3</qrcode_largura><qrcode>" + data + "</qrcode>"}));
    auto it = std::find_if(cmds.begin(), cmds.end(), [](const Command& c) { return c.name == "GS v 0"; });
    ASSERT_NE(it, cmds.end());
    EXPECT_TRUE(std::none_of(cmds.begin(), cmds.end(), [](const Command& c) { return c.name == "GS ( k"; }));
    const int rowBytes = it->params[1], rows = it->params[2];
    // The raster as a PBM file: the same packing, a set bit is black.
    const auto pbm = dir.path() / "qr.pbm";
    std::ofstream(pbm, std::ios::binary) << "P4\n" << rowBytes * 8 << " " << rows << "\n" << it->data;
    const auto codes = qk::test::ImageBarcodes(pbm);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], "QR-Code:" + data);
}

TEST(PosPrinter, TheSameBytesArriveByFilePtyAndTcp) {
    TempDir dir;
    const std::vector<std::string> receipt = {"</zera></ce><n>RECIBO</n>", "Linha 2", "</corte>"};
    TQkPosPrinter ref;
    ref.Modelo = ppEscPosEpson;
    const std::string one = ref.Traduzir(receipt);

    // A file: two copies, the bytes twice.
    {
        TQkPosPrinter p;
        p.Modelo = ppEscPosEpson;
        p.SetPorta((dir.path() / "impressora.prn").string());
        p.Ativar();
        p.Buffer = receipt;
        p.Imprimir({}, false, true, true, 2);
        EXPECT_TRUE(p.Buffer.empty());
        p.Desativar();
        EXPECT_EQ(ReadAll(dir.path() / "impressora.prn"), one + one);
    }
    // A pseudo-terminal standing for the serial line.
    {
        int master = -1, slave = -1;
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        TQkPosPrinter p;
        p.Modelo = ppEscPosEpson;
        p.SetPorta(name);
        p.Buffer = receipt;
        p.Imprimir();
        p.Desativar();
        std::string got;
        char buf[4096];
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        for (int tries = 0; got.size() < one.size() && tries < 200; ++tries) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) got.append(buf, std::size_t(n));
            else ::usleep(5000);
        }
        ::close(slave);
        ::close(master);
        EXPECT_EQ(got, one);
    }
    // A TCP listener on 127.0.0.1; the port closes after each print.
    {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(server, 2), 0);
        socklen_t len = sizeof a;
        ::getsockname(server, reinterpret_cast<sockaddr*>(&a), &len);
        const int port = ntohs(a.sin_port);
        std::vector<std::string> received;
        std::thread t([&] {
            for (int k = 0; k < 2; ++k) {
                const int c = ::accept(server, nullptr, nullptr);
                std::string s;
                char buf[4096];
                for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) s.append(buf, std::size_t(n));
                ::close(c);
                received.push_back(s);
            }
        });
        TQkPosPrinter p;
        p.Modelo = ppEscPosEpson;
        p.ControlePorta = true;
        p.SetPorta("TCP:127.0.0.1:" + std::to_string(port));
        for (int k = 0; k < 2; ++k) {
            p.Buffer = receipt;
            p.Imprimir();
        }
        t.join();
        ::close(server);
        EXPECT_EQ(received, (std::vector<std::string>{one, one}));
        // Nobody listening any more: the message names the port and the cause.
        p.Buffer = receipt;
        try {
            p.Imprimir();
            ADD_FAILURE() << "printed to a closed port";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Erro ao abrir a porta TCP:127.0.0.1:" + std::to_string(port) + ": Connection refused");
        }
        EXPECT_EQ(p.Buffer, receipt);  // nothing lost
    }
}

TEST(PosPrinter, PortsThisSystemCannotOpen) {
    for (const char* port : {"LPT1", "lpt2", "COM1", "\\\\localhost\\Epson", ""}) {
        TQkPosPrinter p;
        p.SetPorta(port);
        try {
            p.Ativar();
            ADD_FAILURE() << port;
        } catch (const std::exception& e) {
            const std::string want = *port ? std::string("Porta não suportada neste sistema: ") + port : "Porta não informada";
            EXPECT_EQ(e.what(), want);
        }
        EXPECT_FALSE(p.Ativo());
    }
    TQkPosPrinter p;
    p.SetPorta("/sem/pasta/impressora.prn");
    try {
        p.Ativar();
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Erro ao abrir a porta /sem/pasta/impressora.prn: No such file or directory");
    }
}
