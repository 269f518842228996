# The front door: `make run` and `make test` work on a fresh Debian machine.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build run test bench asan clean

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

clean:
	rm -rf build
