# The keepers: what a test, a benchmark or a run of the tests left when it
# ended, however it ended (a SIGKILL too), reclaimed from outside its tree of
# processes; and what they share with scripts/ctest-clean.sh (whether a
# process runs, the scan of processes by a token in their environment, the
# control group hierarchy, the removal of a control group). Sourced, with
# bash, or started three ways:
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
#   bash keeper.sh --run PID START RECORD
#     for a run of the tests (scripts/ctest-clean.sh), started before the run
#     makes anything but its record: waits until the check (PID, started at
#     START) has ended, then ends what is left of the run (end_record):
#     what its file in the folder of claims names, or its folder in /tmp.
case ${BASH_SOURCE[0]} in */*) source "${BASH_SOURCE[0]%/*}/claims.sh" ;; *) source claims.sh ;; esac

# Sets STAT to the fields of /proc/PID/stat after the process's name, PID
# being $1 (or of the file $1, a task's /proc/PID/task/TID/stat): STAT[0] its
# state, [1] its parent, [2] its process group, [11] and [12] the processor
# time it used (user and system, clock ticks), [13] and [14] that of the
# children it waited for, [19] its start (clock ticks since the boot). Fails
# where the process is gone. The one reading of that file in the tests.
proc_stat() {
    local line
    case $1 in /*) ;; *) set -- "/proc/$1/stat" ;; esac
    read -r line 2>/dev/null <"$1" || return 1
    read -r -a STAT <<<"${line##*) }"
}

# When process $1 started; nothing once it has ended. With its id it names
# the process: an id is reused, not with the same start.
started() { proc_stat "$1" && echo "${STAT[19]}"; }

# Whether the process $1 runs: not ended, nor ended and not yet waited for
# (a zombie, which a shell's trap does not reap: kill -0 still finds it).
# With $2, only while it is the process that started then.
alive() {
    proc_stat "$1" && [ "${STAT[0]}" != Z ] && [ "${STAT[0]}" != X ] && [ "${2:-${STAT[19]}}" = "${STAT[19]}" ]
}

# A wait of $1 seconds without a process of its own: read's time limit on a
# pipe that nothing writes (opened on first use: none yet, whatever the
# environment holds); sleep's where no descriptor is left for it.
unset -v never
pause() {
    if [ -n "${never:-}" ] || { exec {never}<> <(:); } 2>/dev/null; then
        read -r -t "$1" -u "$never" _
    else
        sleep "$1"
    fi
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
        pause 0.1
    done
}

# Sets CGROUP_ROOT to the hierarchy of the control group controller
# CGROUP_CONTROLLER (ZELPHIA2_CGROUP_CONTROLLER; pids where unset or empty):
# version 1's own (/sys/fs/cgroup/NAME), else version 2's (/sys/fs/cgroup),
# where groups can be made with or without it; empty where neither is
# mounted. CGROUP_OFFERED lists the controllers this machine offers there
# (a version 1 hierarchy of their own, or the version 2 root's). Fails,
# CGROUP_REFUSED saying why, where ZELPHIA2_CGROUP_CONTROLLER is not one of
# them (a name is letters, digits and _ alone).
cgroup_hierarchy() {
    local name hierarchy count enabled v2=()
    CGROUP_CONTROLLER=${ZELPHIA2_CGROUP_CONTROLLER:-pids}
    CGROUP_ROOT= CGROUP_REFUSED= CGROUP_OFFERED=()
    [ ! -f /sys/fs/cgroup/cgroup.controllers ] || read -r -a v2 </sys/fs/cgroup/cgroup.controllers
    while read -r name hierarchy count enabled; do
        [[ $name =~ ^[A-Za-z0-9_]+$ ]] && [ "$enabled" = 1 ] || continue
        if [ -f "/sys/fs/cgroup/$name/cgroup.procs" ] || [[ " ${v2[*]} " == *" $name "* ]]; then
            CGROUP_OFFERED+=("$name")
        fi
    done 2>/dev/null </proc/cgroups
    if [ -n "${ZELPHIA2_CGROUP_CONTROLLER:-}" ]; then
        if [[ ! $CGROUP_CONTROLLER =~ ^[A-Za-z0-9_]+$ ]]; then
            CGROUP_REFUSED="is not a controller's name (letters, digits and _)"
        elif [[ " ${CGROUP_OFFERED[*]} " != *" $CGROUP_CONTROLLER "* ]]; then
            CGROUP_REFUSED="is no controller this machine offers"
        fi
        if [ -n "$CGROUP_REFUSED" ]; then
            CGROUP_REFUSED="ZELPHIA2_CGROUP_CONTROLLER=$CGROUP_CONTROLLER $CGROUP_REFUSED; it offers: ${CGROUP_OFFERED[*]:-none}"
            return 1
        fi
    fi
    if [ -f "/sys/fs/cgroup/$CGROUP_CONTROLLER/cgroup.procs" ]; then
        CGROUP_ROOT=/sys/fs/cgroup/$CGROUP_CONTROLLER
    elif [ -f /sys/fs/cgroup/cgroup.controllers ]; then
        CGROUP_ROOT=/sys/fs/cgroup
    fi
}

# Removes the control group $1 and those in it, deepest first, each once its
# last process has left it (a moment after that process's end), killing the
# processes still in them: tried again for up to $2 (10) seconds; fails
# where the group is still there then. Only a group of the suite's own
# making is taken (named zelphia2-...): never a hierarchy's root, nor a
# group of the system's.
remove_group() {
    local deadline=$((SECONDS + ${2:-10})) pid
    case $1 in */../* | */.. | */./* | */.) return 1 ;; esac
    case ${1##*/} in zelphia2-*) ;; *) return 1 ;; esac
    case $1 in /sys/fs/cgroup/?*) ;; *) return 1 ;; esac
    while [ -d "$1" ]; do
        rmdir -- "$1" 2>/dev/null || find "$1" -depth -type d -exec rmdir -- {} + 2>/dev/null || {
            [ $SECONDS -lt $deadline ] || return 1
            for pid in $(find "$1" -name cgroup.procs -exec cat -- {} + 2>/dev/null); do
                kill -KILL "$pid" 2>/dev/null
            done
            pause 0.1
        }
    done
}

# Ends the processes of the test script whose token is $1 (the value of its
# ZELPHIA2_TEST_RUN), then removes what its work folder $2 names in "made"
# (one a line):
#   folder PATH             a folder of the test's, removed;
#   group PATH              a control group of the test's, removed with what
#                           is still in it (remove_group);
#   offered ROOT NAME       the controller NAME, which the test had the root
#                           ROOT of a version 2 hierarchy offer its groups,
#                           taken back;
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
            offered) echo "-$owner" 2>/dev/null >"$path/cgroup.subtree_control" ;;
            claim) drop_claims test "${owner:-any}" "${path##*/}" ;;
            esac
        done <"$work/made"
    fi
    rm -rf -- "$work"
}

# What a program's keeper removes once the program has ended: the processes
# carrying the entry $1 ("NAME=VALUE", where given) ended, then each path
# $2...: a control group (/sys/fs/cgroup/...) once its last process is
# gone, waited for up to 60 s; any other with what it holds.
keep_paths() {
    local entry=$1 path
    shift
    [ -n "$entry" ] && end_processes "$entry"
    for path; do
        case $path in
        /sys/fs/cgroup/*) remove_group "$path" 60 ;;
        /*) rm -rf -- "$path" ;;
        esac
    done
}

# Ends what the run of the tests whose record is $1 made: a run's file in
# the folder of claims, which names it all (claims.sh: run_end), under the
# file's lock, so that no other run ends it meanwhile; or, for a run
# without one, its folder in /tmp (run_folder_end).
end_record() {
    local held
    if [ -d "$1" ]; then
        run_folder_end "$1"
    elif { exec {held}<"$1"; } 2>/dev/null; then
        flock "$held" && [ -e "$1" ] && run_end "$1"
        exec {held}<&-
    fi
}

# Ends the processes carrying the TMPDIR of the run whose folder in /tmp is
# $1 (a run without a namespace), and removes the folder.
run_folder_end() {
    case $1 in /tmp/zelphia2-ctest-clean.*) ;; *) return 1 ;; esac
    end_processes "TMPDIR=$1/tmp"
    rm -rf -- "$1"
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
        # The check of a run: once it has ended, what its record names.
        trap '' HUP INT QUIT TERM PIPE
        cd / || exit 1
        while alive "$2" "$3"; do pause 0.2; done
        end_record "$4"
        exit 0
        ;;
    esac
    pid=$1 start=$2 token=$3 work=$4
    while alive "$pid" "$start"; do pause 0.5; done
    [ -d "$work" ] && reclaim "$token" "$work"
    exit 0
fi
