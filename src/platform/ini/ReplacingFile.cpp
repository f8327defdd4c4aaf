#include "platform/ini/ReplacingFile.h"

#include "platform/text/Format.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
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

// ".<name>.<pid>-<salt>-<n>.tmp": the target's name leads, so that the next
// write of the same target finds what a killed one left.
std::string TempPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

fs::path SiblingTempName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    auto name = TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" +
                std::to_string(counter++) + ".tmp";
    return target.parent_path() / name;
}

// The tail SiblingTempName gives, and no other name: "<digits>-<digits>-<digits>.tmp".
bool IsTempTail(std::string_view tail) {
    constexpr std::string_view ext = ".tmp";
    if (tail.size() <= ext.size() || tail.substr(tail.size() - ext.size()) != ext) return false;
    tail.remove_suffix(ext.size());
    int groups = 0;
    bool digit = false;
    for (char c : tail) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '-' && digit) {
            ++groups;
            digit = false;
        } else {
            return false;
        }
    }
    return digit && groups == 2;
}

// Removes the temporaries of the target that no live writer holds locked.
void RemoveLeftovers(const fs::path& target) {
    const std::string prefix = TempPrefix(target);
    std::error_code ec;
    fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!IsTempTail(std::string_view(name).substr(prefix.size()))) continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
        ::close(fd);
    }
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
    RemoveLeftovers(target_);
    temp_ = SiblingTempName(target_);
    // created and locked at once: a library that writes by the path writes into it; where it
    // cannot be created (no folder), the write that follows fails as it would have
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

ReplacingFile::ReplacingFile(fs::path target, fs::path temp)
    : target_(ResolveTarget(std::move(target))), temp_(std::move(temp)) {}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        std::error_code ec;
        fs::remove(temp_, ec);
    }
    CloseQuietly();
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
    ownBytes_ = true;
    synced_ = false;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail();
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void ReplacingFile::Sync() {
    if (synced_) return;
    if (fd_ < 0) {
        // Written by someone else, or nothing written at all (an empty file).
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) Fail();
    }
    // a library may have put a file of its own under the temporary name
    int fd = fd_;
    int other = -1;
    if (!ownBytes_) {
        other = ::open(temp_.c_str(), O_WRONLY | O_CLOEXEC);
        if (other < 0) Fail();
        fd = other;
    }
    std::error_code ec;
    auto mode = perms_;
    if (!mode) {
        auto st = fs::status(target_, ec);
        if (!ec && fs::exists(st)) mode = st.permissions();
    }
    const bool ok = (!mode || ::fchmod(fd, static_cast<mode_t>(*mode) & 07777) == 0) && ::fsync(fd) == 0;
    if (other >= 0 && ::close(other) != 0) Fail();
    if (!ok) Fail();
    synced_ = true;
}

void ReplacingFile::Place(bool replace) {
    Sync();
    // the lock is held until the file has its name: no other write takes it for a leftover
    if (replace) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail();
    } else if (::link(temp_.c_str(), target_.c_str()) == 0) {
        ::unlink(temp_.c_str());
    } else if (errno == EEXIST) {
        throw FileError("O arquivo \"" + target_.string() + "\" já existe e não será substituído.");
    } else {
        // a file system without links: the check and the rename are two steps
        std::error_code ec;
        if (fs::exists(target_, ec))
            throw FileError("O arquivo \"" + target_.string() + "\" já existe e não será substituído.");
        if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail();
    }
    committed_ = true;
    CloseQuietly();  // the bytes were synced before the rename
    SyncFolder(target_.parent_path());
}

void ReplacingFile::Commit() { Place(true); }

void ReplacingFile::CommitNew() { Place(false); }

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
