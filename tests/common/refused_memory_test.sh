#!/usr/bin/env bash
# The programs through a tour of their screens while memory is refused.
#
#   bash tests/common/refused_memory_test.sh SUITE_DIR SHIM [PROGRAM[:MODE] ...]
#
# SHIM is the allocator of refuse_memory.cpp, preloaded into the program
# alone (not into the test's tools): once the file it is told of exists it
# refuses every allocation of 64 KiB or more (mode "large"), or every
# allocation (mode "all"). Each program of the table below, in both modes by
# default, is started on an Xvfb screen of its own; once its window is up
# and painted (or at the step of its tour that says so) the file is made,
# and the tour clicks through its screens and pages (the pictures, the
# counts, the recordings) and at last on " Quitter ". The program must either
#   - go on: every click of the tour that changes the screen does, and
#     " Quitter " ends it with status 0;
#   - or end with status 1 and its message about memory on stderr
#     ("PROGRAM : la mémoire manque. ...").
# An end by a signal, with another status, or without the message, an end
# before the window is up (nothing is refused yet), a click after which
# nothing changes, or a window that stops answering, fails.
# Deadlines are of progress (harness.sh): a step fails only once the
# program has used no processor for STALL_SECONDS (or WORK_SECONDS of it).
# Each step of a tour is printed as it is done, each run's verdict as soon
# as it is decided; the table of all comes at the end.
#
# Skipped (status 77) where Xvfb, xdotool or xwd is missing, or with SHIM
# "sanitizers" (a sanitizer build: the sanitizers' allocator is their own).
set -uo pipefail
source "$(dirname "$0")/harness.sh"
source "$HARNESS_DIR/xserver.sh"

SUITE=${1:?usage: refused_memory_test.sh SUITE_DIR SHIM [PROGRAM[:MODE] ...]}
SHIM=${2:?usage: refused_memory_test.sh SUITE_DIR SHIM [PROGRAM[:MODE] ...]}
shift 2

[ "$SHIM" != sanitizers ] || skip "the sanitizers' allocator is their own: memory is refused through it alone"
for tool in Xvfb xdotool xwd md5sum; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -f "$SHIM" ] || { echo "FAILED: the shim $SHIM is not built"; exit 1; }

# Each program's tour, on a 1024 x 768 screen: steps of
#   click X Y    a click; the screen must change (or the program end)
#   press X Y    a click that may leave the screen as it is
#   move X Y     the pointer over a command (a list opens)
#   pause S      S seconds of work (a count, a run, a recording)
#   refuse[:M]   memory is refused from here on (in mode M only); without
#                such a step, from the moment the window is up
# " Quitter " at Q (X Y), clicked QN times.
declare -A TOUR QUIT QUITS PATHS
PATHS[ORVANE_12]=ZELPHIA2/ORVANE_12/ORVANE_12
PATHS[SOLBEQ_12]=ZELPHIA2/SOLBEQ_12/SOLBEQ_12
PATHS[MIRTALE_12]=ZELPHIA2/MIRTALE_12/MIRTALE_12
PATHS[ZELPHIA2]=ZELPHIA2/ZELPHIA2
# ORVANE_12: Informations (a list under the command) and its pages: the
# usage, the synoptic picture, the avalanche and its picture, the
# preamplifier; each closed by a click in the margin. Then the
# PREAMPLIFICATEUR screen.
TOUR[ORVANE_12]="move 464 64 click 400 150 click 500 700
                 move 464 64 click 440 169 click 1010 760
                 move 464 64 click 440 207 click 340 507 click 500 700
                 move 464 64 click 440 226 click 500 700
                 click 321 64 pause 2"
# SOLBEQ_12: the histogram screen, a run of 1 000 counts (every allocation
# refused from its start), cleared, a run of 200 counts; then Informations,
# its usage page.
TOUR[SOLBEQ_12]="click 696 63 click 36 63 refuse:all click 150 263 pause 4
                 click 105 63 click 36 63 click 150 225 pause 3
                 move 846 63 click 846 150 click 500 740"
# MIRTALE_12: its screens one after the other (PREAMPLI., AMPLI., P.Z. et
# GAIN, A.D.C.), a recording of 3 s on the A.D.C. screen, stopped. Large
# blocks are refused from the recording on (a change of screen asks for
# one at once).
TOUR[MIRTALE_12]="click 255 64 click 408 64 click 395 64 click 547 64
                  refuse:large click 46 64 pause 3 click 46 88"
# The launcher: the pointer over its captions (no simulator started: it
# would inherit the refusals, and outlive the launcher the test ends).
TOUR[ZELPHIA2]="move 235 527 pause 1 move 512 527 pause 1 move 788 527 pause 1"
QUIT[ORVANE_12]="967 26"
QUIT[SOLBEQ_12]="970 26"
QUIT[MIRTALE_12]="962 26"
QUIT[ZELPHIA2]="956 32"
QUITS[ORVANE_12]=1
QUITS[SOLBEQ_12]=1
QUITS[MIRTALE_12]=2
QUITS[ZELPHIA2]=1

RUNS=("$@")
[ ${#RUNS[@]} -gt 0 ] || RUNS=(ORVANE_12 SOLBEQ_12 MIRTALE_12 ZELPHIA2)

harness_start refused_memory
LANES=()

screen() { xwd -root -silent -display ":$1" 2>/dev/null | md5sum | cut -d' ' -f1; }

# What a run's waits watch: its program (not its X server: see harness.sh).
run_watch() { echo "$pid"; }
changed_or_ended() { ! kill -0 "$pid" 2>/dev/null || [ "$(screen "$d")" != "$before" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Waits until the screen differs from $2 (0) or the program $3 ended (1);
# 2 where neither happens while the program makes no progress (harness.sh:
# await_progress), the program's threads then
# described in $WORK/stall.NAME.MODE.
await_change() {
    local d=$1 before=$2 pid=$3
    if ! await_progress run_watch changed_or_ended; then
        describe_stall "$pid" "$WORK/stall.$name.$mode"
        return 2
    fi
    kill -0 "$pid" 2>/dev/null || return 1
}

# Waits until two looks at the screen 0.3 s apart agree, or for 3 s (a count
# that goes on changes it all the time), or until the program $2 ended (1).
settle() {
    local d=$1 pid=$2 a b
    a=$(screen "$d")
    for _ in $(seq 10); do
        sleep 0.3
        kill -0 "$pid" 2>/dev/null || return 1
        b=$(screen "$d")
        [ "$a" = "$b" ] && return 0
        a=$b
    done
    return 0
}

# Waits for the program $1 to end, as long as it makes progress (a run it
# was asked to stop finishes its drawing): 0 when it ended, 1 where it
# stalled first.
await_end() {
    local pid=$1
    await_progress run_watch ended || return 1
}

# A step of a tour, printed as it is done.
step_line() { echo "$name $mode: step $*"; }

# One program in one mode on the lane's screen: its verdict line in $4.
run() {
    local name=$1 mode=$2 d=$3 out=$4
    local home=$WORK/home.$name.$mode flag=$WORK/flag.$name.$mode log=$WORK/stderr.$name.$mode
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    local empty
    empty=$(screen "$d")
    env -i ZELPHIA2_TEST_RUN="$ZELPHIA2_TEST_RUN" DISPLAY=":$d" HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin QT_QPA_PLATFORM=xcb \
        LD_PRELOAD="$SHIM" ZELPHIA2_REFUSE="$mode" ZELPHIA2_REFUSE_FLAG="$flag" \
        "$SUITE/${PATHS[$name]}" >"$log" 2>&1 &
    local pid=$!
    local verdict=FAIL outcome= step=0 done_steps=0 r up=0
    await_change "$d" "$empty" "$pid"
    r=$?
    if [ $r -eq 2 ]; then
        outcome="no window painted: $await_failure"
    elif [ $r -eq 0 ] && settle "$d" "$pid"; then
        up=1
        step_line "0: its window is up"
        # The window is up: from now on memory is refused, or from the
        # tour's step that says so for this mode.
        [[ " ${TOUR[$name]} " =~ [[:space:]]refuse(:$mode)?[[:space:]] ]] || : >"$flag"
        local action x y shown
        set -- ${TOUR[$name]}
        while [ $# -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
            action=$1
            step=$((step + 1))
            case $action in
            pause)
                sleep "$2"
                step_line "$step: pause $2 s"
                shift 2
                ;;
            refuse | refuse:*)
                [ "$action" = refuse ] || [ "$action" = "refuse:$mode" ] && : >"$flag" &&
                    step_line "$step: memory refused from here on"
                shift
                ;;
            move)
                DISPLAY=:$d xdotool mousemove "$2" "$3"
                sleep 0.3
                step_line "$step: pointer at $2 $3"
                shift 3
                ;;
            click | press)
                x=$2 y=$3
                shift 3
                shown=$(screen "$d")
                DISPLAY=:$d xdotool mousemove "$x" "$y" click 1
                if [ "$action" = click ]; then
                    await_change "$d" "$shown" "$pid"
                    r=$?
                    if [ $r -eq 2 ]; then
                        outcome="nothing changed on screen at step $step (click at $x $y): $await_failure"
                        break
                    fi
                fi
                settle "$d" "$pid"
                step_line "$step: $action at $x $y$([ "$action" = click ] && [ $r -eq 0 ] && echo ", the screen changed")$(kill -0 "$pid" 2>/dev/null || echo ", the program ended")"
                ;;
            *)
                outcome="unknown step $action"
                break
                ;;
            esac
            done_steps=$step
        done
        if [ -z "$outcome" ] && kill -0 "$pid" 2>/dev/null; then
            read -r x y <<<"${QUIT[$name]}"
            local q
            for ((q = 1; q <= QUITS[$name]; q++)); do
                shown=$(screen "$d")
                DISPLAY=:$d xdotool mousemove "$x" "$y" click 1
                [ $q -lt "${QUITS[$name]}" ] && { await_change "$d" "$shown" "$pid"; settle "$d" "$pid"; }
            done
            if await_end "$pid"; then
                { wait "$pid"; } 2>/dev/null
                local status=$?
                if [ $status -eq 0 ]; then
                    verdict=ok
                    outcome="went on through the tour ($done_steps steps); \" Quitter \" ended it, status 0"
                elif [ $status -eq 1 ] && grep -q "^$name : la mémoire manque" "$log"; then
                    verdict=ok
                    outcome="ended at \" Quitter \" with its message, status 1"
                else
                    outcome="\" Quitter \" ended it with status $status: $(tr '\n' ' ' <"$log" | tail -c 300)"
                fi
            else
                outcome="\" Quitter \" did not end it: $await_failure"
            fi
        fi
    fi
    if [ -z "$outcome" ]; then
        # Ended before " Quitter ": at start, or during the tour.
        { wait "$pid"; } 2>/dev/null
        local status=$?
        local where="after step $done_steps of the tour"
        [ $up -eq 1 ] || where="before its window was up"
        if [ $up -eq 0 ]; then
            # Nothing is refused before the window is up: the shim refused
            # too early, or the program fails without refusals.
            outcome="ended $where, while nothing was refused yet, status $status: $(tr '\n' ' ' <"$log" | tail -c 300)"
        elif [ $status -eq 1 ] && grep -q "^$name : la mémoire manque\. Le programme s'arrête" "$log"; then
            verdict=ok
            outcome="ended $where with its message, status 1"
        elif [ $status -gt 128 ]; then
            outcome="ended $where by signal $((status - 128)) (status $status): $(tr '\n' ' ' <"$log" | tail -c 300)"
        else
            outcome="ended $where with status $status: $(tr '\n' ' ' <"$log" | tail -c 300)"
        fi
    fi
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null
        { wait "$pid"; } 2>/dev/null
    fi
    echo "$name $mode $verdict $outcome" >>"$out"
    printf '%-11s %-6s %s%s\n' "$name" "$mode" "$outcome" "$([ "$verdict" = ok ] || echo '   <-- FAIL')"
    [ -e "$WORK/stall.$name.$mode" ] && sed "s/^/$name $mode stalled: /" "$WORK/stall.$name.$mode"
}

# A program in its modes, one after the other, on an X server of its own.
lane() {
    local entry=$1 out=$2 name modes d xvfb
    name=${entry%%:*}
    modes=large,all
    [ "$entry" != "$name" ] && modes=${entry#*:}
    if [ -z "${PATHS[$name]:-}" ]; then
        echo "$name - FAIL no such program in the test's table" | tee -a "$out"
        return
    fi
    if ! start_own_xvfb "$WORK/display.$name"; then
        echo "$name - FAIL Xvfb did not start" | tee -a "$out"
        return
    fi
    local mode
    for mode in ${modes//,/ }; do
        run "$name" "$mode" "$d" "$out"
        xvfb_ours "$xvfb" "$d" || { echo "$name $mode FAIL the lane's X server :$d ended" | tee -a "$out"; return; }
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}

for entry in "${RUNS[@]}"; do
    lane "$entry" "$WORK/result.${entry%%:*}" &
    LANES+=($!)
done
wait "${LANES[@]}"
LANES=()

echo "All the runs:"
cat "$WORK"/result.* | while read -r name mode verdict outcome; do
    printf '%-11s %-6s %s%s\n' "$name" "$mode" "$outcome" "$([ "$verdict" = ok ] || echo '   <-- FAIL')"
done
if grep -q -v " ok " "$WORK"/result.*; then
    echo "FAILED: a program ended by a signal, or without its message about memory, or before any refusal, or stopped answering"
    exit 1
fi
echo "PASSED"
