# A fresh minimal Debian 12 root (debootstrap --variant=minbase bookworm) for the checks that
# must not lean on what this machine already has; sourced, not run. Needs root and
# debootstrap. The caller owns the folder and calls fresh_root_remove from its exit trap.

# The Debian mirror this machine's own apt uses, or NUMBRIX_DEB_MIRROR.
fresh_root_mirror() {
  local uri=${NUMBRIX_DEB_MIRROR:-}
  if [ -z "$uri" ]; then
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # The first stanza that carries bookworm itself, not its security or updates suites.
      uri=$(awk 'BEGIN {RS = ""} /(^|\n)Suites:[^\n]*bookworm( |\n|$)/ {
                   if (match($0, /(^|\n)URIs: *[^ \n]+/)) {
                     s = substr($0, RSTART, RLENGTH); sub(/^\n?URIs: */, "", s); print s; exit } }' "$f")
      [ -n "$uri" ] && break
    done
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && $0 !~ /security/ {
                 for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; exit } }' \
            /etc/apt/sources.list)
  fi
  echo "$uri"
}

# fresh_root_make ROOT MIRROR LOG: debootstraps ROOT and mounts what a build and a virtual X
# server need inside it. Returns 2 when the mirror could not be reached, 1 on other failures.
fresh_root_make() {
  local root=$1 mirror=$2 log=$3
  if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log" 2>&1; then
    tail -20 "$log"
    if grep -qiE "Failed getting release file|Could not resolve|Connection (refused|timed out)|Temporary failure|unable to connect|Network is unreachable" "$log"; then
      return 2
    fi
    return 1
  fi
  # Every step is checked here: callers test the result, which turns errexit off inside.
  # debootstrap made the device nodes; the kernel file systems come from the host.
  mount -t proc proc "$root/proc" || return 1
  mount -t sysfs -o ro sysfs "$root/sys" || return 1
  mkdir -p "$root/dev/pts" "$root/dev/shm" || return 1
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts" || return 1
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" || return 1
  # No services start inside the root.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" || return 1
  chmod +x "$root/usr/sbin/policy-rc.d" || return 1
  # What the installer writes on every Debian machine and debootstrap leaves out: without it
  # "localhost" does not resolve.
  printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts" ||
    return 1
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

# in_fresh_root ROOT COMMAND...: runs COMMAND inside ROOT as its root user, with nothing of
# the caller's environment but the names given here.
in_fresh_root() {
  local root=$1
  shift
  chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM=dumb DEBIAN_FRONTEND=noninteractive "$@"
}

# fresh_root_remove FOLDER ROOT: unmounts everything below ROOT (deepest first, including what
# a check inside left mounted) and removes FOLDER; keeps FOLDER when something stays mounted.
fresh_root_remove() {
  local work=$1 root=$2 m busy=0
  if [ -d "$root" ]; then
    local real
    real=$(cd "$root" && pwd -P)
    while read -r m; do
      umount "$m" 2>/dev/null || umount -l "$m" || busy=1
    done < <(awk -v r="$real" '$2 == r || index($2, r "/") == 1 {print $2}' /proc/self/mounts | sort -r)
  fi
  if [ "$busy" -eq 0 ]; then
    rm -rf --one-file-system "$work"
  else
    echo "left $work (still mounted)"
  fi
}
