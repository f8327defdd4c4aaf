#pragma once
// What every fuzz target shares: the input as the text a reader is given, and
// the rule that a reader may refuse bad input with an exception in its own
// Portuguese words, but never crash, hang, touch memory it does not own (the
// sanitizers watch that) or pass on the standard library's own message.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace qk::fuzz {

// The input of the run under way, as Text last gave it.
inline std::string& CurrentInput() {
    static std::string input;
    return input;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    CurrentInput().assign(reinterpret_cast<const char*>(data), size);
    return CurrentInput();
}

// A property that must hold whatever the input: a finding when it does not.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// What the standard library writes into the exceptions it raises itself; a
// word the input holds is the reader quoting the input, as it should.
inline bool LibraryWords(std::string_view message) {
    for (std::string_view words : {"basic_string", "stoi", "stol", "stoul", "stoll", "stof", "stod", "vector::",
                                   "map::at", "_M_", "std::", "bitset", "bad_alloc", "bad_optional",
                                   "bad_variant", "bad_function_call", "bad_any_cast"})
        if (message.find(words) != std::string_view::npos && CurrentInput().find(words) == std::string::npos)
            return true;
    return false;
}

template <class Read>
void Refusing(Read&& read) {
    try {
        read();
    } catch (const std::exception& e) {
        if (LibraryWords(e.what())) {
            std::fprintf(stderr, "refused in the library's words: %s\n", e.what());
            std::abort();
        }
    }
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
