#!/usr/bin/env bash
# The clean check (scripts/ctest-clean.sh) on fake builds, each a folder
# whose test list (CTestTestfile.cmake) runs the programs "harm1", "harm2"...,
# shell scripts that each do one harm, or none.
#
# As root, in a namespace of the run's own, each harm must fail the check
# (status 3) with a message naming it:
#   tmp      a folder left in /tmp, which the run's namespace gave empty;
#   shm      a file left in /dev/shm;
#   tmpdir   a file left in TMPDIR;
#   build    a folder left in the build folder, which the check then removes;
#   group    a control group left at the top of the hierarchy the test
#            sees (the run's own group);
#   mode     a mode changed above TMPDIR;
#   process  a process left running, started with setsid and env -i (the
#            check's wait 2 s); it carries a mark of this test's alone, by
#            which the test ends it after the case, whatever the check did.
# A controller that ZELPHIA2_CGROUP_CONTROLLER names wrongly (pid, ., ./,
# pids/., hug.tlb): status 2, one line on standard error naming the
# variable and what the machine offers, no test run; the empty value is
# pids (a group left is named).
# A claim of a user id left, with no process of that id, is named, and the
# run's end removes it but not the claim of another run, which lives (in a
# /run of the case's own).
# A control group removed (remove_group) with a process still in it: the
# process is killed, the group removed; one not named by the suite is left,
# and its process too.
# A run that claimed no user id ends while another holds the lock of the
# folder of claims, taken once the run's test runs (in a /run of its own).
# A run as root without CAP_SYS_ADMIN (no namespace) names its folder in
# /tmp in its record; its end removes that folder, then the folder of
# claims (in a /run of its own).
# A build that does no harm but leaves a process in a session of its own
# that ends 5 s after the test (a keeper's end, later than the check's own
# work, within its wait) passes (status 0): beside an unrelated writer whose
# files in /tmp and /dev/shm stay 3 s each, beside a process of a test's
# user id (60300) and its file in /tmp, and beside a second run of the check
# on a build of the same kind; and so does one in a path holding [, *, ?, a
# space and quotes, reached through a symbolic link (the path its test list
# names).
# A signal ends the check by that signal, at any moment, and a shell that
# runs it with another check after stops too: SIGINT to the check's process
# group (Ctrl+C), to a check started as at a terminal or as a script's
# background job (SIGINT ignored at its start), SIGTERM and SIGHUP to the
# check; early (the check's first moments) and once the first of three tests
# runs (then no further test starts). No process of the run is left, nor
# its control group or its file in the folder of claims, and no raw line of
# unshare, setpriv or the shell comes out. A SIGKILL of the check ends its
# run too, and its keeper removes them; a SIGKILL of the check and its
# keeper together, at 0.1, 0.2, 0.3 s and once its first test runs, leaves
# them to the next run, which removes them, and the claim of a user id of
# a dead run (its check killed) too (both in a /run of the case's own).
# Each shell that a signal is sent to starts with every signal at its
# default, whatever this test inherited (nohup, SIGTERM or SIGINT ignored);
# a case that does not end says how the shell and the check took the
# signal.
# On a version 2 hierarchy, where this machine's pids hierarchy is version
# 1 and it also mounts one (in a mount namespace of the case's own): a
# group left is named without a controller; with the one its root offers, a
# clean build passes in a namespace whose groups have the controller, with
# no raw line, and a group left, one left in the test's own group (the leaf
# of the run's processes) or a process left is named. Its root is locked
# for these cases (another run of this test finds it held), and its offer
# is as found once they end. Only the groups of its checks (their records
# name them) and its harms' are judged and removed there: another run's
# group beside them, a process in it, stays as it was.
# As root with --as nobody: a build under a folder closed to nobody (a
# tmpfs of mode 700 on /mnt, in a mount namespace of the case's own) is run
# (the check opens the way in its namespace); a build nobody cannot read is
# left out, status 4, said in one line, no test run.
# An ordinary user's check (user nobody, from a copy of the scripts, or
# this user where not root) has no namespace: it says so, and fails a file
# left in TMPDIR and a process left that carries TMPDIR; a build that does
# no harm passes. Where nobody cannot reach this test's folder (a TMPDIR
# closed to others), the cases as nobody are left out, said at the start.
#
#   bash tests/common/ctest_clean_test.sh
set -uo pipefail
source "$(dirname "$0")/harness.sh"
for tool in ctest setsid flock setpriv; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
harness_start ctest_clean
CLEAN=$(cd "$HARNESS_DIR/../../scripts" && pwd)/ctest-clean.sh
ROOT=no
if [ "$(id -u)" -eq 0 ] && unshare --mount --pid --fork true 2>/dev/null; then
    ROOT=yes
fi
cgroup_hierarchy
chmod 755 "$WORK"
# The cases as nobody, or said at once why not.
NOBODY=no
if [ "$(id -u)" -ne 0 ]; then
    NOBODY=self
elif setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$WORK"; then
    NOBODY=yes
else
    echo "not checked: the check as nobody (nobody cannot reach $WORK: a folder above it is closed: TMPDIR)"
fi

# Six letters and digits, for names of this test's own.
suffix() { tr -dc A-Za-z0-9 </dev/urandom 2>/dev/null | head -c 6; }

# A fake build, folder $1, whose tests run the bash lines $2, $3... each
# (the programs harm1, harm2...), owned by the user AS where set.
fake_build() {
    local build=$1 n=0 lines
    mkdir -p "$build"
    : >"$build/CTestTestfile.cmake"
    shift
    for lines; do
        n=$((n + 1))
        printf '#!/usr/bin/env bash\n%s\n' "$lines" >"$build/harm$n"
        chmod 755 "$build/harm$n"
        echo "add_test([=[harm$n]=] [=[$build/harm$n]=])" >>"$build/CTestTestfile.cmake"
    done
    [ -z "${AS:-}" ] || chown -R "$AS" "$build"
}

# Runs the check (CHECK, or the sources') on the fake build $WORK/$1 (its
# wait for the run's processes WAIT seconds; as the user AS where set; with
# the arguments OPTIONS before the build); sets status, and its output in
# $WORK/$1.out.
run_check() {
    local as=()
    [ -n "${AS:-}" ] && as=(setpriv --reuid="$AS" --regid="$AS" --clear-groups)
    ZELPHIA2_CLEAN_WAIT_SECONDS=${WAIT:-20} "${as[@]}" bash "${CHECK:-$CLEAN}" ${OPTIONS:-} "$WORK/$1" \
        </dev/null >"$WORK/$1.out" 2>&1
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

# What the run of the check $1 has made so far outside its namespace: its
# file in the folder of claims (an open file of the check) and the control
# group that file names, one a line.
remains() {
    local fd line
    for fd in /proc/"$1"/fd/*; do
        line=$(readlink "$fd" 2>/dev/null) && [[ $line == "$CLAIMS"/run.* ]] || continue
        echo "$line"
        sed -n 's/^group //p' "$line" 2>/dev/null
    done
}
# The processes of the checks this test runs and of what they run: all
# carry ZELPHIA2_HARM_RUN=$$.
harm_pids() { carrying "ZELPHIA2_HARM_RUN=$$"; }
# Those of them but the checks' own shells (outside or in a namespace, the
# first or a second one): what a check's end waits on. A check that goes on
# polling a run that has ended, or that never gets a signal, uses a little
# processor, which must not be taken for progress.
not_checks() {
    local pid
    for pid in $(harm_pids); do grep -qsaF ctest-clean.sh "/proc/$pid/cmdline" || echo "$pid"; done
}
# Runs bash with the arguments $@ in a mount namespace of its own whose /run
# is an empty tmpfs: a check run there has a folder of claims of the case's
# alone, and the machine's is left alone. In a session of its own: where
# the system shares the processor among sessions first (autogroup), the
# case and its checks get a session's share, not a part of the share of
# the session that runs this test (ctest's, with the other tests of a
# ctest -j8 and all they start, or a shell's busy loops: at load 81 to
# 101, with 50 loops in this test's session and 30 in sessions of their
# own, a case's own looks in /proc took 15 to 21 s, and its processes
# used fewer than 50 ticks in 30 s).
# The calling shell becomes the case's (exec): call it as a background
# job, whose $! is then the case's shell, or in a pipeline.
in_own_run() {
    exec setsid --wait unshare --mount --propagation private \
        bash -c 'mount -t tmpfs -o mode=755 tmpfs /run && exec bash "$@"' own_run "$@"
}
# Runs the case script $1 so (in_own_run), its output in the file $2, and
# waits for it while it, the checks it runs and the keepers it names in
# $WORK/case.watch (a keeper's environment is its own: the checks' mark is
# not in it) make progress: a check or a keeper that only polls, or the
# case polling for them, uses fewer than 50 ticks in 30 s. Sets status to
# the case's, or to "still running (WHY)", the case, its checks and those
# keepers then killed.
await_case() {
    rm -f "$WORK/case.watch"
    in_own_run "$1" >"$2" 2>&1 &
    case_pid=$!
    if PROGRESS_TICKS=50 await_progress case_pids case_over; then
        wait "$case_pid"
        status=$?
    else
        status="still running ($await_failure)"
        kill -KILL $(case_pids) 2>/dev/null
        wait "$case_pid" 2>/dev/null
    fi
}
case_pids() { harm_pids; echo "$case_pid"; cat "$WORK/case.watch" 2>/dev/null; }
case_over() { ! alive "$case_pid"; }
# The keeper of the check $1, by its command line: bash keeper.sh --run
# $1 ... (read here, by no process that could match it itself).
keeper_of() {
    local pid argv
    for pid in /proc/[0-9]*; do
        mapfile -d '' -t argv 2>/dev/null <"$pid/cmdline" || continue
        [[ ${argv[1]:-} == *keeper.sh ]] && [ "${argv[2]:-}" = --run ] && [ "${argv[3]:-}" = "$1" ] &&
            echo "${pid#/proc/}"
    done
}
# Those of the paths $@ still there, one a line.
still_there() { local path; for path; do [ -e "$path" ] && echo "$path"; done; }

# A process that a harm leaves running: started with setsid and env -i, so
# that neither the check's TMPDIR nor this test's token is in its
# environment but the one entry that names it as this test's stand-in, by
# which the test ends it after its case, whatever the check did (one whose
# namespace failed leaves it on the machine).
STANDIN_MARK=ZELPHIA2_STANDIN=$$.$(suffix)
STANDIN="setsid env -i $STANDIN_MARK /bin/sleep 1000 </dev/null >/dev/null 2>&1 &"

if [ $ROOT = yes ]; then
    HARMS=(
        "tmp|a folder left in /tmp, empty at the start|mkdir /tmp/harm-$(suffix)|left: /tmp/harm-"
        "shm|a file left in /dev/shm|touch /dev/shm/harm|left: /dev/shm/harm"
        "tmpdir|a file left in TMPDIR|touch \"\$TMPDIR/left-behind\"|left in TMPDIR: "
        "build|a folder left in the build folder|mkdir left-behind|left in the build folder: $WORK/build/left-behind"
        "mode|a mode changed above TMPDIR|chmod 700 \"\${TMPDIR%/*}\"|changed: after:  700 "
        "process|a process left running, started with setsid and env -i|$STANDIN|process left running: "
    )
    if [ -n "$CGROUP_ROOT" ]; then
        HARMS+=("group|a control group left at the top of the hierarchy|mkdir $CGROUP_ROOT/zelphia2-harm|control group left: $CGROUP_ROOT/zelphia2-harm")
    else
        echo "not checked: a control group left (no control group hierarchy here)"
    fi
    for harm in "${HARMS[@]}"; do
        IFS='|' read -r name what lines want <<<"$harm"
        fake_build "$WORK/$name" "$lines"
        WAIT=2 run_check "$name"
        check_harm "$name" "$what" "$want"
    done
    end_processes "$STANDIN_MARK"
    check "what a test left in the build folder is removed once named" gone \
        "$([ -e "$WORK/build/left-behind" ] && echo there || echo gone)"

    # A controller that ZELPHIA2_CGROUP_CONTROLLER names wrongly: one this
    # machine has not, a path, a pattern. The check must not judge fewer
    # groups (or others) in silence: status 2, one line on its standard
    # error naming the variable and what the machine offers (pids, where
    # it has a pids hierarchy), and no test run. The empty value is pids.
    fake_build "$WORK/named" 'true'
    for name in pid . ./ pids/. hug.tlb; do
        ZELPHIA2_CGROUP_CONTROLLER=$name bash "$CLEAN" "$WORK/named" </dev/null >"$WORK/named.out" 2>"$WORK/named.err"
        status=$?
        said=$(grep -c . "$WORK/named.err")
        line=$(head -n1 "$WORK/named.err")
        named=yes
        [[ $line == *ZELPHIA2_CGROUP_CONTROLLER* ]] || named="no: not the variable"
        if [ -f /sys/fs/cgroup/pids/cgroup.procs ] || grep -qsw pids /sys/fs/cgroup/cgroup.controllers; then
            [[ $line == *pids* ]] || named="no: not pids"
        fi
        check "ZELPHIA2_CGROUP_CONTROLLER '$name': status 2, one line naming it and what is offered, no test run" \
            "2 1 yes 0" "$status $said $named $(grep -c 'Test *#' "$WORK/named.out")"
        [ "$status $said $named" = "2 1 yes" ] || sed 's/^/    /' "$WORK/named.out" "$WORK/named.err"
    done
    if [ -n "$CGROUP_ROOT" ]; then
        fake_build "$WORK/empty_name" "mkdir $CGROUP_ROOT/zelphia2-harm"
        ZELPHIA2_CGROUP_CONTROLLER= run_check empty_name
        check_harm empty_name "ZELPHIA2_CGROUP_CONTROLLER empty, as pids: a control group left" \
            "control group left: $CGROUP_ROOT/zelphia2-harm"
    fi

    # The removal of a group that still holds a process (the check's and
    # the keeper's): the process is killed, the group removed.
    # A group not of the suite's making (its name) is not taken, nor what
    # is in it.
    if [ -n "$CGROUP_ROOT" ]; then
        held=$CGROUP_ROOT/zelphia2-ctest_clean-$$
        mkdir "$held" "$held/other" && echo "group $held" >>"$WORK/made"
        # Not a job of this shell's, which would tell of its death.
        sleeper=$(sleep 1000 </dev/null >/dev/null 2>&1 & echo $!)
        echo "$sleeper" >"$held/other/cgroup.procs"
        remove_group "$held/other"
        got="$? $([ -d "$held/other" ] && echo there || echo gone) $(alive "$sleeper" && echo running || echo ended)"
        check "a control group not of the suite's making: refused, group and process left" "1 there running" "$got"
        remove_group "$held"
        got="$? $([ -d "$held" ] && echo there || echo gone) $(alive "$sleeper" && echo running || echo ended)"
        kill -KILL "$sleeper" 2>/dev/null
        [ ! -d "$held" ] || remove_group "$held"
        check "a control group removed with a process in it: status, group, process" "0 gone ended" "$got"
    fi

    # No harm, beside others' work and a second run; a claim left beside a
    # second run.
    writer() {
        local new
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
touch "$TMPDIR/work"; [ -z "'"$CGROUP_ROOT"'" ] || mkdir "'"$CGROUP_ROOT"'/zelphia2-work"
sleep 2; rm "$TMPDIR/work"; [ -z "'"$CGROUP_ROOT"'" ] || rmdir "'"$CGROUP_ROOT"'/zelphia2-work"'
    fake_build "$WORK/clean" "$clean"
    fake_build "$WORK/beside" "$clean"
    run_check beside &
    beside=$!
    run_check clean
    clean_status=$status
    wait "$beside"
    beside_status=$(grep -c "left the machine as they found it" "$WORK/beside.out")
    : >"$WORK/writer.stop"
    # (SIGKILL: a SIGTERM that this test inherited ignored is ignored by
    # its sleep too.)
    kill -KILL "$stranger"
    wait "$writing" "$stranger" 2>/dev/null
    status=$clean_status
    check_clean clean "no harm, a process ending 5 s later, beside a writer, a user id's process and a second run"
    check "the second run beside: clean" 1 "$beside_status"

    # A claim of a user id that a test left (no process of its id) is named
    # and removed by its run's end; another run's, which lives, neither (in
    # a /run of the case's own). The other run: its file locked, a claim of
    # its test's held.
    fake_build "$WORK/claim" "source '$HARNESS_DIR/keeper.sh'; claim_uids 1 \"\$\$ \$(started \$\$)\" /dev/null"
    cat >"$WORK/claims_case.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
(
    run_begin && ZELPHIA2_CLAIM_RUN=\$RUN_FILE claim_uids 1 "\$BASHPID \$(started \$BASHPID)" /dev/null >/dev/null || exit 1
    echo "\${UIDS[0]}" >"$WORK/other.uid"
    exec sleep 1000
) &
other=\$!
until [ -s "$WORK/other.uid" ] || ! alive "\$other"; do pause 0.1; done
ZELPHIA2_HARM_RUN=$$ bash "$CLEAN" "$WORK/claim" </dev/null >"$WORK/claim.out" 2>&1
status=\$?
own=\$(sed -n 's|^  claim left: $CLAIMS/||p' "$WORK/claim.out")
there() { [ -n "\$1" ] && [ -e "$CLAIMS/\$1" ] && echo there || echo gone; }
echo "\$status \$(there "\$own") \$(there "\$(cat "$WORK/other.uid" 2>/dev/null)")"
{ kill -KILL "\$other"; wait "\$other"; } 2>/dev/null
EOF
    got=$(in_own_run "$WORK/claims_case.sh" | tail -n1)
    status=${got%% *}
    check_harm claim "a claim of a user id left, no process of its id" "claim left: $CLAIMS/"
    check "the claim left removed by its run's end; another run's, which lives, kept" "gone there" "${got#* }"

    # Paths taken as they are: [, *, ?, a space and quotes, and a symbolic
    # link on the way.
    mkdir "$WORK/odd [x]*? 'q\""
    ln -s "odd [x]*? 'q\"" "$WORK/link"
    fake_build "$WORK/link/build" "$clean"
    run_check "link/build"
    [ "$status" = 0 ] && [ -s "$WORK/link/build.out" ] || sed 's/^/    /' "$WORK/link/build/Testing/Temporary/LastTest.log"
    check_clean "link/build" "no harm, in a path with [, *, ?, a space and quotes, through a symbolic link"

    # A run that claimed no user id ends without the lock of the folder of
    # claims, which another run may hold for as long as it claims: once the
    # check's test runs (its run begun, under that lock for a moment), the
    # case takes the lock and keeps it, and the check must still end (in a
    # /run of the case's own: the machine's folder of claims is left alone).
    # A check that waits for the lock uses no processor, and fails the wait.
    fake_build "$WORK/unlocked" 'touch began; until [ -e go ]; do sleep 0.1; done; rm began go'
    cat >"$WORK/lock_case.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
ZELPHIA2_HARM_RUN=$$ bash "$CLEAN" "$WORK/unlocked" </dev/null >"$WORK/unlocked.out" 2>&1 &
check=\$!
until [ -e "$WORK/unlocked/began" ] || ! alive "\$check"; do pause 0.1; done
exec {held}<"$CLAIMS" && flock "\$held" && touch "$WORK/unlocked/go"
wait "\$check"
EOF
    await_case "$WORK/lock_case.sh" "$WORK/lock_case.out"
    check_clean unlocked "no user id claimed, while another holds the lock of the folder of claims"

    # A run as root without CAP_SYS_ADMIN has no namespace: its record
    # names its folder in /tmp, which its end removes, and the folder of
    # claims goes with its last run (in a /run of the case's own). The
    # case's line: the check's status, its line saying so, the folder named
    # while its test ran, and what is left once its keeper has ended.
    fake_build "$WORK/nocap" 'touch began; until [ -e go ]; do sleep 0.1; done; rm began go'
    cat >"$WORK/nocap_case.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
$(declare -f keeper_of still_there)
ZELPHIA2_HARM_RUN=$$ setpriv --bounding-set=-sys_admin bash "$CLEAN" "$WORK/nocap" </dev/null >"$WORK/nocap.out" 2>&1 &
check=\$!
until [ -e "$WORK/nocap/began" ] || ! alive "\$check"; do pause 0.1; done
keeper=\$(keeper_of "\$check")
echo "\$keeper" >"$WORK/case.watch"
own=\$(sed -n 's/^folder //p' "$CLAIMS"/run.* 2>/dev/null)
[ -z "\$own" ] || echo "folder \$own" >>"$WORK/made"
touch "$WORK/nocap/go"
wait "\$check"
status=\$?
while alive "\$keeper"; do pause 0.1; done
left=\$(still_there \$own "$CLAIMS")
echo "\$status \$(grep -c "no namespace" "$WORK/nocap.out") \$([ -n "\$own" ] && echo named) \${left:-none}" >"$WORK/nocap.result"
EOF
    await_case "$WORK/nocap_case.sh" "$WORK/nocap_case.out"
    case $status in
    still*) got=$status ;;
    *) got=$(cat "$WORK/nocap.result" 2>/dev/null || cat "$WORK/nocap_case.out") ;;
    esac
    check "without CAP_SYS_ADMIN: status, said, its folder named, then removed with the folder of claims" \
        "0 1 named none" "$got"
    [ "$got" = "0 1 named none" ] || sed 's/^/    /' "$WORK/nocap.out"

    # Signals, at the check's first moments and once its first test runs,
    # to the check started by a shell that runs another after it (as
    # scripts/test.sh does), or to the check alone. Each way: the signal,
    # how the check is started (by the shell as a command, fg, or as a
    # background job, bg, or alone), where the signal goes (the shell's
    # process group, or the check), its moments.
    three=()
    for n in 1 2 3; do
        three+=("touch started.$n; [ -z '$CGROUP_ROOT' ] || mkdir -p '$CGROUP_ROOT'/zelphia2-\$\$; sleep 1000")
    done
    fake_build "$WORK/signalled" "${three[@]}"
    cat >"$WORK/caller.sh" <<EOF
case \$1 in
fg) bash "$CLEAN" "$WORK/signalled" -j1 ;;
bg) bash "$CLEAN" "$WORK/signalled" -j1 & wait \$! ;;
alone) exec bash "$CLEAN" "$WORK/signalled" -j1 ;;
esac
touch "$WORK/went-on"
bash "$CLEAN" "$WORK/signalled" -j1
EOF
    WAYS=(
        "Ctrl+C at a terminal|INT|fg|group|0 0.1 0.3 0.6 first"
        "Ctrl+C, the check a script's background job|INT|bg|group|armed first"
        "SIGTERM to the shell's process group|TERM|fg|group|0.2 first"
        "SIGHUP to the shell's process group|HUP|fg|group|0.4 first"
        "SIGTERM to the check alone|TERM|alone|check|0.1 first"
    )
    run_pids() { harm_pids; echo "$caller"; }
    # The check: the shell's child, or the shell itself, which runs it alone.
    check_pid() {
        local child=
        [ "$start" = alone ] || read -r child _ 2>/dev/null <"/proc/$caller/task/$caller/children"
        echo "${child:-$caller}"
    }
    first_started() { [ -e "$WORK/signalled/started.1" ] || ! alive "$caller"; }
    # How the process $1 takes the signal $2 (its number): ignored,
    # blocked, caught or default; gone where it has ended.
    handling() {
        local key value how=default
        [ -r "/proc/$1/status" ] || { echo gone; return; }
        while read -r key value; do
            case $key in SigIgn: | SigBlk: | SigCgt:) ;; *) continue ;; esac
            (((0x$value >> ($2 - 1)) & 1)) || continue
            case $key in
            SigIgn:) how=ignored ;;
            SigBlk:) [ $how = ignored ] || how=blocked ;;
            SigCgt:) [ $how != default ] || how=caught ;;
            esac
        done <"/proc/$1/status" 2>/dev/null
        echo "$how"
    }
    ignores_int() { [ "$(handling "$1" 2)" = ignored ]; }
    # The shell, as a terminal starts it: in its own process group (setsid
    # has run), bash (env has run, and set the signals), or the check it
    # runs alone.
    grouped() {
        local comm=
        proc_stat "$caller" || return 0
        read -r comm 2>/dev/null <"/proc/$caller/comm"
        [ "${STAT[2]}" = "$caller" ] && [ "$comm" = bash ]
    }
    # The background check, once it has taken SIGINT back.
    armed() { ! alive "$caller" || ! ignores_int "$(check_pid)"; }
    # The shell ended, and every process of the run.
    run_over() { ! alive "$caller" && [ -z "$(harm_pids)" ]; }
    for way in "${WAYS[@]}"; do
        IFS='|' read -r what signal start to moments <<<"$way"
        for moment in $moments; do
            rm -f "$WORK"/signalled/started.* "$WORK/went-on"
            # Started as a terminal starts a command: in a process group of
            # its own, every signal at its default, whatever this test
            # inherited (nohup's SIGHUP ignored, a SIGTERM or SIGINT
            # ignored), which the shell and the check would inherit.
            setsid env --default-signal ZELPHIA2_HARM_RUN="$$" bash "$WORK/caller.sh" "$start" \
                </dev/null >"$WORK/signalled.out" 2>&1 &
            caller=$!
            # (Watched without the checks' shells, which poll: where it never
            # gets there, the wait ends once the tests sleep.)
            await_progress not_checks grouped
            case $moment in
            first | armed)
                # A check that polls a run that never gets there uses fewer
                # than 50 ticks in 30 s; one at work, however loaded the
                # machine, far more.
                [ $moment = first ] && until=first_started || until=armed
                if ! PROGRESS_TICKS=50 await_progress run_pids $until; then
                    check "$what, $moment" "$moment" "not ($await_failure)"
                    { kill -KILL -- "-$caller"; wait "$caller"; } 2>/dev/null
                    continue
                fi ;;
            *) sleep "$moment" ;;
            esac
            checker=$(check_pid)
            made=$(remains "$checker")
            # How the shell and the check took the signal as it was sent:
            # why, where they went on.
            took="the shell had SIG$signal $(handling "$caller" "$(kill -l "$signal")"), the check $(
                handling "$checker" "$(kill -l "$signal")")"
            if [ "$to" = group ]; then kill -"$signal" -- "-$caller"; else kill -"$signal" "$checker"; fi
            # (The shell's word on the job that the signal ended, where it
            # comes during the wait, to no output.)
            if await_progress not_checks run_over 2>/dev/null; then
                wait "$caller"
                got=$?
            else
                got="still running ($await_failure; $took)"
                { kill -KILL -- "-$caller"; wait "$caller"; } 2>/dev/null
            fi
            started=$(find "$WORK/signalled" -name 'started.*' | wc -l)
            [ "$moment" = first ] && want_started=1 || want_started=$started
            left=$(still_there $made)
            # Raw lines of unshare, setpriv or the shell, which a user would
            # read as errors.
            raw=$(grep -cE '^(unshare|setpriv): |: line [0-9]+: ' "$WORK/signalled.out")
            check "$what, at $moment: the end, tests started, went on, processes, remains and raw lines left" \
                "$((128 + $(kill -l "$signal"))) $want_started no 0 none 0" \
                "$got $started $([ -e "$WORK/went-on" ] && echo yes || echo no) $(harm_pids | wc -l) ${left:-none} $raw"
            [ "$raw" = 0 ] || sed 's/^/    /' "$WORK/signalled.out"
        done
    done

    # SIGKILL of the check once its first test runs: its run ends, and its
    # keeper removes the run's file and group, named before (in a /run of
    # the case's own: no other run's look at dead runs removes them). The
    # case's line: what was named, what was left once the keeper ended or
    # removed it all, or why not.
    cat >"$WORK/killed_alone.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
$(declare -f remains still_there keeper_of)
rm -f "$WORK"/signalled/started.*
ZELPHIA2_HARM_RUN=$$ bash "$CLEAN" "$WORK/signalled" -j1 </dev/null >/dev/null 2>&1 &
check=\$!
until [ -e "$WORK/signalled/started.1" ] || ! alive "\$check"; do pause 0.1; done
made=\$(remains "\$check")
# Its group, removed at the test's end where the keeper failed to.
echo "\$made" | sed -n 's|^/sys/fs/cgroup/|group &|p' >>"$WORK/made"
keeper=\$(keeper_of "\$check")
echo "\$keeper" >"$WORK/case.watch"
{ kill -KILL "\$check"; wait "\$check"; } 2>/dev/null
while [ -n "\$(still_there \$made)" ] && alive "\$keeper"; do pause 0.1; done
left=\$(still_there \$made)
echo "\$(echo "\$made" | grep -c .) \${left:-none}" >"$WORK/killed_alone.result"
EOF
    await_case "$WORK/killed_alone.sh" "$WORK/killed_alone.out"
    case $status in
    still*) got=$status ;;
    *) got=$(cat "$WORK/killed_alone.result" 2>/dev/null || cat "$WORK/killed_alone.out") ;;
    esac
    check "SIGKILL: the run's file and control group, named before, then removed by its keeper" \
        "$([ -n "$CGROUP_ROOT" ] && echo 2 || echo 1) none" "$got"

    # SIGKILL of the check and of its keeper together, as a job's end kills
    # every process of it, at moments of the check's start and once its
    # first test runs (first): what they made stays, and the next run ends
    # it (in a /run of the case's own). Each moment's line: the run's files
    # and groups left by the kill; then what is left after the next run.
    fake_build "$WORK/quick" 'true'
    cat >"$WORK/killed_both.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
$(declare -f keeper_of)
groups=()
for moment in 0.1 0.2 0.3 first; do
    rm -f "$WORK"/signalled/started.*
    ZELPHIA2_HARM_RUN=$$ bash "$CLEAN" "$WORK/signalled" -j1 </dev/null >/dev/null 2>&1 &
    check=\$!
    if [ "\$moment" = first ]; then
        until [ -e "$WORK/signalled/started.1" ] || ! alive "\$check"; do pause 0.1; done
    else
        sleep "\$moment"
    fi
    for round in 1 2 3; do
        kill -KILL \$(keeper_of "\$check") \$(carrying ZELPHIA2_HARM_RUN=$$) 2>/dev/null
        pause 0.05
    done
    wait "\$check" 2>/dev/null
    files=0 made=0
    for file in "$CLAIMS"/run.*; do
        [ -e "\$file" ] || continue
        files=\$((files + 1))
        for group in \$(sed -n 's/^group //p' "\$file"); do
            [ -d "\$group" ] || continue
            made=\$((made + 1)) groups+=("\$group")
            echo "group \$group" >>"$WORK/made"
        done
    done
    echo "\$moment: \$files \$made"
done
# A dead run that claimed a user id: its check killed, the claim's holder
# ended with it. The next run ends the claim with the run.
(
    run_begin && ZELPHIA2_CLAIM_RUN=\$RUN_FILE claim_uids 1 "\$BASHPID \$(started \$BASHPID)" /dev/null >/dev/null || exit 1
    echo "\${UIDS[0]}" >"$WORK/dead.uid"
    exec sleep 1000
) &
dead=\$!
until [ -s "$WORK/dead.uid" ] || ! alive "\$dead"; do pause 0.1; done
{ kill -KILL "\$dead"; wait "\$dead"; } 2>/dev/null
uid=\$(cat "$WORK/dead.uid" 2>/dev/null)
[ -z "\$uid" ] || while claim_held "$CLAIMS/\$uid"; do pause 0.1; done
echo "dead claim: \${uid:-none}"
ZELPHIA2_HARM_RUN=$$ bash "$CLEAN" "$WORK/quick" </dev/null >"$WORK/quick.out" 2>&1
left=\$(ls -A "$CLAIMS" 2>/dev/null)
for group in "\${groups[@]}"; do [ ! -d "\$group" ] || left="\$left \$group"; done
echo "after: \${left:-none} \$(grep -c "left the machine as they found it" "$WORK/quick.out")"
EOF
    await_case "$WORK/killed_both.sh" "$WORK/killed_both.out"
    case $status in still*) echo "after: $status" >>"$WORK/killed_both.out" ;; esac
    check "SIGKILL of the check and its keeper once the first test runs: the run's file and group left" \
        "first: 1 $([ -n "$CGROUP_ROOT" ] && echo 1 || echo 0)" "$(grep '^first: ' "$WORK/killed_both.out")"
    check "a dead run's claim of a user id, its check killed" claimed \
        "$(grep -q '^dead claim: [0-9]' "$WORK/killed_both.out" && echo claimed || grep '^dead claim: ' "$WORK/killed_both.out")"
    check "SIGKILL of the check and its keeper at 0.1, 0.2, 0.3 s and once its first test runs, and a dead run's claim: nothing left after the next run, clean" \
        "after: none 1" "$(grep '^after: ' "$WORK/killed_both.out" | tail -n1)"
fi

# On a version 2 control group hierarchy, where this machine's is version 1
# (a version 2 machine runs every case above on it): its hierarchy mounted
# on /sys/fs/cgroup in a mount namespace of the case's own, with a /run of
# its own too, and the controller it offers, pids or another (each obeys
# the same rules). Without the controller, a group left is named; with it,
# offered by the root for the cases' time, a clean build passes in a
# namespace whose groups have the controller, a group and a process left
# are named, and no line but the check's and ctest's comes out. The test
# judges and removes there only its checks' groups, which their records
# name, and its harms': another run's group beside, with a process in it,
# stays as it is.
V2_ROOT=$(awk '$3 == "cgroup2" { print $2; exit }' /proc/self/mounts)
V2_CONTROLLER=
if [ $ROOT = yes ] && [ -n "$V2_ROOT" ] && [ "$CGROUP_ROOT" != /sys/fs/cgroup ]; then
    read -r -a offered <"$V2_ROOT/cgroup.controllers"
    [[ " ${offered[*]} " == *" pids "* ]] && V2_CONTROLLER=pids || V2_CONTROLLER=${offered[0]:-}
    [ -n "$V2_CONTROLLER" ] || echo "not checked: a version 2 hierarchy (its root offers no controller)"
elif [ $ROOT = yes ] && [ "$CGROUP_ROOT" != /sys/fs/cgroup ]; then
    echo "not checked: a version 2 hierarchy (none mounted here)"
fi
if [ -n "$V2_CONTROLLER" ]; then
    # The group a harm here makes: a name of this test's own, which a
    # check that ran without its namespace would leave at the root.
    V2_HARM=zelphia2-harm.$$
    # A fake build there, folder $WORK/$1, whose test harm1 prints the
    # groups that its run's record (ZELPHIA2_CLAIM_RUN) names, "record:
    # group PATH", into ctest's log, and whose tests harm2... run the bash
    # lines $2...
    v2_build() {
        local name=$1
        shift
        fake_build "$WORK/$name" 'sed -n "s/^group /record: &/p" "$ZELPHIA2_CLAIM_RUN"' "$@"
    }
    # Runs the check on the fake build $WORK/$1 there (its wait WAIT);
    # sets status, its output in $WORK/$1.out. The groups its record named
    # are added to V2_GROUPS, as the machine's root shows them, and to
    # made, so that this test's end removes them where they are left.
    V2_GROUPS=() v2_runs=0
    v2_check() {
        local group
        ZELPHIA2_CLEAN_WAIT_SECONDS=${WAIT:-20} ZELPHIA2_CGROUP_CONTROLLER=$V2_CONTROLLER \
            unshare --mount --propagation private bash -c 'mount -t tmpfs -o mode=755 tmpfs /run &&
                mount -t cgroup2 cgroup2 /sys/fs/cgroup && exec bash "$@"' v2 "$CLEAN" "$WORK/$1" \
            </dev/null >"$WORK/$1.out" 2>&1 {v2_lock}<&-
        status=$?
        v2_runs=$((v2_runs + 1))
        for group in $(sed -n 's|^record: group /sys/fs/cgroup/\([^/]*\)$|\1|p' \
            "$WORK/$1/Testing/Temporary/LastTest.log" 2>/dev/null); do
            V2_GROUPS+=("$V2_ROOT/$group")
            echo "group $V2_ROOT/$group" >>"$WORK/made"
        done
    }
    # The root's offer is the machine's: made, and taken back, by one run
    # of this test at a time (the lock of the hierarchy's root).
    exec {v2_lock}<"$V2_ROOT"
    if ! flock -w 600 "$v2_lock"; then
        check "version 2: the hierarchy's root, locked by this test alone" locked "still locked by another after 600 s"
    else
        # Another run of this test, started meanwhile, waits for the lock:
        # a look of its own at it finds it held.
        check "version 2: the hierarchy's root locked for this test's cases" held \
            "$( (exec {probe}<"$V2_ROOT" && flock -n "$probe" && echo "free to another") || echo held)"
        # Another run's group beside this test's checks (a check of another
        # test command, run in a version 2 view): a group of a check's name
        # at the root, a process in it, which this test must neither judge
        # nor remove. Its own stand-in, named in made before it is made and
        # its process carrying the test's token, ends with the test however.
        beside_group=$V2_ROOT/zelphia2-ctest-clean.beside-$$
        beside_mark=ZELPHIA2_BESIDE=$$.$(suffix) beside_pid=
        echo "group $beside_group" >>"$WORK/made"
        mkdir "$beside_group" && beside_pid=$(env "$beside_mark" sleep 1000 </dev/null >/dev/null 2>&1 & echo $!) &&
            echo "$beside_pid" >"$beside_group/cgroup.procs"
        v2_build v2_bare "mkdir /sys/fs/cgroup/$V2_HARM"
        v2_check v2_bare
        check_harm v2_bare "version 2, no controller: a control group left" "control group left: /sys/fs/cgroup/$V2_HARM"
        own_offer=
        read -r line <"$V2_ROOT/cgroup.subtree_control"
        found_offer=$line
        if [[ " $line " != *" $V2_CONTROLLER "* ]]; then
            echo "offered $V2_ROOT $V2_CONTROLLER" >>"$WORK/made"
            echo "+$V2_CONTROLLER" >"$V2_ROOT/cgroup.subtree_control" && own_offer=yes
        fi
        v2_build v2_clean "mkdir /sys/fs/cgroup/zelphia2-work || exit 1
ls /sys/fs/cgroup/zelphia2-work | grep -q '^$V2_CONTROLLER\\.'; given=\$?
rmdir /sys/fs/cgroup/zelphia2-work; exit \$given"
        v2_check v2_clean
        check_clean v2_clean "version 2, the $V2_CONTROLLER controller: no harm, the controller given to the tests' groups"
        check "version 2: in a namespace, no line but the check's and ctest's" "0 0" \
            "$(grep -c "no namespace" "$WORK/v2_clean.out") $(grep -cEi 'line [0-9]+:|error|unshare|setpriv|cgroup' "$WORK/v2_clean.out")"
        v2_build v2_group "mkdir /sys/fs/cgroup/$V2_HARM"
        v2_check v2_group
        check_harm v2_group "version 2, the $V2_CONTROLLER controller: a control group left" "control group left: /sys/fs/cgroup/$V2_HARM"
        # One made in the test's own group: the leaf that holds the run's
        # processes, which is judged too.
        v2_build v2_inner 'mkdir "/sys/fs/cgroup$(sed -n "s/^0:://p" /proc/self/cgroup)/'"$V2_HARM\""
        v2_check v2_inner
        check_harm v2_inner "version 2, the $V2_CONTROLLER controller: a control group left in the test's own" \
            "control group left: /sys/fs/cgroup/zelphia2-run/$V2_HARM"
        v2_build v2_process "$STANDIN"
        WAIT=2 v2_check v2_process
        end_processes "$STANDIN_MARK"
        check_harm v2_process "version 2, the $V2_CONTROLLER controller: a process left" "process left running: "
        # The checks' groups, which their records named, and the harms'
        # where a check ran without its namespace: none other.
        check "version 2: each check's group named by its record" "$v2_runs" "${#V2_GROUPS[@]}"
        left=$(still_there "${V2_GROUPS[@]}" "$V2_ROOT/$V2_HARM")
        check "version 2: no group of the checks' or their tests' left" none "${left:-none}"
        for group in $left; do remove_group "$group"; done
        check "version 2: another run's group beside, and its process, left as they were" "there running" \
            "$([ -d "$beside_group" ] && echo there || echo gone) $(alive "$beside_pid" && grep -qxF "$beside_pid" \
                "$beside_group/cgroup.procs" 2>/dev/null && echo running || echo ended)"
        end_processes "$beside_mark"
        remove_group "$beside_group"
        if [ -n "$own_offer" ] && echo "-$V2_CONTROLLER" >"$V2_ROOT/cgroup.subtree_control"; then
            grep -vxF "offered $V2_ROOT $V2_CONTROLLER" "$WORK/made" >"$WORK/made.new"
            mv "$WORK/made.new" "$WORK/made"
        fi
        # Taken back by this test, while it holds the lock: not left to its
        # end, after another run may have found it there.
        read -r line <"$V2_ROOT/cgroup.subtree_control"
        check "version 2: the root's offer as this test found it" "'$found_offer'" "'$line'"
    fi
    exec {v2_lock}<&-
fi

# As root, with --as nobody: a build below a folder closed to nobody is run;
# one that nobody cannot read is left out.
if [ $ROOT = yes ] && [ $NOBODY = yes ]; then
    # The closed folder: a tmpfs of mode 700 on /mnt, in a mount namespace
    # of the case's own, which holds the build.
    closed_case() {
        mount -t tmpfs -o mode=700 tmpfs /mnt && mkdir /mnt/in && mount --bind "$WORK/closed" /mnt/in || exit 2
        fake_build /mnt/in/build 'touch "$TMPDIR/left-behind"'
        bash "$CLEAN" --as nobody /mnt/in/build </dev/null >"$WORK/closed.out" 2>&1
    }
    if [ -d /mnt ]; then
        mkdir "$WORK/closed"
        WORK=$WORK CLEAN=$CLEAN unshare --mount --propagation private bash -c "$(declare -f fake_build closed_case)
            closed_case"
        status=$?
        check_harm closed "as nobody, below a folder closed to nobody: a file left in TMPDIR" "left in TMPDIR: "
    else
        echo "not checked: a build below a folder closed to nobody (no /mnt to mount it on)"
    fi
    fake_build "$WORK/unread" 'touch "$TMPDIR/ran"; sleep 1000'
    chmod 700 "$WORK/unread"
    OPTIONS="--as nobody" run_check unread
    check "as nobody, a build nobody cannot read: status 4, one line, no test run" "4 1 0" \
        "$status $(grep -c "no run as nobody: nobody cannot reach $WORK/unread" "$WORK/unread.out") $(
            grep -c 'Test *#' "$WORK/unread.out")"
fi

# An ordinary user's check: no namespace, TMPDIR and its carriers judged.
# Root runs it as nobody, from a copy of the scripts nobody can read.
if [ $NOBODY != no ]; then
    if [ $NOBODY = yes ]; then
        AS=$(id -u nobody)
        mkdir -p "$WORK/copy/scripts" "$WORK/copy/tests/common"
        cp "$CLEAN" "$WORK/copy/scripts/"
        cp "$HARNESS_DIR/keeper.sh" "$HARNESS_DIR/claims.sh" "$WORK/copy/tests/common/"
        chmod -R a+rX "$WORK/copy"
        CHECK=$WORK/copy/scripts/ctest-clean.sh
    fi
    fake_build "$WORK/user_tmpdir" 'touch "$TMPDIR/left-behind"'
    run_check user_tmpdir
    check_harm user_tmpdir "no namespace: a file left in TMPDIR" "left in TMPDIR: "
    fake_build "$WORK/user_process" 'setsid sleep 1000 </dev/null >/dev/null 2>&1 &'
    WAIT=2 run_check user_process
    check_harm user_process "no namespace: a process left that carries TMPDIR" "process left running: "
    fake_build "$WORK/user_clean" 'touch "$TMPDIR/work"; sleep 1; rm "$TMPDIR/work"'
    run_check user_clean
    check_clean user_clean "no namespace, no harm"
    check "no namespace: said in one line" 1 "$(grep -c "no namespace of the run's own" "$WORK/user_clean.out")"
fi

exit $failed
