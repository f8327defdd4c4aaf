/*
 * Runs a private Firebird server process for a test and writes the files that point a client at
 * it. The constructor fills a private root folder, sets the SYSDBA password through isql-fb while
 * no server of its own runs yet, then tries ports from 3050 to 3150 until one can be locked, bound
 * and served. Start forks the server and polls until the port accepts a connection. The destructor
 * ends the process first and releases the port's lock file last.
 */
#include "support/FirebirdServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/file.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <cstdlib>

#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

namespace qk::test {

namespace {

const char* const kFirebirdHome = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const kServerBinary = "/usr/sbin/firebird";
const char* const kSecurityDb = "/var/lib/firebird/3.0/system/security3.fdb";

// The probing socket is closed again at once, so a true answer holds only for that moment.
// SO_REUSEADDR keeps old connections in TIME_WAIT from making the port look taken.
bool PortFree(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

bool Accepts(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Test binaries run at once and each may start a server: a port is taken under
// a lock file that every test process on the machine honours, held while the
// server lives, so two probes never settle on one port.
int LockPort(int port) {
    const fs::path lock = fs::temp_directory_path() / ("qk52-test-port-" + std::to_string(port) + ".lock");
    // O_CLOEXEC matters here: the lock belongs to the open file, which a forked child shares, so a
    // server that kept the descriptor would go on holding the lock. The file stays on disk
    // afterwards; only the flock on it counts.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // LOCK_NB makes a port held by another test fail at once, so the caller moves on to the next
    // one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FirebirdServer::FirebirdServer(const std::string& sysdbaPassword) : password_(sysdbaPassword) {
    if (!fs::exists(kServerBinary)) throw std::runtime_error("Firebird server not installed");
    // a private root: the installed files, but our own configuration
    for (auto& e : fs::directory_iterator(kFirebirdHome)) {
        auto name = e.path().filename().string();
        // Both files are written fresh below; a link under either name would lead to the installed
        // one.
        if (name == "firebird.conf" || name == "databases.conf") continue;
        fs::create_symlink(e.path(), root_.path() / name);
    }
    fs::path security = root_.path() / "security3.fdb";
    fs::copy_file(kSecurityDb, security);
    fs::create_directory(root_.path() / "lock");
    WriteFile(root_.path() / "databases.conf", "");
    // isql-fb needs the security database and user manager named here. The port is only a first
    // value, since Start writes the file again for each port it tries.
    WriteConfig(3050);
    // set the password from another process, so that this one holds no file the server needs
    WriteFile(root_.path() / "sysdba.sql",
              "CREATE OR ALTER USER SYSDBA PASSWORD '" + sysdbaPassword + "' USING PLUGIN Srp;\nCOMMIT;\n");
    // under the private root, so the user lands in the copy and not in the machine's security database
    std::string cmd = "FIREBIRD='" + root_.path().string() + "' FIREBIRD_LOCK='" + (root_.path() / "lock").string() +
                      "' isql-fb -q -b -user SYSDBA -i '" + (root_.path() / "sysdba.sql").string() + "' '" +
                      security.string() + "' > /dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("could not set the server's SYSDBA password");

    // If 3050 is locked elsewhere, 3051 is next. A port that is locked but cannot be served gives
    // its lock back before the loop goes on.
    for (int port = 3050; port <= 3150; ++port) {
        const int lock = LockPort(port);
        if (lock < 0) continue;
        if (!PortFree(port) || !Start(port)) {
            ::close(lock);
            continue;
        }
        lockFd_ = lock;
        return;
    }
    throw std::runtime_error("no free port for a Firebird server");
}

void FirebirdServer::WriteConfig(int port) {
    WriteFile(root_.path() / "firebird.conf",
              "RemoteServicePort = " + std::to_string(port) + "\n"
              "RemoteBindAddress = 127.0.0.1\n"
              "SecurityDatabase = " + (root_.path() / "security3.fdb").string() + "\n"
              "ServerMode = Super\n"
              "AuthServer = Srp\n"
              "UserManager = Srp\n"
              "DatabaseAccess = Full\n");
}

// False when the server ended at start (another program took the port
// meanwhile): the caller tries the next one.
bool FirebirdServer::Start(int port) {
    // Written before the fork, because the child reads its port from this file when it starts.
    WriteConfig(port);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::setenv("FIREBIRD", root_.path().c_str(), 1);
        ::setenv("FIREBIRD_LOCK", (root_.path() / "lock").c_str(), 1);
        ::execl(kServerBinary, kServerBinary, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // 200 rounds with 50 ms of sleep give the server about 10 seconds to begin listening.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        // This also catches a failed execl, which ends the child with 127. The child is reaped
        // here, so pid_ goes back to -1 and nobody signals that number later.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (Accepts(port)) {
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("the Firebird server did not start listening");
}

FirebirdServer::~FirebirdServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        bool ended = false;
        // The server gets about 5 seconds (100 times 50 ms) to end on SIGTERM before it is killed.
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
    // Released only after the server is gone, so the next process to get this lock does not meet
    // our server on the port.
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string FirebirdServer::Host() const {
    return port_ == 3050 ? "127.0.0.1" : "127.0.0.1/" + std::to_string(port_);
}

// On Linux the rename replaces a BANCODEDADOS.FDB already in the folder, and it throws when the
// archive held no BD_VAZIO.FDB.
void FirebirdServer::PlaceEmptyDatabase(const std::filesystem::path& folder) const {
    UnzipAll(ProgramDir() / "BD_VAZIO.ZIP", folder, kNoUnpackLimits);
    std::filesystem::rename(folder / "BD_VAZIO.FDB", folder / "BANCODEDADOS.FDB");
    WriteFile(folder / "CONEXAO.ini", "[CONEXAO]\r\nHOST=" + Host() + "\r\n");
}

// `settings` follows the BASE line directly, so its lines fall in the [CONEXAO] section and must
// bring their own line ends.
void FirebirdServer::WriteStationFolder(const std::filesystem::path& folder, const std::filesystem::path& database,
                                        const std::string& settings) const {
    WriteFile(folder / "Instalacao.ini", "[INSTALACAO]\r\nSENHA_BD_PADRAO=" + password_ + "\r\n");
    WriteFile(folder / "CONEXAO.ini",
              "[CONEXAO]\r\nHOST=" + Host() + "\r\nBASE=" + database.string() + "\r\n" + settings);
}

}  // namespace qk::test
