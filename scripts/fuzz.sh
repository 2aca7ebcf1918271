#!/usr/bin/env bash
# Builds the fuzz harnesses with clang into build-fuzz/ and runs them all at once: the two
# readers of outside data and the compositor. Any crash,
# hang or out-of-memory fails the run and leaves the input under build-fuzz/findings/.
# Usage: scripts/fuzz.sh [seconds, default 60] [processes per harness, default 1]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
workers=${2:-1}
build=$root/build-fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 >/dev/null
source scripts/quietly.sh
quietly "$build/build.log" cmake --build "$build"
rm -rf "$build/seeds"
"$build/make_seeds" "$build/seeds/bmp" "$build/seeds/design" form/Unit1.dfm
mkdir -p "$build/seeds/compose" "$build/corpus/bmp" "$build/corpus/design" \
    "$build/corpus/compose" "$build/findings"

# ASan holds freed memory back to catch late uses; at its default of 256 MB that alone would
# break the memory limit, which is meant for what the readers themselves keep.
export ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=10

# The processes of one harness share its corpus; each writes its own log, fuzz-<n>.log. Each
# harness runs in a process group of its own, led by its first process, so that all of its
# processes can be stopped together.
run() {
    local name=$1 logs=$build/logs/$1 dict=()
    [[ -f $root/fuzz/$name.dict ]] && dict=(-dict="$root/fuzz/$name.dict")
    rm -rf "$logs"
    mkdir -p "$logs"
    cd "$logs"
    exec setsid "$build/${name}_fuzzer" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" \
        -rss_limit_mb=256 -timeout=2 "${dict[@]}" \
        -artifact_prefix="$build/findings/" "$build/corpus/$name" "$build/seeds/$name" \
        "$root/fuzz/regressions" \
        >main.log 2>&1
}

summary() {
    awk '/^Done [0-9]+ runs/ { runs += $2 }
         /^#[0-9]+/ { for (i = 1; i < NF; i++) {
                          if ($i == "cov:" && $(i + 1) > cov) cov = $(i + 1)
                          if ($i == "ft:" && $(i + 1) > ft) ft = $(i + 1) } }
         END { printf "%d executions, cov %d, ft %d\n", runs, cov, ft }' "$build/logs/$1"/fuzz-*.log
}

# Stopped from outside (a time-out, Ctrl+C), the fuzzers stop too.
declare -A group=()
# shellcheck disable=SC2317  # called by the traps
stop_all() {
    local pid
    for pid in "${group[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
}
trap 'stop_all; exit 130' INT
trap 'stop_all; exit 143' TERM
trap stop_all EXIT

start=$SECONDS
for name in bmp design compose; do
    run "$name" &
    group[$name]=$!
done
status=0
for name in bmp design compose; do
    wait "${group[$name]}" && ended=0 || ended=$?
    unset "group[$name]"
    if ((ended == 0)); then
        echo "$name: $(summary "$name") in $((SECONDS - start)) s"
    else
        status=1
        echo "$name: finding, see $build/logs/$name/ and $build/findings/" >&2
        echo "once fixed, keep the input in fuzz/regressions/, which the tests replay" >&2
        grep -hE 'ERROR|SUMMARY' "$build/logs/$name"/fuzz-*.log | head -n 5 >&2
    fi
done
exit "$status"
