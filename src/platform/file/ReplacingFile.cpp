#include "platform/file/ReplacingFile.h"

#include "platform/text/Format.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unordered_set>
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

// ".<name>.<n>.tmp": the target's name leads, so that the next write of the
// same target finds what a killed one left without reading the folder; n is
// the first slot no live write of that target holds.
std::string TempPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

fs::path SlotName(const fs::path& target, unsigned slot) {
    return target.parent_path() / (TempPrefix(target) + std::to_string(slot) + ".tmp");
}

constexpr unsigned kSlots = 1000;

bool Digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A temporary of any target: ".<name>.<n>.tmp", or ".<name>.<pid>-<salt>-<n>.tmp"
// as earlier versions named them.
bool IsTempName(std::string_view name) {
    constexpr std::string_view ext = ".tmp";
    if (name.size() < 2 || name[0] != '.' || name.size() <= ext.size() ||
        name.substr(name.size() - ext.size()) != ext)
        return false;
    name.remove_suffix(ext.size());
    const size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) return false;
    std::string_view tail = name.substr(dot + 1);
    if (Digits(tail)) return true;
    int groups = 0;
    for (size_t from = 0;; ++groups) {
        const size_t dash = tail.find('-', from);
        if (!Digits(tail.substr(from, dash == std::string_view::npos ? dash : dash - from))) return false;
        if (dash == std::string_view::npos) break;
        from = dash + 1;
    }
    return groups == 2;
}

bool SameFile(int fd, const fs::path& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes the temporary when no live write holds it. True when the name is
// free afterwards. A write unlinks or renames its temporary only under its
// lock, so the file locked here and still under that name is a dead write's.
bool RemoveIfLeftover(const fs::path& temp) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT;
    bool freed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, temp)) freed = ::unlink(temp.c_str()) == 0;
    ::close(fd);
    return freed;
}

// The first write of this run into the folder removes the temporaries of
// every target there that no live write holds: a killed write's of a target
// never written again goes then, and no later write pays for reading the folder.
void SweepOnce(const fs::path& folder) {
    static std::mutex guard;
    static std::unordered_set<std::string> swept;
    std::error_code ec;
    fs::path key = fs::absolute(folder, ec);
    const std::string name = (ec ? folder : key).lexically_normal().string();
    std::lock_guard lock(guard);
    if (swept.count(name)) return;
    fs::directory_iterator it(folder, ec);
    if (ec) return;  // not there yet: its first write once it is
    swept.insert(name);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (IsTempName(it->path().filename().string())) RemoveIfLeftover(it->path());
}

// A new file under `name`, locked before any other process can see it: made
// nameless, locked, then linked to its name. EEXIST when the name is taken.
int CreateLockedAs(const fs::path& name, mode_t mode) {
#ifdef O_TMPFILE
    const fs::path folder = name.parent_path().empty() ? fs::path(".") : name.parent_path();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
        if (errno != EEXIST && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return fd;
        const int e = errno;
        ::close(fd);
        errno = e;
        // without /proc nor the right to link a descriptor the file is made by its name below
        if (e == EEXIST) return -1;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
#endif
    // a file system without nameless files: made, then locked; one that another
    // write took for a dead write's in that instant is made again
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) return -1;
        ::flock(fd, LOCK_EX);
        if (SameFile(fd, name)) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// The target's first free slot, created and locked; a dead write's temporary
// in a slot is removed and the slot taken. -1 where nothing can be created.
int CreateTemp(const fs::path& target, fs::path& temp, mode_t mode) {
    for (unsigned slot = 0; slot < kSlots; ++slot) {
        temp = SlotName(target, slot);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int fd = CreateLockedAs(temp, mode);
            if (fd >= 0) return fd;
            if (errno != EEXIST) return -1;
            if (!RemoveIfLeftover(temp)) break;  // a live write's: the next slot
        }
    }
    return -1;
}

// The temporary is born no wider than the file it will be (the one it
// replaces, or the mode asked for), so that bytes written before it takes its
// mode are never open to more readers than the file's; its owner can always
// write it.
unsigned CreateMode(const fs::path& target, std::optional<fs::perms> mode) {
    std::error_code ec;
    if (!mode) {
        const auto st = fs::status(target, ec);
        if (!ec && fs::exists(st)) mode = st.permissions();
    }
    return mode ? (static_cast<unsigned>(*mode) & 0777) | 0600 : 0666;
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

ReplacingFile::ReplacingFile(fs::path target) : target_(ResolveTarget(std::move(target))), slot_(true) {
    createMode_ = CreateMode(target_, std::nullopt);
    Begin();
}

ReplacingFile::ReplacingFile(fs::path target, fs::perms mode)
    : target_(ResolveTarget(std::move(target))), perms_(mode), slot_(true) {
    createMode_ = CreateMode(target_, mode);
    Begin();
}

ReplacingFile::ReplacingFile(fs::path target, fs::path temp)
    : target_(ResolveTarget(std::move(target))), temp_(std::move(temp)) {
    createMode_ = CreateMode(target_, std::nullopt);
}

void ReplacingFile::Begin() {
    const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    SweepOnce(folder);
    // a library that writes by the path writes into it; where it cannot be
    // created (no folder), the write that follows fails as it would have
    fd_ = CreateTemp(target_, temp_, createMode_);
}

ReplacingFile::~ReplacingFile() {
    // a slot this write never took is another's
    if (!committed_ && (!slot_ || fd_ >= 0)) {
        std::error_code ec;
        fs::remove(temp_, ec);
    }
    CloseQuietly();
}

void ReplacingFile::Fail() const { throw FileError(WriteFailure(target_)); }

void ReplacingFile::Open() {
    fd_ = slot_ ? CreateTemp(target_, temp_, createMode_)
                : ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, createMode_);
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
        fd_ = slot_ ? CreateTemp(target_, temp_, createMode_)
                    : ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, createMode_);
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
