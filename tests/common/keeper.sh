# The keepers: what a test, a benchmark or a run of the tests left when it
# ended, however it ended (a SIGKILL too), reclaimed from outside its tree of
# processes; and what they share with scripts/ctest-clean.sh (whether a
# process runs, the scan of processes by a token in their environment, the
# pids hierarchy, the removal of a control group). Sourced, with bash, or
# started three ways:
#
#   bash keeper.sh PID START TOKEN WORK
#     for a test script (harness.sh): waits until the test's process (PID,
#     started at START) has ended, then reclaims what it left (reclaim):
#     nothing where the test ended in order (its folder WORK is gone). It
#     looks twice a second: a test killed leaves its programs running for
#     half a second at most.
#
#   bash keeper.sh --paths [NAME=VALUE] 3<PIPE
#     for a test or benchmark program (tests/Watcher.h): puts itself in the
#     background at once, then reads paths, one a line, from descriptor 3
#     until the program has ended (every write end of its pipe closed); then
#     ends every process carrying NAME=VALUE in its environment (the
#     program's token, which it sets once its keeper has started, so that the
#     keeper has none, and which what it starts inherits), and removes the
#     paths (keep_paths).
#
#   bash keeper.sh --run LOCK [NAME=VALUE] PATH...
#     for a run of the tests (scripts/ctest-clean.sh), started once the run
#     holds the lock of LOCK (its file in the folder of claims, or its folder
#     in /tmp): waits for that lock, which the run lets go only by its end;
#     where LOCK is still there then (the run was killed before it could
#     remove what it made), ends the processes carrying NAME=VALUE and
#     removes the paths (keep_paths), LOCK last.
case ${BASH_SOURCE[0]} in */*) source "${BASH_SOURCE[0]%/*}/claims.sh" ;; *) source claims.sh ;; esac

# When process $1 started (field 22 of /proc/PID/stat, in clock ticks since
# the boot); nothing once it has ended. With its id it names the process:
# an id is reused, not with the same start.
started() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    read -r -a fields <<<"${stat##*) }"
    echo "${fields[19]}"
}

# Whether the process $1 runs: not ended, nor ended and not yet waited for
# (a zombie, which a shell's trap does not reap: kill -0 still finds it).
alive() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" && stat=${stat##*) } && [ "${stat%% *}" != Z ] && [ "${stat%% *}" != X ]
}

# The processes whose environment holds the entry $1 ("NAME=VALUE", the
# whole entry), one id a line, but the calling shell: those that still run
# once the scan is done (the scan's own processes, which carry the caller's
# environment, have ended by then).
carrying() {
    local self=$BASHPID pid
    for pid in $(grep -lsxzF -- "$1" /proc/[0-9]*/environ | cut -d/ -f3); do
        [ "$pid" != "$$" ] && [ "$pid" != "$self" ] && [ -e "/proc/$pid" ] && echo "$pid"
    done
}

# Ends every process that carries the entry $1 ("NAME=VALUE") in its
# environment, but the calling shell: each stopped first (so that none
# starts another meanwhile), then killed; again until none is left (100
# rounds at most). As root that reaches the programs a test runs as other
# user ids too.
end_processes() {
    local entry=$1 pids pid try
    for ((try = 0; try < 100; try++)); do
        pids=$(carrying "$entry")
        [ -n "$pids" ] || return 0
        for pid in $pids; do kill -STOP "$pid" 2>/dev/null; done
        for pid in $pids; do kill -KILL "$pid" 2>/dev/null; done
        sleep 0.1
    done
}

# Sets PIDS_ROOT to the pids controller's hierarchy: version 1's, or version
# 2's where its root offers the controller to the groups below; empty where
# there is neither.
pids_hierarchy() {
    local line=
    PIDS_ROOT=
    if [ -f /sys/fs/cgroup/pids/cgroup.procs ]; then
        PIDS_ROOT=/sys/fs/cgroup/pids
    elif read -r line 2>/dev/null </sys/fs/cgroup/cgroup.subtree_control && [[ " $line " == *" pids "* ]]; then
        PIDS_ROOT=/sys/fs/cgroup
    fi
}

# Removes the control group $1 and those in it, deepest first, each once its
# last process has left it (a moment after that process's end), killing the
# processes still in them (a group of the run's or of a test's holds only
# what they started): tried again for up to $2 (10) seconds; fails where the
# group is still there then.
remove_group() {
    local deadline=$((SECONDS + ${2:-10})) pid
    while [ -d "$1" ]; do
        rmdir -- "$1" 2>/dev/null || find "$1" -depth -type d -exec rmdir -- {} + 2>/dev/null || {
            [ $SECONDS -lt $deadline ] || return 1
            for pid in $(find "$1" -name cgroup.procs -exec cat -- {} + 2>/dev/null); do
                kill -KILL "$pid" 2>/dev/null
            done
            sleep 0.1
        }
    done
}

# Ends the processes of the test script whose token is $1 (the value of its
# ZELPHIA2_TEST_RUN), then removes what its work folder $2 names in "made"
# (one a line):
#   folder PATH             a folder of the test's, removed;
#   group PATH              a control group of the test's, removed with what
#                           is still in it (remove_group);
#   claim PATH [PID START]  a claim of a user id (claims.sh), removed while
#                           its owner is still the test PID START (another
#                           test may have taken it over since);
# then the work folder itself.
reclaim() {
    local token=$1 work=$2 kind path owner
    end_processes "ZELPHIA2_TEST_RUN=$token"
    if [ -f "$work/made" ]; then
        while read -r kind path owner; do
            case $kind in
            folder) rm -rf -- "$path" ;;
            group) remove_group "$path" ;;
            claim) drop_claims test "${owner:-any}" "${path##*/}" ;;
            esac
        done <"$work/made"
    fi
    rm -rf -- "$work"
}

# What a keeper removes once its program or run has ended: the processes
# carrying the entry $1 ("NAME=VALUE", where given) ended, then each path
# $2...: a control group (/sys/fs/cgroup/...) once its last process is
# gone, waited for up to 60 s; a run's file in the folder of claims with the
# claims of its run (claims.sh: run_end); any other with what it holds.
keep_paths() {
    local entry=$1 path
    shift
    [ -n "$entry" ] && end_processes "$entry"
    for path; do
        case $path in
        /sys/fs/cgroup/*) remove_group "$path" 60 ;;
        "$CLAIMS"/run.*) run_end "$path" ;;
        /*) rm -rf -- "$path" ;;
        esac
    done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case ${1:-} in
    --paths)
        # Its starter waits for this shell's end alone. No signal of the
        # program's session ends the keeper.
        trap '' HUP INT QUIT TERM PIPE
        cd / || exit 1
        entry=${2:-}
        (
            paths=()
            while IFS= read -r path <&3; do paths+=("$path"); done
            exec 3<&-
            keep_paths "$entry" "${paths[@]}"
        ) &
        exit 0
        ;;
    --run)
        trap '' HUP INT QUIT TERM PIPE
        cd / || exit 1
        lock=$2 entry=$3
        shift 3
        exec {held}<"$lock" || exit 0
        flock "$held"
        [ -e "$lock" ] && keep_paths "$entry" "$@" "$lock"
        exit 0
        ;;
    esac
    pid=$1 start=$2 token=$3 work=$4
    while [ "$(started "$pid")" = "$start" ]; do sleep 0.5; done
    [ -d "$work" ] && reclaim "$token" "$work"
    exit 0
fi
