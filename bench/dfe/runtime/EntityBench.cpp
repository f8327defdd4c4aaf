#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "dfe/runtime/pcnAuxiliar.h"

namespace {

// A text of `piece` repeated to the benchmark's size, decoded.
void DecodeRepeated(benchmark::State& state, std::string_view piece) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += piece;
    for (auto _ : state) benchmark::DoNotOptimize(qk::pcnAuxiliar::DecodeXmlEntities(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Every text field of a document passes through the decoding; a hostile one
// may be nothing but "&". The time must grow with the size, not its square.
void BM_DecodeXmlEntitiesAmpersands(benchmark::State& state) { DecodeRepeated(state, "&"); }
BENCHMARK(BM_DecodeXmlEntitiesAmpersands)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// A text of nothing but "&amp;", each a reference to decode.
void BM_DecodeXmlEntitiesAmpReferences(benchmark::State& state) { DecodeRepeated(state, "&amp;"); }
BENCHMARK(BM_DecodeXmlEntitiesAmpReferences)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// References that never close ("&#1" with no ";" near).
void BM_DecodeXmlEntitiesOpenReferences(benchmark::State& state) { DecodeRepeated(state, "&#1 "); }
BENCHMARK(BM_DecodeXmlEntitiesOpenReferences)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// An ordinary product description.
void BM_DecodeXmlEntitiesText(benchmark::State& state) {
    const std::string text = "PARAFUSO SEXTAVADO 1/4&quot; X 2&quot; A&amp;B A&#xE7;O INOX &lt;CX 100&gt;";
    for (auto _ : state) benchmark::DoNotOptimize(qk::pcnAuxiliar::DecodeXmlEntities(text));
}
BENCHMARK(BM_DecodeXmlEntitiesText);

}  // namespace
