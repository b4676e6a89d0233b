#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (installing it, and the clang++ the README uses,
# when missing) and runs each for a few seconds over a copy of its seed corpus. Exits non-zero
# when a target does not build, finds a crash, hang, leak or sanitizer report, or does not run.
# FUZZ_SECONDS sets the time per target (default 9).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${NUMBRIX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${FUZZ_SECONDS:-9}"
NUMBRIX_EXTRA_PACKAGES="clang clang-14 libclang-rt-14-dev" "$here/scripts/install-deps.sh" run
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DNUMBRIX_FUZZ=ON -DNUMBRIX_QT=OFF -DNUMBRIX_TESTS=OFF \
  -DNUMBRIX_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
targets=()
for src in "$here"/fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  targets+=("$name")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

out=$(mktemp -d)
# The targets replace files with an fsync each; in memory that costs nothing.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$out" "$scratch"' EXIT
export NBX_FUZZ_SCRATCH="$scratch"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
passed=0
for name in "${targets[@]}"; do
  seeds="$here/fuzz/corpus/${name#fuzz_}"
  work="$out/${name#fuzz_}"
  mkdir -p "$work"
  # Absolute paths: the targets change their current directory to a scratch folder.
  # A fixed seed: the same binary and corpus walk the same inputs on every CI run.
  args=(-seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$out/$name-" "$work")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$build/fuzz/$name" "${args[@]}" >"$out/$name.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log")
    echo "fuzz: $name ran ${runs:-?} inputs in ${seconds}s without a fault"
    passed=$((passed + 1))
  else
    echo "fuzz: $name FAILED"
    tail -n 60 "$out/$name.log"
    for artifact in "$out/$name"-*; do
      [ -f "$artifact" ] || continue
      echo "input that failed ($artifact), base64:"
      base64 "$artifact" | head -c 4000
      echo
    done
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
