/*
 * Matches a field's text to a radio button and writes the clicked button's value back. ValueOf
 * turns an index into a value for showing, writing and Value() alike, so the three agree.
 */
#include "platform/ui/DBRadioGroup.h"

#include <QRadioButton>

#include "platform/ui/Application.h"
#include "platform/ui/InputGuard.h"

namespace qk::ui {

DBRadioGroup::DBRadioGroup(QWidget* parent) : RadioGroup(parent) {}

DBRadioGroup::DBRadioGroup(const QString& caption, const std::vector<std::string>& items,
                           const std::vector<std::string>& values, QWidget* parent)
    : RadioGroup(parent) {
    setTitle(caption);
    Values = values;
    setItems(items);
}

std::string DBRadioGroup::ValueOf(int index) const {
    if (index < 0 || index >= Count()) return {};
    // With items X and Y and the single value A, index 0 gives A and index 1 gives Y.
    return index < int(Values.size()) ? Values[size_t(index)] : Items()[size_t(index)];
}

std::string DBRadioGroup::Value() const { return ValueOf(ItemIndex()); }

void DBRadioGroup::ShowField() {
    db::Field* f = Field();
    std::string v = f ? f->EditText() : std::string();
    int index = -1;
    // A null field chooses nothing, even if an item stands for the empty text. Among equal values
    // the first item wins.
    for (int i = 0; i < Count() && index < 0 && f && !f->IsNull(); ++i)
        if (ValueOf(i) == v) index = i;
    setItemIndex(index);
}

void DBRadioGroup::ButtonAdded(QRadioButton* button) {
    new InputGuard(button, [this] { return CanModify(); });
}

void DBRadioGroup::UserClicked(int index) {
    std::string v = ValueOf(index);
    WriteNow([&v](db::Field& f) { f.SetText(v); });
}

void DBRadioGroup::IndexChanged() {
    if (OnChange) OnChange();
}

}  // namespace qk::ui
