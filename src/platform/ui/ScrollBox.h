#pragma once
#include <QScrollArea>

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

}  // namespace qk::ui
