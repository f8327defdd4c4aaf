/*
 * Makes a uniquely named temporary folder when constructed and deletes its whole tree when
 * destroyed.
 */
#include "platform/ini/ScratchFolder.h"

#include <cstdlib>

#include "platform/file/ReplacingFile.h"

namespace fs = std::filesystem;

namespace qk {

ScratchFolder::ScratchFolder(const fs::path& parent, const std::string& prefix) {
    std::error_code ec;
    const fs::path folder = parent.empty() ? fs::temp_directory_path(ec) : parent;
    std::string pattern = (folder / (prefix + "XXXXXX")).string();
    // mkdtemp makes it 0700
    if (ec || !::mkdtemp(pattern.data())) throw FileError("Não foi possível criar a pasta temporária: " + pattern);
    // mkdtemp has overwritten the six X's in pattern, so it now holds the real name.
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace qk
