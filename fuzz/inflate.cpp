// Compressed bytes of a fiscal document: gzip members, zlib or a zip archive.
#include "fuzz/FuzzInput.h"
#include "platform/zip/Inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = qk::fuzz::Text(data, size);
    std::string out;
    qk::fuzz::Refusing([&] { out = qk::InflateBytes(bytes); });
    qk::fuzz::Require(out.size() <= qk::kFiscalDocumentLimits.bytes, "no more than the limit is unpacked");
    if (!out.empty()) qk::fuzz::Require(qk::InflateBytes(qk::GzipBytes(out)) == out, "packing round trip");
    return 0;
}
