#pragma once
#include <string>

#include <QSpinBox>

#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// A whole number on a field within the box's range; an empty field shows the
// minimum. Writes when left.
class DBSpinEdit : public QSpinBox, public FieldDataLink {
public:
    explicit DBSpinEdit(QWidget* parent = nullptr);
    DBSpinEdit(DataSource* source, const std::string& field, int minimum, int maximum, QWidget* parent = nullptr);

protected:
    void ShowField() override;
    void ShowEditable() override;
    void WriteField() override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool showing_ = false;
};

}  // namespace qk::ui
