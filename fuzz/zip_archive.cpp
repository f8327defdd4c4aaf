// A downloaded archive: listed, verified and unpacked within a table's limit.
// A refused archive leaves nothing in the destination folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/FuzzInput.h"
#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path work = fs::temp_directory_path() / ("qk-fuzz-zip-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path archive = work / "in.zip";
    const fs::path out = work / "out";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const qk::UnpackLimits limits{64ull << 20, 100};
    qk::fuzz::Refusing([&] { qk::ListEntries(archive); });
    qk::fuzz::Refusing([&] { qk::VerifyArchive(archive, limits); });
    try {
        qk::UnzipAll(archive, out, limits);
    } catch (const qk::ZipError&) {
        qk::fuzz::Require(!fs::exists(out), "a refused archive writes nothing");
    }
    fs::remove_all(out);
    return 0;
}
