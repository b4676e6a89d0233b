#!/usr/bin/env bash
# One run of numbrix inside the virtual X server: wait for the window, type $KEYS, copy with
# Ctrl+Shift+C, compare the clipboard with $EXPECTED, close the window as a window manager's
# close button does, and wait for a clean exit. Exit code 3: the window never came up (the
# caller may try again on a fresh X server: xvfb-run -a can pick a number another run took).
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"
cd "$WORK"
"$NUMBRIX" 2>"$WORK/stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wait_for_window
xdotool windowfocus --sync "$window"
[ -n "$KEYS" ] && xdotool type --delay 60 "$KEYS"
xdotool key ctrl+shift+c

expect_clipboard "$EXPECTED"

"$CLOSE_WINDOW" "$window"
expect_clean_exit "numbrix did not close"
