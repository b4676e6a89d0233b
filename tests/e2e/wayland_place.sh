#!/usr/bin/env bash
# End-to-end on Wayland: the program on Qt's Wayland plugin under weston's headless back-end.
# A compositor tells no client where its window is, so the place the Mode record holds must
# come through a Wayland session unchanged (an X11 start would otherwise open in the corner).
# wayland_place.sh NUMBRIX. Exit 77 (outside CI): weston or Qt's Wayland plugin is missing.
set -euo pipefail
numbrix=$1

fail() { echo "FAIL: $*"; exit 1; }
skip() {
  [ "${CI:-}" = true ] && fail "$1 (scripts/install-deps.sh test installs it)"
  echo "SKIP: $1"
  exit 77
}
command -v weston >/dev/null 2>&1 || skip "weston is not installed"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  skip "Qt's Wayland plugin (qt6-wayland) is not installed"

root=$(mktemp -d)
compositor=
trap '[ -n "$compositor" ] && kill "$compositor" 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root/runtime" "$root/work" "$root/config"
chmod 700 "$root/runtime"
socket=numbrix-e2e
XDG_RUNTIME_DIR="$root/runtime" weston --backend=headless-backend.so --socket=$socket \
  --width=1280 --height=800 --idle-time=0 >"$root/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
  [ -S "$root/runtime/$socket" ] && break
  sleep 0.1
done
[ -S "$root/runtime/$socket" ] || { cat "$root/weston.log"; fail "weston did not start"; }

mode="$root/config/Ondrel/Numbrix/Mode"
# session: one run of the program on Wayland, closed by SIGTERM as a session's end would.
session() {
  (cd "$root/work" &&
    exec env -u DISPLAY XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
      XDG_RUNTIME_DIR="$root/runtime" WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
      "$numbrix" >"$root/stderr.txt" 2>&1) &
  local pid=$!
  sleep 3
  kill -TERM "$pid"
  local code=0
  wait "$pid" || code=$?
  [ -f "$mode" ] || { cat "$root/stderr.txt"; fail "no Mode record after the session (exit $code)"; }
}
place() { od -A n -t d4 -j 1156 -N 8 "$mode" | awk '{print $1 "," $2}'; }

# A fresh start: the default place stays, not the (0, 0) Wayland reads.
session
[ "$(place)" = "50,50" ] || fail "a fresh Wayland session saved the place $(place), not 50,50"
# A place from an earlier X11 session, little-endian 700 and 300.
printf '\274\002\000\000\054\001\000\000' | dd of="$mode" bs=1 seek=1156 conv=notrunc 2>/dev/null
[ "$(place)" = "700,300" ] || fail "the record was not changed: $(place)"
session
[ "$(place)" = "700,300" ] || fail "the Wayland session saved the place $(place), not 700,300"
width=$(od -A n -t d4 -j 1164 -N 4 "$mode" | tr -d ' ')
[ "$width" -gt 0 ] || fail "the saved width is $width"
echo "Wayland sessions kept the saved place (50,50, then 700,300); width $width"
