/*
 * Reads and writes one section of an INI file through a table of declared keys. The typed calls
 * find the key's row, check its type, and pass the row's own key name on to the IniReader or
 * IniFile, with the row's default when reading. The table and the INI object are referred to, not
 * copied, so both must outlive the Settings or SettingsWriter using them.
 */
#include "platform/ini/Settings.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ini/IniFile.h"

namespace qk {

Settings::Settings(const IniReader& ini, std::string section, std::span<const SettingRow> rows, std::string folder)
    : ini_(ini), section_(std::move(section)), rows_(rows), folder_(std::move(folder)) {}

const SettingRow& Settings::Find(std::span<const SettingRow> rows, std::string_view key) {
    // Compares exactly, unlike the INI lookup, which ignores case: a key must be spelled as in its
    // row. With duplicate rows the first one counts.
    for (const SettingRow& row : rows)
        if (key == row.key) return row;
    throw std::logic_error("Configuração não declarada: " + std::string(key));
}

namespace {

const SettingRow& TypedRow(std::span<const SettingRow> rows, std::string_view key, SettingType type,
                           const char* failure) {
    const SettingRow& row = Settings::Find(rows, key);
    if (row.type != type) throw std::logic_error(failure + std::string(key));
    return row;
}

}  // namespace

const SettingRow& Settings::Row(std::string_view key, SettingType type) const {
    return TypedRow(rows_, key, type, "Configuração lida com outro tipo: ");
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
    // Plain joining, so folder_ must end with its own separator: "/opt/app/" and "logs" give
    // "/opt/app/logs". A row without a text gives an empty path, not the bare folder.
    return *row.text ? folder_ + row.text : std::string();
}

// Only the declaration is checked, not the type, so this works for secret rows too.
bool Settings::Has(std::string_view key) const { return ini_.ValueExists(section_, Find(rows_, key).key); }

bool HoldsSecret(std::span<const SettingRow> rows) {
    return std::any_of(rows.begin(), rows.end(), [](const SettingRow& r) { return r.type == SettingType::Secret; });
}

SettingsWriter::SettingsWriter(IniFile& ini, std::string section, std::span<const SettingRow> rows)
    : ini_(ini), section_(std::move(section)), rows_(rows) {
    // Decided by the table, not by what the file holds. The flag sits on the caller's IniFile, so
    // its later writes to other sections are private too.
    if (HoldsSecret(rows_)) ini_.KeepPrivate();
}

const SettingRow& SettingsWriter::Row(std::string_view key, SettingType type) const {
    return TypedRow(rows_, key, type, "Configuração gravada com outro tipo: ");
}

void SettingsWriter::Text(std::string_view key, const std::string& value) {
    const SettingRow& row = Settings::Find(rows_, key);
    // Called for its check alone: a row that is neither Path nor Text raises here, before anything
    // is written.
    if (row.type != SettingType::Path) Row(key, SettingType::Text);
    ini_.WriteString(section_, row.key, value);
}

void SettingsWriter::Integer(std::string_view key, int value) {
    ini_.WriteInteger(section_, Row(key, SettingType::Integer).key, value);
}

void SettingsWriter::Bool(std::string_view key, bool value) {
    ini_.WriteBool(section_, Row(key, SettingType::Bool).key, value);
}

void SettingsWriter::Float(std::string_view key, double value) {
    ini_.WriteFloat(section_, Row(key, SettingType::Float).key, value);
}

// Writes stored exactly as given; the scrambling must already be done.
void SettingsWriter::Secret(std::string_view key, const std::string& stored) {
    ini_.WriteString(section_, Row(key, SettingType::Secret).key, stored);
}

}  // namespace qk
