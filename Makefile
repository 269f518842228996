# The front door: `make run` and `make test` work on a fresh Debian machine.
JOBS ?= $(shell nproc)
ARGS ?=

# The fuzzers (clang): each harness for FUZZ_SECONDS, or for FUZZ_RUNS inputs with fuzz-long.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 5000000
# The soak's wall-clock budget.
SOAK_MINUTES ?= 20

.PHONY: all deps build run test bench asan fuzz-build fuzz fuzz-long torture soak clean

all: build

deps:
	@./scripts/install-deps.sh

build/release/CMakeCache.txt: CMakeLists.txt CMakePresets.json
	cmake --preset release

build: deps build/release/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/app/vornhal $(ARGS)

test: build
	ctest --preset release -j $(JOBS)

bench: build
	./scripts/run-bench.sh

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz-build:
	@./scripts/install-deps.sh --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./fuzz/run-fuzzers.sh

fuzz-long: fuzz-build
	FUZZ_RUNS=$(FUZZ_RUNS) ./fuzz/run-fuzzers.sh

# 10,000 kills of a saving game (TORTURE_KILLS=N for fewer or more).
torture: build
	ctest --preset torture

# 24 game-hours of headless play, sampled each game-minute; the curve goes to soak.csv in the data dir.
soak: build
	SOAK_MINUTES=$(SOAK_MINUTES) ./tools/soak.py

clean:
	rm -rf build
