#pragma once
#include <string>

class QWidget;

namespace qk::ui {

// The label the user reads beside a control: its row's in a form layout, or
// the label it is the buddy of, looked for up to `top` (the window when none),
// without its colon and required-field star. Empty when it has none.
std::string LabelOf(QWidget* control, QWidget* top = nullptr);

// Shows or hides the row of a control in its form layout, and gives the row the label.
void ShowFormRow(QWidget* control, bool visible, const std::string& label);

}  // namespace qk::ui
