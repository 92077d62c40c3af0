#!/usr/bin/env bash
# Runs a build's tests (ctest) with TMPDIR in a folder of known modes, and
# checks that they left the machine as they found them.
#
#   bash scripts/ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]
#
# The tests run with TMPDIR (and Google Test's TEST_TMPDIR) in a fresh
# folder (mode 1777, in a folder of mode 755 under /tmp; with --as, owned by
# USER and of mode 700). Before and
# after the run it notes the mode and owner of that folder and of each
# folder above it (/tmp and / among them), of the build folder and each
# folder above it, and of /tmp/.X11-unix (or that there is none), and what
# /tmp and /tmp/.X11-unix hold. The run fails, with a message naming each
# thing, where after it
#   - a mode or an owner of these changed, or /tmp/.X11-unix came or went;
#   - anything is left in the TMPDIR folder;
#   - /tmp or /tmp/.X11-unix holds something it did not hold before (a
#     compiler's temporary files, cc*.*, of a build running beside, aside);
#   - a process that the tests started still runs 5 s after (one whose
#     environment names the TMPDIR folder).
# Then it removes the folder and what was left in it.
#
# With --as USER (root only) the tests run as that user (setpriv, no
# supplementary groups), from a copy of the build's test lists in a folder
# of that user's (ctest writes its logs beside them; the build folder stays
# root's, and must be readable by all): an ordinary user's `ctest`, whose
# tests must pass or skip with their reason.
#
# It prints the reason each test that skipped gave (its line "SKIPPED: ").
# Its status: ctest's where the tests failed, otherwise 3 where the machine
# was not left as it was found, otherwise 0.
set -uo pipefail

AS=
if [ "${1:-}" = --as ]; then
    AS=${2:?usage: ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]}
    shift 2
fi
BUILD=$(cd "${1:?usage: ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]}" && pwd) || exit 2
shift

BASE=$(mktemp -d /tmp/zelphia2-ctest-clean.XXXXXX) || { echo "ctest-clean: no folder could be made in /tmp"; exit 2; }
chmod 755 "$BASE"
TMP=$BASE/tmp
mkdir "$TMP"
if [ -n "$AS" ]; then
    uid=$(id -u "$AS") && gid=$(id -g "$AS") || { rm -rf "$BASE"; exit 2; }
    chown "$uid:$gid" "$TMP"
    chmod 700 "$TMP"
    # The user's copy of the test lists, and a home of its own.
    RUNDIR=$BASE/ctest
    mkdir -p "$RUNDIR" "$BASE/home"
    (cd "$BUILD" && find . -name CTestTestfile.cmake -exec cp --parents {} "$RUNDIR" \;)
    chown -R "$uid:$gid" "$RUNDIR" "$BASE/home"
else
    chmod 1777 "$TMP"
    RUNDIR=$BUILD
fi

# Mode, owner and name of $@ and of each folder above each, one a line.
modes() {
    local path
    for path in "$@"; do
        while :; do
            stat -c '%a %U:%G %n' "$path"
            [ "$path" = / ] && break
            path=$(dirname "$path")
        done
    done | sort -u -k3
}
# What /tmp and /tmp/.X11-unix hold, one name a line (/tmp/.X11-unix's mode
# and owner, or that there is none).
held() {
    find /tmp /tmp/.X11-unix -mindepth 1 -maxdepth 1 ! -path "$BASE" 2>/dev/null | sort
    stat -c '%a %U:%G %n' /tmp/.X11-unix 2>/dev/null || echo "no /tmp/.X11-unix"
}
modes "$TMP" "$BUILD" >"$BASE/modes.before"
held >"$BASE/held.before"

if [ -n "$AS" ]; then
    (cd "$RUNDIR" && setpriv --reuid="$uid" --regid="$gid" --clear-groups \
        env HOME="$BASE/home" TMPDIR="$TMP" TEST_TMPDIR="$TMP" ctest "$@")
else
    (cd "$RUNDIR" && TMPDIR=$TMP TEST_TMPDIR=$TMP ctest "$@")
fi
status=$?
# Why each test that skipped did: its line "SKIPPED: ..." in ctest's log.
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^SKIPPED: / { print "skipped: " name ": " substr($0, 10) }' \
    "$RUNDIR/Testing/Temporary/LastTest.log" 2>/dev/null

# The processes the tests started, waited for a while.
left_processes() {
    grep -lsxzF "TMPDIR=$TMP" /proc/[0-9]*/environ | cut -d/ -f3 | while read -r pid; do
        [ -e "/proc/$pid" ] && echo "$pid $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | cut -c1-120)"
    done
}
for _ in $(seq 50); do
    [ -z "$(left_processes)" ] && break
    sleep 0.1
done

problems=()
while read -r line; do problems+=("changed: $line"); done < <(
    modes "$TMP" "$BUILD" >"$BASE/modes.after"
    diff "$BASE/modes.before" "$BASE/modes.after" | sed -n 's/^< /before: /p; s/^> /after:  /p'
)
while read -r path; do problems+=("left in TMPDIR: $path"); done < <(
    find "$TMP" -mindepth 1 -maxdepth 1 | sort
)
while read -r line; do problems+=("$line"); done < <(
    held >"$BASE/held.after"
    diff "$BASE/held.before" "$BASE/held.after" | sed -n 's/^> //p' | grep -v '^/tmp/cc[^/]*\.[a-z]*$' |
        sed 's/^no \/tmp\/.X11-unix$/\/tmp\/.X11-unix was removed/; s/^[0-7]* .* \/tmp\/.X11-unix$/\/tmp\/.X11-unix is now: &/; s/^\//new in \/tmp: \//'
)
while read -r line; do problems+=("process left running: $line"); done < <(left_processes)

rm -rf "$BASE"
if [ ${#problems[@]} -gt 0 ]; then
    echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} did not leave the machine as they found it:"
    printf '  %s\n' "${problems[@]}"
    [ $status -ne 0 ] && exit $status
    exit 3
fi
echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} left the machine as they found it (TMPDIR empty, modes unchanged)"
exit $status
