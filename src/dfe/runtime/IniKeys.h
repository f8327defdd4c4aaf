#pragma once
// Plain settings persisted one INI key each: the key and the member it holds,
// declared once, so that writing, reading and copying cannot drift apart.

#include <array>
#include <cstddef>
#include <string>

#include "platform/ini/IniFile.h"

namespace qk::IniKeys {

template <class C>
struct Flag {
    const char* key;
    bool C::*field;
};

template <class C>
struct Text {
    const char* key;
    std::string C::*field;
};

template <class C, std::size_t N>
void Write(IniFile& ini, const std::string& section, const C& object, const std::array<Flag<C>, N>& keys) {
    for (const auto& k : keys) ini.WriteBool(section, k.key, object.*k.field);
}

template <class C, std::size_t N>
void Write(IniFile& ini, const std::string& section, const C& object, const std::array<Text<C>, N>& keys) {
    for (const auto& k : keys) ini.WriteString(section, k.key, object.*k.field);
}

// A missing key keeps the current value.
template <class C, std::size_t N>
void Read(const IniReader& ini, const std::string& section, C& object, const std::array<Flag<C>, N>& keys) {
    for (const auto& k : keys) object.*k.field = ini.ReadBool(section, k.key, object.*k.field);
}

template <class C, std::size_t N>
void Read(const IniReader& ini, const std::string& section, C& object, const std::array<Text<C>, N>& keys) {
    for (const auto& k : keys) object.*k.field = ini.ReadString(section, k.key, object.*k.field);
}

template <class C, class Key, std::size_t N>
void Copy(C& target, const C& source, const std::array<Key, N>& keys) {
    for (const auto& k : keys) target.*k.field = source.*k.field;
}

}  // namespace qk::IniKeys
