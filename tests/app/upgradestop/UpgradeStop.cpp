// A start of the program that dies, as by a power cut, in its schema upgrade:
//   upgrade_stop PROGRAM STEP N         kills itself after the Nth statement of step STEP commits;
//   upgrade_stop PROGRAM STEP N US      kills itself US microseconds after it, in the middle of
//                                       the next statement; ends with 4 when that one commits
//                                       first.
// It ends with 3 when the upgrade never got there.
#include <QCoreApplication>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>

#include "app/DM.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return 2;
    QCoreApplication app(argc, argv);
    const int step = std::stoi(argv[2]);
    const int nth = std::stoi(argv[3]);
    const bool later = argc == 5;
    const auto after = std::chrono::microseconds(later ? std::stol(argv[4]) : 0);
    int seen = 0;
    const auto stop = [&](int s, const std::string&) {
        if (s != step) return;
        ++seen;
        if (seen == nth && !later) ::kill(::getpid(), SIGKILL);
        if (seen == nth && later) {
            // the kernel's timer sends the kill, whatever the program is doing by then
            sigevent event{};
            event.sigev_notify = SIGEV_SIGNAL;
            event.sigev_signo = SIGKILL;
            timer_t timer{};
            itimerspec when{};
            when.it_value.tv_sec = after.count() / 1000000;
            when.it_value.tv_nsec = (after.count() % 1000000) * 1000;
            // a zero time would leave the timer unarmed
            if (after.count() == 0 || ::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 ||
                ::timer_settime(timer, 0, &when, nullptr) != 0)
                ::kill(::getpid(), SIGKILL);
        }
        if (seen == nth + 1 && later) ::_exit(4);
    };
    qk::app::TDM dm(argv[1], {}, stop);
    return 3;
}
