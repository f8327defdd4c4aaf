// A SOAP answer: the answer message cut out of its envelope.
#include "dfe/runtime/SoapBody.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    const std::string content = qk::ExtractElementContent(text, {"nfeResultMsg", "Body"});
    qk::fuzz::Require(text.find(content) != std::string::npos, "the content is a part of the answer");
    return 0;
}
