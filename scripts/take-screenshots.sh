#!/usr/bin/env bash
# Takes the documentation's pictures of the menu and of every settings page,
# under an English and under a Japanese locale, on a private Xvfb desktop:
# docs/screenshots/menu-en.png, settings-<page>-en.png and the same with -ja.
# The test that takes them also checks each picture (the page opened, text is
# drawn, no character came out as the box of a missing glyph); a picture is
# written only when its checks pass up to that point.
#
#   scripts/take-screenshots.sh [FOLDER]    (default: docs/screenshots)
#
# KESTO_BUILD_DIR names the build folder (default build-test); the program and
# the test are built there first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KESTO_BUILD_DIR:-build-test}
FOLDER=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$FOLDER"
[ -f "$BUILD/build.ninja" ] ||
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j2 --target kestomon test_e2e_gadget

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime KESTO_SCREENSHOT_DIR=$FOLDER ASAN_OPTIONS=detect_leaks=0 \
  "$BUILD/bin/test_e2e_gadget" --gtest_filter='GadgetScreenshotsE2E.MenuAndSettingsPages*'
echo "take-screenshots.sh: the pictures are in $FOLDER"
