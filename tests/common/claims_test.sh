#!/usr/bin/env bash
# The claims of user ids (claims.sh) that root's tests run their programs
# as, on a range of one id of their own (one of 60650 to 60699, which the
# other tests do not use), with no X server:
#   1. a claim whose owner runs is not taken: the claim fails; so too from
#      a process namespace of its own, where the owner's id means nothing;
#   2. an id that a process runs as is not taken from another namespace,
#      which does not see that process, though no claim names it;
#   3. once the owner, a test run by itself, is killed by SIGKILL (no
#      keeper: its claim stays), a look at its claim while another look
#      holds its lock sees it free (looks take the lock shared), and the
#      claim is taken over: the claim succeeds, the process it left running
#      as that id is ended, and the claim names its new owner;
#   4. the killed owner's end, late (its keeper's), leaves the claim taken
#      over, and the new owner's end (harness.sh) removes it;
#   5. a claim made in a run of the tests (ZELPHIA2_CLAIM_RUN) whose test
#      was killed is not taken over while that run lives: it is the run's
#      to judge; once the run has ended, it is;
#   6. two tests that would take over one claim at once wait for the lock
#      of the folder of claims while another holds it, and only one of them
#      gets the claim;
#   7. thread_limits_test.sh, under a private TMPDIR (mode 0700) that the
#      user ids it would run its programs as cannot pass, skips before it
#      claims any id or starts an X server (stand-ins of the X tools and of
#      the suite's programs note their start).
# And the runs of the tests (run_begin, run_end), in a /run of their own:
#   8. two runs that begin and end 50 times each, beside two takers of the
#      lock of the folder of claims that take it and let it go (removing
#      the folder) every 10 ms: none fails, no raw line, and the
#      folder is gone after; the end of the last run out, while another
#      holds that lock, leaves the folder (the one locked) to the holder,
#      which removes it as it lets the lock go;
#   9. a dead run's file naming a folder in /tmp and a control group is
#      left by a run of other namespaces (another /tmp and hierarchy seen
#      there), which says nothing; a run of its namespaces removes them
#      all, its file too, and says so in one line naming the dead run;
#  10. a dead run's group that cannot be removed (a mount on it) stays
#      named in its file, said; the next run removes it once it can;
#  11. a dead run's end ends the dead runs of checks its tests ran in its
#      namespaces (their file names them), which no run sees as its own;
#  12. a dead run of a mount namespace of its own (a private /tmp) is left
#      while a process of that namespace sees its folder there, and by a
#      run that does not see the hierarchy of its group; once no process
#      sees the folder, a run of the same control group namespace removes
#      its group and file, drops the folder (gone with the namespace), and
#      says so in one line;
#  13. claims.sh and keeper.sh take nothing of their own from the
#      environment (NAMESPACES, never, CLAIM_FIRST, CLAIM_COUNT,
#      RUN_GROUP_SECONDS exported): a run's file names its true namespaces.
# And the check (scripts/ctest-clean.sh) on an empty build there:
#  14. with no file descriptor left (ulimit -n 10), it ends at once, status
#      2, saying so in one line;
#  15. with no control group hierarchy (a tmpfs over /sys/fs/cgroup), it
#      says in one line that it judges no control group, and where;
#  16. in a process namespace that kept another's /proc, it ends at once,
#      status 2, saying so in one line, having made nothing;
#  17. a dead run of a process namespace that has ended is ended by a run
#      of the same control group namespace, its group and claims too, said
#      in one line, but one that named a folder in /tmp; a dead run whose
#      process namespace lives, and a live run of another, are left;
#  18. a ZELPHIA2_CLEAN_WAIT_SECONDS that is no number of seconds (abc, -1,
#      1e3, "5 s") is refused in one line, status 2, before any test runs.
#  19. pause, with one file descriptor left (too few for its pipe), waits
#      its time all the same.
# Needs root, to run a process as that id; skipped otherwise. The cases
# from another namespace need unshare, and are left out where it is refused.
#
#   bash tests/common/claims_test.sh
set -uo pipefail
source "$(dirname "$0")/harness.sh"
[ "$(id -u)" -eq 0 ] || skip "needs root, to run a process as a user id of its own"
for tool in setpriv prlimit timeout getent flock find; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
harness_start claims

# The id: R + 50, R an id of 60600 to 60649 claimed for the test's life, so
# that this test in two runs side by side never takes the same.
CLAIM_FIRST=60600 CLAIM_COUNT=50 claim_uids 1 "$$ $(started $$)" "$WORK/made" >"$WORK/reserved" ||
    skip "no user id for this test: $(cat "$WORK/reserved")"
uid=$((UIDS[0] + 50))
getent passwd "$uid" >/dev/null && skip "user id $uid has an account"
busy "$uid" && skip "a process runs as user id $uid"
CLAIM_FIRST=$uid CLAIM_COUNT=1
# Whoever claims the id last, the test's end removes its claim.
echo "claim $CLAIMS/$uid" >>"$WORK/made"
# The cases' owners and takers are tests run by themselves, but in case 5.
unset ZELPHIA2_CLAIM_RUN

# A test that claims the id, starts a process as it, says so in the file
# $WORK/owner.ready (its process and the other's), and waits.
cat >"$WORK/owner.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
CLAIM_FIRST=$uid CLAIM_COUNT=1
claim_uids 1 "\$\$ \$(started \$\$)" "$WORK/owner.made" || exit 1
setpriv --reuid=$uid --regid=$uid --clear-groups sleep 1000 &
echo "\$\$ \$!" >"$WORK/owner.ready"
wait
EOF
# Starts the owner, and waits until it has claimed the id; where it does
# not, the test fails, saying why: the wait's reason, where the owner's
# processes were, what the owner printed.
start_owner() {
    rm -f "$WORK/owner.ready"
    bash "$WORK/owner.sh" >"$WORK/owner.out" 2>&1 &
    owner=$!
    if ! await_progress watched_owner owner_ready; then
        echo "FAILED: the owner did not claim user id $uid: $await_failure; its processes: $(owner_state);" \
            "it printed: $(cat "$WORK/owner.out")"
        exit 1
    fi
    if ! read -r _ orphan 2>/dev/null <"$WORK/owner.ready"; then
        echo "FAILED: the owner ended without claiming user id $uid: $(cat "$WORK/owner.out")"
        exit 1
    fi
}
owner_ready() { [ -s "$WORK/owner.ready" ] || ! kill -0 "$owner" 2>/dev/null; }
# What the owner's claim waits on: the owner and the processes it started;
# while one of them has the folder of claims open (lock_claims: it waits
# for the folder's lock, or holds it), also every process of this namespace
# that has it open: the lock's holder and the others waiting for it (tests
# claiming ids side by side), whose moments under the lock the owner's wait
# is made of, and what they started meanwhile. Their processor time is its
# progress: a lock that changes hands is no stall; one that its holder keeps
# without getting anywhere is, and so is an owner that waits on anything
# else (sleeps, or is stopped) before its claim.
watched_owner() {
    local tree
    tree=$(tree_of "$owner")
    echo "$tree"
    if find $(sed 's|$|/fd|; s|^|/proc/|' <<<"$tree") -mindepth 1 -maxdepth 1 -lname "$CLAIMS" 2>/dev/null |
        grep -q .; then
        find /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 -lname "$CLAIMS" -printf '%h\n' 2>/dev/null | cut -d/ -f3 | sort -u
    fi
}
# The process $1 and those it started, theirs too, one id a line.
tree_of() {
    local task kids kid
    echo "$1"
    for task in /proc/"$1"/task/*; do
        kids=()
        read -r -a kids 2>/dev/null <"$task/children"
        for kid in "${kids[@]}"; do tree_of "$kid"; done
    done
}
# Where the owner's processes are: each one's id, name, state and the
# kernel function it waits in.
owner_state() {
    local pid
    for pid in $(tree_of "$owner"); do
        proc_stat "$pid" || continue
        printf '%s %s (state %s, in %s) ' "$pid" "$(cat "/proc/$pid/comm" 2>/dev/null)" "${STAT[0]}" \
            "$(cat "/proc/$pid/wchan" 2>/dev/null)"
    done
}
# Kills the owner and waits until its claim is let go (its holder ended).
kill_owner() {
    kill -KILL "$owner"
    wait "$owner" 2>/dev/null
    await_progress nothing claim_free || check "the killed owner's claim let go" free "held ($await_failure)"
}
# Whether the claim of the id is free (its holder ended), the id idle.
claim_free() { ! claim_held "$CLAIMS/$uid"; }
idle() { ! busy "$uid"; }
nothing() { :; }
# Whether claiming the id fails as taken, "1 (no free user id)": here, or
# with "elsewhere" in a process namespace of its own, which sees none of
# this one's processes.
taken() {
    if [ "${2:-}" = elsewhere ]; then
        unshare --pid --fork --mount-proc bash -c 'source "$1/keeper.sh"
            CLAIM_FIRST=$2 CLAIM_COUNT=1 claim_uids 1 "$$ $(started $$)" "$3"' taker "$HARNESS_DIR" "$uid" "$WORK/made"
    else
        claim_uids 1 "$$ $(started $$)" "$WORK/made"
    fi >"$WORK/claim.$1"
    echo "$? ($(grep -o 'no free user id' "$WORK/claim.$1"))"
}
# Ends the claim of the id made by this test, as the test's end does.
release() {
    mkdir -p "$WORK/released" && grep "^claim $CLAIMS/$uid $$ " "$WORK/made" >"$WORK/released/made"
    bash -c 'source "$1/keeper.sh"; reclaim none "$2"' reclaim "$HARNESS_DIR" "$WORK/released"
}

# 1 and 2. From another namespace: held, or busy, not taken.
if unshare --pid --fork --mount-proc true 2>/dev/null; then
    start_owner
    check "a claim whose owner runs is not taken from another namespace, and stays" "1 (no free user id) there" \
        "$(taken 0 elsewhere) $([ -e "$CLAIMS/$uid/owner" ] && echo there || echo gone)"
    # Its claim gone, its process as the id still running.
    rm -rf -- "${CLAIMS:?}/$uid"
    check "an id a process runs as is not taken from another namespace" "1 (no free user id)" "$(taken 1 elsewhere)"
    kill -KILL "$owner" "$orphan"
    wait "$owner" 2>/dev/null
    await_progress nothing idle
else
    echo "not checked: a claim from another namespace (unshare is refused here)"
fi

# 1. Held: not taken.
start_owner
orphan_start=$(started "$orphan")
check "a claim whose owner runs is not taken" "1 (no free user id)" "$(taken 2)"

# 3. Its owner killed: taken over, once its holder has ended with it.
kill_owner
check "a killed owner's claim stays (no keeper)" yes "$([ -d "$CLAIMS/$uid" ] && echo yes || echo no)"
# Two looks at once: a look while another holds its lock (shared) takes
# the claim for free, not the other look for its holder.
exec {look}<"$CLAIMS/$uid"
if flock -n -s "$look"; then
    looked=$(claim_held "$CLAIMS/$uid" && echo held || echo free)
else
    looked="not looked at (its lock is held)"
fi
exec {look}<&-
check "a look while another look holds its lock takes the claim for free" free "$looked"
claim_uids 1 "$$ $(started $$)" "$WORK/made" >"$WORK/claim.3"
status=$?
check "a killed owner's claim is taken over" "0 $uid" "$status ${UIDS[*]:-none}$(sed 's/^/: /' "$WORK/claim.3")"
check "the process the killed owner ran as user id $uid is ended" ended \
    "$([ "$(started "$orphan")" = "$orphan_start" ] && echo "running ($orphan)" || echo ended)"
check "the claim names its new owner, a test run by itself" "$$ $(started $$) -" "$(cat "$CLAIMS/$uid/owner" 2>/dev/null)"

# The killed owner's end, late (its keeper's), leaves the claim taken over.
mkdir -p "$WORK/killed" && cp "$WORK/owner.made" "$WORK/killed/made"
bash -c 'source "$1/keeper.sh"; reclaim none "$2"' reclaim "$HARNESS_DIR" "$WORK/killed"
check "the killed owner's late end leaves the claim taken over" there \
    "$([ -e "$CLAIMS/$uid" ] && echo there || echo gone)"

# 4. Its end removes it (as the test's end does).
release
check "its end removes the claim" gone "$([ -e "$CLAIMS/$uid" ] && echo there || echo gone)"

# 5. A claim of a run that lives: not taken over; once the run has ended,
# taken over. The run: a process holding the lock of its file.
cat >"$WORK/run.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
run_begin || exit 1
echo "\$RUN_FILE" >"$WORK/run.file.part" && mv "$WORK/run.file.part" "$WORK/run.file"
exec sleep 1000
EOF
bash "$WORK/run.sh" &
run=$!
run_ready() { [ -s "$WORK/run.file" ] || ! kill -0 "$run" 2>/dev/null; }
watched_run() { echo "$run"; }
await_progress watched_run run_ready
read -r run_file <"$WORK/run.file" || { echo "FAILED: no run could begin"; exit 1; }
echo "folder $run_file" >>"$WORK/made"
export ZELPHIA2_CLAIM_RUN=$run_file
start_owner
unset ZELPHIA2_CLAIM_RUN
kill_owner
check "a claim of a run that lives, its test killed, is not taken over" "1 (no free user id)" "$(taken 5)"
check "the run lists its claim" "$uid" "$(run_claims "$run_file")"
# (The shell's word on the job killed, which may come before the wait, as
# the next line is read, to no output.)
{ kill -KILL "$run"; wait "$run"; } 2>/dev/null
# The run is dead, but another run's start (a check that a test of the same
# ctest runs) may end it meanwhile: it holds the run's lock while it does,
# and the claim would then look held by a live run. A look's lock (shared)
# is held over the take-over: a sweep that holds the run's lock is waited
# for (it removes the claim with the run's file), and none takes it until
# the claim is taken over.
dead_lock=
{ exec {dead_lock}<"$run_file" && flock -s "$dead_lock"; } 2>/dev/null
claim_uids 1 "$$ $(started $$)" "$WORK/made" >"$WORK/claim.5"
check "once its run has ended, the claim is taken over" "0 $uid" "$? ${UIDS[*]:-none}$(sed 's/^/: /' "$WORK/claim.5")"
[ -z "$dead_lock" ] || exec {dead_lock}<&-
release
await_progress nothing idle

# 6. Two takers at once, while another holds the lock of the folder of
# claims: both wait for it; then one gets the claim, the other none.
start_owner
kill_owner
lock_claims
for n in 1 2; do
    (
        exec {claims_lock}<&-
        claim_uids 1 "$BASHPID $(started $BASHPID)" "$WORK/made" >"$WORK/taker.$n"
        echo "$?" >>"$WORK/taker.$n"
    ) &
    takers[n]=$!
done
watched_takers() { echo "${takers[@]}"; }
# A taker waits once its flock does, or has ended. (The list of a
# process's children ends with no newline: read fails, having read it.)
waiting() {
    local pid child
    for pid in "${takers[@]}"; do
        alive "$pid" || continue
        child=
        read -r child _ 2>/dev/null <"/proc/$pid/task/$pid/children"
        [ -n "$child" ] && [ "$(cat "/proc/$child/comm" 2>/dev/null)" = flock ] || return 1
    done
}
if await_progress watched_takers waiting; then
    ended=0
    for pid in "${takers[@]}"; do alive "$pid" || ended=$((ended + 1)); done
    check "two takers wait while the lock of the folder of claims is held" "0 ended" "$ended ended"
else
    check "two takers wait while the lock of the folder of claims is held" "0 ended" "not waiting, $await_failure"
fi
exec {claims_lock}<&-
takers_ended() {
    local pid
    for pid in "${takers[@]}"; do alive "$pid" && return 1; done
    return 0
}
if await_progress watched_takers takers_ended; then
    wait "${takers[@]}"
    check "then one of the two takers gets the claim, the other none" "0 1" \
        "$(tail -qn1 "$WORK/taker.1" "$WORK/taker.2" | sort | tr '\n' ' ' | sed 's/ $//')"
else
    check "then one of the two takers gets the claim, the other none" "0 1" "still running, $await_failure"
fi

# 7. A test that cannot run claims nothing: thread_limits_test.sh, as root
# with a private TMPDIR (mode 0700, which the user ids it would run its
# programs as cannot pass), skips at once, before it claims an id or starts
# an X server. Its claims would be made in a run of the case's own: the
# file $WORK/limits.run, where each claim lists its id (ZELPHIA2_CLAIM_RUN).
# Its X tools and the programs of its suite are stand-ins that note their
# start in $WORK/limits.started and fail. All it could make is in $WORK
# (its work folder in the private TMPDIR) or is a claim of its own, which
# its end removes; it ends by itself, its keeper reclaiming what it left
# where it was killed.
await_progress nothing claim_free || check "the taker's claim let go" free "held ($await_failure)"
drop_claims test any "$uid"
mkdir -p "$WORK/limits/bin" "$WORK/limits/tmp"
chmod 700 "$WORK/limits/tmp"
for stand_in in bin/Xvfb bin/xdotool bin/xwd SUITE/ZELPHIA2/ZELPHIA2 SUITE/ZELPHIA2/ORVANE_12/ORVANE_12 \
    SUITE/ZELPHIA2/SOLBEQ_12/SOLBEQ_12 SUITE/ZELPHIA2/MIRTALE_12/MIRTALE_12; do
    mkdir -p "$(dirname "$WORK/limits/$stand_in")"
    printf '#!/bin/bash\necho %q >>%q\nexit 1\n' "${stand_in##*/}" "$WORK/limits.started" >"$WORK/limits/$stand_in"
    chmod 755 "$WORK/limits/$stand_in"
done
: >"$WORK/limits.run"
PATH=$WORK/limits/bin:$PATH TMPDIR=$WORK/limits/tmp ZELPHIA2_CLAIM_RUN=$WORK/limits.run \
    bash "$HARNESS_DIR/thread_limits_test.sh" "$WORK/limits/SUITE" 1 >"$WORK/limits.out" 2>&1 &
limits=$!
watched_limits() { tree_of "$limits"; }
limits_over() { ! alive "$limits"; }
if await_progress watched_limits limits_over; then
    wait "$limits"
    status=$?
else
    status="still running, $await_failure"
    kill -KILL $(tree_of "$limits") 2>/dev/null
    wait "$limits" 2>/dev/null
fi
limits_said() { grep -o 'another user id cannot reach the work folder' "$WORK/limits.out" || sed -n '$p' "$WORK/limits.out"; }
check "thread_limits_test.sh under a private TMPDIR skips: its user ids cannot reach its folder" \
    "77: another user id cannot reach the work folder" "$status: $(limits_said)"
# The ids it claimed: those its run lists, and those whose claim names its run.
limits_claims() {
    local listed named= owner pid start run
    listed=$(tr '\n' ' ' <"$WORK/limits.run")
    for owner in "$CLAIMS"/*/owner; do
        read -r pid start run 2>/dev/null <"$owner" && [ "$run" = "$WORK/limits.run" ] && named+="${owner%/owner}: "
    done
    [ -z "$listed$named" ] && echo none || echo "${listed}listed in its run; ${named:-no claim names it}"
}
check "it claims no user id before it skips" none "$(limits_claims)"
check "it starts no X server, X tool or program before it skips" none \
    "$([ -e "$WORK/limits.started" ] && tr '\n' ' ' <"$WORK/limits.started" || echo none)"

# 8 to 15 run in a mount namespace of their own whose /run is an empty
# tmpfs: their folder of claims is theirs alone. Runs the case script $1
# there, its output in $WORK/$1.out and its errors in $WORK/$1.err, and
# waits for it while it and what it started make progress; sets status,
# "still running (WHY)" where they stalled, the case then killed.
own_run_case() {
    unshare --mount --propagation private bash -c 'mount -t tmpfs -o mode=755 tmpfs /run && exec bash "$@"' \
        own_run "$WORK/$1" >"$WORK/$1.out" 2>"$WORK/$1.err" &
    case_pid=$!
    if await_progress watched_case case_over; then
        wait "$case_pid"
        status=$?
    else
        status="still running ($await_failure)"
        kill -KILL $(tree_of "$case_pid") 2>/dev/null
        wait "$case_pid" 2>/dev/null
    fi
}
watched_case() { tree_of "$case_pid"; }
case_over() { ! alive "$case_pid"; }
# The line KEY: of the case $1's output, or its status where it has none.
case_said() { grep -m1 "^$2: " "$WORK/$1.out" || echo "$2: none (status $status)"; }

if unshare --mount --propagation private true 2>/dev/null; then
    # 8. Runs that begin and end side by side, beside takers of the lock
    # of the folder of claims that take it and let it go every 10 ms (the
    # folder made, and removed where empty, each time): no run fails to
    # begin, no raw line comes out, and the folder is gone after. Takers
    # going as fast as they could kept the lock from the runs (2000 retries
    # of theirs) for 56 to 130 s on an idle machine, the race using 46 to
    # over 120 s of processor as the wait sees it: at times more than the
    # wait allows. Every 10 ms, the runs still retry 150 to 300 times, and
    # the race uses 18 to 20 s, idle or beside 16 busy loops.
    cat >"$WORK/race.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
taker() { while [ ! -e "$WORK/race.stop" ]; do lock_claims && unlock_claims; pause 0.01; done; }
# A run's end removes its file: each stops at the first whose file stays,
# which fails the case at once, rather than go on with every begin after it
# looking at each file left, more each time (minutes on a loaded machine).
runs() {
    local n failures=0
    for ((n = 0; n < 50; n++)); do
        if run_begin >/dev/null; then run_end "\$RUN_FILE"; exec {run_lock}<&-; else failures=\$((failures + 1)); fi
        [ ! -e "\$RUN_FILE" ] || break
    done
    echo "\$failures"
}
taker & takers=(\$!)
taker & takers+=(\$!)
runs >"$WORK/race.1" & runners=(\$!)
runs >"$WORK/race.2" & runners+=(\$!)
wait "\${runners[@]}"
: >"$WORK/race.stop"
wait "\${takers[@]}"
echo "race: \$(cat "$WORK/race.1" "$WORK/race.2" | tr '\n' ' ')\$([ -e "$CLAIMS" ] && echo "left: \$(ls -A "$CLAIMS")" || echo gone)"
# The end of a run, the last out, while another holds the lock of the
# folder of claims: the folder stays, the one locked, until that one lets
# the lock go.
(
    run_begin >/dev/null || exit 1
    echo "\$RUN_FILE" >"$WORK/held.file"
    until [ -e "$WORK/held.go" ]; do pause 0.1; done
    run_end "\$RUN_FILE"
) &
ender=\$!
until [ -s "$WORK/held.file" ] || ! alive "\$ender"; do pause 0.1; done
lock_claims || exit 1
: >"$WORK/held.go"
wait "\$ender"
echo "held: \$? \$([ "/proc/\$BASHPID/fd/\$claims_lock" -ef "$CLAIMS" ] && echo there || echo gone) \$(ls -A "$CLAIMS" | wc -l)"
unlock_claims
echo "let go: \$([ -e "$CLAIMS" ] && echo there || echo gone)"
EOF
    own_run_case race.sh
    check "two runs beginning and ending 50 times beside two takers of the lock: failures, the folder of claims after" \
        "race: 0 0 gone" "$(case_said race.sh race)"
    check "a run's end while another holds the lock of the folder of claims: its status; the folder, the one locked; its entries" \
        "held: 0 there 0" "$(case_said race.sh held)"
    check "once that one lets the lock go, the folder is removed" "let go: gone" "$(case_said race.sh "let go")"
    check "no raw line from them" 0 "$(grep -c . "$WORK/race.sh.err")"
    [ -s "$WORK/race.sh.err" ] && sed -n '1,3s/^/    /p' "$WORK/race.sh.err"

    # 9. A dead run (its check ended, its file left) whose file names a
    # folder in /tmp and a control group: a run of other namespaces, which
    # sees another /tmp and another hierarchy there, leaves its file, and
    # says nothing of it; a run of its namespaces removes them all, and says
    # so in one line naming the dead run.
    # 10. A control group that cannot be removed (a mount on it, in the
    # case's namespace): the dead run's file is kept, still naming it, and
    # the run says so; the next run removes it once it can, and says so.
    # 11. A dead run whose namespaces ("inside") hold the file of a dead
    # run of a check its tests ran: the run that ends it ends that one too
    # (not seen, nor ended, from the namespaces of its own), and says so.
    # 12. A dead run made in a mount namespace of its own, whose /tmp is its
    # own (a runner's job), naming a folder there and a control group: left
    # while a process of that namespace sees the folder, and by a run that
    # sees another hierarchy (a tmpfs) where its group is; once no process
    # sees the folder, ended from the case's namespace, which has the same
    # control group namespace: the group and the file removed, the folder
    # dropped from the file, said in one line.
    # 13. The functions of claims.sh and keeper.sh with NAMESPACES, never,
    # CLAIM_FIRST, CLAIM_COUNT and RUN_GROUP_SECONDS exported: a run's file
    # names the true namespaces, the range and the time are the sources',
    # and pause reads nothing of standard input.
    cgroup_hierarchy
    folder=/tmp/zelphia2-ctest-clean.claims-$$ ended_folder=/tmp/zelphia2-ctest-clean.ended-$$
    echo "folder $folder" >>"$WORK/made"
    group= stuck= ended_group=
    if [ -n "$CGROUP_ROOT" ]; then
        group=$CGROUP_ROOT/zelphia2-ctest-clean.claims-$$ stuck=$CGROUP_ROOT/zelphia2-ctest-clean.stuck-$$
        ended_group=$CGROUP_ROOT/zelphia2-ctest-clean.ended-$$
        printf 'group %s\n' "$group" "$stuck" "$ended_group" >>"$WORK/made"
    else
        echo "not checked: a dead run's control group, kept or removed (no control group hierarchy here)"
    fi
    cat >"$WORK/sweeps.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
folder=$folder group=$group stuck=$stuck ended_group=$ended_group
# A dead run: a run begun, its file naming the lines \$@, in a process
# that then ends; its file.
dead_run() {
    bash -c 'source "\$1/keeper.sh"; run_begin >/dev/null || exit 1; shift; printf "%s\n" "\$@" >>"\$RUN_FILE"; echo "\$RUN_FILE"' \\
        dead_run "$HARNESS_DIR" "\$@"
}
# A run's begin and end, which ends the dead runs first, trying to remove
# a group for \$1 (60) seconds; what it says.
sweep() {
    bash -c 'source "\$1/keeper.sh"; RUN_GROUP_SECONDS=\$2; run_begin && run_end "\$RUN_FILE"' sweep "$HARNESS_DIR" "\${1:-60}"
}
# "there " or "gone " for each path \$@ but the empty ones.
there() {
    local path
    for path; do [ -z "\$path" ] || { [ -e "\$path" ] && echo -n "there " || echo -n "gone "; }; done
}
# 9.
mkdir "\$folder" && touch "\$folder/file" || exit 1
[ -z "\$group" ] || mkdir "\$group" || exit 1
file=\$(dead_run \${group:+"group \$group"} "folder \$folder")
echo "dead9: \$file"
# (Its scripts read before /tmp is hidden, where they may lie.)
said=\$(unshare --mount --propagation private bash -c 'source "\$1/keeper.sh" && mount -t tmpfs tmpfs /tmp &&
    { [ -z "\$2" ] || mount -t tmpfs tmpfs "\$2"; } && run_begin && run_end "\$RUN_FILE"' elsewhere "$HARNESS_DIR" "$CGROUP_ROOT")
echo "elsewhere: \$? \$(there "\$file" "\$folder" "\$group")lines said: \$(grep -c . <<<"\$said")"
said=\$(sweep)
echo "here: \$(there "\$file" "\$folder" "\$group")said: \$said"
# 10.
if [ -n "\$stuck" ]; then
    mkdir "\$stuck" && mount -t tmpfs tmpfs "\$stuck" || exit 1
    file=\$(dead_run "group \$stuck")
    echo "dead10: \$file"
    said=\$(sweep 1)
    echo "kept: \$(there "\$file")\$(grep -cxF "group \$stuck" "\$file") said: \$said"
    umount "\$stuck"
    said=\$(sweep)
    echo "then: \$(there "\$file" "\$stuck")said: \$said"
fi
# 11. (The inner run's namespaces named before another run begins.)
inner=\$(dead_run)
sed -i 's/^space .*/space mnt:[1] cgroup:[1]/' "\$inner"
outer=\$(dead_run "inside mnt:[1] cgroup:[1]")
echo "dead11: \$inner \$outer"
said=\$(sweep)
echo "inner: \$(there "\$inner" "\$outer")said: \$said"
# 12. (The namespace's process holds the run's file open, not its lock.)
[ -z "\$ended_group" ] || mkdir "\$ended_group" || exit 1
unshare --mount --propagation private bash -c 'source "\$1/keeper.sh" && mount -t tmpfs tmpfs /tmp && mkdir "\$2" &&
    run_begin >/dev/null && shift 2 && printf "%s\n" "\$@" >>"\$RUN_FILE" && echo "\$RUN_FILE" &&
    exec {run_lock}<&- && exec sleep 1000 >/dev/null' ended "$HARNESS_DIR" "$ended_folder" \
    \${ended_group:+"group \$ended_group"} "folder $ended_folder" </dev/null >"$WORK/ended.file" 2>&1 &
holder=\$!
until [ -s "$WORK/ended.file" ] || ! alive "\$holder"; do pause 0.1; done
read -r file <"$WORK/ended.file" || exit 1
echo "dead12: \$file"
said=\$(sweep)
echo "held: \$(there "\$file" "\$ended_group")lines said: \$(grep -c . <<<"\$said")"
# (The shell's word on the job killed, which may come before the wait, as
# the next line is read, to no output.)
{ kill -KILL "\$holder"; wait "\$holder"; } 2>/dev/null
if [ -n "\$ended_group" ]; then
    said=\$(unshare --mount --propagation private bash -c 'source "\$1/keeper.sh" && mount -t tmpfs tmpfs "\$2" &&
        run_begin && run_end "\$RUN_FILE"' hidden "$HARNESS_DIR" "$CGROUP_ROOT")
    echo "hidden: \$? \$(there "\$file" "\$ended_group")lines said: \$(grep -c . <<<"\$said")"
fi
said=\$(sweep)
echo "ended: \$(there "\$file" "\$ended_group")said: \$said"
# 13.
namespaces
echo "want: space \$NAMESPACES"
echo line | NAMESPACES='mnt:[1] cgroup:[1] 1' never=0 CLAIM_FIRST=1 CLAIM_COUNT=0 RUN_GROUP_SECONDS=0 bash -c '
    source "\$1/keeper.sh"
    run_begin >/dev/null || exit 1
    read -r space <"\$RUN_FILE"
    run_end "\$RUN_FILE"
    pause 0.1
    read -r line
    echo "env: \$space; ids from \$CLAIM_FIRST, \$CLAIM_COUNT; groups \$RUN_GROUP_SECONDS s; standard input: \$line"' env "$HARNESS_DIR"
EOF
    own_run_case sweeps.sh
    read -r _ file <<<"$(case_said sweeps.sh dead9)"
    check "a dead run's file, seen from other namespaces: its run's status; its file, folder, group there; nothing said" \
        "elsewhere: 0 there there ${group:+there }lines said: 0" "$(case_said sweeps.sh elsewhere)"
    check "then ended from its namespaces: its file, folder, group gone, said in one line" \
        "here: gone gone ${group:+gone }said: ctest-clean: dead run $file: removed ${group:+control group $group, }folder $folder, its file" \
        "$(case_said sweeps.sh here)"
    if [ -n "$stuck" ]; then
        read -r _ file <<<"$(case_said sweeps.sh dead10)"
        check "a dead run's group that cannot be removed: its file kept, naming it, said" \
            "kept: there 1 said: ctest-clean: dead run $file: could not remove control group $stuck (still there after 1 s), named in its file for the next run" \
            "$(case_said sweeps.sh kept)"
        check "the next run removes it once it can, and says so" \
            "then: gone gone said: ctest-clean: dead run $file: removed control group $stuck, its file" \
            "$(case_said sweeps.sh then)"
    fi
    read -r _ inner outer <<<"$(case_said sweeps.sh dead11)"
    check "a dead run's end ends the dead runs of its namespaces, and says so" \
        "inner: gone gone said: ctest-clean: dead run $outer: removed the file of the run $inner, in its namespaces, its file" \
        "$(case_said sweeps.sh inner)"
    read -r _ file <<<"$(case_said sweeps.sh dead12)"
    check "a dead run of a mount namespace of its own, whose folder a process sees: its file${ended_group:+ and group} left, nothing said" \
        "held: there ${ended_group:+there }lines said: 0" "$(case_said sweeps.sh held)"
    if [ -n "$ended_group" ]; then
        check "once no process sees it, seen by a run with another hierarchy where its group is: left, nothing said" \
            "hidden: 0 there there lines said: 0" "$(case_said sweeps.sh hidden)"
    fi
    check "then ended from the same control group namespace: its group and file removed, its folder dropped, said in one line" \
        "ended: gone ${ended_group:+gone }said: ctest-clean: dead run $file: removed ${ended_group:+control group $ended_group, }its file; dropped from its file, seen by no process any more: folder $ended_folder" \
        "$(case_said sweeps.sh ended)"
    read -r _ want <<<"$(case_said sweeps.sh want)"
    check "claims.sh and keeper.sh, their variables exported: the run's namespaces, the range of ids, the time for a group, standard input" \
        "env: $want; ids from 60100, 500; groups 60 s; standard input: line" "$(case_said sweeps.sh env)"
    check "the cases of dead runs: no raw line" 0 "$(grep -c . "$WORK/sweeps.sh.err")"
    [ -s "$WORK/sweeps.sh.err" ] && sed -n '1,3s/^/    /p' "$WORK/sweeps.sh.err"
    # 14 and 15. The check on an empty build, with the controller it takes
    # where none is named: with ulimit -n 10; then with a tmpfs over
    # /sys/fs/cgroup (in the case's mount namespace).
    if command -v ctest >/dev/null; then
        mkdir "$WORK/empty" && : >"$WORK/empty/CTestTestfile.cmake"
        cat >"$WORK/checks.sh" <<EOF
clean() { env -u ZELPHIA2_CGROUP_CONTROLLER bash "$HARNESS_DIR/../../scripts/ctest-clean.sh" "$WORK/empty"; }
(ulimit -n 10 && clean) >"$WORK/nofd.out" 2>&1
echo "nofd: \$? \$(grep -c . "$WORK/nofd.out") \$(head -n1 "$WORK/nofd.out")"
mount -t tmpfs tmpfs /sys/fs/cgroup || exit 1
clean >"$WORK/nohier.out" 2>&1
echo "nohier: \$? \$(grep -c 'no control group' "$WORK/nohier.out") \$(grep -m1 'no control group' "$WORK/nohier.out")"
EOF
        # The two checks on an empty build used 1.6 s of processor or less
        # between them, alone or beside 16 busy loops (0.6 s or less as the
        # wait sees it, missing what ends between its looks): a check that
        # retries a refusal for ever fails the wait once it has used 10 s,
        # not the 120 s of other waits, which take long on a loaded machine.
        WORK_SECONDS=10 own_run_case checks.sh
        check "the check with no file descriptor left: its status, lines, what it says" \
            "nofd: 2 1 ctest-clean: the folder of claims $CLAIMS could not be opened: no file descriptor left" \
            "$(case_said checks.sh nofd)"
        check "the check with no control group hierarchy: its status, what it says" \
            "nohier: 0 1 ctest-clean: no control group is judged: no hierarchy of pids at /sys/fs/cgroup/pids, nor of version 2 at /sys/fs/cgroup" \
            "$(case_said checks.sh nohier)"
        check "the cases of the check: no raw line" 0 "$(grep -c . "$WORK/checks.sh.err")"
        [ -s "$WORK/checks.sh.err" ] && sed -n '1,3s/^/    /p' "$WORK/checks.sh.err"
    else
        echo "not checked: the check with no file descriptor left or no hierarchy (ctest is missing)"
    fi
    # 16. The check in a process namespace that kept the /proc of another
    # (unshare --pid without --mount-proc): refused in one line, status 2,
    # nothing made. 17. A dead run of a process namespace that has ended,
    # its file naming a control group and a claim: ended from the same
    # control group namespace, said in one line; a dead run whose process
    # namespace a process still lives in, and a live run of another process
    # namespace, are left; the first is ended once its namespace has ended.
    # 18. A ZELPHIA2_CLEAN_WAIT_SECONDS that is no number of seconds:
    # refused in one line naming it, status 2, no test run; empty, the
    # default.
    if command -v ctest >/dev/null && unshare --pid --fork --mount-proc true 2>/dev/null; then
        mkdir -p "$WORK/empty" && : >"$WORK/empty/CTestTestfile.cmake"
        pid_group= pid_live_group=
        if [ -n "$CGROUP_ROOT" ]; then
            pid_group=$CGROUP_ROOT/zelphia2-ctest-clean.pidns-$$ pid_live_group=$CGROUP_ROOT/zelphia2-ctest-clean.pidlive-$$
            printf 'group %s\n' "$pid_group" "$pid_live_group" >>"$WORK/made"
        fi
        clean='clean() { env -u ZELPHIA2_CGROUP_CONTROLLER -u ZELPHIA2_CLEAN_WAIT_SECONDS "$@" bash "'$HARNESS_DIR'/../../scripts/ctest-clean.sh" "'$WORK'/empty"; }'
        # 16. It needs a few hundredths of a second of processor: a check
        # that spins there goes red once it has used 10 s.
        cat >"$WORK/pidns.sh" <<EOF
$clean
unshare --pid --fork bash -c "\$(declare -f clean); clean" >"$WORK/pidns.out" 2>&1
echo "pidns: \$? \$(grep -c . "$WORK/pidns.out") \$([ -e "$CLAIMS" ] && echo made || echo none) \$(sed -n '1s/process [0-9]*)/process N)/p' "$WORK/pidns.out")"
EOF
        WORK_SECONDS=10 own_run_case pidns.sh
        check "the check in a process namespace on another's /proc: status, lines, the folder of claims, what it says" \
            "pidns: 2 1 none ctest-clean: /proc is not the view of this run's processes (/proc/self is not process N): a process namespace needs a /proc of its own (unshare --mount-proc)" \
            "$(case_said pidns.sh pidns)"
        check "the case of the check on another's /proc: no raw line" 0 "$(grep -c . "$WORK/pidns.sh.err")"
        [ -s "$WORK/pidns.sh.err" ] && sed -n '1,3s/^/    /p' "$WORK/pidns.sh.err"
        cat >"$WORK/spaces.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
$clean
# 17. A run's file as run_begin makes it (its namespaces), made in a
# process namespace of its own, naming the lines \$2...: with \$1 "ends",
# its last process then ends, the namespace with it; with "lives", a
# process stays in it; with "runs", the run goes on (its lock held). Prints
# the run's file. (No run_begin there: from a view that does not hold the
# others' namespaces, it would end their dead runs.)
pid_run() {
    exec unshare --pid --fork --kill-child --mount-proc bash -c 'source "\$1/keeper.sh" && namespaces || exit 1
        file=\$CLAIMS/run.\$SRANDOM how=\$2; shift 2
        mkdir -p "\$CLAIMS" && printf "%s\n" "space \$NAMESPACES" "\$@" >"\$file" && echo "\$file" || exit 1
        case \$how in ends) exit 0 ;; runs) exec {lock}<"\$file" && flock -n "\$lock" || exit 1 ;; esac
        exec sleep 1000 >/dev/null' pid_run "$HARNESS_DIR" "\$@" </dev/null
}
# A run's begin and end, which ends the dead runs first; what it says.
sweep() { bash -c 'source "\$1/keeper.sh"; run_begin && run_end "\$RUN_FILE"' sweep "$HARNESS_DIR"; }
there() {
    local path
    for path; do [ -z "\$path" ] || { [ -e "\$path" ] && echo -n "there " || echo -n "gone "; }; done
}
group=$pid_group live_group=$pid_live_group
[ -z "\$group" ] || mkdir "\$group" || exit 1
[ -z "\$live_group" ] || mkdir "\$live_group" || exit 1
pid_run lives \${live_group:+"group \$live_group"} >"$WORK/lives.file" &
lives=\$!
pid_run runs >"$WORK/runs.file" &
runs=\$!
until [ -s "$WORK/lives.file" ] && [ -s "$WORK/runs.file" ] || ! alive "\$lives" || ! alive "\$runs"; do pause 0.1; done
read -r lives_file <"$WORK/lives.file" && read -r runs_file <"$WORK/runs.file" || exit 1
read -r lives_init _ </proc/\$lives/task/\$lives/children
dead=\$(pid_run ends \${group:+"group \$group"} $uid)
mkdir -p "$CLAIMS/$uid" && echo "1 1 \$dead" >"$CLAIMS/$uid/owner" || exit 1
with_folder=\$(pid_run ends "folder /tmp/zelphia2-ctest-clean.pidns-$$")
# A namespace made next takes the number of the last ended, as a test
# beside makes one: it is not the dead run's.
unshare --pid --fork --kill-child sleep 1000 </dev/null >/dev/null 2>&1 &
next=\$!
child=
until [ -n "\$child" ] || ! alive "\$next"; do
    read -r child _ 2>/dev/null </proc/\$next/task/\$next/children
    [ -n "\$child" ] || pause 0.1
done
echo "dead17: \$dead \$lives_file"
said=\$(sweep)
{ kill -KILL "\$next"; wait "\$next"; } 2>/dev/null
echo "pid ended: \$(there "\$dead" "\$group" "$CLAIMS/$uid")said: \$said"
echo "pid folder: \$(there "\$with_folder")"
echo "pid lives: \$(there "\$lives_file" "\$live_group" "\$runs_file")"
# (unshare killed, the system kills its child, the namespace's first
# process, whose end ends the namespace; until it is reaped, it still shows
# the namespace.)
{ kill -KILL "\$lives"; wait "\$lives"; } 2>/dev/null
while [ -e "/proc/\$lives_init" ]; do pause 0.1; done
said=\$(sweep)
echo "pid then: \$(there "\$lives_file" "\$live_group" "\$runs_file")said: \$said"
{ kill -KILL "\$runs"; wait "\$runs"; } 2>/dev/null
sweep >/dev/null
# 18.
for value in abc -1 1e3 "5 s"; do
    clean ZELPHIA2_CLEAN_WAIT_SECONDS="\$value" >"$WORK/wait.out" 2>&1
    echo "wait \$value: \$? \$(grep -c . "$WORK/wait.out") \$(grep -c "ZELPHIA2_CLEAN_WAIT_SECONDS=\$value is not" "$WORK/wait.out") \$(grep -c 'Test project' "$WORK/wait.out")"
done
clean ZELPHIA2_CLEAN_WAIT_SECONDS= >"$WORK/wait.out" 2>&1
echo "wait empty: \$? \$(grep -c 'left the machine as they found it' "$WORK/wait.out")"
EOF
        own_run_case spaces.sh
        read -r _ dead lives_file <<<"$(case_said spaces.sh dead17)"
        check "a dead run of an ended process namespace: its file, group and claim gone, said in one line" \
            "pid ended: gone ${pid_group:+gone }gone said: ctest-clean: dead run $dead: removed ${pid_group:+control group $pid_group, }claims of user ids $uid, its file" \
            "$(case_said spaces.sh "pid ended")"
        check "a dead run of an ended process namespace that named a folder in /tmp: left" \
            "pid folder: there " "$(case_said spaces.sh "pid folder")"
        check "a dead run whose process namespace lives, and a live run of another: left" \
            "pid lives: there ${pid_live_group:+there }there " "$(case_said spaces.sh "pid lives")"
        check "once that namespace has ended, that dead run is ended, said; the live run is left" \
            "pid then: gone ${pid_live_group:+gone }there said: ctest-clean: dead run $lives_file: removed ${pid_live_group:+control group $pid_live_group, }its file" \
            "$(case_said spaces.sh "pid then")"
        for value in abc -1 1e3 "5 s"; do
            check "ZELPHIA2_CLEAN_WAIT_SECONDS=$value: status, lines, one naming it, tests run" \
                "wait $value: 2 1 1 0" "$(case_said spaces.sh "wait $value")"
        done
        check "ZELPHIA2_CLEAN_WAIT_SECONDS empty: the default, the run judged clean" "wait empty: 0 1" \
            "$(case_said spaces.sh "wait empty")"
        check "the cases of process namespaces and waits: no raw line" 0 "$(grep -c . "$WORK/spaces.sh.err")"
        [ -s "$WORK/spaces.sh.err" ] && sed -n '1,3s/^/    /p' "$WORK/spaces.sh.err"
    else
        echo "not checked: the check in process namespaces, and its wait (ctest is missing, or unshare --pid refused)"
    fi
else
    echo "not checked: runs side by side and dead runs, in a /run of their own (unshare is refused here)"
fi

# 19. pause with one file descriptor left, too few for its pipe: it waits
# its time all the same (sleep), rather than coming back at once, which
# would make every loop that paces itself on it spin.
took=$(
    exec 3<&- 2>/dev/null
    [ -z "${never:-}" ] || exec {never}<&-
    unset -v never
    ulimit -n 4
    start=${EPOCHREALTIME//[!0-9]/}
    pause 0.5
    echo "$(((${EPOCHREALTIME//[!0-9]/} - start) / 100000)) ${never:-no pipe}"
)
read -r tenths pipe <<<"$took"
check "pause 0.5 with one file descriptor left: at least 0.5 s, with no pipe of its own" "yes no pipe" \
    "$([ "${tenths:-0}" -ge 5 ] && echo yes || echo "no (${tenths:-?} tenths)") $pipe"

[ $failed -eq 0 ] && echo PASSED && exit 0
exit 1
