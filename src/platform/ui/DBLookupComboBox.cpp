/*
 * Fills a combo box from a list dataset and ties the chosen row's key to a field, or to chosenKey_
 * when unbound. LoadList copies texts and keys, with keys_[i] belonging to item i; ShowKey finds
 * the item for a key and moves the list dataset to its row; UserChose takes the user's pick back
 * to the field. While ShowKey moves the cursor, locating_ keeps the resulting notices from
 * reloading the list.
 */
#include "platform/ui/DBLookupComboBox.h"

#include <QSignalBlocker>

#include "platform/ui/Application.h"
#include "platform/ui/DatasetRows.h"
#include "platform/ui/InputGuard.h"

namespace qk::ui {

namespace {
// Compares as text, so keys of different types can match; a null key matches nothing, not even
// another null.
bool SameKey(const db::Value& a, const db::Value& b) { return !a.IsNull() && !b.IsNull() && a.AsString() == b.AsString(); }
}  // namespace

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    new InputGuard(this, [this] { return Unbound() || CanModify(); });
    // activated comes from the user's choice only, so setCurrentIndex in ShowKey does not lead
    // back to UserChose.
    connect(this, &QComboBox::activated, this, [this](int index) { UserChose(index); });
}

DBLookupComboBox::~DBLookupComboBox() { list_.setSource(nullptr); }

void DBLookupComboBox::setKeyField(const std::string& name) {
    keyField_ = name;
    LoadList();
}

void DBLookupComboBox::setListField(const std::string& name) {
    listField_ = name;
    LoadList();
}

db::Value DBLookupComboBox::KeyValue() const {
    int i = currentIndex();
    return i >= 0 && i < int(keys_.size()) ? keys_[size_t(i)] : db::Value();
}

void DBLookupComboBox::LoadList() {
    if (locating_) return;
    db::Dataset* ds = list_.DataSet();
    db::Field* key = ds && ds->Active() && !keyField_.empty() ? ds->FindField(keyField_) : nullptr;
    db::Field* text = ds && ds->Active() ? ds->FindField(listField_.empty() ? keyField_ : listField_) : nullptr;
    std::vector<db::Value> keys;
    QStringList texts;
    if (key && text) {
        for (int r = 0; r < ds->RecordCount(); ++r) {
            keys.push_back(DatasetRows::Value(*ds, r, *key));
            texts.push_back(QString::fromStdString(DatasetRows::DisplayText(*ds, r, *text)));
        }
    }
    bool same = keys.size() == keys_.size() && count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i) same = itemText(i) == texts[i] && keys[size_t(i)] == keys_[size_t(i)];
    // An unchanged list is left alone, along with the item shown.
    if (same) return;
    // Saves the choice before clear() drops it; ShowField looks it up again in the new list.
    if (Unbound() && currentIndex() >= 0) chosenKey_ = KeyValue();
    {
        // Filling an empty box makes its first item current. That passing state is not signalled,
        // and ShowField then sets the right item.
        QSignalBlocker block(this);
        clear();
        addItems(texts);
        keys_ = std::move(keys);
    }
    ShowField();
}

void DBLookupComboBox::ShowField() {
    // a list of its own (a search's filter) keeps the user's choice
    if (Unbound()) {
        ShowKey(chosenKey_);
        return;
    }
    db::Field* f = Field();
    ShowKey(f ? f->GetValue() : db::Value());
}

void DBLookupComboBox::ShowKey(const db::Value& key) {
    int index = -1;
    for (size_t i = 0; i < keys_.size() && index < 0; ++i)
        if (SameKey(keys_[i], key)) index = int(i);
    db::Value shown = index >= 0 ? keys_[size_t(index)] : db::Value();
    // Compares keys, not positions: a reload that moves the same key from item 2 to item 5 is no
    // change.
    bool changed = !(shown == shownKey_);
    shownKey_ = shown;
    setCurrentIndex(index);
    db::Dataset* ds = list_.DataSet();
    // Only a browsing list is moved, so a row being edited there stays current. Item 2 is RecNo 3.
    if (index >= 0 && ds && ds->State() == db::DatasetState::Browse && ds->RecNo() != index + 1) {
        locating_ = true;
        Guarded([&] { ds->SetRecNo(index + 1); });
        locating_ = false;
    }
    // Comes last, so that the handler finds the list dataset already on the row shown.
    if (changed && OnChange) Guarded(OnChange);
}

void DBLookupComboBox::UserChose(int index) {
    if (index < 0 || index >= int(keys_.size())) return;
    db::Value key = keys_[size_t(index)];
    if (Unbound()) {
        chosenKey_ = key;
        ShowKey(key);
        if (OnSelect) Guarded(OnSelect);
        return;
    }
    WriteNow([&key](db::Field& f) { f.SetValue(key); });
    if (OnSelect) Guarded(OnSelect);
}

}  // namespace qk::ui
