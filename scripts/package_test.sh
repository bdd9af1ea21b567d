#!/usr/bin/env bash
# Builds the Debian package from a Release tree and checks what it installs,
# without installing it on this machine: the package is unpacked into a
# throw-away root, its program must answer --version and pass --check-skin on
# every shipped skin, its desktop entry must validate, and apt must be able to
# resolve its dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KESTO_PACKAGE_BUILD_DIR:-build-package}

fail() { echo "package test: FAILED: $*" >&2; exit 1; }
step() { echo "package test: $*"; }

step "configuring and building a Release tree in $BUILD"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTO_SANITIZE=OFF \
  -DKESTO_TESTS=OFF -DKESTO_BENCH=OFF -DKESTO_FUZZ=OFF >/dev/null
cmake --build "$BUILD" --target kestomon kesto_icons >/dev/null

step "making the package"
rm -f "$BUILD"/kestomon_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null) || fail "cpack did not make the package"
deb=$(ls "$BUILD"/kestomon_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no kestomon_*.deb in $BUILD"
step "made $(basename "$deb")"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
dpkg-deb --field "$deb" Package | grep -qx kestomon || fail "the package is not called kestomon"
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends" | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $depends"
echo "$depends" | grep -q 'fonts-noto-cjk | fonts-vlgothic | fonts-ipafont-gothic' ||
  fail "Depends lacks a font for the Japanese interface: $depends"

for file in usr/bin/kestomon usr/share/applications/kestomon.desktop usr/share/man/man1/kestomon.1.gz \
            usr/share/icons/hicolor/scalable/apps/kestomon.svg; do
  [ -f "$root/$file" ] || [ -f "$root/${file%.gz}" ] || fail "$file is not in the package"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/kestomon.png" ] || fail "no ${size}x${size} icon"
done

program="$root/usr/bin/kestomon"
version=$("$program" --version) || fail "kestomon --version failed"
[ "$version" = "Kestomon 1.30beta2" ] || fail "kestomon --version said '$version'"
step "$version"

skins=0
while IFS= read -r -d '' skin; do
  "$program" --check-skin "$skin" || fail "the shipped skin $skin has problems"
  skins=$((skins + 1))
done < <(find "$root/usr/share/kestomon/skin" -name '*.xml' -print0)
[ "$skins" -gt 0 ] || fail "no skins in the package"
step "$skins shipped skins are clean"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/kestomon.desktop" || fail "the desktop entry is not valid"
  step "the desktop entry is valid"
else
  echo "package test: desktop-file-validate is missing (package desktop-file-utils): entry not validated" >&2
fi

if command -v apt-get >/dev/null; then
  apt-get install --simulate --no-install-recommends "$(realpath "$deb")" >/dev/null 2>&1 ||
    fail "apt cannot resolve the package's dependencies: apt-get install -s $deb"
  step "apt can install it (simulated)"
fi
step "passed"
