// A stand-in program for the update hand-over tests: it runs the real program
// entry and records in "inicios.txt" beside itself that it started, and
// whether it went on to a normal start.
#include <QCoreApplication>

#include <fstream>
#include <string>

#include "app/ProgramEntry.h"

namespace {
void Record(const qk::app::ProgramFiles& program, const std::string& line) {
    std::ofstream(program.Folder + "inicios.txt", std::ios::app) << line << "\n";
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto program = qk::app::ProgramFiles::FromExecutable(QCoreApplication::applicationFilePath().toStdString());
    Record(program, program.FileName);
    return qk::app::RunProgramEntry(program, [&] {
        Record(program, program.FileName + " normal");
        return 0;
    });
}
