/*
 * Shows a field in a spin box and writes it back through WriteField; showing_ keeps shown values
 * from being marked as the user's.
 */
#include "platform/ui/DBSpinEdit.h"

namespace qk::ui {

DBSpinEdit::DBSpinEdit(QWidget* parent) : QSpinBox(parent) {
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (!showing_) MarkModified();
    });
    ShowEditable();
}

DBSpinEdit::DBSpinEdit(DataSource* source, const std::string& field, int minimum, int maximum, QWidget* parent)
    : DBSpinEdit(parent) {
    // Set before binding, or the first value would be cut to the default range.
    setRange(minimum, maximum);
    Bind(source, field);
}

void DBSpinEdit::ShowField() {
    db::Field* f = Field();
    showing_ = true;
    setValue(f && !f->IsNull() ? int(f->AsLargeInt()) : minimum());
    showing_ = false;
}

void DBSpinEdit::ShowEditable() { setReadOnly(!CanModify()); }

void DBSpinEdit::WriteField() {
    // Takes in typed text that value() does not reflect yet.
    interpretText();
    Field()->SetAsInteger(value());
}

void DBSpinEdit::focusOutEvent(QFocusEvent* e) {
    QSpinBox::focusOutEvent(e);
    ControlExit();
}

}  // namespace qk::ui
