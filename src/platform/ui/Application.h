#pragma once
#include <exception>
#include <functional>

namespace qk::ui {

// Qt cannot carry an exception out of a slot or an event handler, so the
// controls and forms catch what their handlers raise and pass it here. The
// main window installs the program's handler (the daily log and the message);
// without one the message is shown through Dialogs().
using ExceptionHandler = std::function<void(std::exception_ptr)>;
void SetExceptionHandler(ExceptionHandler handler);
void HandleException(std::exception_ptr e);

// Runs fn; anything it raises goes to HandleException. False when it raised.
bool Guarded(const std::function<void()>& fn);

}  // namespace qk::ui
