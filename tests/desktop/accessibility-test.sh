#!/usr/bin/env bash
# Runs the program as a screen reader meets it: on an X server and a window manager of its own,
# with a private session bus and the accessibility bus that at-spi-bus-launcher brings up on it,
# and Qt's bridge to that bus switched on. The client then checks what it is shown and acts
# through it. Once the client is done the window is closed as a user closes it, and the
# program must end with status 0.
# Usage: accessibility-test.sh <program> <client>
set -euo pipefail
# The program the environment names, such as an installed one, or else the one given.
program=${SPRITESKETCH_PROGRAM:-$1} client=$2

work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        if kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# wait_for <what> <command...>: waits for a starting server, until the command succeeds.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return
        sleep 0.1
    done
    cat "$work"/*.log >&2 2>/dev/null
    fail "$what did not start"
}

# Nothing of the session the test runs in may leak in: its display, its buses, its settings.
unset WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS SESSION_MANAGER
mkdir -m 700 "$work/runtime" "$work/home" "$work/cwd"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share

# The server would reset each time its last client leaves, and refuse whoever comes meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
pids+=($!)
wait_for Xvfb test -s "$work/display"
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# A window mapped before the window manager runs is never given the focus.
wait_for openbox sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

dbus-daemon --session --nofork --address="unix:path=$work/runtime/bus" --print-address=3 \
    3>"$work/bus" 2>/dev/null &
pids+=($!)
wait_for "the session bus" test -s "$work/bus"
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
# Started here rather than on demand through the bus, so that it is stopped with the rest; it
# takes its own bus daemon and the registry down with it. Until it holds its name, a program
# asking for the accessibility bus would have the session bus start a second one.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
wait_for at-spi-bus-launcher sh -c 'gdbus call --session --dest org.freedesktop.DBus \
    --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus |
    grep -q true'

# Started where no sprite lies, so that Init fails and shows its error box.
(cd "$work/cwd" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") \
    >"$work/program.log" 2>&1 &
program_pid=$!

# Closed as a user closes it, the window takes the program down with status 0.
closes() {
    local window code=0
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
    [[ -n $window ]] || { echo "FAIL: no window Form1 to close" >&2 && return 1; }
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    for _ in $(seq 100); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        echo "FAIL: the program did not end when its window was closed" >&2
        return 1
    fi
    wait "$program_pid" || code=$?
    ((code == 0)) || { echo "FAIL: the program ended with status $code" >&2 && return 1; }
}

status=0
timeout 60 "$client" && closes || status=1
if kill "$program_pid" 2>/dev/null; then wait "$program_pid" 2>/dev/null || true; fi
if ((status != 0)); then
    echo "--- the program's output:" >&2
    cat "$work/program.log" >&2
fi
exit "$status"
