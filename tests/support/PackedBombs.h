#pragma once
// Hostile compressed inputs made by the tests themselves: a few hundred KB
// that unpack to hundreds of MB, and zip archives written byte by byte so
// that their headers can say what no honest writer would.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qk::test {

// `size` zero bytes deflated a piece at a time: as one gzip member, or as a
// zlib stream.
std::string GzipOfZeros(std::uint64_t size);
std::string ZlibOfZeros(std::uint64_t size);
// `content` as a zlib stream.
std::string ZlibBytes(const std::string& content);

// One entry of a raw zip archive: its raw deflate data and what the headers
// say of it.
struct RawZipEntry {
    std::string name;
    std::string deflated;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;  // the size the headers declare
};
RawZipEntry DeflatedEntry(const std::string& name, const std::string& content);
RawZipEntry ZerosEntry(const std::string& name, std::uint64_t size);
// The archive of `entries` as they stand, duplicates and all.
std::string RawZipBytes(const std::vector<RawZipEntry>& entries);
void WriteRawZip(const std::filesystem::path& path, const std::vector<RawZipEntry>& entries);

}  // namespace qk::test
