#!/usr/bin/env bash
# Kestomon next to conky on one private X desktop (Xvfb + openbox + tint2),
# each run alone in turn, both refreshing every second with a window of
# comparable content shown (Kestomon: default skin, CPU usage as tray number).
# For each run: CPU time used over MEASURE seconds after a warm-up, read from
# /proc/PID/stat (utime + stime, in clock ticks) and, finer, from the
# schedstat run times of all its threads; resident memory (VmRSS) at the end.
# Then conky's instructions per update, counted by callgrind as the
# difference between a short and a longer run.
#   bench/compare-peers.sh [BUILD_DIR]      (MEASURE=60 WARMUP=5 ROUNDS=1 TOGETHER=0)
# With TOGETHER=1 both run at once and are measured over the same seconds:
# on a shared virtual machine, what a wake-up costs changes from minute to
# minute, and this way both pay the same. A third process runs beside them,
# bench/baseline/wake_and_read.c: the floor of any 1 Hz monitor; and a
# fourth when built, bench/baseline/qt_repaint.cpp: a minimal Qt 6 gadget
# that reads the same files and repaints a small picture every second.
# conky is installed when missing (as root); otherwise the command is printed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-perf}
MEASURE=${MEASURE:-60}
WARMUP=${WARMUP:-5}
ROUNDS=${ROUNDS:-1}
CONKY_INSTRUCTIONS=${CONKY_INSTRUCTIONS:-1}

if ! command -v conky >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "conky is missing. Run as root: apt-get install -y conky-std" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 conky-std >/dev/null
fi
[ -x "$BUILD/bin/kestomon" ] || { echo "no $BUILD/bin/kestomon: build the Release tree first" >&2; exit 1; }

# shellcheck source=../scripts/desktop.sh
source "$ROOT/scripts/desktop.sh"
RUN=$(mktemp -d)
CHILD=""
OTHER=""
FLOOR=""
QTPEER=""
cleanup() {
  for child in $CHILD $OTHER $FLOOR $QTPEER; do kill "$child" 2>/dev/null || true; wait "$child" 2>/dev/null || true; done
  desktop_stop
  rm -rf "$RUN"
}
trap cleanup EXIT
desktop_start "$(free_display 91)" "$RUN"
export HOME="$RUN/home"

# Kestomon's program folder: the program, its skins and its settings file.
mkdir -p "$RUN/prog"
cp "$BUILD/bin/kestomon" "$RUN/prog/"
cp -r "$BUILD/bin/skin" "$RUN/prog/"
printf '[Kestomon]\nTrayInfo=4\nRefreshInterval=1000\nFormX=100\nFormY=100\n' >"$RUN/prog/kestomon.ini"

# The interface both watch: the first one that is not the loopback.
IFACE=$(awk -F: 'NR > 2 { gsub(/ /, "", $1); if ($1 != "lo") { print $1; exit } }' /proc/net/dev)
IFACE=${IFACE:-lo}
# conky showing what the default skin shows: CPU with a graph, used memory
# and swap with bars, receive speed with a graph, free memory.
cat >"$RUN/conky.conf" <<CONF
conky.config = {
  update_interval = 1, total_run_times = 0, background = false,
  out_to_x = true, own_window = true, own_window_type = 'normal',
  own_window_title = 'conky', double_buffer = true,
  alignment = 'top_left', gap_x = 400, gap_y = 100, minimum_width = 237, minimum_height = 181,
  use_xft = false, font = 'fixed', default_color = 'white', default_bar_height = 6,
};
conky.text = [[
CPU \${cpu cpu0}% \${cpugraph cpu0 32,120}
MEM \${mem} \${membar 6,120}
SWAP \${swapperc}% \${swapbar 6,120}
IN \${downspeed $IFACE} \${downspeedgraph $IFACE 26,120}
FREE \${memeasyfree}
]];
CONF

# utime + stime in clock ticks (fields 14 and 15, counted after the command name).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# Run time of all threads in nanoseconds.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
HZ=$(getconf CLK_TCK)

# measure NAME COMMAND...: prints "NAME cpu_percent fine_percent rss_kb".
measure() {
  local name=$1; shift
  "$@" >"$RUN/$name.log" 2>&1 &
  CHILD=$!
  sleep "$WARMUP"
  kill -0 "$CHILD" 2>/dev/null || { echo "$name ended early:" >&2; cat "$RUN/$name.log" >&2; exit 1; }
  local t0 n0 t1 n1 rss
  t0=$(cpu_ticks "$CHILD"); n0=$(run_ns "$CHILD")
  sleep "$MEASURE"
  t1=$(cpu_ticks "$CHILD"); n1=$(run_ns "$CHILD")
  rss=$(rss_kb "$CHILD")
  kill "$CHILD"; wait "$CHILD" 2>/dev/null || true; CHILD=""
  awk -v n="$name" -v dt=$((t1 - t0)) -v dn=$((n1 - n0)) -v hz="$HZ" -v s="$MEASURE" -v rss="$rss" \
    'BEGIN { printf "%s %.4f %.4f %d\n", n, 100 * dt / hz / s, 100 * dn / 1e9 / s, rss }'
}

# measure_together: both at once, over MEASURE seconds cut into windows of
# WINDOW seconds; prints each line as measure does (totals), then one
# "window" line per window with both peers' CPU percentages from schedstat.
# A host that gets busy for a few seconds makes every wake-up costly for a
# while; the medians of the windows show the gadget's own cost.
measure_together() {
  cc -O2 -o "$RUN/wake_and_read" "$ROOT/bench/baseline/wake_and_read.c"
  "$RUN/wake_and_read" &
  FLOOR=$!
  local qt_peer=$BUILD/bin/bench_qt_repaint
  if [ -x "$qt_peer" ]; then
    env QT_QPA_PLATFORM=xcb "$qt_peer" >"$RUN/qt_repaint.log" 2>&1 &
    QTPEER=$!
  fi
  env QT_QPA_PLATFORM=xcb "$RUN/prog/kestomon" >"$RUN/kestomon.log" 2>&1 &
  CHILD=$!
  conky -c "$RUN/conky.conf" >"$RUN/conky.log" 2>&1 &
  OTHER=$!
  sleep "$WARMUP"
  local pid name window=${WINDOW:-10} k0 c0 k1 c1 kt0 ct0 f0 f1 q0=0 q1=0
  for pid in $CHILD $OTHER $QTPEER; do
    kill -0 "$pid" 2>/dev/null || { echo "a peer ended early:" >&2; cat "$RUN"/*.log >&2; exit 1; }
  done
  kt0=$(cpu_ticks "$CHILD"); ct0=$(cpu_ticks "$OTHER")
  local kn0 cn0
  kn0=$(run_ns "$CHILD"); cn0=$(run_ns "$OTHER")
  k0=$kn0; c0=$cn0; f0=$(run_ns "$FLOOR")
  [ -n "$QTPEER" ] && q0=$(run_ns "$QTPEER")
  for _ in $(seq $((MEASURE / window))); do
    sleep "$window"
    k1=$(run_ns "$CHILD"); c1=$(run_ns "$OTHER"); f1=$(run_ns "$FLOOR")
    [ -n "$QTPEER" ] && q1=$(run_ns "$QTPEER")
    awk -v k=$((k1 - k0)) -v c=$((c1 - c0)) -v f=$((f1 - f0)) -v q=$((q1 - q0)) -v s="$window" \
      'BEGIN { printf "window %.4f %.4f %.4f %.4f\n", 100 * k / 1e9 / s, 100 * c / 1e9 / s, 100 * f / 1e9 / s, 100 * q / 1e9 / s }' \
      >>"$RUN/windows"
    k0=$k1; c0=$c1; f0=$f1; q0=$q1
  done
  [ -n "$QTPEER" ] && echo "qt_repaint_rss_kb $(rss_kb "$QTPEER")" >"$RUN/qt_rss"
  for pid in $FLOOR $QTPEER; do kill "$pid"; wait "$pid" 2>/dev/null || true; done
  FLOOR=""; QTPEER=""
  local seconds=$((MEASURE / window * window))
  awk -v dt=$(($(cpu_ticks "$CHILD") - kt0)) -v dn=$((k0 - kn0)) -v hz="$HZ" -v s="$seconds" -v rss="$(rss_kb "$CHILD")" \
    'BEGIN { printf "kestomon %.4f %.4f %d\n", 100 * dt / hz / s, 100 * dn / 1e9 / s, rss }'
  awk -v dt=$(($(cpu_ticks "$OTHER") - ct0)) -v dn=$((c0 - cn0)) -v hz="$HZ" -v s="$seconds" -v rss="$(rss_kb "$OTHER")" \
    'BEGIN { printf "conky %.4f %.4f %d\n", 100 * dt / hz / s, 100 * dn / 1e9 / s, rss }'
  kill "$CHILD" "$OTHER"; wait "$CHILD" "$OTHER" 2>/dev/null || true; CHILD=""; OTHER=""
}

# Not in a command substitution: the child must stay this shell's own, so
# that an interrupted run still stops it.
for _ in $(seq "$ROUNDS"); do
  if [ "${TOGETHER:-0}" = 1 ]; then
    measure_together >>"$RUN/results"
    continue
  fi
  measure kestomon env QT_QPA_PLATFORM=xcb "$RUN/prog/kestomon" >>"$RUN/results"
  measure conky conky -c "$RUN/conky.conf" >>"$RUN/results"
done

awk -v s="$MEASURE" -v r="$ROUNDS" '
  { cpu[$1] += $2; fine[$1] += $3; rss[$1] = $4 }
  END {
    printf "over %d s, %d round(s), 1 s refresh, window shown\n", s, r
    for (n in cpu) printf "%-9s cpu_percent %.4f (stat ticks)  %.4f (schedstat)  VmRSS_MB %.1f\n", n, cpu[n] / r, fine[n] / r, rss[n] / 1024
    if (cpu["conky"] > 0) printf "ratio kestomon/conky %.3f (stat ticks)\n", cpu["kestomon"] / cpu["conky"]
    if (fine["conky"] > 0) printf "ratio kestomon/conky %.3f (schedstat)\n", fine["kestomon"] / fine["conky"]
  }' "$RUN/results"

if [ -s "$RUN/windows" ]; then
  # Medians of the windows: each peer's CPU, and the ratio within a window.
  median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
  column() { awk -v c="$1" '{ print $c }' "$RUN/windows"; }
  ratio() { awk -v a="$1" -v b="$2" '$b > 0 { print $a / $b }' "$RUN/windows"; }
  printf "kestomon median of %d windows of %d s: %.4f %%\n" "$(wc -l <"$RUN/windows")" "${WINDOW:-10}" "$(column 2 | median)"
  printf "conky    median of %d windows: %.4f %%\n" "$(wc -l <"$RUN/windows")" "$(column 3 | median)"
  printf "floor (wake + /proc reads) median: %.4f %%\n" "$(column 4 | median)"
  if [ -s "$RUN/qt_rss" ]; then
    printf "minimal Qt gadget median: %.4f %%\n" "$(column 5 | median)"
    awk '{ printf "minimal Qt gadget VmRSS_MB %.1f\n", $2 / 1024 }' "$RUN/qt_rss"
    qt=$(ratio 2 5 | median)
    if [ -n "$qt" ]; then printf "ratio kestomon/minimal Qt gadget, median of the windows %.3f\n" "$qt"; fi
  fi
  conky_ratio=$(ratio 2 3 | median)
  if [ -n "$conky_ratio" ]; then printf "ratio kestomon/conky, median of the windows %.3f\n" "$conky_ratio"; fi
fi

if [ "$CONKY_INSTRUCTIONS" = 1 ] && command -v valgrind >/dev/null; then
  # Instructions per conky update: runs of 4 and 14 updates, the difference
  # divided by 10, so start-up and shutdown cancel out.
  count() {
    sed "s/total_run_times = 0/total_run_times = $1/; s/update_interval = 1,/update_interval = 0.5,/" \
      "$RUN/conky.conf" >"$RUN/conky-$1.conf"
    valgrind --tool=callgrind --callgrind-out-file="$RUN/conky-$1.out" conky -c "$RUN/conky-$1.conf" \
      >/dev/null 2>&1 || true
    grep -E '^(summary|totals):' "$RUN/conky-$1.out" | head -n 1 | awk '{print $2}'
  }
  short=$(count 4); long=$(count 14)
  echo "conky instructions_per_update $(((long - short) / 10))"
fi
