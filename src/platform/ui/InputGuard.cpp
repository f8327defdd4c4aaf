#include "platform/ui/InputGuard.h"

#include <QKeyEvent>
#include <QWidget>

namespace qk::ui {

InputGuard::InputGuard(QWidget* control, std::function<bool()> allowed)
    : QObject(control), allowed_(std::move(allowed)) {
    control->installEventFilter(this);
}

bool InputGuard::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return !allowed_();
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Escape:
                    return false;
                default:
                    return !allowed_();
            }
        default:
            return false;
    }
}

}  // namespace qk::ui
