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
await_progress watched test -e "$WORK/done.1"
check "a slow worker busy for $((3 * STALL_SECONDS)) s is waited for" 0 $?

# 2. Asleep for ever.
sleep 1000 &
worker=$!
await_progress watched test -e "$WORK/done.2"
check "a sleeping process fails the wait" 2 $?

# 3. Stopped part way.
work 1000 "$WORK/done.3"
sleep 1
kill -STOP "$worker"
await_progress watched test -e "$WORK/done.3"
check "a stopped worker fails the wait" 2 $?
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null

# 4. Ended without doing it.
work 1 "$WORK/elsewhere"
await_progress watched test -e "$WORK/done.4"
check "a worker that ended without doing it fails the wait" 2 $?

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
await_progress watched test -e "$WORK/done.6"
check "a worker busy for ever fails the wait once it used $WORK_SECONDS s of processor" "2 $WORK_SECONDS s of processor used without getting there (a loop)" "$? $await_failure"
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null

[ $failed -eq 0 ] && echo PASSED && exit 0
exit 1
