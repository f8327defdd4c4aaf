/*
 * Provides scratch folders, a minimal program folder, the paths of installed files and whole-file
 * reading and writing. The base locations come from environment variables, and both the schema
 * paths and ProgramFolder start from ProgramDir. Errors are raised as exceptions, except while a
 * scratch folder is being removed.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qk::test {

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto name = "qk52-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
        auto p = fs::temp_directory_path() / name;
        // An existing folder gives false rather than an error, so a taken name leads to another
        // try and the folder kept is one created here. Other errors throw at once.
        if (fs::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

static fs::path EnvPath(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty text counts as unset.
    return fs::path(v && *v ? v : fallback);
}

fs::path SourceDir() { return EnvPath("QK_SOURCE_DIR", "."); }
fs::path ProgramDir() { return EnvPath("QK_PROGRAM_DIR", "."); }

ProgramFolder::ProgramFolder(bool withTemplate) {
    fs::copy_file(ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
    if (withTemplate) fs::copy_file(ProgramDir() / "BD_VAZIO.ZIP", dir / "BD_VAZIO.ZIP");
}

fs::path SchemaDir(std::string_view package) {
    const fs::path installed = ProgramDir() / "Schemas";
    if (package == "nfe") return installed / "NFe";
    if (package == "nfe-cancel") return installed / "NFeCancelamento";
    if (package == "mdfe") return installed / "MDFe";
    throw std::invalid_argument("unknown schema package " + std::string(package));
}

fs::path SchemaFile(std::string_view packageAndFile) {
    // Splits at the first slash: "nfe/a.xsd" becomes package "nfe" and file "a.xsd". Whether the
    // file exists is not checked.
    const auto slash = packageAndFile.find('/');
    if (slash == std::string_view::npos) throw std::invalid_argument("schema without package: " + std::string(packageAndFile));
    return SchemaDir(packageAndFile.substr(0, slash)) / std::string(packageAndFile.substr(slash + 1));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + p.string());
    out << content;
}

}  // namespace qk::test
