/*
 * Starts the program: the Qt application object is made first, because the executable's path is
 * asked of it, then the exception handler is installed, and the program itself runs inside the
 * guard.
 */
#include <string>
#include <vector>

#include "app/ExceptionHandler.h"
#include "app/ProgramEntry.h"
#include "platform/ui/Application.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
    qk::app::TApplication app(argc, argv);
    QApplication::setApplicationName(qk::app::kApplicationTitle);
    const auto program = qk::app::ProgramFiles::FromExecutable(QCoreApplication::applicationFilePath().toStdString());
    // Leaves out the program's own name: three entries in argv give two here.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The main window takes this over once it exists.
    qk::app::InstallExceptionHandler(qk::app::ExceptionHandler(program.Folder, program.FileName));

    int result = 0;
    qk::ui::Guarded([&] {
        result = qk::app::RunProgramEntry(program, [&] { return qk::shell::RunProgram(app, program.Path(), args); });
    });
    return result;
}
