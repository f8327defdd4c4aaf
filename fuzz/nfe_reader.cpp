// An NF-e or NFC-e as imported or received.
#include "dfe/nfe/NFeR.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qk::TNFe nfe;
    qk::TNFeR reader(nfe);
    reader.Leitor.setArquivo(qk::fuzz::Text(data, size));
    qk::fuzz::Refusing([&] { reader.ReadXml(); });
    return 0;
}
