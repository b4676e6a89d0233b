#!/usr/bin/env bash
# The window and numbrix-cli agree: cli_agrees.sh NUMBRIX CLOSE_WINDOW NUMBRIX_CLI
# Each row is typed into a freshly started window and copied; the clipboard, without the
# display's lone trailing decimal point, must be the line numbrix-cli prints for the same keys.
set -euo pipefail
numbrix=$1
close_window=$2
cli=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"
prepare_e2e

rows=("2+3*4=" "(2+3*4)*5=" "7/2=" "50*10%=" "2^10=" "9q=" "1/8=")
for keys in "${rows[@]}"; do
  rm -rf "${root:?}/config" "$root/work" "$root/data"
  mkdir -p "$root/config" "$root/work"
  line=$(env -u DISPLAY "$cli" --keys "$keys") || fail "numbrix-cli failed on $keys"
  CLOSE_WINDOW=$close_window KEYS="$keys" EXPECTED="" CLIPBOARD_OUT="$root/clipboard" \
    in_virtual_x "$here/session.sh" || fail "session for $keys"
  copied=$(cat "$root/clipboard")
  shown=$copied
  case "$copied" in *[0-9].) shown=${copied%.} ;; esac
  [ "$shown" = "$line" ] || fail "$keys: the window copied \"$copied\", numbrix-cli printed \"$line\""
  echo "$keys  window \"$copied\"  numbrix-cli \"$line\""
done
echo "PASS"
