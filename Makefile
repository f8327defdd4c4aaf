# The two set-up commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc)

BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 4
# Sources compiled in batches (a clean build in a third of the time); UNITY=OFF
# for a developer's build, where one file's change recompiles one file.
UNITY ?= ON
CCACHE := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: all deps configure build run test clean fuzz bench goldens

all: build

deps:
	@sh scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DQK_UNITY=$(UNITY) $(CCACHE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./qk52

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every bank's goldens (tests/boleto/banks/*/*.txt) rewritten from the code as
# it stands, for the diff to show what a change of a bank's tables changed.
goldens: build
	cd $(BUILD) && QK_ESCREVER_GOLDENS=1 QT_QPA_PLATFORM=offscreen ctest -R '^test_boleto$$' --output-on-failure

# The fuzz targets, built with clang in a folder of their own, then each run
# for FUZZ_SECONDS (0: build only), FUZZ_PARALLEL at a time.
fuzz: deps
	@sh scripts/install-deps scripts/deps-fuzz
	@test -f $(FUZZ_BUILD)/build.ninja || cmake -S . -B $(FUZZ_BUILD) -G Ninja -DQK_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CCACHE)
	cmake --build $(FUZZ_BUILD) --target fuzz -j $(JOBS)
	@sh fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# The benchmarks, in an optimised build of their own, then each run in turn
# (BENCHMARKS names some of them; all by default). CI does not run them.
BENCHMARKS ?=
bench: deps
	@test -f $(BENCH_BUILD)/build.ninja || cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CCACHE)
	cmake --build $(BENCH_BUILD) --target benchmarks -j $(JOBS)
	@sh bench/run $(BENCH_BUILD) $(BENCHMARKS)

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
