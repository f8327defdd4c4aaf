#pragma once
// Settings persisted one INI key each: the key and what holds its value,
// declared once as a row, so that writing, reading and copying cannot drift
// apart. A missing key keeps the object's current value, so reading a file
// over an object round-trips it.

#include <cstddef>
#include <array>
#include <string>
#include <type_traits>

#include "platform/ini/IniFile.h"

namespace qk::IniKeys {

template <class C>
struct Key {
    const char* key;
    void (*write)(IniFile& ini, const std::string& section, const char* key, const C& object);
    void (*read)(const IniReader& ini, const std::string& section, const char* key, C& object);
    // Only rows of a plain member copy: a property's setter may do more than store.
    void (*copy)(C& target, const C& source) = nullptr;
};

namespace detail {

template <class M>
struct MemberOf;
template <class C, class V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};
template <class C, class V>
struct MemberOf<V (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<V>;
};
// A getter that fills in its default on first use, so it is not const.
template <class C, class V>
struct MemberOf<V (C::*)()> {
    using Class = C;
    using Value = std::remove_cvref_t<V>;
};

// Calls a getter whether or not it is const: the tables' objects are the
// settings trees being written, never const objects.
template <auto Get, class C>
decltype(auto) Call(const C& o) {
    return (const_cast<C&>(o).*Get)();
}

// Flags as flags, numbers and enumerations as integers, everything else as text.
template <class V>
V ReadValue(const IniReader& ini, const std::string& section, const char* key, const V& current) {
    if constexpr (std::is_same_v<V, bool>)
        return ini.ReadBool(section, key, current);
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
        return static_cast<V>(ini.ReadInteger(section, key, static_cast<int>(current)));
    else
        return ini.ReadString(section, key, current);
}

template <class V>
void WriteValue(IniFile& ini, const std::string& section, const char* key, const V& value) {
    if constexpr (std::is_same_v<V, bool>)
        ini.WriteBool(section, key, value);
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
        ini.WriteInteger(section, key, static_cast<int>(value));
    else
        ini.WriteString(section, key, value);
}

}  // namespace detail

// A public member: `Member<&TGeralConf::Salvar>("SalvarGer")`.
template <auto Field>
constexpr Key<typename detail::MemberOf<decltype(Field)>::Class> Member(const char* key) {
    using C = typename detail::MemberOf<decltype(Field)>::Class;
    return {key,
            [](IniFile& ini, const std::string& section, const char* k, const C& o) {
                detail::WriteValue(ini, section, k, o.*Field);
            },
            [](const IniReader& ini, const std::string& section, const char* k, C& o) {
                o.*Field = detail::ReadValue(ini, section, k, o.*Field);
            },
            [](C& target, const C& source) { target.*Field = source.*Field; }};
}

// A value behind a getter and a setter: `Property<&TWebServicesConf::UF, &TWebServicesConf::setUF>("UF")`.
template <auto Get, auto Set>
constexpr Key<typename detail::MemberOf<decltype(Get)>::Class> Property(const char* key) {
    using C = typename detail::MemberOf<decltype(Get)>::Class;
    return {key,
            [](IniFile& ini, const std::string& section, const char* k, const C& o) {
                detail::WriteValue(ini, section, k, detail::Call<Get>(o));
            },
            [](const IniReader& ini, const std::string& section, const char* k, C& o) {
                (o.*Set)(detail::ReadValue(ini, section, k, (o.*Get)()));
            }};
}

// A value behind a getter and a setter of a member object:
// `Nested<&TWebServicesConf::TimeZoneConf, &TTimeZoneConf::TimeZoneStr, &TTimeZoneConf::setTimeZoneStr>(...)`.
template <auto Sub, auto Get, auto Set>
constexpr Key<typename detail::MemberOf<decltype(Sub)>::Class> Nested(const char* key) {
    using C = typename detail::MemberOf<decltype(Sub)>::Class;
    return {key,
            [](IniFile& ini, const std::string& section, const char* k, const C& o) {
                detail::WriteValue(ini, section, k, ((o.*Sub).*Get)());
            },
            [](const IniReader& ini, const std::string& section, const char* k, C& o) {
                ((o.*Sub).*Set)(detail::ReadValue(ini, section, k, ((o.*Sub).*Get)()));
            }};
}

// A public member of a member object: `NestedMember<&TArquivosConf::DownloadDFe, &TDownloadConfNFe::PathDownload>(...)`.
template <auto Sub, auto Field>
constexpr Key<typename detail::MemberOf<decltype(Sub)>::Class> NestedMember(const char* key) {
    using C = typename detail::MemberOf<decltype(Sub)>::Class;
    return {key,
            [](IniFile& ini, const std::string& section, const char* k, const C& o) {
                detail::WriteValue(ini, section, k, (o.*Sub).*Field);
            },
            [](const IniReader& ini, const std::string& section, const char* k, C& o) {
                (o.*Sub).*Field = detail::ReadValue(ini, section, k, (o.*Sub).*Field);
            },
            [](C& target, const C& source) { (target.*Sub).*Field = (source.*Sub).*Field; }};
}

template <class C, std::size_t N>
void Write(IniFile& ini, const std::string& section, const C& object, const std::array<Key<C>, N>& keys) {
    for (const Key<C>& k : keys) k.write(ini, section, k.key, object);
}

template <class C, std::size_t N>
void Read(const IniReader& ini, const std::string& section, C& object, const std::array<Key<C>, N>& keys) {
    for (const Key<C>& k : keys) k.read(ini, section, k.key, object);
}

template <class C, std::size_t N>
void Copy(C& target, const C& source, const std::array<Key<C>, N>& keys) {
    for (const Key<C>& k : keys)
        if (k.copy) k.copy(target, source);
}

}  // namespace qk::IniKeys
