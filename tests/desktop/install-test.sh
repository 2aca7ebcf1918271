#!/usr/bin/env bash
# Checks what a desktop finds where the program is installed: the files, icons at every size
# enlarged pixel for pixel from the 32 x 32 one, a valid launcher pointing at them, valid
# metadata from which a software centre's catalogue takes the program with its icons, a manual
# page that renders, and that the launcher, started as a desktop starts it, runs the program
# where Init finds its sprite and shows it.
# Usage: install-test.sh <source directory> [<cmake> <build directory>]
#   With cmake and a build directory it installs the build into a scratch prefix and checks that;
#   without them it checks the prefix that SPRITESKETCH_PREFIX names (/usr for the installed
#   package).
set -euo pipefail
source=$1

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

if (($# == 3)); then
    prefix=$work/prefix
    "$2" --install "$3" --prefix "$prefix" >/dev/null
elif [[ -n ${SPRITESKETCH_PREFIX:-} ]]; then
    prefix=$SPRITESKETCH_PREFIX
else
    echo "usage: install-test.sh <source directory> [<cmake> <build directory>]," \
        "or SPRITESKETCH_PREFIX set" >&2
    exit 2
fi

[[ -x $prefix/bin/spritesketch ]] || fail "no program in bin/"
for sprite in import.bmp import2.bmp; do
    cmp -s "$source/assets/$sprite" "$prefix/share/spritesketch/$sprite" ||
        fail "share/spritesketch/$sprite is not the sample sprite"
done
icons=$prefix/share/icons/hicolor
small=$icons/32x32/apps/spritesketch.png
[[ $(identify -format '%m %w %h' "$small") == "PNG 32 32" ]] || fail "the icon is no 32 x 32 PNG"
# The larger icons are the small one enlarged pixel for pixel, as ImageMagick samples it.
for size in 48 64 128 256; do
    icon=$icons/${size}x$size/apps/spritesketch.png
    [[ $(identify -format '%m %w %h' "$icon") == "PNG $size $size" ]] ||
        fail "the ${size} px icon is no $size x $size PNG"
    convert "$small" -sample "${size}x$size!" "$work/sampled.png"
    differ=$(compare -metric AE "$work/sampled.png" "$icon" null: 2>&1) || true
    [[ $differ == 0 ]] || fail "the $size px icon is not the 32 px one enlarged: $differ pixels differ"
done

launcher=$prefix/share/applications/spritesketch.desktop
desktop-file-validate "$launcher" || fail "the launcher does not validate"
entry() { sed -n "s/^$1=//p" "$launcher"; }
[[ $(entry Exec) == "\"$prefix/bin/spritesketch\"" ]] || fail "Exec=$(entry Exec)"
[[ $(entry Path) == "$prefix/share/spritesketch" ]] || fail "Path=$(entry Path)"
[[ $(entry Icon) == spritesketch ]] || fail "Icon=$(entry Icon)"

# What a software centre reads: the metadata, the launcher it names and the icons, copied apart
# so that an installed package is checked without whatever else is installed beside it.
tree=$work/tree/usr/share
mkdir -p "$tree/metainfo" "$tree/applications"
cp "$prefix/share/metainfo/spritesketch.metainfo.xml" "$tree/metainfo/"
cp "$launcher" "$tree/applications/"
for size in 32 48 64 128 256; do
    mkdir -p "$tree/icons/hicolor/${size}x$size/apps"
    cp "$icons/${size}x$size/apps/spritesketch.png" "$tree/icons/hicolor/${size}x$size/apps/"
done
# The metadata's id is the one the launcher and the Wayland app id have, "spritesketch"; the
# validator advises a reverse domain name, and renaming the launcher would hide the program
# from its users' menus and task bars.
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
if ! appstreamcli validate-tree --strict --no-net --override="$overrides" "$work/tree/usr" \
    >"$work/appstream" 2>&1; then
    old_validator='I: spritesketch:[0-9]+: unknown-tag developer'
    issues=$(sed -n 's/^ *\([EWI]: \)/\1/p' "$work/appstream")
    if grep -vqxE "$old_validator" <<<"$issues" || ! grep -qxE "$old_validator" <<<"$issues"; then
        fail "the metadata does not validate: $(cat "$work/appstream")"
    fi
fi

# The catalogue a software centre reads, made as Debian's archive makes it: the program with its
# icons, each the installed one as it is (appstream-compose; the validator alone on a system
# without it).
if appstreamcli compose --help >/dev/null 2>&1; then
    appstreamcli compose --origin=spritesketch --result-root="$work/catalogue" "$work/tree" \
        >"$work/compose" 2>&1 || fail "appstreamcli compose: $(cat "$work/compose")"
    catalogue=$(find "$work/catalogue" -name 'spritesketch.xml.gz' | head -n 1)
    [[ -n $catalogue ]] || fail "appstreamcli compose made no catalogue: $(cat "$work/compose")"
    zgrep -q '<id>spritesketch</id>' "$catalogue" || fail "the catalogue lacks the program"
    for size in 48 64 128; do
        zgrep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">" "$catalogue" ||
            fail "the catalogue has no $size px icon: $(zcat "$catalogue")"
        cached=$(find "$work/catalogue" -path "*/${size}x$size/spritesketch.png" | head -n 1)
        differ=$(compare -metric AE "$cached" "$icons/${size}x$size/apps/spritesketch.png" null: 2>&1) ||
            true
        [[ $differ == 0 ]] ||
            fail "the catalogue's $size px icon is not the installed one"
    done
fi

# Uncompressed where CMake installs it, compressed in the package.
page=$prefix/share/man/man1/spritesketch.1
[[ -f $page ]] || page=$page.gz
[[ -f $page ]] || fail "no manual page"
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

# Click Init. Once it has loaded the sprite it draws the green frame along its track, and the
# sprite shows on it: colours of the sprite's own (not its see-through background, which a
# corner has) appear in the strip of its track, beyond those the strip had before.
colours() { convert "$@" -alpha off -depth 8 -unique-colors txt: | awk 'NR > 1 { print $3 }' | sort -u; }
strip() {
    import -window "$window" -crop 340x32+0+20 +repage "$work/strip.png"
    colours "$work/strip.png"
}
sprite=$prefix/share/spritesketch/import.bmp
corner=$(convert "$sprite" -alpha off -depth 8 -format '#%[hex:p{0,0}]' info:)
shown=$(comm -23 <(colours "$sprite" | grep -vx "$corner") <(strip))
[[ -n $shown ]] || fail "no colour of the sprite is its own: the test cannot tell it on the track"
xdotool mousemove --window "$window" 453 214 click 1
frame=""
for _ in $(seq 50); do
    frame=$(import -window "$window" -depth 8 -crop 1x1+100+19 -format '%[hex:p{0,0}]' info:)
    [[ $frame == 008000 ]] && break
    sleep 0.1
done
[[ $frame == 008000 ]] || fail "Init drew no frame: the pixel on its track is #$frame"
seen=""
for _ in $(seq 50); do
    seen=$(comm -12 <(echo "$shown") <(strip))
    [[ -n $seen ]] && break
    sleep 0.1
done
[[ -n $seen ]] || fail "Init showed no sprite on its track"
if xdotool search --onlyvisible --name '^spritesketch$' >/dev/null; then
    fail "Init showed an error box"
fi
kill "$pid"
echo "installed and launched from $prefix"
