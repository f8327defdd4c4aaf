// Two benchmarks: one runs to its end, one stops with SkipWithError.
#include <benchmark/benchmark.h>

namespace {

void BM_RunsToItsEnd(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_RunsToItsEnd)->Iterations(10);

void BM_StopsWithError(benchmark::State& state) {
    for (auto _ : state) {
        state.SkipWithError("o documento escrito não valida");
        break;
    }
}
BENCHMARK(BM_StopsWithError)->Iterations(10);

}  // namespace
