#!/usr/bin/env bash
# Runs a program on an Xvfb of its own, 1280 × 1024 device pixels, with Qt on its X platform,
# and passes on the program's exit status.
# Usage: under-xvfb.sh <program> [arguments...]
set -euo pipefail

work=$(mktemp -d)
# The server would reset each time its last client leaves, and refuse whoever comes meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    if ! kill -0 $xvfb 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "Xvfb gave no display:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

unset WAYLAND_DISPLAY
DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb "$@"
