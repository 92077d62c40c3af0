#!/usr/bin/env bash
# Start-up time to the first painted window and peak resident memory of each
# program, side by side with a minimal Qt program that paints one window of
# the same size (the machine's absolute times vary: the ratio is what counts).
#
#   bash scripts/measure-startup.sh [build-dir] [runs] [WIDTHxHEIGHT]
#
# Builds the start-up probes it runs (bench/startup) into the build folder
# first, configuring it with the benchmarks if it was configured without them
# (as scripts/run.sh does). Runs headless on the offscreen platform at the
# given screen size (1920x1080 by default); with DISPLAY set and PLATFORM=xcb
# it uses that X server.
#
# Memory: each program's probe goes through a tour of every screen, run and
# page (bench/startup/probe_*.cpp; long counts at the highest rate among
# them; each program with pages runs once more after its pages and
# pictures, MIRTALE_12's acquisitions for their real 2 min, 1 min and 50 s;
# the launcher's and the minimal program's tours end at their first paint).
# A tour's peak is the largest of the script's readings of its resident
# memory every 20 ms (Rss of /proc/PID/smaps_rollup, exact), of its VmHWM
# (the kernel's high mark, /proc/PID/status) then and once more after its
# walk, the probe waiting for it (PROBE_HOLD), and of the probe's own peak,
# which it prints at its end (VmHWM, or its exact Rss then if VmHWM reads
# below it): a short tour ends between two readings, a spike of a few tens
# of ms passes between two, and VmHWM, kept from counters that lag the
# pages, may read below a peak. Target: under 60 000 kB at 1920x1080 for
# every program.
# MIRTALE_12 then runs its long session (probe_mirtale session: a recording
# of 1 000 000 pulses, 50 rounds of every signal screen, every page and a
# recording of 200 000 pulses more), held to a peak under 59 500 kB (the
# line gives the polled Rss and VmHWM beside it) and to at most 64 kB of
# growth from after round 25 to after round 50 (rounds 5, 25 and 50
# printed, each after its recording, the spectrum on the screen); each
# recording prints the pulses it recorded, and a session with a recording
# short of its count, or with fewer recordings than rounds and one, misses
# its target. Under Xvfb the session is clicked through the X server as a
# user clicks it (xdotool; without it, the probe calls what the clicks call
# and the script says so): there it reads what MIRTALE_12's own window
# takes (bench/startup/replay_clicks.py replays the same clicks on the
# program itself to compare). SESSION_ONLY=1 runs the long session alone.
# Ends with status 1 when a figure misses its target; the last
# line says which, the script's time and the load. A program takes more
# under X than offscreen (the X connection, the window's buffers): on the
# offscreen platform, when Xvfb is installed, each tour and the long session
# also run on an X server of the same size started for them (96 dpi, as
# offscreen), side by side with the offscreen run, in a column of their
# own, held to the same targets. XVFB=0 leaves it out.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
RUNS=${2:-41}
SIZE=${3:-1920x1080}
W=${SIZE%x*}
H=${SIZE#*x}
PROGRAMS="minimal orvane solbeq mirtale zelphia2"
PROBES="$BUILD/bench/startup"

if ! grep -qs '^ZELPHIA2_BENCH:BOOL=ON' "$BUILD/CMakeCache.txt"; then
    echo "configuring $BUILD with the benchmarks and start-up probes" >&2
    cmake -S "$ROOT" -B "$BUILD" -DZELPHIA2_BENCH=ON >/dev/null
fi
targets=()
for n in $PROGRAMS; do targets+=("probe_$n"); done
cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]}" >/dev/null ||
    { echo "could not build ${targets[*]} in $BUILD (Google Benchmark installed? scripts/install-deps.sh)" >&2; exit 1; }

# One folder of the script's own, removed at its end: the screen's
# configuration, the display Xvfb took, and Qt's runtime folder where the
# session sets none (Qt would otherwise make one in TMPDIR and leave it).
WORK=$(mktemp -d) || { echo "no folder could be made in ${TMPDIR:-/tmp}" >&2; exit 1; }
trap 'rm -rf "$WORK"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$WORK/runtime"
    export XDG_RUNTIME_DIR="$WORK/runtime"
fi
conf=$WORK/screen.json
cat > "$conf" <<JSON
{ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": $W, "height": $H,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
XDISPLAY=
xvfb_pid=
if [ "${PLATFORM:-offscreen}" = offscreen ]; then
    export QT_QPA_PLATFORM="offscreen:configfile=$conf"
    if [ "${XVFB:-1}" != 0 ] && command -v Xvfb >/dev/null; then
        # -noreset: the server stays up between the probes (a server that
        # resets when its last client leaves refuses the next one meanwhile).
        dfile=$WORK/display
        Xvfb -displayfd 3 -screen 0 "${W}x${H}x24" -dpi 96 -nolisten tcp -noreset 3>"$dfile" 2>/dev/null &
        xvfb_pid=$!
        trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$WORK"' EXIT
        for _ in $(seq 100); do
            [ -s "$dfile" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        [ -s "$dfile" ] && XDISPLAY=:$(head -n1 "$dfile") || echo "Xvfb did not start: tours offscreen only" >&2
    fi
else
    export QT_QPA_PLATFORM="$PLATFORM"
fi

[ "${SESSION_ONLY:-0}" = 1 ] && PROGRAMS=mirtale
PYTHONPATH="$ROOT/bench/startup" PYTHONDONTWRITEBYTECODE=1 python3 - "$PROBES" "$RUNS" "$XDISPLAY" "${SESSION_ONLY:-0}" $PROGRAMS <<'PY'
import os, statistics, subprocess, sys, threading, time
from replay_clicks import kilobytes  # a figure in kB of /proc/PID/NAME
probes, runs, xdisplay, session_only, names = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4] == "1", sys.argv[5:]
started = time.perf_counter()
TOUR_KB = 60000     # every program's tour, offscreen and under Xvfb
SESSION_KB = 59500  # MIRTALE_12's long session: 500 kB under the tours' target
GROWTH_KB = 64      # the long session's growth from round 25 to round 50
FIRST_PULSES = 1000000  # the long session's first recording
ROUND_PULSES = 200000   # each round's recording
times = {n: [] for n in names}
for n in names:  # warm the file cache once
    subprocess.run([f"{probes}/probe_{n}", "start"], check=True, capture_output=True)
for _ in range(0 if session_only else runs):  # interleaved, so that the machine's load hits all alike
    for n in names:
        t0 = time.perf_counter()
        subprocess.run([f"{probes}/probe_{n}", "start"], check=True, capture_output=True)
        times[n].append(time.perf_counter() - t0)
# The median, the fastest run (the one the machine's other work disturbed
# least: on a shared machine it tells the programs' own cost best), and the
# median of each round's ratio to the minimal program run just before it
# (a load that comes and goes then hits both alike); then the peak resident
# memory of the program's tour, offscreen and, when the script started
# Xvfb, under Xvfb (the two runs side by side), against the 60 000 kB
# target. The peak of a run is the largest of its readings: `Rss` of
# /proc/PID/smaps_rollup (an exact walk of the pages) and VmHWM of
# /proc/PID/status read from outside every 20 ms while the probe runs and
# once more when it has printed its peak, and the probe's own at its end
# (its VmHWM, or its exact Rss then where VmHWM reads below it): the
# launcher's and the minimal program's tours end at their first paint,
# between two polled readings. Then MIRTALE_12's long session (probe_mirtale
# session: a recording of 1 000 000 pulses, then 50 rounds of every signal
# screen, every page and a recording of 200 000 pulses more), held to a peak
# under 59 500 kB and to no more than 64 kB of growth from after round 25 to
# after round 50, when the session has settled (its first rounds still take
# memory the heap keeps from then on).
def watched(n, envs, walk="tour"):
    """Runs probe_n walk once in each environment, side by side: for each,
    its output, its peak (kB) and what the peak is the larger of: the exact
    Rss read every 20 ms, the process's VmHWM read at the same times and
    once more after its walk (the probe, with PROBE_HOLD, waits for its
    standard input to close before it ends), and the probe's own."""
    procs = [subprocess.Popen([f"{probes}/probe_{n}", walk], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True,
                              env=dict(env or os.environ, PROBE_HOLD="1")) for env in envs]
    outs = [[] for _ in procs]
    ended = [threading.Event() for _ in procs]
    def read(p, o, e):
        for line in p.stdout:
            o.append(line)
            if line.startswith("peak_rss_kb "):
                e.set()
        e.set()
    polled = [0] * len(procs)
    hwm = [0] * len(procs)
    readers = [threading.Thread(target=read, args=(p, o, e)) for p, o, e in zip(procs, outs, ended)]
    for r in readers:
        r.start()
    while any(p.poll() is None for p in procs):
        for k, p in enumerate(procs):
            if p.poll() is not None or p.stdin.closed:
                continue
            polled[k] = max(polled[k], kilobytes(p.pid, "smaps_rollup", "Rss:"))
            hwm[k] = max(hwm[k], kilobytes(p.pid, "status", "VmHWM:"))
            if ended[k].is_set():
                p.stdin.close()  # the walk is over: its last readings taken
        time.sleep(0.02)
    for r in readers:
        r.join()
    results = []
    for k, p in enumerate(procs):
        if p.wait() != 0:
            raise SystemExit(f"probe_{n} {walk} failed ({p.returncode})")
        out = "".join(outs[k])
        own = [int(l.split()[1]) for l in out.splitlines() if l.startswith("peak_rss_kb ")]
        if not own:
            raise SystemExit(f"probe_{n} {walk} printed no peak")
        results.append((out, max(polled[k], hwm[k], own[-1]), polled[k], hwm[k]))
    return results

xenv = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=xdisplay) if xdisplay else None
envs = [None] + ([xenv] if xenv else [])
where = ["offscreen"] + (["Xvfb"] if xenv else [])
over = []
if not session_only:
    ref = statistics.median(times["minimal"])
    ref_min = min(times["minimal"])
    head = f"{'program':10} {'median ms':>10} {'x minimal':>10} {'fastest ms':>11} {'x minimal':>10} {'x by round':>11} {'tour peak kB':>13}"
    print(head + (f" {'under Xvfb kB':>14}" if xenv else ""), flush=True)
    for n in names:
        kbs = [kb for _, kb, _, _ in watched(n, envs)]
        over += [f"{n} ({w})" for w, kb in zip(where, kbs) if kb >= TOUR_KB]
        med = statistics.median(times[n])
        low = min(times[n])
        paired = statistics.median(t / m for t, m in zip(times[n], times["minimal"]))
        line = f"{n:10} {med * 1000:10.1f} {med / ref:10.2f} {low * 1000:11.1f} {low / ref_min:10.2f} {paired:11.2f} {kbs[0]:13d}"
        print(line + (f" {kbs[1]:14d}" if xenv else ""), flush=True)
    print(f"tour peaks under {TOUR_KB} kB, every program, " + " and ".join(where) + ": " +
          ("yes" if not over else "no: " + ", ".join(over)), flush=True)

if "mirtale" in names:
    bad = []
    t0 = time.perf_counter()
    for w, (out, peak, rss, hwm) in zip(where, watched("mirtale", envs, "session")):
        rounds = {int(l.split()[1]): int(l.split()[3]) for l in out.splitlines() if l.startswith("round ")}
        played = len(rounds)
        if not all(r in rounds for r in (5, 25, 50)):
            bad.append(f"{w}: no rounds 5, 25 and 50 (PROBE_ROUNDS?)")
            rounds = {r: rounds.get(r, 0) for r in (5, 25, 50)} | rounds
        growth = rounds[50] - rounds[25]
        recorded = [int(l.split()[1]) for l in out.splitlines() if l.startswith("recorded ")]
        wanted = [FIRST_PULSES] + [ROUND_PULSES] * played
        short = [f"recording {k + 1} {got} of {want}" for k, (got, want) in enumerate(zip(recorded, wanted)) if got < want]
        if len(short) > 3:
            short = short[:3] + [f"{len(short) - 3} more recordings short"]
        if len(recorded) != len(wanted):
            short.append(f"{len(recorded)} recordings for {played} rounds")
        way = "clicked" if "input x" in out.splitlines() else "called (no xdotool?)" if w == "Xvfb" else "called"
        print(f"MIRTALE_12 long session, {w} ({way}): peak {peak} kB (Rss every 20 ms {rss}, VmHWM {hwm}); after round 5 {rounds[5]} kB, "
              f"round 25 {rounds[25]} kB, round 50 {rounds[50]} kB (25 to 50: {growth:+d} kB); "
              f"{len(recorded)} recordings, {min(recorded[1:] or [0])} to {max(recorded[1:] or [0])} pulses "
              f"after the first's {recorded[0] if recorded else 0}", flush=True)
        if short:
            bad.append(f"{w}: short session (" + ", ".join(short) + ")")
        if peak >= SESSION_KB:
            bad.append(f"{w}: peak {peak} kB")
        if growth > GROWTH_KB:
            bad.append(f"{w}: {growth:+d} kB from round 25 to 50")
    print(f"long session ({time.perf_counter() - t0:.0f} s), " + " and ".join(where) +
          f": every recording whole, peak under {SESSION_KB} kB and at most {GROWTH_KB} kB more after round 50 than after round 25: " +
          ("yes" if not bad else "no: " + ", ".join(bad)), flush=True)
    over += bad
print(f"{'every target met' if not over else 'targets missed'}; "
      f"{time.perf_counter() - started:.0f} s; load average {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f} on {os.cpu_count()} cores")
sys.exit(1 if over else 0)
PY
