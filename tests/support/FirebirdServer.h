#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>

#include "support/TempDir.h"

namespace qk::test {

// A Firebird server of its own on 127.0.0.1: private configuration, security
// database and lock folder, so it touches nothing of the machine's. SYSDBA's
// password is the one given. Stopped on destruction.
class FirebirdServer {
public:
    explicit FirebirdServer(const std::string& sysdbaPassword);
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    int Port() const { return port_; }
    // The host text a client gives: "127.0.0.1", or "127.0.0.1/port" off the default port.
    std::string Host() const;

    // The shipped empty database made the program's own in `folder`, reached
    // through this server: a first station's folder.
    void PlaceEmptyDatabase(const std::filesystem::path& folder) const;
    // Another station's program folder on `database` through this server;
    // `settings` are more lines of its CONEXAO.ini.
    void WriteStationFolder(const std::filesystem::path& folder, const std::filesystem::path& database,
                            const std::string& settings = "") const;

private:
    void WriteConfig(int port);
    bool Start(int port);

    std::string password_;
    TempDir root_;
    int port_ = 0;
    pid_t pid_ = -1;
    int lockFd_ = -1;
};

}  // namespace qk::test
