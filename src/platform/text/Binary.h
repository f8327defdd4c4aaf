#pragma once
// Byte texts written as printable text: Base64, hexadecimal, and the keyed
// byte scrambling of stored secrets.

#include <string>
#include <string_view>

namespace qk {

// Standard alphabet with "=" padding, no line breaks.
std::string EncodeBase64(std::string_view bytes);
// Ignores blanks and line breaks; stops at the first "=". Raises
// std::invalid_argument for any other character outside the alphabet.
std::string DecodeBase64(std::string_view text);

// Two hexadecimal digits per byte, upper case unless asked otherwise.
std::string BytesToHex(std::string_view bytes, bool lowerCase = false);
// False (and `out` untouched) unless the text is an even count of hex digits.
bool TryHexToBytes(std::string_view hex, std::string& out);

// Each byte combined with the key byte of its position (the key repeated):
// XOR, except that a byte equal to its key byte stays. The same call turns a
// scrambled text back. An empty text or key gives the text unchanged.
std::string ScrambleText(std::string_view text, std::string_view key);

}  // namespace qk
