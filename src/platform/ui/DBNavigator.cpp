/*
 * Moves a dataset with four buttons and enables those that have somewhere to go. A click passes
 * through Click to the dataset, and the data source's notices come back to UpdateButtons.
 */
#include "platform/ui/DBNavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "platform/ui/Application.h"

namespace qk::ui {

namespace {
struct ButtonLook {
    const char* name;
    QStyle::StandardPixmap icon;
    const char* hint;
};
// In the order of NavigateButton: the constructor turns an index here into the enum value, and
// buttons_ is indexed the same way.
constexpr ButtonLook kButtons[] = {
    {"First", QStyle::SP_MediaSkipBackward, "Primeiro"},
    {"Prior", QStyle::SP_MediaSeekBackward, "Anterior"},
    {"Next", QStyle::SP_MediaSeekForward, "Próximo"},
    {"Last", QStyle::SP_MediaSkipForward, "Último"},
};
}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(kButtons[i].name);
        b->setIcon(style()->standardIcon(kButtons[i].icon));
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        // A click leaves the focus where it is, so the control being used does not get a
        // focus-out.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { Click(NavigateButton(i)); });
        layout->addWidget(b);
        buttons_[i] = b;
    }
    UpdateButtons();
}

DBNavigator::DBNavigator(DataSource* source, QWidget* parent) : DBNavigator(parent) { setSource(source); }

// Checks the state itself, since program code may call it without regard to whether the button is
// enabled.
void DBNavigator::Click(NavigateButton b) {
    db::Dataset* ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEditing()) return;
    Guarded([&] {
        switch (b) {
            case NavigateButton::First: ds->First(); break;
            case NavigateButton::Prior: ds->Prior(); break;
            case NavigateButton::Next: ds->Next(); break;
            case NavigateButton::Last: ds->Last(); break;
        }
        // Shares the guarded block with the move, so an exception from the move skips it.
        if (OnClick) OnClick(b);
    });
}

// On row 1 of 5 only next and last are on; with a single row both comparisons fail and all four
// are off.
void DBNavigator::UpdateButtons() {
    db::Dataset* ds = DataSet();
    bool browsing = ds && ds->State() == db::DatasetState::Browse;
    bool back = browsing && ds->RecNo() > 1;
    bool forward = browsing && ds->RecNo() < ds->RecordCount();
    buttons_[int(NavigateButton::First)]->setEnabled(back);
    buttons_[int(NavigateButton::Prior)]->setEnabled(back);
    buttons_[int(NavigateButton::Next)]->setEnabled(forward);
    buttons_[int(NavigateButton::Last)]->setEnabled(forward);
}

}  // namespace qk::ui
