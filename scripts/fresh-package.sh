# shellcheck shell=bash
# Sourced by scripts/fresh-machine.sh --package, in the system it has made: builds the Debian
# package as a Debian build machine does, first without the tests from a folder of its own with
# only what `-P nocheck` asks for installed, then with the tests from the clone with everything;
# checks what it built, and compares the two builds' .debs. Sets `failed`.
# shellcheck disable=SC2154,SC2034  # the variables scripts/fresh-machine.sh sets, and reads back

# The warnings and errors lintian may report, each explained in docs/packaging.md; any other
# above info fails the build.
explained=(
    appstream-metadata-validation-failed
)

failed=0
home=/home/$user
# step ID DESCRIPTION COMMAND...: the step's whole output goes to package-ID.log in the system; a
# failing one shows its tail.
step() {
    local name=$2 log=$root/package-$1.log
    shift 2
    SECONDS=0
    if in_step "$@" >"$log" 2>&1; then
        echo "PASS $name in $SECONDS s"
    else
        echo "FAIL $name after $SECONDS s; the last lines of its log:"
        tail -n 40 "$log"
        failed=1
        return 1
    fi
}
as_root() {
    # shellcheck disable=SC2016  # expanded by the shell inside
    inside sh -c 'cd "$1" && shift && DEBIAN_FRONTEND=noninteractive exec "$@"' sh "$home/project" "$@"
}
# shellcheck disable=SC2016  # dpkg-query's own field syntax
count() { inside dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }

log "the Debian package on a fresh Debian $release ($suite), commit ${commit:0:12}"
# First the program alone, from another folder of another name and depth, with nothing installed
# but what the build without the tests asks for.
again=$home/elsewhere/a-second-place
git clone -q --no-local "$repo" "$root$again"
git -C "$root$again" checkout -q "$commit"
inside chown -R "$user:$user" "$home/elsewhere"
step build-dep-nocheck "apt-get build-dep -P nocheck ./" as_root \
    sh -c 'apt-get update && apt-get build-dep -y --no-install-recommends -P nocheck ./' || return 0
echo "$(count) packages installed with the build dependencies without the tests"
# shellcheck disable=SC2016  # expanded by the user's shell
step nocheck "dpkg-buildpackage -us -uc -b -P nocheck, in $again" inside su "$user" -c \
    'cd "$1" && DEB_BUILD_OPTIONS=nocheck exec dpkg-buildpackage -us -uc -b -jauto -Pnocheck' -- sh "$again" ||
    return 0

# Then the whole build, with the tests, from the clone.
step build-dep "apt-get build-dep ./" as_root sh -c 'apt-get build-dep -y --no-install-recommends ./' ||
    return 0
echo "$(count) packages installed with all the build dependencies"
step build "dpkg-buildpackage -us -uc, with the tests" as_user dpkg-buildpackage -us -uc -jauto || return 0
grep -E 'tests passed|tests failed' "$root/package-build.log" || true

# The checkers, added only now so that the build had nothing it did not ask for.
step checkers "installing lintian, devscripts and autopkgtest" as_root \
    apt-get install -y --no-install-recommends lintian devscripts autopkgtest || return 0

version=$(inside dpkg-parsechangelog -l "$home/project/debian/changelog" -S Version)
arch=$(inside dpkg --print-architecture)
changes=$home/spritesketch_${version}_$arch.changes
deb=$home/spritesketch_${version}_$arch.deb

echo "== lintian -I -E --pedantic over the .changes (Debian $release's lintian)"
ran=0
as_user lintian -I -E --pedantic --fail-on none "$changes" >"$root/package-lintian.log" 2>&1 || ran=$?
cat "$root/package-lintian.log"
unexplained=$(sed -n 's/^[EW]: [^:]*: \([^ ]*\).*/\1/p' "$root/package-lintian.log" |
    grep -vxF -f <(printf '%s\n' "${explained[@]}") | sort -u | tr '\n' ' ' || true)
if ((ran != 0)); then
    echo "FAIL lintian did not run through (status $ran)"
    failed=1
elif [[ -n $unexplained ]]; then
    echo "FAIL lintian: warnings or errors that docs/packaging.md does not explain: $unexplained"
    failed=1
else
    echo "PASS lintian: nothing above info but the tags docs/packaging.md explains"
fi

# Every hardening feature this release's toolchain can give. Which it can is what it gives a
# probe built with the same flags: neither release can mark an executable for control flow
# protection, for one (see debian/rules). A feature the probe has and the program lacks fails.
cat >"$root/tmp/probe.cpp" <<'PROBE'
#include <cstdio>
#include <cstring>
int main(int argc, char** argv) {
    char copy[16];
    std::strcpy(copy, argc > 1 ? argv[1] : "probe");
    std::printf("%s\n", copy);
}
PROBE
# shellcheck disable=SC2016  # expanded by the shell inside
inside sh -c 'cd /tmp && export DEB_BUILD_MAINT_OPTIONS=hardening=+all &&
    g++ $(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) \
        $(dpkg-buildflags --get LDFLAGS) probe.cpp -o probe' >/dev/null 2>&1
inside dpkg-deb -x "$deb" /tmp/unpacked
# features ELF: each feature hardening-check reports, and its verdict (yes, no, unknown).
features() { inside hardening-check "$1" 2>&1 | sed -n 's/^ \([^:]*\): \([a-z]*\).*/\1\t\2/p' || true; }
lacking=$(join -t $'\t' <(features /tmp/probe | sort) <(features /tmp/unpacked/usr/bin/spritesketch | sort) |
    awk -F '\t' '$2 == "yes" && $3 == "no" { print $1 }')
offered=$(features /tmp/probe | awk -F '\t' '$2 != "no" { print $1 }' | paste -sd, | sed 's/,/, /g')
inside hardening-check /tmp/unpacked/usr/bin/spritesketch >"$root/package-hardening.log" 2>&1 || true
if [[ -z $(features /tmp/probe) ]]; then
    echo "FAIL hardening-check: no report of the probe"
    failed=1
elif [[ -n $lacking ]]; then
    echo "FAIL hardening-check: the program lacks what the toolchain gives a probe: $(paste -sd, <<<"$lacking")"
    failed=1
else
    echo "PASS hardening-check: the program lacks nothing that a probe has ($offered)"
fi
sed 's/^/    /' "$root/package-hardening.log"
step contents "tests/desktop/package-test.sh" as_user tests/desktop/package-test.sh "$deb" || true
step autopkgtest "autopkgtest, null runner, against the installed package" as_root \
    autopkgtest "$changes" -- null || true

# The two builds, from folders of different names and depths, with and without the tests: their
# .debs must not differ by a byte.
same=1
for name in spritesketch spritesketch-dbgsym; do
    file=${name}_${version}_$arch.deb
    first=$(sha256sum "$root$home/$file" | cut -d' ' -f1)
    second=$(sha256sum "$root$home/elsewhere/$file" | cut -d' ' -f1)
    echo "    $file: $first with the tests, $second without, from the other folder"
    [[ $first == "$second" ]] || same=0
done
if ((same)); then
    echo "PASS the two builds' .debs are byte-identical"
else
    echo "FAIL the two builds' .debs differ"
    failed=1
fi
echo "Debian $release: $(count) packages installed at the end"
