#!/usr/bin/env bash
# One run of numbrix inside the virtual X server for signal_shutdown.sh: wait for the window,
# play the steps given as arguments, send $SIGNAL, and wait for a clean exit (with SAVE_FAILS
# set: an exit that reports the failed save). With EARLY set the signal comes during the
# start-up instead. Exit code 3: the window never came up.
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"
cd "$WORK"
# A shell starts background jobs with SIGINT ignored, and numbrix keeps an ignored signal
# ignored (as under nohup); the test wants the signal's normal disposition.
env --default-signal=INT,HUP,TERM "$NUMBRIX" 2>"$WORK/stderr.txt" &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

if [ -n "${EARLY:-}" ]; then
  # EARLY: the signal comes while the start-up is still loading, as soon as the handlers are
  # in place (SIGTERM, 15, is bit 14 of the caught-signal mask), before there is a window.
  for _ in $(seq 1000); do
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$mask" ] && (( 0x$mask & 0x4000 )) && break
    kill -0 "$pid" 2>/dev/null || { echo "numbrix ended early"; cat "$WORK/stderr.txt"; exit 1; }
    sleep 0.01
  done
  kill -"$SIGNAL" "$pid"
  if xdotool search --onlyvisible --name '^Numbrix \[' >/dev/null 2>&1; then
    echo "the window was already up: the signal did not come during the start-up"
    exit 1
  fi
  expect_clean_exit "numbrix did not end on SIG$SIGNAL sent during its start-up" " on SIG$SIGNAL"
  exit 0
fi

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
if [ -n "${SAVE_FAILS:-}" ]; then
  # Nobody to ask: the failure goes to standard error and the exit status.
  expect_failed_save "numbrix did not end on SIG$SIGNAL"
else
  expect_clean_exit "numbrix did not end on SIG$SIGNAL" " on SIG$SIGNAL"
fi
