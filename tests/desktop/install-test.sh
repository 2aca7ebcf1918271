#!/usr/bin/env bash
# Installs the built program into a scratch prefix and checks what a desktop finds there: the
# files, a valid launcher pointing at them, valid metadata, a manual page that renders, and that the launcher, started as a desktop starts
# it, runs the program where Init finds its sprite.
# Usage: install-test.sh <cmake> <build directory> <source directory>
set -euo pipefail
cmake=$1 build=$2 source=$3

work=$(mktemp -d)
xvfb=""
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

[[ -x $prefix/bin/spritesketch ]] || fail "no program in bin/"
for sprite in import.bmp import2.bmp; do
    cmp -s "$source/assets/$sprite" "$prefix/share/spritesketch/$sprite" ||
        fail "share/spritesketch/$sprite is not the sample sprite"
done
icon=$prefix/share/icons/hicolor/32x32/apps/spritesketch.png
[[ $(identify -format '%m %w %h' "$icon") == "PNG 32 32" ]] || fail "the icon is no 32 x 32 PNG"

launcher=$prefix/share/applications/spritesketch.desktop
desktop-file-validate "$launcher" || fail "the launcher does not validate"
entry() { sed -n "s/^$1=//p" "$launcher"; }
[[ $(entry Exec) == "\"$prefix/bin/spritesketch\"" ]] || fail "Exec=$(entry Exec)"
[[ $(entry Path) == "$prefix/share/spritesketch" ]] || fail "Path=$(entry Path)"
[[ $(entry Icon) == spritesketch ]] || fail "Icon=$(entry Icon)"

# What a software centre reads: the metadata, and the launcher it names. Its id is the one the
# launcher and the Wayland app id have, "spritesketch"; the validator advises a reverse domain
# name, and renaming the launcher would hide the program from its users' menus and task bars.
# The program has no home page yet, and an address made up for it would send users nowhere;
# validators before AppStream 1.0 do not ask for one, nor know the tag. Those validators do not
# know the <developer> element either, which 1.0 asks for in place of <developer_name>: that
# one report of it is let through, and any other issue fails.
overrides=cid-desktopapp-is-not-rdns=pedantic
known_tag() {
    local said
    said=$(appstreamcli validate --no-net --override="$1=pedantic" /dev/null 2>&1 || true)
    [[ $said != *"not recognized"* ]]
}
known_tag url-homepage-missing && overrides+=,url-homepage-missing=pedantic
if ! appstreamcli validate-tree --strict --no-net --override="$overrides" "$prefix" \
    >"$work/appstream" 2>&1; then
    old_validator='I: spritesketch:[0-9]+: unknown-tag developer'
    issues=$(sed -n 's/^ *\([EWI]: \)/\1/p' "$work/appstream")
    if grep -vqxE "$old_validator" <<<"$issues" || ! grep -qxE "$old_validator" <<<"$issues"; then
        fail "the metadata does not validate: $(cat "$work/appstream")"
    fi
fi

page=$prefix/share/man/man1/spritesketch.1.gz
gzip -t "$page" 2>/dev/null || fail "the manual page is not compressed"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the manual page renders with warnings: $warnings"
MANWIDTH=80 man -l "$page" | grep -q '^NAME' || fail "the manual page renders empty"

# Start it through the launcher on an X server of our own, from somewhere else.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY
cd "$work"
gio launch "$launcher" 2>/dev/null
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
    fail "the launcher opened no window"
pid=$(xdotool getwindowpid "$window")
[[ $(readlink "/proc/$pid/cwd") == "$prefix/share/spritesketch" ]] ||
    fail "the program runs in $(readlink "/proc/$pid/cwd")"

# Click Init. Once it has loaded the sprite it draws the green frame along its track.
xdotool mousemove --window "$window" 453 214 click 1
frame=""
for _ in $(seq 50); do
    frame=$(import -window "$window" -depth 8 -crop 1x1+100+19 -format '%[hex:p{0,0}]' info:)
    [[ $frame == 008000 ]] && break
    sleep 0.1
done
[[ $frame == 008000 ]] || fail "Init drew no frame: the pixel on its track is #$frame"
if xdotool search --onlyvisible --name '^spritesketch$' >/dev/null; then
    fail "Init showed an error box"
fi
kill "$pid"
echo "installed and launched from $prefix"
