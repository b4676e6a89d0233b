#!/usr/bin/env bash
# Builds Numbrix with warnings as errors and runs the whole test suite through ctest
# (unit, offscreen GUI and end-to-end tests). Installs missing packages first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${NUMBRIX_BUILD_DIR:-$here/build-test}"
"$here/scripts/install-deps.sh" test
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMBRIX_WERROR=ON \
  -DNUMBRIX_TESTS=ON -DNUMBRIX_BENCH=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
