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
# relations FILE FIELD: the packages that FIELD names in every paragraph of the deb822 FILE
# (debian/control, debian/tests/control), one a line, the first of each set of alternatives,
# without versions or architectures; "PACKAGE nocheck" where a build profile leaves it out
# without the tests. Substitution variables and autopkgtest's @ are left out.
relations() {
    awk -v field="$2" '
        /^#/ { next }
        /^[^ \t][^:]*:/ {
            name = $0; sub(/:.*/, "", name); inside = tolower(name) == tolower(field)
            if (inside) { value = $0; sub(/^[^:]*:/, "", value); list = list "," value }
            next
        }
        /^[ \t]/ { if (inside) list = list " " $0; next }
        { inside = 0 }
        END {
            n = split(list, items, ",")
            for (i = 1; i <= n; i++) {
                item = items[i]
                sub(/\|.*/, "", item)
                nocheck = item ~ /<[^>]*!nocheck/
                gsub(/\([^)]*\)|\[[^]]*\]|<[^>]*>|[ \t]/, "", item)
                if (item == "" || item ~ /^[@$]/) continue
                print item (nocheck ? " nocheck" : "")
            }
        }' "$1"
}
# packages_for WHAT RELEASE: the Debian packages that WHAT needs on that release. `run`, to
# build and run the program: what every Debian build has (build-essential), the build
# dependencies of debian/control that remain without the tests (debhelper aside, which only the
# package's build uses) and what the package depends on. `test`, all the rest: the build
# dependencies of the tests, what the autopkgtest needs (debian/tests/control), and the
# developers' tools of scripts/debian-packages.txt.
packages_for() {
    local top
    top=$(dirname "${BASH_SOURCE[0]}")/..
    {
        echo build-essential
        relations "$top/debian/control" Build-Depends | awk '$2 != "nocheck" && $1 !~ /^debhelper/ { print $1 }'
        relations "$top/debian/control" Depends | awk '{ print $1 }'
        if [[ $1 == test ]]; then
            relations "$top/debian/control" Build-Depends | awk '$2 == "nocheck" { print $1 }'
            relations "$top/debian/tests/control" Depends | awk '$1 != "spritesketch" { print $1 }'
            awk -v release="$2" '!/^#/ && NF && (NF < 2 || index("," $2 ",", "," release ",")) { print $1 }' \
                "$top/scripts/debian-packages.txt"
        fi
    } | awk '!seen[$0]++'
}
