#!/usr/bin/env bash
# Kestomon's window as a layer surface next to conky on one private Wayland
# desktop: headless sway (pixman renderer) with XWayland, waybar as the tray
# host (so the gadget pays for its tray number as on X11, where tint2 holds
# it) and a D-Bus session bus of its own. For each program, in turn:
#   - start to first frame: STARTS fresh starts, each timed from the exec of
#     the program until a screenshot of its window's place (grim, only that
#     rectangle) differs from the same rectangle of the empty desktop; for
#     the gadget also until its log line "window: layer surface shown" (the
#     compositor configured the surface and the first picture goes out);
#   - CPU over MEASURE seconds after WARMUP at a 1 s refresh, from
#     /proc/PID/stat (utime + stime, clock ticks) and from the schedstat run
#     times of its threads, with the desktop's ticks over the same
#     seconds beside it (sway, XWayland and waybar together);
#   - resident memory (VmRSS) at the end of that window.
#   bench/compare-wayland.sh [BUILD_DIR]   (MEASURE=60 WARMUP=5 STARTS=5 TOGETHER=0 WAYBAR=1)
# LOGS=DIR keeps the programs' and the desktop's logs there.
# TOGETHER=1 measures both at once over the same seconds (medians of
# WINDOW-second windows, as bench/compare-peers.sh does). WAYBAR=0 runs
# without a tray host. Runs as root: sway refuses root, so the desktop and
# both programs run as uid 65534 (setpriv); every process started here is
# stopped by its PID at the end.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-perf}
MEASURE=${MEASURE:-60}
WARMUP=${WARMUP:-5}
STARTS=${STARTS:-5}
WAYBAR=${WAYBAR:-1}
WINDOW=${WINDOW:-10}
U=65534
AS=(setpriv "--reuid=$U" "--regid=$U" --clear-groups --)

[ "$(id -u)" -eq 0 ] || { echo "run as root (the desktop runs as uid $U through setpriv)" >&2; exit 1; }
[ -x "$BUILD/bin/kestomon" ] || { echo "no $BUILD/bin/kestomon: build the Release tree first" >&2; exit 1; }
for tool in sway Xwayland grim conky dbus-daemon setpriv; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
if [ "$WAYBAR" = 1 ] && ! command -v waybar >/dev/null; then echo "waybar is missing (or WAYBAR=0)" >&2; exit 1; fi

RUN=$(mktemp -d)
chmod 755 "$RUN"
PIDS=()     # the desktop's processes, stopped last, in reverse order
CHILD=""    # a measured program
OTHER=""
stop_pid() { kill "$1" 2>/dev/null || true; for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; kill -KILL "$1" 2>/dev/null || true; }
cleanup() {
  local i
  for pid in $CHILD $OTHER; do stop_pid "$pid"; done
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do stop_pid "${PIDS[i]}"; done
  if [ -n "${LOGS:-}" ]; then
    mkdir -p "$LOGS"
    cp "$RUN"/*.log "$RUN"/starts "$RUN"/results "$LOGS"/ 2>/dev/null || true
  fi
  rm -rf "$RUN"
}
trap cleanup EXIT

# --- the desktop: headless sway with XWayland, run as an unprivileged user (sway refuses root) ---
mkdir -p "$RUN/cfg" "$RUN/home" "$RUN/prog"
mkdir -m 700 "$RUN/run"
cat >"$RUN/cfg/bus.conf" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
DESKTOP_COLOUR=3a6ea5
cat >"$RUN/cfg/sway.conf" <<EOF
output HEADLESS-1 resolution 1280x800 position 0,0 bg #$DESKTOP_COLOUR solid_color
xwayland enable
default_border none
focus_follows_mouse no
EOF
cat >"$RUN/cfg/waybar.json" <<'EOF'
{ "layer": "top", "position": "bottom", "height": 34,
  "modules-left": ["sway/workspaces"], "modules-right": ["tray", "clock"],
  "tray": { "icon-size": 22, "spacing": 6 }, "clock": { "format": "{:%H:%M:%S}", "interval": 1 } }
EOF
echo '* { font-family: DejaVu Sans; font-size: 13px; }' >"$RUN/cfg/waybar.css"
chown -R $U:$U "$RUN/run" "$RUN/home" "$RUN/prog"

export XDG_RUNTIME_DIR=$RUN/run HOME=$RUN/home DBUS_SESSION_BUS_ADDRESS=unix:path=$RUN/run/bus
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland NO_AT_BRIDGE=1
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM
"${AS[@]}" dbus-daemon --config-file="$RUN/cfg/bus.conf" --address="$DBUS_SESSION_BUS_ADDRESS" --fork --print-pid >"$RUN/dbus.pid"
PIDS+=("$(cat "$RUN/dbus.pid")")
"${AS[@]}" sway -c "$RUN/cfg/sway.conf" >"$RUN/sway.log" 2>&1 &
SWAY=$!
PIDS+=("$SWAY")
for _ in $(seq 100); do [ -S "$RUN/run/sway-ipc.$U.$SWAY.sock" ] && break; sleep 0.1; done
export SWAYSOCK=$RUN/run/sway-ipc.$U.$SWAY.sock
[ -S "$SWAYSOCK" ] || { echo "sway did not start:" >&2; cat "$RUN/sway.log" >&2; exit 1; }
for socket in "$RUN"/run/wayland-*; do
  if [ -S "$socket" ]; then export WAYLAND_DISPLAY=${socket##*/}; break; fi
done
# shellcheck disable=SC2016 # expanded by the shell sway starts
"${AS[@]}" swaymsg -q exec 'printenv DISPLAY > $XDG_RUNTIME_DIR/display'
for _ in $(seq 50); do [ -s "$RUN/run/display" ] && break; sleep 0.1; done
DISPLAY=$(cat "$RUN/run/display")
export DISPLAY
XWAYLAND="" WAYBAR_PID=""
if [ "$WAYBAR" = 1 ]; then
  "${AS[@]}" waybar -c "$RUN/cfg/waybar.json" -s "$RUN/cfg/waybar.css" >"$RUN/waybar.log" 2>&1 &
  WAYBAR_PID=$!
  PIDS+=("$WAYBAR_PID")
  for _ in $(seq 100); do
    timeout 2 busctl --user call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus \
      NameHasOwner s org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true && break
    sleep 0.1
  done
fi

# --- the programs ---
cp "$BUILD/bin/kestomon" "$RUN/prog/"
cp -r "$BUILD/bin/skin" "$RUN/prog/"
chown -R $U:$U "$RUN/prog"
KESTO_X=100 KESTO_Y=100 CONKY_X=400 CONKY_Y=100
kestomon_settings() {
  # A fresh settings file each start: the gadget saves its own at the end.
  printf '[Kestomon]\nTrayInfo=4\nRefreshInterval=1000\nFormX=%d\nFormY=%d\n' $KESTO_X $KESTO_Y >"$RUN/prog/kestomon.ini"
  chown $U:$U "$RUN/prog/kestomon.ini"
}
# The interface both watch: the first one that is not the loopback.
IFACE=$(awk -F: 'NR > 2 { gsub(/ /, "", $1); if ($1 != "lo") { print $1; exit } }' /proc/net/dev)
IFACE=${IFACE:-lo}
# conky showing what the default skin shows (the text of compare-peers.sh),
# natively on Wayland: conky 1.18 shows it as a layer surface too.
cat >"$RUN/conky.conf" <<CONF
conky.config = {
  update_interval = 1, total_run_times = 0, background = false,
  out_to_wayland = true, out_to_x = false, out_to_console = false,
  alignment = 'top_left', gap_x = $CONKY_X, gap_y = $CONKY_Y, minimum_width = 237, minimum_height = 181,
  font = 'DejaVu Sans Mono:size=8', default_color = 'white', default_bar_height = 6,
};
conky.text = [[
CPU \${cpu cpu0}% \${cpugraph cpu0 32,120}
MEM \${mem} \${membar 6,120}
SWAP \${swapperc}% \${swapbar 6,120}
IN \${downspeed $IFACE} \${downspeedgraph $IFACE 26,120}
FREE \${memeasyfree}
]];
CONF
chmod 644 "$RUN/conky.conf"

# Where each program's window appears (x,y wxh), to screenshot that alone.
declare -A REGION=([kestomon]="$KESTO_X,$KESTO_Y 240x170" [conky]="$CONKY_X,$CONKY_Y 230x170")
declare -A COMMAND=(
  [kestomon]="$RUN/prog/kestomon --platform wayland"
  [conky]="conky -c $RUN/conky.conf"
)

shot() { "${AS[@]}" grim -t ppm -g "$1" - 2>/dev/null; }
# launch NAME: starts it as the desktop's user, the exec time in $RUN/NAME.t0,
# its stderr with arrival times in $RUN/NAME.log; the PID in LAUNCHED.
launch() {
  local name=$1
  [ "$name" = kestomon ] && kestomon_settings
  # shellcheck disable=SC2086,SC2016 # the command is words; the inner shell expands
  env QT_LOGGING_RULES=kestomon.desktop.info=true bash -c 'echo "$EPOCHREALTIME" >"$0"; cd "$1"; shift 2; exec "$@"' \
    "$RUN/$name.t0" "$RUN/prog" x "${AS[@]}" ${COMMAND[$name]} \
    > /dev/null 2> >(while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$RUN/$name.log") &
  LAUNCHED=$!
}

# first_frame NAME: one start; prints "screenshot_ms log_ms" (log_ms "-"
# for conky, which logs nothing of the kind).
first_frame() {
  local name=$1 empty seen="" t0 t1 log_ms="-" pid
  empty=$(shot "${REGION[$name]}" | md5sum)
  launch "$name"
  pid=$LAUNCHED
  CHILD=$pid
  for _ in $(seq 2000); do
    if [ "$(shot "${REGION[$name]}" | md5sum)" != "$empty" ]; then seen=$EPOCHREALTIME; break; fi
    kill -0 "$pid" 2>/dev/null || break
  done
  sleep 0.3
  t0=$(cat "$RUN/$name.t0")
  if [ "$name" = kestomon ]; then
    t1=$(awk '/window: layer surface shown/ { print $1; exit }' "$RUN/$name.log")
    [ -n "$t1" ] && log_ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", 1000 * (b - a) }')
  fi
  stop_pid "$pid"
  wait "$pid" 2>/dev/null || true
  CHILD=""
  [ -n "$seen" ] || { echo "$name showed nothing:" >&2; cat "$RUN/$name.log" >&2; exit 1; }
  echo "$(awk -v a="$t0" -v b="$seen" 'BEGIN { printf "%.1f", 1000 * (b - a) }') $log_ms"
  sleep 0.5
}

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
HZ=$(getconf CLK_TCK)
# XWayland starts with the first X client (Qt of the gadget): looked up
# after the starts, by its display, which no other X server has.
find_xwayland() { pgrep -u $U -x Xwayland -a | awk -v d="$DISPLAY" '{ for (i = 3; i <= NF; i++) if ($i == d) { print $1; exit } }'; }
# The desktop's share: sway composing, XWayland, waybar drawing the tray.
desktop_ticks() { echo $(($(cpu_ticks "$SWAY") + ${XWAYLAND:+$(cpu_ticks "$XWAYLAND")}+0 + ${WAYBAR_PID:+$(cpu_ticks "$WAYBAR_PID")}+0)); }

# measure NAME: prints "NAME cpu_percent fine_percent rss_kb ticks desktop_ticks".
measure() {
  local name=$1 t0 n0 d0 t1 n1 d1 rss
  launch "$name"
  CHILD=$LAUNCHED
  sleep "$WARMUP"
  kill -0 "$CHILD" 2>/dev/null || { echo "$name ended early:" >&2; cat "$RUN/$name.log" >&2; exit 1; }
  t0=$(cpu_ticks "$CHILD"); n0=$(run_ns "$CHILD"); d0=$(desktop_ticks)
  if [ -n "${LOGS:-}" ]; then mkdir -p "$LOGS" && "${AS[@]}" grim - >"$LOGS/$name.png"; fi
  sleep "$MEASURE"
  t1=$(cpu_ticks "$CHILD"); n1=$(run_ns "$CHILD"); d1=$(desktop_ticks)
  rss=$(rss_kb "$CHILD")
  stop_pid "$CHILD"; wait "$CHILD" 2>/dev/null || true; CHILD=""
  awk -v n="$name" -v dt=$((t1 - t0)) -v dn=$((n1 - n0)) -v hz="$HZ" -v s="$MEASURE" -v rss="$rss" -v dd=$((d1 - d0)) \
    'BEGIN { printf "%s %.4f %.4f %d %d %d\n", n, 100 * dt / hz / s, 100 * dn / 1e9 / s, rss, dt, dd }'
}

# measure_together: both at once, over the same seconds cut into windows.
measure_together() {
  launch kestomon; CHILD=$LAUNCHED
  launch conky; OTHER=$LAUNCHED
  sleep "$WARMUP"
  local pid kt0 ct0 kn0 cn0 k0 c0 k1 c1 d0 seconds=$((MEASURE / WINDOW * WINDOW))
  for pid in $CHILD $OTHER; do
    kill -0 "$pid" 2>/dev/null || { echo "a program ended early:" >&2; cat "$RUN"/*.log >&2; exit 1; }
  done
  kt0=$(cpu_ticks "$CHILD"); ct0=$(cpu_ticks "$OTHER"); d0=$(desktop_ticks)
  kn0=$(run_ns "$CHILD"); cn0=$(run_ns "$OTHER"); k0=$kn0; c0=$cn0
  for _ in $(seq $((MEASURE / WINDOW))); do
    sleep "$WINDOW"
    k1=$(run_ns "$CHILD"); c1=$(run_ns "$OTHER")
    awk -v k=$((k1 - k0)) -v c=$((c1 - c0)) -v s="$WINDOW" \
      'BEGIN { printf "%.4f %.4f\n", 100 * k / 1e9 / s, 100 * c / 1e9 / s }' >>"$RUN/windows"
    k0=$k1; c0=$c1
  done
  local dd=$(($(desktop_ticks) - d0)) kt ct
  kt=$(($(cpu_ticks "$CHILD") - kt0)); ct=$(($(cpu_ticks "$OTHER") - ct0))
  awk -v dt=$kt -v dn=$((k0 - kn0)) -v hz="$HZ" -v s="$seconds" -v rss="$(rss_kb "$CHILD")" -v dd=$dd \
    'BEGIN { printf "kestomon %.4f %.4f %d %d %d\n", 100 * dt / hz / s, 100 * dn / 1e9 / s, rss, dt, dd }'
  awk -v dt=$ct -v dn=$((c0 - cn0)) -v hz="$HZ" -v s="$seconds" -v rss="$(rss_kb "$OTHER")" -v dd=$dd \
    'BEGIN { printf "conky %.4f %.4f %d %d %d\n", 100 * dt / hz / s, 100 * dn / 1e9 / s, rss, dt, dd }'
  stop_pid "$CHILD"; stop_pid "$OTHER"; wait "$CHILD" "$OTHER" 2>/dev/null || true; CHILD=""; OTHER=""
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# How finely the polling sees a first frame: the time of one screenshot.
shot_t0=$EPOCHREALTIME
for _ in $(seq 20); do shot "${REGION[kestomon]}" | md5sum >/dev/null; done
SHOT_MS=$(awk -v a="$shot_t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", 1000 * (b - a) / 20 }')

# Start to first frame, STARTS times each, the two programs taking turns.
for _ in $(seq "$STARTS"); do
  for name in kestomon conky; do
    echo "$name $(first_frame "$name")" >>"$RUN/starts"
  done
done

XWAYLAND=$(find_xwayland)
# Not in a command substitution: the children must stay this shell's own.
if [ "${TOGETHER:-0}" = 1 ]; then
  measure_together >>"$RUN/results"
else
  measure kestomon >>"$RUN/results"
  measure conky >>"$RUN/results"
fi

grep -q 'window: layer surface shown' "$RUN/kestomon.log" || echo "note: the gadget did not log a layer surface (not on Wayland?)" >&2
mode="in turn"
[ "${TOGETHER:-0}" = 1 ] && mode="at once"
echo "sway $(sway --version | awk '{print $3}'), headless, pixman; $([ "$WAYBAR" = 1 ] && echo "waybar as tray host" || echo "no tray host"); $mode; 1 s refresh"
echo "CPU over $MEASURE s after $WARMUP s; first frame: median of $STARTS starts, from exec to the first screenshot of the window's place that differs from the empty desktop (one screenshot: $SHOT_MS ms)"
printf '%-9s %14s %14s %9s %12s %12s %6s %12s\n' program first_frame_ms layer_shown_ms VmRSS_MB cpu_%_ticks cpu_%_sched ticks desktop_ticks
for name in kestomon conky; do
  shot_ms=$(awk -v n=$name '$1 == n { print $2 }' "$RUN/starts" | median)
  log_ms=$(awk -v n=$name '$1 == n && $3 != "-" { print $3 }' "$RUN/starts" | median)
  awk -v n=$name -v s="$shot_ms" -v l="${log_ms:--}" '$1 == n {
    printf "%-9s %14s %14s %9.1f %12.4f %12.4f %6d %12d\n", n, s, l, $4 / 1024, $2, $3, $5, $6 }' "$RUN/results"
done
for name in kestomon conky; do
  printf '%s first frames (ms, screenshot / log line): %s\n' "$name" \
    "$(awk -v n=$name '$1 == n { printf "%s%s/%s", sep, $2, $3; sep = " " }' "$RUN/starts")"
done
awk '{ cpu[$1] = $2; fine[$1] = $3 }
  END {
    if (cpu["conky"] > 0) printf "ratio kestomon/conky %.3f (stat ticks)\n", cpu["kestomon"] / cpu["conky"]
    if (fine["conky"] > 0) printf "ratio kestomon/conky %.3f (schedstat)\n", fine["kestomon"] / fine["conky"]
  }' "$RUN/results"
if [ -s "$RUN/windows" ]; then
  printf "kestomon median of %d windows of %d s: %.4f %%\n" "$(wc -l <"$RUN/windows")" "$WINDOW" "$(awk '{print $1}' "$RUN/windows" | median)"
  printf "conky    median of the windows: %.4f %%\n" "$(awk '{print $2}' "$RUN/windows" | median)"
  printf "ratio kestomon/conky, median of the windows %.3f\n" "$(awk '$2 > 0 { print $1 / $2 }' "$RUN/windows" | median)"
fi
