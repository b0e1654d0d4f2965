#!/usr/bin/env bash
# Takes a picture of every page of the main window, filled with a site list, templates, a preview
# and log lines, into docs/ (window-*.png), with the window's frame and the open dialog. Runs on a
# virtual X display (Xvfb, installed when missing) with a small window manager (openbox) for the
# title bar, so it needs no screen of its own.
#
#   scripts/screenshots.sh [folder] [scale]     default: docs 1; e.g. /tmp/x2 2 for a 2x screen
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/deps.sh
source scripts/deps.sh
quastor_install_deps xvfb openbox

build=${QUASTOR_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 --target screenshots

# Xvfb picks a free display number itself and writes it out once it is ready.
numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 2600x1800x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numberfile"' EXIT
for _ in $(seq 100); do
    [ -s "$numberfile" ] && break
    sleep 0.1
done
number=$(head -n1 "$numberfile")
if [ -z "$number" ]; then
    echo "screenshots.sh: Xvfb did not start" >&2
    exit 1
fi

DISPLAY=":${number}" openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null || true; rm -f "$numberfile"' EXIT
sleep 1
DISPLAY=":${number}" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="${2:-1}" \
    "$build/tools/screenshots" "${1:-docs}"
