#!/usr/bin/env bash
# atspi_walk.sh NUMBRIX: the real program under a virtual X server on a private D-Bus session
# with the accessibility bus, walked by atspi_walk.py. Skips (77) without xvfb-run; everything
# is bounded in time and the program and the buses end with the run.
set -euo pipefail
numbrix=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipping"; exit 77; }
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || [ -x "$tool" ] || { echo "FAIL: $tool is not installed"; exit 1; }
done
/usr/bin/python3 -c "import pyatspi" || { echo "FAIL: python3-pyatspi is not installed"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/work" "$root/config" "$root/data"
cat >"$root/session.sh" <<'INNER'
set -u
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
# The program asks for the accessibility bus once, as it starts.
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
(cd "$WORK" && exec "$NUMBRIX" >"$WORK/stderr.txt" 2>&1) &
pid=$!
code=0
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^Numbrix' >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
timeout -k 5 90 /usr/bin/python3 "$WALK" || code=$?
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$pid" 2>/dev/null
kill "$launcher" 2>/dev/null
wait 2>/dev/null
exit "$code"
INNER
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
  NUMBRIX="$numbrix" WORK="$root/work" WALK="$here/atspi_walk.py" \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 \
  timeout -k 10 150 xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$root/session.sh" 2> >(grep -v "fd limit\|dbus-daemon\|SpiRegistry" >&2)
