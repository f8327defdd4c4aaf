#pragma once
// Compressed byte texts in memory: the documents the fiscal authorities
// return compressed, told apart by their first bytes.

#include <string>
#include <string_view>

namespace qk {

// The bytes of a gzip member, a zlib stream or a zip archive (its first
// entry), unpacked. Raises ZipError for a text that is none of them or is
// damaged.
std::string InflateBytes(std::string_view bytes);

// `bytes` as one gzip member.
std::string GzipBytes(std::string_view bytes);

}  // namespace qk
