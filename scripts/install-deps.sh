#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# xvfb, xdotool and x11-apps (xwd): the test of the programs under thread
# limits on an X server (tests/common/thread_limits_test.sh); openbox, a
# window manager, and xclip: MIRTALE_12's X test of saving checks under
# openbox that the window has the keyboard back once the save dialog closes,
# its Ctrl+C putting the window's picture on the clipboard
# (tests/mirtale/mesures_x_test.sh).
PKGS=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev libbenchmark-dev fonts-liberation2
      xvfb xdotool x11-apps xclip openbox)
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
