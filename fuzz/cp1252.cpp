// Texts in the Windows code page and in UTF-8, both ways.
#include "fuzz/FuzzInput.h"
#include "platform/text/Encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    qk::fuzz::Require(qk::IsValidUtf8(qk::Cp1252ToUtf8(text)), "the code page gives valid UTF-8");
    qk::fuzz::Refusing([&] { qk::Utf8ToCp1252(text); });
    return 0;
}
