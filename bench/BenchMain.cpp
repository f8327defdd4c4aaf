// The main of a benchmark binary that needs nothing set up before its runs.
#include "bench/BenchRun.h"

int main(int argc, char** argv) { return qk::bench::RunBenchmarks(argc, argv); }
