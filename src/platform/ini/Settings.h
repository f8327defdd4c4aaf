#pragma once
#include <span>
#include <string>
#include <string_view>

namespace qk {

class IniFile;
class IniReader;

// Secret: a text kept scrambled, read by the program's own routine for it.
// Path: a text whose default, when it has one, is a name in the folder the
// reader is given (the program's).
enum class SettingType { Text, Integer, Bool, Float, Secret, Path };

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
    Settings(const IniReader& ini, std::string section, std::span<const SettingRow> rows, std::string folder = {});

    std::string Text(std::string_view key) const;
    int Integer(std::string_view key) const;
    bool Bool(std::string_view key) const;
    double Float(std::string_view key) const;
    std::string Path(std::string_view key) const;
    // What a missing folder key reads as.
    std::string DefaultPath(std::string_view key) const;
    // Whether the file holds the key, whatever its value.
    bool Has(std::string_view key) const;

    // The row of the key; raises when there is none.
    static const SettingRow& Find(std::span<const SettingRow> rows, std::string_view key);
    // The row of the key read as the type; raises when there is none or it is of another type.
    const SettingRow& Row(std::string_view key, SettingType type) const;
    const IniReader& Reader() const { return ini_; }
    const std::string& Section() const { return section_; }

private:
    const IniReader& ini_;
    std::string section_;
    std::span<const SettingRow> rows_;
    std::string folder_;
};

// A table with a secret row: its file is kept readable by its owner only.
bool HoldsSecret(std::span<const SettingRow> rows);

// A settings file's section written through its table, with the checks of
// the reading side: a key that is no row, or is written as another type than
// its row's, is a fault of the program and raises naming the key. A file
// whose table holds a secret is kept private (IniFile::KeepPrivate).
class SettingsWriter {
public:
    SettingsWriter(IniFile& ini, std::string section, std::span<const SettingRow> rows);

    void Text(std::string_view key, const std::string& value);  // a text or folder row
    void Integer(std::string_view key, int value);
    void Bool(std::string_view key, bool value);
    void Float(std::string_view key, double value);
    // A secret row takes its stored form, scrambled by the secret's owner.
    void Secret(std::string_view key, const std::string& stored);

private:
    const SettingRow& Row(std::string_view key, SettingType type) const;

    IniFile& ini_;
    std::string section_;
    std::span<const SettingRow> rows_;
};

}  // namespace qk
