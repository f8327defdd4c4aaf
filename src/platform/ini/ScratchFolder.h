#pragma once
#include <filesystem>
#include <string>

namespace qk {

// A new folder of its own, readable by its owner only, removed with
// everything in it when the object goes: where outside bytes are unpacked
// and checked before anything of them moves where the program trusts it.
class ScratchFolder {
public:
    // A fresh name `prefix` + six characters under `parent` (the system's
    // temporary folder when empty); FileError when it cannot be made.
    explicit ScratchFolder(const std::filesystem::path& parent = {}, const std::string& prefix = "qk-");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace qk
