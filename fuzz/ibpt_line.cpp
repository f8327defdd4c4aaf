// One line of the approximate-tax table file.
#include "app/IbptLine.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = qk::fuzz::Text(data, size);
    // an unclosed quote is refused in Portuguese by the split as well as by the reader
    qk::fuzz::Refusing([&] { qk::app::SplitIbptLine(line); });
    qk::fuzz::Refusing([&] { qk::app::ReadIbptLine(line, 20240101, 2); });
    return 0;
}
