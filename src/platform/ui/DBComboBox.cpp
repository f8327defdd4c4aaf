/*
 * Links a list to a field by its items' values. The user's choice is written at once through
 * WriteNow; text typed in an editable list waits until focusOutEvent marks it and calls
 * ControlExit. ShowField goes the other way, looking for the item whose value matches the field.
 */
#include "platform/ui/DBComboBox.h"

#include <QLineEdit>

#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/InputGuard.h"

namespace qk::ui {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent) {
    new InputGuard(this, [this] { return CanModify(); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Read before WriteNow, since starting the edit may show the field again and move the
        // current item.
        std::string text = ValueAt(index);
        WriteNow([&text](db::Field& f) { f.SetText(text); });
        if (OnChange) Guarded(OnChange);
    });
}

DBComboBox::DBComboBox(DataSource* source, const std::string& field, const std::vector<std::string>& items,
                       QWidget* parent)
    : DBComboBox(parent) {
    setItems(items);
    Bind(source, field);
}

void DBComboBox::setItems(const std::vector<std::string>& items) {
    clear();
    for (auto& i : items) addItem(QString::fromStdString(i));
    // Qt may select the first item added to an empty list; this returns the selection to the
    // field's.
    ShowField();
}

void DBComboBox::setItems(const std::vector<std::string>& values, const std::vector<std::string>& captions) {
    // A long description does not widen the window past a laptop's screen:
    // closed, the list shows what fits; open, each caption is shown whole.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kCaptionedListLength);
    clear();
    for (size_t i = 0; i < values.size(); ++i)
        addItem(QString::fromStdString(i < captions.size() ? captions[i] : values[i]),
                QString::fromStdString(values[i]));
    ShowField();
}

std::string DBComboBox::ValueAt(int index) const {
    // Items added without a value fall back to their text: value "1" captioned "Sim" gives "1", a
    // plain "Sim" gives "Sim".
    const QVariant value = itemData(index);
    return (value.isValid() ? value.toString() : itemText(index)).toStdString();
}

void DBComboBox::ShowField() {
    db::Field* f = Field();
    std::string text = f ? f->EditText() : std::string();
    int index = -1;
    for (int i = 0; i < count() && index < 0; ++i)
        if (qk::SameText(ValueAt(i), text)) index = i;
    setCurrentIndex(index);
    if (isEditable() && index < 0) setEditText(QString::fromStdString(text));
}

void DBComboBox::ShowEditable() {
    if (isEditable() && lineEdit()) lineEdit()->setReadOnly(!CanModify());
}

void DBComboBox::WriteField() {
    const int index = currentIndex();
    // Text counts as typed when no item is current or it differs from the current item's;
    // otherwise the item's value is written, not its caption.
    const bool typed = isEditable() && (index < 0 || currentText() != itemText(index));
    Field()->SetText(typed ? currentText().toStdString() : ValueAt(index));
}

void DBComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    // Typing sets the line edit's modified flag; clearing it keeps the next exit from counting the
    // same typing again.
    if (isEditable() && lineEdit() && lineEdit()->isModified()) {
        lineEdit()->setModified(false);
        Modified = true;
    }
    ControlExit();
}

}  // namespace qk::ui
