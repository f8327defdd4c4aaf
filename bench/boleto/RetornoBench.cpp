// A CNAB 400 return of 10,000 details read through the file path a user takes.

#include "BenchBoleto.h"
#include "boleto/Boleto.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace qk;
using namespace qk::boleto;

namespace {
// A record of blanks with texts put at 1-based positions.
struct Line {
    std::string s;
    explicit Line(size_t n) : s(n, ' ') {}
    Line& Put(size_t pos, const std::string& text) {
        s.replace(pos - 1, text.size(), text);
        return *this;
    }
};
std::string Num(long v, size_t n) {
    std::string t = std::to_string(v);
    return std::string(n - t.size(), '0') + t;
}
} // namespace

static void BM_LerRetornoMercantil(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("bench_retorno_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "retorno.ret";
    {
        std::ofstream f(path, std::ios::binary);
        f << Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(555, 20)).Put(47, "MERCADO DE BANCADA")
                 .Put(77, "389BANCO MERCANTIL").Put(95, "101226").Put(109, "00042").Put(380, "111226")
                 .Put(395, "000001").s
          << "\r\n";
        for (int i = 0; i < state.range(0); ++i) {
            // CP1252 accents in the texts, as a bank writes them
            f << Line(400).Put(1, "102" + Num(11222333000181, 14)).Put(26, "0987" "0000012345" "6")
                     .Put(41, "JOS\xC9 " + std::to_string(i)).Put(71, Num(i % 999999 + 1, 6)).Put(83, "09")
                     .Put(109, i % 2 ? "06" : "02").Put(111, "101226").Put(117, "NF-" + std::to_string(i))
                     .Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(166, "3890456")
                     .Put(176, Num(250, 13)).Put(254, Num(123450 + i, 13)).Put(296, "111226")
                     .Put(395, Num(i + 2, 6)).s
              << "\r\n";
        }
        f << Line(400).Put(1, "9").Put(395, Num(state.range(0) + 2, 6)).s << "\r\n";
    }
    TQkBoleto b;
    ConfigureBenchBoleto(b);
    for (auto _ : state) {
        b.LerRetorno(path);
        benchmark::DoNotOptimize(b.ListadeBoletos().size());
    }
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove_all(dir);
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1e3;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["us_per_title"] = benchmark::Counter(static_cast<double>(state.range(0)) / 1e6,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_LerRetornoMercantil)->Arg(10000)->Unit(benchmark::kMillisecond);
