#!/usr/bin/env bash
# One run of numbrix inside the virtual X server: wait for the window, type $KEYS, copy with
# Ctrl+Shift+C, compare the clipboard with $EXPECTED (or write it to $CLIPBOARD_OUT), close the window as a window manager's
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

if [ -n "${CLIPBOARD_OUT:-}" ]; then
  # The caller compares what was copied itself.
  wait_for_clipboard
  printf '%s' "$copied" >"$CLIPBOARD_OUT"
else
  expect_clipboard "$EXPECTED"
fi

"$CLOSE_WINDOW" "$window"
expect_clean_exit "numbrix did not close"
