#!/usr/bin/env bash
# Static checks of the program's sources: a clang build of the whole tree with
# warnings as errors, clang-tidy (.clang-tidy) and cppcheck on src/. Exits
# non-zero on the first kind of finding.
#   KESTO_CLANG_BUILD_DIR  where the clang build goes (default build-clang)
#   KESTO_JOBS             parallel jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${KESTO_CLANG_BUILD_DIR:-build-clang}
JOBS=${KESTO_JOBS:-2}

echo "== clang build, warnings are errors ($BUILD)"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=OFF >/dev/null
# Everything, tests and benchmarks too: the moc sources clang-tidy needs are made on the way.
ninja -C "$BUILD" -j"$JOBS"

# The program's own translation units (no generated moc files, no tests).
mapfile -t SOURCES < <(find src -name '*.cpp' | sort)

echo "== clang-tidy on ${#SOURCES[@]} files"
TIDY_LOG=$(mktemp)
trap 'rm -f "$TIDY_LOG"' EXIT
# -quiet keeps the "N warnings generated" chatter from system headers out.
if ! printf '%s\n' "${SOURCES[@]}" |
    xargs -P"$JOBS" -n4 clang-tidy -quiet -p "$BUILD" --config-file="$ROOT/.clang-tidy" >"$TIDY_LOG" 2>&1; then
  grep -E 'warning:|error:' "$TIDY_LOG" | sort -u || cat "$TIDY_LOG"
  echo "clang-tidy: findings above" >&2
  exit 1
fi

echo "== cppcheck"
# The compile database, cut down to the program's own files (a moc file not
# made yet would stop cppcheck), gives each file's include paths and defines;
# qt.cfg teaches cppcheck Qt's macros (Q_OBJECT, signals, emit, ...).
# useInitializationList is left out: Qt members are set in the constructor
# body on purpose, once `this` can be captured.
SRC_DB=$(mktemp --suffix=.json)
trap 'rm -f "$TIDY_LOG" "$SRC_DB"' EXIT
python3 - "$BUILD/compile_commands.json" "$SRC_DB" "$ROOT/src/" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
json.dump([e for e in entries if e["file"].startswith(sys.argv[3]) and "_autogen" not in e["file"]],
          open(sys.argv[2], "w"))
PY
cppcheck --project="$SRC_DB" --library=qt --enable=warning,performance,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=useInitializationList --error-exitcode=1 -j"$JOBS" --quiet \
  --template='{file}:{line}: {severity}: {message} [{id}]'

echo "static checks: clean"
