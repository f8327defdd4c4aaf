/*
 * Keeps radio buttons in a QButtonGroup whose ids equal their positions in buttons_, so the
 * checked id is the item index. Changes by the user and by the program both reach Toggled through
 * buttonToggled, and lastIndex_ keeps one index from being reported twice in a row.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "platform/ui/Application.h"

namespace qk::ui {

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), layout_(new QGridLayout(this)) {
    // Moving the choice toggles two buttons. The one going off is passed over while another is
    // checked; it counts only when nothing is left chosen.
    connect(group_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on || ItemIndex() < 0) Toggled();
    });
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { Guarded([&] { UserClicked(id); }); });
}

RadioGroup::RadioGroup(const QString& caption, const std::vector<std::string>& items, QWidget* parent)
    : RadioGroup(parent) {
    setTitle(caption);
    setItems(items);
}

std::vector<std::string> RadioGroup::Items() const {
    std::vector<std::string> r;
    for (auto* b : buttons_) r.push_back(b->text().toStdString());
    return r;
}

void RadioGroup::setItems(const std::vector<std::string>& items) {
    // Clearing the choice first brings lastIndex_ back to -1, so choosing the same index in the
    // new list is reported again.
    setItemIndex(-1);
    for (auto* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    for (auto& i : items) AddItem(i);
}

void RadioGroup::AddItem(const std::string& item) {
    auto* b = new QRadioButton(QString::fromStdString(item), this);
    // The id is the position the button is about to take in buttons_.
    group_->addButton(b, int(buttons_.size()));
    buttons_.push_back(b);
    ButtonAdded(b);
    Arrange();
}

QRadioButton* RadioGroup::Button(int index) const {
    return index >= 0 && index < Count() ? buttons_[size_t(index)] : nullptr;
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (QRadioButton* b = Button(index)) {
        b->setChecked(true);
        return;
    }
    if (auto* checked = group_->checkedButton()) {
        // an exclusive group never lets its last button go
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

void RadioGroup::setColumns(int columns) {
    columns_ = columns < 1 ? 1 : columns;
    Arrange();
}

void RadioGroup::Arrange() {
    for (auto* b : buttons_) layout_->removeWidget(b);
    // Rounded up: 5 items in 2 columns give 3 rows, items 0 to 2 in the first column, 3 and 4 in
    // the second. Without items it is 0, but then the loop that divides by it does not run.
    int perColumn = (Count() + columns_ - 1) / columns_;
    for (int i = 0; i < Count(); ++i) layout_->addWidget(buttons_[size_t(i)], i % perColumn, i / perColumn);
}

void RadioGroup::Toggled() {
    int index = ItemIndex();
    if (index == lastIndex_) return;
    // Stored before the handlers run, so a handler that sets the index again is compared with the
    // current one.
    lastIndex_ = index;
    Guarded([this] { IndexChanged(); });
    if (OnClick) Guarded(OnClick);
}

}  // namespace qk::ui
