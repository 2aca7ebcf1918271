#!/usr/bin/env bash
# Makes docs/screenshot.png: the window just after Init, the sprite passing beneath its frame
# and a blue stroke, as the end-to-end test of Init by mouse sees it on its own X server.
# Usage: tests/e2e/screenshot.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target e2e_tests
SPRITESKETCH_SCREENSHOT="$PWD/docs/screenshot.png" \
    "$build/tests/e2e/e2e_tests" --gtest_filter='Init.ByMouse*'
echo "wrote docs/screenshot.png"
