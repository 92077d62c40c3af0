#!/usr/bin/env bash
# The tests' harness (harness.sh) on a stand-in test script that starts a
# process of its own and waits:
#   1. killed by SIGKILL alone (its process then outlives it), its keeper
#      ends that process and removes its work folder, and, as root, the
#      control group it made and put that process in;
#   2. killed with all its tree, as ctest kills a test that timed out: the
#      same;
#   3. ended by SIGTERM, it ends its process and removes its folder itself
#      (status 143), and its keeper ends with it;
#   4. where no work folder can be made (TMPDIR missing, a regular file, or
#      a relative path, which is refused even where that folder exists), it
#      fails at once, status 1, with the place and the reason, and makes
#      nothing, in TMPDIR or in the folder it runs from; one that goes on
#      past harness_start instead, or does not end, fails the case at once
#      and is killed;
#   5. as root, where a version 2 hierarchy is mounted: killed by SIGKILL
#      after it had the hierarchy's root offer its groups a controller
#      ("offered ROOT NAME" in its made), its keeper takes the offer back.
# Each stand-in's TMPDIR is a folder of this test's, which must be empty
# after it.
#
#   bash tests/common/harness_test.sh
set -uo pipefail
source "$(dirname "$0")/harness.sh"
harness_start harness

cat >"$WORK/standin.sh" <<EOF
source "$HARNESS_DIR/harness.sh"
harness_start standin
sleep 1000 &
if [ -n "\${GROUP:-}" ]; then
    mkdir "\$GROUP" && echo "group \$GROUP" >>"\$WORK/made" && echo \$! >"\$GROUP/cgroup.procs" || exit 2
fi
if [ -n "\${OFFER:-}" ]; then
    echo "offered \$OFFER" >>"\$WORK/made" && echo "+\${OFFER#* }" >"\${OFFER% *}/cgroup.subtree_control"
fi
echo "\$WORK \$! \$(started \$!) \$(cut -d' ' -f1 "\$WORK/keeper")" >"\$REPORT"
wait
EOF

# Starts the stand-in with TMPDIR $WORK/tmp.N ($1) (and its control group
# $2, its offer OFFER where set); sets standin (its process), and once it
# reported, its folder, process and keeper. Every signal at its default,
# whatever this test inherited (nohup's SIGHUP ignored, a SIGTERM ignored),
# which the stand-in would inherit.
start_standin() {
    tmp=$WORK/tmp.$1
    mkdir "$tmp"
    rm -f "$WORK/report"
    TMPDIR=$tmp REPORT=$WORK/report GROUP=${2:-} OFFER=${OFFER:-} env --default-signal bash "$WORK/standin.sh" >"$WORK/out.$1" 2>&1 &
    standin=$!
    await_progress watched_standin test -s "$WORK/report"
    read -r folder sleeper sleeper_start keeper <"$WORK/report"
}
watched_standin() { echo "$standin"; }

# Whether the stand-in's process is gone, its folder and TMPDIR empty, and
# its control group ($group, where it made one) gone.
reclaimed() {
    [ "$(started "$sleeper")" != "$sleeper_start" ] && [ ! -e "$folder" ] && [ -z "$(ls -A "$tmp")" ] &&
        { [ -z "$group" ] || [ ! -d "$group" ]; }
}
# What is left of the stand-in.
left() {
    local what=
    [ "$(started "$sleeper")" = "$sleeper_start" ] && what="its process $sleeper runs;"
    [ -e "$folder" ] && what="$what its folder $folder is there;"
    [ -n "$group" ] && [ -d "$group" ] && what="$what its control group $group is there;"
    [ -n "$(ls -A "$tmp")" ] && what="$what its TMPDIR holds $(ls -A "$tmp" | tr '\n' ' ')"
    echo "${what:-nothing}"
}
watched_keeper() { echo "$keeper"; }

# 1. SIGKILL, the stand-in alone; as root, its process in a control group
# of its own.
group=
cgroup_hierarchy
if [ "$(id -u)" -eq 0 ] && [ -n "$CGROUP_ROOT" ]; then
    group=$CGROUP_ROOT/zelphia2-harness-$$
    echo "group $group" >>"$WORK/made"
else
    echo "not checked: a control group reclaimed (not root, or no control group hierarchy)"
fi
start_standin 1 "$group"
# (The shell's word on the job killed, whenever it comes, to no output.)
{ kill -KILL "$standin"; wait "$standin"; } 2>/dev/null
await_progress watched_keeper reclaimed
check "killed alone by SIGKILL, its keeper reclaims its process, folder${group:+ and control group}" nothing "$(left)"
group=

# 2. SIGKILL, the whole tree (the stand-in's children first, as ctest does).
start_standin 2
kill -STOP "$standin"
{ kill -KILL "$sleeper" "$standin"; wait "$standin"; } 2>/dev/null
await_progress watched_keeper reclaimed
check "killed with its tree by SIGKILL, its keeper removes its folder" nothing "$(left)"

# 3. SIGTERM: its own end.
start_standin 3
kill -TERM "$standin"
wait "$standin"
status=$?
check "ended by SIGTERM, its status" 143 "$status"
check "ended by SIGTERM, it ends its process and removes its folder itself" nothing "$(left)"
keeper_gone() { [ -z "$(started "$keeper")" ]; }
await_progress watched_keeper keeper_gone
check "ended by SIGTERM, its keeper ends" "" "$(started "$keeper")"

# 5. SIGKILL after an offer of a controller at a version 2 hierarchy's root
# (the machine's: one that the root offers and does not yet give, taken
# back by this test too where it is left). The root's offer is made and
# taken back by one test at a time: under the lock of the root, which
# ctest_clean_test takes for its offer too.
V2_ROOT=$(awk '$3 == "cgroup2" { print $2; exit }' /proc/self/mounts)
offer=
if [ "$(id -u)" -eq 0 ] && [ -n "$V2_ROOT" ]; then
    read -r -a offered <"$V2_ROOT/cgroup.controllers"
    exec {v2_lock}<"$V2_ROOT"
    if ! flock -w 600 "$v2_lock"; then
        check "version 2: the hierarchy's root, locked by this test alone" locked "still locked by another after 600 s"
    else
        read -r given <"$V2_ROOT/cgroup.subtree_control"
        for name in "${offered[@]}"; do
            [[ " $given " == *" $name "* ]] || { offer=$name; break; }
        done
        [ -n "$offer" ] || echo "not checked: an offer taken back (the version 2 root gives all it offers)"
    fi
else
    echo "not checked: an offer taken back (not root, or no version 2 hierarchy)"
fi
if [ -n "$offer" ]; then
    offer_given() { read -r given <"$V2_ROOT/cgroup.subtree_control"; [[ " $given " == *" $offer "* ]]; }
    echo "offered $V2_ROOT $offer" >>"$WORK/made"
    OFFER="$V2_ROOT $offer" start_standin 5
    check "killed after an offer of $offer at the version 2 root: the offer made" made \
        "$(offer_given && echo made || echo "not made: $(cat "$WORK/out.5")")"
    { kill -KILL "$standin"; wait "$standin"; } 2>/dev/null
    await_progress watched_keeper keeper_gone
    check "killed after an offer of $offer at the version 2 root: its keeper takes it back" "taken back" \
        "$(offer_given && echo "still offered ($V2_ROOT/cgroup.subtree_control: $given)" || echo "taken back")"
    offer_given && echo "-$offer" >"$V2_ROOT/cgroup.subtree_control"
    offer_given || { grep -vxF "offered $V2_ROOT $offer" "$WORK/made" >"$WORK/made.new" && mv "$WORK/made.new" "$WORK/made"; }
fi
[ -z "${v2_lock:-}" ] || exec {v2_lock}<&-

# 4. No work folder. The stand-in runs in the background, awaited: where it
# goes past harness_start (it reports) or does not end (it then sleeps in
# its wait, no processor used), the case fails at once and the stand-in is
# killed with the processes it started.
#
# Runs the stand-in with TMPDIR $2 from the folder $3 (case $1: what its
# checks say); its status, message and what it made are then checked: the
# message "FAILED: no work folder could be made in $4: $5", nothing in $3
# but what the list $6 names (the names ls -A gives, one a line), nothing
# in the folder $7 where one is given.
without_folder() {
    local what=$1 tmpdir=$2 from=$3 place=$4 why=$5 keep=$6 inside=${7:-}
    rm -f "$WORK/report"
    (cd "$from" && TMPDIR=$tmpdir REPORT=$WORK/report exec bash "$WORK/standin.sh") >"$WORK/out" 2>&1 &
    standin=$!
    await_progress watched_standin standin_settled
    if [ -s "$WORK/report" ] || kill -0 "$standin" 2>/dev/null; then
        check "$what, it ends before it starts anything" "ended" \
            "$([ -s "$WORK/report" ] && echo "it went on: $(cat "$WORK/report")" || echo "it runs, $await_failure")"
        kill -STOP "$standin" 2>/dev/null
        for pid in $(cat /proc/"$standin"/task/*/children 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
        kill -KILL "$standin" 2>/dev/null
    fi
    wait "$standin"
    check "$what, its status" 1 "$?"
    check "$what, its message" "FAILED: no work folder could be made in $place: $why" "$(cat "$WORK/out")"
    check "$what, it makes nothing where it runs" "$keep" "$(ls -A "$from")"
    [ -z "$inside" ] || check "$what, it makes nothing in TMPDIR" "" "$(ls -A "$inside")"
}
standin_settled() { [ -s "$WORK/report" ] || ! kill -0 "$standin" 2>/dev/null; }

mkdir "$WORK/from.4"
without_folder "TMPDIR missing" "$WORK/missing" "$WORK/from.4" "$WORK/missing" \
    "No such file or directory" ""
check "TMPDIR missing, it is not made" no "$([ -e "$WORK/missing" ] && echo yes || echo no)"

mkdir "$WORK/from.5"
: >"$WORK/file"
without_folder "TMPDIR a regular file" "$WORK/file/" "$WORK/from.5" "$WORK/file" "Not a directory" ""
check "TMPDIR a regular file, it is left as it was" "yes 0" \
    "$([ -f "$WORK/file" ] && echo yes || echo no) $(stat -c %s "$WORK/file")"

# A relative TMPDIR that names a folder where the stand-in runs: refused
# all the same, nothing made in it nor beside it.
mkdir -p "$WORK/from.6/reltmp"
without_folder "TMPDIR relative" reltmp "$WORK/from.6" reltmp "TMPDIR is not an absolute path" reltmp \
    "$WORK/from.6/reltmp"

[ $failed -eq 0 ] && echo PASSED && exit 0
exit 1
