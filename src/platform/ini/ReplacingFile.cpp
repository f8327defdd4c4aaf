#include "platform/ini/ReplacingFile.h"

#include "platform/text/Format.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qk {

namespace {

// Follows a link so that the file it names is replaced, not the link.
fs::path ResolveTarget(fs::path target) {
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        auto real = fs::weakly_canonical(target, ec);
        if (!ec) return real;
    }
    return target;
}

fs::path SiblingTempName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    auto name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                std::to_string(salt) + "-" + std::to_string(counter++) + ".tmp";
    return target.parent_path() / name;
}

std::string WriteFailure(const fs::path& p) {
    return "Não foi possível gravar o arquivo \"" + p.string() + "\".";
}

void SyncFolder(const fs::path& folder) {
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

ReplacingFile::ReplacingFile(fs::path target) : target_(ResolveTarget(std::move(target))) {
    temp_ = SiblingTempName(target_);
}

ReplacingFile::ReplacingFile(fs::path target, fs::path temp)
    : target_(ResolveTarget(std::move(target))), temp_(std::move(temp)) {}

ReplacingFile::~ReplacingFile() {
    CloseQuietly();
    if (!committed_) {
        std::error_code ec;
        fs::remove(temp_, ec);
    }
}

void ReplacingFile::Fail() const { throw FileError(WriteFailure(target_)); }

void ReplacingFile::Open() {
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail();
}

void ReplacingFile::CloseQuietly() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void ReplacingFile::Write(std::string_view bytes) {
    if (fd_ < 0) Open();
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail();
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void ReplacingFile::Commit() {
    if (fd_ < 0) {
        // Written by someone else, or nothing written at all (an empty file).
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) Fail();
    }
    std::error_code ec;
    auto mode = perms_;
    if (!mode) {
        auto st = fs::status(target_, ec);
        if (!ec && fs::exists(st)) mode = st.permissions();
    }
    if (mode && ::fchmod(fd_, static_cast<mode_t>(*mode) & 07777) != 0) Fail();
    if (::fsync(fd_) != 0) Fail();
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) Fail();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail();
    committed_ = true;
    SyncFolder(target_.parent_path());
}

namespace {

std::string ReadFailure(const fs::path& p) { return "Não foi possível ler o arquivo \"" + p.string() + "\"."; }

std::string Bytes(std::uintmax_t n) { return FormatFloat("#,##0", static_cast<double>(n)) + " bytes"; }

[[noreturn]] void TooLarge(const fs::path& p, std::string_view size, std::uintmax_t limit) {
    throw FileError("O arquivo \"" + p.string() + "\" tem " + std::string(size) +
                    ", acima do limite de " + Bytes(limit) + " para este tipo de arquivo.");
}

struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

}  // namespace

std::string ReadWholeFile(const fs::path& path, std::uintmax_t limit) {
    Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) throw FileError(ReadFailure(path));
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) throw FileError(ReadFailure(path));
    const bool regular = S_ISREG(st.st_mode);
    if (regular && static_cast<std::uintmax_t>(st.st_size) > limit)
        TooLarge(path, Bytes(static_cast<std::uintmax_t>(st.st_size)), limit);
    std::string bytes;
    if (regular) bytes.reserve(static_cast<size_t>(st.st_size));
    // A file that grows while read, or a pipe or device with no size, stops
    // one byte past the limit.
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(ReadFailure(path));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit) TooLarge(path, "mais de " + Bytes(limit), limit);
    }
    return bytes;
}

}  // namespace qk
