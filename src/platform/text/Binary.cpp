/*
 * Converts byte strings to and from Base64 and hexadecimal, and combines text with a repeating
 * key. The functions keep no state between calls. Malformed input is reported differently:
 * DecodeBase64 throws, while TryHexToBytes returns false.
 */
#include "platform/text/Binary.h"

#include <stdexcept>

namespace qk {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns -1 for a character outside the alphabet, padding included, so DecodeBase64 handles "="
// and blanks before calling it.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Packs up to three bytes into 24 bits and cuts them into four 6-bit indexes. A short last group
// is padded: "Ma" gives "TWE=".
std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned block = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) block |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) block |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(block >> 18) & 63];
        out += kAlphabet[(block >> 12) & 63];
        out += n > 1 ? kAlphabet[(block >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[block & 63] : '=';
    }
    return out;
}

std::string DecodeBase64(std::string_view text) {
    std::string out;
    unsigned block = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
        const int v = Base64Value(c);
        if (v < 0) throw std::invalid_argument("Texto Base64 inválido");
        // Old bits may shift out of the top harmlessly, since only the lowest unread bits are
        // used. "TWE=" collects 18 bits, yielding two bytes and dropping the last two bits.
        block = (block << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((block >> bits) & 0xFF);
        }
    }
    return out;
}

std::string BytesToHex(std::string_view bytes, bool lowerCase) {
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool TryHexToBytes(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    // Assigned only once all pairs are valid, so a failure midway leaves the caller's value alone.
    out = std::move(bytes);
    return true;
}

std::string ScrambleText(std::string_view text, std::string_view key) {
    std::string out(text);
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i) {
        const char k = key[i % key.size()];
        // XOR of equal bytes would give zero, so such a byte is kept: under key "A", "A" stays "A"
        // and "B" becomes 0x03.
        if (out[i] != k) out[i] = static_cast<char>(out[i] ^ k);
    }
    return out;
}

}  // namespace qk
