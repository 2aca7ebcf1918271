# shellcheck shell=bash
# Sourced by the scripts that install or make a Debian system; reads the tables beside it.
# release_row RELEASE: prints the table's row, "VERSION_ID CODENAME", for a release given by
# either; prints nothing for a release the table lacks.
release_row() {
    awk -v r="$1" '!/^#/ && NF && ($1 == r || $2 == r) { print $1, $2 }' \
        "$(dirname "${BASH_SOURCE[0]}")/debian-releases.txt"
}
supported_releases() {
    awk '!/^#/ && NF { printf "%sDebian %s (%s)", n++ ? ", " : "", $1, $2 } END { print "" }' \
        "$(dirname "${BASH_SOURCE[0]}")/debian-releases.txt"
}
# this_release: sets `release` (for the script that sources this) to this machine's VERSION_ID, or says in one line that the
# scripts do not support it and exits 1.
this_release() {
    local id version name
    # shellcheck source=/dev/null
    read -r id version name < <(. /etc/os-release && echo "${ID:-?} ${VERSION_ID:-?} ${PRETTY_NAME:-?}")
    if [[ $id != debian || -z $(release_row "$version") ]]; then
        echo "This is $name; the scripts support $(supported_releases) only." >&2
        exit 1
    fi
    # shellcheck disable=SC2034
    release=$version
}
# packages_for WHAT RELEASE: the packages of scripts/debian-packages.txt that WHAT (run, or
# test, which includes run) needs on that release.
packages_for() {
    awk -v what="$1" -v release="$2" '
        /^#/ || !NF { next }
        what == "run" && $1 != "run" { next }
        NF < 3 || index("," $3 ",", "," release ",") { print $2 }' \
        "$(dirname "${BASH_SOURCE[0]}")/debian-packages.txt"
}
