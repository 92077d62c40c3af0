#!/usr/bin/env bash
# The clean check (scripts/ctest-clean.sh) on fake builds, each a folder
# whose test list (CTestTestfile.cmake) runs the program "harm", a shell
# script that does one harm, or none.
#
# As root, in a namespace of the run's own, each harm must fail the check
# (status 3) with a message naming it:
#   tmp      a folder left in /tmp, which the run's namespace gave empty;
#   shm      a file left in /dev/shm;
#   tmpdir   a file left in TMPDIR;
#   build    a folder left in the build folder (the test's own folder);
#   group    a control group left in the run's (where the pids hierarchy
#            can be written);
#   claim    a claim of a user id left, and a process running as the id
#            (which keeps another run's check from taking it for stale);
#   mode     a mode changed above TMPDIR;
#   process  a process left running, started with setsid and env -i (the
#            check's wait 2 s).
# And a build that does no harm but leaves a process in a session of its
# own that ends 5 s after the test (a keeper's end, later than the check's
# own work, within its wait) passes (status 0): beside an unrelated writer
# whose files in /tmp and /dev/shm stay 3 s each, beside a process of a
# test's user id (60300) and its file in /tmp, and beside a second run of
# the check on a build of the same kind.
# Ctrl+C (SIGINT to the check's process group) during the first of three
# tests, to a check started as at a terminal or as a script's background
# job (SIGINT ignored at its start), ends the run: status 130, no further
# test started, no process of the run left, its control group removed. A
# SIGKILL of the check ends its run too, and the next run removes its
# control group.
# An ordinary user's check (user nobody, or this user where not root) has
# no namespace: it says so, and fails a file left in TMPDIR and a process
# left that carries TMPDIR; a build that does no harm passes.
#
#   bash tests/common/ctest_clean_test.sh
set -uo pipefail
source "$(dirname "$0")/harness.sh"
for tool in ctest setsid flock setpriv; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
harness_start ctest_clean
CLEAN=$(cd "$HARNESS_DIR/../../scripts" && pwd)/ctest-clean.sh
source "$HARNESS_DIR/claims.sh"
ROOT=no
if [ "$(id -u)" -eq 0 ] && unshare --mount --pid --fork true 2>/dev/null; then
    ROOT=yes
fi
GROUPS_ROOT=
[ -f /sys/fs/cgroup/pids/cgroup.procs ] && GROUPS_ROOT=/sys/fs/cgroup/pids
[ -z "$GROUPS_ROOT" ] && grep -qsw pids /sys/fs/cgroup/cgroup.subtree_control && GROUPS_ROOT=/sys/fs/cgroup
chmod 755 "$WORK"

# Six letters and digits, for names of this test's own.
suffix() { tr -dc A-Za-z0-9 </dev/urandom 2>/dev/null | head -c 6; }

# A fake build $WORK/$1 whose tests run the bash lines $2, $3... each (the
# program harm, harm2...).
fake_build() {
    local build=$WORK/$1 n=0 lines
    mkdir -p "$build"
    [ -z "${AS:-}" ] || chown "$AS" "$build"
    : >"$build/CTestTestfile.cmake"
    shift
    for lines; do
        n=$((n + 1))
        printf '#!/usr/bin/env bash\n%s\n' "$lines" >"$build/harm$n"
        chmod 755 "$build/harm$n"
        echo "add_test([=[harm$n]=] \"$build/harm$n\")" >>"$build/CTestTestfile.cmake"
    done
}

# Runs the check on the fake build $1 (its wait for the run's processes
# WAIT seconds; as the user AS where set); sets status, and its output in
# $WORK/$1.out.
run_check() {
    local as=()
    [ -n "${AS:-}" ] && as=(setpriv --reuid="$AS" --regid="$AS" --clear-groups)
    ZELPHIA2_CLEAN_WAIT_SECONDS=${WAIT:-20} "${as[@]}" bash "$CLEAN" "$WORK/$1" </dev/null >"$WORK/$1.out" 2>&1
    status=$?
}

# The verdict on the fake build $1 whose harm is $2: status 3 and a line of
# the check's output holding $3; its output shown where not.
check_harm() {
    local name=$1 what=$2 want=$3 named=no
    grep -qF -- "$want" "$WORK/$name.out" && named=yes
    check "$what: status 3, named" "3 yes" "$status $named"
    [ "$status $named" = "3 yes" ] || sed 's/^/    /' "$WORK/$name.out"
}
# The verdict on a run that must pass.
check_clean() {
    check "$2: status 0" 0 "$status"
    [ "$status" = 0 ] || sed 's/^/    /' "$WORK/$1.out"
}

if [ $ROOT = yes ]; then
    HARMS=(
        "tmp|a folder left in /tmp, empty at the start|mkdir /tmp/harm-$(suffix)|left: /tmp/harm-"
        "shm|a file left in /dev/shm|touch /dev/shm/harm|left: /dev/shm/harm"
        "tmpdir|a file left in TMPDIR|touch \"\$TMPDIR/left-behind\"|left in TMPDIR: "
        "build|a folder left in the build folder|mkdir left-behind|left in the build folder: $WORK/build/left-behind"
        "claim|a claim of a user id left|source '$HARNESS_DIR/keeper.sh'; source '$HARNESS_DIR/claims.sh'
claim_uids 1 \"\$\$ \$(started \$\$)\" /dev/null
setsid setpriv --reuid=\$UIDS --regid=\$UIDS --clear-groups sleep 1000 </dev/null >/dev/null 2>&1 &|claim left: $CLAIMS/"
        "mode|a mode changed above TMPDIR|chmod 700 \"\${TMPDIR%/*}\"|changed: after:  700 "
        "process|a process left running, started with setsid and env -i|setsid env -i /bin/sleep 1000 </dev/null >/dev/null 2>&1 &|process left running: "
    )
    if [ -n "$GROUPS_ROOT" ]; then
        HARMS+=("group|a control group left|mkdir \"\$ZELPHIA2_CGROUP/zelphia2-harm\"|control group left: ")
    else
        echo "not checked: a control group left (no pids hierarchy to write here)"
    fi
    for harm in "${HARMS[@]}"; do
        IFS='|' read -r -d '' name what lines want <<<"$harm"
        want=${want%$'\n'}
        fake_build "$name" "$lines"
        WAIT=2 run_check "$name"
        check_harm "$name" "$what" "$want"
    done

    # No harm, beside others' work, and beside a second run.
    writer() {
        local files=() new
        while [ ! -e "$WORK/writer.stop" ]; do
            new=("/tmp/tmp.$(suffix)" "/tmp/cc$(suffix).s" "/dev/shm/other.$(suffix)")
            printf 'folder %s\n' "${new[@]}" >>"$WORK/made"
            touch "${new[@]}"
            sleep 3
            rm -f -- "${new[@]}"
        done
    }
    writer &
    writing=$!
    echo "folder /tmp/uid-60300.$$" >>"$WORK/made"
    setpriv --reuid=60300 --regid=60300 --clear-groups sh -c 'touch /tmp/uid-60300.$PPID; exec sleep 1000' &
    stranger=$!
    clean='setsid sleep 5 </dev/null >/dev/null 2>&1 &
touch "$TMPDIR/work"; [ -z "${ZELPHIA2_CGROUP:-}" ] || mkdir "$ZELPHIA2_CGROUP/zelphia2-work"
sleep 2; rm "$TMPDIR/work"; [ -z "${ZELPHIA2_CGROUP:-}" ] || rmdir "$ZELPHIA2_CGROUP/zelphia2-work"'
    fake_build clean "$clean"
    fake_build beside "$clean"
    run_check beside &
    beside=$!
    run_check clean
    wait "$beside"
    beside_status=$(grep -c "left the machine as they found it" "$WORK/beside.out")
    : >"$WORK/writer.stop"
    kill "$stranger"
    wait "$writing" "$stranger"
    check_clean clean "no harm, a process ending 5 s later, beside a writer, a user id's process and a second run"
    check "the second run beside: clean" 1 "$beside_status"

    # Ctrl+C during the first of three tests, to the check started as a
    # terminal starts it (SIGINT not ignored, a group of its own) and as a
    # script's background job (SIGINT ignored at its start).
    three=()
    for n in 1 2 3; do
        three+=("echo \"\$ZELPHIA2_CGROUP\" >group; touch started.$n; mkdir -p \"\$ZELPHIA2_CGROUP/zelphia2-\$\$\"; sleep 1000")
    done
    fake_build interrupted "${three[@]}"
    checking() { echo "$check_run"; }
    first_started() { [ -e "$WORK/interrupted/started.1" ] || ! kill -0 "$check_run" 2>/dev/null; }
    check_ended() { ! kill -0 "$check_run" 2>/dev/null; }
    for start in "at a terminal|--default-signal=INT" "as a background job|--"; do
        rm -f "$WORK"/interrupted/started.* "$WORK/interrupted/group"
        setsid env "${start#*|}" ZELPHIA2_HARM_RUN="$$" bash "$CLEAN" "$WORK/interrupted" -j1 \
            </dev/null >"$WORK/interrupted.out" 2>&1 &
        check_run=$!
        await_progress checking first_started
        kill -INT -- "-$check_run"
        if await_progress checking check_ended; then
            wait "$check_run"
            status=$?
        else
            status="still running ($await_failure)"
            kill -KILL -- "-$check_run"
            wait "$check_run"
        fi
        group=$(cat "$WORK/interrupted/group" 2>/dev/null)
        check "Ctrl+C, started ${start%|*}: status, tests started, processes left, control group" "130 1 0 gone" \
            "$status $(ls "$WORK"/interrupted/started.* 2>/dev/null | wc -l) $(carrying "ZELPHIA2_HARM_RUN=$$" | wc -l) $(
                [ -n "$group" ] && [ -d "$group" ] && echo left || echo gone)"
    done

    # SIGKILL of the check: its run ends; the next run removes its group.
    if [ -n "$GROUPS_ROOT" ]; then
        rm -f "$WORK"/interrupted/started.* "$WORK/interrupted/group"
        env ZELPHIA2_HARM_RUN="$$" bash "$CLEAN" "$WORK/interrupted" -j1 </dev/null >"$WORK/killed.out" 2>&1 &
        check_run=$!
        await_progress checking first_started
        kill -KILL "$check_run"
        wait "$check_run" 2>/dev/null
        run_gone() { [ -z "$(carrying "ZELPHIA2_HARM_RUN=$$")" ]; }
        run_ids() { carrying "ZELPHIA2_HARM_RUN=$$"; }
        await_progress run_ids run_gone
        group=$(cat "$WORK/interrupted/group" 2>/dev/null)
        echo "folder ${group%/*}" >>"$WORK/made"
        run_check clean
        check "SIGKILL: the run's processes end, and the next run removes its control group" "0 gone" \
            "$status $([ -n "$group" ] && [ -d "${group}" ] && echo left || echo gone)"
    fi
fi

# An ordinary user's check: no namespace, TMPDIR and its carriers judged.
[ $ROOT = yes ] && AS=$(id -u nobody) && chmod 755 "$WORK"
fake_build user_tmpdir 'touch "$TMPDIR/left-behind"'
run_check user_tmpdir
check_harm user_tmpdir "no namespace: a file left in TMPDIR" "left in TMPDIR: "
fake_build user_process 'setsid sleep 1000 </dev/null >/dev/null 2>&1 &'
WAIT=2 run_check user_process
check_harm user_process "no namespace: a process left that carries TMPDIR" "process left running: "
fake_build user_clean 'touch "$TMPDIR/work"; sleep 1; rm "$TMPDIR/work"'
run_check user_clean
check_clean user_clean "no namespace, no harm"
check "no namespace: said in one line" 1 "$(grep -c "no namespace of the run's own" "$WORK/user_clean.out")"

exit $failed
