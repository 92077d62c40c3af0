#!/usr/bin/env bash
# The four programs under a per-user limit of threads, of open files or of
# address space, on an X server.
#
#   bash tests/common/thread_limits_test.sh SUITE_DIR [N | files=N | vmem=N ...]
#
# For each limit of the table (N: prlimit --nproc=N, RLIMIT_NPROC counting
# every thread of a real user id; files=N: prlimit --nofile=N, `ulimit -n`;
# vmem=N: prlimit --as of N KiB, `ulimit -v`; "none" leaves the test's own),
# each staged program is started on an Xvfb screen
# of its own, as a user id that runs nothing else, and must either
#   - work: its window comes up painted, a click on one of its commands
#     changes the screen (the simulators: another screen; the launcher has
#     none, its first paint is the check), and " Quitter " ends it with
#     status 0 (MIRTALE_12 asks once more: the second click ends it);
#   - or end at once with a non-zero status and the message that names the
#     limit (the threads the system refuses, ulimit -n, ulimit -v), without
#     a window.
# Then the launcher once more, as a user id of its own, clicks the caption of
# each simulator in turn under the same limit, and each must either
#   - start: the simulator's window comes up and " Quitter " ends it;
#   - or be reported on the launcher's screen: the red line under the
#     captions shows (its pixels are read on the screen), the simulator having
#     ended with its message, which the launcher passes on to its stderr.
# A click after which nothing happens on screen fails the test.
# A window that never comes up or stops answering fails the test. Each step
# waits up to THREAD_TEST_DEADLINE seconds (20 by default) for what a
# working program does at once; the five lanes (the four programs, the
# launcher's clicks) run side by side, each with its own screen and user id.
#
# Running programs as another user needs root: the test is skipped (status 77)
# where it cannot do so, or where Xvfb, xdotool or xwd is missing
# (scripts/install-deps.sh installs them).
set -uo pipefail
source "$(dirname "$0")/xserver.sh"

SUITE=${1:?usage: thread_limits_test.sh SUITE_DIR [N ...]}
shift
LIMITS=("$@")
# "none": the limit the test runs under, far from reached (Qt's pool then
# stays as it comes).
[ ${#LIMITS[@]} -gt 0 ] || LIMITS=(1 2 3 4 6 8 10 16 none)
DEADLINE=${THREAD_TEST_DEADLINE:-20}
# The message a program ends with under the limit $1 (a basic regular
# expression, after "PROGRAM : ").
message() {
    case $1 in
    files=*) echo "le système ne laisse pas au programme les fichiers ouverts .*(ulimit -n)" ;;
    vmem=*) echo ".*(ulimit -v)" ;;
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

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root, to run each program as a user id of its own under a thread limit"
for tool in Xvfb xdotool xwd setpriv prlimit md5sum find getent awk; do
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

WORK=$(mktemp -d)
chmod 755 "$WORK"
LANES=()
UIDS=()
# Ends what the test started and still runs (on an interruption): the
# lanes, the programs (the test's user ids run nothing else), the X servers.
cleanup() {
    local pid uid
    for pid in "${LANES[@]}"; do kill "$pid" 2>/dev/null; done
    for uid in "${UIDS[@]}"; do
        for pid in $(find /proc -mindepth 1 -maxdepth 1 -regex '/proc/[0-9]+' -uid "$uid" -printf '%f\n' 2>/dev/null); do
            kill -9 "$pid" 2>/dev/null
        done
    done
    for pid in $(cat "$WORK"/xvfb.* 2>/dev/null); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    for uid in "${UIDS[@]}"; do rmdir "$CLAIMS/$uid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

# Whether a process of user id $1 runs.
busy() { [ -n "$(find /proc -mindepth 1 -maxdepth 1 -regex '/proc/[0-9]+' -uid "$1" -print -quit 2>/dev/null)" ]; }

# User ids with no process and no account, from a range accounts do not
# use, each claimed by a folder of this test's (mkdir either makes it or
# fails): two tests side by side never take the same one.
CLAIMS=/tmp/zelphia2-test-uids
claim_uids() {
    local uid=$((60100 + RANDOM % 500)) tries=0
    mkdir -p "$CLAIMS"
    UIDS=()
    while [ ${#UIDS[@]} -lt "$1" ]; do
        tries=$((tries + 1))
        [ $tries -le 500 ] || skip "no free user id between 60100 and 60599 (claims in $CLAIMS)"
        if ! busy "$uid" && ! getent passwd "$uid" >/dev/null && mkdir "$CLAIMS/$uid" 2>/dev/null; then
            UIDS+=("$uid")
        fi
        uid=$((60100 + (uid - 60100 + 1) % 500))
    done
}

# The simulators as the launcher's lane clicks them: caption, program,
# click on " Quitter ", clicks it takes to end.
STARTS=(
    "235 527 ORVANE_12 967 26 1"
    "512 527 SOLBEQ_12 970 26 1"
    "788 527 MIRTALE_12 962 26 2"
)

claim_uids $((${#PROGRAMS[@]} + 1))
setpriv --reuid="${UIDS[0]}" --regid="${UIDS[0]}" --clear-groups prlimit --nproc=16:16 true 2>/dev/null ||
    skip "cannot run a process as user id ${UIDS[0]} under a thread limit here"
for entry in "${PROGRAMS[@]}"; do
    [ -x "$SUITE/${entry%% *}" ] || { echo "FAILED: $SUITE/${entry%% *} is not built"; exit 1; }
done
# Where a folder above the suite is closed to other users (a build under
# /root), the programs run from a copy (linked where the file system allows).
if ! setpriv --reuid="${UIDS[0]}" --regid="${UIDS[0]}" --clear-groups test -x "$SUITE/${PROGRAMS[0]%% *}"; then
    cp -al "$SUITE" "$WORK/SUITE" 2>/dev/null || { rm -rf "$WORK/SUITE"; cp -a "$SUITE" "$WORK/SUITE"; } ||
        skip "the suite cannot be copied where another user can run it"
    SUITE=$WORK/SUITE
fi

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

# Whether process $1 runs: not ended, nor ended and not yet waited for.
alive() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# Waits until the screen differs from $2 (0) or the program $3 ended (1);
# 2 at the deadline.
await_change() {
    local d=$1 before=$2 pid=$3 end=$((SECONDS + DEADLINE))
    while [ $SECONDS -lt $end ]; do
        kill -0 "$pid" 2>/dev/null || return 1
        [ "$(screen "$d")" != "$before" ] && return 0
        sleep 0.1
    done
    return 2
}

await_end() {
    local pid=$1 end=$((SECONDS + DEADLINE))
    while [ $SECONDS -lt $end ]; do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

click() { DISPLAY=:$1 xdotool mousemove "$2" "$3" click 1; }

# The lane's X server: one of its own (xserver.sh), its process id noted
# for the cleanup.
start_xvfb() {
    start_own_xvfb "$WORK/display.$name" || return 1
    echo "$xvfb" >"$WORK/xvfb.$name"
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
        echo "0 - $name FAIL Xvfb did not start" >>"$out"
        return 1
    fi
    export DISPLAY=:$d
    empty=$(screen "$d")
}

# Starts the program $3 as user $1 under the limit $2 ("none": no limit) on
# the lane's screen, in the background ($! is its process), its output in $4.
start_as() {
    local uid=$1 n=$2 prog=$3 log=$4
    local limit
    case $n in
    none) limit=() ;;
    files=*) limit=(prlimit --nofile="${n#files=}:${n#files=}") ;;
    vmem=*) limit=(prlimit --as="$((${n#vmem=} * 1024))") ;;
    *) limit=(prlimit --nproc="$n:$n") ;;
    esac
    setpriv --reuid="$uid" --regid="$uid" --clear-groups \
        env -i DISPLAY=":$d" HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin \
        QT_QPA_PLATFORM=xcb ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
        "${limit[@]}" "$prog" >"$log" 2>&1 &
}

# One program through the table of limits, on its own screen, as user $2.
lane() {
    local entry=$1 uid=$2 out=$3
    read -r path sx sy qx qy quits <<<"$entry"
    local name=${path##*/} prog=$SUITE/$path
    local home d xvfb empty
    open_lane "$uid" "$out" || return
    for n in "${LIMITS[@]}"; do
        local log=$home/stderr.$n outcome verdict
        start_as "$uid" "$n" "$prog" "$log"
        local pid=$!
        await_change "$d" "$empty" "$pid"
        case $? in
        1)
            { wait "$pid"; } 2>/dev/null
            local status=$?
            if [ "$status" -ne 0 ] && grep -q "$(message "$n")" "$log"; then
                outcome="ends before any window, status $status: $(head -c 150 "$log")..."
                verdict=ok
            else
                outcome="ended without a window, status $status: $(tr '\n' ' ' <"$log" | cut -c1-200)"
                verdict=FAIL
            fi
            ;;
        2)
            outcome="no window painted within ${DEADLINE} s"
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
                        outcome="works"
                        verdict=ok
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
        echo "$(key "$n") $n $name $verdict $outcome" >>"$out"
        [ "$verdict" = ok ] || xvfb_ours "$xvfb" "$d" || return
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}

# The launcher under each limit of the table, on its own screen, as user $1:
# each simulator clicked in turn starts, or the launcher reports it.
launcher_lane() {
    local uid=$1 out=$2
    local name=ZELPHIA2-starts prog=$SUITE/ZELPHIA2/ZELPHIA2
    local home d xvfb empty
    open_lane "$uid" "$out" || return
    for n in "${LIMITS[@]}"; do
        local log=$home/stderr.$n
        start_as "$uid" "$n" "$prog" "$log"
        local pid=$!
        await_change "$d" "$empty" "$pid"
        local r=$?
        if [ $r -ne 0 ]; then
            # The launcher itself: its own lane says whether that is right.
            echo "$(key "$n") $n ZELPHIA2>all ok no launcher to click (it did not come up)" >>"$out"
        else
            sleep 0.5
            local base
            base=$(screen "$d")
            local start
            for start in "${STARTS[@]}"; do
                local sx sy sim qx qy quits outcome verdict=FAIL
                read -r sx sy sim qx qy quits <<<"$start"
                outcome="nothing on screen within ${DEADLINE} s of the click"
                click "$d" "$sx" "$sy"
                local end=$((SECONDS + DEADLINE)) spid=
                while [ $SECONDS -lt $end ]; do
                    kill -0 "$pid" 2>/dev/null || {
                        outcome="the launcher ended at the click: $(tail -n 2 "$log" | tr '\n' ' ' | cut -c1-200)"
                        break
                    }
                    spid=$(running "$uid" "$sim" | head -1)
                    if [ -n "$spid" ] && [ "$(screen "$d")" != "$base" ]; then
                        # Its window: let its first paint finish, then end it.
                        sleep 0.5
                        # Ended by itself meanwhile (a thread of Qt's refused
                        # after its window): the launcher's own " Quitter "
                        # lies where the simulator's stood, so no click; the
                        # launcher is to say why on its next looks.
                        alive "$spid" || { sleep 0.1; continue; }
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
                                grep -q "^$sim : $(message "$n")" "$log" || verdict=FAIL
                            fi
                        else
                            outcome="started, then \" Quitter \" did not end it (frozen)"
                        fi
                        break
                    fi
                    if [ -z "$spid" ] && [ "$(red_pixels "$d" 560 575)" -gt 1000 ]; then
                        if grep -q "^$sim : $(message "$n")" "$log"; then
                            outcome="the launcher shows why it ended: ...$(grep "^$sim : $(message "$n")" "$log" | tail -1 | sed 's/.*besoin //')"
                            verdict=ok
                        else
                            outcome="a red line on the launcher's screen, but no message from $sim"
                        fi
                        break
                    fi
                    sleep 0.1
                done
                for spid in $(running "$uid" "$sim"); do kill -9 "$spid" 2>/dev/null; done
                echo "$(key "$n") $n ZELPHIA2>${sim%_12} $verdict $outcome" >>"$out"
            done
            click "$d" 956 32
            if await_end "$pid"; then
                { wait "$pid"; } 2>/dev/null
            else
                echo "$(key "$n") $n ZELPHIA2>all FAIL \" Quitter \" did not end the launcher" >>"$out"
            fi
        fi
        if kill -0 "$pid" 2>/dev/null; then
            kill -9 "$pid" 2>/dev/null
            { wait "$pid"; } 2>/dev/null
        fi
        for _ in $(seq 100); do busy "$uid" || break; sleep 0.1; done
        if ! xvfb_ours "$xvfb" "$d"; then
            echo "$(key "$n") $n ZELPHIA2>all FAIL the lane's X server :$d ended: its verdicts do not hold" >>"$out"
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

failed=0
echo "limit  program           outcome"
sort -n -s -k1,1 "$WORK"/result.* | while read -r _ n name verdict outcome; do
    printf '%5s  %-16s  %s%s\n' "$n" "$name" "$outcome" "$([ "$verdict" = ok ] || echo '   <-- FAIL')"
done
if grep -q " FAIL " "$WORK"/result.*; then
    echo "FAILED: a program froze, showed no window, or ended without the message, or a click on the launcher showed nothing"
    exit 1
fi
echo "PASSED"
