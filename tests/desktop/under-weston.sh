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

# The program as a user's session runs it: Qt's EGL buffer integration is loaded, although
# widgets paint into shared memory (wl_shm) and the program has no OpenGL window, because on
# this Qt a window draws its own decorations only with a buffer integration; and with them the
# rows of the memory the window is painted into are wider than its client area. Under the leak
# checker, the allocations are unwound in full, so that a block that Mesa's driver keeps is
# known by a library that is still loaded at the report (see tests/lsan.supp).
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
    QT_WAYLAND_DISABLE_HW_INTEGRATION=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" "$@"
