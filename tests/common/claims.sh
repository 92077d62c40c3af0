# User ids for a test's programs to run as (sourced, with bash, by root's
# tests; after keeper.sh or harness.sh, for `started`).
#
# An id is taken from a range that accounts do not use (CLAIM_FIRST and the
# CLAIM_COUNT after it: 60100 to 60599), where it has no account and no
# process runs as it, and claimed by a folder $CLAIMS/UID, whose file
# "owner" names the test (process id, start, and process namespace) and
# whose file "xvfb" may name the X server of the test's lane that runs as
# that id. The folder of claims is in /run, shared by every run of the
# tests, each in a process namespace of its own or not
# (scripts/ctest-clean.sh): so what makes a claim held, and an id free, is
# told by the kernel, not by process ids, which another namespace does not
# see. A claim is held while its lock is: a holder process takes it, and
# ends with the test (or with its keeper's end of the test's processes).
# An id is free where no process of any namespace runs as it: a process
# running as the id and allowed one task more cannot start one
# (RLIMIT_NPROC counts the id's tasks in every process namespace).
# Two tests side by side never take the same id: the claims are made and
# taken over under a lock of the folder of claims (flock, which the system
# lets go when its holder ends, however). A test ends its claims, and its
# keeper does where it was killed (harness.sh: "claim" lines of
# $WORK/made); the last claim out removes the folder of claims. Where the
# keeper too was killed, the claim's holder ends with the test: the claim
# is free, the processes left running as its id in this namespace and its
# X server are ended, then the claim is made anew (claims_test.sh pins
# this take-over).
CLAIMS=/run/zelphia2-test-uids
CLAIM_FIRST=${CLAIM_FIRST:-60100}
CLAIM_COUNT=${CLAIM_COUNT:-500}

# The processes of user id $1 in this namespace.
processes_of() { find /proc -mindepth 1 -maxdepth 1 -regex '/proc/[0-9]+' -uid "$1" -printf '%f\n' 2>/dev/null; }

# Whether a process of user id $1 runs, in any namespace: one more task
# than its own is refused to a process running as the id.
busy() {
    ! setpriv --reuid="$1" --regid="$1" --clear-groups /bin/sh -c 'ulimit -p 2 && { : & wait $!; }' >/dev/null 2>&1
}

# Whether the claim folder $1 is held by a test that runs.
claim_held() { (exec {lock}<"$1" && ! flock -n "$lock") 2>/dev/null; }

# Ends what the dead owner of the claim of user id $1 left running: the
# processes of that id, and its lane's X server (named by id and start).
end_orphans() {
    local uid=$1 pid start
    if read -r pid start 2>/dev/null <"$CLAIMS/$uid/xvfb" && [ "$(started "$pid")" = "$start" ] &&
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
        kill -9 "$pid" 2>/dev/null
    fi
    for pid in $(processes_of "$uid"); do kill -9 "$pid" 2>/dev/null; done
    for _ in $(seq 50); do busy "$uid" || break; sleep 0.1; done
}

# Takes the lock of the folder of claims (made where missing) on a new
# descriptor, claims_lock: the folder's, still in place once locked (the
# last claim out may have removed it meanwhile).
lock_claims() {
    for _ in $(seq 100); do
        mkdir -p "$CLAIMS" 2>/dev/null
        exec {claims_lock}<"$CLAIMS" || return 1
        flock "$claims_lock"
        [ "/proc/$BASHPID/fd/$claims_lock" -ef "$CLAIMS" ] && return 0
        exec {claims_lock}<&-
    done
    return 1
}

# Removes, under the lock of the folder of claims, each claim folder for
# which the command "$@ CLAIM_FOLDER" succeeds, then the folder of claims
# once empty.
drop_claims() {
    local claim
    [ -d "$CLAIMS" ] && lock_claims || return 0
    for claim in "$CLAIMS"/*; do
        [ -d "$claim" ] && "$@" "$claim" && rm -rf -- "$claim"
    done
    rmdir -- "$CLAIMS" 2>/dev/null
    exec {claims_lock}<&-
}

# Claims $1 user ids for the test whose owner is $2 ("PID START"), and
# names each in the file $3 (harness.sh's "made": "claim PATH PID START");
# sets UIDS. An id is looked at without the lock of the folder of claims,
# which is held only to take an id over or to claim it (each in a moment,
# the look at the id again first), so that tests side by side do not wait
# on each other's looks.
# Fails, with the reason on its standard output, where there are not as
# many free.
claim_uids() {
    local want=$1 owner=$2 made=$3 uid tries=0 hold holds=()
    uid=$((CLAIM_FIRST + RANDOM % CLAIM_COUNT))
    UIDS=()
    while [ ${#UIDS[@]} -lt "$want" ]; do
        tries=$((tries + 1))
        if [ $tries -gt "$CLAIM_COUNT" ]; then
            release_claims "${holds[@]}"
            echo "no free user id between $CLAIM_FIRST and $((CLAIM_FIRST + CLAIM_COUNT - 1)) (claims in $CLAIMS)"
            return 1
        fi
        if [ -d "$CLAIMS/$uid" ] && ! claim_held "$CLAIMS/$uid" && lock_claims; then
            if [ -d "$CLAIMS/$uid" ] && ! claim_held "$CLAIMS/$uid"; then
                end_orphans "$uid"
                rm -rf "${CLAIMS:?}/$uid"
            fi
            exec {claims_lock}<&-
        fi
        if [ ! -e "$CLAIMS/$uid" ] && ! getent passwd "$uid" >/dev/null && ! busy "$uid"; then
            lock_claims || { echo "the folder of claims $CLAIMS cannot be locked"; return 1; }
            if mkdir "$CLAIMS/$uid" 2>/dev/null; then
                echo "claim $CLAIMS/$uid $owner" >>"$made"
                echo "$owner $(readlink /proc/self/ns/pid)" >"$CLAIMS/$uid/owner"
                exec {hold}<"$CLAIMS/$uid"
                flock -n "$hold"
                holds+=("$hold")
                UIDS+=("$uid")
            fi
            exec {claims_lock}<&-
        fi
        uid=$((CLAIM_FIRST + (uid - CLAIM_FIRST + 1) % CLAIM_COUNT))
    done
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
