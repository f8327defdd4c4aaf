// The month's EFD ICMS/IPI export on a real embedded database: 10,000 own
// notes of 5 items, 2,000 received notes and 5,000 stock balances, from the
// queries to the written file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/ShellFixture.h"
#include "sped/screens/EfdExport.h"
#include "sped/screens/SpedFixture.h"

namespace {

using namespace qk;

void BM_ExportEfdMonth(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0)), received = notes / 5;
    test::Shell shell;
    shell.AddCompanyUser();
    test::FillSpedBulkMonth(shell.dm->CONEXAO, shell.dm->Trans, notes, 5, received, notes / 2);
    shell.dm->QRYUSUARIO.Close();
    shell.dm->QRYUSUARIO.Open();
    sped::screens::EfdSettings settings;
    settings.c170 = true;
    std::string file;
    for (auto _ : state) {
        sped::screens::EfdExport efd(*shell.dm);
        file = efd.Run(2024, 3, settings);
    }
    state.SetItemsProcessed(state.iterations() * (notes + received));
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    // seconds per note, own and received
    state.counters["per_note"] = benchmark::Counter(static_cast<double>(notes + received),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExportEfdMonth)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
