#pragma once
#include <functional>

class QKeyEvent;

namespace qk::ui {

// Runs a key-press handler on the character a key event types: `pass` false
// drops the key; `changed` means `key` is typed instead of the original.
// Handler failures go to HandleException and drop the key.
struct KeyPressResult {
    bool pass = true;
    char32_t key = 0;
    bool changed = false;
};
KeyPressResult RunKeyPress(const std::function<void(char32_t&)>& handler, const QKeyEvent& e);

}  // namespace qk::ui
