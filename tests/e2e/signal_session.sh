#!/usr/bin/env bash
# One run of numbrix inside the virtual X server for signal_shutdown.sh: wait for the window,
# play the steps given as arguments, send $SIGNAL, and wait for a clean exit. Exit code 3: the
# window never came up.
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"
cd "$WORK"
# A shell starts background jobs with SIGINT ignored, and numbrix keeps an ignored signal
# ignored (as under nohup); the test wants the signal's normal disposition.
env --default-signal=INT,HUP,TERM "$NUMBRIX" 2>"$WORK/stderr.txt" &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

wait_for_window
xdotool windowfocus --sync "$window"

for step in "$@"; do
  case "$step" in
    type:*) xdotool type --delay 60 "${step#type:}" ;;
    key:*) xdotool key --delay 60 "${step#key:}" ;;
    copy:*)
      printf 'none' | xclip -selection clipboard
      xdotool key ctrl+shift+c
      expect_clipboard "${step#copy:}"
      ;;
    *) echo "unknown step $step"; exit 2 ;;
  esac
done
# Let the last key reach the program before the signal does.
sleep 0.5

kill -"$SIGNAL" "$pid"
expect_clean_exit "numbrix did not end on SIG$SIGNAL" " on SIG$SIGNAL"
