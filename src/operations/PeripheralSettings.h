#pragma once
// The settings of the point of sale's devices, declared once: each row is a
// key of the settings file, the control that edits it and what it sets in the
// driver. The dialogs are built from these rows, and the fiscal module and
// the sale screen apply the same files through them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/pos/PosPrinter.h"
#include "platform/scale/Scale.h"

namespace qk::operations {

struct SettingValue;

struct DeviceSetting {
    // Index and Text are combo boxes (stored as the item index, or as the
    // text); Integer a spin box; Boolean a check box; Edit an edit box.
    enum Kind { Index, Text, Integer, Boolean, Edit };
    Kind kind;
    // the key, kept as its control's kind asks; its default is the value of
    // a fresh file (an index, a number, 1 for a ticked box)
    SettingRow row;
    const char* caption;
    const char* items;     // a combo's entries, "|" between them; empty for the driver's own names
    int minimum = 0;
    int maximum = 9999;
    // What the value sets in the receipt printer (printer rows only).
    void (*toPrinter)(pos::TQkPosPrinter&, const SettingValue&) = nullptr;
};

// The receipt printer (ConfigESCPOS).
std::span<const DeviceSetting> PosPrinterSettings();
// The scale (ConfigBAL).
std::span<const DeviceSetting> ScaleSettings();

// One value as a settings file holds it: number for Index/Integer/Boolean,
// text for Text/Edit.
struct SettingValue {
    int number = 0;
    std::string text;
};
SettingValue ReadSetting(const IniFile& ini, const std::string& section, const DeviceSetting& s);

// The printer's properties from ConfigESCPOS (section "ConfigESCPOS"); the
// port opens at the first print.
void ApplyPosPrinterSettings(const IniFile& ini, pos::TQkPosPrinter& printer);

// The entries of a combo row (baud rates, data bits, parities, handshakes).
std::vector<std::string> SettingItems(std::span<const DeviceSetting> rows, std::string_view name);

// ConfigBAL applied to a scale: its port cleared, then, when the file
// exists, the model, line and log from it; the scale is left inactive.
void ApplyScaleSettings(const std::string& configBalFile, scale::TQkBAL& scale);

}  // namespace qk::operations
