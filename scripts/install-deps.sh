#!/usr/bin/env bash
# install-deps.sh run|test: installs the Debian 12 packages Numbrix needs to build and run it
# (run), or to build it and pass the whole test suite (test: those, the test tools and the
# German and French locales the locale tests use).
# Idempotent: only missing packages are fetched. Runs as root, or through sudo when available.
set -euo pipefail

# The compiler and build tools, Qt 6 with the X and GL headers it builds against, and the
# faces the settings name.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev libxcb-shm0-dev
  fonts-liberation
)
# GoogleTest and Benchmark, OpenBLAS and LAPACKE beside the matrix benchmark, a virtual X server
# and the tools the end-to-end tests type and read with, a Wayland compositor and Qt's Wayland
# plugin for the Wayland session, the accessibility bus and the Python reader that walks the
# program as a screen reader does, the checkers of the installed files and the Debian package,
# and the locale sources the tests of German and French input and files build on.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libopenblas-dev liblapacke-dev
  xvfb xauth xdotool xclip x11-utils weston qt6-wayland
  dbus at-spi2-core python3-pyatspi
  desktop-file-utils appstream dpkg-dev file lintian
  locales
)
# The locales those tests write and read in, made from the sources when missing.
test_locales=(de_DE fr_FR)
case "${1:-}" in
  run)
    packages=("${run_packages[@]}")
    locales=()
    ;;
  test)
    packages=("${run_packages[@]}" "${test_packages[@]}")
    locales=("${test_locales[@]}")
    ;;
  *)
    echo "usage: install-deps.sh run|test" >&2
    exit 2
    ;;
esac
if [ "${NUMBRIX_EXTRA_PACKAGES:-}" ]; then
  read -r -a extra <<<"$NUMBRIX_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# locale -a names a UTF-8 locale "de_DE.utf8".
missing_locales=()
for l in ${locales[@]+"${locales[@]}"}; do
  if ! locale -a 2>/dev/null | grep -qx "$l.utf8"; then
    missing_locales+=("$l")
  fi
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  if [ ${#missing[@]} -gt 0 ]; then
    echo "numbrix: these packages are missing and I am not root: ${missing[*]}" >&2
    exit 1
  fi
  # Without them the locale tests say so and are skipped; everything else runs.
  echo "numbrix: these locales are missing and I am not root: ${missing_locales[*]}" >&2
  exit 0
fi
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
for l in ${missing_locales[@]+"${missing_locales[@]}"}; do
  "${as_root[@]}" localedef -i "$l" -f UTF-8 "$l.UTF-8"
done
