#!/usr/bin/env bash
# Start-up time to the first painted window and peak resident memory of each
# program, side by side with a minimal Qt program that paints one window of
# the same size (the machine's absolute times vary: the ratio is what counts).
#
#   bash scripts/measure-startup.sh [build-dir] [runs] [WIDTHxHEIGHT]
#
# Runs headless on the offscreen platform at the given screen size (1920x1080
# by default); with DISPLAY set and PLATFORM=xcb it uses that X server.
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-41}
SIZE=${3:-1920x1080}
W=${SIZE%x*}
H=${SIZE#*x}
PROBES="$BUILD/bench/startup"
[ -x "$PROBES/probe_minimal" ] || { echo "build the probes first: cmake --build $BUILD --target probe_minimal probe_orvane probe_solbeq probe_zelphia2" >&2; exit 1; }

conf=$(mktemp --suffix=.json)
trap 'rm -f "$conf"' EXIT
cat > "$conf" <<JSON
{ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": $W, "height": $H,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
if [ "${PLATFORM:-offscreen}" = offscreen ]; then
    export QT_QPA_PLATFORM="offscreen:configfile=$conf"
else
    export QT_QPA_PLATFORM="$PLATFORM"
fi

python3 - "$PROBES" "$RUNS" <<'PY'
import statistics, subprocess, sys, time
probes, runs = sys.argv[1], int(sys.argv[2])
names = ["minimal", "orvane", "solbeq", "zelphia2"]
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
# (a load that comes and goes then hits both alike).
ref = statistics.median(times["minimal"])
ref_min = min(times["minimal"])
print(f"{'program':10} {'median ms':>10} {'x minimal':>10} {'fastest ms':>11} {'x minimal':>10} {'x by round':>11} {'peak RSS MB':>12}")
for n in names:
    out = subprocess.run([f"{probes}/probe_{n}", "tour"], check=True, capture_output=True, text=True).stdout
    kb = int(out.split("peak_rss_kb")[1].split()[0])
    med = statistics.median(times[n])
    low = min(times[n])
    paired = statistics.median(t / m for t, m in zip(times[n], times["minimal"]))
    print(f"{n:10} {med * 1000:10.1f} {med / ref:10.2f} {low * 1000:11.1f} {low / ref_min:10.2f} {paired:11.2f} {kb / 1024:12.1f}")
PY
