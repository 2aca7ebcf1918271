#!/usr/bin/env bash
# Runs a program under a headless Weston of its own, with Qt on its Wayland platform, and
# passes on the program's exit status.
# Usage: under-weston.sh <program> [arguments...]
set -euo pipefail

runtime=$(mktemp -d)
socket=wayland-spritesketch
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --width=1024 \
    --height=768 --socket=$socket --idle-time=0 --no-config --debug \
    --log="$runtime/weston.log" &
weston=$!
trap 'kill $weston 2>/dev/null || true; wait $weston 2>/dev/null || true; rm -rf "$runtime"' EXIT

for _ in $(seq 100); do
    [[ -S $runtime/$socket ]] && break
    if ! kill -0 $weston 2>/dev/null; then
        echo "weston did not start:" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ ! -S $runtime/$socket ]]; then
    echo "weston opened no socket:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
