#pragma once
// The names of the files a service saved, sorted.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace qk::test {

inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qk::test
