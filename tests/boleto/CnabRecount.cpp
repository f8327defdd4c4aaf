#include "CnabRecount.h"

#include <fstream>
#include <iterator>

namespace qk::test {

namespace {
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
} // namespace

std::vector<std::string> CnabRecords(const std::filesystem::path& file) {
    const std::string bytes = ReadAll(file);
    std::vector<std::string> out;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::vector<std::string> Cnab400Recount(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    const std::string bytes = ReadAll(file);
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") problems.push_back("no CR LF at the end");
    if (bytes.size() % 402 != 0) problems.push_back("size " + std::to_string(bytes.size()) + " is not n x 402");
    const auto recs = CnabRecords(file);
    for (size_t i = 0; i < recs.size(); ++i) {
        const std::string& r = recs[i];
        const std::string n = std::to_string(i + 1);
        if (r.size() != 400) {
            problems.push_back("record " + n + " has " + std::to_string(r.size()) + " bytes");
            continue;
        }
        if (r.find('\n') != std::string::npos || r.find('\r') != std::string::npos)
            problems.push_back("record " + n + " holds a line break");
        std::string seq = std::to_string(i + 1);
        seq = std::string(6 - seq.size(), '0') + seq;
        if (r.substr(394, 6) != seq) problems.push_back("record " + n + " numbered " + r.substr(394, 6));
    }
    if (recs.empty() || recs.front().substr(0, 1) != "0") problems.push_back("no header first");
    if (recs.empty() || recs.back().substr(0, 1) != "9") problems.push_back("no trailer last");
    return problems;
}

std::string At(const std::string& record, int from, int to) {
    if (from < 1 || to > static_cast<int>(record.size()) || to < from) return "<out of range>";
    return record.substr(from - 1, to - from + 1);
}

} // namespace qk::test
