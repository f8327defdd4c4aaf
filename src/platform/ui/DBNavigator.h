#pragma once
#include <functional>

#include <QWidget>

#include "platform/ui/DataSource.h"

class QToolButton;

namespace qk::ui {

enum class NavigateButton { First, Prior, Next, Last };

// The four moving buttons over a data source: first and prior are off on the
// first row, next and last on the last one, all of them while the dataset is
// closed or a row is being edited. The buttons' object names are "First",
// "Prior", "Next" and "Last".
class DBNavigator : public QWidget, public DataLink {
public:
    explicit DBNavigator(QWidget* parent = nullptr);
    explicit DBNavigator(DataSource* source, QWidget* parent = nullptr);

    QToolButton* Button(NavigateButton b) const { return buttons_[int(b)]; }
    void Click(NavigateButton b);

    // After the move.
    std::function<void(NavigateButton)> OnClick;

protected:
    void ActiveChanged() override { UpdateButtons(); }
    void StateChanged() override { UpdateButtons(); }
    void DataChanged(db::Field* field) override {
        if (!field) UpdateButtons();
    }

private:
    void UpdateButtons();
    QToolButton* buttons_[4];
};

}  // namespace qk::ui
