#pragma once

#include <string>
#include <string_view>

namespace qk {

// Windows-1252 (the code page of older files and of the fiscal runtime's own messages)
// to and from the program's UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value,
// so that any byte sequence survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a byte in the code page, and bytes that are not valid UTF-8,
// become "?".
std::string Utf8ToCp1252(std::string_view text);
bool IsValidUtf8(std::string_view text);

// ISO-8859-1, for files whose layout admits nothing else. Typographic quotes
// and dashes become the plain ones and the euro sign "EUR"; `bad` receives the
// byte offset of the first other character outside the set (or of invalid
// UTF-8), npos when there is none, and such characters are left out.
std::string Utf8ToLatin1(std::string_view text, std::size_t& bad);

} // namespace qk
