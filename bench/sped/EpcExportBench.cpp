// The month's contributions export on a real embedded database: 10,000 own
// notes of 5 items and 2,000 received notes, from the queries to the written
// file.
#include <benchmark/benchmark.h>

#include "SpedBenchMonth.h"
#include "sped/screens/EpcExport.h"

namespace {

using namespace qk;

void BM_ExportEpcMonth(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    const auto shell = bench::SpedBulkMonth(notes);
    // a company of the regular regime, its account typed: one that files this return
    shell->Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 3");
    shell->dm->QRYUSUARIO.Close();
    shell->dm->QRYUSUARIO.Open();
    sped::screens::EpcSettings settings;
    settings.EditNOME_CTA = "RECEITA DE VENDAS";
    std::string file;
    for (auto _ : state) {
        sped::screens::EpcExport epc(*shell->dm);
        file = epc.ExportEPC(2024, 3, settings, nullptr).path;
    }
    bench::ReportPerNote(state, notes, file);
}
BENCHMARK(BM_ExportEpcMonth)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
