// A file of manifests as the manifest collection loads it: split into
// documents, each read whole, all taken or none.
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static qk::mdfe::TQkMDFe component;
    qk::mdfe::TManifestos& manifests = component.Manifestos();
    manifests.Clear();
    bool loaded = true;
    qk::fuzz::Refusing([&] {
        loaded = false;
        manifests.LoadFromString(qk::fuzz::Text(data, size), false);
        loaded = true;
    });
    qk::fuzz::Require(loaded || manifests.Count() == 0, "a refused file leaves no manifest loaded");
    return 0;
}
