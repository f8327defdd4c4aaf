/*
 * Filters the events of one control and swallows mouse buttons, wheel turns and editing keys while
 * a callback refuses them. The callback is asked anew at each such event, so nothing has to be
 * updated here when its answer changes.
 */
#include "platform/ui/InputGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qk::ui {

// The control is the QObject parent, so the guard is destroyed along with it.
InputGuard::InputGuard(QWidget* control, std::function<bool()> allowed)
    : QObject(control), allowed_(std::move(allowed)) {
    control->installEventFilter(this);
}

bool InputGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return !allowed_();
        case QEvent::Wheel: {
            // a wheel turned over a form scrolls it; it changes a choice only when the control has the focus
            auto* control = qobject_cast<QWidget*>(watched);
            if (control && control->hasFocus()) return !allowed_();
            if (control && control->parentWidget()) QCoreApplication::sendEvent(control->parentWidget(), event);
            // True ends the event here: the parent has been given the turn, and the control must
            // not act on it too.
            return true;
        }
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
