#!/usr/bin/env bash
# Checks a built Debian package for what it holds: the installed files under /usr, the
# dependencies a clean system needs to run it, a launcher that points into /usr, and that the
# changelog, the metadata and the manual page name the release the package is.
# Usage: package-test.sh <spritesketch_*.deb>
set -euo pipefail
deb=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ -f $deb ]] || fail "no package $deb"

# Every package that dpkg-shlibdeps finds behind the program's libraries (Qt's are named
# differently from release to release), and the window system plugins that Qt loads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
names() { sed -e 's/([^)]*)//g' -e 's/[|,]/\n/g' | tr -d ' ' | sed '/^$/d'; }
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/debian" && touch "$work/debian/control"
found=$(cd "$work" && dpkg-shlibdeps -O root/usr/bin/spritesketch 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
grep -q '^libqt6' < <(names <<<"$found") || fail "dpkg-shlibdeps finds no Qt library: $found"
for package in $(names <<<"$found") qt6-qpa-plugins; do
    names <<<"$depends" | grep -qx "$package" || fail "Depends: $depends lacks $package"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in usr/bin/spritesketch usr/share/spritesketch/import.bmp \
    usr/share/spritesketch/import2.bmp usr/share/applications/spritesketch.desktop \
    usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/spritesketch.png \
    usr/share/metainfo/spritesketch.metainfo.xml usr/share/man/man1/spritesketch.1.gz \
    usr/share/doc/spritesketch/copyright usr/share/doc/spritesketch/changelog.gz; do
    grep -qx "./$file" <<<"$contents" || fail "the package lacks /$file"
done

launcher=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/spritesketch.desktop)
grep -qx 'Exec="/usr/bin/spritesketch"' <<<"$launcher" || fail "launcher: $launcher"
grep -qx 'Path=/usr/share/spritesketch' <<<"$launcher" || fail "launcher: $launcher"

# The changelog, the metadata and the manual page name the release the package is.
version=$(dpkg-deb -f "$deb" Version)
member() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/$1"; }
changelog=$(member doc/spritesketch/changelog.gz | gunzip | dpkg-parsechangelog -l - -S Version)
[[ $changelog == "$version" ]] || fail "the changelog's latest entry is $changelog, not $version"
release=$(member metainfo/spritesketch.metainfo.xml | grep -o -m 1 '<release version="[^"]*"')
[[ $release == "<release version=\"$version\"" ]] || fail "the metadata's latest release: $release"
header=$(member man/man1/spritesketch.1.gz | gunzip | grep -m 1 '^\.TH')
[[ $header == *"\"spritesketch $version\""* ]] || fail "the manual page is of another release: $header"
echo "$(basename "$deb"): Depends: $depends"
