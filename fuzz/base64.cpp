// Base64 texts: what decodes encodes back to a text that decodes the same.
#include "fuzz/FuzzInput.h"
#include "platform/text/Binary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    qk::fuzz::Require(qk::DecodeBase64(qk::EncodeBase64(text)) == text, "bytes round trip");
    std::string bytes;
    bool decoded = false;
    qk::fuzz::Refusing([&] {
        bytes = qk::DecodeBase64(text);
        decoded = true;
    });
    if (decoded) qk::fuzz::Require(qk::DecodeBase64(qk::EncodeBase64(bytes)) == bytes, "decoded bytes round trip");
    return 0;
}
