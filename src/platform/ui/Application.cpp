/*
 * Sends exceptions to one process-wide handler, or to an error dialog while none is set. Guarded
 * feeds it whatever its function throws.
 */
#include "platform/ui/Application.h"

#include <stdexcept>

#include "platform/ui/Dialogs.h"

namespace qk::ui {

namespace {
// Built on first use, so installing a handler works even during static initialisation.
ExceptionHandler& Handler() {
    static ExceptionHandler h;
    return h;
}
}  // namespace

void SetExceptionHandler(ExceptionHandler handler) { Handler() = std::move(handler); }

void HandleException(std::exception_ptr e) {
    if (!e) return;
    if (Handler()) {
        Handler()(e);
        return;
    }
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        ShowError(x.what());
    } catch (...) {
        ShowError("Erro desconhecido");
    }
}

bool Guarded(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

}  // namespace qk::ui
