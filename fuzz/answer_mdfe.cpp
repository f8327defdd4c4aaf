// The MDF-e answers of the authority, each read by its reader.
#include "dfe/mdfe/RetMDFe.h"
#include "dfe/runtime/RetConsReciDFe.h"
#include "dfe/runtime/RetConsStatServ.h"
#include "fuzz/FuzzInput.h"

namespace {
template <class Reader>
void Read(Reader&& reader, const std::string& text) {
    // ReadXml takes no argument: it works on what Leitor holds, so the text goes in first.
    reader.Leitor.setArquivo(text);
    // Each reader has its own Refusing, so one refusal does not keep the later readers from the
    // same text.
    qk::fuzz::Refusing([&] { reader.ReadXml(); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Text also records the input that LibraryWords compares messages with.
    const std::string text = qk::fuzz::Text(data, size);
    Read(qk::mdfe::TretEnvMDFe(), text);
    Read(qk::mdfe::TRetEventoMDFe(), text);
    Read(qk::mdfe::TRetConsSitMDFe(), text);
    Read(qk::mdfe::TRetConsMDFeNaoEnc(), text);
    Read(qk::TRetConsStatServ("MDFe"), text);
    Read(qk::TRetConsReciDFe("MDFe"), text);
    return 0;
}
