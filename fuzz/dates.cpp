// Date and date-time texts as the documents and answers carry them.
#include "fuzz/FuzzInput.h"
#include "platform/text/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    qk::DateTime date;
    qk::TryParseDate(text, date);
    int offset = 0;
    qk::TryParseIsoDateTime(text, date, &offset);
    return 0;
}
