#pragma once
// What every fuzz target shares: the input as the text a reader is given, and
// the rule that a reader may refuse bad input with an exception but never
// crash, hang or touch memory it does not own (the sanitizers watch that).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace qk::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

template <class Read>
void Refusing(Read&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

// A property that must hold whatever the input: a finding when it does not.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace qk::fuzz

// A target that hands the input to one answer reader of the fiscal services.
#define QK_FUZZ_ANSWER_READER(...)                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        auto reader = __VA_ARGS__;                                                      \
        reader.Leitor.setArquivo(qk::fuzz::Text(data, size));                           \
        qk::fuzz::Refusing([&] { reader.ReadXml(); });                                  \
        return 0;                                                                       \
    }
