#!/usr/bin/env bash
# The tests' one wait (harness.sh: await_progress), on stand-in processes:
#   1. a process that works slowly (a little of the processor in every
#      second, as on a loaded machine) for three times STALL_SECONDS before
#      it does what is awaited is waited for: 0;
#   2. a process that sleeps and never does it fails once STALL_SECONDS have
#      passed without progress: 2;
#   3. one that is stopped (SIGSTOP) part way through its work fails alike;
#   4. a process that ends without doing it fails alike, its end being the
#      last progress;
#   5. cpu_ticks counts the processor time of the processes named, nothing
#      for one that has ended;
#   6. a process that works for ever without doing it fails once it has
#      used WORK_SECONDS of processor: 2.
#
#   bash tests/common/progress_wait_test.sh
#
# The stall is shortened here to 4 s and the work to 6 s of processor, its
# stand-ins' work scaled to them: the test checks the wait, not the
# scripts' STALL_SECONDS and WORK_SECONDS.
#
# Each wait runs in the background, watched by the test (bounded_await), so
# that a wait which would not end fails its case rather than hang the test:
# once its stand-in has made no progress for three times STALL_SECONDS (its
# end counting as progress) or used twice WORK_SECONDS of processor while
# the wait goes on, the case fails ("the wait did not end ..."), the wait
# is ended, and the test goes on to its next case.
set -uo pipefail
source "$(dirname "$0")/harness.sh"
STALL_SECONDS=4
WORK_SECONDS=6
harness_start progress_wait

# A worker that uses the processor for $1 seconds (however little of it a
# loaded machine gives), then makes the file $2.
work() {
    bash -c 'while [ $SECONDS -lt $1 ]; do :; done; touch "$2"' work "$1" "$2" &
    worker=$!
}
watched() { echo "$worker"; }

# The processor time of the process $1 (utime + stime, clock ticks), read
# here rather than by cpu_ticks, which the test checks; -1 once it is gone.
ticks_of() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo -1; return; }
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

# Runs `await_progress watched "$@"` in the background and watches it: sets
# got to "STATUS FAILURE" (the wait's status and await_failure) once the
# wait ended, or to "the wait did not end ..." where the stand-in ($worker)
# made no progress (PROGRESS_TICKS of processor, or its end) for
# 3 x STALL_SECONDS, or used 2 x WORK_SECONDS of processor, meanwhile; the
# wait is then ended.
bounded_await() {
    local waiter first mark now at=$SECONDS why=
    rm -f "$WORK/await" "$WORK/await.part"
    (
        await_progress watched "$@"
        echo "$? ${await_failure:-}" >"$WORK/await.part"
        mv "$WORK/await.part" "$WORK/await"
    ) &
    waiter=$!
    first=$(ticks_of "$worker")
    mark=$first
    until [ -e "$WORK/await" ]; do
        now=$(ticks_of "$worker")
        if [ "$now" -lt 0 ] && [ "$mark" -ge 0 ]; then
            mark=-1 at=$SECONDS
        elif [ $((now - mark)) -ge "$PROGRESS_TICKS" ]; then
            mark=$now at=$SECONDS
        fi
        if [ $((SECONDS - at)) -ge $((3 * STALL_SECONDS)) ]; then
            why="its stand-in made no progress for $((3 * STALL_SECONDS)) s"
        elif [ "$first" -ge 0 ] && [ $((now - first)) -ge $((2 * WORK_SECONDS * 100)) ]; then
            why="its stand-in used $((2 * WORK_SECONDS)) s of processor"
        fi
        if [ -n "$why" ]; then
            { kill -KILL "$waiter"; wait "$waiter"; } 2>/dev/null
            got="the wait did not end though $why"
            return
        fi
        sleep 0.2
    done
    wait "$waiter"
    got=$(cat "$WORK/await")
}

# A worker that works a little (some 10 ms of processor) every 0.1 s for $1
# seconds, then makes the file $2.
slow_work() {
    bash -c 'while [ $SECONDS -lt $1 ]; do
                 for ((i = 0; i < 2000; i++)); do :; done
                 sleep 0.1
             done
             touch "$2"' work "$1" "$2" &
    worker=$!
}

# 1. Slow but working.
slow_work $((3 * STALL_SECONDS)) "$WORK/done.1"
bounded_await test -e "$WORK/done.1"
check "a slow worker busy for $((3 * STALL_SECONDS)) s is waited for" 0 "${got%% *}"
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null

# 2. Asleep for ever.
sleep 1000 &
worker=$!
bounded_await test -e "$WORK/done.2"
check "a sleeping process fails the wait" "2 no processor used for $STALL_SECONDS s" "$got"
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null

# 3. Stopped part way.
work 1000 "$WORK/done.3"
sleep 1
kill -STOP "$worker"
bounded_await test -e "$WORK/done.3"
check "a stopped worker fails the wait" "2 no processor used for $STALL_SECONDS s" "$got"
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null

# 4. Ended without doing it.
work 1 "$WORK/elsewhere"
bounded_await test -e "$WORK/done.4"
check "a worker that ended without doing it fails the wait" "2 no processor used for $STALL_SECONDS s" "$got"
wait "$worker" 2>/dev/null

# 5. cpu_ticks: a worker's processor time grows; an ended one counts nothing.
work 1000 "$WORK/done.5"
before=$(cpu_ticks "$worker")
sleep 1
after=$(cpu_ticks "$worker")
check "cpu_ticks grows while a worker works" yes "$([ "$after" -gt "$before" ] && echo yes || echo "no: $before then $after")"
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null
wait "$worker" 2>/dev/null
check "cpu_ticks of an ended process" 0 "$(cpu_ticks "$worker")"

# 6. Busy for ever.
work 100000 "$WORK/done.6"
bounded_await test -e "$WORK/done.6"
check "a worker busy for ever fails the wait once it used $WORK_SECONDS s of processor" "2 $WORK_SECONDS s of processor used without getting there (a loop)" "$got"
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null

[ $failed -eq 0 ] && echo PASSED && exit 0
exit 1
