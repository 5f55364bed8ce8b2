#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # the format check (scripts/check-format.sh)
  clang-format
  # tests, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries the program links
  libsqlite3-dev libtinyxml2-dev zlib1g-dev qt6-base-dev qt6-qpa-plugins libfontconfig-dev
  # the lock-key panes read the X server's keyboard indicators (XKB in libX11)
  libx11-dev
  # Qt's own texts (dialogs, message-box buttons) in the program's language
  qt6-translations-l10n
  # fonts the program and its tests rely on
  fonts-liberation2 fonts-urw-base35
  # outside checkers used by tests and by building the databases
  sqlite3 qpdf poppler-utils libjpeg-turbo-progs libturbojpeg0-dev
  desktop-file-utils shared-mime-info xvfb xauth
  # the desktop's mail launcher, run for real by the e-mail tests, and the
  # file-type lookup (gio) that xdg-mime uses under GNOME in the install test
  xdg-utils libglib2.0-bin
  # a real window manager for the skinned-window tests and the start-up
  # benchmark under Xvfb, and the server's own pointer (XTEST) that those
  # tests click with
  openbox libxtst-dev
  # the database generator checks
  python3 python3-fluids python3-iapws
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
