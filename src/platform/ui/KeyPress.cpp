#include "platform/ui/KeyPress.h"

#include <QKeyEvent>

#include "platform/ui/Application.h"

namespace qk::ui {

KeyPressResult RunKeyPress(const std::function<void(char32_t&)>& handler, const QKeyEvent& e) {
    KeyPressResult r;
    if (!handler || e.text().isEmpty()) return r;
    auto ucs = e.text().toUcs4();
    if (ucs.isEmpty()) return r;
    char32_t key = ucs.front();
    char32_t original = key;
    if (!Guarded([&] { handler(key); })) {
        r.pass = false;
        return r;
    }
    r.pass = key != 0;
    r.key = key;
    r.changed = key != original;
    return r;
}

}  // namespace qk::ui
