#pragma once
// Compressed byte texts in memory: the documents the fiscal authorities
// return compressed, told apart by their first bytes.

#include <functional>
#include <string>
#include <string_view>

#include "platform/zip/Zip.h"

namespace qk {

// The bytes of gzip members, a zlib stream or a zip archive (its first
// entry), unpacked within `limits`. Raises ZipError for a text that is none of
// them, is damaged, is followed by anything else or unpacks past the limits;
// unpacking stops there.
std::string InflateBytes(std::string_view bytes, const UnpackLimits& limits = kFiscalDocumentLimits);
// The same, handing the bytes out piece by piece as they are unpacked.
void InflateTo(std::string_view bytes, const UnpackLimits& limits, const std::function<void(std::string_view)>& sink);

// `bytes` as one gzip member.
std::string GzipBytes(std::string_view bytes);

}  // namespace qk
