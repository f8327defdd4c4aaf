#pragma once
// A text of exactly n characters that starts with its tag and whose tail
// tells where a cut fell: "TAG 12 34 56 ... 5".

#include <string>

namespace qk::test {

inline std::string WideText(const std::string& tag, size_t n) {
    std::string s = tag;
    for (int k = 1; s.size() < n; ++k) s += (k % 2 ? " " : "") + std::to_string(k % 10);
    s.resize(n);
    if (s.back() == ' ') s.back() = 'Z';
    return s;
}

}  // namespace qk::test
