#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QComboBox>

#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// A list of texts on a field: the field holds the chosen item's text (or its
// value, for items given with captions). A
// drop-down list by default; setEditable(true) lets the user type a text,
// written when the box is left. A field text without an item shows no choice
// (or the text, when editable).
class DBComboBox : public QComboBox, public FieldDataLink {
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    DBComboBox(DataSource* source, const std::string& field, const std::vector<std::string>& items,
               QWidget* parent = nullptr);

    void setItems(const std::vector<std::string>& items);
    // Items that show a caption and write their own value (a code shown with
    // its description). The closed list is as wide as kCaptionedListLength
    // characters asks, whatever the captions' length.
    static constexpr int kCaptionedListLength = 24;
    void setItems(const std::vector<std::string>& values, const std::vector<std::string>& captions);
    // What the item at `index` writes to the field.
    std::string ValueAt(int index) const;

    // The user chose another item (never for a change by the data).
    std::function<void()> OnChange;

protected:
    void ShowField() override;
    void ShowEditable() override;
    void WriteField() override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace qk::ui
