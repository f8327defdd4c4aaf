#include "app/Funcoes.h"

#include <cctype>

#ifndef QK_SCRAMBLE_KEY
#error "QK_SCRAMBLE_KEY must come from the build"
#endif

namespace Funcoes {

std::string ScrambleText(const std::string& text) {
    static const std::string key = QK_SCRAMBLE_KEY;
    if (text.empty() || key.empty()) return text;
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        char k = key[i % key.size()];
        if (out[i] != k) out[i] = char(out[i] ^ k);
    }
    return out;
}

static bool IsHexText(const std::string& s) {
    if (s.size() % 2 != 0) return false;
    for (unsigned char c : s)
        if (!std::isxdigit(c)) return false;
    return true;
}

std::string ReadScrambledIni(const qk::IniReader& ini, const std::string& section, const std::string& key,
                             const std::string& def) {
    if (!ini.ValueExists(section, key)) return def;
    std::string stored = ini.ReadString(section, key, "");
    if (!IsHexText(stored)) return stored;
    std::string bytes;
    for (size_t i = 0; i < stored.size(); i += 2) bytes += char(std::stoi(stored.substr(i, 2), nullptr, 16));
    return ScrambleText(bytes);
}

void WriteScrambledIni(qk::IniFile& ini, const std::string& section, const std::string& key,
                       const std::string& value) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : ScrambleText(value)) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    ini.WriteString(section, key, hex);
}

}  // namespace Funcoes
