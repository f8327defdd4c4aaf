#include "platform/ui/ScrollBox.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>

namespace qk::ui {

ScrollBox::ScrollBox(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
    // the field that takes the focus, by a key or by a refusal that names it, comes into view
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now)) ensureWidgetVisible(now);
    });
}

QSize ScrollBox::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
}

int PageIndex(const QTabWidget& tabs, const QWidget* page) {
    for (const QWidget* w = page; w; w = w->parentWidget())
        if (const int i = tabs.indexOf(const_cast<QWidget*>(w)); i >= 0) return i;
    return -1;
}

}  // namespace qk::ui
