#!/usr/bin/env bash
# Soak run, by hand (not in CI): the gadget refreshing every 50 ms with the
# CPU usage in the tray, on a private Xvfb desktop, its skin switched through
# the menu every 30 s. Once a minute it prints the program's resident memory
# (VmRSS) and the X resources the server holds for it (xrestop: windows,
# pixmaps, GCs, pictures, other), so that a leak in either shows as growth.
#
#   scripts/soak.sh MINUTES [PROGRAM]
#
# PROGRAM defaults to build-release/bin/kestomon (built when missing); the
# skins are taken from the "skin" folder beside it. To tell causes apart:
# KESTO_SOAK_SWITCH=seconds between skin switches (0: never; default 30),
# KESTO_SOAK_TRAY=the tray choice (0: no tray number; default 4, CPU usage). Everything runs from a
# temp folder of its own: its settings file, its lock and the desktop's
# processes, which are stopped by their own PIDs at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
MINUTES=${1:?usage: scripts/soak.sh MINUTES [PROGRAM]}
BIN=${2:-build-release/bin/kestomon}
SWITCH=${KESTO_SOAK_SWITCH:-30}
TRAY=${KESTO_SOAK_TRAY:-4}
if [ ! -x "$BIN" ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTO_TESTS=OFF -DKESTO_BENCH=OFF >/dev/null
  cmake --build build-release --target kestomon
fi
for tool in Xvfb openbox tint2 xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/setup.sh)" >&2; exit 1; }
done
HAVE_XRESTOP=0
command -v xrestop >/dev/null && HAVE_XRESTOP=1

source scripts/desktop.sh
RUN=$(mktemp -d)
APP=
cleanup() {
  if [ -n "$APP" ] && kill -0 "$APP" 2>/dev/null; then
    kill -TERM "$APP"
    wait "$APP" 2>/dev/null || true
  fi
  desktop_stop
  rm -rf "$RUN"
}
trap cleanup EXIT
desktop_start "$(free_display)" "$RUN"

mkdir -p "$RUN/app"
cp "$BIN" "$RUN/app/kestomon"
cp -r "$(dirname "$BIN")/skin" "$RUN/app/skin"
cat >"$RUN/app/kestomon.ini" <<EOF
[Kestomon]
FormX=300
FormY=200
RefreshInterval=50
TrayInfo=$TRAY
SNTPServer=127.0.0.1
EOF
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb
"$RUN/app/kestomon" >"$RUN/app.log" 2>&1 &
APP=$!

# The gadget's own window: the large one among the process's windows.
WIN=
for _ in $(seq 200); do
  for id in $(xdotool search --pid "$APP" 2>/dev/null || true); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' &&
      [ "$(xwininfo -id "$id" | awk '/Width:/ {print $2}')" -gt 64 ]; then
      WIN=$id
    fi
  done
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || { echo "the gadget showed no window" >&2; cat "$RUN/app.log" >&2; exit 1; }

size() { xwininfo -id "$WIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
origin() {
  xwininfo -id "$WIN" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}
step() { xdotool "$@"; sleep 0.15; }

# Opens the menu on the skin and chooses entry N (from 1) of the skin submenu:
# up from the bottom, スキン is the sixth entry (終了, 表示/非表示,
# 常にトップにする, 画面端に張り付く, 設定, スキン).
choose_skin() {
  local n=$1 x y i
  read -r x y < <(origin)
  step mousemove $((x + 30)) $((y + 30))
  step click 3
  sleep 0.3
  step mousemove $((x + 24)) $((y + 24))
  for i in $(seq 6); do step key Up; done
  step key Right
  sleep 0.3
  for ((i = 1; i < n; i++)); do step key Down; done
  step key Return
  sleep 0.5
}

# Switches to the other skin: the order of the submenu is the file system's,
# so the entry that changes the window's size is the other skin.
switch_skin() {
  local before n
  before=$(size)
  for n in 1 2; do
    choose_skin "$n"
    [ "$(size)" != "$before" ] && { echo "  skin switched: $before -> $(size)"; return; }
  done
  echo "  skin switch had no effect (size $before)" >&2
}

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$APP/status"; }
x_resources() {
  if [ "$HAVE_XRESTOP" = 1 ]; then
    # One block per client; ours is the one whose resource ids hold the
    # window's (the server hands each client a base, and ids are base | n).
    local base
    base=$(printf '0x%x' $((WIN - WIN % 0x200000)))
    xrestop -b -m 1 2>/dev/null | awk -v base="$base" '
      /^[0-9]+ - / { if (mine) exit; line = ""; mine = 0; next }
      /res_base/ { mine = ($3 == base); next }
      /res_mask|unknowns|other bytes/ { next }
      { sub(/^[ \t]+/, ""); sub(/[ \t]+:[ \t]*/, " "); line = line $0 ", " }
      END { if (mine) print substr(line, 1, length(line) - 2); else print "(client not found)" }'
  else
    echo "windows $(xdotool search --pid "$APP" 2>/dev/null | wc -l) (install xrestop for the full count)"
  fi
}

echo "kestomon pid $APP on $DISPLAY, window $WIN; ${MINUTES} min, refresh 50 ms," \
  "tray choice $TRAY, skin switch every ${SWITCH}s"
START=$(date +%s)
NEXT_SWITCH=$((SWITCH > 0 ? START + SWITCH : START + 1000000000))
NEXT_REPORT=$START
minute=0
while :; do
  now=$(date +%s)
  kill -0 "$APP" 2>/dev/null || { echo "the gadget ended on its own" >&2; cat "$RUN/app.log" >&2; exit 1; }
  if [ "$now" -ge "$NEXT_REPORT" ]; then
    echo "minute $minute: VmRSS $(rss_kib) KiB; X: $(x_resources)"
    [ "$minute" -ge "$MINUTES" ] && break
    minute=$((minute + 1))
    NEXT_REPORT=$((START + minute * 60))
  fi
  if [ "$now" -ge "$NEXT_SWITCH" ]; then
    switch_skin
    NEXT_SWITCH=$((NEXT_SWITCH + SWITCH))
  fi
  sleep 1
done

kill -TERM "$APP"
wait "$APP" && echo "ended cleanly on SIGTERM" || echo "exit status $? on SIGTERM" >&2
APP=
