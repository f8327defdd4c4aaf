/*
 * Compresses data with zlib and builds zip archives by hand. One deflate loop feeds the gzip, zlib
 * and raw forms; the entry builders pair raw deflate data with a checksum, and the archive writer
 * copies those fields out without checking them against each other.
 */
#include "support/PackedBombs.h"

#include <zlib.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "support/TempDir.h"

namespace qk::test {

namespace {

constexpr std::size_t kPiece = 1 << 16;

// Deflates `size` zeros (as runs: quick, and as small as it gets) or `content` with the window bits given:
// -15 raw, 15 zlib, 31 gzip.
std::string Deflate(int windowBits, std::uint64_t size, const std::string* content = nullptr) {
    z_stream s{};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, content ? Z_DEFAULT_STRATEGY : Z_RLE) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // Frees the deflate state on every way out, also when growing a string throws.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&s, deflateEnd);
    const std::vector<char> zeros(kPiece, '\0');
    std::string out;
    std::vector<char> buf(kPiece);
    std::uint64_t left = content ? content->size() : size;
    const char* next = content ? content->data() : nullptr;
    int rc = Z_OK;
    do {
        // Takes at most 65536 bytes a round, so zeros of any size need one small buffer: 150000 go
        // in as 65536, 65536 and 18928.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next ? next : zeros.data()));
        s.avail_in = static_cast<uInt>(n);
        left -= n;
        if (next) next += n;
        // `left` is already reduced here, so the last piece itself carries Z_FINISH. With nothing
        // to compress, the first round finishes at once and still gives a valid empty stream.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean more is pending, so deflate runs again until it leaves
        // room; only then has it used up the piece and may next_in be set anew.
        do {
            s.next_out = reinterpret_cast<Bytef*>(buf.data());
            s.avail_out = static_cast<uInt>(buf.size());
            rc = deflate(&s, flush);
            out.append(buf.data(), buf.size() - s.avail_out);
        } while (s.avail_out == 0);
    } while (rc != Z_STREAM_END);
    return out;
}

// Writes the low byte first, as zip wants: 0x04034b50 in 4 bytes comes out as 50 4b 03 04. Bits
// above `bytes` are dropped, so a value must fit its field.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string GzipOfZeros(std::uint64_t size) { return Deflate(31, size); }
std::string ZlibOfZeros(std::uint64_t size) { return Deflate(15, size); }
std::string ZlibBytes(const std::string& content) { return Deflate(15, 0, &content); }

RawZipEntry DeflatedEntry(const std::string& name, const std::string& content) {
    // Zip entries hold raw deflate data, with no zlib or gzip wrapper, hence -15. The checksum is
    // that of the unpacked content.
    RawZipEntry e{name, Deflate(-15, 0, &content), 0, content.size()};
    e.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    return e;
}

RawZipEntry ZerosEntry(const std::string& name, std::uint64_t size) {
    RawZipEntry e{name, Deflate(-15, size), 0, size};
    const std::vector<char> zeros(kPiece, '\0');
    uLong crc = crc32(0, nullptr, 0);
    // Carries the checksum from piece to piece, so the zeros are never held in memory whole.
    for (std::uint64_t left = size; left > 0;) {
        const auto n = static_cast<uInt>(std::min<std::uint64_t>(left, kPiece));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), n);
        left -= n;
    }
    e.crc = static_cast<std::uint32_t>(crc);
    return e;
}

std::string RawZipBytes(const std::vector<RawZipEntry>& entries) {
    std::string out, directory;
    // These 26 bytes are the same in an entry's local header and in its directory record, so one
    // writer keeps the two in agreement.
    const auto header = [](std::string& to, const RawZipEntry& e) {
        Put(to, 20, 2);         // version needed
        Put(to, 0, 2);          // flags
        Put(to, 8, 2);          // deflate
        Put(to, 0, 2);          // time
        Put(to, 33, 2);         // 1980-01-01
        Put(to, e.crc, 4);
        Put(to, e.deflated.size(), 4);
        Put(to, e.size, 4);
        Put(to, e.name.size(), 2);
        Put(to, 0, 2);  // extra field
    };
    for (const RawZipEntry& e : entries) {
        // Taken before the signature is written, since the directory must point at the local
        // header's first byte. After a first entry with a 5-byte name and 10 deflated bytes, the
        // second starts at 30 + 5 + 10 = 45.
        const std::size_t offset = out.size();
        Put(out, 0x04034b50, 4);
        header(out, e);
        out += e.name;
        out += e.deflated;
        Put(directory, 0x02014b50, 4);
        Put(directory, 20, 2);  // made by
        header(directory, e);
        Put(directory, 0, 2);  // comment
        Put(directory, 0, 2);  // disk
        Put(directory, 0, 2);  // internal attributes
        Put(directory, 0, 4);  // external attributes
        Put(directory, offset, 4);
        directory += e.name;
    }
    // The directory's start, which the end record needs; it must be read before the directory is
    // appended.
    const std::size_t at = out.size();
    out += directory;
    Put(out, 0x06054b50, 4);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, entries.size(), 2);
    Put(out, entries.size(), 2);
    Put(out, directory.size(), 4);
    Put(out, at, 4);
    Put(out, 0, 2);
    return out;
}

void WriteRawZip(const std::filesystem::path& path, const std::vector<RawZipEntry>& entries) {
    WriteFile(path, RawZipBytes(entries));
}

}  // namespace qk::test
