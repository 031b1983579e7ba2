# Front door: make run | make test | make bench | make fuzz | make dist
# The fuzz targets: one tests/fuzz/<target>.cpp each.
FUZZ_TARGETS = $(basename $(notdir $(wildcard tests/fuzz/*_fuzzer.cpp)))
.PHONY: all setup native windows run test test-native test-windows bench screenshots dist clean \
        fuzz-build fuzz fuzz-smoke

all: native windows

setup:
	@scripts/setup

native: setup
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j2

windows: setup
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j2

run: windows
	@scripts/run

test: native windows fuzz-build
	ctest --preset native
	scripts/with-wine ctest --preset windows
	ctest --preset fuzz

# The libFuzzer targets (tests/fuzz), built with clang.
fuzz-build: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j2

# Every target for FUZZ_SECONDS, one after another, then a table of the runs.
FUZZ_SECONDS ?= 300
fuzz: fuzz-build
	scripts/fuzz-run $(FUZZ_SECONDS) $(addprefix build/fuzz/tests/fuzz/,$(FUZZ_TARGETS))

# Each target for 10 seconds (what `make test` runs).
fuzz-smoke: fuzz-build
	ctest --preset fuzz

test-native: native
	ctest --preset native

test-windows: windows
	scripts/with-wine ctest --preset windows

# The bench seeds its registry into a prefix of its own, kept between runs.
# Its sizes and rounds: make bench BENCH_ARGS="--keys N --values M --broken B --rounds R"
BENCH_ARGS ?=
bench: windows
	SUITE_WINEPREFIX=$(CURDIR)/build/bench-prefix scripts/with-wine scripts/wine-exec build/windows/tests/scan_bench.exe $(BENCH_ARGS)

# The release: dist/hivecare-VERSION-portable.zip, dist/hivecare-VERSION-x64.msi
# and dist/SHA256SUMS, from the Release build of the programs; signed when
# SIGN_PFX and SIGN_PASSWORD name a certificate (see scripts/dist).
dist: windows
	scripts/dist build/windows dist

clean:
	rm -rf build dist

# PNGs of tidemark's window on a virtual display, in build/screenshots/.
screenshots: windows
	scripts/screenshots build/windows
