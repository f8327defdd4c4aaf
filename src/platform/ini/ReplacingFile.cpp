#include "platform/ini/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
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

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("Não foi possível ler o arquivo \"" + path.string() + "\".");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw FileError("Não foi possível ler o arquivo \"" + path.string() + "\".");
    return ss.str();
}

}  // namespace qk
