# What the end-to-end scripts share; sourced, not run. The drivers (run_e2e.sh,
# signal_shutdown.sh) use the first part, the sessions they run under the virtual X server
# (session.sh, signal_session.sh) the second.

# ---------------------------------------------------------------- drivers

# Skips the test (77) without xvfb-run, fails without the other tools, and makes $root with
# an empty work folder and settings folder, removed on exit.
prepare_e2e() {
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipping the end-to-end test"
    exit 77
  fi
  local tool
  for tool in xdotool xclip od; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
  done
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  mkdir -p "$root/work" "$root/config"
}

fail() { echo "FAIL: $*"; exit 1; }

# in_virtual_x SCRIPT [ARG...]: runs a session script for $numbrix under a virtual X server,
# with the settings and work folders of $root; variables set before the call reach the script
# too. A window that never came up (3) is tried on a fresh server: xvfb-run -a can pick a
# number another run took.
in_virtual_x() {
  local attempt code
  for attempt in 1 2 3; do
    code=0
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$root/config" \
      XDG_DATA_HOME="$root/data" NUMBRIX=$numbrix WORK="$root/work" \
      xvfb-run -a -s "-screen 0 1024x768x24" "$@" || code=$?
    [ "$code" -ne 3 ] && return "$code"
    echo "no window on attempt $attempt; trying a fresh X server"
  done
  return 1
}

# ---------------------------------------------------------------- sessions

# wait_for_window [TENTHS]: waits up to TENTHS tenths of a second (default 200) for numbrix
# ($pid) to show its main window and sets $window; exits with 3 when it never does.
wait_for_window() {
  window=""
  for _ in $(seq "${1:-200}"); do
    window=$(xdotool search --onlyvisible --name '^Numbrix \[Dec\]$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "numbrix ended early"; cat "$WORK/stderr.txt"; exit 3; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window \"Numbrix [Dec]\" did not appear"; exit 3; }
}

# expect_clipboard EXPECTED: fails unless the clipboard comes to hold EXPECTED.
expect_clipboard() {
  local copied=""
  for _ in $(seq 50); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$copied" = "$1" ] && break
    sleep 0.1
  done
  [ "$copied" = "$1" ] || { echo "clipboard holds \"$copied\", not \"$1\""; exit 1; }
}

# wait_for_clipboard: waits up to five seconds for the clipboard to hold text; sets $copied.
wait_for_clipboard() {
  copied=""
  for _ in $(seq 50); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$copied" ] && return 0
    sleep 0.1
  done
  echo "the clipboard stayed empty"
  exit 1
}

# wait_for_exit STILL-RUNNING-MESSAGE: numbrix ($pid) must end within ten seconds; its exit
# status goes into $code.
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$1"
    exit 1
  fi
  trap - EXIT
  code=0
  wait "$pid" || code=$?
}

# expect_clean_exit STILL-RUNNING-MESSAGE [HOW]: numbrix must end within ten seconds and with
# 0; HOW follows the exit code in the failure message.
expect_clean_exit() {
  wait_for_exit "$1"
  [ "$code" -eq 0 ] || { echo "numbrix exited with $code${2:-}"; cat "$WORK/stderr.txt"; exit 1; }
}

# expect_failed_save STILL-RUNNING-MESSAGE: numbrix must end within ten seconds, with a
# non-zero status and "could not save" on its standard error.
expect_failed_save() {
  wait_for_exit "$1"
  [ "$code" -ne 0 ] || { echo "numbrix exited with 0 although its save failed"; exit 1; }
  grep -q "could not save" "$WORK/stderr.txt" ||
    { echo "no word of the failed save on standard error:"; cat "$WORK/stderr.txt"; exit 1; }
}
