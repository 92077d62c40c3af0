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
# pictures, MIRTALE_12's acquisitions for their real 2 min, 1 min and 50 s),
# while the script reads its resident memory every 50 ms (Rss of
# /proc/PID/smaps_rollup, exact; the kernel's VmHWM can read below a peak
# reached) and keeps the peak; the suite's target is under 60 000 kB at
# 1920x1080 for every program. MIRTALE_12 then runs its long session
# (probe_mirtale session), held to under 59 000 kB and to at most 64 kB of
# growth from after round 5 to after round 25. Ends with status 1 when a
# figure misses its target. A program takes more under
# X than offscreen (the X connection, the window's buffers): on the offscreen
# platform, when Xvfb is installed, the tours also run on an X server of the
# same size started for them (96 dpi, as offscreen), in a column of their own,
# held to the same target. XVFB=0 leaves it out.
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

conf=$(mktemp --suffix=.json)
trap 'rm -f "$conf"' EXIT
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
        dfile=$(mktemp)
        Xvfb -displayfd 3 -screen 0 "${W}x${H}x24" -dpi 96 -nolisten tcp -noreset 3>"$dfile" 2>/dev/null &
        xvfb_pid=$!
        trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$conf" "$dfile"' EXIT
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

python3 - "$PROBES" "$RUNS" "$XDISPLAY" $PROGRAMS <<'PY'
import os, statistics, subprocess, sys, time
probes, runs, xdisplay, names = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
times = {n: [] for n in names}
for n in names:  # warm the file cache once
    subprocess.run([f"{probes}/probe_{n}", "start"], check=True, capture_output=True)
for _ in range(runs):  # interleaved, so that the machine's load hits all alike
    for n in names:
        t0 = time.perf_counter()
        subprocess.run([f"{probes}/probe_{n}", "start"], check=True, capture_output=True)
        times[n].append(time.perf_counter() - t0)
# The median, the fastest run (the one the machine's other work disturbed
# least: on a shared machine it tells the programs' own cost best), and the
# median of each round's ratio to the minimal program run just before it
# (a load that comes and goes then hits both alike); then the peak resident
# memory of the program's tour, against the 60 000 kB target, and the same
# under Xvfb when the script started one. The peak is read from outside:
# `Rss` of /proc/PID/smaps_rollup (an exact walk of the pages; VmHWM, the
# kernel's counter, can read below a peak VmRSS reached) every 50 ms while
# the probe runs. Then MIRTALE_12's long session (probe_mirtale session: a
# recording of 1 000 000 pulses, then 25 rounds of every page and a
# recording of 200 000 pulses), held to a peak under 59 000 kB and to no
# more than 64 kB of growth from after round 5 to after round 25.
def watched(n, env=None, walk="tour"):
    """The probe's output and its peak Rss (kB), read every 50 ms."""
    proc = subprocess.Popen([f"{probes}/probe_{n}", walk], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, env=env)
    peak = 0
    while proc.poll() is None:
        try:
            with open(f"/proc/{proc.pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Rss:"):
                        peak = max(peak, int(line.split()[1]))
                        break
        except (OSError, ValueError):
            pass
        time.sleep(0.05)
    out = proc.stdout.read()
    if proc.wait() != 0:
        raise SystemExit(f"probe_{n} {walk} failed ({proc.returncode})")
    return out, peak

def tour(n, env=None):
    return watched(n, env)[1]

xenv = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=xdisplay) if xdisplay else None
ref = statistics.median(times["minimal"])
ref_min = min(times["minimal"])
head = f"{'program':10} {'median ms':>10} {'x minimal':>10} {'fastest ms':>11} {'x minimal':>10} {'x by round':>11} {'tour peak kB':>13}"
print(head + (f" {'under Xvfb kB':>14}" if xenv else ""), flush=True)
over = []
for n in names:
    kb = tour(n)
    xkb = tour(n, xenv) if xenv else None
    if kb >= 60000 or (xkb is not None and xkb >= 60000):
        over.append(n)
    med = statistics.median(times[n])
    low = min(times[n])
    paired = statistics.median(t / m for t, m in zip(times[n], times["minimal"]))
    line = f"{n:10} {med * 1000:10.1f} {med / ref:10.2f} {low * 1000:11.1f} {low / ref_min:10.2f} {paired:11.2f} {kb:13d}"
    print(line + (f" {xkb:14d}" if xkb is not None else ""), flush=True)
print("memory: every program under 60 000 kB" if not over else "memory: at 60 000 kB or over: " + ", ".join(over))

if "mirtale" in names:
    bad = []
    for where, env in [("offscreen", None)] + ([("Xvfb", xenv)] if xenv else []):
        t0 = time.perf_counter()
        out, peak = watched("mirtale", env, "session")
        rounds = {int(l.split()[1]): int(l.split()[3]) for l in out.splitlines() if l.startswith("round ")}
        growth = rounds[max(rounds)] - rounds[5] if 5 in rounds else 0
        print(f"MIRTALE_12 long session, {where}: peak {peak} kB, after round 5 {rounds.get(5)} kB, "
              f"after round {max(rounds)} {rounds[max(rounds)]} kB ({growth:+d} kB), "
              f"{time.perf_counter() - t0:.0f} s", flush=True)
        if peak >= 59000 or growth > 64:
            bad.append(where)
    print("long session: peak under 59 000 kB, growth within 64 kB" if not bad
          else "long session: over 59 000 kB or growing: " + ", ".join(bad))
    over += bad
sys.exit(1 if over else 0)
PY
