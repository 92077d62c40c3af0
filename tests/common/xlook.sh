# What the X tests that click through a program look at on their own X
# server: the screen's picture as a sum, a rectangle's pixels as a sum,
# xdotool on that display, and whether the screen changed or settled.
# Sourced after xserver.sh (start_own_xvfb sets d, the display's number);
# area() writes its screenshot in $WORK; await() waits on the process
# whose id is in $program; step() and start_program() call the script's
# own fail().

# The whole screen's pixels, as a sum.
screen() { xwd -root -silent -display ":$d" 2>/dev/null | md5sum | cut -d' ' -f1; }
# The pixels of the screen's rectangle from x $1 to $2 and from y $3 to
# $4, as a sum (32 bits a pixel).
area() {
    local file=$WORK/shot header size colours line y
    xwd -root -silent -display ":$d" >"$file" 2>/dev/null || { echo none; return; }
    read -r -a header <<<"$(od -An -v -tu4 --endian=big -N100 -w100 "$file")"
    size=${header[0]} line=${header[12]} colours=${header[19]}
    for ((y = $3; y <= $4; y++)); do
        tail -c +$((size + colours * 12 + y * line + $1 * 4 + 1)) "$file" | head -c $((($2 - $1 + 1) * 4))
    done | md5sum | cut -d' ' -f1
}
x() { DISPLAY=:$d xdotool "$@"; }
# The screen differs from the sum kept in $shown.
changed() { [ "$(screen)" != "$shown" ]; }
# Two looks at the screen 0.3 s apart agree.
still() {
    local a
    a=$(screen)
    sleep 0.3
    [ "$(screen)" = "$a" ]
}
# Waits by progress (harness.sh) until "$@" holds, watching the program
# (not the X server); a stall prints the program's threads.
watched() { echo "${program:-}"; }
stalls=0
await() {
    await_progress watched "$@" && return 0
    stalls=$((stalls + 1))
    describe_stall "$program" "$WORK/stall.$stalls"
    echo "--- the program stalled, waiting for: $*"
    cat "$WORK/stall.$stalls"
    return 1
}

# A gesture that must change the screen, then the screen settled:
# "step WHAT move X Y" points there; "step WHAT click X Y" points there,
# then clicks, as a hand does.
step() {
    local what=$1
    shift
    shown=$(screen)
    x mousemove "$2" "$3"
    if [ "$1" = click ]; then
        sleep 0.1
        x click 1
    fi
    await changed || fail "$what: nothing changed on screen, $await_failure"
    await still || fail "$what: the screen did not settle, $await_failure"
    echo "ok: $what"
}

# Starts $PROGRAM in $WORK/here (where its data file lies), with its home
# and runtime folder in $WORK, on a French desktop; its id in $program, its
# output in $WORK/program.log; then waits for its window, settled.
start_program() {
    shown=$(screen)
    (cd "$WORK/here" && exec env DISPLAY=":$d" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" QT_QPA_PLATFORM=xcb \
        LANG=fr_FR.UTF-8 LC_ALL= ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
        "$PROGRAM" >"$WORK/program.log" 2>&1) &
    program=$!
    await changed || fail "no window: $await_failure"
    await still || fail "the window did not settle: $await_failure"
    echo "ok: the window is up"
}
