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
# that a wait which would not end fails its case rather than hang the test.
# Its bound is the wait's own progress, not the clock: on a loaded machine
# the waiter, a shell loop that starts processes at each check, is starved,
# and a bound of 12 s failed waits that were only slow (load 55 to 68 on 8
# cores). The wait checks (calls the awaited command, here through checked)
# at least 0.1 s apart, however slow each check is. Once its stand-in has
# stopped (its processor time no longer moves, or it has ended), a right
# wait ends within STALL_SECONDS (and the time of a check) of its
# first check after, so within (STALL_SECONDS + 1) / 0.1 checks; once its
# stand-in has used WORK_SECONDS of processor over what it had at the
# wait's first check, it ends at its next check. The case fails ("the wait
# did not end though ...") once the wait has
#   - checked 3 x STALL_SECONDS / 0.1 times since its stand-in's processor
#     time last moved at all (the wait's PROGRESS_TICKS count from where the
#     wait last saw progress, which the test does not know), or since the
#     stand-in ended;
#   - checked 3 times since its stand-in used WORK_SECONDS of processor
#     over what it had at the wait's first check;
#   - for 3 x STALL_SECONDS neither checked nor used the processor itself
#     (its own time and its ended children's): it is blocked, as a wait
#     that hangs is; a starved one is given some processor in far less;
#   - used STALL_SECONDS of processor without checking: it spins;
# the wait is then ended, with what it started, and the test goes on to its
# next case.
set -uo pipefail
source "$(dirname "$0")/harness.sh"
STALL_SECONDS=4
WORK_SECONDS=6
harness_start progress_wait

# The stand-ins run in a session of their own (setsid): where the system
# shares the processor among sessions first (autogroup), one is given as
# much as any other session of the machine, not a part of the share of
# ctest's session, which it would split with seven other tests and all
# they start (at load 47 to 67, beside 24 sessions of busy loops and a
# build, that part left a worker's progress below the wait's 5 ticks in 4
# s at times, a failure of the machine's taken for the wait's).
#
# A worker that uses the processor for $1 seconds (however little of it a
# loaded machine gives), then makes the file $2.
work() {
    setsid bash -c 'while [ $SECONDS -lt $1 ]; do :; done; touch "$2"' work "$1" "$2" &
    worker=$!
}
# The processes the wait watches: the worker. Each call, one of the wait's
# looks, also notes the time and the worker's /proc stat in $WORK/seen (the
# shell's own read, no process started), so that a failure can say what
# the wait saw.
watched() {
    local stat
    echo "$worker"
    read -r stat 2>/dev/null <"/proc/$worker/stat" && echo "$EPOCHREALTIME ${stat##*) }" >>"$WORK/seen"
}

# The processor time of the process $1 (utime + stime, clock ticks), read
# here rather than by cpu_ticks, which the test checks; -1 once it is gone.
ticks_of() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo -1; return; }
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

# The processor time of the process $1 and of the children it has waited
# for (utime + stime + cutime + cstime, clock ticks); -1 once it is gone.
spent_of() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo -1; return; }
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12] + fields[13] + fields[14]))
}

# The awaited command "$@", its call noted first: one byte in $WORK/checks
# for each check of the wait.
checked() {
    printf . >>"$WORK/checks"
    "$@"
}
checks_made() { stat -c %s "$WORK/checks" 2>/dev/null || echo 0; }

# Runs `await_progress watched checked "$@"` in the background and watches
# it: sets got to "STATUS FAILURE" (the wait's status and await_failure)
# once the wait ended, or to "the wait did not end though ..." once it went
# on past its bound (see the head of this file); the wait is then ended.
# Each look reads the stand-in's ticks before the count of checks, so that
# a check counted after a look read the stand-in's ticks after it too.
bounded_await() {
    local waiter now spent count=0 why= pid
    local mark still_from=0 base= worked_from=
    local waiter_mark waiter_count=0 waiter_at=$SECONDS checked_spent
    : >"$WORK/checks"
    : >"$WORK/seen"
    rm -f "$WORK/await" "$WORK/await.part"
    (
        await_progress watched checked "$@"
        echo "$? ${await_failure:-}" >"$WORK/await.part"
        mv "$WORK/await.part" "$WORK/await"
    ) &
    waiter=$!
    mark=$(ticks_of "$worker")
    waiter_mark=$(spent_of "$waiter")
    checked_spent=$waiter_mark
    until [ -e "$WORK/await" ]; do
        now=$(ticks_of "$worker")
        spent=$(spent_of "$waiter")
        # The stand-in's ticks at the wait's start are read after its first
        # check was seen: no fewer than the wait read itself.
        [ -z "$base" ] && [ "$count" -gt 0 ] && [ "$now" -ge 0 ] && base=$now
        count=$(checks_made)
        if [ "$now" != "$mark" ]; then
            mark=$now still_from=$count
        fi
        if [ -n "$base" ] && [ -z "$worked_from" ] && [ "$now" -ge $((base + WORK_SECONDS * 100)) ]; then
            worked_from=$count
        fi
        if [ "$count" != "$waiter_count" ]; then
            checked_spent=$spent
        fi
        if [ "$count" != "$waiter_count" ] || [ "$spent" != "$waiter_mark" ]; then
            waiter_count=$count waiter_mark=$spent waiter_at=$SECONDS
        fi
        if [ $((count - still_from)) -ge $((3 * STALL_SECONDS * 10)) ]; then
            why="it checked $((count - still_from)) times since its stand-in last made progress"
        elif [ -n "$worked_from" ] && [ $((count - worked_from)) -ge 3 ]; then
            why="it checked $((count - worked_from)) times since its stand-in used $WORK_SECONDS s of processor"
        elif [ $((SECONDS - waiter_at)) -ge $((3 * STALL_SECONDS)) ]; then
            why="for $((3 * STALL_SECONDS)) s it neither checked nor used the processor"
        elif [ $((spent - checked_spent)) -ge $((STALL_SECONDS * 100)) ]; then
            why="it used $STALL_SECONDS s of processor without checking"
        fi
        if [ -n "$why" ]; then
            kill -STOP "$waiter" 2>/dev/null
            for pid in $(cat /proc/"$waiter"/task/*/children 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
            { kill -KILL "$waiter"; wait "$waiter"; } 2>/dev/null
            got="the wait did not end though $why"
            return
        fi
        sleep 0.2
    done
    wait "$waiter"
    got=$(cat "$WORK/await")
}

# A worker that works a little every 0.1 s for $1 seconds, then makes the
# file $2. Each round uses 2 ticks of the processor, as its own count says
# (/proc/self/stat, read by the shell itself), whatever time that takes on
# a loaded machine, then pauses without a process of its own (read's time
# limit): its progress is in its work, not in the time its rounds take. A
# round of a fixed loop and a `sleep 0.1`, whose fork and exec counted for
# the child, used 1 or 2 ticks where it was given little of the processor,
# and was slowed down to fewer than 3 rounds in 4 s: below the wait's 5
# ticks, though it went on working.
slow_work() {
    setsid bash -c 'exec {never}<> <(:)
             while [ $SECONDS -lt $1 ]; do
                 read -r stat </proc/self/stat
                 fields=(${stat##*) })
                 until=$((fields[11] + fields[12] + 2))
                 while [ $((fields[11] + fields[12])) -lt $until ]; do
                     for ((i = 0; i < 200; i++)); do :; done
                     read -r stat </proc/self/stat
                     fields=(${stat##*) })
                 done
                 read -r -t 0.1 -u "$never" _
             done
             touch "$2"' work "$1" "$2" &
    worker=$!
}

# Where the wait's verdict on a working stand-in is not the one wanted:
# the stand-in's work as the wait's looks saw it ($WORK/seen), the least it
# used from a look to the first look STALL_SECONDS or more after. Fewer
# than PROGRESS_TICKS: the machine did not run it for that long (the wait
# was right to fail); never: the wait failed a worker that worked.
leanest() {
    LC_ALL=C awk -v stall="$STALL_SECONDS" -v need="$PROGRESS_TICKS" '
        { sub(",", ".", $1); at[NR] = $1; ticks[NR] = $13 + $14 }
        END {
            least = -1
            for (i = 1; i <= NR; i++)
                for (j = i; j <= NR; j++)
                    if (at[j] - at[i] >= stall) {
                        if (least < 0 || ticks[j] - ticks[i] < least) least = ticks[j] - ticks[i]
                        break
                    }
            if (least < 0) print "    (the wait saw its stand-in for less than " stall " s)"
            else if (least < need) print "    (the wait saw its stand-in given " least " ticks of processor in " stall " s or more, fewer than the " need " of progress: the machine starved it)"
            else print "    (its stand-in used " least " ticks of processor or more in every " stall " s between the wait'"'"'s looks: the wait failed a worker that worked)"
        }' "$WORK/seen"
}

# 1. Slow but working.
slow_work $((3 * STALL_SECONDS)) "$WORK/done.1"
bounded_await test -e "$WORK/done.1"
check "a slow worker busy for $((3 * STALL_SECONDS)) s is waited for" 0 "${got% }"
[ "${got% }" = 0 ] || leanest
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
# Read again once the worker has used the processor, as this test's own
# reading sees it (not after a time, in which a loaded machine may give it
# none).
work 1000 "$WORK/done.5"
before=$(cpu_ticks "$worker")
seen=$(ticks_of "$worker")
while [ "$(ticks_of "$worker")" -le "$seen" ] && kill -0 "$worker" 2>/dev/null; do sleep 0.1; done
after=$(cpu_ticks "$worker")
check "cpu_ticks grows while a worker works" yes "$([ "$after" -gt "$before" ] && echo yes || echo "no: $before then $after")"
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null
wait "$worker" 2>/dev/null
check "cpu_ticks of an ended process" 0 "$(cpu_ticks "$worker")"

# 6. Busy for ever.
work 100000 "$WORK/done.6"
bounded_await test -e "$WORK/done.6"
check "a worker busy for ever fails the wait once it used $WORK_SECONDS s of processor" "2 $WORK_SECONDS s of processor used without getting there (a loop)" "$got"
[ "$got" = "2 $WORK_SECONDS s of processor used without getting there (a loop)" ] || leanest
{ kill -9 "$worker"; wait "$worker"; } 2>/dev/null

[ $failed -eq 0 ] && echo PASSED && exit 0
exit 1
