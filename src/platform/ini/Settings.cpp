#include "platform/ini/Settings.h"

#include <stdexcept>

#include "platform/ini/IniFile.h"

namespace qk {

Settings::Settings(const IniReader& ini, std::string section, std::span<const SettingRow> rows, std::string folder)
    : ini_(ini), section_(std::move(section)), rows_(rows), folder_(std::move(folder)) {}

const SettingRow& Settings::Find(std::span<const SettingRow> rows, std::string_view key) {
    for (const SettingRow& row : rows)
        if (key == row.key) return row;
    throw std::logic_error("Configuração não declarada: " + std::string(key));
}

const SettingRow& Settings::Row(std::string_view key, SettingType type) const {
    const SettingRow& row = Find(rows_, key);
    if (row.type != type) throw std::logic_error("Configuração lida com outro tipo: " + std::string(key));
    return row;
}

std::string Settings::Text(std::string_view key) const {
    const SettingRow& row = Row(key, SettingType::Text);
    return ini_.ReadString(section_, row.key, row.text);
}

int Settings::Integer(std::string_view key) const {
    const SettingRow& row = Row(key, SettingType::Integer);
    return ini_.ReadInteger(section_, row.key, int(row.number));
}

bool Settings::Bool(std::string_view key) const {
    const SettingRow& row = Row(key, SettingType::Bool);
    return ini_.ReadBool(section_, row.key, row.number != 0);
}

double Settings::Float(std::string_view key) const {
    const SettingRow& row = Row(key, SettingType::Float);
    return ini_.ReadFloat(section_, row.key, row.number);
}

std::string Settings::Path(std::string_view key) const {
    const SettingRow& row = Row(key, SettingType::Path);
    return ini_.ReadString(section_, row.key, DefaultPath(key));
}

std::string Settings::DefaultPath(std::string_view key) const {
    const SettingRow& row = Row(key, SettingType::Path);
    return *row.text ? folder_ + row.text : std::string();
}

bool Settings::Has(std::string_view key) const { return ini_.ValueExists(section_, Find(rows_, key).key); }

}  // namespace qk
