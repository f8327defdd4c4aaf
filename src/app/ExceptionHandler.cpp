/*
 * Turns an exception that reached the event loop into a log entry and an error box.
 * InstallExceptionHandler registers a callback that passes the exception to Handle, which has
 * DescribeException sort it into silent, plain or other. A silent one ends there, a plain one is
 * only shown, and the rest go to the day's log before the box appears. A second failure inside the
 * callback is caught there and shown in turn.
 */
#include "app/ExceptionHandler.h"

#include "platform/db/Errors.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace fs = std::filesystem;

namespace qk::app {

namespace {

// The window the user was in names where the failure came from.
std::string Origin() {
    const QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    const std::string title = w ? w->windowTitle().toStdString() : std::string();
    return "Origem: " + (title.empty() ? std::string("??") : title);
}
const char* const kLineEnd = "\r\n";

std::string Demangle(const char* name) {
#if defined(__GNUG__)
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it has to be released with free and not
    // delete. A nonzero status falls through to the raw name.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    if (status == 0 && readable) return readable.get();
#endif
    return name;
}

// Gives a type name only while a catch block is active, because the runtime call looks at the
// exception being handled.
std::string CurrentExceptionTypeName() {
#if defined(__GNUG__)
    if (const std::type_info* t = abi::__cxa_current_exception_type()) return Demangle(t->name());
#endif
    return "unknown";
}

// The file name without the first ".EXE", in any case, wherever it stands.
std::string WithoutExe(const std::string& name) {
    // Written as i + 4 because name.size() - 4 would wrap around for a name shorter than four
    // characters.
    for (size_t i = 0; i + 4 <= name.size(); ++i)
        if (qk::SameText(std::string_view(name).substr(i, 4), ".EXE")) return name.substr(0, i) + name.substr(i + 4);
    return name;
}

}  // namespace

void Abort() { throw EAbort(); }

ExceptionInfo DescribeException(std::exception_ptr e) {
    ExceptionInfo info;
    // An exception_ptr can only be inspected by rethrowing it. EAbort derives from std::exception,
    // so its catch must stand first.
    try {
        std::rethrow_exception(e);
    } catch (const EAbort& ex) {
        info.ClassName = Demangle(typeid(ex).name());
        info.Silent = true;
    } catch (const std::exception& ex) {
        info.ClassName = Demangle(typeid(ex).name());
        info.Message = ex.what();
        // typeid compares the dynamic type, so a class derived from std::runtime_error is not
        // plain and gets logged.
        info.Plain = typeid(ex) == typeid(std::runtime_error);
        if (const auto* db = dynamic_cast<const qk::db::DatabaseError*>(&ex)) info.EngineText = db->EngineText();
    } catch (...) {
        info.ClassName = CurrentExceptionTypeName();
    }
    return info;
}

ExceptionHandler::ExceptionHandler(std::string basePath, std::string executableFileName)
    : basePath_(std::move(basePath)), executableFileName_(std::move(executableFileName)) {}

std::string ExceptionHandler::LogPath(const qk::DateTime& day) const {
    return basePath_ + "log_" + WithoutExe(executableFileName_) + "_" + qk::FormatDateTime("yyyymmdd", day) + ".txt";
}

void ExceptionHandler::AppendToLog(const ExceptionInfo& info, const std::string& origin) const {
    const fs::path path = LogPath(Now());
    std::string content;
    if (fs::exists(path)) content = qk::ReadWholeFile(path);
    // An old last line without an ending gets one, so that the new entry starts on its own line.
    if (!content.empty() && content.back() != '\n' && content.back() != '\r') content += kLineEnd;
    // One entry is four lines, for example "-14:05", then "Type : message [engine text]", the
    // origin and a blank line.
    for (const std::string& line : {"-" + qk::FormatDateTime("hh:nn", Now()), info.ClassName + " : " + info.Message + (info.EngineText.empty() ? "" : " [" + info.EngineText + "]"),
                                    origin, std::string()})
        content += line + kLineEnd;
    // The day's file is replaced whole, so a failed write leaves it as it was;
    // the messages may quote what the user typed and the database answered.
    qk::ReplacingFile out(path, qk::kOwnerOnly);
    out.Write(content);
    out.Commit();
}

void ExceptionHandler::Handle(const QObject* sender, std::exception_ptr e) const {
    const ExceptionInfo info = DescribeException(e);
    if (info.Silent) return;
    const std::string origin = sender ? Origin() : "";
    if (!info.Plain) AppendToLog(info, origin);
    qk::ui::ShowError(info.Message + "\r\n\r\n" + origin);
}

void InstallExceptionHandler(ExceptionHandler handler) {
    // The callback owns the handler, so the caller's object need not outlive this call.
    qk::ui::SetExceptionHandler([h = std::move(handler)](std::exception_ptr e) {
        try {
            h.Handle(QCoreApplication::instance(), e);
        } catch (...) {
            const ExceptionInfo failure = DescribeException(std::current_exception());
            if (!failure.Silent) qk::ui::ShowError(failure.Message);
        }
    });
}

}  // namespace qk::app
