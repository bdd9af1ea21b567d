#!/usr/bin/env bash
# Sets up and runs the gadget. On a display it starts there; without one it
# runs on a private Xvfb desktop for a few seconds and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTO_TESTS=OFF -DKESTO_BENCH=OFF >/dev/null
cmake --build build-release --target kestomon
BIN=build-release/bin/kestomon

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$BIN"
fi

source scripts/desktop.sh
RUN=$(mktemp -d)
trap 'desktop_stop; rm -rf "$RUN"' EXIT
desktop_start "$(free_display)" "$RUN"
"$BIN" &
APP=$!
sleep "${KESTO_RUN_SECONDS:-4}"
SHOT=${KESTO_SCREENSHOT:-kestomon-screenshot.png}
import -window root "$SHOT"
kill -TERM "$APP"
wait "$APP" || true
echo "No display: the gadget ran on a private desktop; screenshot saved to $SHOT"
