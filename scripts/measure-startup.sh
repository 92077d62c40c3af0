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
# page (bench/startup/probe_*.cpp), then gives its peak resident memory; the
# suite's target is under 60 MB at 1920x1080 for every program.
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
if [ "${PLATFORM:-offscreen}" = offscreen ]; then
    export QT_QPA_PLATFORM="offscreen:configfile=$conf"
else
    export QT_QPA_PLATFORM="$PLATFORM"
fi

python3 - "$PROBES" "$RUNS" $PROGRAMS <<'PY'
import statistics, subprocess, sys, time
probes, runs, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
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
# memory after the program's tour, against the 60 MB target.
ref = statistics.median(times["minimal"])
ref_min = min(times["minimal"])
print(f"{'program':10} {'median ms':>10} {'x minimal':>10} {'fastest ms':>11} {'x minimal':>10} {'x by round':>11} {'tour peak MB':>13}")
over = []
for n in names:
    out = subprocess.run([f"{probes}/probe_{n}", "tour"], check=True, capture_output=True, text=True).stdout
    mb = int(out.split("peak_rss_kb")[1].split()[0]) / 1024
    if mb >= 60:
        over.append(n)
    med = statistics.median(times[n])
    low = min(times[n])
    paired = statistics.median(t / m for t, m in zip(times[n], times["minimal"]))
    print(f"{n:10} {med * 1000:10.1f} {med / ref:10.2f} {low * 1000:11.1f} {low / ref_min:10.2f} {paired:11.2f} {mb:13.1f}")
print("memory: every program under 60 MB" if not over else "memory: over 60 MB: " + ", ".join(over))
PY
