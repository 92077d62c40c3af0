#!/usr/bin/env bash
# The clean check (scripts/ctest-clean.sh) on fake builds, each a folder
# whose test list (CTestTestfile.cmake) runs one program "harm", a shell
# script that does one harm, or none. Each harm must fail the check (status
# 3) with a message naming it:
#   1. a file left in TMPDIR;
#   2. a folder left in /tmp under a name the tests use (the test program's
#      own: harm-XXXXXX);
#   3. a file left in the folder of claims (/tmp/zelphia2-test-uids; made
#      where missing, as claims.sh does, under its lock); needs root;
#   4. a file left in /dev/shm under a name the tests use (zelphia2-*);
#   5. a mode changed above TMPDIR (its parent, the check's own folder);
#   6. a process left running;
#   7. a process left running that lost its environment (env -i).
# And a build that does no harm passes (status 0) beside an unrelated
# writer making and removing files in /tmp and /dev/shm the whole time
# (mktemp's tmp.*, a compiler's cc*.s, an X server's lock .X6NNNN-lock, a
# runtime-*, /dev/shm/other.*), its test leaving a process in a session of
# its own that ends 10 s after it (as a keeper does, later: past the
# check's own work, within its wait).
# What a harm leaves is removed once the check has seen it; this script's
# end (harness.sh) removes it too, and its keeper where it was killed.
#
#   bash tests/common/ctest_clean_test.sh
set -uo pipefail
source "$(dirname "$0")/harness.sh"
command -v ctest >/dev/null || skip "ctest is missing"
for tool in setsid flock; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
harness_start ctest_clean
CLEAN=$(cd "$HARNESS_DIR/../../scripts" && pwd)/ctest-clean.sh
CLAIMS=/tmp/zelphia2-test-uids

# Six letters and digits, for names of this test's own.
suffix() { tr -dc A-Za-z0-9 </dev/urandom 2>/dev/null | head -c 6; }

# A fake build $WORK/$1 whose one test runs the program "harm": the bash
# lines $2.
fake_build() {
    local build=$WORK/$1
    mkdir -p "$build"
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$build/harm"
    chmod +x "$build/harm"
    echo "add_test([=[harm]=] \"$build/harm\")" >"$build/CTestTestfile.cmake"
}

# Runs the check on the fake build $1 (its folder in this test's, its wait
# for the run's processes WAIT seconds); sets status, and its output in
# $WORK/$1.out.
run_check() {
    ZELPHIA2_CLEAN_PLACE=$WORK ZELPHIA2_CLEAN_WAIT_SECONDS=${WAIT:-20} \
        bash "$CLEAN" "$WORK/$1" </dev/null >"$WORK/$1.out" 2>&1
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

# Ends the process whose id is in the file $1, and waits for its end.
end_process() {
    local pid
    read -r pid 2>/dev/null <"$1" || return 0
    kill -KILL "$pid" 2>/dev/null
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
}

# 1. A file in TMPDIR.
fake_build tmpdir 'touch "$TMPDIR/left-behind"'
run_check tmpdir
check_harm tmpdir "a file left in TMPDIR" "left in TMPDIR: "
grep -q 'left in TMPDIR: .*/left-behind$' "$WORK/tmpdir.out" || check "the file named" yes no

# 2. A folder in /tmp named as a test program's own.
left=/tmp/harm-$(suffix)
echo "folder $left" >>"$WORK/made"
fake_build tmp "mkdir '$left'"
run_check tmp
rm -rf -- "$left"
check_harm tmp "a folder left in /tmp as a test program's" "left: $left "

# 3. A file in the folder of claims.
if [ "$(id -u)" -eq 0 ]; then
    left=$CLAIMS/zelphia2-harm.$(suffix)
    echo "claim $left" >>"$WORK/made"
    fake_build claims "for _ in 1 2 3; do mkdir -p '$CLAIMS'; flock '$CLAIMS' touch '$left' && break; done"
    run_check claims
    [ -d "$CLAIMS" ] && flock "$CLAIMS" sh -c 'rm -f -- "$1"; rmdir -- "${1%/*}" 2>/dev/null' sh "$left"
    check_harm claims "a file left in the folder of claims" "left: $left "
else
    echo "not checked: a file left in the folder of claims (needs root: $CLAIMS is root's)"
fi

# 4. A file in /dev/shm named as the tests name theirs.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    left=/dev/shm/zelphia2-harm.$(suffix)
    echo "folder $left" >>"$WORK/made"
    fake_build shm "touch '$left'"
    run_check shm
    rm -f -- "$left"
    check_harm shm "a file left in /dev/shm" "left: $left "
else
    echo "not checked: a file left in /dev/shm (no /dev/shm open to this user)"
fi

# 5. A mode changed above TMPDIR: its parent's, kept.
fake_build mode 'chmod 700 "${TMPDIR%/*}"'
run_check mode
check_harm mode "a mode changed above TMPDIR" "changed: after:  700 "

# 6. A process left running.
fake_build process "sleep 1000 </dev/null >/dev/null 2>&1 & echo \$! >'$WORK/process.pid'"
WAIT=2 run_check process
check_harm process "a process left running" "process left running: $(cat "$WORK/process.pid" 2>/dev/null) "
end_process "$WORK/process.pid"

# 7. A process left running without its environment (the token of this
# test's own given back, that its end reaches it).
fake_build env_i "env -i ZELPHIA2_TEST_RUN=\"\$ZELPHIA2_TEST_RUN\" /bin/sleep 1000 </dev/null >/dev/null 2>&1 &
echo \$! >'$WORK/env_i.pid'"
WAIT=2 run_check env_i
check_harm env_i "a process left running, started with env -i" \
    "process left running: $(cat "$WORK/env_i.pid" 2>/dev/null) "
end_process "$WORK/env_i.pid"

# 8. No harm, beside an unrelated writer; a process in a session of its
# own ending 10 s after the test.
writer() {
    local files=() new
    while [ ! -e "$WORK/writer.stop" ]; do
        new=("/tmp/tmp.$(suffix)$(suffix)" "/tmp/cc$(suffix).s" "/tmp/.X6$((RANDOM % 9000 + 1000))-lock"
            "/tmp/runtime-$(suffix)")
        [ -w /dev/shm ] && new+=("/dev/shm/other.$(suffix)")
        printf 'folder %s\n' "${new[@]}" >>"$WORK/made"
        touch "${new[@]}"
        rm -f -- "${files[@]}"
        files=("${new[@]}")
        sleep 0.2
    done
    rm -f -- "${files[@]}"
}
writer &
writing=$!
fake_build clean 'setsid sleep 10 </dev/null >/dev/null 2>&1 &
touch "$TMPDIR/work"; sleep 1; rm "$TMPDIR/work"'
run_check clean
: >"$WORK/writer.stop"
wait "$writing"
check "no harm, beside a writer in /tmp and /dev/shm: status 0" 0 "$status"
[ "$status" = 0 ] || sed 's/^/    /' "$WORK/clean.out"

exit $failed
