#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test: unit, e2e (on a private Xvfb desktop) and peer (real servers).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${KESTO_BUILD_DIR:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON >/dev/null
cmake --build "$BUILD"

export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
ctest --test-dir "$BUILD" --output-on-failure -j2 -L 'unit|e2e|peer'

bash scripts/package_test.sh || { echo "test.sh: the package test (scripts/package_test.sh) failed, see above" >&2; exit 1; }
