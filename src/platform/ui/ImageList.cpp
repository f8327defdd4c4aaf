/*
 * Keeps pictures in a vector whose positions are the indexes handed to controls. Add only appends,
 * so an index once returned keeps its picture, and both AssignTo overloads read through the bounds
 * check in Pixmap.
 */
#include "platform/ui/ImageList.h"

#include <QAbstractButton>
#include <QLabel>

namespace qk::ui {

int ImageList::Add(const QPixmap& image) {
    // an index without a picture keeps its place, empty
    images_.push_back(image.isNull() || image.size() == QSize(width_, height_)
                          ? image
                          : image.scaled(width_, height_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

QPixmap ImageList::Pixmap(int index) const {
    return index >= 0 && index < Count() ? images_[size_t(index)] : QPixmap();
}

QIcon ImageList::Icon(int index) const {
    QPixmap p = Pixmap(index);
    return p.isNull() ? QIcon() : QIcon(p);
}

void ImageList::AssignTo(QAbstractButton* button, int index) const {
    if (!button) return;
    // An index without a picture sets a null icon, which clears the glyph the button had before.
    button->setIcon(Icon(index));
    button->setIconSize(QSize(width_, height_));
}

void ImageList::AssignTo(QLabel* label, int index) const {
    if (label) label->setPixmap(Pixmap(index));
}

}  // namespace qk::ui
