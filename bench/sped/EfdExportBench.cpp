// The month's EFD ICMS/IPI export on a real embedded database: 10,000 own
// notes of 5 items, 2,000 received notes and 5,000 stock balances, from the
// queries to the written file.
#include <benchmark/benchmark.h>

#include "SpedBenchMonth.h"
#include "sped/screens/EfdExport.h"

namespace {

using namespace qk;

void BM_ExportEfdMonth(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    const auto shell = bench::SpedBulkMonth(notes);
    sped::screens::EfdSettings settings;
    settings.c170 = true;
    std::string file;
    for (auto _ : state) {
        sped::screens::EfdExport efd(*shell->dm);
        file = efd.Run(2024, 3, settings);
    }
    bench::ReportPerNote(state, notes, file);
}
BENCHMARK(BM_ExportEfdMonth)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
