#pragma once
#include <functional>
#include <string>

#include <QLineEdit>

#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// An edit box on a field: shows the display text while browsing and the edit
// text while the row is edited, takes input only while the dataset edits,
// holds at most the field's size, and writes when left (or on UpdateRecord).
// On a value field the box's text is selected on entry, by key or by click,
// so that what is typed replaces the value shown.
class DBEdit : public QLineEdit, public FieldDataLink {
public:
    explicit DBEdit(QWidget* parent = nullptr);
    DBEdit(DataSource* source, const std::string& field, QWidget* parent = nullptr);

    // The typed character (in/out); set to 0 it is dropped, as the key
    // filters of the forms expect.
    std::function<void(char32_t& key)> OnKeyPress;
    // The text changed, by typing or by the data.
    std::function<void()> OnChange;
    // The control was left, after its value was written.
    std::function<void()> OnExit;

protected:
    void ShowField() override;
    void ShowEditable() override;
    void WriteField() override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool HoldsValue() const;
    // entered by a click: the selection waits for the button's release
    bool selectOnRelease_ = false;
};

}  // namespace qk::ui
