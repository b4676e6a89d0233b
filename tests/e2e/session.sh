#!/usr/bin/env bash
# One run of numbrix inside the virtual X server: wait for the window, type $KEYS, copy with
# Ctrl+Shift+C, compare the clipboard with $EXPECTED, close the window as a window manager's
# close button does, and wait for a clean exit. Exit code 3: the window never came up (the
# caller may try again on a fresh X server: xvfb-run -a can pick a number another run took).
set -euo pipefail
cd "$WORK"
"$NUMBRIX" 2>"$WORK/stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Numbrix \[Dec\]$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "numbrix ended early"; cat "$WORK/stderr.txt"; exit 3; }
  sleep 0.1
done
[ -n "$window" ] || { echo "the window \"Numbrix [Dec]\" did not appear"; exit 3; }

xdotool windowfocus --sync "$window"
[ -n "$KEYS" ] && xdotool type --delay 60 "$KEYS"
xdotool key ctrl+shift+c

copied=""
for _ in $(seq 50); do
  copied=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ "$copied" = "$EXPECTED" ] && break
  sleep 0.1
done
[ "$copied" = "$EXPECTED" ] || { echo "clipboard holds \"$copied\", not \"$EXPECTED\""; exit 1; }

"$CLOSE_WINDOW" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "numbrix did not close"
  exit 1
fi
trap - EXIT
code=0
wait "$pid" || code=$?
[ "$code" -eq 0 ] || { echo "numbrix exited with $code"; cat "$WORK/stderr.txt"; exit 1; }
