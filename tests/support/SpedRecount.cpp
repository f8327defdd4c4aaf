#include "support/SpedRecount.h"

#include <fstream>
#include <map>
#include <sstream>

namespace qk::test {

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 1;
    while (from < line.size()) {
        const std::size_t bar = line.find('|', from);
        if (bar == std::string::npos) break;
        fields.push_back(line.substr(from, bar - from));
        from = bar + 1;
    }
    return fields;
}

}  // namespace

std::vector<std::string> SpedLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::string bytes = Bytes(file);
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(from));
            break;
        }
        lines.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

std::vector<std::string> SpedRecount(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    const std::string bytes = Bytes(file);
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) problems.push_back("não termina em CR LF");
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            problems.push_back("LF sem CR na posição " + std::to_string(i));
            break;
        }
    const std::vector<std::string> lines = SpedLines(file);
    std::map<std::string, int> perCode;
    std::map<char, int> perBlock;
    std::map<std::string, int> claimed9900;
    char block = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::string where = "linha " + std::to_string(n + 1) + " (" + line.substr(0, 12) + ")";
        if (line.size() < 6 || line.front() != '|' || line.back() != '|') {
            problems.push_back(where + ": sem \"|\" no início e no fim");
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        const std::string& code = f[0];
        if (code.size() != 4) {
            problems.push_back(where + ": código de registro inválido");
            continue;
        }
        ++perCode[code];
        const char b = code[0];
        if (code != "0000" && b != block) {
            if (code.substr(1) != "001") problems.push_back(where + ": bloco " + std::string(1, b) + " não começa por X001");
            block = b;
        }
        ++perBlock[b];
        if (code.substr(1) == "990" && b != '9') {
            const int claimed = f.size() > 1 ? std::stoi(f[1]) : -1;
            if (claimed != perBlock[b])
                problems.push_back(where + ": " + code + " diz " + std::to_string(claimed) + " linhas, o bloco tem " +
                                   std::to_string(perBlock[b]));
        }
        if (code == "9900" && f.size() > 2) claimed9900[f[1]] = std::stoi(f[2]);
        if (code == "9990") {
            const int claimed = f.size() > 1 ? std::stoi(f[1]) : -1;
            if (claimed != perBlock['9'] + 1)  // and the 9999 that follows
                problems.push_back(where + ": 9990 diz " + std::to_string(claimed) + ", o bloco 9 tem " +
                                   std::to_string(perBlock['9'] + 1));
        }
        if (code == "9999") {
            const int claimed = f.size() > 1 ? std::stoi(f[1]) : -1;
            if (n + 1 != lines.size()) problems.push_back(where + ": 9999 não é a última linha");
            if (claimed != static_cast<int>(lines.size()))
                problems.push_back(where + ": 9999 diz " + std::to_string(claimed) + ", o arquivo tem " +
                                   std::to_string(lines.size()));
        }
    }
    if (lines.empty() || lines.back().rfind("|9999|", 0) != 0) problems.push_back("a última linha não é 9999");
    for (const auto& [code, count] : perCode) {
        const auto claim = claimed9900.find(code);
        if (claim == claimed9900.end())
            problems.push_back("sem 9900 para " + code);
        else if (claim->second != count)
            problems.push_back("9900 de " + code + " diz " + std::to_string(claim->second) + ", o arquivo tem " +
                               std::to_string(count));
    }
    for (const auto& [code, count] : claimed9900)
        if (!perCode.count(code) && count != 0) problems.push_back("9900 de " + code + " sem linha no arquivo");
    return problems;
}

}  // namespace qk::test
