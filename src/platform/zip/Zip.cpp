/*
 * Lists, reads, checks, unpacks and writes zip archives through libzip, and turns its error codes
 * into ZipError texts. A ZipArchive owns one libzip handle; entries added to it reach the disk
 * only in Close, and a handle destroyed without Close drops them. Its unpacked_ adds up what was
 * read, so all reads on one object share the byte limit. The functions at the end build on it:
 * UnzipAll reads the whole archive once before it writes, and ZipFiles builds at a temporary path
 * and commits last.
 */
#include "platform/zip/Zip.h"

#include <zip.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

#include "platform/file/ReplacingFile.h"

namespace fs = std::filesystem;

namespace qk {

namespace {

// libzip's error codes (ZIP_ER_*), in their order.
constexpr std::array<std::string_view, 33> kZipReasons = {
    "sem erro",
    "arquivo dividido em vários volumes não é suportado",
    "falha ao renomear o arquivo temporário",
    "falha ao fechar o arquivo",
    "erro de posicionamento no arquivo",
    "erro de leitura",
    "erro de gravação",
    "erro de CRC (conteúdo corrompido)",
    "o arquivo compactado foi fechado",
    "arquivo não encontrado",
    "o arquivo já existe",
    "não foi possível abrir o arquivo",
    "falha ao criar o arquivo temporário",
    "erro na descompactação",
    "memória insuficiente",
    "a entrada foi alterada",
    "método de compactação não suportado",
    "fim de arquivo inesperado",
    "argumento inválido",
    "não é um arquivo zip",
    "erro interno",
    "arquivo compactado inconsistente",
    "não foi possível remover o arquivo",
    "a entrada foi excluída",
    "método de criptografia não suportado",
    "arquivo compactado somente leitura",
    "senha não informada",
    "senha incorreta",
    "operação não suportada",
    "recurso ainda em uso",
    "erro ao obter a posição no arquivo",
    "dados compactados inválidos",
    "operação cancelada",
};

std::string Reason(int code) {
    // A code outside the table is named by its number: 40 gives "erro 40".
    if (code >= 0 && static_cast<size_t>(code) < kZipReasons.size()) return std::string(kZipReasons[code]);
    return "erro " + std::to_string(code);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string EntryName(zip_t* za, zip_uint64_t index) {
    // A missing name becomes an empty one, as a std::string cannot be built from null.
    const char* n = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
    return n ? n : "";
}

std::optional<fs::perms> UnixPermissions(zip_t* za, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attr) != 0 || opsys != ZIP_OPSYS_UNIX)
        return std::nullopt;
    // Unix archives keep the file mode in the upper 16 bits: 0x81A40000 shifts down to 0100644 and
    // the mask leaves 0644. The mask also drops the file type and the setuid, setgid and sticky
    // bits.
    auto bits = (attr >> 16) & 0777;
    // Zero is taken as not recorded; applied as it stands, it would leave a file that nobody may
    // read.
    if (bits == 0) return std::nullopt;
    return static_cast<fs::perms>(bits);
}

// An empty zip archive: only the end-of-central-directory record.
constexpr std::string_view kEmptyArchive{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

}  // namespace

// ---- limits ----

std::uint64_t UnpackLimits::Allowed(std::uint64_t packed, std::uint64_t used) const {
    // A product that would overflow becomes the largest value instead. A ratio of 0 gives 0 here,
    // which leaves the floor to decide in the next step.
    const std::uint64_t byRatio = ratio != 0 && packed > ~0ull / ratio ? ~0ull : packed * ratio;
    // The floor lets small entries grow past the ratio, but what is left of the total still caps
    // them: with bytes 100 and used 90, no more than 10 are allowed, and from used 100 on, none.
    return std::min(used >= bytes ? 0 : bytes - used, std::max(kUnpackRatioFloor, byRatio));
}

std::string UnpackLimitText(std::uint64_t allowed) {
    // Whole megabytes, rounded down: 1572864 bytes read "1 MB". Below 1048576 the bytes themselves
    // are named.
    const std::string size = allowed >= (1 << 20) ? std::to_string(allowed >> 20) + " MB" : std::to_string(allowed) + " bytes";
    return "O conteúdo compactado passa do limite de " + size + " ao ser descompactado; a descompactação foi interrompida.";
}

// ---- ZipArchive ----

ZipArchive::ZipArchive(fs::path archive, Mode mode, UnpackLimits limits)
    : path_(std::move(archive)), create_(mode == Mode::Create), limits_(limits) {
    // Reading turns on libzip's consistency checks; creating starts from an empty archive even
    // when the file exists.
    int flags = mode == Mode::Read ? ZIP_RDONLY | ZIP_CHECKCONS : ZIP_CREATE | ZIP_TRUNCATE;
    int code = 0;
    za_ = zip_open(path_.c_str(), flags, &code);
    // With the consistency checks on, libzip reports a repeated entry name by this code, whose
    // text in the table would speak of an existing file.
    if (!za_ && mode == Mode::Read && code == ZIP_ER_EXISTS)
        throw ZipError("O arquivo compactado " + Quoted(path_.string()) + " está danificado: entrada duplicada.");
    if (!za_) {
        auto verb = mode == Mode::Read ? "abrir" : "criar";
        throw ZipError(std::string("Não foi possível ") + verb + " o arquivo compactado " + Quoted(path_.string()) +
                       ": " + Reason(code) + ".");
    }
}

ZipArchive::~ZipArchive() {
    // Discarding writes nothing, so entries added without a Close are lost and the file on disk
    // stays as it was.
    if (za_) zip_discard(za_);
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : path_(std::move(other.path_)), create_(other.create_), limits_(other.limits_), unpacked_(other.unpacked_),
      za_(other.za_) {
    // Without this both objects would discard the same handle. The emptied one fails as closed
    // when read or added to, and its Close does nothing.
    other.za_ = nullptr;
}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
    if (this != &other) {
        // The archive held until now goes first, with any additions it had not written.
        if (za_) zip_discard(za_);
        path_ = std::move(other.path_);
        create_ = other.create_;
        limits_ = other.limits_;
        unpacked_ = other.unpacked_;
        za_ = other.za_;
        other.za_ = nullptr;
    }
    return *this;
}

void ZipArchive::Fail(const std::string& what) const {
    // Takes the last error of the archive handle, so it has to be called before another libzip
    // call on that handle changes it. Errors of an opened entry are kept elsewhere and do not show
    // up here.
    int code = za_ ? zip_error_code_zip(zip_get_error(za_)) : ZIP_ER_ZIPCLOSED;
    throw ZipError(what + " " + Quoted(path_.string()) + ": " + Reason(code) + ".");
}

std::vector<ZipEntry> ZipArchive::Entries() const {
    if (!za_) Fail("Arquivo compactado fechado");
    std::vector<ZipEntry> out;
    auto count = zip_get_num_entries(za_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0)
            Fail("Erro ao ler o índice do arquivo compactado");
        ZipEntry e;
        e.name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        // Values libzip does not mark as valid leave the field as ZipEntry starts it.
        if (st.valid & ZIP_STAT_SIZE) e.size = st.size;
        if (st.valid & ZIP_STAT_COMP_SIZE) e.compressedSize = st.comp_size;
        if (st.valid & ZIP_STAT_CRC) e.crc = st.crc;
        e.permissions = UnixPermissions(za_, static_cast<zip_uint64_t>(i));
        out.push_back(std::move(e));
    }
    return out;
}

// Unpacks one entry and hands it to `piece` in chunks of up to 64 KiB, with `ctx` passed through
// untouched. The entry is good only once this returns: a wrong size or checksum may show up after
// chunks have been handed out.
void ZipArchive::ReadPieces(std::uint64_t index, void (*piece)(void*, const char*, std::size_t), void* ctx) const {
    if (!za_) Fail("Arquivo compactado fechado");
    auto name = EntryName(za_, index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za_, index, 0, &st) != 0) Fail("Erro ao ler " + Quoted(name) + " do arquivo compactado");
    const auto refuse = [&](const std::string& why) {
        throw ZipError("Erro ao ler " + Quoted(name) + " do arquivo compactado " + Quoted(path_.string()) + ": " + why);
    };
    // What earlier reads on this object unpacked is taken off the total. An entry without a packed
    // size counts as 0 packed bytes, so the ratio floor applies.
    const std::uint64_t allowed = limits_.Allowed((st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0, unpacked_);
    const bool declared = st.valid & ZIP_STAT_SIZE;
    // A size declared above the limit is refused before anything is unpacked.
    if (declared && st.size > allowed) refuse(UnpackLimitText(allowed));
    // Reading stops once the entry gives more than it says it holds.
    const std::uint64_t most = declared ? st.size : allowed;
    std::uint64_t read = 0;
    zip_file_t* zf = zip_fopen_index(za_, index, 0);
    if (!zf) Fail("Erro ao ler " + Quoted(name) + " do arquivo compactado");
    // Holds a reference to the pointer and not a copy, so that clearing zf after the explicit
    // close below keeps the file from being closed twice.
    struct Closer {
        zip_file_t*& f;
        ~Closer() {
            if (f) zip_fclose(f);
        }
    } closer{zf};
    std::array<char, 65536> buf;
    for (;;) {
        zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
        if (n < 0) {
            // Read errors are kept on the opened entry, not on the archive, so Fail would not find
            // this one.
            int code = zip_error_code_zip(zip_file_get_error(zf));
            throw ZipError("Erro ao ler " + Quoted(name) + " do arquivo compactado " + Quoted(path_.string()) + ": " +
                           Reason(code) + ".");
        }
        if (n == 0) break;
        read += static_cast<std::uint64_t>(n);
        // Tested before the chunk is handed on, so `piece` never gets bytes past the limit.
        if (read > most) refuse(declared ? "o conteúdo passa do tamanho declarado." : UnpackLimitText(allowed));
        unpacked_ += static_cast<std::uint64_t>(n);
        piece(ctx, buf.data(), static_cast<std::size_t>(n));
    }
    // Closed by hand on the good path, because the destructor of Closer drops the return code.
    int rc = zip_fclose(zf);
    zf = nullptr;
    if (rc != 0)
        throw ZipError("Erro ao ler " + Quoted(name) + " do arquivo compactado " + Quoted(path_.string()) + ": " +
                       Reason(rc) + ".");
}

std::string ZipArchive::Read(std::uint64_t index) const {
    std::string out;
    ReadTo(index, [&](const char* data, std::size_t n) { out.append(data, n); });
    return out;
}

std::string ZipArchive::Read(const std::string& name) const {
    if (!za_) Fail("Arquivo compactado fechado");
    // No ZIP_FL_NOCASE is given, so upper and lower case must match the stored name.
    zip_int64_t index = zip_name_locate(za_, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        throw ZipError(Quoted(name) + " não encontrado no arquivo compactado " + Quoted(path_.string()) + ".");
    return Read(static_cast<std::uint64_t>(index));
}

void ZipArchive::SetDeflate(std::int64_t index, const std::string& name) {
    // The 0 asks for the default compression level, not for none. The packing itself happens in
    // Close.
    if (zip_set_file_compression(za_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
        Fail("Não foi possível compactar " + Quoted(name) + " no arquivo");
}

void ZipArchive::AddFile(const fs::path& file, const std::string& name) {
    if (!za_) Fail("Arquivo compactado fechado");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw ZipError("Arquivo " + Quoted(file.string()) + " não encontrado para incluir no arquivo compactado " +
                       Quoted(path_.string()) + ".");
    // 0 and -1 take the file from its start to its end. libzip reads it when the archive is
    // closed, so the file must stay in place until Close has returned.
    zip_source_t* src = zip_source_file(za_, file.c_str(), 0, -1);
    if (!src) Fail("Não foi possível ler " + Quoted(file.string()) + " para o arquivo compactado");
    zip_int64_t index = zip_file_add(za_, name.c_str(), src, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it has to be
        // freed here.
        zip_source_free(src);
        Fail("Não foi possível incluir " + Quoted(name) + " no arquivo compactado");
    }
    SetDeflate(index, name);
}

void ZipArchive::AddBytes(const std::string& name, std::string bytes) {
    if (!za_) Fail("Arquivo compactado fechado");
    // libzip frees the copy when it is done with it.
    void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    // One byte is asked for an empty text because malloc(0) may return null, which would look like
    // a lack of memory here.
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, bytes.data(), bytes.size());
    // The data is read in Close, when `bytes` is long gone, hence the copy. The last argument
    // gives it to the source, so std::free is right only when this call fails.
    zip_source_t* src = zip_source_buffer(za_, copy, bytes.size(), 1);
    if (!src) {
        std::free(copy);
        Fail("Não foi possível incluir " + Quoted(name) + " no arquivo compactado");
    }
    zip_int64_t index = zip_file_add(za_, name.c_str(), src, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // Frees the copy as well, since the source owns it by now.
        zip_source_free(src);
        Fail("Não foi possível incluir " + Quoted(name) + " no arquivo compactado");
    }
    SetDeflate(index, name);
}

void ZipArchive::Close() {
    if (!za_) return;
    // Counted first, because a successful zip_close frees the handle.
    bool empty = zip_get_num_entries(za_, 0) == 0;
    if (zip_close(za_) != 0) {
        // A failed zip_close leaves the handle open. The code is fetched before the discard, which
        // frees the error with it.
        int code = zip_error_code_zip(zip_get_error(za_));
        zip_discard(za_);
        za_ = nullptr;
        throw ZipError("Não foi possível gravar o arquivo compactado " + Quoted(path_.string()) + ": " +
                       Reason(code) + ".");
    }
    za_ = nullptr;
    // libzip writes no file at all for an archive without entries.
    if (empty && create_) {
        // The bare end record makes a valid archive without entries. create_ keeps an empty
        // archive that was only opened for reading from being rewritten.
        ReplacingFile out(path_);
        out.Write(kEmptyArchive);
        out.Commit();
    }
}

// ---- whole-archive operations ----

namespace {

// The entry's path below the unpack folder, or empty when it would leave it.
// Backslashes count as separators: archives made on Windows may use them.
std::optional<fs::path> SafeRelativePath(const std::string& name) {
    // "a\b/./c.txt" gives a/b/c.txt. "a/../b" is refused, although it would stay inside the
    // folder.
    std::string n = name;
    for (auto& c : n)
        if (c == '\\') c = '/';
    // Backslashes are converted by now, so names that start with one are refused here too.
    if (n.empty() || n.front() == '/') return std::nullopt;
    fs::path rel;
    size_t start = 0;
    bool first = true;
    // The loop also runs with start at the very end: "dir/" yields "dir" and then an empty part,
    // which is skipped.
    while (start <= n.size()) {
        auto end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        std::string part = n.substr(start, end - start);
        start = end + 1;
        if (first && part.size() >= 2 && part[1] == ':') return std::nullopt;  // "C:" drive
        first = false;
        if (part == "..") return std::nullopt;
        if (part.empty() || part == ".") continue;
        rel /= part;
    }
    // A name such as "./" leaves this empty but present: it means the unpack folder itself, while
    // nullopt means refused.
    return rel;
}

// Every entry's place below `folder` (empty for one that names the folder
// itself), refused whole when a name leaves the folder, two entries would be
// the same file, or a file stands where a folder must go, in the archive or
// already in the folder.
std::vector<fs::path> Targets(const fs::path& archive, const std::vector<ZipEntry>& entries, const fs::path& folder) {
    const auto refuse = [&](const std::string& why) {
        throw ZipError("O arquivo compactado " + Quoted(archive.string()) + " " + why);
    };
    std::vector<fs::path> targets;
    // `folders` holds the folders named by entries and also every folder above an entry, whether
    // listed in the archive or not.
    std::set<fs::path> files, folders;
    for (const auto& e : entries) {
        auto rel = SafeRelativePath(e.name);
        if (!rel) refuse("contém um caminho inválido: " + Quoted(e.name) + ".");
        // One target for each entry, in the same order, as UnzipAll uses one index for both lists.
        targets.push_back(rel->empty() ? fs::path() : folder / *rel);
        if (rel->empty()) continue;
        // A closing backslash marks a folder as a slash does, in keeping with SafeRelativePath.
        // back() has a character to read, since an empty name was refused above.
        const bool isFolder = e.IsFolder() || e.name.back() == '\\';
        // Climbing stops at the first folder already known, whose parents were entered with it:
        // after a/b/c.txt, the entry a/b/d.txt stops at a/b.
        for (fs::path up = isFolder ? *rel : rel->parent_path(); !up.empty(); up = up.parent_path())
            if (!folders.insert(up).second) break;
        if (!isFolder && !files.insert(*rel).second)
            refuse("está danificado: entrada duplicada " + Quoted(e.name) + ".");
    }
    // Done after all the names are gathered, so "a" as a file clashes with "a/b" whichever comes
    // first.
    for (const auto& f : files)
        if (folders.count(f)) refuse("contém " + Quoted(f.generic_string()) + " como arquivo e como pasta.");
    // The same clash is then looked for on disk. A folder already there is accepted, and so is a
    // file where a file is to go.
    std::error_code ec;
    for (const auto& d : folders)
        if (fs::exists(folder / d, ec) && !fs::is_directory(folder / d, ec))
            refuse("traz a pasta " + Quoted(d.generic_string()) + ", mas já existe um arquivo com esse nome em " +
                   Quoted(folder.string()) + ".");
    for (const auto& f : files)
        if (fs::is_directory(folder / f, ec))
            refuse("traz o arquivo " + Quoted(f.generic_string()) + ", mas já existe uma pasta com esse nome em " +
                   Quoted(folder.string()) + ".");
    return targets;
}

}  // namespace

void UnzipAll(const fs::path& archive, const fs::path& folder, const UnpackLimits& limits) {
    std::vector<ZipEntry> entries;
    std::vector<fs::path> targets;
    {
        // Everything is checked, and every entry read through within the
        // limits, before the first file is written.
        ZipArchive check(archive, ZipArchive::Mode::Read, limits);
        entries = check.Entries();
        targets = Targets(archive, entries, folder);
        std::uint64_t declared = 0;
        // Stays at the largest value instead of wrapping, so huge declared sizes cannot add up to
        // a small sum that passes the test below.
        for (const auto& e : entries) declared = e.size > ~0ull - declared ? ~0ull : declared + e.size;
        if (declared > limits.bytes)
            throw ZipError("Erro ao ler o arquivo compactado " + Quoted(archive.string()) + ": " +
                           UnpackLimitText(limits.bytes));
        for (size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].IsFolder()) check.ReadTo(i, [](const char*, std::size_t) {});
    }
    ZipArchive za(archive, ZipArchive::Mode::Read);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // What counts is that a folder stands there now, made by this call or before it, so the error
    // code is not looked at.
    if (!fs::is_directory(folder))
        throw ZipError("Não foi possível criar a pasta " + Quoted(folder.string()) + ".");
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& target = targets[i];
        // The entry names the unpack folder itself, which exists by now.
        if (target.empty()) continue;
        bool isFolder = entries[i].IsFolder() || entries[i].name.back() == '\\';
        // An archive need not list its folders, so a file's parent is made too. The reference
        // keeps the temporary path of the conditional alive.
        const auto& dir = isFolder ? target : target.parent_path();
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir)) throw ZipError("Não foi possível criar a pasta " + Quoted(dir.string()) + ".");
        if (isFolder) continue;
        ReplacingFile out(target);
        za.ReadTo(i, [&](const char* data, std::size_t n) { out.Write(std::string_view(data, n)); });
        if (entries[i].permissions) out.SetPermissions(*entries[i].permissions);
        // Reached only when the entry was read to its end and its permissions were set. Files
        // committed for earlier entries stay when a later one fails.
        out.Commit();
    }
}

void ZipFiles(const fs::path& archive, const std::vector<fs::path>& files, const std::vector<std::string>& names) {
    // Without names, each file is stored under its own file name, without its folder. Two files of
    // the same name then fail in AddFile, because libzip refuses a repeated name unless told to
    // overwrite.
    if (!names.empty() && names.size() != files.size())
        throw ZipError("Arquivo compactado " + Quoted(archive.string()) +
                       ": a quantidade de nomes não corresponde à de arquivos.");
    ReplacingFile out(archive);
    {
        ZipArchive za(out.TempPath(), ZipArchive::Mode::Create);
        for (size_t i = 0; i < files.size(); ++i)
            za.AddFile(files[i], names.empty() ? files[i].filename().string() : names[i]);
        // Needed before the block ends, as the destructor would discard the entries, and before
        // Commit, as this is where libzip writes the file.
        za.Close();
    }
    out.Commit();
}

std::vector<ZipEntry> ListEntries(const fs::path& archive) {
    return ZipArchive(archive, ZipArchive::Mode::Read).Entries();
}

std::string ReadEntry(const fs::path& archive, const std::string& name, const UnpackLimits& limits) {
    return ZipArchive(archive, ZipArchive::Mode::Read, limits).Read(name);
}

void VerifyArchive(const fs::path& archive, const UnpackLimits& limits) {
    // One object for all entries, so the byte limit holds for their sum. Reading with a callback
    // that ignores the data still makes libzip unpack each entry and check its CRC; returning
    // without an exception is the good result.
    ZipArchive za(archive, ZipArchive::Mode::Read, limits);
    auto entries = za.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].IsFolder()) za.ReadTo(i, [](const char*, std::size_t) {});
}

}  // namespace qk
