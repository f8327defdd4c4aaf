#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QComboBox>

#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// A choice from another dataset: lists ListField of the list source's rows and
// writes the chosen row's KeyField into the field. The list's cursor follows
// the key shown, so a handler may read the chosen row from the list dataset.
// A key without a row, or an empty field, shows no choice.
class DBLookupComboBox : public QComboBox, public FieldDataLink {
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    DataSource* ListSource() const { return list_.Source(); }
    void setListSource(DataSource* source) { list_.setSource(source); }
    const std::string& KeyField() const { return keyField_; }
    void setKeyField(const std::string& name);
    const std::string& ListField() const { return listField_; }
    void setListField(const std::string& name);

    // The key of the row shown (null for none).
    db::Value KeyValue() const;
    // Bound to no field: the choice is the user's, kept across reloads.
    bool Unbound() const { return Source() == nullptr; }

    // The user chose a row, after the key was written.
    std::function<void()> OnSelect;
    // The row shown changed, by the user or by the data.
    std::function<void()> OnChange;

protected:
    void ShowField() override;

private:
    class ListLink : public DataLink {
    public:
        explicit ListLink(DBLookupComboBox& owner) : owner_(owner) {}

    protected:
        void ActiveChanged() override { owner_.LoadList(); }
        void DataChanged(db::Field* field) override {
            if (!field) owner_.LoadList();
        }

    private:
        DBLookupComboBox& owner_;
    };

    void LoadList();
    void ShowKey(const db::Value& key);
    void UserChose(int index);

    ListLink list_{*this};
    std::string keyField_, listField_;
    std::vector<db::Value> keys_;
    db::Value shownKey_;
    db::Value chosenKey_;  // unbound: the user's choice
    bool locating_ = false;
};

}  // namespace qk::ui
