#!/usr/bin/env bash
# The launcher with its standard error on a FIFO that nobody reads (a pager
# paused, a terminal stopped), on an X server.
#
#   bash tests/zelphia2/launcher_stderr_test.sh SUITE_DIR
#
# The launcher runs from a copy of the staged suite in which ORVANE_12 is a
# stand-in that writes 50 000 numbered lines (289 KB) on its standard error,
# then notes that it is through; MIRTALE_12 is missing. Twice, on an X server
# of 1024 x 768, with the FIFO held open by a process that never reads it:
#   1. a click on ORVANE: the stand-in gets through its writing; a click on
#      MIRTALE: the launcher's red error line shows (it answers); then the
#      FIFO is read: every line comes out, in order; " Quitter " ends it;
#   2. the same click on ORVANE, then " Quitter " while nothing is read:
#      the launcher ends, with status 0.
# Each step waits for what a working launcher does at once for as long as
# the launcher, the stand-in or the FIFO's reader makes progress
# (harness.sh: await_progress), and fails once they have used no
# processor for STALL_SECONDS without doing it: a launcher slowed by a
# loaded machine passes, a frozen one fails, its threads shown. Each step's
# verdict is printed as soon as it is decided. Skipped (status 77) where Xvfb, xdotool or xwd is missing
# (scripts/install-deps.sh installs them).
set -uo pipefail
source "$(dirname "$0")/../common/harness.sh"
source "$HARNESS_DIR/xserver.sh"

SUITE=${1:?usage: launcher_stderr_test.sh SUITE_DIR}
LINES=50000

for tool in Xvfb xdotool xwd md5sum mkfifo od awk; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x "$SUITE/ZELPHIA2/ZELPHIA2" ] || { echo "FAILED: $SUITE/ZELPHIA2/ZELPHIA2 is not built"; exit 1; }

harness_start launcher_stderr

# The launcher's home and runtime folder (Qt would make one in TMPDIR).
mkdir -p "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"

# The copy: the launcher itself (it finds the suite from its own place), the
# stand-in for ORVANE_12, no MIRTALE_12.
mkdir -p "$WORK/SUITE/ZELPHIA2/ORVANE_12"
cp "$SUITE/ZELPHIA2/ZELPHIA2" "$WORK/SUITE/ZELPHIA2/ZELPHIA2"
cat >"$WORK/SUITE/ZELPHIA2/ORVANE_12/ORVANE_12" <<EOF
#!/bin/sh
echo \$\$ > "$WORK/standin.\$\$"
seq 1 $LINES >&2
touch "$WORK/written"
exec sleep 300
EOF
chmod 755 "$WORK/SUITE/ZELPHIA2/ORVANE_12/ORVANE_12"

# An X server of the test's own (xserver.sh).
start_own_xvfb "$WORK/display" || { echo "FAILED: Xvfb did not start"; exit 1; }

screen() { xwd -root -silent -display ":$d" 2>/dev/null | md5sum | cut -d' ' -f1; }
click() { DISPLAY=:$d xdotool mousemove "$1" "$2" click 1; }

# How many pixels of pure red (the launcher's error line) rows $1 to $2 of
# the screen hold (32 bits a pixel; red is 0x00ff0000 either way round but
# for the pad byte).
red_pixels() {
    local file=$WORK/shot header size colours line
    xwd -root -silent -display ":$d" >"$file" 2>/dev/null || { echo 0; return; }
    read -r -a header <<<"$(od -An -v -tu4 --endian=big -N100 -w100 "$file")"
    size=${header[0]} line=${header[12]} colours=${header[19]}
    tail -c +$((size + colours * 12 + $1 * line + 1)) "$file" | head -c $((($2 - $1 + 1) * line)) |
        od -An -v -tx4 -w4 | grep -c -E '^ (00|ff)ff0000$|^ 0000ff(00|ff)$'
}

# Whether the screen differs from $empty; whether the red line shows.
screen_changed() { [ "$(screen)" != "$empty" ]; }
red_line() { [ "$(red_pixels 560 575)" -gt 1000 ]; }

# The processes whose progress a wait watches: the launcher, the stand-ins,
# the FIFO's reader (not the X server: see harness.sh).
watched() { echo "${launcher:-}" "${reader:-}" $(cat "$WORK"/standin.* 2>/dev/null); }

# Waits until the command $@ succeeds, for as long as the watched processes
# make progress; where they stall, the launcher's threads are shown.
stalls=0
await() {
    await_progress watched "$@" && return 0
    stalls=$((stalls + 1))
    describe_stall "$launcher" "$WORK/stall.$stalls"
    echo "--- the launcher stalled, waiting for: $*"
    cat "$WORK/stall.$stalls"
    return 1
}

failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Starts the launcher with its standard error on a fresh FIFO held open by a
# process that never reads it; sets launcher, fifo; waits for its window.
start_launcher() {
    fifo=$WORK/fifo.$1
    rm -f "$WORK/written"
    mkfifo "$fifo"
    sleep 600 <"$fifo" &
    empty=$(screen)
    env DISPLAY=":$d" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" QT_QPA_PLATFORM=xcb \
        ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
        "$WORK/SUITE/ZELPHIA2/ZELPHIA2" >/dev/null 2>"$fifo" &
    launcher=$!
    await screen_changed || { fail "run $1: no launcher window, $await_failure"; return 1; }
    sleep 0.5
}

launcher_gone() { ! kill -0 "$launcher" 2>/dev/null; }

# Quitter, and the launcher's end with status 0.
quit() {
    click 956 32
    if await launcher_gone; then
        wait "$launcher"
        local status=$?
        [ $status -eq 0 ] || fail "run $1: \" Quitter \" ended the launcher with status $status"
        echo "run $1: \" Quitter \" ends the launcher"
    else
        fail "run $1: \" Quitter \" did not end the launcher"
    fi
}

# 1. Written while nobody reads; the window answers; all of it comes out.
if start_launcher 1; then
    click 235 527
    if await test -e "$WORK/written"; then
        echo "run 1: the simulator wrote its $LINES lines while nobody read"
    else
        fail "run 1: the simulator was held up writing its standard error"
    fi
    click 788 527
    if await red_line; then
        echo "run 1: the launcher answers a click (the red line shows)"
    else
        fail "run 1: the launcher's window did not answer a click"
    fi
    cat "$fifo" >"$WORK/got" &
    reader=$!
    if await grep -qx "$LINES" "$WORK/got" && grep -x '[0-9]*' "$WORK/got" | cmp -s - <(seq 1 $LINES); then
        echo "run 1: once read, every line comes out, in order"
    else
        fail "run 1: not every line came out in order ($(grep -cx '[0-9]*' "$WORK/got") of $LINES)"
    fi
    quit 1
fi

# 2. " Quitter " while nobody reads.
if start_launcher 2; then
    click 235 527
    await test -e "$WORK/written" || fail "run 2: the simulator was held up writing its standard error"
    quit 2
fi

# Every verdict was read on the test's own screen.
xvfb_ours "$xvfb" "$d" || fail "the test's X server :$d ended before the test did"
[ $failed -eq 0 ] && echo "PASSED" && exit 0
exit 1
