#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: on a minimal Debian 12 made afresh with
# debootstrap (git, sudo and ca-certificates added, nothing else), in a clone of the committed
# HEAD, as a user with sudo rights. scripts/run.sh must open the window "Form1" on an X server
# of this machine (its abstract socket reaches into the chroot), and scripts/test.sh must pass.
#
# Usage, as root, from a checkout:  scripts/fresh-machine.sh [--keep]
#   --keep  leaves the made system in place afterwards, for a look inside
# Needs about 4 GB under /tmp and 5 to 15 minutes. The base system is made once and kept in
# /var/cache/spritesketch-fresh-machine/. The apt sources are this machine's own, so the chroot
# sees the same archive and suites. Exits 0 only when both commands pass.
set -euo pipefail

keep=0
case ${1:-} in
    --keep) keep=1 ;;
    "") ;;
    *) echo "usage: scripts/fresh-machine.sh [--keep]" >&2 && exit 2 ;;
esac
[[ $(id -u) -eq 0 ]] || { echo "scripts/fresh-machine.sh makes a chroot: run it as root" >&2 && exit 2; }
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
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
    apt-get -qq update >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends "${need[@]}" >/dev/null
fi

# This machine's Debian sources, in either of apt's two formats.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && grep -qsE '^[^#]*(deb|URIs:)' "$f" && sources+=("$f")
done
mirror=$(cat "${sources[@]}" | sed -n \
    -e 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)\/\{0,1\}[[:space:]]*$/\1/p' \
    -e 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\/debian\)\/\{0,1\}[[:space:]]\{1,\}bookworm[[:space:]].*/\2/p' |
    head -n 1)
[[ -n $mirror ]] || { echo "no Debian archive for bookworm in this machine's apt sources" >&2 && exit 2; }

# The base system, made once; a lock keeps two runs from making it at the same time.
mkdir -p "$cache"
base=$cache/bookworm-minbase.tar
exec 9>"$cache/lock"
flock 9
if [[ ! -f $base ]]; then
    log "making a minimal Debian 12 (once; kept in $cache)"
    made=$(mktemp -d /tmp/fresh-base.XXXXXX)
    if ! debootstrap --variant=minbase --include=git,sudo,ca-certificates bookworm "$made" "$mirror" \
        >"$cache/debootstrap.log" 2>&1; then
        tail -n 20 "$cache/debootstrap.log" >&2
        rm -rf "$made"
        exit 1
    fi
    tar -C "$made" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf "$made"
fi
flock -u 9

root=$(mktemp -d /tmp/fresh-machine.XXXXXX)
xvfb=""
# Every way out ends what runs inside, unmounts and removes the system.
cleanup() {
    local status=$?
    set +e
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$root"* ]] && kill -9 "${proc#/proc/}" 2>/dev/null
    done
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    for mount in dev/shm dev/pts dev sys proc; do
        mountpoint -q "$root/$mount" && umount -R -l "$root/$mount"
    done
    if ((keep)); then
        echo "kept: $root"
    elif grep -q " $root/" /proc/mounts; then
        echo "something is still mounted in $root; it is left in place" >&2
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

tar -C "$root" -xf "$base"
chmod 755 "$root"
rm -f "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*
for f in "${sources[@]}"; do cp "$f" "$root$f"; done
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
as_user() {
    inside su "$user" -c "cd ~/project && export XDG_RUNTIME_DIR=/run/user/$uid && $*"
}

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 display <"$fifo" || { echo "Xvfb did not start" >&2 && exit 1; }
rm -f "$fifo"
export DISPLAY=:$display

failed=0
log "scripts/run.sh as $user, on a fresh Debian 12, commit ${commit:0:12}"
SECONDS=0
as_user "DISPLAY=:$display scripts/run.sh" >"$root/run.log" 2>&1 &
run=$!
window=""
while kill -0 "$run" 2>/dev/null && ((SECONDS < 1500)); do
    window=$(xwininfo -name Form1 2>/dev/null | awk '/Window id:/ { print $4 }') && [[ -n $window ]] && break
    sleep 1
done
if [[ -n $window ]]; then
    echo "PASS scripts/run.sh: the window Form1 after $SECONDS s"
    # Closed as a session end closes it; the program then ends its loop by itself.
    pid=$(xprop -id "$window" _NET_WM_PID | awk '{ print $NF }')
    [[ $pid =~ ^[0-9]+$ ]] && kill -TERM "$pid"
    for _ in $(seq 50); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
else
    echo "FAIL scripts/run.sh: no window Form1 after $SECONDS s; the last lines it printed:"
    tail -n 30 "$root/run.log"
    failed=1
fi
kill "$run" 2>/dev/null || true
wait "$run" 2>/dev/null || true

log "scripts/test.sh as $user"
SECONDS=0
if as_user scripts/test.sh 2>&1 | tee "$root/test.log"; then
    echo "PASS scripts/test.sh in $SECONDS s"
else
    echo "FAIL scripts/test.sh after $SECONDS s"
    failed=1
fi
packages=$(inside dpkg-query -W -f='${Installed-Size}\n' | awk '{ kb += $1 } END { printf "%.1f GB", kb / 1e6 }')
echo "disk: $(du -sh --one-file-system "$root" | cut -f1) in all, of which $packages of installed packages"
exit "$failed"
