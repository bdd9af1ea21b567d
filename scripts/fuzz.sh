#!/usr/bin/env bash
# Builds every libFuzzer harness with clang and runs each for SECONDS (default
# 60). Each fuzzer works in a scratch corpus seeded from its committed one;
# new crashes land in build-fuzz-all/findings/. Run by hand, not in CI:
#   scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
BUILD=${KESTO_FUZZ_BUILD_DIR:-build-fuzz-all}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTO_FUZZ=ON -DKESTO_TESTS=OFF -DKESTO_BENCH=OFF >/dev/null

# harness | committed corpus | dictionary (or -)
HARNESSES=(
  "xml_scanner_fuzz|fuzz/xml/corpus|fuzz/xml/xml.dict"
  "sntp_reply_fuzz|fuzz/net/corpus_sntp|-"
  "pop3_dialogue_fuzz|fuzz/net/corpus_pop3|-"
  "skin_loader_fuzz|fuzz/skin/corpus|fuzz/skin/skin.dict"
  "profile_file_fuzz|fuzz/settings/corpus_profile|fuzz/settings/profile.dict"
  "settings_values_fuzz|fuzz/settings/corpus_values|fuzz/settings/values.dict"
)
TARGETS=()
for entry in "${HARNESSES[@]}"; do TARGETS+=("${entry%%|*}"); done
ninja -C "$BUILD" -j"${KESTO_JOBS:-2}" "${TARGETS[@]}"

FINDINGS="$BUILD/findings"
mkdir -p "$FINDINGS"
status=0
for entry in "${HARNESSES[@]}"; do
  IFS='|' read -r target corpus dict <<<"$entry"
  work="$BUILD/work/$target"
  mkdir -p "$work"
  args=(-max_total_time="$SECONDS_EACH" -rss_limit_mb=4096 -timeout=20 -print_final_stats=1
        -artifact_prefix="$FINDINGS/$target-")
  [[ "$dict" != "-" ]] && args+=(-dict="$dict")
  echo "== $target for $SECONDS_EACH s"
  if ! "$BUILD/bin/$target" "${args[@]}" "$work" "$corpus" 2>"$BUILD/$target.log"; then
    echo "$target: found a fault, see $BUILD/$target.log and $FINDINGS" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|cov:' "$BUILD/$target.log" | tail -3
done
# To keep new inputs: <harness> -merge=1 <committed corpus> "$BUILD/work/<harness>"
exit $status
