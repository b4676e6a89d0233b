#!/usr/bin/env bash
# install_test.sh BUILD_DIR EXPECTED_FILES
# Installs the build into a fresh prefix and checks that exactly the expected files arrive,
# that the desktop entry and the AppStream data validate, and that the installed pieces agree
# with each other (the icon and the launcher the desktop entry names, the manual the help key
# opens).
set -euo pipefail
build=$1
expected=$2

fail() { echo "FAIL: $*"; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

actual=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$expected")
if [ "$actual" != "$wanted" ]; then
  echo "FAIL: the installed files differ from $expected (- expected, + installed):"
  diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$actual") || true
  exit 1
fi

[ -x "$prefix/bin/numbrix" ] || fail "bin/numbrix is not executable"
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/numbrix.png"
  # The size in the PNG header must match the folder the icon theme looks it up in.
  dims=$(od -A n -t u1 -j 16 -N 8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "icon in ${size}x${size}/ is $dims"
done

desktop="$prefix/share/applications/numbrix.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects numbrix.desktop"
grep -qx 'Exec=numbrix' "$desktop" || grep -q '^Exec=numbrix ' "$desktop" ||
  fail "the desktop entry does not start numbrix: $(grep '^Exec=' "$desktop")"
grep -qx 'Icon=numbrix' "$desktop" || fail "the desktop entry does not name the icon numbrix"

metainfo="$prefix/share/metainfo/com.ondrel.numbrix.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q '<launchable type="desktop-id">numbrix.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch numbrix.desktop"

# Screenshots are the ones docs/ holds, published under the project's homepage; the bug
# tracker is there too.
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
homepage=$(sed -n 's|.*<url type="homepage">\(https://[^<]*/\)</url>.*|\1|p' "$metainfo")
[ -n "$homepage" ] || fail "the metainfo has no https homepage ending with /"
grep -q "<url type=\"bugtracker\">$homepage" "$metainfo" || fail "the bug tracker is not under $homepage"
images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || fail "the metainfo has no screenshots"
for image in $images; do
  case "$image" in "${homepage}screenshots/"*) ;; *) fail "screenshot $image is not under ${homepage}screenshots/" ;; esac
  [ -f "$docs/$(basename "$image")" ] || fail "screenshot $image is not one of docs/"
done
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
grep -q '<release version="'"$("$prefix/bin/numbrix" --version | sed 's/^numbrix //')"'"' "$metainfo" ||
  fail "the metainfo has no release entry for this version"

manual="$prefix/share/numbrix/numbrix.htm"
# The help launcher looks for <prefix>/share/numbrix/numbrix.htm beside <prefix>/bin.
grep -q '<title>Numbrix' "$manual" || fail "numbrix.htm has no Numbrix title"
if grep -Eiq '<script|<link |src="https?:|href="https?:' "$manual"; then
  fail "numbrix.htm uses scripts or outside resources"
fi
# The command-line calculator runs from the installed tree with no display, and its page reads.
cli="$prefix/bin/numbrix-cli"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$cli" '2+3*4=')" = 14 ] || fail "bin/numbrix-cli does not compute 2+3*4="
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 man -l "$prefix/share/man/man1/numbrix-cli.1.gz" 2>/dev/null | grep -q 'numbrix-cli' ||
    fail "numbrix-cli.1 does not format"
fi
echo "install tree OK: $(printf '%s\n' "$actual" | wc -l) files"
