#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

struct zip;

namespace qk {

// Any failure on an archive; the message names the archive and, where there
// is one, the entry.
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How much one use may unpack from outside data: bytes in all, and per
// packed byte past the first MiB (a text of zeros packs a thousand to one;
// documents and tables seldom pass twenty).
struct UnpackLimits {
    std::uint64_t bytes;
    std::uint64_t ratio;
    // What `packed` bytes may give, within what is still left of `bytes`.
    std::uint64_t Allowed(std::uint64_t packed, std::uint64_t used) const;
};
// The message of unpacking stopped at `allowed` bytes.
std::string UnpackLimitText(std::uint64_t allowed);
inline constexpr std::uint64_t kUnpackRatioFloor = 1 << 20;
inline constexpr UnpackLimits kFiscalDocumentLimits{8ull << 20, 100};
inline constexpr UnpackLimits kTableLimits{256ull << 20, 100};
inline constexpr UnpackLimits kProgramLimits{2ull << 30, 100};
// Archives this program wrote itself (its backups, its shipped files).
inline constexpr UnpackLimits kNoUnpackLimits{~0ull, ~0ull};

struct ZipEntry {
    std::string name;  // as stored, "/" between folders; a folder ends in "/"
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
    // Permission bits when the archive was made on Unix.
    std::optional<std::filesystem::perms> permissions;
    bool IsFolder() const { return !name.empty() && name.back() == '/'; }
};

// One open archive. Opened for reading it only reads; created, it collects
// entries and writes the archive at Close(). Dropped without Close(), a new
// archive is not written.
class ZipArchive {
public:
    enum class Mode { Read, Create };
    // Read, every entry read counts against `limits`.
    ZipArchive(std::filesystem::path archive, Mode mode, UnpackLimits limits = kNoUnpackLimits);
    ~ZipArchive();
    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    std::vector<ZipEntry> Entries() const;
    // The whole content of an entry; the read checks its CRC.
    std::string Read(const std::string& name) const;
    std::string Read(std::uint64_t index) const;
    // Streams an entry to `sink` in pieces, checking its CRC.
    template <class Sink>
    void ReadTo(std::uint64_t index, Sink&& sink) const;

    // Deflate-compressed entries, read from the file at Close().
    void AddFile(const std::filesystem::path& file, const std::string& name);
    void AddBytes(const std::string& name, std::string bytes);
    void Close();

private:
    void ReadPieces(std::uint64_t index, void (*piece)(void*, const char*, std::size_t), void* ctx) const;
    void SetDeflate(std::int64_t index, const std::string& name);
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path path_;
    bool create_ = false;
    UnpackLimits limits_ = kNoUnpackLimits;
    mutable std::uint64_t unpacked_ = 0;
    ::zip* za_ = nullptr;
};

template <class Sink>
void ZipArchive::ReadTo(std::uint64_t index, Sink&& sink) const {
    auto call = [](void* ctx, const char* data, std::size_t n) { (*static_cast<std::remove_reference_t<Sink>*>(ctx))(data, n); };
    ReadPieces(index, call, &sink);
}

// Unpacks every entry below `folder` (created when missing), overwriting files
// of the same names. An archive is refused whole, before anything is written,
// when an entry's name leaves the folder (an absolute name, a drive, ".."),
// clashes with another entry or with what the folder holds (a file where a
// folder must go), or when its entries do not read through within `limits`.
void UnzipAll(const std::filesystem::path& archive, const std::filesystem::path& folder, const UnpackLimits& limits);

// Packs `files` into a new archive under `names` (the bare file names when
// `names` is empty). The archive appears under its name only when complete; an
// older archive of that name is replaced then.
void ZipFiles(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files,
              const std::vector<std::string>& names = {});

std::vector<ZipEntry> ListEntries(const std::filesystem::path& archive);
std::string ReadEntry(const std::filesystem::path& archive, const std::string& name, const UnpackLimits& limits);

// Reads every entry through, checking each CRC and size; ZipError on the first
// fault.
void VerifyArchive(const std::filesystem::path& archive, const UnpackLimits& limits);

}  // namespace qk
