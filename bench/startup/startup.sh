#!/usr/bin/env bash
# Start to first mapped frame: the Release program with the default skin on a
# private X desktop (Xvfb + openbox + tint2), started RUNS times; each run
# prints the time from exec to the window being mapped and to its first
# exposure (viewable, so the server asks it to paint).
#   bench/startup/startup.sh [BUILD_DIR]     (RUNS=10)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-perf}
RUNS=${RUNS:-10}
[ -x "$BUILD/bin/kestomon" ] && [ -x "$BUILD/bin/bench_first_map" ] || {
  echo "build kestomon and bench_first_map in $BUILD first" >&2
  exit 1
}
# shellcheck source=../../scripts/desktop.sh
source "$ROOT/scripts/desktop.sh"
RUN=$(mktemp -d)
trap 'desktop_stop; rm -rf "$RUN"' EXIT
desktop_start "$(free_display 93)" "$RUN"
export HOME="$RUN/home"

mkdir -p "$RUN/prog"
cp "$BUILD/bin/kestomon" "$RUN/prog/"
cp -r "$BUILD/bin/skin" "$RUN/prog/"
maps=()
exposes=()
for _ in $(seq "$RUNS"); do
  # A fresh settings file each time: the default skin, the tray number on.
  printf '[Kestomon]\nTrayInfo=4\nRefreshInterval=1000\nFormX=100\nFormY=100\n' >"$RUN/prog/kestomon.ini"
  out=$(QT_QPA_PLATFORM=xcb "$BUILD/bin/bench_first_map" Kestomon "$RUN/prog/kestomon")
  maps+=("$(awk '/first_map_ms/ {print $2}' <<<"$out")")
  exposes+=("$(awk '/first_expose_ms/ {print $2}' <<<"$out")")
  sleep 0.3
done
summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f  min %.1f  max %.1f ms (%d runs)\n", v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}
echo "start to window mapped:   $(printf '%s\n' "${maps[@]}" | summary)"
echo "start to first exposure:  $(printf '%s\n' "${exposes[@]}" | summary)"
