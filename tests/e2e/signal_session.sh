#!/usr/bin/env bash
# One run of numbrix inside the virtual X server for signal_shutdown.sh: wait for the window,
# play the steps given as arguments, send $SIGNAL, and wait for a clean exit. Exit code 3: the
# window never came up.
set -euo pipefail
cd "$WORK"
# A shell starts background jobs with SIGINT ignored, and numbrix keeps an ignored signal
# ignored (as under nohup); the test wants the signal's normal disposition.
env --default-signal=INT,HUP,TERM "$NUMBRIX" 2>"$WORK/stderr.txt" &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Numbrix \[Dec\]$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "numbrix ended early"; cat "$WORK/stderr.txt"; exit 3; }
  sleep 0.1
done
[ -n "$window" ] || { echo "the window \"Numbrix [Dec]\" did not appear"; exit 3; }
xdotool windowfocus --sync "$window"

for step in "$@"; do
  case "$step" in
    type:*) xdotool type --delay 60 "${step#type:}" ;;
    key:*) xdotool key --delay 60 "${step#key:}" ;;
    copy:*)
      expected=${step#copy:}
      printf 'none' | xclip -selection clipboard
      xdotool key ctrl+shift+c
      copied=""
      for _ in $(seq 50); do
        copied=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$copied" = "$expected" ] && break
        sleep 0.1
      done
      [ "$copied" = "$expected" ] || { echo "clipboard holds \"$copied\", not \"$expected\""; exit 1; }
      ;;
    *) echo "unknown step $step"; exit 2 ;;
  esac
done
# Let the last key reach the program before the signal does.
sleep 0.5

kill -"$SIGNAL" "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "numbrix did not end on SIG$SIGNAL"
  exit 1
fi
trap - EXIT
code=0
wait "$pid" || code=$?
[ "$code" -eq 0 ] || { echo "numbrix exited with $code on SIG$SIGNAL"; cat "$WORK/stderr.txt"; exit 1; }
