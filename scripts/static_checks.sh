#!/usr/bin/env bash
# Static checks: the layout (.clang-format), the modules' layering, a clang
# build of the whole tree with warnings as errors, clang-tidy (.clang-tidy)
# and cppcheck on the program's sources in src/.
# Every check runs even when an earlier one finds something, so that one run
# shows every finding. Exit status 1: findings; 2: a tool is missing.
#   KESTO_CLANG_BUILD_DIR  where the clang build goes (default build-clang)
#   KESTO_JOBS             parallel jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${KESTO_CLANG_BUILD_DIR:-build-clang}
JOBS=${KESTO_JOBS:-$(nproc)}

# A missing tool would otherwise read like a finding further down.
for tool in cmake ninja clang++ clang-tidy clang-format cppcheck python3; do
  command -v "$tool" >/dev/null ||
    { echo "static checks: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=()
step() { echo "== $*"; STEP_START=$SECONDS; }
step_done() { echo "   ($((SECONDS - STEP_START)) s)"; }

step "layout (.clang-format)"
# Every C++ file of the tree as clang-format lays it out; `clang-format -i FILE` mends one.
mapfile -t FORMATTED < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench tools fuzz packaging -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror "${FORMATTED[@]}" 2>"$WORK/format.log" ||
  { grep 'error:' "$WORK/format.log" | cut -d: -f1 | sort -u | sed 's/^/   not formatted: /'; failed+=("layout"); }
step_done

step "module layers (scripts/module_graph.py)"
# A module uses only the modules below it, in what it links and what it includes.
python3 scripts/module_graph.py >/dev/null || failed+=("module layers")
step_done

step "clang build, warnings are errors ($BUILD)"
# The whole tree (program, tests, tools, benchmarks), since clang warns about
# things gcc does not, but no debug information: nothing here runs in a
# debugger, and leaving it out saves some compile time and two thirds of the
# build's disk space. Assertions stay on as in Debug.
# A build folder configured for another compiler would quietly stay with it:
# it is configured afresh instead.
fresh=()
if [ -f "$BUILD/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$BUILD/CMakeCache.txt"; then
  fresh=(--fresh)
fi
cmake "${fresh[@]}" -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DKESTO_SANITIZE=OFF -DKESTO_FUZZ=OFF >/dev/null
ninja -C "$BUILD" -j"$JOBS" || failed+=("clang build")
step_done

# The program's own translation units: no generated moc files, no tests. They
# include no generated file, so the compile database alone is enough for
# clang-tidy and cppcheck, even when the build above stopped early.
mapfile -t SOURCES < <(find src -name '*.cpp' | sort)

step "clang-tidy on ${#SOURCES[@]} files"
# One file per run keeps every worker busy to the end; -quiet drops the count
# of warnings suppressed in system headers.
if ! printf '%s\n' "${SOURCES[@]}" |
    xargs -P"$JOBS" -n1 clang-tidy -quiet -p "$BUILD" --config-file="$ROOT/.clang-tidy" >"$WORK/tidy.log" 2>&1; then
  # A finding in a header shows once, not once for every file including it.
  grep -E 'warning:|error:' "$WORK/tidy.log" | sort -u || cat "$WORK/tidy.log"
  failed+=("clang-tidy")
fi
step_done

step "cppcheck"
# The compile database, cut down to the program's own files, gives each file's
# include paths and defines; qt.cfg teaches cppcheck Qt's macros (Q_OBJECT,
# signals, emit, ...). useInitializationList is left out: Qt members are set
# in the constructor body on purpose, once `this` can be captured.
python3 - "$BUILD/compile_commands.json" "$WORK/src_db.json" "$ROOT/src/" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
json.dump([e for e in entries if e["file"].startswith(sys.argv[3]) and "_autogen" not in e["file"]],
          open(sys.argv[2], "w"))
PY
cppcheck --project="$WORK/src_db.json" --library=qt --enable=warning,performance,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=useInitializationList --error-exitcode=1 -j"$JOBS" --quiet \
  --template='{file}:{line}: {severity}: {message} [{id}]' || failed+=("cppcheck")
step_done

if [ ${#failed[@]} -gt 0 ]; then
  which=$(printf '%s, ' "${failed[@]}")
  echo "static checks: FAILED: findings from ${which%, } (see above)" >&2
  exit 1
fi
echo "static checks: clean"
