#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELPHIA2_TESTS=OFF -DZELPHIA2_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
# The launcher finds the simulators beside it (build/SUITE/ZELPHIA2/...) and
# starts each one in build/SUITE, where the interval data files are.
cd build/SUITE
exec ./ZELPHIA2/ZELPHIA2
