#!/usr/bin/env bash
# The four programs under a per-user limit of threads, of open files or of
# address space, on an X server.
#
#   bash tests/common/thread_limits_test.sh SUITE_DIR [N | files=N | vmem=N ...]
#
# For each limit of the table (N: prlimit --nproc=N, RLIMIT_NPROC counting
# every thread of a real user id; files=N: prlimit --nofile=N, `ulimit -n`;
# vmem=N: prlimit --as of N KiB, `ulimit -v`; "none" leaves the test's own;
# files=at, files=below, vmem=at, vmem=below: each program's own need, and
# one less), each staged program is started on an Xvfb screen
# of its own, as a user id that runs nothing else, and must either
#   - work: its window comes up painted, a click on one of its commands
#     changes the screen (the simulators: another screen; the launcher has
#     none, its first paint is the check), and " Quitter " ends it with
#     status 0 (MIRTALE_12 asks once more: the second click ends it);
#   - or end at once with a non-zero status and the message that names the
#     limit (the threads the system refuses, ulimit -n, ulimit -v), without
#     a window.
# Under a limit of threads either will do. Under a limit of open files or
# of address space the program must do the one its need commands: end with
# the message that names the limit and its need where the limit is below
# that need, work from it. The need is the program's own, computed here for
# this machine (see need_files, need_kib), not read from the program.
# Then the launcher once more, as a user id of its own, clicks the caption of
# each simulator in turn under the same limit, and each must either
#   - start: the simulator's window comes up and " Quitter " ends it;
#   - or be reported on the launcher's screen: the red line under the
#     captions shows (its pixels are read on the screen), the simulator having
#     ended with its message, which the launcher passes on to its stderr.
# A click after which nothing happens on screen fails the test.
# A window that never comes up or stops answering fails the test. Each step
# waits for what a working program does at once for as long as the lane's
# programs make progress (harness.sh: await_progress), and
# fails once they have used no processor for STALL_SECONDS without doing it:
# a program slowed by a loaded machine passes, one that waits for ever
# fails, and its threads (their states, and their stacks where gdb is
# installed) are shown. The five lanes (the four programs, the launcher's
# clicks) run side by side, each with its own screen and user id, and each
# prints a step's verdict as soon as it is decided; the table of all comes
# at the end.
#
# Under a low limit of threads (6 to 16) on a loaded machine the programs
# are slow, not stuck: 6 to 12 copies of this test side by side beside a
# -j8 build or two (load 46 to 123 on 8 cores), 1 728 starts of the four
# programs at limits 6, 8, 10 and 16: every window came up or the program
# ended with its message, within 5.2 s at most (medians 0.6 to 0.8 s by
# limit); under the sanitizers 672 starts within 7.0 s (medians 1.8 to
# 2.2 s, load 43 to 123). No step stalled.
#
# Running programs as another user needs root: the test is skipped (status 77)
# where it cannot do so, or where Xvfb, xdotool or xwd is missing
# (scripts/install-deps.sh installs them), or where its user ids cannot
# reach its work folder in $TMPDIR; it says so at once, before it claims
# any user id or starts any X server.
set -uo pipefail
source "$(dirname "$0")/harness.sh"
source "$HARNESS_DIR/xserver.sh"
source "$HARNESS_DIR/claims.sh"

SUITE=${1:?usage: thread_limits_test.sh SUITE_DIR [N ...]}
shift
LIMITS=("$@")
# "none": the limit the test runs under, far from reached (Qt's pool then
# stays as it comes).
[ ${#LIMITS[@]} -gt 0 ] || LIMITS=(1 2 3 4 6 8 10 16 none)

# What each program needs at its start, which it checks before its window
# (common/StartLimits.cpp, each main.cpp): descriptors of its own, for
# ZELPHIA2 one more for each simulator it watches...
own_files() {
    case $1 in
    ZELPHIA2) echo 9 ;;
    *) echo 8 ;;
    esac
}
# ... and one for each thread of Qt's pool: as many as the cores the program
# may run on, where every limit on tasks is far (the programs' own test:
# Threads.cpp, limitsFarAway), otherwise at most 4.
pool_threads() {
    local cores tasks far=1 room
    cores=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
    tasks=$(cut -d/ -f2 /proc/loadavg | cut -d' ' -f1)
    room=$(ulimit -u)
    [ "$room" = unlimited ] || [ "$room" -ge $((tasks + 256)) ] || far=0
    [ "$(cat /proc/sys/kernel/threads-max)" -ge $((tasks + 256)) ] || far=0
    if [ $far -eq 1 ]; then echo "$cores"; else echo $((cores < 4 ? cores : 4)); fi
}
POOL=$(pool_threads)
# The descriptors a program is started with: the standard input, output
# and error; start_as closes every other the test holds.
INHERITED_FILES=3
# The least limit of open files under which the program $1 works.
need_files() { echo $(($(own_files "$1") + POOL + INHERITED_FILES)); }
# The least limit of address space, in KiB, under which a program works:
# the same for all four.
need_kib() { echo 240000; }

# The limit $1 for the program $2: "files=at" and "vmem=at" its need,
# "files=below" and "vmem=below" one less; any other as given.
resolve() {
    case $1 in
    files=at) echo "files=$(need_files "$2")" ;;
    files=below) echo "files=$(($(need_files "$2") - 1))" ;;
    vmem=at) echo "vmem=$(need_kib "$2")" ;;
    vmem=below) echo "vmem=$(($(need_kib "$2") - 1))" ;;
    *) echo "$1" ;;
    esac
}

# What the program $2 must do under the limit $1 (resolved): "works",
# "ends", or "either" (a limit of threads).
expected() {
    case $1 in
    files=*) [ "${1#files=}" -lt "$(need_files "$2")" ] && echo ends || echo works ;;
    vmem=*) [ "${1#vmem=}" -lt "$(need_kib "$2")" ] && echo ends || echo works ;;
    *) echo either ;;
    esac
}

# The message a program ends with under the limit $1 (a basic regular
# expression, after "PROGRAM : "), for the program $2: under a limit of open
# files or of address space, the start's check, naming the program's need.
message() {
    case $1 in
    files=*) echo "le système ne laisse pas au programme les fichiers ouverts dont il a besoin (il peut en ouvrir [0-9]*, il lui en faut $(($(need_files "$2") - INHERITED_FILES))).*(ulimit -n)" ;;
    vmem=*) echo "le système ne laisse pas au programme la mémoire dont il a besoin (espace d'adressage limité à ${1#vmem=} Kio, il lui en faut $(need_kib "$2") Kio).*(ulimit -v)" ;;
    *) echo "le système refuse les fils d'exécution" ;;
    esac
}
# Where the limit $1 sorts in the table.
key() {
    case $1 in
    none) echo 999999999 ;;
    files=*) echo $((1000000000 + ${1#files=})) ;;
    vmem=*) echo $((2000000000 + ${1#vmem=})) ;;
    *) echo "$1" ;;
    esac
}

# The kinds of limit the LIMITS set, as a skip names them (UNDER: " under a
# limit of threads, of open files or of address space", or of fewer; empty
# for "none" alone), and prlimit's options that set one of each kind, far
# above any program's need, on the process that checks that it can.
threads=0 files=0 vmem=0
for given in "${LIMITS[@]}"; do
    case $given in
    none) ;;
    files=*) files=1 ;;
    vmem=*) vmem=1 ;;
    *) threads=1 ;;
    esac
done
KINDS=()
PROBE=()
[ $threads -eq 0 ] || { KINDS+=("threads"); PROBE+=(--nproc=16:16); }
[ $files -eq 0 ] || { KINDS+=("open files"); PROBE+=(--nofile=64:64); }
[ $vmem -eq 0 ] || { KINDS+=("address space"); PROBE+=(--as=$((1024 * 1024 * 1024))); }
case ${#KINDS[@]} in
0) UNDER= ;;
1) UNDER=" under a limit of ${KINDS[0]}" ;;
2) UNDER=" under a limit of ${KINDS[0]} or of ${KINDS[1]}" ;;
*) UNDER=" under a limit of ${KINDS[0]}, of ${KINDS[1]} or of ${KINDS[2]}" ;;
esac

[ "$(id -u)" -eq 0 ] || skip "needs root, to run each program as a user id of its own$UNDER"
for tool in Xvfb xdotool xwd setpriv prlimit md5sum find getent awk flock nproc; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done

# program, click on a command that changes the screen (none: 0 0), click on
# " Quitter ", clicks it takes to end; pixels of a 1024 x 768 screen.
PROGRAMS=(
    "ZELPHIA2/ZELPHIA2 0 0 956 32 1"
    "ZELPHIA2/ORVANE_12/ORVANE_12 320 64 967 26 1"
    "ZELPHIA2/SOLBEQ_12/SOLBEQ_12 572 63 970 26 1"
    "ZELPHIA2/MIRTALE_12/MIRTALE_12 255 64 962 26 2"
)

harness_start thread_limits
# Its lanes' user ids reach their folders in it.
chmod 755 "$WORK"
LANES=()
UIDS=()

# The simulators as the launcher's lane clicks them: caption, program,
# click on " Quitter ", clicks it takes to end.
STARTS=(
    "235 527 ORVANE_12 967 26 1"
    "512 527 SOLBEQ_12 970 26 1"
    "788 527 MIRTALE_12 962 26 2"
)

# What the lanes' user ids need is looked at before anything that waits
# (the claims of those ids, the X servers): a test that cannot run says so
# at once, not minutes later. User 65534 (nobody) stands for the lanes'
# ids, which are not claimed yet: a look as an id of the claims' range
# could run as an id that another test holds under a limit of threads, and
# take one of that test's threads. Like the lanes' ids, it passes a folder
# only where the folder lets others pass (it owns none of the test's).
as_other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
as_other prlimit "${PROBE[@]}" true 2>/dev/null ||
    skip "cannot run a process as another user id$UNDER here"
as_other test -x "$WORK" ||
    skip "another user id cannot reach the work folder $WORK (a folder above it is closed: TMPDIR)"
for entry in "${PROGRAMS[@]}"; do
    [ -x "$SUITE/${entry%% *}" ] || { echo "FAILED: $SUITE/${entry%% *} is not built"; exit 1; }
done
# Where a folder above the suite is closed to other users (a build under
# /root), the programs run from a copy (linked where the file system allows).
if ! as_other test -x "$SUITE/${PROGRAMS[0]%% *}"; then
    cp -al "$SUITE" "$WORK/SUITE" 2>/dev/null || { rm -rf "$WORK/SUITE"; cp -a "$SUITE" "$WORK/SUITE"; } ||
        skip "the suite cannot be copied where another user can run it"
    SUITE=$WORK/SUITE
    as_other test -x "$SUITE/${PROGRAMS[0]%% *}" ||
        skip "another user id cannot run the copy of the suite in $WORK"
fi

claim_uids $((${#PROGRAMS[@]} + 1)) "$$ $(started $$)" "$WORK/made" >"$WORK/claims" || skip "$(cat "$WORK/claims")"

# The screen's picture, as a checksum.
screen() { xwd -root -silent -display ":$1" 2>/dev/null | md5sum | cut -d' ' -f1; }

# How many pixels of pure red (the launcher's error line) rows $2 to $3 of
# the screen hold: read from the X server's picture (32 bits a pixel, in
# the order of its header; red is 0x00ff0000 either way round but for the
# pad byte).
red_pixels() {
    local file=$WORK/shot.$1 header size colours line
    xwd -root -silent -display ":$1" >"$file" 2>/dev/null || { echo 0; return; }
    read -r -a header <<<"$(od -An -v -tu4 --endian=big -N100 -w100 "$file")"
    size=${header[0]} line=${header[12]} colours=${header[19]}
    tail -c +$((size + colours * 12 + $2 * line + 1)) "$file" | head -c $((($3 - $2 + 1) * line)) |
        od -An -v -tx4 -w4 | grep -c -E '^ (00|ff)ff0000$|^ 0000ff(00|ff)$'
}

# The process ids of the program named $2 (as /proc/PID/comm gives it)
# that user id $1 runs.
running() {
    local p
    for p in $(find /proc -mindepth 1 -maxdepth 1 -regex '/proc/[0-9]+' -uid "$1" 2>/dev/null); do
        [ "$(cat "$p/comm" 2>/dev/null)" = "$2" ] && echo "${p#/proc/}"
    done
}

# What a lane's waits watch: the processes its user id ($uid) runs (not its
# X server: see harness.sh).
lane_watch() { processes_of "$uid"; }

# Whether the screen :$d differs from $before, or the program $pid ended.
changed_or_ended() { ! alive "$pid" || [ "$(screen "$d")" != "$before" ]; }
ended() { ! alive "$pid"; }

# Waits until the screen differs from $2 (0) or the program $3 ended (1);
# 2 once the lane's programs stalled (the program's threads
# described in $home/stall.N, N counting the stalls).
await_change() {
    local d=$1 before=$2 pid=$3
    if ! await_progress lane_watch changed_or_ended; then
        stalls=$((${stalls:-0} + 1))
        describe_stall "$pid" "$home/stall.$stalls"
        return 2
    fi
    alive "$pid" || return 1
}

# Waits until the program $1 ended (0); 1 once the lane's programs stalled.
await_end() {
    local pid=$1
    await_progress lane_watch ended || return 1
}

# A step's verdict: a line of the lane's results ($out), printed at once.
verdict_line() {
    echo "$*" >>"$out"
    local _ n name verdict outcome
    read -r _ n name verdict outcome <<<"$*"
    printf '%5s  %-16s  %s%s\n' "$n" "$name" "$outcome" "$([ "$verdict" = ok ] || echo '   <-- FAIL')"
}

click() { DISPLAY=:$1 xdotool mousemove "$2" "$3" click 1; }

# The lane's X server: one of its own (xserver.sh), named in its user id's
# claim for a test that takes the claim over.
start_xvfb() {
    start_own_xvfb "$WORK/display.$name" || return 1
    echo "$xvfb $(started "$xvfb")" >"$CLAIMS/$uid/xvfb"
}

# The lane's folder for user $1 and its own X server: sets home, d, xvfb and
# empty (the blank screen) of the calling lane, whose name is $name; fails,
# with the failure written to $2, where Xvfb does not start.
open_lane() {
    local uid=$1 out=$2
    home=$WORK/$name
    mkdir -p "$home/run"
    chown -R "$uid:$uid" "$home"
    chmod 700 "$home/run"
    if ! start_xvfb; then
        verdict_line "0 - $name FAIL Xvfb did not start"
        return 1
    fi
    export DISPLAY=:$d
    empty=$(screen "$d")
}

# Starts the program $3 as user $1 under the limit $2 ("none": no limit) on
# the lane's screen, in the background ($! is its process), its output in $4.
# It holds no descriptor but its standard input, output and error
# (INHERITED_FILES): the others this shell holds are closed for it.
start_as() {
    local uid=$1 n=$2 prog=$3 log=$4
    local limit
    case $n in
    none) limit=() ;;
    files=*) limit=(prlimit --nofile="${n#files=}:${n#files=}") ;;
    vmem=*) limit=(prlimit --as="$((${n#vmem=} * 1024))") ;;
    *) limit=(prlimit --nproc="$n:$n") ;;
    esac
    (
        exec >"$log" 2>&1
        for fd in /proc/"$BASHPID"/fd/*; do
            fd=${fd##*/}
            [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
        done
        exec setpriv --reuid="$uid" --regid="$uid" --clear-groups \
            env -i ZELPHIA2_TEST_RUN="$ZELPHIA2_TEST_RUN" DISPLAY=":$d" HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin \
            QT_QPA_PLATFORM=xcb ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
            "${limit[@]}" "$prog"
    ) &
}

# One program through the table of limits, on its own screen, as user $2.
lane() {
    local entry=$1 uid=$2 out=$3
    read -r path sx sy qx qy quits <<<"$entry"
    local name=${path##*/} prog=$SUITE/$path
    local home d xvfb empty
    open_lane "$uid" "$out" || return
    local given
    for given in "${LIMITS[@]}"; do
        local n outcome verdict must
        n=$(resolve "$given" "$name")
        must=$(expected "$n" "$name")
        local log=$home/stderr.$n
        local began=$EPOCHREALTIME
        start_as "$uid" "$n" "$prog" "$log"
        local pid=$!
        await_change "$d" "$empty" "$pid"
        local r=$?
        # How long the window or the end took: a loaded machine's slowness.
        local took
        took=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
        case $r in
        1)
            { wait "$pid"; } 2>/dev/null
            local status=$?
            if [ "$status" -ne 0 ] && grep -q "$(message "$n" "$name")" "$log"; then
                outcome="ends before any window, status $status, after $took s: $(head -c 150 "$log")..."
                verdict=ok
                [ "$must" = works ] && verdict=FAIL outcome="$outcome, but it must work from a limit of ${n#*=}"
            else
                outcome="ended without a window, status $status: $(tr '\n' ' ' <"$log" | cut -c1-200)"
                verdict=FAIL
            fi
            ;;
        2)
            outcome="no window painted, $await_failure: $(head -n 1 "$home/stall.$stalls") (threads below)"
            verdict=FAIL
            ;;
        0)
            verdict=FAIL
            # Let the first paint finish before the click.
            sleep 0.5
            local shown
            shown=$(screen "$d")
            if [ "$sx" != 0 ]; then
                click "$d" "$sx" "$sy"
                await_change "$d" "$shown" "$pid"
                local r=$?
                shown=$(screen "$d")
            else
                local r=0
            fi
            if [ $r -ne 0 ]; then
                outcome="window painted, then no new screen after a click (frozen)"
                [ $r -eq 1 ] && outcome="window painted, then ended after a click"
            else
                sleep 0.3
                for ((q = 1; q < quits; q++)); do
                    shown=$(screen "$d")
                    click "$d" "$qx" "$qy"
                    await_change "$d" "$shown" "$pid"
                    sleep 0.3
                done
                click "$d" "$qx" "$qy"
                if await_end "$pid"; then
                    { wait "$pid"; } 2>/dev/null
                    local status=$?
                    if [ "$status" -eq 0 ]; then
                        outcome="works (window after $took s)"
                        verdict=ok
                        if [ "$must" = ends ]; then
                            verdict=FAIL
                            outcome="works, but must end with its message below a limit of $(resolve "${n%%=*}=at" "$name" | cut -d= -f2)"
                        fi
                    else
                        outcome="works, but \" Quitter \" ended it with status $status"
                    fi
                else
                    outcome="window painted, then \" Quitter \" did not end it (frozen)"
                fi
            fi
            ;;
        esac
        if kill -0 "$pid" 2>/dev/null; then
            kill -9 "$pid" 2>/dev/null
            { wait "$pid"; } 2>/dev/null
        fi
        # The user id runs nothing more before the next limit.
        for _ in $(seq 100); do busy "$uid" || break; sleep 0.1; done
        # A verdict read on the lane's own screen only.
        if ! xvfb_ours "$xvfb" "$d"; then
            verdict=FAIL
            outcome="$outcome (but the lane's X server :$d ended meanwhile)"
        fi
        verdict_line "$(key "$n") $n $name $verdict $outcome"
        [ "$verdict" = ok ] || xvfb_ours "$xvfb" "$d" || return
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}

# What a click on the caption of the simulator $sim led to, on the screen
# :$d that showed $base, the launcher being $pid: seen is "ended" (the
# launcher), "window" (the simulator's, spid its process) or "red" (the red
# line, no simulator); fails while it is none of these. A simulator that
# ended by itself after its window (a thread of Qt's refused) is not
# clicked: the launcher's own " Quitter " lies where the simulator's stood,
# and the launcher is to say why on its next looks.
click_outcome() {
    kill -0 "$pid" 2>/dev/null || { seen=ended; return 0; }
    spid=$(running "$uid" "$sim" | head -1)
    if [ -n "$spid" ] && [ "$(screen "$d")" != "$base" ]; then
        # Its window: let its first paint finish.
        sleep 0.5
        alive "$spid" && { seen=window; return 0; }
        return 1
    fi
    [ -z "$spid" ] && [ "$(red_pixels "$d" 560 575)" -gt 1000 ] && { seen=red; return 0; }
    return 1
}

# The launcher under each limit of the table, on its own screen, as user $1:
# each simulator clicked in turn starts, or the launcher reports it.
launcher_lane() {
    local uid=$1 out=$2
    local name=ZELPHIA2-starts prog=$SUITE/ZELPHIA2/ZELPHIA2
    local home d xvfb empty
    open_lane "$uid" "$out" || return
    local given
    for given in "${LIMITS[@]}"; do
        local n
        n=$(resolve "$given" ZELPHIA2)
        local log=$home/stderr.$n
        start_as "$uid" "$n" "$prog" "$log"
        local pid=$!
        await_change "$d" "$empty" "$pid"
        local r=$?
        if [ $r -ne 0 ]; then
            # The launcher itself: its own lane says whether that is right.
            verdict_line "$(key "$n") $n ZELPHIA2>all ok no launcher to click (it did not come up)"
        else
            sleep 0.5
            local base
            base=$(screen "$d")
            local start
            for start in "${STARTS[@]}"; do
                local sx sy sim qx qy quits outcome verdict=FAIL
                read -r sx sy sim qx qy quits <<<"$start"
                outcome=
                click "$d" "$sx" "$sy"
                local spid= seen=
                if ! await_progress lane_watch click_outcome; then
                    outcome="nothing on screen after the click, $await_failure"
                else
                    case $seen in
                    ended)
                        outcome="the launcher ended at the click: $(tail -n 2 "$log" | tr '\n' ' ' | cut -c1-200)"
                        ;;
                    window)
                        local q
                        for ((q = 1; q <= quits; q++)); do
                            local shown
                            shown=$(screen "$d")
                            click "$d" "$qx" "$qy"
                            [ $q -lt "$quits" ] && { await_change "$d" "$shown" "$spid"; sleep 0.3; }
                        done
                        if await_end "$spid"; then
                            outcome="starts"
                            verdict=ok
                            # Unless it ended by itself after its window (a
                            # thread of Qt's refused): the launcher then says why.
                            sleep 0.3
                            if [ "$(red_pixels "$d" 560 575)" -gt 1000 ]; then
                                outcome="its window came up, then it ended: $(grep "^$sim : " "$log" | tail -1 | cut -c1-100)..."
                                grep -q "^$sim : $(message "$n" "$sim")" "$log" || verdict=FAIL
                            fi
                        else
                            outcome="started, then \" Quitter \" did not end it (frozen)"
                        fi
                        ;;
                    red)
                        if grep -q "^$sim : $(message "$n" "$sim")" "$log"; then
                            outcome="the launcher shows why it ended: ...$(grep "^$sim : $(message "$n" "$sim")" "$log" | tail -1 | sed 's/.*besoin //')"
                            verdict=ok
                        else
                            outcome="a red line on the launcher's screen, but no message from $sim"
                        fi
                        ;;
                    esac
                fi
                for spid in $(running "$uid" "$sim"); do kill -9 "$spid" 2>/dev/null; done
                verdict_line "$(key "$n") $n ZELPHIA2>${sim%_12} $verdict $outcome"
            done
            click "$d" 956 32
            if await_end "$pid"; then
                { wait "$pid"; } 2>/dev/null
            else
                verdict_line "$(key "$n") $n ZELPHIA2>all FAIL \" Quitter \" did not end the launcher"
            fi
        fi
        if kill -0 "$pid" 2>/dev/null; then
            kill -9 "$pid" 2>/dev/null
            { wait "$pid"; } 2>/dev/null
        fi
        for _ in $(seq 100); do busy "$uid" || break; sleep 0.1; done
        if ! xvfb_ours "$xvfb" "$d"; then
            verdict_line "$(key "$n") $n ZELPHIA2>all FAIL the lane's X server :$d ended: its verdicts do not hold"
            return
        fi
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}

i=0
for entry in "${PROGRAMS[@]}"; do
    lane "$entry" "${UIDS[$i]}" "$WORK/result.$i" &
    LANES+=($!)
    i=$((i + 1))
done
launcher_lane "${UIDS[$i]}" "$WORK/result.$i" &
LANES+=($!)
wait "${LANES[@]}"
LANES=()

echo "All the steps, by limit:"
echo "limit  program           outcome"
sort -n -s -k1,1 "$WORK"/result.* | while read -r _ n name verdict outcome; do
    printf '%5s  %-16s  %s%s\n' "$n" "$name" "$outcome" "$([ "$verdict" = ok ] || echo '   <-- FAIL')"
done
for file in "$WORK"/*/stall.*; do
    [ -e "$file" ] || continue
    echo "--- ${file#"$WORK"/}: the stalled program's threads"
    cat "$file"
done
if grep -q " FAIL " "$WORK"/result.*; then
    echo "FAILED: a program froze, showed no window, or ended without the message, or a click on the launcher showed nothing"
    exit 1
fi
echo "PASSED"
