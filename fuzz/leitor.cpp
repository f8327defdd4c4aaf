// The XML reader under every document and answer reader: groups at several
// levels and occurrences, every field type code, attributes.
#include "dfe/runtime/Leitor.h"
#include "fuzz/FuzzInput.h"

namespace {

const char* const kNames[] = {"a", "b", "infProt", "cStat", "det", "ns:g", " c ", "Id"};

// Each name read once by some type code (the codes take turns, by the
// group's size, so that every code meets every name across the inputs).
void ReadAll(qk::TLeitor& l) {
    int turn = static_cast<int>(l.Grupo().size());
    for (const char* name : kNames) {
        const auto code = static_cast<qk::TipoCampo>(turn++ % 23);
        qk::fuzz::Refusing([&] { l.ReadField(code, name, turn % 2 ? "b" : ""); });
        qk::fuzz::Refusing([&] { l.ReadField(qk::TipoCampo::Texto, name); });
        l.ReadAttribute("Id", name);
        l.ReadAttribute("versao=", name);
    }
    l.ReadCNPJCPF();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qk::TLeitor l;
    l.setArquivo(qk::fuzz::Text(data, size));
    for (const char* outer : kNames) {
        for (int occurrence = 1; occurrence <= 3; ++occurrence) {
            if (l.ExtractGroup(1, outer, "", occurrence).empty()) continue;
            ReadAll(l);
            for (const char* inner : kNames)
                if (!l.ExtractGroup(2, inner, outer).empty()) ReadAll(l);
        }
    }
    l.setGrupo(l.Arquivo());
    ReadAll(l);
    return 0;
}
