/*
 * Lets a handler look at, replace or drop the character a key event types, and adapts single-byte
 * filters to that kind of handler.
 */
#include "platform/ui/KeyPress.h"

#include <QKeyEvent>

#include "platform/ui/Application.h"

namespace qk::ui {

KeyPressResult RunKeyPress(const std::function<void(char32_t&)>& handler, const QKeyEvent& e) {
    KeyPressResult r;
    if (!handler || e.text().isEmpty()) return r;
    // shortcuts (Ctrl+A, Ctrl+V) are no typing
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return r;
    auto ucs = e.text().toUcs4();
    if (ucs.isEmpty()) return r;
    // Only the first code point is offered, even when the event carries more text.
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

std::function<void(char32_t&)> AsciiKeyFilter(void (*filter)(char& key)) {
    return [filter](char32_t& key) {
        char c = key < 0x80 ? char(key) : '\x7F';
        // Kept to tell an untouched DEL from a replacement: 'é' (0xE9) reaches the filter as 0x7F,
        // and when that comes back unchanged, key stays 0xE9.
        const char before = c;
        filter(c);
        if (c == 0)
            key = 0;
        else if (c != before)
            key = char32_t(static_cast<unsigned char>(c));
    };
}

}  // namespace qk::ui
