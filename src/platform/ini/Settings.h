#pragma once
#include <span>
#include <string>
#include <string_view>

namespace qk {

class IniReader;

enum class SettingType { Text, Integer, Bool, Float };

// One key of a settings file: how it is stored and what a missing key reads
// as. A settings file declares its keys once, as a table of these rows; its
// form binds its controls to them and the program reads them typed.
struct SettingRow {
    const char* key;
    SettingType type;
    double number = 0;      // the default of a number or a choice's index; a flag's 1 is true
    const char* text = "";  // the default of a text
};

// A settings file's section read through its table. A key that is no row,
// or is read as another type than its row's, is a fault of the program and
// raises naming the key.
class Settings {
public:
    Settings(const IniReader& ini, std::string section, std::span<const SettingRow> rows);

    std::string Text(std::string_view key) const;
    int Integer(std::string_view key) const;
    bool Bool(std::string_view key) const;
    double Float(std::string_view key) const;

    // The row of the key; raises when there is none.
    static const SettingRow& Find(std::span<const SettingRow> rows, std::string_view key);

private:
    const SettingRow& Row(std::string_view key, SettingType type) const;

    const IniReader& ini_;
    std::string section_;
    std::span<const SettingRow> rows_;
};

}  // namespace qk
