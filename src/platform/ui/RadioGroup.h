#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QGroupBox>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace qk::ui {

// A framed set of radio buttons with one chosen item (ItemIndex, -1 for none),
// laid out in Columns columns, filled down each column.
class RadioGroup : public QGroupBox {
public:
    explicit RadioGroup(QWidget* parent = nullptr);
    RadioGroup(const QString& caption, const std::vector<std::string>& items, QWidget* parent = nullptr);

    std::vector<std::string> Items() const;
    void setItems(const std::vector<std::string>& items);
    void AddItem(const std::string& item);
    int Count() const { return int(buttons_.size()); }
    QRadioButton* Button(int index) const;

    int ItemIndex() const;
    // An index out of range chooses nothing.
    void setItemIndex(int index);

    int Columns() const { return columns_; }
    void setColumns(int columns);

    // ItemIndex changed, by the user or by the program.
    std::function<void()> OnClick;

protected:
    virtual void ButtonAdded(QRadioButton* button) {}
    // The user clicked an item (after ItemIndex changed).
    virtual void UserClicked(int index) {}
    virtual void IndexChanged() {}

private:
    void Arrange();
    void Toggled();

    QButtonGroup* group_;
    QGridLayout* layout_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
    int lastIndex_ = -1;
};

}  // namespace qk::ui
