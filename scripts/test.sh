#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors, checks the formatting and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DSPRITESKETCH_WERROR=ON

echo "== formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== tests"
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== benchmarks, one short run each (their figures mean nothing here)"
scripts/bench.sh --quick --build build

echo "== tests under the address, leak and undefined-behaviour sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPRITESKETCH_WERROR=ON \
    -DSPRITESKETCH_SANITIZE=ON -DSPRITESKETCH_BENCH=OFF >/dev/null
cmake --build build-asan
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ASAN_OPTIONS=detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== fuzzing"
scripts/fuzz.sh 60
