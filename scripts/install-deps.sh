#!/usr/bin/env bash
# Installs the Debian 12 packages Numbrix needs to build, run and test. Idempotent: only
# missing packages are fetched. Runs as root, or through sudo when available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev libxcb-shm0-dev
  libgtest-dev libgmock-dev libbenchmark-dev libopenblas-dev liblapacke-dev
  fonts-liberation
  xvfb xauth xdotool xclip x11-utils
  desktop-file-utils appstream dpkg-dev file lintian
)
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
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "numbrix: these packages are missing and I am not root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
