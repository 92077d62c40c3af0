#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELPHIA2_TESTS=OFF -DZELPHIA2_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build/SUITE
if [ -x ZELPHIA2/ZELPHIA2 ]; then
    exec ZELPHIA2/ZELPHIA2
fi
exec ZELPHIA2/ORVANE_12/ORVANE_12
