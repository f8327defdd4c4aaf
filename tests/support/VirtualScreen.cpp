#include "support/VirtualScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace qk::test {

namespace {

// Runs the program with its output to `out` (or nowhere) and every other
// descriptor but `keep` closed in the child.
pid_t Spawn(const std::vector<std::string>& args, int out, int keep, const std::string& display) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork falhou");
    if (pid > 0) return pid;
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out >= 0 ? out : null, 1);
    dup2(null, 2);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keep) close(fd);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The next line the pipe brings, blocking until it comes or the writers end.
std::string ReadLine(int fd, bool& ended) {
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ended = true;
        if (n <= 0 || c == '\n') break;
        line += c;
    }
    return line;
}

// Whether the child ends within the guard after it was asked to: a server
// stuck on a loaded machine must not hold the test program until its time-out.
bool EndsWithin(pid_t pid, int milliseconds) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return true;  // no pidfd: the plain wait below
    pollfd end{fd, POLLIN, 0};
    int n = 0;
    do n = poll(&end, 1, milliseconds);
    while (n < 0 && errno == EINTR);
    close(fd);
    return n > 0;
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height) {
    // the server writes the display number it found free into the pipe
    int number[2];
    if (pipe(number) != 0) throw std::runtime_error("pipe falhou");
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0",
                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                    -1, number[1], "");
    close(number[1]);
    bool ended = false;
    const std::string n = ReadLine(number[0], ended);
    close(number[0]);
    if (n.empty()) {
        Stop();
        throw std::runtime_error("Xvfb não iniciou");
    }
    display_ = ":" + n;
    // openbox runs its start-up command once it manages the screen
    int ready[2];
    if (pipe(ready) != 0) {
        Stop();
        throw std::runtime_error("pipe falhou");
    }
    manager_ = Spawn({"openbox", "--sm-disable", "--startup", "echo pronto"}, ready[1], -1, display_);
    close(ready[1]);
    // its own messages come on the same output first
    std::string answer;
    bool closed = false;
    while (answer != "pronto" && !closed) answer = ReadLine(ready[0], closed);
    close(ready[0]);
    if (answer != "pronto") {
        Stop();
        throw std::runtime_error("openbox não iniciou");
    }
}

VirtualScreen::~VirtualScreen() { Stop(); }

void VirtualScreen::Stop() {
    for (pid_t* pid : {&manager_, &server_}) {
        if (*pid <= 0) continue;
        kill(*pid, SIGTERM);
        if (!EndsWithin(*pid, 30000)) kill(*pid, SIGKILL);
        waitpid(*pid, nullptr, 0);
        *pid = -1;
    }
}

}  // namespace qk::test
