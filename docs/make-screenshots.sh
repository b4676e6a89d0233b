#!/usr/bin/env bash
# Screenshots of the real calculator, taken on a virtual X server by driving the program with
# xdotool as a user would: docs/make-screenshots.sh [NUMBRIX [OUTDIR]]
# NUMBRIX defaults to build/src/numbrix (what scripts/run.sh builds), OUTDIR to docs/. Needs
# xvfb-run, xdotool, ImageMagick's import, xwininfo and perl. Every run starts from fresh
# settings and an empty working folder, so the pictures show the defaults.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
numbrix=$(realpath -m "${1:-$here/../build/src/numbrix}")
out=$(realpath -m "${2:-$here}")
[ -x "$numbrix" ] || { echo "no calculator at $numbrix: build it first"; exit 1; }
for tool in xvfb-run xdotool import xwininfo perl; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done
mkdir -p "$out"

# Run on a private X server so nothing on the desktop gets in the way.
if [ -z "${NBX_SHOTS_SERVER:-}" ]; then
  exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY NBX_SHOTS_SERVER=1 \
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$numbrix" "$out"
fi

root=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "make-screenshots: $*" >&2; exit 1; }

# The first visible window whose title is exactly $1.
find_window() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits until $1 is gone from the screen.
wait_gone() {
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  return 1
}

# Saves window $1 as $out/$2 once it has painted.
shoot() {
  sleep 0.7
  import -window "$1" "$out/$2"
  echo "wrote $out/$2 ($(xwininfo -id "$1" | awk '/Width:/{w=$2}/Height:/{h=$2}END{print w"x"h}'))"
}

# Starts the calculator on fresh settings and an empty history tape in work folder $1; $2, when
# given, is the "View" record to start with as four 32-bit numbers (status line, tape panel,
# panel size, 0: a record of the first size, whose later fields take their defaults). Sets $pid and $main.
start() {
  rm -rf "$root/config" "$root/data"
  mkdir -p "$root/config/Ondrel/Numbrix" "$root/data" "$1"
  if [ $# -ge 2 ]; then
    perl -e "print pack('l<4', $2)" >"$root/config/Ondrel/Numbrix/View"
  fi
  (cd "$1" && exec env XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" "$numbrix" \
     2>"$root/stderr.txt") &
  pid=$!
  main=$(find_window 'Numbrix \[Dec\]') || fail "the main window did not appear"
  xdotool windowfocus --sync "$main"
  sleep 0.3
}

# Ends the calculator as the session's end does.
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "numbrix exited with $?: $(cat "$root/stderr.txt")"
  pid=""
}

# Presses keys $2 in window $1.
keys() {
  xdotool windowfocus --sync "$1"
  shift
  xdotool key --delay 80 "$@"
}

# Clicks at ($2, $3) inside window $1.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.2
}

# Opens the dialog titled $2 with keys $3... in the main window; echoes its window.
open_dialog() {
  local title=$1
  shift
  keys "$main" "$@"
  find_window "$title" || fail "the dialog \"$title\" did not open"
}

# Closes dialog $1 with Escape.
close_dialog() {
  keys "$1" Escape
  wait_gone "$1" || fail "a dialog did not close"
}

# ------------------------------------------------------------------ the default layout
start "$root/work"
shoot "$main" main-window.png

# Units Convert with a property that has units, chosen by typing the start of its name into
# the focused list; then the From frame's Edit button.
dialog=$(open_dialog "Units Convert" u)
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "dist"
shoot "$dialog" units-convert.png
click "$dialog" 325 117  # the From frame's Edit button at the default font
edit=$(find_window "Edit Units") || fail "the Edit Units dialog did not open"
shoot "$edit" edit-units.png
close_dialog "$edit"
close_dialog "$dialog"

dialog=$(open_dialog "Constants" k)
shoot "$dialog" constants.png
close_dialog "$dialog"

# About is the shifted face of the help key: click shift, then help (their places in the
# default function keypad).
click "$main" 26 101
click "$main" 201 101
about=$(find_window "About...") || fail "the About dialog did not open"
shoot "$about" about.png
close_dialog "$about"

# The options sheet, page by page (Ctrl+Tab turns the page).
sheet=$(open_dialog "Options" shift+alt+m)
for page in mode display layout main-keys function-keys; do
  shoot "$sheet" "options-$page.png"
  keys "$sheet" ctrl+Tab
done
close_dialog "$sheet"
# It opens again on the page shown last, Data, with the focus on OK, and Enter is OK there.
sheet=$(open_dialog "Options" shift+alt+m)
shoot "$sheet" options-data.png
keys "$sheet" Return
wait_gone "$sheet" || fail "Enter on the Data page did not close the options"
stop

# ------------------------------------------------------------------ a long entry
# Twenty-five digits: the display shows the end of the number, where the digits arrive.
start "$root/long"
xdotool type --delay 40 "1234567890123456789012345"
shoot "$main" main-window-long-entry.png
stop

# ------------------------------------------------------------------ a 3 x 3 array
# The working stack file: ten 32-bit dimensions (I columns, J rows, then ones) and the cells
# as little-endian doubles, row by row.
mkdir -p "$root/array"
perl -e 'print pack("l<10 d<9", 3, 3, (1) x 8,
                    1.5, -2.25, 3.14159265358979, 42, 0.001, 6.02e23, -7, 1e-9, 100)' \
  >"$root/array/default.dat"
start "$root/array"
# A larger window, as a user would drag it, so the display shows all nine cells.
xdotool windowsize --sync "$main" 660 400
sleep 0.5
# Drag from the first cell to the middle one: a 2 x 2 selection.
xdotool mousemove --window "$main" 60 40 mousedown 1
sleep 0.2
xdotool mousemove --window "$main" 180 55
sleep 0.2
xdotool mousemove --window "$main" 300 70
sleep 0.2
xdotool mouseup 1
shoot "$main" array-3x3-selection.png
stop

# ------------------------------------------------------------------ status line and tape
# The history tape panel switched on in the View record, a few calculations on it, and the
# second newest line selected with a click (the panel stands beside the keypads, 160 pixels
# wide, its lines standing on its bottom edge 5 pixels above the window's).
start "$root/tape" "1, 1, 160, 0"
xdotool type --delay 60 "2+3*4="
xdotool type --delay 60 "(1.5+2.5)/8="
xdotool type --delay 60 "30s"
xdotool type --delay 60 "144q="
xdotool type --delay 60 "7*6="
width=$(xwininfo -id "$main" | awk '/Width:/{print $2}')
height=$(xwininfo -id "$main" | awk '/Height:/{print $2}')
click "$main" $((width - 90)) $((height - 5 - 16 - 8))
shoot "$main" main-window-tape.png
stop

# ------------------------------------------------------------------ the smallest window
# Dragged smaller than it can be, the window comes back to its smallest, which keeps the
# status line under a line of the value; then the same in Horizontal, chosen on the Layout page
# (the third page) with a click on its button at the default font, and OK by Enter.
start "$root/small"
xdotool windowsize "$main" 40 40
sleep 0.8
shoot "$main" main-window-smallest.png
sheet=$(open_dialog "Options" shift+alt+m)
keys "$sheet" ctrl+Tab ctrl+Tab
click "$sheet" 41 110
keys "$sheet" Return
wait_gone "$sheet" || fail "the options did not close"
xdotool windowsize "$main" 40 40
sleep 0.8
shoot "$main" main-window-smallest-horizontal.png
stop
