#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qk {

// Failure to read or write a file on disk; the message names the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a file under a temporary name beside it and puts it in place in one
// rename, so that readers and a crash see either the old content or the whole
// new one, never a half-written file. Dropped without Commit(), the temporary
// file is removed and the target is left as it was.
//
// The bytes go either through Write() or are written to TempPath() by someone
// else (a library that wants a path); Commit() flushes them to disk either way,
// and the folder after the rename.
//
// The hidden name is the target's own plus a slot number, locked from the
// moment it exists until the file has its name: a temporary that no live
// write holds was left by a killed one. The next write of that target removes
// it, and so does the first write of a run into its folder, whatever target.
class ReplacingFile {
public:
    // A fresh hidden name in the target's folder.
    explicit ReplacingFile(std::filesystem::path target);
    // The same for a file that must have `mode` from its first byte on (a
    // secret's file: kOwnerOnly); an existing one is narrowed by the rename.
    ReplacingFile(std::filesystem::path target, std::filesystem::perms mode);
    // A temporary name the caller chose (a download's ".part" file); an old
    // file of that name is overwritten.
    ReplacingFile(std::filesystem::path target, std::filesystem::path temp);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TempPath() const { return temp_; }

    void Write(std::string_view bytes);
    // Permission bits for the new file; without a call it keeps those of the
    // file it replaces (a new file gets the process defaults).
    void SetPermissions(std::filesystem::perms p) { perms_ = p; }
    // The bytes on disk under the temporary name, not yet in place: what a
    // caller needs before it records elsewhere that the file exists.
    void Sync();
    void Commit();
    // Puts the file in place only where no file of that name is: an existing
    // one is kept and the write fails, naming it.
    void CommitNew();

private:
    void Begin();
    void Open();
    void CloseQuietly();
    void Place(bool replace);
    [[noreturn]] void Fail() const;

    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::optional<std::filesystem::perms> perms_;
    unsigned createMode_ = 0666;
    int fd_ = -1;
    bool slot_ = false;      // a temporary of the target's own naming, not the caller's
    bool ownBytes_ = false;  // written through Write(), not by a path
    bool synced_ = false;
    bool committed_ = false;
};

// Readable and writable by its owner alone: the mode of every file that holds
// a secret.
inline constexpr std::filesystem::perms kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// How large a file may be before it is refused unread, by kind of file. A note
// with hundreds of items stays in the low megabytes; a file of many documents,
// a return file or a delimited table grows with the rows it holds.
inline constexpr std::uintmax_t kXmlDocumentLimit = std::uintmax_t{32} << 20;
inline constexpr std::uintmax_t kXmlCollectionLimit = std::uintmax_t{256} << 20;
inline constexpr std::uintmax_t kReturnFileLimit = std::uintmax_t{64} << 20;
inline constexpr std::uintmax_t kDelimitedFileLimit = std::uintmax_t{64} << 20;
inline constexpr std::uintmax_t kAnyFileLimit = std::uintmax_t{256} << 20;

// The whole content of a file as bytes; FileError when it cannot be read or
// holds more than `limit` bytes (checked before anything is read).
std::string ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit = kAnyFileLimit);

}  // namespace qk
