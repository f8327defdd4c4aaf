/*
 * Unpacks compressed bytes held in memory, handing them to a sink in pieces of up to 64 KiB, and
 * packs bytes as gzip. InflateTo picks the format by the leading bytes; zlib then unpacks gzip and
 * zlib streams, and libzip the first entry of an archive. Pieces already handed out are not taken
 * back when a later one fails, so a sink's results count only once the call has returned.
 * InflateBytes collects into a local string, which an exception discards.
 */
#include "platform/zip/Inflate.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace qk {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

[[noreturn]] void Damaged(const char* why) { throw ZipError(std::string("Dados compactados inválidos: ") + why); }

// Inflates one zlib stream, or gzip members one after the other, handing out
// no more than `allowed` bytes: past that it stops and raises.
void InflateStream(std::string_view bytes, int windowBits, bool gzip, std::uint64_t allowed,
                   const std::function<void(std::string_view)>& sink) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) throw ZipError("Falha ao iniciar a descompactação");
    // Ends the inflate state on every way out, also when the sink throws.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, inflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    char piece[kPiece];
    std::uint64_t out = 0;
    for (;;) {
        // One byte past what is allowed is enough to know the limit is passed.
        const std::uint64_t left = allowed - out;
        // With 10 bytes allowed and none out yet, room is 11; an eleventh byte makes out 11 and
        // raises below.
        const auto room = static_cast<uInt>(left >= sizeof piece ? sizeof piece : left + 1);
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = room;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible; it is judged at the end of the
        // round, after the output has been dealt with.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) Damaged(stream.msg ? stream.msg : "fim inesperado");
        const std::size_t produced = room - stream.avail_out;
        out += produced;
        // Tested before the sink gets the piece; it also keeps `allowed - out` from wrapping in
        // the next round.
        if (out > allowed) throw ZipError(UnpackLimitText(allowed));
        if (produced) sink(std::string_view(piece, produced));
        if (rc == Z_STREAM_END) {
            if (stream.avail_in == 0) return;
            // Members of one gzip text follow each other; anything else after the end is not ours to drop.
            if (gzip && stream.avail_in >= 2 && stream.next_in[0] == 0x1f && stream.next_in[1] == 0x8b) {
                // The reset leaves next_in and avail_in alone, so the next member starts where
                // this one ended. `out` goes on counting, so the limit covers all members
                // together.
                if (inflateReset(&stream) != Z_OK) Damaged("fim inesperado");
                continue;
            }
            Damaged("há dados após o fim do conteúdo compactado");
        }
        // No progress with input used up: the stream was cut short.
        if (rc == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out != 0)) Damaged("fim inesperado");
    }
}

void FirstZipEntry(std::string_view bytes, const UnpackLimits& limits,
                   const std::function<void(std::string_view)>& sink) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip reads them in place, so they must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw ZipError("Falha ao ler o arquivo compactado em memória");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // The archive takes over the source only when it opens; after a failure it is still ours
        // to free.
        zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ZipError("Arquivo zip inválido: " + reason);
    }
    zip_error_fini(&error);
    std::unique_ptr<zip_t, void (*)(zip_t*)> guard(archive, zip_discard);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_get_num_entries(archive, 0) <= 0 || zip_stat_index(archive, 0, 0, &stat) != 0)
        throw ZipError("Arquivo zip sem conteúdo legível");
    // The ratio is applied to the entry's packed size, or to the whole text when the archive gives
    // none. Nothing has been unpacked yet, hence the 0.
    std::uint64_t allowed = limits.Allowed((stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : bytes.size(), 0);
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > allowed) throw ZipError(UnpackLimitText(allowed));
    // Never more than the entry says it holds.
    const bool declared = stat.valid & ZIP_STAT_SIZE;
    // The declared size is known to lie within the limit here, so it is the tighter bound: an
    // entry that declares 100 bytes is refused as soon as more than 100 have come out.
    if (declared) allowed = stat.size;
    zip_file_t* file = zip_fopen_index(archive, 0, 0);
    if (!file) throw ZipError("Arquivo zip sem conteúdo legível");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> fileGuard(file, zip_fclose);
    char piece[kPiece];
    std::uint64_t out = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, piece, sizeof piece);
        if (n < 0) throw ZipError("Falha ao descompactar o arquivo zip");
        if (n == 0) break;
        out += static_cast<std::uint64_t>(n);
        if (out > allowed)
            throw ZipError(declared ? std::string("Arquivo zip inválido: o conteúdo passa do tamanho declarado")
                                    : UnpackLimitText(allowed));
        sink(std::string_view(piece, static_cast<std::size_t>(n)));
    }
}

}  // namespace

void InflateTo(std::string_view bytes, const UnpackLimits& limits, const std::function<void(std::string_view)>& sink) {
    // Bytes past the end read as 0, so the signatures can be tested without a length check, and an
    // empty text matches none of them.
    const auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    // Adding 16 to the window bits makes zlib expect the gzip header and trailer instead of its
    // own.
    if (byte(0) == 0x1f && byte(1) == 0x8b)
        return InflateStream(bytes, 16 + MAX_WBITS, true, limits.Allowed(bytes.size(), 0), sink);
    if (byte(0) == 'P' && byte(1) == 'K' && byte(2) == 3 && byte(3) == 4) return FirstZipEntry(bytes, limits, sink);
    // A zlib header: deflate method, and the check that makes it a multiple of 31.
    if ((byte(0) & 0x0f) == 8 && ((byte(0) << 8) | byte(1)) % 31 == 0)
        return InflateStream(bytes, MAX_WBITS, false, limits.Allowed(bytes.size(), 0), sink);
    // A pair such as 78 9C passes the test above, as 0x789C is 30876, or 31 * 996; first bytes
    // that match no format end here.
    throw ZipError("Conteúdo compactado desconhecido");
}

std::string InflateBytes(std::string_view bytes, const UnpackLimits& limits) {
    std::string out;
    InflateTo(bytes, limits, [&](std::string_view piece) { out.append(piece); });
    return out;
}

std::string GzipBytes(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ZipError("Falha ao iniciar a compactação");
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, deflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char piece[kPiece];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        // All the input is there from the start, so each call asks to finish. Z_OK means the piece
        // was filled and more output waits; Z_STREAM_END means the gzip trailer is out. Empty
        // input still gives a whole member.
        rc = deflate(&stream, Z_FINISH);
        if (rc != Z_OK && rc != Z_STREAM_END) throw ZipError("Falha ao compactar");
        out.append(piece, sizeof piece - stream.avail_out);
    } while (rc != Z_STREAM_END);
    return out;
}

}  // namespace qk
