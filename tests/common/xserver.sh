# An X server of the test's own, for the scripts that start the programs on
# one (sourced, with bash, after harness.sh).
#
# Xvfb picks a display no other server holds (-displayfd): on Linux a server
# listens on the abstract socket "@/tmp/.X11-unix/XN", which a second server
# cannot bind while the first runs, and it writes N only once it listens
# there. So two tests started side by side never share a screen. It listens
# there alone (-nolisten unix -nolisten tcp): no socket in /tmp/.X11-unix,
# no lock file in /tmp, nothing on disk that an Xvfb ended by SIGKILL would
# leave; clients (libxcb) connect to the abstract socket. While the server
# the test started holds it, the test's programs draw on its screen and
# nowhere else.
# 6 thread_limits_test.sh and 6 launcher_stderr_test.sh side by side, with
# 60 s deadlines, load 57 to 91 on 8 cores (other builds running): 12 runs
# and 24 runs, no X server lost or shared; one thread_limits_test.sh run
# failed, two of its programs ended by SIGKILL (status 137).

# Whether the X server of process $1 runs and holds display $2's socket:
# the listening socket "@/tmp/.X11-unix/X$2" is one of its descriptors.
xvfb_ours() {
    local pid=$1 display=$2 inode
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] || return 1
    inode=$(awk -v path="@/tmp/.X11-unix/X$display" '$8 == path { print $7; exit }' /proc/net/unix)
    [ -n "$inode" ] && find "/proc/$pid/fd" -mindepth 1 -lname "socket:\[$inode\]" -print -quit 2>/dev/null | grep -q .
}

# The server being started, as a wait watches it.
starting_xvfb() { echo "$xvfb"; }
# Whether the server being started serves its screen (d set) or has ended
# (d empty); its display is read from the file $xvfb_file.
xvfb_settled() {
    d=$(head -n 1 "$xvfb_file" 2>/dev/null)
    [[ $d =~ ^[0-9]+$ ]] && xvfb_ours "$xvfb" "$d" && xwd -root -silent -display ":$d" >/dev/null 2>&1 && return 0
    d=
    ! kill -0 "$xvfb" 2>/dev/null
}

# Starts Xvfb of 1024 x 768 on a display of its own choice, its number
# written to the file $1; sets d (the display's number) and xvfb (its
# process). No reset when its last client leaves: a program connecting then
# would be refused. No auto-repeat (-r): a key that xdotool holds down past
# the repeat delay, on a loaded machine, would otherwise be typed twice or
# more (a path typed in a save dialog came out as « hhisto.csv »). Fails
# where no server came up (three tries), a try ending where Xvfb ends or
# stalls (harness.sh: await_progress).
start_own_xvfb() {
    xvfb_file=$1
    local try
    for try in 1 2 3; do
        : >"$xvfb_file"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -nolisten unix -ac -br -noreset -r \
            3>"$xvfb_file" >/dev/null 2>&1 &
        xvfb=$!
        d=
        await_progress starting_xvfb xvfb_settled && [ -n "$d" ] && return 0
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    done
    return 1
}

# The window manager being started, as a wait watches it.
starting_wm() { echo "$wm"; }
# Whether the window manager being started has taken the screen or has
# ended: it sets the number of desktops on the root window once it has
# taken the root window's requests over (a window shown after that is one
# it manages); a bare server has none set.
wm_settled() {
    DISPLAY=":$d" xdotool get_num_desktops >/dev/null 2>&1 || ! kill -0 "$wm" 2>/dev/null
}

# Starts openbox on the test's X server (start_own_xvfb), with the settings
# the system ships (no user's own: its home, and where it writes its log,
# is the folder $1): each new window takes the keyboard, and when the window
# holding it closes, the window used before it takes it back. Sets wm (its
# process); fails where openbox ended, or stalled, before it took the screen.
start_own_openbox() {
    DISPLAY=":$d" HOME=$1 XDG_CONFIG_HOME=$1/.config XDG_CACHE_HOME=$1/.cache openbox --sm-disable \
        >/dev/null 2>&1 &
    wm=$!
    await_progress starting_wm wm_settled && kill -0 "$wm" 2>/dev/null
}
