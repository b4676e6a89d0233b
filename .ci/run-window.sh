#!/usr/bin/env bash
# run-window.sh CLOSE_WINDOW: run under a virtual X server (xvfb-run) in a clone. The README's
# run command builds and starts the program; its main window must appear, and the window
# manager's close message (WM_DELETE_WINDOW, sent by CLOSE_WINDOW) must end it with 0.
set -euo pipefail
cd "$(dirname "$0")/.."
close_window=$1
WORK=$(mktemp -d)
. tests/e2e/e2e_common.sh
started=$(date +%s)
# The build's output and the program's own go to the log as they come.
scripts/run.sh > >(tee "$WORK/stderr.txt") 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# The build comes first: up to 30 minutes.
wait_for_window 18000
echo "run.sh: the window \"Numbrix [Dec]\" ($window) appeared $(($(date +%s) - started)) s after the start"
xwininfo -id "$window" | grep -E 'Map State|Width|Height'
"$close_window" "$window"
expect_clean_exit "run.sh: the program was still running ten seconds after WM_DELETE_WINDOW" \
  " after WM_DELETE_WINDOW"
echo "run.sh: WM_DELETE_WINDOW ended the program with exit status 0"
rm -rf "$WORK"
