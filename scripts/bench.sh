#!/usr/bin/env bash
# Measures every performance budget on a Release build:
#   1. builds the Release tree (KESTO_PERF_BUILD, default build-perf);
#   2. runs the Google Benchmark programs (bench/*);
#   3. runs the whole-process measurements: instructions per refresh cycle
#      (callgrind), start to first mapped frame, CPU and memory next to conky;
#   4. prints each budget with its figure.
# Nothing is asserted on time; the figures are for reading and for
# bench/README.md. QUICK=1 shortens the CPU comparison to 20 s.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${KESTO_PERF_BUILD:-$ROOT/build-perf}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTO_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" --target kestomon bench_cycle bench_first_map bench_probes bench_skinning \
  bench_system_probe bench_xml_scanner bench_dialogs net_bench

export QT_QPA_PLATFORM=offscreen
for program in bench_probes bench_skinning bench_system_probe bench_xml_scanner bench_dialogs net_bench; do
  echo "== $program"
  "$BUILD/bin/$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT/$program.json" --benchmark_out_format=json
done
unset QT_QPA_PLATFORM

echo "== instructions per refresh cycle"
bench/cycle/count-instructions.sh "$BUILD" 60 10 | tee "$OUT/cycle.txt"
echo "== start to first mapped frame"
bench/startup/startup.sh "$BUILD" | tee "$OUT/startup.txt"
echo "== CPU and memory next to conky"
if [ "${QUICK:-0}" = 1 ]; then export MEASURE=20; fi
bench/compare-peers.sh "$BUILD" | tee "$OUT/peers.txt"
echo "== the window as a Wayland layer surface next to conky (for information)"
if [ "$(id -u)" -eq 0 ] && command -v sway >/dev/null; then
  bench/compare-wayland.sh "$BUILD" | tee "$OUT/wayland.txt" || echo "the Wayland comparison failed" >&2
else
  echo "skipped: needs root and sway (scripts/setup.sh installs it)"
fi

python3 - "$OUT" <<'PY'
import json, re, sys, pathlib
out = pathlib.Path(sys.argv[1])
def bench(program, name, field):
    data = json.loads((out / f"{program}.json").read_text())
    for b in data["benchmarks"]:
        if b["name"] == f"{name}_median":
            return b[field]
    return None
def text(file, pattern):
    m = re.search(pattern, (out / file).read_text())
    return float(m.group(1)) if m else None
rows = []
cycle = text("cycle.txt", r"instructions_per_cycle (\d+)")
rows.append(("instructions per refresh cycle", "<= 80000", cycle, cycle is not None and cycle <= 80000))
cpu = text("peers.txt", r"kestomon\s+cpu_percent ([\d.]+)")
ratio = text("peers.txt", r"ratio kestomon/conky ([\d.]+) \(stat ticks\)")
rss = text("peers.txt", r"kestomon\s+cpu_percent.*VmRSS_MB ([\d.]+)")
rows.append(("CPU at 1 s refresh, % of one core", "<= 0.12", cpu, cpu is not None and cpu <= 0.12))
rows.append(("CPU, kestomon / conky", "<= 0.5", ratio, ratio is not None and ratio <= 0.5))
rows.append(("VmRSS after 60 s, MB", "<= 25.6", rss, rss is not None and rss <= 25.6))
start = text("startup.txt", r"first exposure:\s+median ([\d.]+)")
rows.append(("start to first mapped frame, ms (median)", "<= 100", start, start is not None and start <= 100))
skin = bench("bench_skinning", "BM_BuildRegion/skin_like_1920x1080", "cpu_time")
noise = bench("bench_skinning", "BM_BuildRegion/noise50_1920x1080", "cpu_time")
rows.append(("region, skin-like 1920x1080, ms", "<= 5", skin, skin is not None and skin <= 5))
rows.append(("region, 50 % noise 1920x1080, ms", "<= 30", noise, noise is not None and noise <= 30))
for size in (64, 256):
    d = bench("bench_probes", f"BM_DefragRun/{size}", "bytes_per_second")
    m = bench("bench_probes", f"BM_MemsetSameSize/{size}", "bytes_per_second")
    r = 100 * d / m if d and m else None
    rows.append((f"optimiser / memset, {size} MiB, %", ">= 80", r, r is not None and r >= 80))
# The Wayland figures have no budget: shown for information, never failing.
info = []
if (out / "wayland.txt").exists():
    wl = (out / "wayland.txt").read_text()
    for name in ("kestomon", "conky"):
        m = re.search(rf"^{name}\s+([\d.]+)\s+(\S+)\s+([\d.]+)\s+([\d.]+)", wl, re.M)
        if m:
            info.append((f"Wayland: {name} start to first frame, ms", float(m.group(1))))
            info.append((f"Wayland: {name} VmRSS, MB", float(m.group(3))))
            info.append((f"Wayland: {name} CPU at 1 s refresh, %", float(m.group(4))))
    m = re.search(r"ratio kestomon/conky ([\d.]+) \(stat ticks\)", wl)
    if m:
        info.append(("Wayland: CPU, kestomon / conky", float(m.group(1))))
print("\nbudget                                        limit      figure     within")
for name, limit, figure, ok in rows:
    shown = "-" if figure is None else f"{figure:.6g}"
    print(f"{name:45} {limit:10} {shown:10} {'yes' if ok else 'NO'}")
for name, figure in info:
    print(f"{name:45} {'-':10} {figure:<10.6g} (no budget)")
PY
