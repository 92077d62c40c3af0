#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test headless,
# each benchmark program once, briefly, among them (label "bench": a
# benchmark's own check that fails fails the test), then every test again in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer (no
# benchmarks there).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELPHIA2_TESTS=ON -DZELPHIA2_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZELPHIA2_SANITIZE=ON -DZELPHIA2_TESTS=ON -DZELPHIA2_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
