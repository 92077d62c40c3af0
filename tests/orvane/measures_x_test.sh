#!/usr/bin/env bash
# ORVANE_12's counts taken out as a user does, on an X server.
#
#   bash tests/orvane/measures_x_test.sh SUITE_DIR
#
# The staged ORVANE_12 runs on an Xvfb screen of 1024 x 768 of the test's
# own, from a folder whose interval data file holds one value, 5000, on
# every line: at the starting rate of 2000 interactions per second one
# interaction every 10 ms, each an avalanche well past the dead time and a
# pulse above the threshold, wherever reading starts in the file. So each
# count's result is known: a preset time of T s gives T x 100 pulses in T s,
# a preset count of N pulses takes N / 100 s. With the mouse: the counting
# screen (PREAMPLIFICATEUR, DISCRIMINATEUR, COMPTAGE), two pre-time counts
# (2 s, 5 s) and a pre-count (2500); then Ctrl+S, and in Qt's save dialog
# Ctrl+A, a path in the test's folder typed, Return (xlook.sh: save_typed).
# The file is read back by awk (nothing shared with the program's writer):
# its rows must be the three counts in order, with the values the screen
# printed; then « Quitter » ends the program with status 0. The program
# runs under a French locale: the file keeps its decimal points.
# Each wait lasts as long as the program makes progress (harness.sh:
# await_progress). Skipped (status 77) where Xvfb, xdotool or xwd is missing
# (scripts/install-deps.sh installs them).
set -uo pipefail
source "$(dirname "$0")/../common/harness.sh"
source "$HARNESS_DIR/xserver.sh"
source "$HARNESS_DIR/xlook.sh"

SUITE=${1:?usage: measures_x_test.sh SUITE_DIR}
PROGRAM=$SUITE/ZELPHIA2/ORVANE_12/ORVANE_12

for tool in Xvfb xdotool xwd md5sum awk; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x "$PROGRAM" ] || { echo "FAILED: $PROGRAM is not built"; exit 1; }

harness_start orvane_measures

# The program's home, runtime folder, and the folder it starts in, which
# holds its data file (the first place it looks).
mkdir -p "$WORK/home" "$WORK/run" "$WORK/here" "$WORK/out"
chmod 700 "$WORK/run"
for _ in $(seq 3000); do echo 5000; done >"$WORK/here/ORVANE_12.IVD"
SAVED="$WORK/out/mes comptages.csv"

start_own_xvfb "$WORK/display" || { echo "FAILED: Xvfb did not start"; exit 1; }

start_program

step "PREAMPLIFICATEUR" click 321 64
step "DISCRIMINATEUR" click 480 64
step "COMPTAGE" click 686 64
step "Mode shows its sub-commands" move 27 64
step "Prétemps shows its list" move 79 127
step "a count of 2 s" click 72 169
step "a count of 5 s" click 72 188
step "Précompte shows its list" move 262 127
step "a count of 2500 pulses" click 256 169

# Ctrl+S: the save dialog, with its suggested name; the path typed over it.
save_typed "$SAVED"

# The reader: the rows after the notes and the header, as
# "numero preselection comptage temps_s fin" (CR LF line ends).
got=$(awk -F, '{ sub(/\r$/, "") }
    /^#/ { next }
    !header { header = $0; next }
    { print $1, $6, $7, $8, $9, $10 }
    END { if (header != "numero,ht_V,rc_us,seuil_V,taux_int_par_s,mode,preselection,comptage,temps_s,fin") print "header:", header }' \
    "$SAVED")
want="1 prétemps 2 200 2.00 prétemps atteint
2 prétemps 5 500 5.00 prétemps atteint
3 précompte 2500 2500 25.00 précompte atteint"
check "the file's rows are the counts shown, in order" "$want" "$got"
check "the settings of each count" "3" \
    "$(awk -F, '/^[0-9]/ && $2 == 1000 && $3 == 500 && $4 == "4.80" && $5 == 2000' "$SAVED" | wc -l)"
notes=$(head -n 3 "$SAVED" | tr -d '\r')
check "the notes come first: program, date, settings" 3 "$(printf '%s\n' "$notes" |
    grep -c -E '^# ORVANE_12 : journal|^# Date : [0-9]{4}-[0-9]{2}-[0-9]{2} |^# Réglages en vigueur : H\.T\. = 1000 V ; RC = 500 µs ;')"

# « Quitter » ends it, with status 0.
click_to_end 967 26 "« Quitter »"

xvfb_ours "$xvfb" "$d" || fail "the test's X server :$d ended before the test did"
[ $failed -eq 0 ] || { echo "--- the file:"; cat "$SAVED"; program_output; exit 1; }
echo "PASSED"
