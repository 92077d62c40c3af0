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
#   group    a control group left at the top of the pids hierarchy the test
#            sees (the run's own group);
#   claim    a claim of a user id left, with no process of that id, beside a
#            second run of the check (which must neither judge nor remove it);
#   mode     a mode changed above TMPDIR;
#   process  a process left running, started with setsid and env -i (the
#            check's wait 2 s).
# A control group removed (remove_group) with a process still in it: the
# process is killed, the group removed.
# A run that claimed no user id ends while another holds the lock of the
# folder of claims (in a /run of the case's own).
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
# its control group or its file in the folder of claims. A SIGKILL of the
# check ends its run too, and its keeper removes them.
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
pids_hierarchy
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

# What the run of the check whose processes carry ZELPHIA2_HARM_RUN=$1 has
# made so far outside its namespace: its file in the folder of claims (an
# open file of the check, $2) and its control group (that of its processes,
# but this test's own), one a line.
remains() {
    local pid line own fd
    own=$(sed -n 's/^[0-9]*:pids://p; s/^0:://p' /proc/self/cgroup | head -1)
    for fd in /proc/"$2"/fd/*; do
        line=$(readlink "$fd" 2>/dev/null) && [[ $line == "$CLAIMS"/run.* ]] && echo "$line"
    done
    [ -n "$PIDS_ROOT" ] || return 0
    for pid in $(carrying "ZELPHIA2_HARM_RUN=$1"); do
        line=$(sed -n 's/^[0-9]*:pids://p; s/^0:://p' "/proc/$pid/cgroup" 2>/dev/null | head -1)
        [ -n "$line" ] && [ "$line" != "$own" ] && echo "$PIDS_ROOT${line%%/zelphia2-run}"
    done | sort -u
}
# Those of the paths $@ still there, one a line.
still_there() { local path; for path; do [ -e "$path" ] && echo "$path"; done; }

if [ $ROOT = yes ]; then
    HARMS=(
        "tmp|a folder left in /tmp, empty at the start|mkdir /tmp/harm-$(suffix)|left: /tmp/harm-"
        "shm|a file left in /dev/shm|touch /dev/shm/harm|left: /dev/shm/harm"
        "tmpdir|a file left in TMPDIR|touch \"\$TMPDIR/left-behind\"|left in TMPDIR: "
        "build|a folder left in the build folder|mkdir left-behind|left in the build folder: $WORK/build/left-behind"
        "mode|a mode changed above TMPDIR|chmod 700 \"\${TMPDIR%/*}\"|changed: after:  700 "
        "process|a process left running, started with setsid and env -i|setsid env -i /bin/sleep 1000 </dev/null >/dev/null 2>&1 &|process left running: "
    )
    if [ -n "$PIDS_ROOT" ]; then
        HARMS+=("group|a control group left at the top of the pids hierarchy|mkdir $PIDS_ROOT/zelphia2-harm|control group left: $PIDS_ROOT/zelphia2-harm")
    else
        echo "not checked: a control group left (no pids hierarchy here)"
    fi
    for harm in "${HARMS[@]}"; do
        IFS='|' read -r name what lines want <<<"$harm"
        fake_build "$WORK/$name" "$lines"
        WAIT=2 run_check "$name"
        check_harm "$name" "$what" "$want"
    done
    check "what a test left in the build folder is removed once named" gone \
        "$([ -e "$WORK/build/left-behind" ] && echo there || echo gone)"

    # The removal of a group that still holds a process (the check's and
    # the keeper's): the process is killed, the group removed.
    if [ -n "$PIDS_ROOT" ]; then
        held=$PIDS_ROOT/zelphia2-ctest_clean-$$
        mkdir "$held" && echo "group $held" >>"$WORK/made"
        # Not a job of this shell's, which would tell of its death.
        sleeper=$(sleep 1000 </dev/null >/dev/null 2>&1 & echo $!)
        echo "$sleeper" >"$held/cgroup.procs"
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
touch "$TMPDIR/work"; [ -z "'"$PIDS_ROOT"'" ] || mkdir "'"$PIDS_ROOT"'/zelphia2-work"
sleep 2; rm "$TMPDIR/work"; [ -z "'"$PIDS_ROOT"'" ] || rmdir "'"$PIDS_ROOT"'/zelphia2-work"'
    fake_build "$WORK/clean" "$clean"
    fake_build "$WORK/beside" "$clean"
    fake_build "$WORK/claim" "source '$HARNESS_DIR/keeper.sh'; claim_uids 1 \"\$\$ \$(started \$\$)\" /dev/null"
    run_check beside &
    beside=$!
    run_check claim
    claim_status=$status
    run_check clean
    clean_status=$status
    wait "$beside"
    beside_status=$(grep -c "left the machine as they found it" "$WORK/beside.out")
    : >"$WORK/writer.stop"
    kill "$stranger"
    wait "$writing" "$stranger"
    status=$clean_status
    check_clean clean "no harm, a process ending 5 s later, beside a writer, a user id's process and a second run"
    status=$claim_status
    check_harm claim "a claim of a user id left, no process of its id, beside a second run" "claim left: $CLAIMS/"
    check "the second run beside: clean" 1 "$beside_status"

    # Paths taken as they are: [, *, ?, a space and quotes, and a symbolic
    # link on the way.
    mkdir "$WORK/odd [x]*? 'q\""
    ln -s "odd [x]*? 'q\"" "$WORK/link"
    fake_build "$WORK/link/build" "$clean"
    run_check "link/build"
    [ "$status" = 0 ] && [ -s "$WORK/link/build.out" ] || sed 's/^/    /' "$WORK/link/build/Testing/Temporary/LastTest.log"
    check_clean "link/build" "no harm, in a path with [, *, ?, a space and quotes, through a symbolic link"

    # A run that claimed no user id ends without the lock of the folder of
    # claims, which another run may hold for as long as it claims: the
    # check of a quick test ends while the case holds that lock, in a /run
    # of the case's own (the machine's folder of claims is left alone). A
    # check that waits for the lock uses no processor, and fails the wait.
    fake_build "$WORK/unlocked" 'true'
    lock_case() {
        mount -t tmpfs -o mode=755 tmpfs /run && mkdir /run/zelphia2-test-uids &&
            exec {held}</run/zelphia2-test-uids && flock "$held" || exit 2
        bash "$CLEAN" "$WORK/unlocked" </dev/null >"$WORK/unlocked.out" 2>&1 {held}<&-
    }
    WORK=$WORK CLEAN=$CLEAN ZELPHIA2_HARM_RUN=$$ unshare --mount --propagation private bash -c "$(declare -f lock_case)
        lock_case" &
    locked=$!
    locked_pids() { carrying "ZELPHIA2_HARM_RUN=$$"; }
    locked_over() { ! alive "$locked"; }
    if await_progress locked_pids locked_over; then
        wait "$locked"
        status=$?
    else
        status="still running ($await_failure)"
        kill -KILL $(locked_pids) "$locked" 2>/dev/null
        wait "$locked" 2>/dev/null
    fi
    check_clean unlocked "no user id claimed, while another holds the lock of the folder of claims"

    # Signals, at the check's first moments and once its first test runs,
    # to the check started by a shell that runs another after it (as
    # scripts/test.sh does), or to the check alone. Each way: the signal,
    # how the check is started (by the shell as a command, fg, or as a
    # background job, bg, or alone), where the signal goes (the shell's
    # process group, or the check), its moments.
    three=()
    for n in 1 2 3; do
        three+=("touch started.$n; [ -z '$PIDS_ROOT' ] || mkdir -p '$PIDS_ROOT'/zelphia2-\$\$; sleep 1000")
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
    run_pids() { carrying "ZELPHIA2_HARM_RUN=$$"; echo "$caller"; }
    # The check: the shell's child, or the shell itself, which runs it alone.
    check_pid() {
        local child=
        [ "$start" = alone ] || read -r child _ 2>/dev/null <"/proc/$caller/task/$caller/children"
        echo "${child:-$caller}"
    }
    first_started() { [ -e "$WORK/signalled/started.1" ] || ! alive "$caller"; }
    # The shell, in its own process group (setsid has run).
    grouped() {
        local stat fields
        read -r stat 2>/dev/null <"/proc/$caller/stat" || return 0
        read -r -a fields <<<"${stat##*) }"
        [ "${fields[2]}" = "$caller" ]
    }
    # The background check, once it has taken SIGINT back.
    armed() {
        local key value
        while read -r key value; do
            [ "$key" = SigIgn: ] && ((((0x$value >> 1) & 1) == 0)) && return 0
        done <"/proc/$(check_pid)/status"
        ! alive "$caller"
    }
    # The shell ended, and every process of the run.
    run_over() { ! alive "$caller" && [ -z "$(carrying "ZELPHIA2_HARM_RUN=$$")" ]; }
    # What the check's stop waits on: the run's processes but the check's
    # own, whose end follows theirs at once: a check that goes on once they
    # have ended (polling a process that has ended, say) waits on nothing,
    # and the wait stalls however little processor its polls use.
    stop_pids() {
        local pid
        for pid in $(run_pids); do [ "$pid" = "$checker" ] || echo "$pid"; done
    }
    for way in "${WAYS[@]}"; do
        IFS='|' read -r what signal start to moments <<<"$way"
        for moment in $moments; do
            rm -f "$WORK"/signalled/started.* "$WORK/went-on"
            # Started as a terminal starts a command: in a process group of
            # its own, SIGINT not ignored.
            setsid env --default-signal=INT ZELPHIA2_HARM_RUN="$$" bash "$WORK/caller.sh" "$start" \
                </dev/null >"$WORK/signalled.out" 2>&1 &
            caller=$!
            await_progress run_pids grouped
            case $moment in
            first | armed)
                [ $moment = first ] && until=first_started || until=armed
                if ! await_progress run_pids $until; then
                    check "$what, $moment" "$moment" "not ($await_failure)"
                    kill -KILL -- "-$caller"
                    wait "$caller"
                    continue
                fi ;;
            *) sleep "$moment" ;;
            esac
            checker=$(check_pid)
            made=$(remains "$$" "$checker")
            if [ "$to" = group ]; then kill -"$signal" -- "-$caller"; else kill -"$signal" "$checker"; fi
            if await_progress stop_pids run_over; then
                wait "$caller"
                got=$?
            else
                got="still running ($await_failure)"
                kill -KILL -- "-$caller"
                wait "$caller"
            fi
            started=$(find "$WORK/signalled" -name 'started.*' | wc -l)
            [ "$moment" = first ] && want_started=1 || want_started=$started
            left=$(still_there $made)
            check "$what, at $moment: the end, tests started, went on, processes and remains left" \
                "$((128 + $(kill -l "$signal"))) $want_started no 0 none" \
                "$got $started $([ -e "$WORK/went-on" ] && echo yes || echo no) $(carrying "ZELPHIA2_HARM_RUN=$$" | wc -l) ${left:-none}"
        done
    done

    # SIGKILL of the check: its run ends; its keeper removes its remains.
    rm -f "$WORK"/signalled/started.*
    env ZELPHIA2_HARM_RUN="$$" bash "$CLEAN" "$WORK/signalled" -j1 </dev/null >"$WORK/killed.out" 2>&1 &
    caller=$!
    if await_progress run_pids first_started; then
        made=$(remains "$$" "$caller")
        kill -KILL "$caller"
        wait "$caller" 2>/dev/null
        run_gone() { [ -z "$(carrying "ZELPHIA2_HARM_RUN=$$")" ]; }
        await_progress run_pids run_gone || check "SIGKILL: the run's processes end" ended "running ($await_failure)"
        # The run's keeper: the processes that name the run's file, but the
        # look's own (ended once it is done).
        run_file=$(echo "$made" | grep -F "$CLAIMS/run.")
        keeper_of() {
            local pid
            [ -n "$run_file" ] || return 0
            for pid in $(grep -lsaF -- "$run_file" /proc/[0-9]*/cmdline | cut -d/ -f3); do
                alive "$pid" && echo "$pid"
            done
        }
        removed() { [ -z "$(still_there $made)" ]; }
        await_progress keeper_of removed
        left=$(still_there $made)
        check "SIGKILL: the run's file and control group, named before, then removed by its keeper" \
            "$([ -n "$PIDS_ROOT" ] && echo 2 || echo 1) none" "$(echo "$made" | grep -c .) ${left:-none}"
    else
        check "SIGKILL, once the first test runs" "the first test started" "not ($await_failure)"
    fi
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
