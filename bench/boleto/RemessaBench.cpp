// A remittance of 10,000 titles with their barcodes and digitable lines;
// the target is 100 ms for the whole run, 10 µs a title (counter us_per_title).
// The time is the building of the records; the file the program writes is
// timed apart (counter file_ms), so that the disk does not blur the figure.

#include "BenchBoleto.h"
#include "boleto/Boleto.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace qk;
using namespace qk::boleto;

namespace {

// Each iteration builds the remittance in memory, with `extra` (timed), then
// writes it as the program writes its file, outside the timing; the mean of
// the writes goes to the counter file_ms.
template <class Extra>
void TimeBuildingApartFromTheFile(benchmark::State& state, TQkBoleto& b, const std::filesystem::path& dir,
                                  Extra extra) {
    using Clock = std::chrono::steady_clock;
    // Sum of the time spent on the files. It starts at zero in each call of this function, and the
    // library may call a benchmark several times with growing iteration counts, so each call has
    // its own mean.
    Clock::duration writing{};
    int n = 0;
    for (auto _ : state) {
        extra();
        // n is raised here, before WriteRemittance reads it below: the first pass makes bench1.rem
        // with number 1, the second bench2.rem with 2, and no pass writes over the file of
        // another.
        b.NomeArqRemessa = "bench" + std::to_string(++n) + ".rem";
        // A new stream in each pass starts empty, so records do not pile up over the passes, and
        // the growth of its buffer is part of the timed work.
        std::ostringstream records;
        benchmark::DoNotOptimize(b.WriteRemittance(n, records));
        state.PauseTiming();
        // The library's timing is already paused, so the file needs a clock of its own.
        const auto start = Clock::now();
        {
            // The inner block closes the file at its brace, before the clock is read again:
            // without it the last buffered bytes would be flushed after the measurement. Binary
            // mode keeps the line ends as the records hold them.
            std::ofstream f(dir / b.NomeArqRemessa, std::ios::binary | std::ios::trunc);
            // From C++20 on, str() on an rvalue stream hands over the buffer instead of copying
            // it; records is not read again in this pass.
            const std::string text = std::move(records).str();
            f.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        writing += Clock::now() - start;
        state.ResumeTiming();
    }
    // The mean over the passes: three writes that took 12 ms together give 4. With no pass run
    // there is nothing to divide by, and the counter is left out.
    if (n > 0) state.counters["file_ms"] = std::chrono::duration<double, std::milli>(writing).count() / n;
}

} // namespace

// Fills one boleto with the titles before the timed loop, so that a pass costs the barcodes, the
// digitable lines and the records, not the making of the titles.
static void BM_GerarRemessaMercantil(benchmark::State& state) {
    // The process id in the name keeps two runs at the same time out of each other's folder, which
    // is removed whole at the end.
    const auto dir = std::filesystem::temp_directory_path() / ("bench_boleto_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TQkBoleto b;
    ConfigureBenchBoleto(b);
    b.DirArqRemessa = dir;
    for (int i = 0; i < state.range(0); ++i) {
        TQkTitulo& t = AddBenchTitle(b, i);
        t.SetCarteira("9");
        t.SetNossoNumero(std::to_string(i + 1));
    }
    // Passed as `extra`, this runs inside the timing and ahead of the records of each pass. The
    // digitable line is built from the barcode just made, so bar has to live until that call
    // returns.
    TimeBuildingApartFromTheFile(state, b, dir, [&] {
        for (const auto& t : b.ListadeBoletos()) {
            const std::string bar = b.Banco().Layout().MontarCodigoBarras(*t);
            benchmark::DoNotOptimize(b.Banco().Layout().LinhaDigitavel({bar, t.get()}));
        }
    });
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The value is the titles of a pass in millions, 0.01 for 10,000; the flags multiply it by the
    // passes, divide it by the seconds they took and invert the result. At 100 ms a pass, 0.01 /
    // 0.1 is 0.1, and its inverse is 10, the microseconds for one title.
    state.counters["us_per_title"] = benchmark::Counter(static_cast<double>(state.range(0)) / 1e6,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_GerarRemessaMercantil)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same 10,000 titles for the banks of the second group, in both layouts;
// the target is the same 100 ms a file.
static void BM_GerarRemessaBanco(benchmark::State& state, int banco, TQkLayoutRemessa layout) {
    // Both layouts of a bank get the same folder name, which works because each run deletes the
    // folder before the next one makes it again.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench_boleto_" + std::to_string(banco) + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TQkBoleto b;
    ConfigureBenchBank(b, banco);
    b.DirArqRemessa = dir;
    b.LayoutRemessa = layout;
    for (int i = 0; i < state.range(0); ++i) {
        // AddBenchTitle returns the title it put in b, and PrepareBenchTitle completes that same
        // one. For i = 9999 the number is 9999 % 99999 + 1 = 10000.
        PrepareBenchTitle(AddBenchTitle(b, i), banco, i);
    }
    // Nothing extra is timed here: the figure is the records alone, without the barcodes and lines
    // BM_GerarRemessaMercantil adds.
    TimeBuildingApartFromTheFile(state, b, dir, [] {});
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The second argument names the run, as in BM_GerarRemessaBanco/Sicredi400/10000; the third and
// fourth reach the function as banco and layout.
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Sicredi400, 748, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Sicredi240, 748, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Caixa400, 104, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Caixa240, 104, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Bradesco400, 237, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Bradesco240, 237, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, BancoDoBrasil400, 1, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, BancoDoBrasil240, 1, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Banestes400, 21, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Banestes240, 21, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Itau400, 341, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Itau240, 341, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Amazonia240, 3, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Banrisul400, 41, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Banrisul240, 41, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Santander400, 33, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Santander240, 33, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Sicoob400, 756, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Sicoob240, 756, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
// The key is -237, so ConfigureBenchBank picks cobBancoCresolSCRS directly; with 237 it would look
// the number up, as in the Bradesco runs.
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, CresolSCRS400, kBenchCresolSCRS, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, UniprimeNortePR400, 84, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Daycoval400, 707, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, ABCBrasil400, 246, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, ABCBrasil240, 246, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, CrediSIS400, 97, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, CrediSIS240, 97, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Citibank240, 745, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
// Bank 399 is the one with carteira CSB, species DP and a convênio of five digits, 12345.
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Hsbc400, 399, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Nordeste400, 4, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, BRB400, 70, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Pine400, 643, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Alfa400, 25, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Rendimento400, 633, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Inter400, 77, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, BS2400, 218, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Sofisa400, 637, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, UnicredRS400, 91, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, UnicredRS240, 91, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, UnicredES400, 136, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, UnicredES240, 136, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Safra400, 422, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Safra240, 422, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Cecred400, 85, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Cecred240, 85, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Uniprime400, 99, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Banese400, 47, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Banese240, 47, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Cresol400, 133, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, Cresol240, 133, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, MoneyPlus400, 274, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GerarRemessaBanco, MoneyPlus240, 274, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
