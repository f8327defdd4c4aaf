/*
 * Turns a table of setting rows into labelled Qt controls in a form's group box, and carries
 * values between those controls and the settings. AddDeviceControls names each control after its
 * row's key, DeviceControl finds it again by that name, and ControlValue and SetControlValue read
 * and write it. The row's kind picks the widget at creation and the cast at each later access, so
 * a control must be handled with the row it was made from.
 */
#include "operations/FormDeviceSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/text/Strings.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Tag.h"

namespace qk::operations {

namespace {
using qk::ui::Q;
}  // namespace

void AddDeviceControls(app::TFormBaseConfig& form, std::span<const DeviceSetting> rows) {
    QGroupBox* g = form.GroupBoxCONFIG;
    auto* grid = qobject_cast<QGridLayout*>(g->layout());
    if (!grid) grid = new QGridLayout(g);
    // Appends below the rows the grid already has, so a second call adds to the first. Qt counts
    // at least one row, so a new grid starts at row 1.
    int row = grid->rowCount();
    for (const DeviceSetting& s : rows) {
        QWidget* control = nullptr;
        switch (s.kind) {
            case DeviceSetting::Index:
            case DeviceSetting::Text: {
                auto* combo = new QComboBox(g);
                for (const std::string& item : Split(s.items, '|')) combo->addItem(Q(item));
                if (s.kind == DeviceSetting::Text) {
                    combo->setEditable(true);
                    ui::SetTag(combo, 1);
                }
                control = combo;
                break;
            }
            case DeviceSetting::Integer: {
                auto* spin = new QSpinBox(g);
                spin->setRange(s.minimum, s.maximum);
                control = spin;
                break;
            }
            case DeviceSetting::Boolean: control = new QCheckBox(Q(s.caption), g); break;
            case DeviceSetting::Edit: control = new QLineEdit(g); break;
        }
        control->setObjectName(s.row.key);
        if (s.kind == DeviceSetting::Boolean) {
            grid->addWidget(control, row, 0, 1, 2);
        } else {
            grid->addWidget(new QLabel(Q(s.caption), g), row, 0);
            grid->addWidget(control, row, 1);
        }
        ++row;
    }
}

QWidget* DeviceControl(const app::TFormBaseConfig& form, const char* name) {
    return form.GroupBoxCONFIG->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

// The casts are unchecked, so control must match row.kind. An index combo with nothing chosen
// gives -1; a combo's text is trimmed, while a line edit's is kept as typed.
SettingValue ControlValue(const QWidget* control, const DeviceSetting& row) {
    SettingValue v;
    switch (row.kind) {
        case DeviceSetting::Index: v.number = static_cast<const QComboBox*>(control)->currentIndex(); break;
        case DeviceSetting::Text: v.text = Trim(static_cast<const QComboBox*>(control)->currentText().toStdString()); break;
        case DeviceSetting::Integer: v.number = static_cast<const QSpinBox*>(control)->value(); break;
        case DeviceSetting::Boolean: v.number = static_cast<const QCheckBox*>(control)->isChecked() ? 1 : 0; break;
        case DeviceSetting::Edit: v.text = static_cast<const QLineEdit*>(control)->text().toStdString(); break;
    }
    return v;
}

void SetControlValue(QWidget* control, const DeviceSetting& row, const SettingValue& v) {
    switch (row.kind) {
        case DeviceSetting::Index: static_cast<QComboBox*>(control)->setCurrentIndex(v.number); break;
        case DeviceSetting::Text: static_cast<QComboBox*>(control)->setCurrentText(Q(v.text)); break;
        case DeviceSetting::Integer: static_cast<QSpinBox*>(control)->setValue(v.number); break;
        case DeviceSetting::Boolean: static_cast<QCheckBox*>(control)->setChecked(v.number != 0); break;
        case DeviceSetting::Edit: static_cast<QLineEdit*>(control)->setText(Q(v.text)); break;
    }
}

// Clearing drops the selection, so fill the list before SetControlValue: an index set while the
// combo is still empty selects nothing.
void SetItems(QWidget* combo, const std::vector<std::string>& items) {
    auto* c = static_cast<QComboBox*>(combo);
    c->clear();
    for (const std::string& item : items) c->addItem(Q(item));
}

}  // namespace qk::operations
