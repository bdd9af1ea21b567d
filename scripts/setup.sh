#!/usr/bin/env bash
# Installs what building, running and testing Kestomon needs (Debian 12).
# Idempotent: only missing packages are installed. As root it runs apt-get;
# otherwise it prints the command to run.
set -euo pipefail

PACKAGES=(
  # build
  g++ clang cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libxcb1-dev libxcb-keysyms1-dev x11proto-dev libclang-rt-14-dev
  # the translation of the interface: lupdate and lrelease, and their CMake package
  qt6-l10n-tools qt6-tools-dev
  # the mail password in the desktop's keyring: QtKeychain, and libsecret,
  # which QtKeychain loads only at run time (no package dependency brings it)
  qtkeychain-qt6-dev libsecret-1-0
  # TLS for the mail check
  libssl-dev openssl
  # static checks (clang's C++20 library is libstdc++-12-dev, a dependency of clang-14)
  clang-tidy clang-format cppcheck python3
  # a desktop to run and test on: X server, window manager, tray host, input, screenshots,
  # and xrandr for monitors within the one screen
  xvfb openbox tint2 xdotool x11-utils imagemagick x11-xserver-utils
  # a Wayland desktop to test on: compositor (and weston, which has no layer
  # shell), XWayland, the SNI tray host, input,
  # screenshots, Qt's Wayland plug-in; a private session bus; the desktop portal
  # with KDE's back-end and kglobalaccel for the global shortcuts
  sway xwayland waybar grim wtype qt6-wayland libwayland-dev wayland-protocols weston
  dbus-daemon dbus-bin xdg-desktop-portal xdg-desktop-portal-kde libkf5globalaccel-bin
  # an X11 tray host of StatusNotifierItems (it brings its own watcher)
  haskell-gtk-sni-tray-utils
  # a font for the Japanese interface (the package depends on one of three)
  fonts-ipafont-gothic
  # the real servers the network tests talk to (started by the tests, never as services)
  chrony dovecot-core dovecot-pop3d
  # the system's time service the clock setter asks when it may not set the
  # clock itself (systemd-timedated, started by the tests on a bus of their own)
  systemd
  # the keyring the password tests talk to (started by the tests on a bus of their own)
  gnome-keyring
  # checking the desktop entry of the package
  desktop-file-utils
  # X resource counts of the soak script
  xrestop
  # profiling and instruction counts
  valgrind
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd=(apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && ${cmd[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
"${cmd[@]}"
