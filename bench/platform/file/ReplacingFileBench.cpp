// A whole-file write, as every file of the program is written, into an empty
// folder and into one that holds 10,000 files already (a month of NFC-e XML):
// the two must cost the same within noise. The first write of a run into a
// folder reads it once for dead writes' temporaries; that one is timed apart
// (counter first_ms) and left out of the figure.

#include "platform/file/ReplacingFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh folder under the program folder holding `files` files, removed at the end.
struct Folder {
    fs::path path;
    explicit Folder(int files) {
        std::string name = (fs::current_path() / "bench-replacing-XXXXXX").string();
        path = ::mkdtemp(name.data());
        for (int i = 0; i < files; ++i)
            std::ofstream(path / ("NFCe" + std::to_string(100000 + i) + "-nfe.xml")) << "<nfeProc/>";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void Put(const fs::path& target, const std::string& bytes) {
    qk::ReplacingFile f(target);
    f.Write(bytes);
    f.Commit();
}

double FirstWriteMs(const fs::path& target, const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    Put(target, bytes);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The same 4 KB settings file written again and again.
void BM_ReplacingFileRewrite(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    const std::string bytes(4096, 'x');
    const fs::path target = folder.path / "ConfigDANFe.ini";
    state.counters["first_ms"] = FirstWriteMs(target, bytes);
    for (auto _ : state) Put(target, bytes);
}
BENCHMARK(BM_ReplacingFileRewrite)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new 4 KB file each time, as a note's XML or an unpacked archive's entry;
// removed untimed, so that the folder keeps its count.
void BM_ReplacingFileNew(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    const std::string bytes(4096, 'x');
    state.counters["first_ms"] = FirstWriteMs(folder.path / "primeiro.xml", bytes);
    int n = 0;
    for (auto _ : state) {
        const fs::path target = folder.path / ("NFCe" + std::to_string(++n) + "-novo.xml");
        Put(target, bytes);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplacingFileNew)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
