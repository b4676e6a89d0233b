#!/usr/bin/env bash
# Builds Numbrix (installing what building and running it need, and nothing of the tests) and
# starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" run
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMBRIX_TESTS=OFF -DNUMBRIX_BENCH=OFF >/dev/null
cmake --build "$here/build" --target numbrix
exec "$here/build/src/numbrix" "$@"
