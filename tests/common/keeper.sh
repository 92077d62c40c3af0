# The keeper of a test script (harness.sh), and the reclaim it shares with
# the script's own end.
#
#   bash keeper.sh PID START TOKEN WORK
#
# Waits, outside the test's tree of processes, until the test's process
# (PID, started at START) has ended, then reclaims what it left (reclaim):
# nothing where the test ended in order (its folder WORK is gone). It looks
# twice a second: a test killed leaves its programs running for half a
# second at most.

# When process $1 started (field 22 of /proc/PID/stat, in clock ticks since
# the boot); nothing once it has ended. With its id it names the process:
# an id is reused, not with the same start.
started() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    read -r -a fields <<<"${stat##*) }"
    echo "${fields[19]}"
}

# Ends every process that carries the token $1 in its environment, but the
# calling shell: each stopped first (so that none starts another
# meanwhile), then killed; again until none is left. As root that reaches
# the programs a test runs as other user ids too.
end_processes() {
    local token=$1 pids pid live
    for _ in $(seq 100); do
        pids=$(grep -lsxzF "ZELPHIA2_TEST_RUN=$token" /proc/[0-9]*/environ | cut -d/ -f3 |
            grep -vxF -e "$$" -e "$BASHPID")
        # Those that ran for the search alone have ended.
        live=()
        for pid in $pids; do [ -e "/proc/$pid" ] && live+=("$pid"); done
        [ ${#live[@]} -gt 0 ] || return 0
        for pid in "${live[@]}"; do kill -STOP "$pid" 2>/dev/null; done
        for pid in "${live[@]}"; do kill -KILL "$pid" 2>/dev/null; done
        sleep 0.1
    done
}

# Ends the processes of the test whose token is $1, then removes what its
# work folder $2 names in "made" (one a line):
#   folder PATH   a folder of the test's, removed;
#   claim PATH    a claim folder (claims.sh), removed under the lock of the
#                 folder of claims, and that folder too once empty;
# then the work folder itself.
reclaim() {
    local token=$1 work=$2 kind path
    end_processes "$token"
    if [ -f "$work/made" ]; then
        while read -r kind path; do
            case $kind in
            folder) rm -rf -- "$path" ;;
            claim)
                [ -d "${path%/*}" ] &&
                    flock "${path%/*}" sh -c 'rm -rf -- "$1" && rmdir -- "${1%/*}" 2>/dev/null' sh "$path"
                ;;
            esac
        done <"$work/made"
    fi
    rm -rf -- "$work"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    pid=$1 start=$2 token=$3 work=$4
    while [ "$(started "$pid")" = "$start" ]; do sleep 0.5; done
    [ -d "$work" ] && reclaim "$token" "$work"
    exit 0
fi
