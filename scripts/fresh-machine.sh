#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: on a minimal Debian made afresh with
# debootstrap (git, sudo and ca-certificates added, nothing else), in a clone of the committed
# HEAD, as a user with sudo rights. scripts/run.sh must open the window "Form1" on an X server
# of this machine (its abstract socket reaches into the chroot), and scripts/test.sh must pass.
#
# With --package it builds the Debian package there instead, as a Debian build machine does
# (scripts/fresh-package.sh): `apt-get build-dep` installs what debian/control asks for and
# nothing else, first without the tests (-P nocheck) for a build of the program alone, then all
# of it for `dpkg-buildpackage -us -uc` with the tests, from another folder, as the user.
# lintian, hardening-check and tests/desktop/package-test.sh check what it built, the
# autopkgtest runs against the installed package (the null runner, in the same system), and the
# two builds must give byte-identical .debs.
#
# Usage, as root, from a checkout:
#   scripts/fresh-machine.sh [--release VERSION|CODENAME] [--package] [--keep]
#   --release  a release of scripts/debian-releases.txt (12 or bookworm, 13 or trixie); by
#              default this machine's own
#   --package  the package's build and checks, in place of the two commands
#   --keep     leaves the made system in place afterwards, for a look inside
# Needs about 4 GB under /tmp and 5 to 15 minutes. Each release's base system is made once and
# kept in /var/cache/spritesketch-fresh-machine/, one file each. Its apt sources name the Debian
# archive that this machine's own sources use. Exits 0 only when both commands pass.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/release.sh
source "$here/release.sh"

usage() { echo "usage: scripts/fresh-machine.sh [--release VERSION|CODENAME] [--package] [--keep]" >&2 && exit 2; }
keep=0
package=0
wanted=""
while (($#)); do
    case $1 in
        --keep) keep=1 ;;
        --package) package=1 ;;
        --release) (($# >= 2)) || usage; wanted=$2 && shift ;;
        *) usage ;;
    esac
    shift
done
if [[ -z $wanted ]]; then
    this_release
    wanted=$release
fi
read -r release suite < <(release_row "$wanted") || true
if [[ -z ${suite:-} ]]; then
    echo "no release $wanted: the scripts support $(supported_releases)" >&2
    exit 2
fi
[[ $(id -u) -eq 0 ]] || { echo "scripts/fresh-machine.sh makes a chroot: run it as root" >&2 && exit 2; }
repo=$(git -C "$here" rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
cache=/var/cache/spritesketch-fresh-machine
user=newcomer

log() { echo "== $*"; }

# What this script itself needs on the machine that runs it.
need=()
command -v debootstrap >/dev/null || need+=(debootstrap)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xwininfo >/dev/null || need+=(x11-utils)
if ((${#need[@]})); then
    log "installing ${need[*]} on this machine"
    # Runs for other releases may be installing the same at the same time.
    mkdir -p "$cache"
    flock "$cache/host-apt.lock" sh -c 'apt-get -qq update >/dev/null &&
        DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends "$@" >/dev/null' \
        sh "${need[@]}"
fi

# The Debian archive (and its security archive) that this machine's sources use, in either of
# apt's two formats.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && grep -qsE '^[^#]*(deb|URIs:)' "$f" && sources+=("$f")
done
((${#sources[@]})) || { echo "this machine has no apt sources to take the Debian archive from" >&2 && exit 2; }
# archive NAME: the first address of this machine's sources whose path ends in /NAME.
archive() {
    sed -n -e 's/^URIs:[[:space:]]*//p' \
        -e 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\).*/\2/p' \
        "${sources[@]}" | tr ' ' '\n' | sed 's|/*$||' | grep -m 1 "/$1\$" || true
}
mirror=$(archive debian)
security=$(archive debian-security)
[[ -n $mirror ]] || { echo "no Debian archive in this machine's apt sources" >&2 && exit 2; }

made=""
root=""
xvfb=""
step=""
# Every way out ends what runs inside, unmounts and removes the system.
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    local status=$?
    set +e
    [[ -n $step ]] && kill "$step" 2>/dev/null && wait "$step" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    [[ -n $made ]] && release "$made" 0
    [[ -n $root ]] && release "$root" "$keep"
    exit "$status"
}
# release DIR KEEP: ends every process that runs inside the tree, unmounts whatever is mounted
# in it, and removes it unless KEEP is 1.
# shellcheck disable=SC2317  # called by cleanup
release() {
    local tree=$1 proc mount
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$tree"* ]] && kill -9 "${proc#/proc/}" 2>/dev/null
    done
    # The deepest first; a lazy unmount detaches at once what is still busy.
    awk -v t="$tree/" 'index($2, t) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r mount; do umount -l "$mount" 2>/dev/null; done
    if (($2)); then
        echo "kept: $tree"
    elif grep -q " $tree/" /proc/mounts; then
        echo "something is still mounted in $tree; it is left in place" >&2
    else
        rm -rf --one-file-system "$tree"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# in_step COMMAND...: runs a long step in the background and waits for it, so that a signal is
# handled at once rather than once the step is over.
in_step() {
    "$@" &
    step=$!
    local status=0
    wait "$step" || status=$?
    step=""
    return "$status"
}

# The base system, made once; a lock keeps two runs from making the same one at the same time.
mkdir -p "$cache"
base=$cache/$suite-minbase.tar
exec 9>"$cache/$suite.lock"
flock 9
if [[ ! -f $base ]]; then
    log "making a minimal Debian $release (once; kept in $cache)"
    made=$(mktemp -d /tmp/fresh-base.XXXXXX)
    if ! in_step debootstrap --variant=minbase --include=git,sudo,ca-certificates "$suite" "$made" \
        "$mirror" >"$cache/debootstrap-$suite.log" 2>&1; then
        tail -n 20 "$cache/debootstrap-$suite.log" >&2
        exit 1
    fi
    tar -C "$made" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf --one-file-system "$made"
    made=""
fi
flock -u 9

root=$(mktemp -d /tmp/fresh-machine.XXXXXX)
tar -C "$root" -xf "$base"
chmod 755 "$root"
rm -f "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*
{
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$suite" "$suite"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    if [[ -n $security ]]; then
        printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi
} >"$root/etc/apt/sources.list.d/debian.sources"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"

inside() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 "$@"
}
inside useradd -m -s /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$user"
uid=$(inside id -u "$user")
# A login session would give the user a runtime directory of its own.
install -d -m 700 -o "$uid" -g "$uid" "$root/run/user/$uid"
git clone -q --no-local "$repo" "$root/home/$user/project"
git -C "$root/home/$user/project" checkout -q "$commit"
inside chown -R "$user:$user" "/home/$user/project"
# as_user COMMAND [ARGUMENTS...]: runs the command in the clone as the user, its arguments
# passed on as they are.
as_user() {
    # shellcheck disable=SC2016  # expanded by the user's shell
    inside su "$user" -c 'cd ~/project && XDG_RUNTIME_DIR=/run/user/$(id -u) exec "$@"' -- sh "$@"
}

if ((package)); then
    # shellcheck source=scripts/fresh-package.sh
    source "$here/fresh-package.sh"
    exit "$failed"
fi

# The X server's display number, through a pipe in a directory of our own.
mkfifo "$root/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$root/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 display <"$root/display" || { echo "Xvfb did not start" >&2 && exit 1; }
rm -f "$root/display"
export DISPLAY=:$display

disk_kb() { du -sk --one-file-system "$root" | cut -f1; }
base_kb=$(disk_kb)
failed=0
log "scripts/run.sh as $user, on a fresh Debian $release ($suite), commit ${commit:0:12}"
SECONDS=0
as_user env DISPLAY=":$display" scripts/run.sh >"$root/run.log" 2>&1 &
run=$!
window=""
while kill -0 "$run" 2>/dev/null && ((SECONDS < 1500)); do
    window=$(xwininfo -name Form1 2>/dev/null | awk '/Window id:/ { print $4 }') && [[ -n $window ]] && break
    sleep 1
done
run_seconds=$SECONDS
if [[ -n $window ]]; then
    echo "PASS scripts/run.sh: the window Form1 after $run_seconds s"
    # Closed as a session end closes it; the program then ends its loop by itself.
    pid=$(xprop -id "$window" _NET_WM_PID | awk '{ print $NF }')
    [[ $pid =~ ^[0-9]+$ ]] && kill -TERM "$pid"
    for _ in $(seq 50); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
else
    echo "FAIL scripts/run.sh: no window Form1 after $run_seconds s; the last lines it printed:"
    tail -n 30 "$root/run.log"
    failed=1
fi
kill "$run" 2>/dev/null || true
wait "$run" 2>/dev/null || true
# shellcheck disable=SC2016  # dpkg-query's own field syntax
installed() { inside dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' | awk '/^ii/ { kb += $2; n++ } END { printf "%d packages (%.1f GB)", n, kb / 1e6 }'; }
run_packages=$(installed)
run_kb=$(disk_kb)

log "scripts/test.sh as $user"
SECONDS=0
if in_step as_user scripts/test.sh > >(tee "$root/test.log") 2>&1; then
    echo "PASS scripts/test.sh in $SECONDS s"
else
    echo "FAIL scripts/test.sh after $SECONDS s"
    failed=1
fi
echo "Debian $release: $run_packages installed after scripts/run.sh, $(installed) after scripts/test.sh;" \
    "on disk $(awk -v b="$base_kb" -v r="$run_kb" -v t="$(disk_kb)" 'BEGIN { printf "%.1f GB more than the base system after scripts/run.sh, %.1f GB after scripts/test.sh", (r - b) / 1e6, (t - b) / 1e6 }')"
exit "$failed"
