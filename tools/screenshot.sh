#!/usr/bin/env bash
# screenshot.sh NUMBRIX SCALE OUTPUT.png [KEYS [PRECEDENCE]]
# Starts numbrix with fresh settings and an empty history tape under a virtual X server at the
# given Qt scale factor, chooses PRECEDENCE on the Mode page when given (as-entered, algebraic
# or rpn), types KEYS (default: 1.5*4=), and saves a picture of its main window.
# The pictures in docs/ were made with
#   tools/screenshot.sh build/src/numbrix 1 docs/main-window-scale1.png
#   tools/screenshot.sh build/src/numbrix 2 docs/main-window-scale2.png
# and for the calculation so far, at scales 1 and 2 (here 1):
#   tools/screenshot.sh build/src/numbrix 1 docs/calculation-algebraic-scale1.png '(2+3*4)*5'
#   tools/screenshot.sh build/src/numbrix 1 docs/calculation-as-entered-scale1.png '(2+3*4)*5' \
#     as-entered
#   tools/screenshot.sh build/src/numbrix 1 docs/calculation-rpn-scale1.png '2=3=4' rpn
set -euo pipefail
numbrix=$(realpath "$1")
scale=$2
output=$(realpath -m "$3")
keys=${4:-1.5*4=}
# The Mode page's letter of the precedence.
case "${5:-}" in
  "") precedence="" ;;
  as-entered) precedence=e ;;
  algebraic) precedence=i ;;
  rpn) precedence=p ;;
  *) echo "no precedence ${5}: as-entered, algebraic or rpn"; exit 1 ;;
esac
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
if [ -n "$PRECEDENCE" ]; then
  # The options open on the Mode page at a first start; Enter is OK.
  xdotool key --delay 80 shift+alt+m
  sheet=""
  for _ in $(seq 100); do
    sheet=$(xdotool search --onlyvisible --name '^Options$' 2>/dev/null | head -1 || true)
    [ -n "$sheet" ] && break
    sleep 0.1
  done
  [ -n "$sheet" ] || { echo "no options"; exit 1; }
  xdotool windowfocus --sync "$sheet"
  sleep 0.3
  xdotool key --delay 80 "alt+$PRECEDENCE" Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Options$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool windowfocus --sync "$window"
fi
[ -n "$KEYS" ] && xdotool type --delay 50 "$KEYS"
sleep 1
import -window "$window" "$OUTPUT"
INNER
chmod +x "$work/shoot.sh"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$scale" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" \
  WORK="$work" NUMBRIX="$numbrix" OUTPUT="$output" KEYS="$keys" PRECEDENCE="$precedence" \
  xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$work/shoot.sh"
echo "$output"
