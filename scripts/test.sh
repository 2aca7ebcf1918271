#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors, checks the formatting and runs every test:
# the whole suite, a short run of each benchmark, the suite again under the sanitizers, and a
# minute of fuzzing. Each step prints a line or two; the full output stays in build/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
logs=build/logs
scripts/setup.sh test -DSPRITESKETCH_WERROR=ON

source scripts/quietly.sh

# Runs one build tree's tests; prints ctest's summary, and on failure what the failing tests said.
run_tests() {
    local build=$1 log=$logs/ctest-$1.log
    shift
    if env "$@" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" >"$log" 2>&1; then
        grep -E 'tests passed|Total Test time' "$log"
    else
        grep -vE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log" | tail -n 200 >&2
        echo "failed; the whole output is in $log" >&2
        exit 1
    fi
}

echo "== formatting, the layers' includes, and the shell scripts"
# The files are listed without git, so that a clone owned by another user checks as well. The
# formatter is clang-format 19 on every release, so that the verdict is the same on each.
find app form platform tests bench fuzz tools desktop \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format-19 --dry-run --Werror
scripts/check-layers.sh
find scripts tests .ci \( -name '*.sh' -o -path .ci/run \) -print0 | xargs -0 shellcheck -x

echo "== tests"
run_tests build

# The optimiser of a Release build warns of things that of the build above does not see.
echo "== a Release build with warnings as errors, in build-release/"
quietly "$logs/release-cmake.log" cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSPRITESKETCH_WERROR=ON -DSPRITESKETCH_TESTS=ON -DSPRITESKETCH_BENCH=ON
quietly "$logs/release-build.log" cmake --build build-release

echo "== benchmarks, one short run each, to see that they work (log: $logs/bench-quick.log)"
quietly "$logs/bench-quick.log" scripts/bench.sh --quick --build build-release

echo "== tests under the address, leak and undefined-behaviour sanitizers, in build-asan/"
quietly "$logs/asan-cmake.log" cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSPRITESKETCH_WERROR=ON -DSPRITESKETCH_SANITIZE=ON -DSPRITESKETCH_TESTS=ON
quietly "$logs/asan-build.log" cmake --build build-asan
run_tests build-asan LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ASAN_OPTIONS=detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1

echo "== fuzzing, 60 s for each harness, in build-fuzz/"
scripts/fuzz.sh 60
