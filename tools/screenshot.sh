#!/usr/bin/env bash
# screenshot.sh NUMBRIX SCALE OUTPUT.png [KEYS]
# Starts numbrix with fresh settings and an empty history tape under a virtual X server at the
# given Qt scale factor, types KEYS (default: 1.5*4=), and saves a picture of its main window.
# The pictures in docs/ were made with
#   tools/screenshot.sh build/src/numbrix 1 docs/main-window-scale1.png
#   tools/screenshot.sh build/src/numbrix 2 docs/main-window-scale2.png
set -euo pipefail
numbrix=$(realpath "$1")
scale=$2
output=$(realpath -m "$3")
keys=${4:-1.5*4=}
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data"
cat >"$work/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
cd "$WORK"
"$NUMBRIX" 2>"$WORK/stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Numbrix \[Dec\]$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window"; cat "$WORK/stderr.txt"; exit 1; }
xdotool windowfocus --sync "$window"
[ -n "$KEYS" ] && xdotool type --delay 50 "$KEYS"
sleep 1
import -window "$window" "$OUTPUT"
INNER
chmod +x "$work/shoot.sh"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$scale" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" \
  WORK="$work" NUMBRIX="$numbrix" OUTPUT="$output" KEYS="$keys" \
  xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$work/shoot.sh"
echo "$output"
