#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file/ReplacingFile.h"

namespace qk {

// A request the INI format cannot hold (a line break in a value, "=" in a key).
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
class IniDocument;
}

// The reading side shared by the file on disk and the text held in memory.
//
// How a file is read, as the classic Windows reader does:
// - "[name]" starts a section; a line "key=value" inside a section is a key;
//   lines before the first section, lines starting with ";" and lines without
//   "=" are kept but are no keys.
// - Section and key names compare without regard to case (SameText).
// - A value is everything after the first "=", with blanks and control bytes
//   at both ends cut off (Trim); quotes are part of the value.
// - When a section or a key occurs twice, the first one counts.
// - Bytes are taken as they are (UTF-8 in our files); CR LF and LF both end a line.
class IniReader {
public:
    virtual ~IniReader();

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // Decimal digits with an optional sign; anything else, or a number out of
    // range, gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // A whole number (not 0 is true) or "true"/"false" in any case.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // "." or "," as the decimal separator, no grouping.
    double ReadFloat(const std::string& section, const std::string& key, double def) const;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Key names as the file spells them, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;
    // "key=value" lines of a section, values as ReadString gives them.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

    const std::filesystem::path& FileName() const { return fileName_; }

protected:
    explicit IniReader(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}
    virtual std::shared_ptr<const detail::IniDocument> Document() const = 0;

    std::filesystem::path fileName_;
};

// An INI file on disk. Every read looks at the file as it is now, and every
// write goes to disk before it returns, so two objects on one file see each
// other's changes and a crash loses nothing written. A write keeps the file's
// order, comments, blank lines and line-end style; a new key goes after the
// last key of its section, a new section at the end of the file. A missing
// file reads as empty; the first write creates it (CR LF line ends).
// A file that exists but cannot be read, and every failed write, raise
// FileError naming the file.
class IniFile : public IniReader {
public:
    explicit IniFile(std::filesystem::path path);

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // "1" or "0".
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Shortest text that reads back to the same number, with "." as the separator.
    void WriteFloat(const std::string& section, const std::string& key, double value);
    void DeleteKey(const std::string& section, const std::string& key);
    // Removes the section with its keys (every occurrence of it).
    void EraseSection(const std::string& section);

    // The file holds a secret: from now on every write through this object
    // leaves it readable and writable by its owner only (kOwnerOnly), and
    // narrows an existing wider file even when nothing in it changes.
    void KeepPrivate() { private_ = true; }

protected:
    std::shared_ptr<const detail::IniDocument> Document() const override;

private:
    template <class Change>
    void Update(Change&& change);

    bool private_ = false;
};

// INI text held in memory, read-only (a table built into the program). The
// file name only tells where the text came from.
class MemIniFile : public IniReader {
public:
    explicit MemIniFile(const std::string& text = {}, std::filesystem::path fileName = {});
    // The file as it is now, read once: many keys read together cost one read
    // of the file instead of one each. A missing file reads as empty.
    static MemIniFile Snapshot(const std::filesystem::path& path);
    // Replaces the whole content.
    void SetText(const std::string& text);

protected:
    std::shared_ptr<const detail::IniDocument> Document() const override { return doc_; }

private:
    MemIniFile(std::shared_ptr<const detail::IniDocument> doc, std::filesystem::path fileName);

    std::shared_ptr<const detail::IniDocument> doc_;
};

}  // namespace qk
