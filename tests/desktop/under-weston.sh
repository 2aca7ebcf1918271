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

# Widgets paint into shared memory (wl_shm) on Wayland, as they do for every user; Qt's EGL
# buffer integration serves OpenGL windows only, and the program has none. Mesa's EGL driver,
# which that integration loads, keeps memory at exit that the leak checker cannot attribute (its
# module is unloaded before the report), so the integration is left out here: naming one that
# does not exist does that, at the cost of one warning line from Qt.
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
    QT_WAYLAND_DISABLE_HW_INTEGRATION=1 QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none "$@"
