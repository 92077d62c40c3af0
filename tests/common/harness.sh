# What every test script shares (sourced first, with bash): its work
# folder, the end of all it started, and its one way of waiting.
#
# What a test makes, it removes, even when it is killed:
#   - its files are in one work folder, $WORK, made by mktemp in $TMPDIR (or
#     /tmp) and checked: where no folder can be made the test fails at once
#     and writes nowhere else. Anything it makes elsewhere (a user id's claim,
#     claims.sh) is named in $WORK/made.
#   - each process it starts carries ZELPHIA2_TEST_RUN in its environment
#     (a token naming the test: its process id and start). The script runs
#     itself anew with the token at its start (exec: the same process), so
#     that its subshells carry it too; a program started with `env -i` is
#     given it back (test_env).
#   - on its end (exit, or SIGTERM, SIGINT, SIGHUP) the script ends every
#     process carrying its token, removes what $WORK/made names, then $WORK.
#   - SIGKILL (ctest's timeout kills the test's whole tree so) leaves it no
#     time: a keeper does the same for it. The keeper (keeper.sh) is started
#     outside the test's tree (setsid, its parent ended at once: ctest's
#     tree kill does not reach it), watches the test's process, and once that
#     has ended reclaims what is left: the processes carrying the token, then
#     the files. It ends at once where the test ended in order (its folder
#     gone), and the test ends it then.
# The X servers listen on their abstract socket alone (xserver.sh): they make
# no file, in /tmp/.X11-unix or elsewhere, that a kill could leave behind.
#
# Deadlines of progress, one for every script. A wait ends in failure only
# once the processes it waits on have stopped getting anywhere: for
# STALL_SECONDS in a row they have neither done what is awaited nor ended
# nor used PROGRESS_TICKS clock ticks (5: 50 ms) of processor time between
# them. A program that is only slow, on a machine loaded by builds and
# other X programs, goes on using the processor and is waited for; one that
# waits for ever (a thread waiting for a thread the system refused, a window
# waiting for a reply that never comes) uses none, or a few timers' worth,
# and fails. The processes a wait watches are the programs the awaited thing
# hangs on, of the test or of its lane; never the X server, which the
# test's own looks at the screen keep busy: a program stopped with SIGSTOP
# on Xvfb, the test looking at the screen every 0.1 s, Xvfb used 10 s of
# processor in 12 min (load 30 to 50 on 8 cores), some 40 ticks in each 30 s,
# and would have hidden the stall for ever.

HARNESS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HARNESS_DIR/keeper.sh"

# The token: this script's process and start. Run anew with it (the same
# process, exec) where it is not yet in the environment the process began
# with.
if [ "${ZELPHIA2_TEST_RUN:-}" != "$$.$(started $$)" ]; then
    exec env ZELPHIA2_TEST_RUN="$$.$(started $$)" bash "$0" "$@"
fi

STALL_SECONDS=30
PROGRESS_TICKS=5
# A wait also fails once the processes it watches have used WORK_SECONDS of
# processor between them without doing what is awaited: no step of these
# tests needs a fifth of that (the longest, claims_test's race of runs, some
# 20 s as a wait sees it; a program's start under the sanitizers takes a
# few seconds), and a program that spins for ever (a loop retrying what is
# refused) fails so, in processor time, whatever the load, rather than at
# the ctest limit with nothing said. A wait whose processes need far less
# may set a smaller WORK_SECONDS for itself, to fail sooner.
WORK_SECONDS=120

skip() {
    echo "SKIPPED: $*"
    exit 77
}

# Makes the work folder $WORK (named after the test, $1) in TMPDIR (/tmp
# where it is unset or empty) and starts the keeper; sets the traps that end
# all the test started. Where no folder can be made there, the test ends at
# once, status 1, with the place and the reason, having made nothing: the
# place is looked at before mktemp runs. A relative TMPDIR is refused, as
# the test programs refuse it (tests/TemporaryPlace.h), rather than taken
# from the current folder: the test's paths, and the TMPDIR of the programs
# it starts, would depend on the folder each runs from.
harness_start() {
    local name=$1 base=${TMPDIR:-/tmp} why=
    while [ ${#base} -gt 1 ] && [ "${base%/}" != "$base" ]; do base=${base%/}; done
    if [ "${base#/}" = "$base" ]; then
        why="TMPDIR is not an absolute path"
    elif [ ! -e "$base" ]; then
        why="No such file or directory"
    elif [ ! -d "$base" ]; then
        why="Not a directory"
    elif [ ! -w "$base" ] || [ ! -x "$base" ]; then
        why="Permission denied"
    elif ! WORK=$(mktemp -d "${base%/}/zelphia2-$name.XXXXXX" 2>&1); then
        # mktemp's own words end with the system's reason.
        why=${WORK##*: }
    fi
    if [ -n "$why" ]; then
        echo "FAILED: no work folder could be made in $base: $why"
        exit 1
    fi
    : >"$WORK/made"
    trap harness_end EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    (
        exec env -u ZELPHIA2_TEST_RUN setsid bash "$HARNESS_DIR/keeper.sh" \
            "$$" "$(started $$)" "$ZELPHIA2_TEST_RUN" "$WORK" </dev/null >/dev/null 2>&1 &
        echo "$! $(started $!)" >"$WORK/keeper"
    )
}

# The test's end: its processes, what it made elsewhere, its folder
# (keeper.sh: reclaim), then its keeper, whose work is done.
harness_end() {
    local status=$? keeper= start=
    trap '' HUP INT TERM
    [ -n "${WORK:-}" ] && [ -d "$WORK" ] || exit $status
    read -r keeper start 2>/dev/null <"$WORK/keeper"
    { reclaim "$ZELPHIA2_TEST_RUN" "$WORK"; wait; } 2>/dev/null
    [ -n "$keeper" ] && [ "$(started "$keeper")" = "$start" ] && kill "$keeper" 2>/dev/null
    exit $status
}

# The processor time the processes $@ have used so far, their threads
# together (utime + stime of /proc/PID/stat, in clock ticks); those that have
# ended count nothing.
cpu_ticks() {
    local pid sum=0
    for pid in "$@"; do
        proc_stat "$pid" && sum=$((sum + STAT[11] + STAT[12]))
    done
    echo "$sum"
}

# Starts a watch of the processes $@: progress_stalled then tells whether
# they have stalled since; progress_used counts the ticks they used since.
progress_start() {
    progress_ticks=$(cpu_ticks "$@")
    progress_seen=$progress_ticks
    progress_used=0
    # In microseconds (EPOCHREALTIME, whose decimal mark is the locale's):
    # a stall is timed so, not in the whole seconds of SECONDS, which ended
    # one of STALL_SECONDS after as little as STALL_SECONDS - 1.
    progress_at=${EPOCHREALTIME//[!0-9]/}
}

# Whether the processes $@ (the same as progress_start's, or some of them
# ended, or others started meanwhile) have used less than PROGRESS_TICKS of
# processor time for STALL_SECONDS; a process of them that ended meanwhile
# is progress.
progress_stalled() {
    local now
    now=$(cpu_ticks "$@")
    [ "$now" -gt "$progress_seen" ] && progress_used=$((progress_used + now - progress_seen))
    progress_seen=$now
    if [ "$now" -lt "$progress_ticks" ] || [ $((now - progress_ticks)) -ge "$PROGRESS_TICKS" ]; then
        progress_ticks=$now
        progress_at=${EPOCHREALTIME//[!0-9]/}
        return 1
    fi
    [ $((${EPOCHREALTIME//[!0-9]/} - progress_at)) -ge $((STALL_SECONDS * 1000000)) ]
}

# The one wait of the tests: until the command "${@:2}" succeeds (0), checked
# every 0.1 s, while the processes whose ids the function $1 prints make
# progress; 2 once they have stalled (progress_stalled) or used WORK_SECONDS
# of processor, await_failure then saying which. The list is read anew at
# each check, so that it may name processes started meanwhile. The command
# runs in this shell: it may set what the caller reads after.
await_progress() {
    local watch=$1
    shift
    progress_start $($watch)
    until "$@"; do
        if progress_stalled $($watch); then
            await_failure="no processor used for $STALL_SECONDS s"
            return 2
        fi
        if [ "$progress_used" -ge $((WORK_SECONDS * 100)) ]; then
            await_failure="$WORK_SECONDS s of processor used without getting there (a loop)"
            return 2
        fi
        sleep 0.1
    done
}

# The threads of the process $1, where it stalled: each one's name, state
# and the kernel function it waits in (wchan), the processor time the
# process used, and each thread's stack where gdb is installed; written to
# the file $2.
describe_stall() {
    local pid=$1 file=$2 task
    {
        echo "process $pid ($(cat "/proc/$pid/comm" 2>/dev/null)), processor $(cpu_ticks "$pid") ticks"
        echo "its threads:"
        for task in /proc/"$pid"/task/*; do
            proc_stat "$task/stat" || continue
            printf '  %s %s state %s wchan %s ticks %s\n' "${task##*/}" "$(cat "$task/comm" 2>/dev/null)" \
                "${STAT[0]}" "$(cat "$task/wchan" 2>/dev/null)" $((STAT[11] + STAT[12]))
        done
        if command -v gdb >/dev/null; then
            timeout 120 gdb -p "$pid" -batch -nx -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)'
        fi
    } >"$file" 2>&1
}

# A checked step of a test's table: prints its verdict at once, "ok: WHAT"
# where GOT is WANT, otherwise "FAILED: WHAT: GOT, not WANT", and notes the
# failure in $failed.
failed=0
check() {
    local what=$1 want=$2 got=$3
    if [ "$got" = "$want" ]; then
        echo "ok: $what"
    else
        echo "FAILED: $what: $got, not $want"
        failed=1
    fi
}
