/*
 * Runs the registered benchmarks through a console reporter that also collects the name and
 * message of each run stopped by an error, then turns that list into the exit code: one entry is
 * enough for 1.
 */
#include "bench/BenchRun.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace qk::bench {

namespace {

class StoppedBenchmarks : public benchmark::ConsoleReporter {
public:
    StoppedBenchmarks() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) stopped.push_back(run.benchmark_name() + ": " + run.error_message);
        // The base call still prints the table; without it this override would silence the
        // console.
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<std::string> stopped;
};

}  // namespace

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    StoppedBenchmarks reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& s : reporter.stopped) std::cerr << "benchmark stopped before its end: " << s << '\n';
    return reporter.stopped.empty() ? 0 : 1;
}

}  // namespace qk::bench
