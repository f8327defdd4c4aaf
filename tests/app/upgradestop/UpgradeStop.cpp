// A start of the program that dies, as by a power cut, right after a chosen
// statement of its schema upgrade commits:
//   upgrade_stop PROGRAM STEP N   kills itself after the Nth statement of step STEP.
// It ends with 3 when the upgrade never got there.
#include <QCoreApplication>

#include <signal.h>
#include <unistd.h>

#include <string>

#include "app/DM.h"
#include "app/SchemaUpgradeSteps.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    QCoreApplication app(argc, argv);
    const int step = std::stoi(argv[2]);
    const int nth = std::stoi(argv[3]);
    int seen = 0;
    qk::app::SetAfterUpgradeStatement([&](int s, const std::string&) {
        if (s == step && ++seen == nth) ::kill(::getpid(), SIGKILL);
    });
    qk::app::TDM dm(argv[1], {});
    return 3;
}
