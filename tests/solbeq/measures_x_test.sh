#!/usr/bin/env bash
# SOLBEQ_12's histogram saved as a user saves it, on an X server.
#
#   bash tests/solbeq/measures_x_test.sh SUITE_DIR
#
# The staged SOLBEQ_12 on an X server of 1024 x 768: a click on
# " HISTOGRAMME ", the pointer on "  Lancer  " and a click on the row "100"
# of its list, then once that run is through the same for "20": the screen
# shows « Nombre de comptages = 120 ». Ctrl+S opens the desktop's save
# dialog; Ctrl+A, a path in the test's own folder and Return save there. The
# file is read back by a reader of the test's own (awk): its header, its 82
# rows (channels 0 to 80, then ">80"), and its count column, which must sum
# to the 120 counts shown. « Quitter » then ends the program.
#
# The number shown is read as the runs make it: two runs that were not
# stopped enter exactly the counts of their rows (the window tests check the
# number written on the screen against the histogram); a run is over when
# the command row, hidden while it goes, is back as it was.
# Every wait lasts as long as the program makes progress (harness.sh:
# await_progress). Skipped (status 77) where Xvfb, xdotool or xwd is missing.
set -uo pipefail
source "$(dirname "$0")/../common/harness.sh"
source "$HARNESS_DIR/xserver.sh"
source "$HARNESS_DIR/xlook.sh"

SUITE=${1:?usage: measures_x_test.sh SUITE_DIR}
PROGRAM=$SUITE/ZELPHIA2/SOLBEQ_12/SOLBEQ_12

for tool in Xvfb xdotool xwd md5sum od awk; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x "$PROGRAM" ] || { echo "FAILED: $PROGRAM is not built"; exit 1; }

harness_start solbeq_measures_x
mkdir -p "$WORK/home/Documents" "$WORK/run" "$WORK/out"
chmod 700 "$WORK/run"

start_own_xvfb "$WORK/display" || { echo "FAILED: Xvfb did not start"; exit 1; }

click() { x mousemove "$1" "$2"; sleep 0.1; x click 1; }

watched() { echo "${pid:-}"; }
failed=0
fail() { echo "FAILED: $*"; failed=1; }
await() {
    await_progress watched "$@" && return 0
    describe_stall "$pid" "$WORK/stall"
    echo "--- SOLBEQ_12 stalled, waiting for: $*"
    cat "$WORK/stall"
    return 1
}

empty=$(screen)
env DISPLAY=":$d" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" QT_QPA_PLATFORM=xcb \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$PROGRAM" >"$WORK/out/stdout" 2>"$WORK/out/stderr" &
pid=$!

screen_changed() { [ "$(screen)" != "$before" ]; }
before=$empty
await screen_changed || { fail "no SOLBEQ_12 window"; exit 1; }
sleep 1

# The histogram screen.
before=$(screen)
click 696 63
await screen_changed || { fail "\" HISTOGRAMME \" changed nothing"; exit 1; }
sleep 0.5
lancer=$(area 0 70 52 74)

# A run of the counts of the list row at y = $1: the pointer on " Lancer ",
# a click on the row; over once " Lancer ", hidden while it goes, is back.
run_over() { [ "$(area 0 70 52 74)" = "$lancer" ] && [ "$(screen)" != "$before" ]; }
run() {
    before=$(screen)
    x mousemove 36 63
    sleep 0.5
    click 150 "$1"
    await run_over || { fail "the run of row y=$1 did not end"; exit 1; }
    sleep 0.3
}
run 206 # 100
run 168 # 20
shown=120

# Ctrl+S: the save dialog; a path typed in it.
file=$WORK/out/histo.csv
before=$(screen)
x mousemove 512 400
x key --clearmodifiers ctrl+s
await screen_changed || { fail "Ctrl+S opened no dialog"; exit 1; }
sleep 1
x key --clearmodifiers ctrl+a
x type --delay 20 "$file"
sleep 0.3
x key --clearmodifiers Return
await test -s "$file" || fail "nothing saved at $file"

if [ -s "$file" ]; then
    # The reader: the lines before the header begin with "#"; then
    # "k,effectif,poisson" and one row a channel.
    read -r header rowsread last sum <<<"$(awk -F, '
        { sub(/\r$/, "") }
        /^#/ { next }
        !h { h = $0; next }
        { n++; s += $2; k = $1 }
        END { print h, n, k, s }' "$file")"
    check "the header" "k,effectif,poisson" "$header"
    check "82 rows, channels 0 to 80 and the overflow" 82 "$rowsread"
    check "the last row, the counts past channel 80" ">80" "$last"
    check "the count column sums to « Nombre de comptages » shown" "$shown" "$sum"
fi

# « Quitter ».
gone() { ! kill -0 "$pid" 2>/dev/null; }
click 970 26
if await gone; then
    wait "$pid"
    check "« Quitter » ends SOLBEQ_12 with status 0" 0 $?
else
    fail "« Quitter » did not end SOLBEQ_12"
fi
if [ -s "$WORK/out/stderr" ]; then
    echo "--- its standard error:"
    cat "$WORK/out/stderr"
fi

xvfb_ours "$xvfb" "$d" || fail "the test's X server :$d ended before the test did"
[ $failed -eq 0 ] && echo "PASSED" && exit 0
exit 1
