# What the X tests that click through a program look at on their own X
# server: the screen's picture as a sum, a rectangle's pixels as a sum,
# xdotool on that display, and whether the screen changed or settled.
# Sourced after xserver.sh (start_own_xvfb sets d, the display's number);
# area() writes its screenshot in $WORK; await() waits on the process
# whose id is in $program, whose output start_program() keeps in
# $WORK/program.log; fail() ends the test, that output shown.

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
clipboard_tool() { DISPLAY=:$d xclip -selection clipboard "$@"; }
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

# The program's output (its standard error: a refused save is told there).
program_output() {
    [ -s "$WORK/program.log" ] || return 0
    echo "--- the program's output:"
    cat "$WORK/program.log"
}
fail() {
    echo "FAILED: $*"
    program_output
    exit 1
}

# Whether a read of the X clipboard (as the type $1, text where none) has
# ended, what it gave then in $WORK/clip: read by xclip in the background,
# one read at a time, so that a wait on it watches the program (the
# clipboard's owner) rather than hangs in a read.
clipboard() {
    if [ -z "${reader:-}" ]; then
        clipboard_tool ${1:+-t "$1"} -o >"$WORK/clip" 2>/dev/null &
        reader=$!
    fi
    ! kill -0 "$reader" 2>/dev/null || return 1
    reader=
}
clipboard_holds() { clipboard && [ "$(<"$WORK/clip")" = "$1" ]; }
holder_gone() { ! kill -0 "$holder" 2>/dev/null; }

# A text marker on the clipboard, held by an xclip of the test's ($holder)
# until another program takes the clipboard: once that xclip has ended, a
# copy asked of the program is done.
mark_clipboard() {
    local marker="marker $RANDOM$RANDOM"
    printf %s "$marker" | clipboard_tool -i -quiet >/dev/null 2>&1 &
    holder=$!
    await clipboard_holds "$marker" || fail "the clipboard did not take the marker: $await_failure"
}

# Whether the clipboard holds a picture (PNG) of $1 x $2 pixels (its header's
# width and height), read as the program gives it.
clipboard_picture() {
    await clipboard image/png || fail "the clipboard's picture could not be read: $await_failure"
    [ "$(head -c 8 "$WORK/clip" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] &&
        [ "$(tail -c +17 "$WORK/clip" | head -c 8 | od -An -tu4 --endian=big | xargs)" = "$1 $2" ]
}

# The save dialog titled $dialog_title shows and holds the X input focus
# (keys typed before it does go to the window under it); its window in
# $dialog.
dialog_title="Enregistrer les mesures"
dialog_focused() {
    dialog=$(x search --onlyvisible --name "^$dialog_title\$" 2>/dev/null | head -n 1)
    [ -n "$dialog" ] && [ "$(x getwindowfocus -f 2>/dev/null)" = "$dialog" ]
}
dialog_gone() { ! x search --onlyvisible --name "^$dialog_title\$" >/dev/null 2>&1; }
saved_or_refused() { [ -s "$1" ] || grep -q "n'a pas été enregistré" "$WORK/program.log"; }

# Saves as a user does: Ctrl+S; in the save dialog, once it holds the
# keyboard, Ctrl+A and the path $1 typed over the suggested name; Return;
# the dialog gone, the file written there.
save_typed() {
    local path=$1
    x key --clearmodifiers ctrl+s
    await dialog_focused || fail "Ctrl+S opened no save dialog holding the keyboard: $await_failure"
    echo "ok: Ctrl+S opens the save dialog"
    x key --clearmodifiers ctrl+a
    x type --delay 20 "$path"
    x key --clearmodifiers Return
    await dialog_gone || fail "Return did not close the save dialog: $await_failure"
    await saved_or_refused "$path" || fail "nothing written at $path: $await_failure"
    [ -s "$path" ] || fail "the save was refused, nothing written at $path"
    echo "ok: the file is written where typed"
}

# A click at X $1, Y $2 that ends the program ($3 says what was clicked):
# waits for its end, which must come with status 0.
click_to_end() {
    x mousemove "$1" "$2"
    sleep 0.1
    x click 1
    gone() { ! kill -0 "$program" 2>/dev/null; }
    await gone || fail "$3 did not end the program: $await_failure"
    wait "$program"
    check "$3 ends the program with status 0" 0 $?
}
