#!/usr/bin/env bash
# Builds the benchmarks and runs them all: the pixel core and the whole stack beside their
# peers and the physical floors, the sprite's timer, and the whole program under Xvfb beside a
# minimal Qt window and a bare X window, and beside plain Qt freehand widgets and an X client
# that draws with no toolkit.
# Prints one table of figures and ratios on stdout; progress goes to stderr.
# Usage: scripts/bench.sh [--quick] [--build DIR]
#   --quick      short runs, to see that every tool works; the figures mean nothing then, and
#                the table gives no verdicts
#   --build DIR  use that build tree as it is configured, instead of a Release one in build-bench/
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="build-bench"
configure=1
quick=0
usage() { echo "usage: scripts/bench.sh [--quick] [--build DIR]" >&2 && exit 2; }
while (($#)); do
    case $1 in
        --quick) quick=1 ;;
        --build) (($# >= 2)) || usage; build=$2 configure=0 && shift ;;
        *) usage ;;
    esac
    shift
done

log() { echo "== $*" >&2; }

if ((configure)); then
    scripts/setup.sh test >/dev/null  # installs what is missing (and builds build/ on the way)
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPRITESKETCH_TESTS=OFF -DSPRITESKETCH_BENCH=ON >/dev/null
fi
log "building in $build"
cmake --build "$build" --target spritesketch spritesketch_bench timer_cadence minimal_window \
    bare_window window_probe freehand_widget xcb_freehand input_latency animation_floor >&2
build=$(cd "$build" && pwd)
bin=$build/bench
program=$build/app/spritesketch

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rows=$scratch/rows

benchmarks() {
    if ((quick)); then
        "$bin/spritesketch_bench" --quick --benchmark_min_time=0.01 "$@" >>"$rows"
    else
        # Repeated and interleaved, so that a slow spell of the machine hits ours and the peers
        # alike; each figure is the median.
        "$bin/spritesketch_bench" --benchmark_repetitions=9 \
            --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 "$@" >>"$rows"
    fi
}
# A repaint's figure depends on the process that measured it (where its memory lies): those
# rows are the median of several processes, with their range.
processes=$((quick ? 2 : 5))
log "benchmarks"
benchmarks --benchmark_filter='-^Repaint/'
log "repaints, $processes processes"
benchmarks --processes="$processes" --benchmark_filter='^Repaint/'
# The decoders once more with huge pages for every allocation of the process, so that the
# figures tell decoding apart from the page policy that our pictures alone ask for.
log "decoders, huge pages for all"
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 benchmarks --benchmark_filter='^Decode/'

log "timer cadence (6.1 s)"
"$bin/timer_cadence" >>"$rows" 2>/dev/null

# The whole program, as a user starts it, on a display of its own. The X server picks a free
# number itself: a lock file in this /tmp proves nothing where another /tmp (a chroot beside
# this one) shares the same abstract sockets.
xvfb=""
started=()
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fifo=$scratch/display
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 display <"$fifo" || { echo "Xvfb did not start" >&2 && exit 1; }
log "whole program on Xvfb :$display"
export DISPLAY=":$display"
log "repaints to the screen, $processes processes"
QT_QPA_PLATFORM=xcb benchmarks --processes="$processes" --benchmark_filter='^Screen/'

# Starts a program from assets/, as a user would beside the sprites; sets `ms` (to its first
# mapped window), `paint_ms` (with --painted, to its first painted frame) and `pid`.
launch() {
    local line
    line=$(cd "$root/assets" && "$bin/window_probe" "$@")
    read -r ms paint_ms pid <<<"$line"
    started+=("$pid")
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# CPU time of every thread of the process so far, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
# Context switches of every thread so far: each wakeup from a wait ends in one, and each
# preemption too.
wakeups() { cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The nearest-rank percentile $1 (1 to 100) of the numbers on stdin.
percentile() { sort -n | awk -v p="$1" '{ v[NR] = $1 } END { i = int((NR * p + 99) / 100); print v[i < 1 ? 1 : i] }'; }
# Ends a program that window_probe started, and so not a child of this shell to wait for: it
# is gone once /proc no longer has it, or once only its unreaped remains are left.
stop() {
    local state
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 100); do
        state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || state=gone
        [[ $state == gone || $state == Z ]] && return 0
        sleep 0.05
    done
    echo "process $1 did not end within 5 s" >&2
    exit 1
}
# A row of the table from two figures in microseconds: figure, ours, the peer, the peer's and
# the largest ratio that counts as met (0 for none).
row() {
    awk -v figure="$1" -v ours="$2" -v peer="$3" -v theirs="$4" -v goal="$5" 'BEGIN {
        r = ours / theirs
        shown = verdict = ""
        if (goal > 0) { shown = sprintf("≤ %g×", goal); verdict = r <= goal ? "met" : "missed" }
        printf "| %s | %.0f µs | %s | %.0f µs | %.2f× | %s | %s |\n", figure, ours, peer, theirs, r,
            shown, verdict
    }'
}

# Start-up, ours beside the minimal Qt window and the bare X window, in an order shuffled afresh
# each run.
runs=$((quick ? 1 : 9))
declare -A start_ms start_paint start_rss
for _ in $(seq "$runs"); do
    for who in $(printf '%s\n' ours peer floor | shuf); do
        case $who in
            ours) launch --painted "$program" ;;
            peer) launch --painted "$bin/minimal_window" ;;
            floor) launch --painted "$bin/bare_window" ;;
        esac
        sleep 1
        kb=$(rss_kb "$pid")
        stop "$pid"
        start_ms[$who]+="$ms " start_paint[$who]+="$paint_ms " start_rss[$who]+="$kb "
    done
done
of() { tr ' ' '\n' <<<"$1" | grep . | median; }
ms_ours=$(of "${start_ms[ours]}") ms_peer=$(of "${start_ms[peer]}") ms_floor=$(of "${start_ms[floor]}")
paint_ours=$(of "${start_paint[ours]}") paint_peer=$(of "${start_paint[peer]}")
paint_floor=$(of "${start_paint[floor]}")
kb_ours=$(of "${start_rss[ours]}") kb_peer=$(of "${start_rss[peer]}")

# From the pointer to the screen: moves with the button held, over ours, over the freehand
# widget without a title and with one set on every move as ours does, and over the X client
# that draws with no toolkit, all open at once, in rounds that take them in an order shuffled
# afresh; the moves of each side are pooled, enough of them that the 99th percentile is not one
# slow spell of the machine, and each round's ratio of the medians shows how far one round
# strays from another. Once back to back, and once a move every 16 ms, as a hand moves; each
# pass starts them anew, as the titles they are found by change with the first move.
rounds=$((quick ? 1 : 10))
moves=$((quick ? 20 : 90))
latency=$scratch/latency
# The figures of the window titled $1 in the last pass.
side() { awk -v t="$1" '$1 == t { print $3 }' "$latency"; }
# The ratios of each round's medians in the last pass, ours to the window titled $1: the
# lowest and the highest.
spread() {
    for r in $(seq 0 $((rounds - 1))); do
        o=$(awk -v r="$r" '$1 == "Form1" && $2 == r { print $3 }' "$latency" | median)
        p=$(awk -v t="$1" -v r="$r" '$1 == t && $2 == r { print $3 }' "$latency" | median)
        awk -v o="$o" -v p="$p" 'BEGIN { printf "%.3f\n", o / p }'
    done | sort -n | sed -n '1p;$p' | paste -sd ' '
}
latency_rows=$scratch/latency_rows
: >"$latency_rows"
for pace in back-to-back 16; do
    launch "$program"
    ours_pid=$pid
    launch "$bin/freehand_widget"
    peer_pid=$pid
    launch "$bin/freehand_widget" --title
    titled_pid=$pid
    launch "$bin/xcb_freehand"
    floor_pid=$pid
    gap=()
    [[ $pace == 16 ]] && gap=(--gap 16)
    "$bin/input_latency" "${gap[@]}" "$moves" "$rounds" Form1 freehand titled_freehand xcb_freehand \
        >"$latency"
    for p in "$ours_pid" "$peer_pid" "$titled_pid" "$floor_pid"; do stop "$p"; done
    if [[ $pace == 16 ]]; then at=", a move every 16 ms"; else at=""; fi
    median_ours=$(side Form1 | median) p99_ours=$(side Form1 | percentile 99)
    for peer in freehand titled_freehand; do
        if [[ $peer == freehand ]]; then
            label="QImage and QPainter freehand widget, no title"
            goal=$([[ $pace == 16 ]] && echo 0 || echo 0.85) goal99=$goal
        else
            label="the same, a title on every move"
            goal=0.6 goal99=0.75
        fi
        row "Input to screen, median$at" "$median_ours" "$label" "$(side "$peer" | median)" "$goal"
        row "Input to screen, 99th percentile$at" "$p99_ours" "$label" \
            "$(side "$peer" | percentile 99)" "$goal99"
        read -r low high <<<"$(spread "$peer")"
        printf '| Input to screen, median%s, spread of %d rounds | | %s | | %.2f to %.2f× | | |\n' \
            "$at" "$rounds" "$label" "$low" "$high"
    done
    goal=$([[ $pace == 16 ]] && echo 0 || echo 1.7)
    row "Input to screen, median$at" "$median_ours" "X client with no toolkit, the server draws" \
        "$(side xcb_freehand | median)" "$goal"
done >>"$latency_rows"

# CPU over a stretch of `seconds`, idle, and then over `moving` while the sprite moves after a
# click on Init, beside the floor for that.
seconds=$((quick ? 1 : 10)) moving=$((quick ? 1 : 60))
launch "$program"
sleep 1
cpu0=$(cpu_ns "$pid") wake0=$(wakeups "$pid")
sleep "$seconds"
cpu_idle=$(($(cpu_ns "$pid") - cpu0)) wake_idle=$(($(wakeups "$pid") - wake0))
# Init's middle, from the form's stored design; once Init has run, the green frame along the
# sprite's track shows.
read -r ix iy < <(awk '/^  object / { inside = ($2 == "Button1:") }
    inside && $1 == "Left" { l = $3 } inside && $1 == "Top" { t = $3 }
    inside && $1 == "Width" { w = $3 } inside && $1 == "Height" { h = $3 }
    END { print int(l + w / 2), int(t + h / 2) }' "$root/form/Unit1.dfm")
window=$(xdotool search --onlyvisible --name '^Form1$' | head -n 1) ||
    { echo "no window Form1 to click Init in" >&2 && exit 1; }
xdotool mousemove --window "$window" "$ix" "$iy" click 1
frame=""
for _ in $(seq 20); do
    frame=$(import -window "$window" -depth 8 -crop 1x1+100+19 -format '%[hex:p{0,0}]' info:)
    [[ $frame == 008000 ]] && break
    sleep 0.05
done
[[ $frame == 008000 ]] || { echo "Init did not start the sprite: the pixel on its track is #$frame" >&2 && exit 1; }
# The floor animates over the same stretch, so that a slow spell of the machine hits both.
ours=$pid
launch "$bin/animation_floor"
floor=$pid
sleep 1
cpu0=$(cpu_ns "$ours") wake0=$(wakeups "$ours") floor_cpu0=$(cpu_ns "$floor") floor_wake0=$(wakeups "$floor")
sleep "$moving"
cpu_anim=$(($(cpu_ns "$ours") - cpu0)) wake_anim=$(($(wakeups "$ours") - wake0))
cpu_floor=$(($(cpu_ns "$floor") - floor_cpu0)) wake_floor=$(($(wakeups "$floor") - floor_wake0))
stop "$ours"
stop "$floor"

cat "$latency_rows" >>"$rows"
awk -v ms_ours="$ms_ours" -v ms_peer="$ms_peer" -v ms_floor="$ms_floor" -v kb_ours="$kb_ours" \
    -v kb_peer="$kb_peer" -v idle="$cpu_idle" -v anim="$cpu_anim" -v wake_idle="$wake_idle" \
    -v wake_anim="$wake_anim" -v cpu_floor="$cpu_floor" -v wake_floor="$wake_floor" \
    -v moving="$moving" -v seconds="$seconds" -v paint_ours="$paint_ours" \
    -v paint_peer="$paint_peer" -v paint_floor="$paint_floor" 'BEGIN {
    peer = "minimal Qt 6 window, one button, the same bus setting"
    bare = "bare X window, mapped, a mark painted on its first exposure"
    r = ms_ours / ms_peer
    printf "| Start to mapped window | %.1f ms | %s | %.1f ms | %.2f× | ≤ 1.05× | %s |\n", ms_ours, peer, ms_peer, r, r <= 1.05 ? "met" : "missed"
    printf "| Start to mapped window | %.1f ms | %s | %.1f ms | %.2f× | | |\n", ms_ours, bare, ms_floor, ms_ours / ms_floor
    r = paint_ours / paint_peer
    printf "| Start to first painted frame | %.1f ms | %s | %.1f ms | %.2f× | ≤ 1.0× | %s |\n", paint_ours, peer, paint_peer, r, r <= 1.0 ? "met" : "missed"
    printf "| Start to first painted frame | %.1f ms | %s | %.1f ms | %.2f× | | |\n", paint_ours, bare, paint_floor, paint_ours / paint_floor
    printf "| Resident memory after start | %.1f MB | %s | %.1f MB | %.2f× | ≤ 35 MB | %s |\n", kb_ours / 1024, peer, kb_peer / 1024, kb_ours / kb_peer, kb_ours / 1024 <= 35 ? "met" : "missed"
    a = anim / (moving * 1e7); f = cpu_floor / (moving * 1e7); r = anim / cpu_floor
    printf "| CPU while the sprite moves, %d s, all threads | %.3f %% of a core, %.1f wakeups/s | QTimer and update() of 30 × 20 at 10 Hz | %.3f %%, %.1f wakeups/s | %.2f× | ≤ 1.1× | %s |\n", moving, a, wake_anim / moving, f, wake_floor / moving, r, r <= 1.1 ? "met" : "missed"
    i = idle / (seconds * 1e7)
    printf "| CPU while idle, %d s | %.3f %% of a core, %d wakeups | | | | no periodic wakeups | %s |\n", seconds, i, wake_idle, wake_idle <= 1 ? "met" : "missed"
}' >>"$rows"

if ((quick)); then
    # The smoke run's figures mean nothing, and neither would verdicts on them.
    echo "| figure | ours | peer | peer's | ratio | goal |"
    echo "| --- | --- | --- | --- | --- | --- |"
    sed 's/ [^|]*|$//' "$rows"
else
    echo "| figure | ours | peer | peer's | ratio | goal | verdict |"
    echo "| --- | --- | --- | --- | --- | --- | --- |"
    cat "$rows"
fi
echo
echo "Machine: $(nproc) CPUs, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
