/*
 * Gives typed reading and writing of INI settings, from a file on disk or from text in memory. The
 * readers ask the virtual Document() for a parsed document and look the key up there, so both
 * sources share one set of lookups. Writers hand Update() a small change; under a process-wide
 * lock it parses the file afresh, applies the change and puts a whole new file in place of the
 * old. IniFile keeps no parsed state between calls, while MemIniFile holds one document until
 * SetText swaps it.
 */
#include "platform/ini/IniFile.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/ini/IniDocument.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace fs = std::filesystem;

namespace qk {

using detail::IniDocument;

namespace {

// Writers of the same process take turns, so that a read-modify-write of one
// object never undoes another's.
std::mutex& WriteLock() {
    static std::mutex m;
    return m;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// What the format cannot hold would come back as other keys or sections.
void CheckWritable(const fs::path& file, std::string_view section, std::string_view key, std::string_view value) {
    auto where = " (arquivo \"" + file.string() + "\").";
    if (section.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos)
        throw IniError("Nome de seção inválido: \"" + std::string(section) + "\"" + where);
    auto k = key.find_first_not_of(" \t");
    // Key "a=b" with value "c" would read back as key "a" with value "b=c"; a first character of
    // ";" would make the line a comment.
    if (k == std::string_view::npos || key[k] == ';' || key[k] == '[' || HasLineBreak(key) ||
        key.find('=') != std::string_view::npos)
        throw IniError("Nome de chave inválido: \"" + std::string(key) + "\"" + where);
    // A value made of "x", a line break and "b=1" would add a key b to the section. "=" is allowed
    // here, since the first one on the line ends the key.
    if (HasLineBreak(value))
        throw IniError("O valor da chave \"" + std::string(key) + "\" da seção \"" + std::string(section) +
                       "\" não pode ter quebra de linha" + where);
}

}  // namespace

// ---- IniReader ----

IniReader::~IniReader() = default;

std::string IniReader::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    // v points into the document, so doc must stay in scope until the text is copied; an IniFile
    // keeps no other reference to it.
    auto doc = Document();
    auto v = doc->FindValue(section, key);
    return v ? *v : def;
}

int IniReader::ReadInteger(const std::string& section, const std::string& key, int def) const {
    int64_t v = 0;
    // Parsed as 64 bits first, so "2147483648" meets the range check and gives def instead of
    // wrapping to a negative number.
    if (!TryParseInt(ReadString(section, key, {}), v) || v < INT32_MIN || v > INT32_MAX) return def;
    return static_cast<int>(v);
}

bool IniReader::ReadBool(const std::string& section, const std::string& key, bool def) const {
    auto text = ReadString(section, key, {});
    int64_t v = 0;
    // Numbers are tried first: "2" gives true and "0" false, while a word such as "yes" falls
    // through to def.
    if (TryParseInt(text, v)) return v != 0;
    if (SameText(text, "true")) return true;
    if (SameText(text, "false")) return false;
    return def;
}

double IniReader::ReadFloat(const std::string& section, const std::string& key, double def) const {
    double v = 0;
    return TryParseDecimal(ReadString(section, key, {}), v) ? v : def;
}

bool IniReader::SectionExists(const std::string& section) const { return Document()->HasSection(section); }

bool IniReader::ValueExists(const std::string& section, const std::string& key) const {
    // A key with an empty value still counts as existing.
    return Document()->FindValue(section, key) != nullptr;
}

std::vector<std::string> IniReader::ReadSection(const std::string& section) const {
    std::vector<std::string> out;
    for (auto& [k, v] : Document()->Entries(section)) out.push_back(k);
    return out;
}

std::vector<std::string> IniReader::ReadSections() const { return Document()->Sections(); }

std::vector<std::string> IniReader::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> out;
    for (auto& [k, v] : Document()->Entries(section)) out.push_back(k + "=" + v);
    return out;
}

// ---- IniFile ----

IniFile::IniFile(fs::path path) : IniReader(std::move(path)) {}

std::shared_ptr<const IniDocument> IniFile::Document() const {
    std::error_code ec;
    if (!fs::exists(fileName_, ec)) return std::make_shared<IniDocument>();
    return std::make_shared<IniDocument>(IniDocument::Parse(ReadWholeFile(fileName_)));
}

template <class Change>
void IniFile::Update(Change&& change) {
    std::lock_guard lock(WriteLock());
    // A copy, as Document() hands out a const document. The lock is already held and not
    // recursive, so change must not write through an IniFile itself.
    auto doc = *Document();
    auto before = doc.Serialize();
    change(doc);
    auto after = doc.Serialize();
    std::error_code ec;
    // With kOwnerOnly as 0600, a file at 0644 leaves 0044 after the mask, so it is rewritten even
    // when its text stays the same.
    const bool narrow = private_ && fs::exists(fileName_, ec) &&
                        (fs::status(fileName_, ec).permissions() & ~kOwnerOnly) != fs::perms::none;
    if (after == before && !narrow) return;
    std::optional<ReplacingFile> out;
    if (private_) out.emplace(fileName_, kOwnerOnly);
    else out.emplace(fileName_);
    out->Write(after);
    out->Commit();
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // Checked before Update(), so a refused request leaves the file untouched.
    CheckWritable(fileName_, section, key, value);
    Update([&](IniDocument& d) { d.Set(section, key, value); });
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, DecimalNumber::FromDouble(value).ToPlainText());
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    Update([&](IniDocument& d) { d.Delete(section, key); });
}

void IniFile::EraseSection(const std::string& section) {
    Update([&](IniDocument& d) { d.Erase(section); });
}

// ---- MemIniFile ----

MemIniFile::MemIniFile(const std::string& text, fs::path fileName) : IniReader(std::move(fileName)) { SetText(text); }

void MemIniFile::SetText(const std::string& text) { doc_ = std::make_shared<IniDocument>(IniDocument::Parse(text)); }

MemIniFile::MemIniFile(std::shared_ptr<const IniDocument> doc, fs::path fileName)
    : IniReader(std::move(fileName)), doc_(std::move(doc)) {}

MemIniFile MemIniFile::Snapshot(const fs::path& path) {
    // Document() is protected in IniFile; this local class makes it public for one call. The
    // shared pointer keeps the document alive after the Reader is gone.
    struct Reader : IniFile {
        using IniFile::IniFile;
        using IniFile::Document;
    };
    return MemIniFile(Reader(path).Document(), path);
}

}  // namespace qk
