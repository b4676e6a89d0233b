#!/usr/bin/env bash
# End-to-end run of numbrix: run_e2e.sh NUMBRIX CLOSE_WINDOW
set -euo pipefail
numbrix=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"
prepare_e2e

# Without any display the program says so on one line and stops with an error.
set +e
message=$(cd "$root/work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  XDG_CONFIG_HOME="$root/config" "$numbrix" 2>&1 >/dev/null)
code=$?
set -e
[ "$code" -ne 0 ] || fail "started without a display and exited with 0"
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "more than one line without a display: $message"
case "$message" in *display*) ;; *) fail "unclear message without a display: $message" ;; esac
[ -z "$(ls -A "$root/config")" ] || fail "settings written without a display"

session() {
  # session KEYS EXPECTED-CLIPBOARD
  CLOSE_WINDOW=$close_window KEYS="$1" EXPECTED="$2" in_virtual_x "$here/session.sh"
}

session "2+3*4=" "14." || fail "first session"
! grep -qE '^(paint-begin|first-paint) ' "$root/work/stderr.txt" ||
  fail "start-up report printed without being asked for"

data="$root/work/default.dat"
[ -f "$data" ] || fail "default.dat was not written"
[ "$(stat -c %s "$data")" -eq 48 ] || fail "default.dat is $(stat -c %s "$data") bytes, not 48"
value=$(od -A n -t f8 -j 40 -N 8 "$data" | tr -d ' ')
[ "$value" = "14" ] || fail "default.dat holds $value, not 14"
dims=$(od -v -A n -t d4 -N 40 "$data" | tr -s " \n" "  " | sed "s/^ //;s/ $//")
[ "$dims" = "1 1 1 1 1 1 1 1 1 1" ] || fail "default.dat dimensions are $dims"

settings="$root/config/Ondrel/Numbrix"
for pair in Mode:1176 Display:372 MainKeypad:92 FunctionKeypad:92 View:24; do
  name=${pair%%:*}
  size=${pair##*:}
  [ -f "$settings/$name" ] || fail "settings value $name was not written"
  [ "$(stat -c %s "$settings/$name")" -eq "$size" ] || fail "$name is not $size bytes"
done
[ "$(ls "$settings" | wc -l)" -eq 5 ] || fail "unexpected settings files: $(ls "$settings")"

# The history tape, in UTF-8 under the data home, with the exact value after a tab.
tape="$root/data/Ondrel/Numbrix/tape.txt"
[ -f "$tape" ] || fail "the history tape was not written"
[ "$(cut -f1 "$tape")" = "2 + 3 × 4 = 14" ] || fail "the tape holds $(cat "$tape")"

# A second start shows what the first one left. It also reports its first paint for the
# start-up benchmark: the paint event, then the end of that first frame.
NUMBRIX_REPORT_FIRST_PAINT=1 session "" "14." || fail "second session"
report=$(grep -E '^(paint-begin|first-paint) [0-9]+$' "$root/work/stderr.txt" | tr '\n' ' ')
read -r first begin second end _ <<<"$report"
[ "$first" = paint-begin ] && [ "$second" = first-paint ] && [ "$end" -ge "$begin" ] ||
  fail "start-up report is \"$report\""

# Parentheses typed on the keyboard group as written: ")" finishes the whole group.
session "(2+3*4)*5=" "70." || fail "parentheses session"
echo "PASS"
