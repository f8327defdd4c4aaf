#pragma once
#include <exception>
#include <functional>
#include <string>

#include "platform/text/DateTime.h"

class QObject;

namespace qk::app {

// Ends an action silently: a question the user declined in the middle of a
// save. The exception handler neither shows nor logs it.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
[[noreturn]] void Abort();

// What the handler knows of a caught exception. Plain is the program's own
// validation class (exactly std::runtime_error): shown, never logged.
struct ExceptionInfo {
    std::string ClassName;
    std::string Message;
    std::string EngineText;  // the database engine's own text, for the log only
    bool Plain = false;
    bool Silent = false;  // EAbort
};
ExceptionInfo DescribeException(std::exception_ptr e);

// The application's exception event: shows every failure that no code caught
// and appends the non-plain ones to the day's log beside the program.
class ExceptionHandler {
public:
    // basePath ends in the path separator; executableFileName as it is on disk.
    ExceptionHandler(std::string basePath, std::string executableFileName);

    // "log_" + the executable's name without its first ".EXE" (any case) + "_"
    // + yyyymmdd + ".txt", beside the program.
    std::string LogPath(const qk::DateTime& day) const;

    // sender: the component that reported the failure, or null. A failure to
    // read or write the log raises, and the failure itself is then not shown.
    void Handle(const QObject* sender, std::exception_ptr e) const;

    // The clock of the log lines and file name; the machine's by default.
    std::function<qk::DateTime()> Now = &qk::DateTime::Now;

private:
    void AppendToLog(const ExceptionInfo& info, const std::string& origin) const;

    std::string basePath_;
    std::string executableFileName_;
};

// Makes `handler` the program's exception event (qk::ui::HandleException),
// with the application object as the sender. When the handler itself fails
// (the log cannot be written), that failure is shown instead, so that nothing
// leaves the event loop.
void InstallExceptionHandler(ExceptionHandler handler);

}  // namespace qk::app
