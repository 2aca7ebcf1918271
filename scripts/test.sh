#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors, checks the formatting and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DSPRITESKETCH_WERROR=ON

echo "== formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== tests"
ctest --test-dir build --output-on-failure -j "$(nproc)"
