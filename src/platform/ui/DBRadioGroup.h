#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/FieldDataLink.h"
#include "platform/ui/RadioGroup.h"

namespace qk::ui {

// A radio group on a field: item i stands for Values[i] (for the item's own
// text when Values is shorter). A click writes at once; a field value without
// an item chooses nothing.
class DBRadioGroup : public RadioGroup, public FieldDataLink {
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);
    DBRadioGroup(const QString& caption, const std::vector<std::string>& items, const std::vector<std::string>& values,
                 QWidget* parent = nullptr);

    std::vector<std::string> Values;
    // The value of the chosen item ("" for none).
    std::string Value() const;

    // The value shown changed, by the user or by the data.
    std::function<void()> OnChange;

protected:
    void ShowField() override;
    void ButtonAdded(QRadioButton* button) override;
    void UserClicked(int index) override;
    void IndexChanged() override;

private:
    std::string ValueOf(int index) const;
};

}  // namespace qk::ui
