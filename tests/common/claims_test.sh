#!/usr/bin/env bash
# The claims of user ids (claims.sh) that root's tests run their programs
# as, on a range of one id of their own (one of 60650 to 60699, which the
# other tests do not use), with no X server:
#   1. a claim whose owner runs is not taken: the claim fails; so too from
#      a process namespace of its own, where the owner's id means nothing;
#   2. an id that a process runs as is not taken from another namespace,
#      which does not see that process, though no claim names it;
#   3. once the owner is killed by SIGKILL (no keeper: its claim stays), its
#      claim is taken over: the claim succeeds, the process it left running
#      as that id is ended, and the claim names its new owner;
#   4. the killed owner's end, late (its keeper's), leaves the claim taken
#      over, and the new owner's end (harness.sh) removes it.
# Needs root, to run a process as that id; skipped otherwise. The cases
# from another namespace need unshare, and are left out where it is refused.
#
#   bash tests/common/claims_test.sh
set -uo pipefail
source "$(dirname "$0")/harness.sh"
[ "$(id -u)" -eq 0 ] || skip "needs root, to run a process as a user id of its own"
for tool in setpriv getent flock find; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
harness_start claims
source "$HARNESS_DIR/claims.sh"

# The id: R + 50, R an id of 60600 to 60649 claimed for the test's life, so
# that this test in two runs side by side never takes the same.
CLAIM_FIRST=60600 CLAIM_COUNT=50 claim_uids 1 "$$ $(started $$)" "$WORK/made" >"$WORK/reserved" ||
    skip "no user id for this test: $(cat "$WORK/reserved")"
uid=$((UIDS[0] + 50))
getent passwd "$uid" >/dev/null && skip "user id $uid has an account"
busy "$uid" && skip "a process runs as user id $uid"
CLAIM_FIRST=$uid CLAIM_COUNT=1

# A test that claims the id, starts a process as it, says so in the file
# $WORK/owner.ready (its process and the other's), and waits.
cat >"$WORK/owner.sh" <<EOF
source "$HARNESS_DIR/keeper.sh"
source "$HARNESS_DIR/claims.sh"
CLAIM_FIRST=$uid CLAIM_COUNT=1
claim_uids 1 "\$\$ \$(started \$\$)" "$WORK/owner.made" || exit 1
setpriv --reuid=$uid --regid=$uid --clear-groups sleep 1000 &
echo "\$\$ \$!" >"$WORK/owner.ready"
wait
EOF
# Starts the owner, and waits until it has claimed the id.
start_owner() {
    rm -f "$WORK/owner.ready"
    bash "$WORK/owner.sh" >"$WORK/owner.out" 2>&1 &
    owner=$!
    await_progress watched_owner owner_ready
    if ! read -r _ orphan <"$WORK/owner.ready"; then
        echo "FAILED: the owner did not claim user id $uid: $(cat "$WORK/owner.out")"
        exit 1
    fi
}
watched_owner() { echo "$owner"; }
owner_ready() { [ -s "$WORK/owner.ready" ] || ! kill -0 "$owner" 2>/dev/null; }
# Whether the claim of the id is free (its holder ended), the id idle.
claim_free() { ! claim_held "$CLAIMS/$uid"; }
idle() { ! busy "$uid"; }
nothing() { :; }
# Whether claiming the id fails as taken, "1 (no free user id)": here, or
# with "elsewhere" in a process namespace of its own, which sees none of
# this one's processes.
taken() {
    if [ "${2:-}" = elsewhere ]; then
        unshare --pid --fork --mount-proc bash -c 'source "$1/keeper.sh"; source "$1/claims.sh"
            CLAIM_FIRST=$2 CLAIM_COUNT=1 claim_uids 1 "$$ $(started $$)" "$3"' taker "$HARNESS_DIR" "$uid" "$WORK/made"
    else
        claim_uids 1 "$$ $(started $$)" "$WORK/made"
    fi >"$WORK/claim.$1"
    echo "$? ($(grep -o 'no free user id' "$WORK/claim.$1"))"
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
kill -KILL "$owner"
wait "$owner" 2>/dev/null
check "a killed owner's claim stays (no keeper)" yes "$([ -d "$CLAIMS/$uid" ] && echo yes || echo no)"
await_progress nothing claim_free || check "the killed owner's claim let go" free "held ($await_failure)"
claim_uids 1 "$$ $(started $$)" "$WORK/made" >"$WORK/claim.3"
status=$?
check "a killed owner's claim is taken over" "0 $uid" "$status ${UIDS[*]:-none}$(sed 's/^/: /' "$WORK/claim.3")"
check "the process the killed owner ran as user id $uid is ended" ended \
    "$([ "$(started "$orphan")" = "$orphan_start" ] && echo "running ($orphan)" || echo ended)"
check "the claim names its new owner" "$$ $(started $$) $(readlink /proc/self/ns/pid)" \
    "$(cat "$CLAIMS/$uid/owner" 2>/dev/null)"

# The killed owner's end, late (its keeper's), leaves the claim taken over.
mkdir -p "$WORK/killed" && cp "$WORK/owner.made" "$WORK/killed/made"
bash -c 'source "$1/keeper.sh"; reclaim none "$2"' reclaim "$HARNESS_DIR" "$WORK/killed"
check "the killed owner's late end leaves the claim taken over" there \
    "$([ -e "$CLAIMS/$uid" ] && echo there || echo gone)"

# 4. Its end removes it (as the test's end does).
mkdir -p "$WORK/released" && grep "^claim $CLAIMS/$uid " "$WORK/made" >"$WORK/released/made"
bash -c 'source "$1/keeper.sh"; reclaim none "$2"' reclaim "$HARNESS_DIR" "$WORK/released"
check "its end removes the claim" gone "$([ -e "$CLAIMS/$uid" ] && echo there || echo gone)"

[ $failed -eq 0 ] && echo PASSED && exit 0
exit 1
