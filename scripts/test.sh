#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test headless,
# each benchmark program once, briefly, among them (label "bench": a
# benchmark's own check that fails fails the test), then every test again in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer (no
# benchmarks there). Run as root, it then runs the normal build's tests once
# more as an ordinary user (nobody), whose tests must pass or skip with
# their reason; where nobody cannot reach the build (a build folder closed
# to others), ctest-clean.sh says so in a line, and that run is left out.
#
# Each run goes through scripts/ctest-clean.sh, which runs ctest, as root,
# in a namespace of its own (its own /tmp and /dev/shm, its processes and
# control groups known) and fails a run that left anything of its own
# behind. Every run is made; the status is the first failure's. Ctrl+C, at
# any moment, ends the run in course (ctest-clean.sh ends by the same
# signal) and this script with it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
failed=0
# Runs "$@", its failure noted, the first one's status kept.
noted() { "$@" || { local status=$?; [ "$failed" -ne 0 ] || failed=$status; }; }

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELPHIA2_TESTS=ON -DZELPHIA2_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
noted bash scripts/ctest-clean.sh build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZELPHIA2_SANITIZE=ON -DZELPHIA2_TESTS=ON -DZELPHIA2_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
noted env ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    bash scripts/ctest-clean.sh build-asan --output-on-failure -j"$jobs"

# Status 4: the run as nobody left out, as it said.
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/ctest-clean.sh --as nobody build --output-on-failure -j"$jobs" || {
        status=$?
        [ "$status" -eq 4 ] || [ "$failed" -ne 0 ] || failed=$status
    }
fi
exit "$failed"
