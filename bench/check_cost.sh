#!/usr/bin/env bash
# What the clean check of the test command (scripts/ctest-clean.sh) costs on
# its own: a one-test list (a test that sleeps 1 s) run RUNS times through
# the check and RUNS times by ctest alone, alternately; the check's own
# work is the difference of the medians. With BESIDE=N, N other checks run
# the same list in a loop meanwhile, as other runs of the suite would. It
# prints the figures, their spread and the load average; a figure, not a
# verdict (its status is 1 only where a run failed).
#
#   bash bench/check_cost.sh [RUNS]        # default 9
#   BESIDE=2 bash bench/check_cost.sh 9
set -uo pipefail
RUNS=${1:-9}
BESIDE=${BESIDE:-0}
HERE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zelphia2-check-cost.XXXXXX") || exit 1
chmod 755 "$WORK"
others=()
finish() {
    : >"$WORK/stop"
    [ ${#others[@]} -eq 0 ] || wait "${others[@]}"
    rm -rf -- "$WORK"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A build of one test, in the folder $1.
one_test() {
    mkdir -p "$1"
    printf '#!/usr/bin/env bash\nsleep 1\n' >"$1/one"
    chmod 755 "$1/one"
    echo "add_test([=[one]=] [=[$1/one]=])" >"$1/CTestTestfile.cmake"
}
one_test "$WORK/build"
for n in $(seq "$BESIDE"); do
    one_test "$WORK/beside.$n"
    (
        while [ ! -e "$WORK/stop" ]; do
            bash "$HERE/scripts/ctest-clean.sh" "$WORK/beside.$n" >/dev/null 2>&1 </dev/null
        done
    ) &
    others+=($!)
done

# The wall time of "$@", in milliseconds; fails where it does.
timed() {
    local start=$EPOCHREALTIME status
    "$@" >/dev/null 2>&1 </dev/null
    status=$?
    echo $(((${EPOCHREALTIME/./} - ${start/./}) / 1000))
    return $status
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }

failed=0
checked=() alone=()
read -r load1 _ </proc/loadavg
for _ in $(seq "$RUNS"); do
    checked+=("$(timed bash "$HERE/scripts/ctest-clean.sh" "$WORK/build")") || failed=1
    alone+=("$(cd "$WORK/build" && timed env TMPDIR="$WORK" ctest)") || failed=1
done
read -r load2 _ </proc/loadavg
c=$(printf '%s\n' "${checked[@]}" | median)
a=$(printf '%s\n' "${alone[@]}" | median)
echo "one test (1 s), $RUNS runs each, beside $BESIDE other checks, load average $load1 then $load2:"
echo "  through the check: median $c ms (spread $(printf '%s\n' "${checked[@]}" | spread))"
echo "  ctest alone:       median $a ms (spread $(printf '%s\n' "${alone[@]}" | spread))"
echo "  the check's own work: $((c - a)) ms"
exit $failed
