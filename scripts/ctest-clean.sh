#!/usr/bin/env bash
# Runs a build's tests (ctest) and checks that they left the machine as they
# found it, by a place and an identity of the run's own: nothing another
# program does meanwhile is taken for the tests', whatever its name or user.
#
#   bash scripts/ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]
#
# As root, ctest runs in a mount and a process namespace of its own
# (unshare): /tmp and /dev/shm are empty tmpfs that only the run sees,
# TMPDIR is a folder there, every process the tests start stays in the
# namespace (setsid, env -i or a double fork change nothing), and the tests
# make their control groups in one of the run's (ZELPHIA2_CGROUP). The run
# fails (status 3, each thing named) where, after ctest, anything is left
# in that /tmp, /dev/shm or TMPDIR, in the run's control group or in the
# build folder (but ctest's Testing/), a claim of a user id made in the
# namespace is left (claims.sh), a mode or owner changed from / down to
# TMPDIR or to the build, or a process of the namespace still runs
# ZELPHIA2_CLEAN_WAIT_SECONDS (20) seconds by the clock after ctest's end.
# Where the namespace is refused (an ordinary user, a container without the
# capability) it says so, and judges only TMPDIR, left empty, and the
# processes that carry TMPDIR. Then it ends and removes what is left.
#
# A signal (Ctrl+C, SIGTERM, SIGHUP) ends ctest and every process of the
# run (SIGTERM, then SIGKILL 5 s later), removes what the run made, and
# ends this script by the same signal. A SIGKILL of it ends the namespace
# too (setpriv --pdeathsig); the next run removes what that leaves (an own
# folder whose lock no process holds is stale).
#
# With --as USER (root only) ctest runs as that user, from a copy of the
# build's test lists (the build folder must be readable by all).
# It prints the reason each test that skipped gave. Its status: ctest's
# where the tests failed, otherwise 3 where the machine was not left as it
# was found, otherwise 0.
set -uo pipefail
# A shell without job control starts its background commands with SIGINT
# ignored, which a script cannot trap: run anew with it as at a terminal.
while read -r key value; do
    [ "$key" = SigIgn: ] && [ "${1:-}" != --inside ] && (((0x$value >> 1) & 1)) &&
        exec env --default-signal=INT bash "${BASH_SOURCE[0]}" "$@"
done </proc/$$/status
# Signals first, before anything is made: noted, and passed on to the run.
caught= child= INSIDE= problems=()
for signal in HUP INT TERM; do trap "caught=\${caught:-$signal}; end_child" "$signal"; done
# The run (its session, and inside all but this shell) is sent SIGTERM.
end_child() {
    [ -n "$INSIDE" ] && kill -TERM -1 2>/dev/null
    [ -n "$child" ] && kill -TERM -- "-$child" 2>/dev/null
}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/common" && pwd) || exit 2
# started, carrying, end_processes; CLAIMS, claim_held, busy, drop_claims.
source "$HERE/keeper.sh" && source "$HERE/claims.sh" || exit 2

usage='usage: ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]'
[ "${1:-}" = --inside ] && INSIDE=yes && shift
AS=
[ "${1:-}" = --as ] && AS=${2:?$usage} && shift 2
BUILD=$(cd "${1:?$usage}" && pwd) || exit 2
shift
WAIT_SECONDS=${ZELPHIA2_CLEAN_WAIT_SECONDS:-20}
PREFIX=zelphia2-ctest-clean
# The pids hierarchy (version 1's, or version 2's where it offers the
# controller), as root: where the tests make their control groups.
GROUPS_ROOT=
if [ "$(id -u)" -ne 0 ]; then :; elif [ -f /sys/fs/cgroup/pids/cgroup.procs ]; then GROUPS_ROOT=/sys/fs/cgroup/pids
elif grep -qsw pids /sys/fs/cgroup/cgroup.subtree_control; then GROUPS_ROOT=/sys/fs/cgroup; fi

# Starts "$@" in a session of its own, $child, without the lock of the
# run's own folder, and waits for its end; sets status.
run_child() {
    ( [ -z "${own_lock:-}" ] || exec {own_lock}<&-; exec setsid "$@" ) &
    child=$!
    [ -n "$caught" ] && end_child
    wait "$child"
    status=$?
    while kill -0 "$child" 2>/dev/null; do wait "$child"; done
}

# Makes a new folder $1/PREFIX.XXXXXX, own, and holds its lock (own_lock)
# for the run's life.
own_folder() {
    for _ in 1 2 3; do
        own=$(mktemp -d "$1/$PREFIX.XXXXXX") || return 1
        # A sweep (below) may have taken it for stale before it was locked.
        exec {own_lock}<"$own" && flock -n "$own_lock" && [ "$own" -ef "/proc/$BASHPID/fd/$own_lock" ] && return 0
        exec {own_lock}<&-
    done
    return 1
}

# Removes the control group $1 and those in it, deepest first, each once
# its last process has left (a moment after its end), for up to 10 s.
remove_groups() {
    local deadline=$((SECONDS + 10))
    while [ -d "$1" ] && [ $SECONDS -lt $deadline ]; do
        find "$1" -depth -type d -exec rmdir {} + 2>/dev/null || sleep 0.1
    done
}

# Removes what runs ended by SIGKILL left: own folders whose lock no process
# holds (one in /tmp where no process carries its TMPDIR either), and
# claims of user ids that no test holds and no process runs as (a claim
# with processes left is for a test to take over, which ends them).
sweep() {
    local dir lock
    for dir in /tmp/"$PREFIX".* ${GROUPS_ROOT:+"$GROUPS_ROOT/$PREFIX".*}; do
        [ -d "$dir" ] && exec {lock}<"$dir" || continue
        if flock -n "$lock"; then
            case $dir in
            /tmp/*) [ ! -O "$dir" ] || [ -n "$(carrying "TMPDIR=$dir/tmp")" ] || rm -rf -- "$dir" ;;
            *) remove_groups "$dir" ;;
            esac
        fi
        exec {lock}<&-
    done
    [ -z "$GROUPS_ROOT" ] || drop_claims stale_claim
}
stale_claim() { ! claim_held "$1" && ! busy "${1##*/}"; }

# The end after a signal: outside, by the same signal, that whoever waits
# for this script ends too (a shell running it at a terminal); 128 + its
# number where it cannot be.
signalled_end() {
    if [ -z "$INSIDE" ]; then
        echo "ctest-clean: ended by SIG$caught; the run's processes ended, what it made removed" >&2
        trap - "$caught"
        kill -s "$caught" $$
    fi
    exit $((128 + $(kill -l "$caught")))
}

# The run's processes, one id a line: in the namespace, all but this shell;
# outside, those that carry the run's TMPDIR.
run_pids() {
    local pid stat
    [ -n "$INSIDE" ] || { carrying "TMPDIR=$TMP"; return; }
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        [ "$pid" = 1 ] || [ "$pid" = "$BASHPID" ] && continue
        read -r stat 2>/dev/null <"/proc/$pid/stat" || continue
        stat=${stat##*) }
        [ "${stat%% *}" != Z ] && echo "$pid"
    done
}

# Ends the run's processes: SIGTERM then, 5 s later, SIGKILL (inside, the
# namespace's, waited for up to 10 s more; outside, those carrying TMPDIR).
end_run() {
    local deadline=$((SECONDS + 5))
    [ -n "$INSIDE" ] && kill -TERM -1 2>/dev/null
    while [ -n "$(run_pids)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    [ -n "$INSIDE" ] || { end_processes "TMPDIR=$TMP"; return; }
    kill -KILL -1 2>/dev/null
    while [ -n "$(run_pids)" ] && [ $SECONDS -lt $((deadline + 10)) ]; do sleep 0.1; done
}
# Each line of its input, a problem: "$1: LINE".
note() { local line; while read -r line; do problems+=("$1: $line"); done; }

# Whether the claim folder $1 was made in this namespace.
our_claim() { local pid start ns; read -r pid start ns 2>/dev/null <"$1/owner" && [ "$ns" = "$NS" ]; }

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
# The build folder's entries, but ctest's own Testing/.
build_entries() { find "$BUILD" -path "$BUILD/Testing" -prune -o -print | sort; }

# The run: its place made, ctest run, the machine judged, the run's
# remains removed; exits with the run's status.
run() {
    local group= line deadline
    if [ -n "$INSIDE" ]; then
        # The sources and the build, where they lie in /tmp or /dev/shm, are
        # bound back in place once the namespace's own hide them.
        local kept=() fds=() fd path i
        for path in "$(cd "$HERE/../.." && pwd)" "$BUILD"; do
            case $path in "${kept[0]:-none}"/*) ;; /tmp/* | /dev/shm/*)
                exec {fd}<"$path" && kept+=("$path") fds+=("$fd") ;;
            esac
        done
        mount -t proc proc /proc && mount -t tmpfs -o mode=1777 tmpfs /tmp &&
            { [ ! -d /dev/shm ] || mount -t tmpfs -o mode=1777 tmpfs /dev/shm; } || exit 2
        for i in "${!kept[@]}"; do
            mkdir -p "${kept[i]}" && mount --no-canonicalize --bind "/proc/self/fd/${fds[i]}" "${kept[i]}" || exit 2
            exec {fds[i]}<&-
            # The entry of /tmp or /dev/shm it lies in, which stays.
            path=${kept[i]#/tmp/} path=${path#/dev/shm/}
            kept[i]=${kept[i]%/"$path"}/${path%%/*}
        done
        NS=$(readlink /proc/self/ns/pid)
        BASE=$(mktemp -d /tmp/zelphia2-ctest-run.XXXXXX) || exit 2
        if [ -n "$GROUPS_ROOT" ] && own_folder "$GROUPS_ROOT"; then
            group=$own
            [ "$GROUPS_ROOT" = /sys/fs/cgroup ] && echo +pids >"$group/cgroup.subtree_control"
        fi
    else
        own_folder /tmp || { echo "ctest-clean: no folder could be made in /tmp"; exit 2; }
        BASE=$own
    fi
    TMP=$BASE/tmp RUNDIR=$BUILD
    chmod 755 "$BASE" && mkdir "$TMP" || exit 2
    if [ -n "$AS" ]; then
        uid=$(id -u "$AS") && gid=$(id -g "$AS") || exit 2
        chown "$uid:$gid" "$TMP" && chmod 700 "$TMP" || exit 2
        RUNDIR=$BASE/ctest
        mkdir -p "$RUNDIR" "$BASE/home"
        (cd "$BUILD" && find . -name CTestTestfile.cmake -exec cp --parents {} "$RUNDIR" \;)
        chown -R "$uid:$gid" "$RUNDIR" "$BASE/home"
    else
        chmod 1777 "$TMP"
    fi
    [ -z "$INSIDE" ] || { modes "$TMP" "$BUILD" >"$BASE/modes.before" && build_entries >"$BASE/build.before"; }

    local as=()
    [ -z "$AS" ] || as=(setpriv --reuid="$uid" --regid="$gid" --clear-groups env HOME="$BASE/home")
    cd "$RUNDIR" || exit 2
    [ -n "$caught" ] ||
        run_child "${as[@]}" env TMPDIR="$TMP" TEST_TMPDIR="$TMP" ${group:+ZELPHIA2_CGROUP="$group"} ctest "$@"
    cd / || exit 2
    # Why each test that skipped did: its line "SKIPPED: ..." in ctest's log.
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^SKIPPED: / { print "skipped: " name ": " substr($0, 10) }' \
        "$RUNDIR/Testing/Temporary/LastTest.log" 2>/dev/null

    # The run's processes, waited for (the keepers end within a second).
    deadline=$((SECONDS + WAIT_SECONDS))
    while [ -z "$caught" ] && [ -n "$(run_pids)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    if [ -z "$caught" ]; then
        for line in $(run_pids); do
            problems+=("process left running: $line (user $(stat -c %u "/proc/$line" 2>/dev/null))$(
                tr '\0' ' ' <"/proc/$line/cmdline" 2>/dev/null | cut -c1-120 | sed 's/^/ /')")
        done
        note "left in TMPDIR" < <(find "$TMP" -mindepth 1 -maxdepth 1)
    fi
    if [ -z "$caught" ] && [ -n "$INSIDE" ]; then
        modes "$TMP" "$BUILD" >"$BASE/modes.after"
        note changed < <(diff "$BASE/modes.before" "$BASE/modes.after" | sed -n 's/^< /before: /p; s/^> /after:  /p')
        note left < <(find /tmp /dev/shm -mindepth 1 -maxdepth 1 2>/dev/null | grep -vxF -e "$BASE" "${kept[@]/#/-e}")
        note "left in the build folder" < <(build_entries | comm -13 "$BASE/build.before" -)
        [ -z "$group" ] || note "control group left" < <(find "$group" -mindepth 1 -type d)
        note "claim left" < <(for line in "$CLAIMS"/*; do our_claim "$line" && echo "$line"; done)
    fi

    # What is left of the run, ended and removed.
    end_run
    [ -n "$group" ] && remove_groups "$group"
    [ -z "$INSIDE" ] || drop_claims our_claim
    [ -n "$INSIDE" ] || rm -rf -- "$BASE"
    [ -n "$caught" ] && signalled_end
    if [ ${#problems[@]} -gt 0 ]; then
        echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} did not leave the machine as they found it:"
        printf '  %s\n' "${problems[@]}"
        [ "$status" -ne 0 ] && exit "$status"
        exit 3
    fi
    echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} left the machine as they found it"
    exit "$status"
}

[ -n "$INSIDE" ] && run "$@"
sweep
refused="not run as root"
[ "$(id -u)" -ne 0 ] || { refused=$(unshare --mount --pid --fork --propagation private \
    sh -c 'mount -t proc proc /proc && mount -t tmpfs tmpfs /tmp' 2>&1) && refused=; }
if [ -n "$refused" ]; then
    echo "ctest-clean: no namespace of the run's own (${refused//$'\n'/ }): only TMPDIR and the processes that carry it are judged"
    run "$@"
else
    # A SIGKILL of this script ends unshare, whose end ends the namespace.
    [ -z "$caught" ] && run_child setpriv --pdeathsig KILL unshare --mount --pid --fork --kill-child \
        --propagation private bash "${BASH_SOURCE[0]}" --inside ${AS:+--as "$AS"} "$BUILD" "$@"
fi
sweep
[ -n "$caught" ] && signalled_end
exit "$status"
