#pragma once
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

private:
    void WriteConfig(int port);
    bool Start(int port);

    TempDir root_;
    int port_ = 0;
    pid_t pid_ = -1;
    int lockFd_ = -1;
};

}  // namespace qk::test
