#pragma once
#include <QScrollArea>

class QTabWidget;

namespace qk::ui {

// A page that asks for the whole size of what it holds, as a plain page would,
// but scrolls when the window is given less: on a laptop's screen the window
// shrinks to fit (see Form) and keeps its buttons in view.
class ScrollBox : public QScrollArea {
public:
    // The content is the box's own, laid out as a plain page would be.
    explicit ScrollBox(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

// The index in `tabs` of the tab that holds `page`, itself or inside a
// scroll box; -1 when none does.
int PageIndex(const QTabWidget& tabs, const QWidget* page);

}  // namespace qk::ui
