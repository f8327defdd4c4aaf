// A municipal service invoice's XML as the block-A import reads it.
#include "fuzz/FuzzInput.h"
#include "sped/screens/BlocoAServicos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qk::fuzz::Refusing([&] { qk::sped::screens::ReadServiceInvoice(qk::fuzz::Text(data, size), "nota.xml"); });
    return 0;
}
