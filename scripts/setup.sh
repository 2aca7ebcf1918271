#!/usr/bin/env bash
# Installs whatever Debian packages are missing, then configures and builds into build/.
# Each phase prints one line; the whole output of the install and the build goes to
# build/logs/, and only its tail is shown when something fails.
# Usage: scripts/setup.sh [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

logs=build/logs
mkdir -p "$logs"

source scripts/quietly.sh

missing=()
while read -r package; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done < scripts/debian-packages.txt

if ((${#missing[@]})); then
    what="${#missing[@]} Debian package(s) are missing"
    as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "$what, and installing them needs root or sudo." >&2
            echo "As root: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        # One password prompt at most, and only where someone can answer it.
        if ! sudo -n true 2>/dev/null; then
            if [[ ! -t 0 ]] || ! sudo -v; then
                echo "$what, and sudo did not let this user install them." >&2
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
quietly "$logs/cmake.log" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
quietly "$logs/build.log" cmake --build build
