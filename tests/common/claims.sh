# User ids for a test's programs to run as, and the runs of the tests that
# claim them (sourced, with bash, by keeper.sh, which every user sources).
#
# An id is taken from a range that accounts do not use (CLAIM_FIRST and the
# CLAIM_COUNT after it: 60100 to 60599), where it has no account and no
# process runs as it, and claimed by a folder $CLAIMS/UID, whose file
# "owner" names the test (process id and start) and the run that made the
# claim (its file $CLAIMS/run.N, or "-" for a test run by itself), and
# whose file "xvfb" may name the X server of the test's lane that runs as
# that id. The folder of claims is in /run, shared by every run of the
# tests, each in a process namespace of its own or not
# (scripts/ctest-clean.sh): so what makes a claim held, a run alive and an
# id free is told by the kernel, not by process ids, which another
# namespace does not see:
#   - a claim is held while its lock is: a holder process takes it, and ends
#     with the test (or with its keeper's end of the test's processes);
#   - a run lives while the lock of its file is held (by its check, for the
#     run's life); its file lists the ids its tests claimed, so that the run
#     judges and removes its own claims and no other's (run_claims, run_end);
#   - an id is free where no process of any namespace runs as it (busy).
# A test ends its claims, and its keeper does where it was killed
# (harness.sh: "claim" lines of $WORK/made); a run ends what is left of its
# own, its keeper does where the run was killed (keeper.sh --run), and the
# next run does where both were (run_begin), from the namespaces the run's
# file names (where its paths mean what they meant to the run), or from
# another mount namespace of its control group namespace where no process
# sees its folders in /tmp any more, or once the process namespace it names
# has ended (run_ours). A claim whose test and run have
# both ended without removing it is taken over by the next test that wants
# its id: the processes left running as that id in this namespace and its X
# server are ended (claims_test.sh pins this take-over). Two tests side by
# side never take the same id: an id is claimed, and a claim taken over,
# under the lock of the folder of claims (flock, which the system lets go
# when its holder ends, however), held for a moment only; the last claim or
# run out removes the folder of claims, under that lock too.
CLAIMS=/run/zelphia2-test-uids
CLAIM_FIRST=60100
CLAIM_COUNT=500

# The processes of user id $1 in this namespace.
processes_of() { find /proc -mindepth 1 -maxdepth 1 -regex '/proc/[0-9]+' -uid "$1" -printf '%f\n' 2>/dev/null; }

# Whether a process of user id $1 runs, in any namespace: a process running
# as the id under a limit of two tasks of that id (RLIMIT_NPROC, which counts
# the id's tasks in every namespace) cannot start a second one where another
# runs. timeout's one fork is that start: refused, it fails at once (status
# 125), where a shell would retry.
busy() {
    ! setpriv --reuid="$1" --regid="$1" --clear-groups prlimit --nproc=2 timeout 60 true >/dev/null 2>&1
}

# Whether the claim folder $1 is held by a test that runs. The look takes a
# shared lock, for a moment, where the holder takes its lock whole: two
# looks at once do not take each other for the holder.
claim_held() { (exec {lock}<"$1" && ! flock -n -s "$lock") 2>/dev/null; }

# Whether the run that made the claim folder $1 has ended: its file gone, or
# its lock free; a claim made outside a run ("-") has its test for maker.
maker_gone() {
    local pid start run
    read -r pid start run 2>/dev/null <"$1/owner" || return 0
    case $run in '' | -) return 0 ;; esac
    [ ! -e "$run" ] || (exec {lock}<"$run" && flock -n -s "$lock") 2>/dev/null
}

# Whether the claim folder $1 may be taken over: its test and its run ended.
claim_stale() { ! claim_held "$1" && maker_gone "$1"; }

# Ends what the dead owner of the claim of user id $1 left running: the
# processes of that id, and its lane's X server (named by id and start).
end_orphans() {
    local uid=$1 pid start try
    if read -r pid start 2>/dev/null <"$CLAIMS/$uid/xvfb" && [ "$(started "$pid")" = "$start" ] &&
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
        kill -9 "$pid" 2>/dev/null
    fi
    rm -f -- "$CLAIMS/$uid/xvfb"
    for pid in $(processes_of "$uid"); do kill -9 "$pid" 2>/dev/null; done
    for ((try = 0; try < 50; try++)); do busy "$uid" || break; sleep 0.1; done
}

# Takes the lock of the folder of claims (made where missing) on a new
# descriptor, claims_lock: the folder's, still in place once locked. The
# folder is removed only under its lock, by the last claim or run out
# (unlock_claims, tidy_claims): one that goes before it is opened, or while
# its lock is awaited, is made and locked anew, for as long as it can be
# made. Any other failure (no descriptor left, no right to read it, its
# lock refused) fails at once, CLAIMS_FAILURE saying which. Every holder
# keeps the lock for a moment only. The lock is awaited in a child (it
# locks the descriptor this shell shares), so that a signal's trap runs
# meanwhile.
lock_claims() {
    local probe
    while :; do
        CLAIMS_FAILURE="the folder of claims $CLAIMS could not be made"
        [ -d "$CLAIMS" ] || mkdir -p "$CLAIMS" 2>/dev/null || [ -d "$CLAIMS" ] || return 1
        if ! { exec {claims_lock}<"$CLAIMS"; } 2>/dev/null; then
            # Gone meanwhile where a descriptor can be had and it is gone or
            # can be read.
            CLAIMS_FAILURE="the folder of claims $CLAIMS could not be opened: no file descriptor left"
            { exec {probe}</; } 2>/dev/null || return 1
            exec {probe}<&-
            CLAIMS_FAILURE="the folder of claims $CLAIMS could not be opened: no right to read it"
            [ ! -e "$CLAIMS" ] || [ -r "$CLAIMS" ] || return 1
            continue
        fi
        CLAIMS_FAILURE="the folder of claims $CLAIMS could not be locked"
        flock "$claims_lock" &
        wait $! || { exec {claims_lock}<&-; return 1; }
        [ "/proc/$BASHPID/fd/$claims_lock" -ef "$CLAIMS" ] && return 0
        exec {claims_lock}<&-
    done
}
# Lets the lock go, the folder of claims removed where it is empty.
unlock_claims() {
    rmdir -- "$CLAIMS" 2>/dev/null
    exec {claims_lock}<&-
}
# Removes the folder of claims where it is empty, under its lock, without
# waiting for it: where it holds an entry, the entry's end removes it; where
# another holds the lock, that one removes the folder as it lets the lock
# go (unlock_claims), or is the end of another run, which lets it go at
# once (tried again for 2 s at most).
tidy_claims() {
    local fd try
    for ((try = 0; try < 20; try++)); do
        ! compgen -G "$CLAIMS/*" >/dev/null && { exec {fd}<"$CLAIMS"; } 2>/dev/null || return 0
        if flock -n "$fd"; then
            [ "/proc/$BASHPID/fd/$fd" -ef "$CLAIMS" ] && rmdir -- "$CLAIMS" 2>/dev/null
            exec {fd}<&-
            return 0
        fi
        exec {fd}<&-
        pause 0.1
    done
}

# Removes, under the lock of the folder of claims, each claim of the user ids
# $3... whose owner is still the test $2 ("PID START"; "any": whoever) where
# $1 is "test", or whose run is still the run file $2 where $1 is "run".
drop_claims() {
    local by=$1 owner=$2 uid pid start run
    shift 2
    [ $# -gt 0 ] && [ -d "$CLAIMS" ] && lock_claims || return 0
    for uid; do
        [ -d "$CLAIMS/$uid" ] || continue
        read -r pid start run 2>/dev/null <"$CLAIMS/$uid/owner"
        if [ "$by $owner" = "test any" ] || [ "$by $owner" = "test $pid $start" ] || [ "$by $owner" = "run $run" ]; then
            rm -rf -- "${CLAIMS:?}/$uid"
        fi
    done
    unlock_claims
}

# Makes the claim folder $CLAIMS/$1 the test's whose owner is $2, in the run
# $3 (or "-"), under the lock of the folder of claims; named in the file $4
# and in the run's file; its lock held on a descriptor added to holds.
own_claim() {
    local uid=$1 owner=$2 run=$3 made=$4 hold
    # Its lock, once the looks of others (claim_held) have let it go.
    echo "$owner $run" >"$CLAIMS/$uid/owner" && exec {hold}<"$CLAIMS/$uid" && flock -w 60 "$hold" || return 1
    holds+=("$hold")
    UIDS+=("$uid")
    echo "claim $CLAIMS/$uid $owner" >>"$made"
    [ "$run" = - ] || echo "$uid" >>"$run"
}

# Claims $1 user ids for the test whose owner is $2 ("PID START"), in the
# run that ZELPHIA2_CLAIM_RUN names (its file; none for a test run by
# itself), and names each in the file $3 (harness.sh's "made": "claim PATH
# PID START"); sets UIDS. An id is looked at without the lock of the folder
# of claims, which is held only to claim an id or take one over (each in a
# moment, the look at the id again first), so that tests side by side do
# not wait on each other's looks; the processes a claim taken over left are
# ended after. Fails, with the reason on its standard output, where there
# are not as many free.
claim_uids() {
    local want=$1 owner=$2 made=$3 run=${ZELPHIA2_CLAIM_RUN:--} uid tries=0 holds=() taken=()
    uid=$((CLAIM_FIRST + RANDOM % CLAIM_COUNT))
    UIDS=()
    while [ ${#UIDS[@]} -lt "$want" ]; do
        tries=$((tries + 1))
        if [ $tries -gt "$CLAIM_COUNT" ]; then
            release_claims "${holds[@]}"
            echo "no free user id between $CLAIM_FIRST and $((CLAIM_FIRST + CLAIM_COUNT - 1)) (claims in $CLAIMS)"
            return 1
        fi
        if [ -d "$CLAIMS/$uid" ]; then
            if claim_stale "$CLAIMS/$uid" && lock_claims; then
                [ -d "$CLAIMS/$uid" ] && claim_stale "$CLAIMS/$uid" && own_claim "$uid" "$owner" "$run" "$made" &&
                    taken+=("$uid")
                unlock_claims
            fi
        elif ! getent passwd "$uid" >/dev/null && ! busy "$uid"; then
            lock_claims || { echo "$CLAIMS_FAILURE"; return 1; }
            mkdir "$CLAIMS/$uid" 2>/dev/null && own_claim "$uid" "$owner" "$run" "$made"
            unlock_claims
        fi
        uid=$((CLAIM_FIRST + (uid - CLAIM_FIRST + 1) % CLAIM_COUNT))
    done
    for uid in "${taken[@]}"; do end_orphans "$uid"; done
    # The holder: the claims' locks, its own alone, until the owner's end.
    (
        exec </dev/null >/dev/null 2>&1
        exec tail -s 0.5 --pid="${owner%% *}" -f /dev/null
    ) &
    release_claims "${holds[@]}"
}

# Closes the descriptors $@.
release_claims() {
    local fd
    for fd; do exec {fd}<&-; done
}

# Sets NAMESPACES to the namespaces whose view this shell's paths are of,
# mount and control group, and its process namespace, with the start of the
# first process of the process namespace its /proc shows: "mnt:[N]
# cgroup:[N] pid:[N] START". The system gives the number of a namespace
# that has ended to a new one: the start tells them apart.
namespaces() {
    local ns start=
    ns=$(readlink /proc/self/ns/mnt /proc/self/ns/cgroup /proc/self/ns/pid)
    ! proc_stat 1 || start=${STAT[19]}
    NAMESPACES="${ns//$'\n'/ } $start"
}
# Whether the process namespace $1 ("pid:[N]") whose first process started
# at $2 lives: that process, which the namespace ends with, is one that this
# shell sees. The system gives the number of a namespace that has ended to
# the next one made (tests side by side make them all the time): the start
# tells them apart.
pid_space_shown() {
    local link pid
    for link in $(find /proc -mindepth 3 -maxdepth 3 -path '/proc/[0-9]*/ns/pid' -lname "pid:?${1//[!0-9]/}?" \
        2>/dev/null); do
        pid=${link#/proc/}
        proc_stat "${pid%%/*}" && [ "${STAT[19]}" = "$2" ] && return 0
    done
    return 1
}
# Sets SPACE to the namespaces that the run's file $1 names as its own;
# empty where it names none.
run_space() {
    local line
    SPACE=
    while read -r line; do
        case $line in "space "*) SPACE=${line#space } ;; esac
    done 2>/dev/null <"$1"
}
# Whether this shell may end the run whose file is $1, which names the
# namespaces SPACE (run_space): where it names none; or where it names this
# shell's control group namespace, and either this shell's view of
# processes (which shows every process that could see its paths) or a
# process namespace that no process this shell sees is in any more (a
# sandbox's that has ended), and no folder; and each of its groups is in a
# control group hierarchy that this shell sees, and each of its folders in
# /tmp is seen by this shell, or it names this shell's mount namespace, or
# else no process sees the folder any more: ENDED is then set (it went with
# the mount namespace of a check run in one of its own, a CI job's, that
# has ended; which namespace has its number says nothing: the system gives
# it to a new one). A view that does not hold that process namespace (a
# sibling sandbox's) sees none of its processes either, and may end such a
# run while its namespace lives: that is sound for a run that made a
# namespace of its own, whose processes ended with its check, not for one
# that named a folder in /tmp, whose tests ran beside it: that one is left.
run_ours() {
    local line path space cgroup pid start view=same
    ENDED=
    run_space "$1"
    [ -n "$SPACE" ] || return 0
    namespaces
    if [ "${SPACE#* }" != "${NAMESPACES#* }" ]; then
        read -r _ cgroup pid start _ <<<"$SPACE"
        read -r _ space _ <<<"$NAMESPACES"
        [ "$cgroup" = "$space" ] && [[ $pid =~ ^pid:\[[0-9]+\]$ ]] && [[ $start =~ ^[0-9]+$ ]] &&
            ! pid_space_shown "$pid" "$start" || return 1
        view=ended
    fi
    while read -r line; do
        path=${line#* }
        case $line in
        "group "*) [ -f "${path%/*}/cgroup.procs" ] || return 1 ;;
        "folder "*)
            [ $view = same ] || return 1
            [ -e "$path" ] || [ "$SPACE" = "$NAMESPACES" ] && continue
            ! compgen -G "/proc/[0-9]*/root$path" >/dev/null || return 1
            ENDED=yes ;;
        esac
    done 2>/dev/null <"$1"
}

# Begins a run of the tests: its file in the folder of claims, RUN_FILE
# ($CLAIMS/run.N, made anew), whose lock it holds on the descriptor run_lock
# for its life. The file is made and locked under the lock of the folder of
# claims, under which the runs that have ended without ending what they made
# (their check and its keeper killed) are looked for: their files' locks
# are free. Those this run may end (run_ours) are then ended (run_end), each
# under its file's lock, and said, one line each; the others are left to a
# run of theirs (or to the end of the run that made their namespaces).
# The file's first line names the namespaces its paths are valid in
# ("space MNT CGROUP PID START", namespaces); the run's tests name the file in their claims
# (ZELPHIA2_CLAIM_RUN) and list there the ids they claimed; the run names
# there, before it makes them, its control group ("group PATH"), its
# folder in /tmp ("folder PATH") and the namespaces it makes ("inside MNT
# CGROUP"), which the tests' runs of the check may name as theirs.
run_begin() {
    local _ file fd dead=() made=
    lock_claims || return 1
    for file in "$CLAIMS"/run.*; do
        [ -f "$file" ] && { exec {fd}<"$file"; } 2>/dev/null || continue
        if flock -n "$fd" && run_ours "$file"; then
            dead+=("$fd:$file")
        else
            exec {fd}<&-
        fi
    done
    namespaces
    for _ in 1 2 3 4 5 6 7 8; do
        RUN_FILE=$CLAIMS/run.$SRANDOM
        # Made only where no file has the name (noclobber).
        set -C
        { echo "space $NAMESPACES" >"$RUN_FILE"; } 2>/dev/null && made=yes
        set +C
        [ -z "$made" ] || break
    done
    if [ -z "$made" ] || ! exec {run_lock}<"$RUN_FILE" || ! flock -n "$run_lock"; then
        [ -z "$made" ] || rm -f -- "$RUN_FILE"
        RUN_FILE= made= CLAIMS_FAILURE="no file of the run's could be made in $CLAIMS"
    fi
    unlock_claims
    for file in "${dead[@]}"; do
        run_end "${file#*:}" dead
        fd=${file%%:*}
        exec {fd}<&-
    done
    [ -n "$made" ]
}

# Sets CLAIMED to the claims of the run whose file is $1 that are still its
# own.
own_claims() {
    local uid pid start run
    local -A seen=()
    CLAIMED=()
    [ -f "$1" ] || return 0
    while read -r uid; do
        [[ $uid =~ ^[0-9]+$ ]] && [ -z "${seen[$uid]:-}" ] && seen[$uid]=1 || continue
        read -r pid start run 2>/dev/null <"$CLAIMS/$uid/owner" && [ "$run" = "$1" ] && CLAIMED+=("$uid")
    done <"$1"
}
# Those, one id a line.
run_claims() {
    own_claims "$1"
    [ ${#CLAIMED[@]} -eq 0 ] || printf '%s\n' "${CLAIMED[@]}"
}

# How long the end of a run tries to remove its control group.
RUN_GROUP_SECONDS=60

# Ends the run whose file is $1, its lock held (by the caller, or by
# nothing, the run having ended), "dead" ($2) where it is another run's:
# its control group removed with what is still in it, the processes of its
# folder in /tmp ended and the folder removed (keeper.sh: remove_group,
# run_folder_end); then the runs of the checks that its tests ran in its
# namespaces, which have ended with those (their groups were in its group,
# their folders in its /tmp): their claims and files; then the claims
# still its own, its file, and the folder of claims where it is empty
# (tidy_claims: a run that claimed none ends without waiting for the lock
# of the folder of claims, which another run may hold meanwhile).
# A file is removed only once what it names is gone: its paths are seen as
# they are only from the namespaces it names, and from another it is left
# to a run there (status 1, nothing said), but from one of the same
# control group namespace where no other process sees its folders in /tmp
# that this shell does not see (run_ours: they went with the mount
# namespace, and are dropped from it); a group that could not be removed
# stays named in it, for the next run to try again, and is said. A dead
# run's end says in one line what it removed and dropped.
run_end() {
    local file=$1 dead=${2:-} line space path kept=() inner=() removed=() failed=() dropped=()
    [ -f "$file" ] || return 0
    run_ours "$file" || return 1
    space=$SPACE
    while read -r line; do
        path=${line#* }
        case $line in
        "group "*)
            if [ ! -d "$path" ]; then :
            elif remove_group "$path" "$RUN_GROUP_SECONDS"; then removed+=("control group $path")
            else kept+=("$line") failed+=("control group $path (still there after $RUN_GROUP_SECONDS s)")
            fi ;;
        "folder "*)
            if [ ! -e "$path" ]; then [ -z "$ENDED" ] || dropped+=("folder $path")
            elif run_folder_end "$path"; then removed+=("folder $path")
            else kept+=("$line") failed+=("folder $path")
            fi ;;
        "inside "*) inner+=("$line") ;;
        esac
    done <"$file"
    # The runs of its namespaces, once its group is gone: the namespaces
    # then hold no process.
    for line in "${inner[@]}"; do
        [ ${#kept[@]} -eq 0 ] && inner_runs_end "$file" "${line#inside }" || kept+=("$line")
    done
    own_claims "$file"
    drop_claims run "$file" "${CLAIMED[@]}"
    [ ${#CLAIMED[@]} -eq 0 ] || removed+=("claims of user ids ${CLAIMED[*]}")
    if [ ${#kept[@]} -gt 0 ]; then
        printf '%s\n' ${space:+"space $space"} "${kept[@]}" >"$file"
    else
        rm -f -- "$file"
        tidy_claims
        removed+=("its file")
    fi
    [ -n "$dead" ] && [ ${#removed[@]} -gt 0 ] && line=" removed $(join_list "${removed[@]}")" || line=
    [ ${#dropped[@]} -eq 0 ] || line+="${line:+;} dropped from its file, seen by no process any more: $(join_list "${dropped[@]}")"
    [ ${#failed[@]} -eq 0 ] || line+="${line:+;} could not remove $(join_list "${failed[@]}"), named in its file for the next run"
    [ -z "$line" ] || echo "ctest-clean: ${dead:+dead }run $file:$line"
    [ ${#kept[@]} -eq 0 ]
}
# "$1, $2, ..."
join_list() {
    local list=$1 item
    shift
    for item; do list+=", $item"; done
    echo "$list"
}

# Ends the runs whose file names the namespaces $2 as theirs ("space"),
# all of whose processes have ended with them, but the file $1: their
# claims and their files, each once its lock is let go (by a process that
# ends); removed adds each. Fails where one is still locked after 10 s.
inner_runs_end() {
    local file fd status=0
    for file in "$CLAIMS"/run.*; do
        [ "$file" != "$1" ] && [ -f "$file" ] || continue
        run_space "$file"
        [ "$SPACE" = "$2" ] && { exec {fd}<"$file"; } 2>/dev/null || continue
        if flock -w 10 "$fd"; then
            own_claims "$file"
            drop_claims run "$file" "${CLAIMED[@]}"
            rm -f -- "$file"
            removed+=("the file of the run $file, in its namespaces${CLAIMED[0]:+, and its claims of user ids ${CLAIMED[*]}}")
        else
            status=1
        fi
        exec {fd}<&-
    done
    return $status
}
