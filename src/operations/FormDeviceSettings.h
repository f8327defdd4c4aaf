#pragma once
// The controls of a device settings form, made from the setting rows.

#include <span>
#include <string>
#include <vector>

#include "app/FormBaseConfig.h"
#include "operations/PeripheralSettings.h"

namespace qk::operations {

// One labelled control a row, named as its key, in GroupBoxCONFIG; a combo
// without items of its own is left empty for the form to fill.
void AddDeviceControls(app::TFormBaseConfig& form, std::span<const DeviceSetting> rows);
QWidget* DeviceControl(const app::TFormBaseConfig& form, const char* name);
// The control's value as the settings file holds it.
SettingValue ControlValue(const QWidget* control, const DeviceSetting& row);
// Shows a value as the control would after reading it from the file.
void SetControlValue(QWidget* control, const DeviceSetting& row, const SettingValue& value);
void SetItems(QWidget* combo, const std::vector<std::string>& items);

}  // namespace qk::operations
