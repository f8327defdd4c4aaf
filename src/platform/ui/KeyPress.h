#pragma once
#include <functional>

class QKeyEvent;

namespace qk::ui {

// Runs a key-press handler on the character a key event types (shortcuts with
// Ctrl, Alt or Meta are left alone): `pass` false drops the key; `changed`
// means `key` is typed instead of the original. Handler failures go to
// HandleException and drop the key.
struct KeyPressResult {
    bool pass = true;
    char32_t key = 0;
    bool changed = false;
};
KeyPressResult RunKeyPress(const std::function<void(char32_t&)>& handler, const QKeyEvent& e);

// A key-press handler from a filter of single-byte keys (the digit filters of
// the shared routines): a character beyond ASCII reaches the filter as DEL, so
// that a filter of allowed keys drops it and a filter of refused keys lets it by.
std::function<void(char32_t&)> AsciiKeyFilter(void (*filter)(char& key));

}  // namespace qk::ui
