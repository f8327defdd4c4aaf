/*
 * Carries a field's text into a memo and back. Typing starts an edit and marks the control
 * modified, and losing the focus runs ControlExit before OnExit. showing_ keeps text set by
 * ShowField from counting as typing.
 */
#include "platform/ui/DBMemo.h"

#include <QKeyEvent>

#include "platform/ui/Application.h"
#include "platform/ui/MemoText.h"

namespace qk::ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) MarkModified();
    });
    ShowEditable();
}

DBMemo::DBMemo(DataSource* source, const std::string& field, QWidget* parent) : DBMemo(parent) {
    Bind(source, field);
}

void DBMemo::ShowField() {
    db::Field* f = Field();
    std::string text = f ? f->AsString() : std::string();
    // Setting equal text again would lose the cursor position and undo history.
    if (text == MemoText(*this)) return;
    showing_ = true;
    SetMemoText(*this, text);
    showing_ = false;
}

void DBMemo::ShowEditable() { setReadOnly(!CanModify()); }

void DBMemo::WriteField() { Field()->SetText(MemoText(*this)); }

void DBMemo::keyPressEvent(QKeyEvent* e) {
    // The edit starts before the character goes in; keys without text, such as arrows, start none.
    if (!isReadOnly() && !Editing() && !e->text().isEmpty()) Guarded([this] { Edit(); });
    QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    ControlExit();
    if (OnExit) Guarded(OnExit);
}

}  // namespace qk::ui
