#!/usr/bin/env bash
# Runs a build's tests (ctest) and checks that they left the machine as they
# found it, by a place and an identity of the run's own, so that nothing
# another program does meanwhile is taken for the tests' (README.md, "The
# check of the test command", says what is judged and how).
#
#   bash scripts/ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]
#
# As root, ctest runs in a mount, a process and a control group namespace of
# its own: /tmp and /dev/shm empty, the control group hierarchy of the
# controller ZELPHIA2_CGROUP_CONTROLLER (pids) a group of the run's; a
# controller that the machine does not offer is refused, in one line, status
# 2, before anything is run or made, as are a ZELPHIA2_CLEAN_WAIT_SECONDS
# that is no number of seconds and a /proc that is not the view of the
# check's own processes. The sources the build names (its
# CMakeCache.txt) stay in sight there, as the check's own do. Where
# the namespace cannot be made, it says why, and judges only TMPDIR and the
# processes that carry it. What the run makes is named first in its record
# (its file in the folder of claims, or its folder in /tmp), which its
# keeper, started before anything else is made, ends once the check has
# ended, however; the next run from the namespaces the record names, or
# from another mount namespace of its control group namespace, ends a record
# whose check and keeper were both killed (claims.sh: run_begin, run_ours).
# A signal ends the run at once and this script by the same signal. With
# --as USER (root only), ctest runs as that user, the folders above the
# build that USER cannot pass opened in the namespace.
#
# Its status: ctest's where the tests failed, otherwise 3 where the machine
# was not left as it was found, otherwise 0; 4 where the run as USER was
# left out, 2 where the run could not be set up.
set -uo pipefail
CDPATH=
# The check knows its processes by /proc: in a process namespace whose
# /proc is another's (unshare --pid without --mount-proc), /proc/$$ is
# another process, and what it would judge is not its run's. Refused before
# anything is run or made. A shell without job control starts its
# background commands with SIGINT ignored, which a script cannot trap: run
# anew with it as at a terminal.
case ${1:-} in
--inside*) ;;
*)
    [ /proc/self -ef "/proc/$$" ] || {
        echo "ctest-clean: /proc is not the view of this run's processes (/proc/self is not process $$): a process namespace needs a /proc of its own (unshare --mount-proc)" >&2
        exit 2
    }
    while read -r key value; do
        [ "$key" = SigIgn: ] && (((0x$value >> 1) & 1)) && exec env --default-signal=INT bash "${BASH_SOURCE[0]}" "$@"
    done </proc/$$/status
    ;;
esac
# Signals first, before anything is made: noted, and the script exits; its
# exit, whichever way it comes, removes the run's remains and ends it by the
# signal (at_exit). A command that the signal ended first (it reaches this
# script's process group) has its failure taken for the signal.
caught= child= forking= INSIDE= RUN_FILE= GROUP= OWN= CHILD_ERRORS= run_lock= status=2 problems=()
for signal in HUP INT TERM; do trap "caught=\${caught:-$signal}; exit" "$signal"; done
trap at_exit EXIT

# Stops the run at once: the process group of $child, which it makes first
# (setsid), killed; itself where it has none yet. In the namespace, that is
# unshare and the namespace's first process, whose end ends every process
# in it: a group's kill reaches a process that is being forked in it too.
# A signal that came while $child was being made finds it as $!, not yet
# noted: $! differs from the one noted before its start (forking).
stop_child() {
    [ -n "$child" ] || [ -z "$forking" ] || [ "${!:-none}" = "$forking" ] || child=$!
    [ -n "$child" ] || return 0
    kill -KILL -- "-$child" 2>/dev/null || kill -KILL "$child" 2>/dev/null
}

# What the run made outside its namespace ended: what its record names.
remove_remains() {
    stop_child
    if [ -n "$child" ]; then
        await_child
        child=
    fi
    if [ -n "$RUN_FILE" ]; then
        run_end "$RUN_FILE"
        exec {run_lock}<&-
    elif [ -n "$OWN" ]; then
        run_folder_end "$OWN"
    fi
    RUN_FILE= OWN=
}

at_exit() {
    local status=$? signal
    [ -z "$INSIDE" ] || exit "$status"
    # A signal more, meanwhile, is only noted.
    for signal in HUP INT TERM; do trap "caught=\${caught:-$signal}" "$signal"; done
    remove_remains
    if [ -n "$caught" ]; then
        echo "ctest-clean: ended by SIG$caught; the run's processes ended, what it made removed" >&2
        trap - "$caught"
        kill -s "$caught" $$
    fi
    exit "$status"
}

usage='usage: ctest-clean.sh [--as USER] BUILD_DIR [CTEST_ARGUMENTS...]'
# Sets LOGICAL and PHYSICAL to the absolute paths of the folder $1, as
# reached and with no symbolic link.
resolve() {
    cd -L -- "$1" 2>/dev/null && LOGICAL=$PWD && cd -P -- "$LOGICAL" && PHYSICAL=$PWD
}
case ${BASH_SOURCE[0]} in */*) SCRIPTS=${BASH_SOURCE[0]%/*} ;; *) SCRIPTS=. ;; esac
case ${1:-} in
--inside*)
    # The namespace's first process: the run's file, its control group
    # (none where it has none), the user, the build's and the sources'
    # paths, as the check outside found them.
    STAGE=$1 INSIDE=yes RUN_FILE=$2 GROUP=$3 AS=$4 BUILD=$5 BUILD_LOGICAL=$6 SOURCES=$7 SOURCES_LOGICAL=$8
    shift 8
    ;;
*)
    AS=
    [ "${1:-}" = --as ] && AS=${2:?$usage} && shift 2
    CALLER=$PWD
    resolve "$SCRIPTS/.." || exit 2
    SOURCES=$PHYSICAL SOURCES_LOGICAL=$LOGICAL
    # A relative path is taken from the caller's folder (where the user
    # may not pass, which an absolute path needs not).
    case ${1:?$usage} in /*) ;; *) cd -- "$CALLER" ;; esac &&
        resolve "$1" || { echo "ctest-clean: no build folder $1; $usage" >&2; exit 2; }
    BUILD=$PHYSICAL BUILD_LOGICAL=$LOGICAL
    shift
    ;;
esac
cd / || exit 2
# alive, started, pause, carrying, end_processes, cgroup_hierarchy,
# remove_group, run_folder_end; CLAIMS, namespaces, run_begin, run_claims,
# run_end.
source "$SOURCES/tests/common/keeper.sh" || exit 2
# The sources the build was made from, as its CMakeCache.txt names them
# (CMAKE_HOME_DIRECTORY), where they are: another clone's, or the check's.
BUILT_FROM=$SOURCES BUILT_FROM_LOGICAL=$SOURCES_LOGICAL
while IFS= read -r line; do
    case $line in
    CMAKE_HOME_DIRECTORY:INTERNAL=?*)
        ! resolve "${line#*=}" || BUILT_FROM=$PHYSICAL BUILT_FROM_LOGICAL=$LOGICAL
        cd / || exit 2
        break ;;
    esac
done 2>/dev/null <"$BUILD/CMakeCache.txt"
# The paths the run needs in sight, as reached and with no symbolic link.
SIGHT=("$SOURCES" "$BUILD" "$BUILT_FROM" "$SOURCES_LOGICAL" "$BUILD_LOGICAL" "$BUILT_FROM_LOGICAL")
# How long the run's processes are waited for after ctest: a whole number of
# seconds, 20 where unset or empty.
WAIT_SECONDS=${ZELPHIA2_CLEAN_WAIT_SECONDS:-20}
[[ $WAIT_SECONDS =~ ^[0-9]{1,6}$ ]] || {
    echo "ctest-clean: ZELPHIA2_CLEAN_WAIT_SECONDS=$WAIT_SECONDS is not a number of seconds (1 to 6 digits; empty for 20)" >&2
    exit 2
}
WAIT_SECONDS=$((10#$WAIT_SECONDS))
PREFIX=zelphia2-ctest-clean
# The ids of the user --as names, read once.
AS_UID= AS_GID=
[ -z "$AS" ] || { AS_UID=$(id -u "$AS") && AS_GID=$(id -g "$AS"); } || exit 2
# A controller the machine does not offer: nothing run, nothing made.
cgroup_hierarchy || [ -n "$INSIDE" ] || { echo "ctest-clean: $CGROUP_REFUSED" >&2; exit 2; }
# Inside, the hierarchy is the run's where it has a group (a control group
# namespace); otherwise it is left alone, and not judged.
[ -z "$INSIDE" ] || [ -n "$GROUP" ] || CGROUP_ROOT=

# Waits for the end of $child, and sets status: its state looked at every
# 0.2 s, so that a signal runs its trap within that (wait can miss one that
# comes as it begins, and then waits for the whole run). Ended is a zombie
# too, which a trap does not reap.
await_child() {
    while alive "$child"; do pause 0.2; done
    wait "$child" 2>/dev/null
    status=$?
}

# Starts "$@" in a session of its own, $child, without the run's lock, its
# standard error on the descriptor CHILD_ERRORS where set (and the check's
# on descriptor 3), and waits for its end; sets status.
spawn_and_wait() {
    forking=${!:-none}
    (
        [ -z "${never:-}" ] || exec {never}<&-
        [ -z "$run_lock" ] || exec {run_lock}<&-
        if [ -n "$CHILD_ERRORS" ]; then
            exec 3>&2 2>&"$CHILD_ERRORS"
            exec {CHILD_ERRORS}>&-
        fi
        exec setsid "$@"
    ) &
    child=$!
    forking=
    await_child
    child=
}

# Sets PROCESSES to the run's processes: in the namespace, all but this
# shell and the zombies; outside, those that carry the run's TMPDIR.
tests_processes() {
    local pid
    PROCESSES=()
    if [ -z "$INSIDE" ]; then
        mapfile -t PROCESSES < <(carrying "TMPDIR=$TMP")
        return
    fi
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        [ "$pid" = 1 ] || [ "$pid" = "$BASHPID" ] && continue
        alive "$pid" && PROCESSES+=("$pid")
    done
}

# Mode, owner and path of $@ and of every folder above each, one a line,
# each path once.
modes() {
    local path list=()
    local -A seen=()
    for path; do
        while [ -z "${seen[$path]:-}" ]; do
            seen[$path]=1
            list+=("$path")
            [ "$path" = / ] && break
            path=${path%/*}
            path=${path:-/}
        done
    done
    stat -c '%a %U:%G %n' -- "${list[@]}"
}

# Sets the array named $1 to the build folder's entries (./PATH), all but
# ctest's own Testing/.
build_entries() {
    cd -- "$BUILD" && mapfile -d '' -t "$1" < <(find . -path ./Testing -prune -o -print0)
    cd /
}

# Sets KEPT_PATHS to the paths of SIGHT that lie below one of the folders
# $@, each once, none below another, and KEPT to the entries of each folder
# that they keep in sight.
kept_below() {
    local top path kept
    KEPT_PATHS=()
    for top; do
        for path in "${SIGHT[@]}"; do
            case $path in "$top"/*) ;; *) continue ;; esac
            # In sight already, below a path kept?
            for kept in "${KEPT_PATHS[@]}"; do
                case $path/ in "$kept"/*) continue 2 ;; esac
            done
            KEPT_PATHS+=("$path")
            path=${path#"$top"/}
            KEPT[$top/${path%%/*}]=1
        done
    done
}

# Hides each folder $2... under a new empty tmpfs of mode $1, keeping in
# sight the paths of SIGHT that lie below it (kept_below): each is bound
# back in place.
hide() {
    local mode=$1 top fds=() fd i
    shift
    kept_below "$@"
    for i in "${!KEPT_PATHS[@]}"; do
        exec {fd}<"${KEPT_PATHS[i]}" || return 1
        fds+=("$fd")
    done
    for top; do
        mount -t tmpfs -o "mode=$mode" tmpfs "$top" || return 1
    done
    for i in "${!KEPT_PATHS[@]}"; do
        mkdir -p -- "${KEPT_PATHS[i]}" && mount --no-canonicalize --bind "/proc/self/fd/${fds[i]}" "${KEPT_PATHS[i]}" || return 1
        exec {fds[i]}<&-
    done
}

# Sets CLOSED to the highest folder above each of the build's and the
# sources' paths that the user id $1, of group $2 and no other, cannot pass
# (symbolic links aside: their targets are on the paths with no link).
closed_above() {
    local path top list=() mode owner group name
    local -A shut=()
    CLOSED=()
    for path in "${SIGHT[@]}"; do
        path=${path%/*}
        while [ -n "$path" ]; do
            list+=("$path")
            path=${path%/*}
        done
    done
    while read -r mode owner group name; do
        mode=$((8#$mode))
        if [ "$owner" = "$1" ]; then mode=$((mode >> 6))
        elif [ "$group" = "$2" ]; then mode=$((mode >> 3))
        fi
        (((mode & 1) == 0)) && [ ! -L "$name" ] && shut[$name]=1
    done < <(stat -L -c '%a %u %g %n' -- "${list[@]}" 2>/dev/null)
    for path in "${SIGHT[@]}"; do
        top= path=${path%/*}
        while [ -n "$path" ]; do
            [ -z "${shut[$path]:-}" ] || top=$path
            path=${path%/*}
        done
        if [ -n "$top" ] && [ "${shut[$top]}" != listed ]; then
            CLOSED+=("$top")
            shut[$top]=listed
        fi
    done
}

# A step of the namespace's set-up, "${@:2}", its errors taken as it runs
# (in a subshell: what it changes is the namespace's, its mounts, or the
# control group of this shell, $$): where it fails, the check outside is
# told why, on this shell's standard error ("refused: $1: REASON", the
# system's reason, the last words of the step's last error line), and the
# namespace ends, status 2, having judged nothing.
step() {
    local what=$1 error
    shift
    error=$("$@" 2>&1 >/dev/null) && return 0
    error=${error##*$'\n'}
    [[ $error == *": "* ]] && error=": ${error##*: }" || error=
    echo "refused: $what$error" >&2
    exit 2
}
# Writes the line $2 to the file $1.
write_to() { echo "$2" >"$1"; }

# The namespace's set-up: its own /proc, /tmp and /dev/shm, the run's
# control group as the root of the hierarchy the tests see, and, for
# another user, open folders in place of the closed ones above the build.
# Its first process joins the run's group, and makes a control group
# namespace there (unshare --cgroup), before anything else: the group then
# holds no process but the run's.
make_namespace() {
    local shared=(/tmp) given=()
    if [ "$STAGE" = --inside ] && [ -n "$GROUP" ]; then
        step "the run's control group could not be joined" write_to "$GROUP/cgroup.procs" $$
        exec unshare --cgroup bash "$SOURCES/scripts/ctest-clean.sh" --inside-group \
            "$RUN_FILE" "$GROUP" "$AS" "$BUILD" "$BUILD_LOGICAL" "$SOURCES" "$SOURCES_LOGICAL" "$@"
    fi
    declare -gA KEPT=()
    step "/proc could not be mounted anew" mount -t proc proc /proc
    # The namespaces the tests' runs of the check see (its own /proc shows
    # this shell first), named for the end of theirs with this one
    # (claims.sh: run_end).
    namespaces
    echo "inside $NAMESPACES" >>"$RUN_FILE" || exit 2
    [ ! -d /dev/shm ] || shared+=(/dev/shm)
    step "/tmp and /dev/shm could not be hidden" hide 1777 "${shared[@]}"
    # The entries they keep, which the subshell of the step set.
    kept_below "${shared[@]}"
    if [ -n "$AS" ]; then
        closed_above "$AS_UID" "$AS_GID"
        step "the folders closed to $AS above the build could not be opened" hide 755 "${CLOSED[@]}"
    fi
    case $CGROUP_ROOT in
    "") ;;
    /sys/fs/cgroup)
        # Version 2 gives a group's children a controller only while no
        # process is in the group: the run's processes go in a leaf, then
        # the group gives its children the controller, where it has it.
        step "the control group hierarchy could not be mounted anew" umount -l /sys/fs/cgroup
        step "the control group hierarchy could not be mounted anew" mount -t cgroup2 cgroup2 /sys/fs/cgroup
        step "the run's processes could not be put in a group of their own" mkdir /sys/fs/cgroup/zelphia2-run
        step "the run's processes could not be put in a group of their own" write_to /sys/fs/cgroup/zelphia2-run/cgroup.procs $$
        read -r -a given </sys/fs/cgroup/cgroup.controllers
        if [[ " ${given[*]} " == *" $CGROUP_CONTROLLER "* ]]; then
            step "the $CGROUP_CONTROLLER controller could not be given to the tests' groups" \
                write_to /sys/fs/cgroup/cgroup.subtree_control "+$CGROUP_CONTROLLER"
        fi
        ;;
    *)
        # The same file system is refused on its own mount point.
        step "the control group hierarchy could not be mounted anew" umount -l "$CGROUP_ROOT"
        step "the control group hierarchy could not be mounted anew" \
            mount -t cgroup -o "$CGROUP_CONTROLLER" "$CGROUP_CONTROLLER" "$CGROUP_ROOT"
        ;;
    esac
    echo namespace >>"$RUN_FILE" || exit 2
    # The set-up's errors went to the check's pipe; the tests' go to the
    # check's standard error.
    exec 2>&3 3>&-
}

# The tests in their place: ctest run, the machine judged; the run's own
# files removed (inside, the namespace's end removes the rest); exits with
# the run's status.
test_and_judge() {
    local line entry uid as=() before=() after=() mode_before mode_after
    local -A had=() new=() was=()
    if [ -n "$INSIDE" ]; then
        # The namespace's /tmp is the run's alone: no other name to avoid.
        BASE=/tmp/zelphia2-ctest-run.$SRANDOM
        mkdir -m 755 -- "$BASE" || exit 2
    else
        BASE=$OWN
        chmod 755 "$BASE" || exit 2
    fi
    TMP=$BASE/tmp RUNDIR=$BUILD
    mkdir -m 1777 -- "$TMP" || exit 2
    if [ -n "$AS" ]; then
        chown "$AS_UID:$AS_GID" "$TMP" && chmod 700 "$TMP" || exit 2
        if ! setpriv --reuid="$AS_UID" --regid="$AS_GID" --clear-groups sh -c 'for path; do
                [ -x "$path" ] && [ -r "$path" ] || { echo "$path"; exit 1; }; done' reach \
            "$BUILD" "$BUILD_LOGICAL" "$BUILT_FROM/tests/common" "$BUILT_FROM_LOGICAL/tests/common" >"$BASE/closed"; then
            echo "ctest-clean: no run as $AS: $AS cannot reach $(cat "$BASE/closed")"
            exit 4
        fi
        RUNDIR=$BASE/ctest
        mkdir -p "$RUNDIR" "$BASE/home" &&
            (cd "$BUILD" && find . -name CTestTestfile.cmake -exec cp --parents -t "$RUNDIR" {} +) &&
            chown -R "$AS_UID:$AS_GID" "$RUNDIR" "$BASE/home" || exit 2
        as=(setpriv --reuid="$AS_UID" --regid="$AS_GID" --clear-groups env HOME="$BASE/home")
    fi
    if [ -n "$INSIDE" ]; then
        mode_before=$(modes "$TMP" "$BUILD") && build_entries before || exit 2
        for entry in "${before[@]}"; do had[$entry]=1; done
    fi

    cd -- "$RUNDIR" || exit 2
    spawn_and_wait "${as[@]}" env TMPDIR="$TMP" TEST_TMPDIR="$TMP" ${RUN_FILE:+ZELPHIA2_CLAIM_RUN="$RUN_FILE"} ctest "$@"
    cd / || exit 2
    # Why each test that skipped did: its line "SKIPPED: ..." in ctest's log.
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^SKIPPED: / { print "skipped: " name ": " substr($0, 10) }' \
        "$RUNDIR/Testing/Temporary/LastTest.log" 2>/dev/null

    # The run's processes, waited for (the keepers end within a second).
    local deadline=$((SECONDS + WAIT_SECONDS))
    tests_processes
    while [ ${#PROCESSES[@]} -gt 0 ] && [ $SECONDS -lt $deadline ]; do
        pause 0.2
        tests_processes
    done
    for line in "${PROCESSES[@]}"; do
        problems+=("process left running: $line (user $(stat -c %u "/proc/$line" 2>/dev/null))$(
            tr '\0' ' ' <"/proc/$line/cmdline" 2>/dev/null | cut -c1-120 | sed 's/^/ /')")
    done
    shopt -s nullglob dotglob
    for entry in "$TMP"/*; do problems+=("left in TMPDIR: $entry"); done
    if [ -n "$INSIDE" ]; then
        mode_after=$(modes "$TMP" "$BUILD")
        if [ "$mode_after" != "$mode_before" ]; then
            while read -r line; do was[$line]=1; done <<<"$mode_before"
            while read -r line; do
                [ -n "${was[$line]:-}" ] && unset "was[$line]" || problems+=("changed: after:  $line")
            done <<<"$mode_after"
            for line in "${!was[@]}"; do problems+=("changed: before: $line"); done
        fi
        for entry in /tmp/* /dev/shm/*; do
            [ "$entry" = "$BASE" ] || [ -n "${KEPT[$entry]:-}" ] || problems+=("left: $entry")
        done
        # What the run made in the build folder, named, then removed.
        build_entries after
        for entry in "${after[@]}"; do [ -n "${had[$entry]:-}" ] || new[$entry]=1; done
        for entry in "${after[@]}"; do
            [ -n "${new[$entry]:-}" ] && [ -z "${new[${entry%/*}]:-}" ] || continue
            problems+=("left in the build folder: $BUILD/${entry#./}")
            rm -rf -- "${BUILD:?}/${entry#./}"
        done
        # The groups in the run's, but the leaf of its processes on version 2.
        if [ -n "$CGROUP_ROOT" ]; then
            for entry in "$CGROUP_ROOT"/*/ "$CGROUP_ROOT"/zelphia2-run/*/; do
                [ "$entry" = /sys/fs/cgroup/zelphia2-run/ ] || problems+=("control group left: ${entry%/}")
            done
        fi
        for uid in $(run_claims "$RUN_FILE"); do problems+=("claim left: $CLAIMS/$uid"); done
    fi
    shopt -u nullglob dotglob

    if [ ${#problems[@]} -gt 0 ]; then
        echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} did not leave the machine as they found it:"
        printf '  %s\n' "${problems[@]}"
        [ "$status" -ne 0 ] || status=3
    else
        echo "ctest-clean: the tests of $BUILD${AS:+ (as $AS)} left the machine as they found it"
    fi
    exit "$status"
}

if [ -n "$INSIDE" ]; then
    trap 'exit 143' TERM
    make_namespace "$@"
    test_and_judge "$@"
fi

# Starts the run's keeper, which ends what the record $1 names once this
# check has ended, however it ends (keeper.sh --run).
start_keeper() {
    (
        [ -z "${never:-}" ] || exec {never}<&-
        [ -z "$run_lock" ] || exec {run_lock}<&-
        exec setsid env -i PATH="$PATH" bash "$SOURCES/tests/common/keeper.sh" --run $$ "$(started $$)" "$1" \
            </dev/null >/dev/null 2>&1
    ) &
}

# Why the namespace was not made: as its set-up said on the pipe
# CHILD_ERRORS, or else unshare or setpriv.
refusal() {
    local line step= tool=
    while read -r -t 0.1 -u "$CHILD_ERRORS" line; do
        case $line in
        "refused: "*) step=${line#refused: } ;;
        unshare:* | setpriv:*) tool="${line%%:*} refused: ${line##*: }" ;;
        esac
    done
    echo "${step:-${tool:-unshare refused}}"
}

refused=
if [ "$EUID" -ne 0 ]; then
    refused="not run as root"
else
    while read -r key value; do
        [ "$key" = CapEff: ] && ((((0x$value >> 21) & 1) == 0)) && refused="no CAP_SYS_ADMIN"
    done </proc/$$/status
    run_begin || { echo "ctest-clean: $CLAIMS_FAILURE"; exit 2; }
    start_keeper "$RUN_FILE"
fi
if [ -z "$refused" ]; then
    if [ -n "$CGROUP_ROOT" ]; then
        GROUP=$CGROUP_ROOT/$PREFIX.${RUN_FILE##*.}
        echo "group $GROUP" >>"$RUN_FILE" && mkdir -- "$GROUP" 2>/dev/null || GROUP=
    else
        echo "ctest-clean: no control group is judged: no hierarchy of $CGROUP_CONTROLLER at /sys/fs/cgroup/$CGROUP_CONTROLLER, nor of version 2 at /sys/fs/cgroup"
    fi
    # A SIGKILL of this script ends unshare, whose end ends the namespace.
    # The set-up's errors, and unshare's or setpriv's, go to a pipe of the
    # check's, read once the namespace has ended where it was not made.
    exec {CHILD_ERRORS}<> <(:)
    spawn_and_wait setpriv --pdeathsig KILL \
        unshare --mount --pid --fork --kill-child --propagation private \
        bash "$SOURCES/scripts/ctest-clean.sh" --inside "$RUN_FILE" "$GROUP" "$AS" "$BUILD" "$BUILD_LOGICAL" \
        "$SOURCES" "$SOURCES_LOGICAL" "$@"
    grep -qx namespace "$RUN_FILE" || refused=$(refusal)
    exec {CHILD_ERRORS}<&-
    CHILD_ERRORS= GROUP=
fi
if [ -n "$refused" ]; then
    echo "ctest-clean: no namespace of the run's own ($refused): only TMPDIR and the processes that carry it are judged"
    # Named in the record before it is made.
    OWN=/tmp/$PREFIX.$SRANDOM$SRANDOM
    if [ -n "$RUN_FILE" ]; then echo "folder $OWN" >>"$RUN_FILE"; else start_keeper "$OWN"; fi
    mkdir -m 700 -- "$OWN" 2>/dev/null || { echo "ctest-clean: no folder could be made in /tmp"; exit 2; }
    test_and_judge "$@"
fi
exit "$status"
