#pragma once
// Runs the benchmarks a binary holds, as Google Benchmark's own main does,
// except that a benchmark stopped with SkipWithError did not run to its end:
// it is named on stderr and the result is 1, which bench/run counts as a
// failure of the run. The binary's main returns what this gives.

namespace qk::bench {

int RunBenchmarks(int argc, char** argv);

}  // namespace qk::bench
