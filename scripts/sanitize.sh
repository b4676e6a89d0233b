#!/usr/bin/env bash
# Builds the whole unit-test suite with AddressSanitizer, leak checking and
# UndefinedBehaviorSanitizer (every report fatal) in a build folder of its own, and runs it
# through ctest. Exits non-zero on any failure or sanitizer report.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${NUMBRIX_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
"$here/scripts/install-deps.sh" test
# The window system is not needed by the unit tests; without it, and at -O1 with line
# tables only, the build stays short.
# Warnings are not errors here: scripts/test.sh holds the tree to -Werror, and g++ 12 warns
# falsely inside the standard library (<regex>, <functional>) once the sanitizers are on.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMBRIX_WERROR=OFF \
  -DNUMBRIX_SANITIZE=ON -DNUMBRIX_QT=OFF -DNUMBRIX_BENCH=OFF -DNUMBRIX_FUZZ=OFF \
  -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=all" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="report_objects=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
