#!/usr/bin/env bash
# End-to-end: SIGTERM ends numbrix as closing its window does. signal_shutdown.sh NUMBRIX
# First run: store 7 in the memory, enter the data points 4 and 6, leave 2+3*4 pending, then
# SIGTERM. Second run: the display shows 14., the memory 7. and the data count 2.; SIGINT and
# SIGHUP end the later runs the same way.
set -euo pipefail
numbrix=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"
prepare_e2e

session() {
  # session SIGNAL STEPS...
  local signal=$1
  shift
  SIGNAL="$signal" in_virtual_x "$here/signal_session.sh" "$@"
}

# Steps: "type:TEXT", "key:KEYS" (xdotool key names), "copy:EXPECTED" (the copy key, then the
# clipboard must hold EXPECTED).
session TERM "type:7" "key:i" "type:4" "key:ctrl+d" "type:6" "key:ctrl+d" "key:shift+Delete" \
  "type:2+3*4" || fail "first session"

data="$root/work/default.dat"
[ -f "$data" ] || fail "default.dat was not written"
value=$(od -A n -t f8 -j 40 -N 8 "$data" | tr -d ' ')
[ "$value" = "14" ] || fail "default.dat holds $value, not 14: the pending operators were not evaluated"
settings="$root/config/Ondrel/Numbrix"
for pair in Mode:1176 Display:372 MainKeypad:92 FunctionKeypad:92; do
  [ "$(stat -c %s "$settings/${pair%%:*}" 2>/dev/null)" = "${pair##*:}" ] ||
    fail "settings value ${pair%%:*} missing or not ${pair##*:} bytes"
done
[ -z "$(find "$root" -name '*.tmp-*')" ] || fail "temporary files left behind"

session INT "copy:14." "key:m" "copy:7." "key:ctrl+n" "copy:2." || fail "second session"
session HUP "copy:2." || fail "third session"

# A settings folder blocked by a file: the close on SIGTERM cannot save, and says so.
mv "$settings" "$settings.saved"
printf 'x' >"$settings"
SAVE_FAILS=1 session TERM "type:5" || fail "the failed save was not reported"
grep -q "could not save the settings \"Mode\" in $settings: Not a directory" \
  "$root/work/stderr.txt" || { cat "$root/work/stderr.txt"; fail "the report does not name Mode, its folder and the reason"; }
rm "$settings"
mv "$settings.saved" "$settings"

# A large properties file: SIGTERM while it loads still closes in order once the window is up.
awk 'BEGIN { for (i = 0; i < 500000; i++) { print "P:quantity " i; print "U:unit\\" (i % 97 + 1) } }' \
  >"$root/work/default.prp"
rm -f "$data"
EARLY=1 session TERM || fail "SIGTERM during the start-up"
[ -f "$data" ] || fail "default.dat was not written after SIGTERM during the start-up"
echo "PASS"
