#pragma once
#include <filesystem>
#include <string_view>
#include <string>

namespace qk::test {

// A fresh folder under the system temp dir, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as a text ending in "/", as the program's base path is held.
    std::string str() const { return path_.string() + "/"; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Paths the build hands to the tests through the environment.
std::filesystem::path SourceDir();
std::filesystem::path ProgramDir();
// An official schema package as the build installs it beside the program:
// "nfe", "nfe-cancel" or "mdfe".
std::filesystem::path SchemaDir(std::string_view package);
// A file of an installed package, named "package/file.xsd".
std::filesystem::path SchemaFile(std::string_view packageAndFile);

// A program folder holding what the build places beside the executable:
// the installation file and, unless told not to, the empty database's archive.
struct ProgramFolder {
    TempDir dir;
    explicit ProgramFolder(bool withTemplate = true);
    std::string Exe() const { return (dir / "qk52").string(); }
};

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& content);

}  // namespace qk::test
