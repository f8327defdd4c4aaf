#pragma once
#include <string>

#include "platform/ui/DateEdit.h"
#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// A date edit on a field: an empty box writes null, a text that is no date is
// refused with the parser's message when the box is left.
class DBDateEdit : public DateEdit, public FieldDataLink {
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    DBDateEdit(DataSource* source, const std::string& field, QWidget* parent = nullptr);

protected:
    void ShowField() override;
    void ShowEditable() override;
    void WriteField() override;
    void DatePicked() override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace qk::ui
