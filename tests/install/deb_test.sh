#!/usr/bin/env bash
# deb_test.sh BUILD_DIR EXPECTED_FILES VERSION [SESSION_SCRIPT CLOSE_WINDOW]
# Builds the Debian package with CPack and checks its control fields, its dependencies, its
# file list, its documentation (changelog, copyright, man page), that the program is stripped
# and answers --version without a display, and that lintian finds no error or warning. With NUMBRIX_DEB_CHROOT=1 (as root, with debootstrap) it also installs the package
# with dpkg -i into a fresh Debian 12 root, lets apt pull the dependencies, and runs numbrix
# there under xvfb-run: the window appears, 2+3*4= gives 14 on the clipboard, and a close
# leaves a clean exit. Exit code 77: the Debian packaging tools are not here, or (outside CI)
# no Debian mirror can be reached; with CI=true that is a failure.
set -euo pipefail
. "$(dirname "$0")/../../scripts/fresh-root.sh"
source_data=$(cd "$(dirname "$0")/../../data" && pwd)
build=$(cd "$1" && pwd)
expected=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
version=$3
session=${4:-}
close_window=${5:-}

fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps cpack lintian file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    # scripts/install-deps.sh installs them: in CI, missing means a missing install step.
    [ "${CI:-}" = true ] && fail "$tool is not installed"
    echo "$tool is not installed: skipping the package test"
    exit 77
  fi
done

# A Debian root takes some hundred megabytes: not in a small /tmp.
work=$(mktemp -d -p /var/tmp numbrix-deb.XXXXXX)
root="$work/root"
trap 'fresh_root_remove "$work" "$root"' EXIT

# --- the package -------------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  fail "cpack did not build the package"
}
deb=$(find "$work/pkg" -maxdepth 1 -name 'numbrix_*.deb' | head -1)
[ -n "$deb" ] || fail "cpack made no numbrix_*.deb: $(ls "$work/pkg")"
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "numbrix_${version}_${arch}.deb" ] || fail "unexpected file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = numbrix ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = math ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# The synopsis, then a description of its own.
[ "$(field Description | wc -l)" -ge 3 ] || fail "no extended description: $(field Description)"
# The package names the project's pages as the AppStream data does.
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$source_data/com.ondrel.numbrix.metainfo.xml")
[ -n "$homepage" ] && [ "$(field Homepage)" = "$homepage" ] ||
  fail "Homepage is \"$(field Homepage)\", the metainfo's \"$homepage\""
recommends=$(field Recommends)
for p in xdg-utils qt6-wayland; do
  case ", $recommends," in *", $p,"*) ;; *) fail "Recommends lacks $p: $recommends" ;; esac
done
depends=$(field Depends)
# dpkg-shlibdeps read the program's libraries: Qt, xkbcommon and the C and C++ runtimes.
# fonts-liberation: the faces the settings name (Arial, Arial Narrow) by their metrics.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libxkbcommon0 libc6 libstdc++6 fonts-liberation; do
  case ", $depends," in *", $lib "* | *", $lib,"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$expected")
if [ "$listed" != "$wanted" ]; then
  echo "FAIL: the package's files differ from $expected (- expected, + packaged):"
  diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$listed") || true
  exit 1
fi
dpkg-deb -x "$deb" "$work/unpacked"
if command -v readelf >/dev/null 2>&1 &&
   readelf -d "$work/unpacked/usr/bin/numbrix" | grep -Eq 'R(UN)?PATH'; then
  fail "the packaged program keeps a build-tree run path"
fi
# Debian ships programs stripped.
file -b "$work/unpacked/usr/bin/numbrix" | grep -q ', stripped' ||
  fail "usr/bin/numbrix is not stripped: $(file -b "$work/unpacked/usr/bin/numbrix")"
# The changelog's newest entry is this version, and both it and the man page are gzip -9n.
doc="$work/unpacked/usr/share/doc/numbrix"
[ "$(zcat "$doc/changelog.gz" | head -1 | sed -n 's/^numbrix (\([^)]*\)).*/\1/p')" = "$version" ] ||
  fail "the changelog's first entry is not $version: $(zcat "$doc/changelog.gz" | head -1)"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not machine-readable"
man_page="$work/unpacked/usr/share/man/man1/numbrix.1.gz"
zcat "$man_page" | grep -q '^\.TH NUMBRIX 1 ' || fail "numbrix.1.gz is not the man page"
# --version answers before anything of the window system, so no display is needed.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/unpacked/usr/bin/numbrix" --version) ||
  fail "numbrix --version failed without a display"
[ "$answer" = "numbrix $version" ] || fail "numbrix --version says \"$answer\""

# lintian at its default level: no error and no warning. The informational and pedantic tags
# are shown for the log.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt"
  fail "lintian finds errors or warnings in the package"
fi
echo "lintian: no errors or warnings; informational and pedantic tags:"
lintian --pedantic --display-info --fail-on none "$deb" 2>&1 | sed 's/^/  /'
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/unpacked/usr/bin/numbrix-cli" '2+3*4=')" = 14 ] ||
  fail "the packaged numbrix-cli does not compute 2+3*4="
echo "package OK: $(basename "$deb"), Depends: $depends"

# --- a fresh Debian 12 -------------------------------------------------------------------
if [ "${NUMBRIX_DEB_CHROOT:-0}" != 1 ]; then
  echo "NUMBRIX_DEB_CHROOT is not 1: not installing into a fresh Debian 12 root"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || fail "the chroot check needs root"
command -v debootstrap >/dev/null 2>&1 || fail "the chroot check needs debootstrap"
[ -n "$session" ] && [ -x "$close_window" ] || fail "the chroot check needs the session script and close_window"
# A mirror that cannot be reached says nothing about the package: skipped, loudly, by hand;
# CI must not pass without the check.
skip_without_mirror() {
  if [ "${CI:-}" = true ]; then fail "$1 (CI=true: the fresh-root install must run)"; fi
  echo "SKIP: $1"
  exit 77
}
# The fresh root comes from the mirror this machine's own apt already uses.
mirror=$(fresh_root_mirror)
[ -n "$mirror" ] || skip_without_mirror "no Debian mirror configured for apt, and no NUMBRIX_DEB_MIRROR"

started=$(date +%s)
echo "debootstrap bookworm from $mirror ..."
made=0
fresh_root_make "$root" "$mirror" "$work/debootstrap.log" || made=$?
case "$made" in
  0) ;;
  2) skip_without_mirror "the Debian mirror $mirror could not be reached, so the fresh-root install was not tried" ;;
  *) fail "debootstrap failed" ;;
esac
in_root() { in_fresh_root "$root" LANG=C.UTF-8 "$@"; }

cp "$deb" "$root/tmp/numbrix.deb"
# dpkg alone cannot configure it (its libraries are not there yet) ...
if in_root dpkg -i /tmp/numbrix.deb >"$work/dpkg.log" 2>&1; then
  fail "dpkg -i succeeded on a bare system: the package declares no dependencies"
fi
grep -q "dependency problems" "$work/dpkg.log" || { cat "$work/dpkg.log"; fail "dpkg -i failed for another reason"; }
# ... and apt brings in what it declares.
in_root apt-get update -q >"$work/apt.log" 2>&1 || { tail "$work/apt.log"; fail "apt-get update"; }
in_root apt-get -f install -y -q >>"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt-get -f install"; }
[ "$(in_root dpkg-query -W -f='${Status}' numbrix)" = "install ok installed" ] || fail "numbrix is not installed"
in_root test -f /usr/share/numbrix/numbrix.htm || fail "the manual is not installed"
[ "$(in_root /usr/bin/numbrix-cli '2+3*4=')" = 14 ] || fail "numbrix-cli does not run inside the root"
for face in Arial "Arial Narrow"; do
  match=$(in_root fc-match "$face")
  case "$match" in *Liberation*) ;; *) fail "$face resolves to $match inside the root" ;; esac
done
echo "installed with $(in_root dpkg-query -W -f='${binary:Package}\n' | wc -l) packages in the root"

# The test's own tools, then the program under a virtual X server.
in_root apt-get install -y -q --no-install-recommends xvfb xauth xdotool xclip >>"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log"; fail "installing the test tools"; }
mkdir -p "$root/tmp/e2e/work" "$root/tmp/e2e/config"
cp "$session" "$root/tmp/e2e/session.sh"
cp "$(dirname "$session")/e2e_common.sh" "$root/tmp/e2e/e2e_common.sh"
cp "$close_window" "$root/tmp/e2e/close_window"
in_root env XDG_CONFIG_HOME=/tmp/e2e/config NUMBRIX=/usr/bin/numbrix CLOSE_WINDOW=/tmp/e2e/close_window \
  WORK=/tmp/e2e/work KEYS="2+3*4=" EXPECTED="14." \
  xvfb-run -a -s "-screen 0 1024x768x24" /tmp/e2e/session.sh || fail "numbrix did not run inside the root"
[ -f "$root/tmp/e2e/work/default.dat" ] || fail "no default.dat after the session in the root"
echo "fresh Debian 12: dpkg -i, apt-get -f install and a session under xvfb-run passed in $(( $(date +%s) - started )) s"
