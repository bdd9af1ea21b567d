#!/usr/bin/env bash
# Instructions per refresh cycle of the real main window (a shipped skin, the
# default one unless told, tray number on, headless offscreen), counted by
# callgrind over CYCLES cycles after WARMUP ones. Only the cycles are counted:
# start-up and the pauses between cycles are outside the counted region.
#   bench/cycle/count-instructions.sh [BUILD_DIR] [CYCLES] [WARMUP] [TRAY] [SKIN]
# SKIN is the folder of a shipped skin ("default", "compact", "sensors"); the
# environment's SKIN when the argument is not given, else "default".
# TRAY "sni": the tray icon is a StatusNotifierItem on a private D-Bus bus,
# with a small tray host (bench_sni_host) fetching each new picture; the bus
# and the host run natively, only the gadget is counted.
# With TRAY_CHANGES=1 the tray number changes with every cycle, with
# TRAY_CHANGES=0 never (see
# cycle_driver.cpp); "tray_pictures" says in how many of the counted cycles
# it did. With ANNOTATE=1 it also prints the functions that cost the most
# (inclusive).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-perf}
CYCLES=${2:-50}
WARMUP=${3:-10}
TRAY=${4:-}
export SKIN=${5:-${SKIN:-default}}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$OUT/callgrind.out" \
  "$BUILD/bin/bench_cycle" "$CYCLES" "$WARMUP" $TRAY >"$OUT/stdout" 2>"$OUT/valgrind.log" || {
  cat "$OUT/valgrind.log" >&2
  exit 1
}
# The dump taken at the end of the counted cycles.
file=$(ls "$OUT"/callgrind.out* | sort | head -n 1)
for f in "$OUT"/callgrind.out*; do grep -q '^desc: Trigger: Client Request: cycles' "$f" && file=$f; done
total=$(grep -E '^(summary|totals):' "$file" | head -n 1 | awk '{print $2}')
echo "skin $SKIN"
echo "instructions_total $total"
echo "cycles $CYCLES"
echo "instructions_per_cycle $((total / CYCLES))"
# How many of the counted cycles gave the tray a new picture.
grep '^tray_pictures' "$OUT/stdout" || true
if [ "${ANNOTATE:-0}" = 1 ]; then
  callgrind_annotate --inclusive=yes --threshold=99 "$file" | head -n "${ANNOTATE_LINES:-60}"
fi
