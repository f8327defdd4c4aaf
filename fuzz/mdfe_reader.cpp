// A transport manifest as imported.
#include "dfe/mdfe/MDFeR.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Manifest and reader are built anew each run, so fields read from one input do not mix with
    // the next.
    qk::mdfe::TMDFe manifest;
    qk::mdfe::TMDFeR reader(manifest);
    reader.Leitor.setArquivo(qk::fuzz::Text(data, size));
    qk::fuzz::Refusing([&] { reader.ReadXml(); });
    return 0;
}
