/*
 * Keeps a check box and its field in step: a click is written through WriteNow, and ShowField sets
 * the box from the field.
 */
#include "platform/ui/DBCheckBox.h"

#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/InputGuard.h"

namespace qk::ui {

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent) {
    new InputGuard(this, [this] { return CanModify(); });
    // Qt emits clicked for a click but not for setChecked, so ShowField can set the box without
    // writing back to the field.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        WriteNow([this, on](db::Field& f) {
            if (f.DataType == db::FieldType::Boolean)
                f.SetAsBoolean(on);
            else
                f.SetText(on ? ValueChecked : ValueUnchecked);
        });
        if (OnClick) Guarded(OnClick);
    });
}

DBCheckBox::DBCheckBox(DataSource* source, const std::string& field, const QString& caption, QWidget* parent)
    : DBCheckBox(parent) {
    setText(caption);
    Bind(source, field);
}

void DBCheckBox::ShowField() {
    db::Field* f = Field();
    bool on = false;
    // A null field shows unchecked, as does a missing one.
    if (f && !f->IsNull())
        on = f->DataType == db::FieldType::Boolean ? f->AsBoolean() : qk::SameText(f->AsString(), ValueChecked);
    setChecked(on);
}

}  // namespace qk::ui
