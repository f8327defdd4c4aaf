#!/bin/sh
# bench/run over a bench build holding one binary whose second benchmark stops
# with SkipWithError: the run's status is not 0, the stopped benchmark and its
# binary are named, and the other benchmark's figures are still printed.
# Usage: StoppedBenchmark.sh PROBE SOURCE_DIR
probe=$1
source=$2
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
mkdir -p "$build/bench"
cp "$probe" "$build/bench/bench_probe"
out=$(sh "$source/bench/run" "$build" 2>&1)
status=$?
fail() {
  echo "$1"
  echo "--- bench/run said:"
  echo "$out"
  exit 1
}
[ "$status" -ne 0 ] || fail "bench/run ended with status 0 although a benchmark stopped with SkipWithError"
echo "$out" | grep -q "benchmark stopped before its end: BM_StopsWithError" || fail "the stopped benchmark is not named"
echo "$out" | grep -q "benchmarks that failed: bench_probe" || fail "the binary is not listed among the failures"
echo "$out" | grep -q "^BM_RunsToItsEnd" || fail "the benchmark that ran has no figures"
exit 0
