#pragma once
#include <functional>

#include <QObject>

class QWidget;

namespace qk::ui {

// Keeps the mouse, the wheel and the editing keys away from a control that has
// no read-only state of its own (check boxes, combo boxes, radio buttons)
// while `allowed` says no. Focus keys (Tab, Enter, Esc) pass. The wheel
// reaches the control only while it has the focus; else its parent gets it.
class InputGuard : public QObject {
public:
    InputGuard(QWidget* control, std::function<bool()> allowed);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> allowed_;
};

}  // namespace qk::ui
