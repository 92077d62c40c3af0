# The keeper: what a test or a benchmark left when it ended, however it
# ended (a timeout's SIGKILL too), reclaimed from outside its tree of
# processes; and the one scan of processes by a token in their environment,
# which scripts/ctest-clean.sh uses too. Started two ways:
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
#     until the program has ended (every write end of its pipe closed),
#     each added to its arguments (keeper.sh --keeping NAME=VALUE PATH...);
#     then ends every process carrying NAME=VALUE in its environment (the
#     program's token, which it sets once its keeper has started, so that
#     the keeper has none, and which what it starts inherits), and removes
#     the paths: a control group's folder (/sys/fs/cgroup/...) once its last
#     process is gone, waited for up to 60 s, any other with what it holds.

# When process $1 started (field 22 of /proc/PID/stat, in clock ticks since
# the boot); nothing once it has ended. With its id it names the process:
# an id is reused, not with the same start.
started() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    read -r -a fields <<<"${stat##*) }"
    echo "${fields[19]}"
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
    local entry=$1 pids pid
    for _ in $(seq 100); do
        pids=$(carrying "$entry")
        [ -n "$pids" ] || return 0
        for pid in $pids; do kill -STOP "$pid" 2>/dev/null; done
        for pid in $pids; do kill -KILL "$pid" 2>/dev/null; done
        sleep 0.1
    done
}

# Ends the processes of the test script whose token is $1 (the value of its
# ZELPHIA2_TEST_RUN), then removes what its work folder $2 names in "made"
# (one a line):
#   folder PATH             a folder of the test's, removed;
#   claim PATH [PID START]  a claim folder (claims.sh), removed under the
#                           lock of the folder of claims while its owner is
#                           still PID START (its holder ended with the
#                           test's processes, another test may have taken it
#                           over since), and that folder too once empty;
# then the work folder itself.
reclaim() {
    local token=$1 work=$2 kind path owner
    end_processes "ZELPHIA2_TEST_RUN=$token"
    if [ -f "$work/made" ]; then
        while read -r kind path owner; do
            case $kind in
            folder) rm -rf -- "$path" ;;
            claim)
                [ -d "${path%/*}" ] && flock "${path%/*}" sh -c '
                    { [ -z "$2" ] || [ "$(cut -d" " -f1,2 "$1/owner" 2>/dev/null)" = "$2" ]; } && rm -rf -- "$1"
                    rmdir -- "${1%/*}" 2>/dev/null' sh "$path" "$owner"
                ;;
            esac
        done <"$work/made"
    fi
    rm -rf -- "$work"
}

# A program's keeper, once the paths are read (--keeping ENTRY PATH...): its
# processes (those carrying ENTRY, where given) ended, the paths removed.
keep_paths() {
    local entry=$1 path deadline
    shift
    [ -n "$entry" ] && end_processes "$entry"
    for path; do
        case $path in
        /sys/fs/cgroup/*)
            deadline=$((SECONDS + 60))
            while [ -d "$path" ] && ! rmdir -- "$path" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
                sleep 0.1
            done
            ;;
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
        bash "$0" --keeping "${2:-}" &
        exit 0
        ;;
    --keeping)
        # Each path read is added to its arguments (the same process, run
        # anew): they name what it keeps, for all to see (ps;
        # scripts/ctest-clean.sh tells so another run's folders).
        entry=$2
        shift 2
        if IFS= read -r path <&3; then
            exec bash "$0" --keeping "$entry" "$@" "$path"
        fi
        exec 3<&-
        keep_paths "$entry" "$@"
        exit 0
        ;;
    esac
    pid=$1 start=$2 token=$3 work=$4
    while [ "$(started "$pid")" = "$start" ]; do sleep 0.5; done
    [ -d "$work" ] && reclaim "$token" "$work"
    exit 0
fi
