// An answer of the serial scale, read into a weight.
#include "fuzz/FuzzInput.h"
#include "platform/scale/Scale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qk::fuzz::Refusing([&] { qk::scale::TQkBAL::InterpretarResposta(qk::fuzz::Text(data, size)); });
    return 0;
}
