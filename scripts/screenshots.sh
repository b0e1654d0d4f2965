#!/usr/bin/env bash
# Takes a picture of every page of the main window, filled with a site list, templates, a preview
# and log lines, into docs/ (window-*.png). Runs on a virtual X display (Xvfb, installed when
# missing), so it needs no screen of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/deps.sh
source scripts/deps.sh
quastor_install_deps xvfb

build=${QUASTOR_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 --target screenshots

# The first display number nobody holds.
number=90
while [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; do
    number=$((number + 1))
done
Xvfb ":${number}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${number}" ] && break
    sleep 0.1
done

DISPLAY=":${number}" QT_QPA_PLATFORM=xcb "$build/tools/screenshots" docs
