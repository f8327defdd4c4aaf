/*
 * Finds the label that belongs to a control by climbing from it through its parents, and shows,
 * hides or relabels its form row. Both go through the form layouts found below a parent widget,
 * since a control does not know the layout that holds it.
 */
#include "platform/ui/LabelOf.h"

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

namespace qk::ui {

namespace {

std::string LabelName(const QLabel* label) {
    // "Nome: *" loses the star, the space and the colon in turn and gives "Nome".
    std::string text = label->text().toStdString();
    while (!text.empty() && (text.back() == ':' || text.back() == '*' || text.back() == ' ')) text.pop_back();
    return text;
}

// The form layout that holds a control's row (a page's may be nested in its scrolling box).
QFormLayout* FormOf(QWidget* control) {
    QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent) return nullptr;
    for (auto* form : parent->findChildren<QFormLayout*>())
        if (form->indexOf(control) >= 0) return form;
    return nullptr;
}

}  // namespace

void ShowFormRow(QWidget* control, bool visible, const std::string& label) {
    QFormLayout* form = FormOf(control);
    if (!form) return;
    form->setRowVisible(control, visible);
    if (auto* l = qobject_cast<QLabel*>(form->labelForField(control))) l->setText(QString::fromStdString(label));
}

std::string LabelOf(QWidget* control, QWidget* top) {
    if (control == nullptr) return {};
    if (top == nullptr) top = control->window();
    // Each round tries the widget and then the one that contains it, so an edit field inside a
    // composite control gets the composite's label. `top` itself is not tried.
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
