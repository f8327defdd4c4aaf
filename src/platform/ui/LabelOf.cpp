#include "platform/ui/LabelOf.h"

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

namespace qk::ui {

namespace {

std::string LabelName(const QLabel* label) {
    std::string text = label->text().toStdString();
    while (!text.empty() && (text.back() == ':' || text.back() == '*' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

std::string LabelOf(QWidget* control, QWidget* top) {
    if (control == nullptr) return {};
    if (top == nullptr) top = control->window();
    for (QWidget* w = control; w != nullptr && w != top; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (parent == nullptr) break;
        for (QFormLayout* form : parent->findChildren<QFormLayout*>())
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(w))) return LabelName(label);
        for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == w) return LabelName(label);
    }
    return {};
}

}  // namespace qk::ui
