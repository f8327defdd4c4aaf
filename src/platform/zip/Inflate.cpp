#include "platform/zip/Inflate.h"

#include <zip.h>
#include <zlib.h>

#include <memory>

#include "platform/zip/Zip.h"

namespace qk {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// Runs `step` (inflate or deflate) over the whole input until the stream ends.
std::string Pump(z_stream& stream, std::string_view bytes, int (*step)(z_streamp, int), int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char piece[kPiece];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        rc = step(&stream, flush);
        if (rc != Z_OK && rc != Z_STREAM_END)
            throw ZipError(std::string("Dados compactados inválidos: ") + (stream.msg ? stream.msg : "fim inesperado"));
        out.append(piece, sizeof piece - stream.avail_out);
        // Input used up, room left and still no end: the stream was cut short.
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            throw ZipError("Dados compactados inválidos: fim inesperado");
    } while (rc != Z_STREAM_END);
    return out;
}

// windowBits: 16 + 15 reads gzip only, 15 zlib only.
std::string InflateStream(std::string_view bytes, int windowBits) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) throw ZipError("Falha ao iniciar a descompactação");
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, inflateEnd);
    return Pump(stream, bytes, inflate, Z_NO_FLUSH);
}

std::string FirstZipEntry(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw ZipError("Falha ao ler o arquivo compactado em memória");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ZipError("Arquivo zip inválido: " + reason);
    }
    zip_error_fini(&error);
    std::unique_ptr<zip_t, void (*)(zip_t*)> guard(archive, zip_discard);
    zip_stat_t stat;
    zip_file_t* file = zip_get_num_entries(archive, 0) > 0 && zip_stat_index(archive, 0, 0, &stat) == 0
                           ? zip_fopen_index(archive, 0, 0)
                           : nullptr;
    if (!file) throw ZipError("Arquivo zip sem conteúdo legível");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> fileGuard(file, zip_fclose);
    std::string out;
    char piece[kPiece];
    for (;;) {
        const zip_int64_t n = zip_fread(file, piece, sizeof piece);
        if (n < 0) throw ZipError("Falha ao descompactar o arquivo zip");
        if (n == 0) break;
        out.append(piece, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace

std::string InflateBytes(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    if (byte(0) == 0x1f && byte(1) == 0x8b) return InflateStream(bytes, 16 + MAX_WBITS);
    if (byte(0) == 'P' && byte(1) == 'K' && byte(2) == 3 && byte(3) == 4) return FirstZipEntry(bytes);
    // A zlib header: deflate method, and the check that makes it a multiple of 31.
    if ((byte(0) & 0x0f) == 8 && ((byte(0) << 8) | byte(1)) % 31 == 0) return InflateStream(bytes, MAX_WBITS);
    throw ZipError("Conteúdo compactado desconhecido");
}

std::string GzipBytes(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ZipError("Falha ao iniciar a compactação");
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, deflateEnd);
    return Pump(stream, bytes, deflate, Z_FINISH);
}

}  // namespace qk
