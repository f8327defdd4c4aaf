#include "platform/ui/DBEdit.h"

#include <QKeyEvent>
#include <QToolTip>

#include "platform/ui/Application.h"
#include "platform/ui/KeyPress.h"

namespace qk::ui {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange) Guarded(OnChange);
    });
    // Typing or pasting past the field's size stops there: say why.
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (isReadOnly() || text().size() < maxLength()) return;
        QToolTip::showText(mapToGlobal(rect().bottomLeft()),
                           QString::fromStdString("Este campo aceita no máximo " + std::to_string(maxLength()) +
                                                  " caracteres."),
                           this);
    });
    ShowEditable();
}

DBEdit::DBEdit(DataSource* source, const std::string& field, QWidget* parent) : DBEdit(parent) {
    Bind(source, field);
}

void DBEdit::ShowField() {
    db::Field* f = Field();
    setMaxLength(f && (f->DataType == db::FieldType::String || f->DataType == db::FieldType::FixedChar) && f->Size > 0
                     ? f->Size
                     : 32767);
    QString text = f ? QString::fromStdString(Editing() ? f->EditText() : f->DisplayText()) : QString();
    if (text == this->text()) return;
    setText(text);
    setCursorPosition(0);
}

void DBEdit::ShowEditable() { setReadOnly(!CanModify()); }

void DBEdit::WriteField() { Field()->SetText(text().toStdString()); }

void DBEdit::keyPressEvent(QKeyEvent* e) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // with AutoEdit the edit starts before the key lands, or showing the row
    // in edit state would drop it
    if (!Editing() && !e->text().isEmpty()) {
        // the edit shows the edit text: a value chosen whole stays chosen, so the key replaces it
        const bool whole = hasSelectedText() && selectedText() == text();
        Guarded([this] { Edit(); });
        if (whole && !hasSelectedText()) selectAll();
    }
    KeyPressResult r = RunKeyPress(OnKeyPress, *e);
    if (!r.pass) {
        e->accept();
        return;
    }
    if (r.changed) {
        QKeyEvent replaced(e->type(), e->key(), e->modifiers(), QString::fromUcs4(&r.key, 1));
        QLineEdit::keyPressEvent(&replaced);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool DBEdit::HoldsValue() const {
    const db::Field* f = Field();
    return f && db::IsNumericType(f->DataType);
}

void DBEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (!HoldsValue()) return;
    switch (e->reason()) {
        case Qt::MouseFocusReason: selectOnRelease_ = true; break;
        // back from a menu or another window: the box stays as it was left
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason: break;
        default: selectAll();
    }
}

void DBEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // a drag chose its own part of the text
    if (selectOnRelease_ && !hasSelectedText()) selectAll();
    selectOnRelease_ = false;
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
    selectOnRelease_ = false;
    QLineEdit::focusOutEvent(e);
    ControlExit();
    if (OnExit) Guarded(OnExit);
}

}  // namespace qk::ui
