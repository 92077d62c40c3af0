# An X server of the test's own, for the scripts that start the programs on
# one (sourced, with bash).
#
# Xvfb picks a display no other server holds (-displayfd): on Linux a server
# listens on the abstract socket "@/tmp/.X11-unix/XN", which a second server
# cannot bind while the first runs, and it writes N only once it listens
# there. So two tests started side by side never share a screen. A client
# connects to that abstract socket first: while the server the test started
# holds it, the test's programs draw on its screen and nowhere else.
# 6 thread_limits_test.sh and 6 launcher_stderr_test.sh side by side, with
# 60 s deadlines, load 57 to 91 on 8 cores (other builds running): 12 runs
# and 24 runs, no X server lost or shared; one thread_limits_test.sh run
# failed, two of its programs ended by SIGKILL (status 137).

# Deadlines of progress. A wait on a program ends in failure only once the
# program has stopped getting anywhere: for STALL_SECONDS (30 by default) in
# a row it has neither done what is awaited nor ended nor used
# PROGRESS_TICKS clock ticks (5, 50 ms) of processor time. A program that is
# only slow, on a machine loaded by builds and other X programs, goes on
# using the processor and is waited for; one that waits for ever (a thread
# waiting for a thread the system refused, a window waiting for a reply that
# never comes) uses none, or a few timers' worth, and fails.
STALL_SECONDS=${STALL_SECONDS:-30}
PROGRESS_TICKS=${PROGRESS_TICKS:-5}

# The processor time the processes $@ have used so far, their threads
# together (utime + stime of /proc/PID/stat, in clock ticks); those that have
# ended count nothing.
cpu_ticks() {
    local pid stat sum=0 fields
    for pid in "$@"; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        read -r -a fields <<<"${stat##*) }"
        sum=$((sum + fields[11] + fields[12]))
    done
    echo "$sum"
}

# Starts a watch of the processes $@: progress_stalled then tells whether
# they have stalled since.
progress_start() {
    progress_ticks=$(cpu_ticks "$@")
    progress_at=$SECONDS
}

# Whether the processes $@ (the same as progress_start's, or some of them
# ended) have used less than PROGRESS_TICKS of processor time for
# STALL_SECONDS; a process of them that ended meanwhile is progress.
progress_stalled() {
    local now
    now=$(cpu_ticks "$@")
    if [ "$now" -lt "$progress_ticks" ] || [ $((now - progress_ticks)) -ge "$PROGRESS_TICKS" ]; then
        progress_ticks=$now
        progress_at=$SECONDS
        return 1
    fi
    [ $((SECONDS - progress_at)) -ge "$STALL_SECONDS" ]
}

# Waits until the command "${@:2}" succeeds (0), checked every 0.1 s, while
# the processes whose ids the function $1 prints make progress: 2 once they
# have stalled (progress_stalled). The list is read anew at each check, so
# that it may name processes started meanwhile.
await_progress() {
    local watch=$1
    shift
    progress_start $($watch)
    until "$@"; do
        progress_stalled $($watch) && return 2
        sleep 0.1
    done
}

# Starts Xvfb of 1024 x 768 on a display of its own choice, its number
# written to the file $1; sets d (the display's number) and xvfb (its
# process). No reset when its last client leaves: a program connecting then
# would be refused. Fails where no server came up (three tries), a try
# ending where Xvfb ends or stalls (progress_stalled).
start_own_xvfb() {
    local file=$1 try
    for try in 1 2 3; do
        : >"$file"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ac -br -noreset 3>"$file" >/dev/null 2>&1 &
        xvfb=$!
        d=
        progress_start "$xvfb"
        for ((;;)); do
            d=$(head -n 1 "$file" 2>/dev/null)
            [[ $d =~ ^[0-9]+$ ]] && xvfb_ours "$xvfb" "$d" &&
                xwd -root -silent -display ":$d" >/dev/null 2>&1 && return 0
            d=
            kill -0 "$xvfb" 2>/dev/null || break
            progress_stalled "$xvfb" && break
            sleep 0.1
        done
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    done
    return 1
}

# Whether the X server of process $1 runs and holds display $2's socket:
# the listening socket "@/tmp/.X11-unix/X$2" is one of its descriptors.
xvfb_ours() {
    local pid=$1 display=$2 inode
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] || return 1
    inode=$(awk -v path="@/tmp/.X11-unix/X$display" '$8 == path { print $7; exit }' /proc/net/unix)
    [ -n "$inode" ] && find "/proc/$pid/fd" -mindepth 1 -lname "socket:\[$inode\]" -print -quit 2>/dev/null | grep -q .
}
