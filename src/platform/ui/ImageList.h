#pragma once
#include <vector>

#include <QIcon>
#include <QPixmap>

class QAbstractButton;
class QLabel;

namespace qk::ui {

// Pictures of one size addressed by index, as buttons and headers take them.
// An index without a picture gives nothing (the control is left bare).
class ImageList {
public:
    ImageList(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }

    // Scaled to the list's size; returns the new index.
    int Add(const QPixmap& image);
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;

    // The button's glyph, or the label's picture.
    void AssignTo(QAbstractButton* button, int index) const;
    void AssignTo(QLabel* label, int index) const;

private:
    int width_, height_;
    std::vector<QPixmap> images_;
};

}  // namespace qk::ui
