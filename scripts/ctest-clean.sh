#!/usr/bin/env bash
# Runs a build's tests (ctest) with TMPDIR in a folder of known modes, and
# checks that they left the machine as they found it: what the tests did,
# told from what other programs of the machine do meanwhile.
#
#   bash scripts/ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]
#
# The tests run with TMPDIR (and Google Test's TEST_TMPDIR) in a fresh
# folder (mode 1777, in a folder of mode 755 under /tmp; with --as, owned by
# USER and of mode 700), ctest in a session of its own (setsid). With
# TMPDIR so set, the tests make nothing directly in /tmp but the folder of
# claims of user ids, /tmp/zelphia2-test-uids (tests/common/claims.sh).
# The run fails, with a message naming each thing, where after it
#   - a mode or an owner changed of the TMPDIR folder, of the build folder,
#     or of a folder above either (/tmp and / among them);
#   - anything is left in the TMPDIR folder;
#   - /tmp, /tmp/.X11-unix or /dev/shm holds a new entry of the tests':
#     one named as the tests name theirs (zelphia2*, but another check's
#     own folder zelphia2-ctest-clean.*; a test or benchmark program's own
#     folder, PROGRAM-XXXXXX and PROGRAM-XXXXXX-NAME, PROGRAM one of the
#     programs in the build folder that its tests run), or owned by a user
#     id the tests run programs as (60100 to 60699, claims.sh and
#     claims_test.sh; with --as, USER's);
#   - the folder of claims holds a new entry, but a claim held by a test
#     that runs outside this run;
#   - a process of the run's still runs after the wait below: one whose
#     environment holds TMPDIR=this folder (the scripts' and the programs'
#     keepers among them, in sessions of their own on purpose), or in
#     ctest's session (a program started with `env -i` has lost TMPDIR,
#     not its session), or running as a user id the tests run programs as,
#     but one whose claim a test outside this run holds.
# What other programs make meanwhile does not count: an X server's lock
# and socket (.X5-lock, X5: the tests' X servers listen on their abstract
# socket alone and make neither, xserver.sh), Qt's runtime-USER of a
# program run without TMPDIR, a compiler's cc*.s, mktemp's tmp.*, anything
# in /dev/shm named otherwise; nor /tmp/.X11-unix coming or going. Nor
# another run of these tests beside, without a TMPDIR of its own: an entry
# that a process outside this run names (in its arguments or environment:
# a keeper names each path it keeps, keeper.sh) is that process's, and a
# process neither in ctest's session nor carrying this TMPDIR is not this
# run's. An entry or a process is judged twice, a second apart: another
# run's may be going meanwhile.
# The wait for the run's processes: until none is left, for up to
# ZELPHIA2_CLEAN_WAIT_SECONDS (20) seconds by the clock once ctest has
# ended. It took 1.3 to 3.3 s (the keepers ending; one scan of /proc takes
# about a second then) in 3 runs of common_tests, harness_test,
# claims_test and bench_picture, load 21 to 34 on 8 cores.
# Then it removes the folder and what was left in it; it ends no process.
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
# started, and carrying: the keepers' scan of processes by a token.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/common/keeper.sh" || exit 2

AS=
if [ "${1:-}" = --as ]; then
    AS=${2:?usage: ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]}
    shift 2
fi
BUILD=$(cd "${1:?usage: ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]}" && pwd) || exit 2
shift
WAIT_SECONDS=${ZELPHIA2_CLEAN_WAIT_SECONDS:-20}
# The folder of claims, and the user ids the tests run programs as.
CLAIMS=/tmp/zelphia2-test-uids
FIRST_UID=60100 LAST_UID=60699

# Its folder, in /tmp (ZELPHIA2_CLEAN_PLACE: elsewhere, for its own test).
PLACE=${ZELPHIA2_CLEAN_PLACE:-/tmp}
BASE=$(mktemp -d "$PLACE/zelphia2-ctest-clean.XXXXXX") || { echo "ctest-clean: no folder could be made in $PLACE"; exit 2; }
chmod 755 "$BASE"
TMP=$BASE/tmp
mkdir "$TMP"
uid=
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

# The names of the build's test and benchmark programs: the programs in the
# build folder that its tests run.
PROGRAMS=()
while read -r program; do PROGRAMS+=("$program"); done < <(
    find "$BUILD" -name CTestTestfile.cmake -exec grep -ho '"[^"]*"' {} + | tr -d '"' | while read -r arg; do
        case $arg in "$BUILD"/*) [ -f "$arg" ] && [ -x "$arg" ] && echo "${arg##*/}" ;; esac
    done | sort -u
)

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
# The entries of /tmp, /tmp/.X11-unix and /dev/shm, and all that the folder
# of claims holds: "OWNER_UID PATH", one a line.
entries() {
    {
        find /tmp /tmp/.X11-unix /dev/shm -mindepth 1 -maxdepth 1 ! -path "$BASE" -printf '%U %p\n'
        find "$CLAIMS" -mindepth 1 -printf '%U %p\n'
    } 2>/dev/null
}
modes "$TMP" "$BUILD" >"$BASE/modes.before"
entries >"$BASE/entries.before"

# ctest in a session of its own, SID (a background job is no group's
# leader: setsid needs no fork, its process is ctest's); a signal to this
# script (Ctrl+C at its terminal among them) is passed on to ctest's
# process group, which its tests share, as a terminal sends it.
cd "$RUNDIR" || exit 2
if [ -n "$AS" ]; then
    setsid setpriv --reuid="$uid" --regid="$gid" --clear-groups \
        env HOME="$BASE/home" TMPDIR="$TMP" TEST_TMPDIR="$TMP" ctest "$@" &
else
    TMPDIR=$TMP TEST_TMPDIR=$TMP setsid ctest "$@" &
fi
SID=$!
trap 'kill -HUP -- "-$SID" 2>/dev/null' HUP
trap 'kill -INT -- "-$SID" 2>/dev/null' INT
trap 'kill -TERM -- "-$SID" 2>/dev/null' TERM
wait "$SID"
status=$?
while kill -0 "$SID" 2>/dev/null; do
    wait "$SID"
    status=$?
done
trap - HUP INT TERM
cd / || exit 2
# Why each test that skipped did: its line "SKIPPED: ..." in ctest's log.
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^SKIPPED: / { print "skipped: " name ": " substr($0, 10) }' \
    "$RUNDIR/Testing/Temporary/LastTest.log" 2>/dev/null

# Whether process $1 is of this run: in ctest's session, or with TMPDIR this
# run's folder.
ours() {
    local stat fields
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    read -r -a fields <<<"${stat##*) }"
    [ "${fields[3]}" = "$SID" ] || grep -qsxzF "TMPDIR=$TMP" "/proc/$1/environ"
}
# Whether the claim folder $1 is held by a test that runs outside this run.
others_claim() {
    local pid start
    read -r pid start 2>/dev/null <"$1/owner" || return 1
    [ -n "$pid" ] && [ "$(started "$pid")" = "$start" ] && ! ours "$pid"
}
# Whether user id $1 is one the tests run programs as.
test_uid() { [ "$1" -ge "$FIRST_UID" ] && [ "$1" -le "$LAST_UID" ] || [ "$1" = "${uid:-none}" ]; }

# The processes of this run still running, one a line: id, user id, command.
left_processes() {
    local pid owner
    {
        carrying "TMPDIR=$TMP"
        cat /proc/[0-9]*/stat 2>/dev/null | awk -v sid="$SID" '{ pid = $1; sub(/^.*\) /, ""); if ($4 == sid) print pid }'
        find /proc -mindepth 1 -maxdepth 1 -regex '/proc/[0-9]+' -uid +$((FIRST_UID - 1)) -uid -$((LAST_UID + 1)) \
            -printf '%U %f\n' 2>/dev/null | while read -r owner pid; do
            others_claim "$CLAIMS/$owner" || echo "$pid"
        done
    } | sort -un | while read -r pid; do
        owner=$(stat -c %u "/proc/$pid" 2>/dev/null) &&
            echo "$pid (user $owner) $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | cut -c1-120)"
    done
}
# The paths in /tmp and /dev/shm that processes outside this run name, in
# their arguments or their environment, one a line: another run of these
# tests beside (run without a TMPDIR of its own) names its folders so, to
# its keepers (keeper.sh's arguments: a script's work folder, a program's
# ZELPHIA2_TEST_FOLDER).
others_paths() {
    local file path pid
    grep -azoH -E '(/tmp|/dev/shm)/[^=:]*' /proc/[0-9]*/cmdline /proc/[0-9]*/environ 2>/dev/null |
        tr '\0' '\n' | while IFS= read -r file; do
        path=${file#/proc/*/*:} pid=${file#/proc/} pid=${pid%%/*}
        ours "$pid" || echo "$path"
    done | sort -u
}
# Whether a process outside this run names the path $1, a folder of it or one
# named after it (its name and "-").
named_by_others() {
    local path
    [ -n "${OTHERS_PATHS+set}" ] || OTHERS_PATHS=$(others_paths)
    while IFS= read -r path; do
        [ -n "$path" ] || continue
        [[ $1 == "$path" || $1 == "$path"-* || $path == "$1"/* ]] && return 0
    done <<<"$OTHERS_PATHS"
    return 1
}
# Whether the entry $2 of /tmp, /tmp/.X11-unix or /dev/shm, or in the folder
# of claims, owned by user id $1, is the tests' and still there (another
# run's claim, listed, may have gone since).
tests_entry() {
    tests_name "$@" && ! named_by_others "$2" && { [ -e "$2" ] || [ -L "$2" ]; }
}
tests_name() {
    local owner=$1 path=$2 name=${2##*/} program claim
    case $path in
    "$CLAIMS")
        for claim in "$CLAIMS"/*; do others_claim "$claim" && return 1; done
        return 0
        ;;
    "$CLAIMS"/*)
        claim=${path#"$CLAIMS"/}
        ! others_claim "$CLAIMS/${claim%%/*}"
        return
        ;;
    esac
    test_uid "$owner" && return 0
    case $name in
    zelphia2-ctest-clean.*) [ "$path" != "/tmp/$name" ] ;;
    zelphia2*) return 0 ;;
    *)
        for program in "${PROGRAMS[@]}"; do
            # shellcheck disable=SC2053
            [[ $name == "$program"-?????? || $name == "$program"-??????-* ]] && return 0
        done
        return 1
        ;;
    esac
}

# The run's processes, waited for (its keepers end shortly after the tests).
deadline=$((SECONDS + WAIT_SECONDS))
while [ -n "$(left_processes)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done

problems=()
while read -r line; do problems+=("changed: $line"); done < <(
    modes "$TMP" "$BUILD" >"$BASE/modes.after"
    diff "$BASE/modes.before" "$BASE/modes.after" | sed -n 's/^< /before: /p; s/^> /after:  /p'
)
while read -r path; do problems+=("left in TMPDIR: $path"); done < <(
    find "$TMP" -mindepth 1 -maxdepth 1 | sort
)
# Judged twice, a second apart: another run's claim may be going meanwhile.
left=()
while read -r owner path; do
    tests_entry "$owner" "$path" && left+=("$owner $path")
done < <(
    entries >"$BASE/entries.after"
    awk 'NR == FNR { seen[substr($0, index($0, " ") + 1)] = 1; next }
         !(substr($0, index($0, " ") + 1) in seen)' "$BASE/entries.before" "$BASE/entries.after"
)
[ ${#left[@]} -gt 0 ] && sleep 1
unset OTHERS_PATHS
for line in "${left[@]}"; do
    owner=${line%% *} path=${line#* }
    tests_entry "$owner" "$path" && problems+=("left: $path (user $owner)")
done
# The processes left: those still there a second later (another run's,
# whose claim is being given back, may be going).
processes=$(left_processes)
if [ -n "$processes" ]; then
    sleep 1
    while read -r line; do
        grep -q "^${line%% *} " <<<"$processes" && problems+=("process left running: $line")
    done < <(left_processes)
fi

rm -rf "$BASE"
if [ ${#problems[@]} -gt 0 ]; then
    echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} did not leave the machine as they found it:"
    printf '  %s\n' "${problems[@]}"
    [ $status -ne 0 ] && exit $status
    exit 3
fi
echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} left the machine as they found it (TMPDIR empty, modes unchanged, nothing of theirs left)"
exit $status
