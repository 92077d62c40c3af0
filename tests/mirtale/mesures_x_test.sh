#!/usr/bin/env bash
# MIRTALE_12's spectrum saved as a user saves it, on an X server.
#
#   bash tests/mirtale/mesures_x_test.sh SUITE_DIR
#
# The staged MIRTALE_12 runs on an Xvfb screen of 1024 x 768 of the test's
# own, under a window manager (openbox, started by the test), from a folder
# whose interval data file holds one value, 250, on every line. With the
# mouse: along the command rows to the spectrometry screen (PREAMPLI.,
# AMPLI., P.Z. et GAIN, A.D.C., SPECTROMETRIE), a recording started with
# " Enregistrer " and stopped with " Arrêter " once its first bar is drawn;
# then Ctrl+S, and in Qt's save dialog Ctrl+A, a path ending in .spe in the
# test's folder typed, Return (xlook.sh: save_typed).
# The file is read back by awk (nothing shared with the program's writer):
# its blocks and their form, $DATA from channel 0 with 4096 count lines,
# and its counts and time against the summary shown. Then saved again to
# the same name, Qt's question to replace it answered « Oui » by Alt+O: the
# file is written anew, and the window has the keyboard back (Ctrl+C copies
# its picture). « Quitter », twice (MIRTALE asks to confirm), then ends the
# program with status 0.
#
# What the summary shows, without reading the screen: at the starting rate
# of 4000 interactions per second every interval is 250 µs, the first of
# each series included, wherever reading starts in the file; so every
# series is the same trace: 9 pulses, at 250, 500 .. 2250 µs (the trace
# converts the first 2400 µs), each measured whole, credited with 2395.6 µs
# (the trace up to its last sample at which a pulse is measured whole,
# 11978 samples of 0.2 µs at RC 3 µs and 3 µs), every pulse of one energy
# (the energy draw's spread is 0 on such a file). A run yields only between
# two series, so a run stopped after k series has counted 9 k pulses over
# 23956 k tenths of µs, and the summary shows « Impulsions mesurées : »
# 9 k and « Durée de l'enregistrement : » Fix(23956 k / 10000) ms: the
# summary prints the run's pulse counter and its time counter in whole ms,
# and the window tests assert that these counters add up trace by trace
# (tests/mirtale/acquisition_test.cpp, SummaryFiguresAddUpOverManySeries:
# the pulses measured whole and the time up to the last such sample, which
# give 9 and 23956 here, as the summary of a run on this file showed: 13660
# series, « 122940 » and « 32723 ms »). k depends on when the click on
# " Arrêter " lands: the file must give one k >= 1 for both, its counts
# plus its overflow 9 k, its time 23956 k tenths of µs.
# Each wait lasts as long as the program makes progress (harness.sh:
# await_progress). Skipped (status 77) where Xvfb, openbox, xdotool, xwd or
# xclip is missing (scripts/install-deps.sh installs them).
set -uo pipefail
source "$(dirname "$0")/../common/harness.sh"
source "$HARNESS_DIR/xserver.sh"
source "$HARNESS_DIR/xlook.sh"

SUITE=${1:?usage: mesures_x_test.sh SUITE_DIR}
PROGRAM=$SUITE/ZELPHIA2/MIRTALE_12/MIRTALE_12

for tool in Xvfb openbox xdotool xwd xclip md5sum od awk; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x "$PROGRAM" ] || { echo "FAILED: $PROGRAM is not built"; exit 1; }

# A series' pulses and time (tenths of µs) on the file of 250s.
PULSES_A_SERIES=9
TIME_A_SERIES=23956

harness_start mirtale_mesures_x

# The program's home, runtime folder, and the folder it starts in, which
# holds its data file (the first place it looks).
mkdir -p "$WORK/home" "$WORK/run" "$WORK/here" "$WORK/out"
chmod 700 "$WORK/run"
for _ in $(seq 3000); do echo 250; done >"$WORK/here/MIRTALE_12.IVD"
SAVED="$WORK/out/mon spectre.spe"

start_own_xvfb "$WORK/display" || { echo "FAILED: Xvfb did not start"; exit 1; }
start_own_openbox "$WORK/home" || { echo "FAILED: openbox did not take the X server :$d"; exit 1; }

start_program

step "PREAMPLI." click 254 64
step "AMPLI." click 408 64
step "P.Z. et GAIN" click 394 64
step "A.D.C." click 547 64
step "SPECTROMETRIE" click 559 64

# " Enregistrer ": the command row goes, " Arrêter " comes under its place;
# the run has converted a series once a bar stands on the baseline (the
# strip just above it, from the first channel to the last).
enregistrer=$(area 2 104 56 72)
baseline=$(area 46 742 684 698)
shown=$(screen)
x mousemove 52 64
sleep 0.1
x click 1
bar() { [ "$(area 46 742 684 698)" != "$baseline" ]; }
await bar || fail "\" Enregistrer \" drew no bar: $await_failure"
echo "ok: the recording draws its bar"

# " Arrêter ": the run ends after its series under way; the command row is
# back, its " Enregistrer " as it was, and the summary printed.
x mousemove 40 88
sleep 0.1
x click 1
row_back() { [ "$(area 2 104 56 72)" = "$enregistrer" ]; }
await row_back || fail "\" Arrêter \" did not bring the command row back: $await_failure"
await still || fail "the screen did not settle after the run: $await_failure"
echo "ok: \" Arrêter \" ends the recording"

# Ctrl+S: the save dialog, with its suggested name; the path typed over it.
x mousemove 400 400
save_typed "$SAVED"

# The reader: the blocks in order, the form of each, the counts of $DATA.
# Prints "blocks", then "first last lines sum overflow pulses live real"
# and any fault of form, one a line.
read_spe() {
    LC_ALL=C awk '
        { if (!sub(/\r$/, "")) bad["a line not ended by CR LF"] = 1 }
        /[^\t -~]/ { bad["a character outside ASCII"] = 1 }
        /^\$[A-Z_]+:$/ { block = $0; blocks = blocks (blocks == "" ? "" : " ") block; n[block] = 0; next }
        block == "" { bad["text before the first block"] = 1; next }
        { n[block]++ }
        block == "$SPEC_ID:" && n[block] == 1 && $0 !~ /^MIRTALE_12 / { bad["$SPEC_ID: " $0] = 1 }
        block == "$SPEC_REM:" {
            if (match($0, /^Impulsions [0-9]+ /)) pulses = substr($0, 12, RLENGTH - 12)
            if (match($0, /\(debordement\) [0-9]+$/)) overflow = substr($0, RSTART + 14)
        }
        block == "$DATE_MEA:" && $0 !~ /^[01][0-9]\/[0-3][0-9]\/[0-9][0-9][0-9][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$/ {
            bad["$DATE_MEA: " $0] = 1
        }
        block == "$MEAS_TIM:" {
            if (NF == 2 && $1 ~ /^[0-9]+\.[0-9]+$/ && $2 ~ /^[0-9]+\.[0-9]+$/) { live = $1; real = $2 }
            else bad["$MEAS_TIM: " $0] = 1
        }
        block == "$DATA:" && n[block] == 1 {
            if (NF == 2) { first = $1; last = $2 } else bad["$DATA: " $0] = 1
            next
        }
        block == "$DATA:" {
            if ($0 ~ /^[0-9]+$/) { lines++; sum += $0 } else bad["$DATA line: " $0] = 1
        }
        END {
            print blocks
            print first, last, lines + 0, sum + 0, overflow, pulses, live, real
            for (b in n) if (b != "$DATA:" && n[b] < 1) bad[b " empty"] = 1
            if (n["$DATE_MEA:"] != 1) bad["$DATE_MEA: " n["$DATE_MEA:"] " lines"] = 1
            if (n["$MEAS_TIM:"] != 1) bad["$MEAS_TIM: " n["$MEAS_TIM:"] " lines"] = 1
            for (f in bad) print "fault: " f
        }' "$1"
}
spe=$(read_spe "$SAVED")
check "the blocks, in order" '$SPEC_ID: $SPEC_REM: $DATE_MEA: $MEAS_TIM: $DATA:' "$(sed -n 1p <<<"$spe")"
check "every block in form" "" "$(sed -n '3,$p' <<<"$spe")"
read -r first last lines sum overflow pulses live real <<<"$(sed -n 2p <<<"$spe")"
check "\$DATA from channel 0 to 4095" "0 4095" "$first $last"
check "\$DATA: 4096 count lines" 4096 "$lines"
check "\$MEAS_TIM: live and real the same" "$real" "$live"

# Against the summary shown: 9 k pulses and 23956 k tenths of µs, one k.
counted=$((sum + ${overflow:-0}))
[[ $real =~ ^([0-9]+)\.([0-9]{7})$ ]] && tenths=$((10#${BASH_REMATCH[1]}${BASH_REMATCH[2]})) || tenths=-1
k=$((counted / PULSES_A_SERIES))
echo "the file: $sum counts, overflow ${overflow:-none}, $real s: k = $k series"
[ "$k" -ge 1 ] || fail "the file counts $counted pulses, not one series' $PULSES_A_SERIES"
check "the counts plus the overflow are « Impulsions mesurées » shown (9 k)" \
    $((k * PULSES_A_SERIES)) "$counted"
check "the time is « Durée de l'enregistrement » shown ($((k * TIME_A_SERIES / 10000)) ms), to 0.1 µs" \
    $((k * TIME_A_SERIES)) "$tenths"
check "\$SPEC_REM's pulses are the same" "$counted" "$pulses"

# Saved again to the same name, under the window manager: Return on the
# name, Qt asks whether to replace the file (a box over the dialog, of the
# same title), and « Oui » is answered by its key, Alt+O. The box and the
# dialog close one just after the other; openbox, which gives the keyboard
# back to the window used before once the box has gone, is held (SIGSTOP)
# from Alt+O until both have closed, as a window manager slower than the
# program is on a loaded machine: it sees the box gone once the dialog is
# gone too. The file is written anew (the same spectrum, over a text put in
# its place), and the window has the keyboard back: the X input focus, then
# Ctrl+C, which puts its picture (the size of the screen it fills) on the
# clipboard, where a marker of the test's was.
window=$(x getactivewindow 2>/dev/null) || fail "no window is active: openbox does not hold the screen"
check "openbox holds the window active" "$(x search --onlyvisible --name '^MIRTALE' | head -n 1)" "$window"
cp "$SAVED" "$WORK/first.spe"
echo "un autre fichier" >"$SAVED"
x key --clearmodifiers ctrl+s
await dialog_focused || fail "Ctrl+S opened no save dialog holding the keyboard: $await_failure"
x key --clearmodifiers ctrl+a
x type --delay 20 "$SAVED"
x key --clearmodifiers Return
asked() {
    local focus
    focus=$(x getwindowfocus -f 2>/dev/null) && [ "$focus" != "$dialog" ] &&
        [ "$(x getwindowname "$focus" 2>/dev/null)" = "$dialog_title" ]
}
await asked || fail "Return on the name of a file there asked nothing: $await_failure"
echo "ok: Qt asks whether to replace the file"
kill -STOP "$wm"
x key --clearmodifiers alt+o
await dialog_gone || fail "« Oui » (Alt+O) did not close the save dialog: $await_failure"
kill -CONT "$wm"
replaced() { cmp -s "$SAVED" "$WORK/first.spe" || grep -q "n'a pas été enregistré" "$WORK/program.log"; }
await replaced || fail "the file was not written anew: $await_failure"
check "the file is written anew, the same spectrum" "$(md5sum <"$WORK/first.spe")" "$(md5sum <"$SAVED")"
focused() { [ "$(x getwindowfocus -f 2>/dev/null)" = "$window" ]; }
await focused ||
    fail "the keyboard is not back to the window but on « $(x getwindowname "$(x getwindowfocus -f)") »: $await_failure"
echo "ok: the window has the X input focus back"
mark_clipboard
x key --clearmodifiers ctrl+c
await holder_gone || fail "Ctrl+C after the save dialog closed copied nothing: $await_failure"
clipboard_picture 1024 768 || fail "the clipboard holds no PNG of 1024 x 768"
echo "ok: Ctrl+C copies the window's picture"

# « Quitter », and « Quitter » again on the confirmation: the end, status 0.
step "« Quitter » asks to confirm" click 962 26
click_to_end 960 28 "« Quitter » on the confirmation"

xvfb_ours "$xvfb" "$d" || fail "the test's X server :$d ended before the test did"
kill -0 "$wm" 2>/dev/null || fail "the test's openbox ended before the test did"
if [ $failed -ne 0 ]; then
    echo "--- the file's head:"
    head -n 14 "$SAVED"
    program_output
    exit 1
fi
echo "PASSED"
