#!/usr/bin/env bash
# Installs whatever Debian packages are missing, then configures and builds into build/.
# Each phase prints one line; the whole output of the install and the build goes to
# build/logs/, and only its tail is shown when something fails.
# Usage: scripts/setup.sh run|test [extra cmake arguments]
#   run   what building and running the program needs, and the program alone
#   test  all the rest too (the tests, the benchmarks, fuzzing and the desktop's checkers), and
#         the tests and benchmarks with the program
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-}
case $what in
    run) parts=(-DSPRITESKETCH_TESTS=OFF -DSPRITESKETCH_BENCH=OFF) ;;
    test) parts=(-DSPRITESKETCH_TESTS=ON -DSPRITESKETCH_BENCH=ON) ;;
    *) echo "usage: scripts/setup.sh run|test [extra cmake arguments]" >&2 && exit 2 ;;
esac
shift

logs=build/logs
mkdir -p "$logs"

source scripts/quietly.sh
source scripts/release.sh
this_release

missing=()
while read -r package; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done < <(packages_for "$what" "$release")

if ((${#missing[@]})); then
    count="${#missing[@]} Debian package(s) are missing"
    as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "$count, and installing them needs root or sudo." >&2
            echo "As root: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        # One password prompt at most, and only where someone can answer it.
        if ! sudo -n true 2>/dev/null; then
            if [[ ! -t 0 ]] || ! sudo -v; then
                echo "$count, and sudo did not let this user install them." >&2
                echo "Ask an administrator to run: sudo apt-get install ${missing[*]}" >&2
                exit 1
            fi
        fi
        as_root=(sudo)
    fi
    # sudo drops the environment, so the front end that never asks goes on apt's own line.
    apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0)
    install_missing() { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; }
    echo "== installing ${#missing[@]} Debian packages and what they need (log: $logs/apt.log)"
    quietly "$logs/apt.log" install_missing
fi

echo "== building in build/ (log: $logs/build.log)"
quietly "$logs/cmake.log" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${parts[@]}" "$@"
quietly "$logs/build.log" cmake --build build
