#pragma once
#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace qk::registry {

// The title panel, the input and the two buttons the prompts share.
struct Prompt {
    QLabel* title;
    QPushButton* confirm;
    QPushButton* cancel;
};

Prompt BuildPrompt(ui::Form& form, const std::string& title, QWidget* input);

// A one-line input box; false when cancelled, and `value` is then untouched.
bool QtInputQuery(const std::string& title, const std::string& prompt, std::string& value);

}  // namespace qk::registry
