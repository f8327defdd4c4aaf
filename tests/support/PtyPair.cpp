#include "support/PtyPair.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace qk::test {

PtyPair::PtyPair() {
    const std::string near = "pty,raw,echo=0,link=" + Near();
    const std::string far = "pty,raw,echo=0,link=" + Far();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::execlp("socat", "socat", near.c_str(), far.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(std::filesystem::exists(Near()) && std::filesystem::exists(Far()))) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("socat ended before making the terminals (is it installed?)");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            throw std::runtime_error("socat made no terminals in 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PtyPair::~PtyPair() {
    if (pid_ <= 0) return;
    // Killed outright: the terminals need no orderly close (their links go
    // with the folder), and waiting on a polite exit once hung a loaded run.
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace qk::test
