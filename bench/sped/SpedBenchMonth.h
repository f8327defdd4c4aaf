#pragma once
// The month both SPED export benchmarks read: a fresh program folder whose
// database holds `notes` own notes of 5 items, a fifth as many received
// notes and half as many stock balances, in March 2024.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ShellFixture.h"
#include "sped/screens/SpedFixture.h"

namespace qk::bench {

inline std::unique_ptr<test::Shell> SpedBulkMonth(int notes) {
    auto shell = std::make_unique<test::Shell>();
    shell->AddCompanyUser();
    test::FillSpedBulkMonth(shell->dm->CONEXAO, shell->dm->Trans, notes, 5, notes / 5, notes / 2);
    shell->dm->QRYUSUARIO.Close();
    shell->dm->QRYUSUARIO.Open();
    return shell;
}

// The notes read per second, the seconds per note (own and received) and
// the size of the file written.
inline void ReportPerNote(benchmark::State& state, int notes, const std::string& file) {
    const int all = notes + notes / 5;
    state.SetItemsProcessed(state.iterations() * all);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    state.counters["per_note"] = benchmark::Counter(
        static_cast<double>(all), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace qk::bench
