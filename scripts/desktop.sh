#!/usr/bin/env bash
# A private test desktop: Xvfb + openbox + tint2 (a tray host with a taskbar).
# Source it, then call desktop_start DISPLAY_NUMBER RUN_DIR and desktop_stop.
# Only the processes it started are stopped (by their recorded PIDs).

desktop_start() {
  local num=$1 run=$2
  mkdir -p "$run/home" "$run/runtime"
  chmod 700 "$run/runtime"
  export DISPLAY=":$num" XDG_RUNTIME_DIR="$run/runtime"
  Xvfb ":$num" -screen 0 1280x800x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
  DESKTOP_PIDS=($!)
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  HOME="$run/home" openbox >"$run/openbox.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  sed 's/^panel_items = .*/panel_items = TSC/' /etc/xdg/tint2/tint2rc >"$run/tint2rc"
  HOME="$run/home" tint2 -c "$run/tint2rc" >"$run/tint2.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  for _ in $(seq 100); do xdotool search --classname tint2 >/dev/null 2>&1 && break; sleep 0.1; done
}

desktop_stop() {
  local pid
  for pid in "${DESKTOP_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${DESKTOP_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  DESKTOP_PIDS=()
}

# A display number nobody uses.
free_display() {
  local n=${1:-90}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}
