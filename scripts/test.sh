#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test: unit, e2e (on a private Xvfb desktop) and peer (real servers);
# then the package test and the static checks (clang build, clang-tidy,
# cppcheck). Each of these three runs even when one before it failed, so that
# one run reports every kind of failure; the tests come first because their
# result matters most and the static checks' clang build takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${KESTO_BUILD_DIR:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON >/dev/null
cmake --build "$BUILD"

export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
failed=()
ctest --test-dir "$BUILD" --output-on-failure -j2 -L 'unit|e2e|peer' ||
  failed+=("the tests (ctest in $BUILD)")
bash scripts/package_test.sh || failed+=("the package test (scripts/package_test.sh)")
bash scripts/static_checks.sh || failed+=("the static checks (scripts/static_checks.sh)")

for what in "${failed[@]}"; do
  echo "test.sh: $what failed, see above" >&2
done
[ ${#failed[@]} -eq 0 ]
