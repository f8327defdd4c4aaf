// A file of notes as the notes collection loads it: split into documents,
// each read whole, all taken or none.
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static qk::TQkNFe component;
    qk::TNotasFiscais& notes = component.NotasFiscais();
    notes.Clear();
    bool loaded = true;
    qk::fuzz::Refusing([&] {
        loaded = false;
        notes.LoadFromString(qk::fuzz::Text(data, size), false);
        loaded = true;
    });
    qk::fuzz::Require(loaded || notes.Count() == 0, "a refused file leaves no note loaded");
    return 0;
}
