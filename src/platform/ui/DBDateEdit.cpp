/*
 * Carries dates between a date box and its field. Typing marks the box modified and is written
 * through WriteField; a picked date goes in through WriteNow. Both end in WriteDate, which suits
 * the value to the field's type.
 */
#include "platform/ui/DBDateEdit.h"

#include <QKeyEvent>

#include "platform/text/Format.h"

#include "platform/ui/Application.h"

namespace qk::ui {

namespace {
void WriteDate(db::Field& f, const qk::DateTime& d) {
    // A field that is not a date type gets text: 5 March 2024 becomes "05/03/2024".
    if (db::IsDateType(f.DataType))
        f.SetAsDateTime(d);
    else
        f.SetText(qk::FormatDateTime("dd/mm/yyyy", d));
}
}  // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : DateEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    ShowEditable();
}

DBDateEdit::DBDateEdit(DataSource* source, const std::string& field, QWidget* parent) : DBDateEdit(parent) {
    Bind(source, field);
}

void DBDateEdit::ShowField() {
    db::Field* f = Field();
    if (!f)
        clear();
    else if (db::IsDateType(f->DataType))
        setDate(f->AsDateTime());
    else
        setText(QString::fromStdString(f->EditText()));
}

void DBDateEdit::ShowEditable() { setReadOnly(!CanModify()); }

void DBDateEdit::WriteField() { WriteDate(*Field(), TypedDate()); }

void DBDateEdit::DatePicked() {
    qk::DateTime d = Date();
    WriteNow([d](db::Field& f) { WriteDate(f, d); });
}

void DBDateEdit::keyPressEvent(QKeyEvent* e) {
    // Starting the edit may refill the box from the field, so it comes before the key lands; keys
    // without text, such as the arrows, start none.
    if (!isReadOnly() && !Editing() && !e->text().isEmpty()) Guarded([this] { Edit(); });
    DateEdit::keyPressEvent(e);
}

void DBDateEdit::focusOutEvent(QFocusEvent* e) {
    DateEdit::focusOutEvent(e);
    ControlExit();
}

}  // namespace qk::ui
