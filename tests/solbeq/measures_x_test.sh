#!/usr/bin/env bash
# SOLBEQ_12's histogram saved as a user saves it, on an X server.
#
#   bash tests/solbeq/measures_x_test.sh SUITE_DIR
#
# The staged SOLBEQ_12 on an X server of 1024 x 768: a click on
# " HISTOGRAMME ", the pointer on "  Lancer  " and a click on the row "100"
# of its list, then once that run is through the same for "20": the screen
# shows « Nombre de comptages = 120 ». Ctrl+S opens the desktop's save
# dialog; Ctrl+A, a path in the test's own folder typed, and Return save
# there (xlook.sh: save_typed). The file is read back by a reader of the
# test's own (awk): its header, its 82 rows (channels 0 to 80, then ">80"),
# and its count column, which must sum to the 120 counts shown. « Quitter »
# then ends the program.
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
mkdir -p "$WORK/home/Documents" "$WORK/run" "$WORK/here" "$WORK/out"
chmod 700 "$WORK/run"

start_own_xvfb "$WORK/display" || { echo "FAILED: Xvfb did not start"; exit 1; }

start_program
step "HISTOGRAMME" click 696 63
lancer=$(area 0 70 52 74)

# A run of the counts of the list row at y = $1: the pointer on " Lancer ",
# a click on the row; over once " Lancer ", hidden while it goes, is back
# and the screen is neither as before nor with the list open.
run_over() {
    local now
    now=$(screen)
    [ "$now" != "$before" ] && [ "$now" != "$listed" ] && [ "$(area 0 70 52 74)" = "$lancer" ]
}
run() {
    before=$(screen)
    step "\" Lancer \" shows its list" move 36 63
    listed=$(screen)
    x mousemove 150 "$1"
    sleep 0.1
    x click 1
    await run_over || fail "the run of row y=$1 did not end: $await_failure"
    await still || fail "the screen did not settle after the run: $await_failure"
    echo "ok: the run of row y=$1"
}
run 206 # 100
run 168 # 20
shown=120

# Ctrl+S: the save dialog; a path typed in it.
file=$WORK/out/histo.csv
x mousemove 512 400
save_typed "$file"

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

# « Quitter » ends it, with status 0.
click_to_end 970 26 "« Quitter »"

xvfb_ours "$xvfb" "$d" || fail "the test's X server :$d ended before the test did"
[ $failed -eq 0 ] || { program_output; exit 1; }
echo "PASSED"
