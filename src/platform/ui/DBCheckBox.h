#pragma once
#include <functional>
#include <string>

#include <QCheckBox>

#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// A check box on a text field holding one of two values ('S'/'N' in this
// program's tables) or on a boolean field. A click writes at once; a value
// that is neither shows unchecked.
class DBCheckBox : public QCheckBox, public FieldDataLink {
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    DBCheckBox(DataSource* source, const std::string& field, const QString& caption, QWidget* parent = nullptr);

    std::string ValueChecked = "S";
    std::string ValueUnchecked = "N";

    // After a click of the user has been written.
    std::function<void()> OnClick;

protected:
    void ShowField() override;
};

}  // namespace qk::ui
