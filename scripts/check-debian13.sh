#!/usr/bin/env bash
# Builds and tests this tree on Debian 13 "trixie" as a newcomer there would,
# and makes, checks and installs its package there. A fresh Debian 13 root is
# made with debootstrap from this machine's own Debian mirror; it is kept in
# QOR_DEBIAN13_CACHE (default /var/cache/qor-debian13), where later runs find
# it, with the packages apt downloads into it. Each run works in a copy of that
# root, which it removes afterwards, so every run starts from a fresh system.
# In the copy it runs, as root, the tree's own test command with warnings as
# errors (QOR_PRESET=werror bash scripts/test.sh), whose words it keeps in
# the cache's test.log, and then scripts/check-package.sh on that build in
# build-werror/. The test command's words go through a pipe, never to a
# terminal, so that it checks every skipped test against the reason it gives.
# Needs root.
#
#   scripts/check-debian13.sh
set -euo pipefail
cd "$(dirname "$0")/.."

suite=trixie
cache=${QOR_DEBIAN13_CACHE:-/var/cache/qor-debian13}
base=$cache/root
run_root=""

fail() {
    echo "check-debian13: $*" >&2
    exit 1
}

# The URI of this machine's apt source for SUITE (one-line or deb822 format).
mirror_of() {
    local sources=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    local existing=()
    for file in "${sources[@]}"; do
        if [[ -f $file ]]; then existing+=("$file"); fi
    done
    awk -v suite="$1" '
            /^[[:space:]]*deb[[:space:]]/ {
                sub(/\[[^]]*\][[:space:]]*/, "")
                if ($3 == suite) { print $2; exit }
            }
            FNR == 1 || /^[[:space:]]*$/ { uris = ""; suites = "" }
            /^URIs:/ { uris = $2 }
            /^Suites:/ { suites = " " $0 " " }
            uris != "" && index(suites, " " suite " ") { print uris; exit }' "${existing[@]}"
}

mounts_under() {
    findmnt -rn -o TARGET | grep -F "$1/" || true
}

# Unmounts what this run mounted, innermost first, and ends every process still
# running inside the root, which would hold the mounts busy.
release_root() {
    local root=$1 pid
    for pid in /proc/[0-9]*; do
        if [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]]; then kill -9 "${pid#/proc/}" 2>/dev/null || true; fi
    done
    mounts_under "$root" | sort -r | while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target" || true
    done
}

remove_root() {
    release_root "$1"
    [[ -z $(mounts_under "$1") ]] || fail "cannot unmount everything under $1"
    rm -rf --one-file-system "$1"
}

cleanup() {
    [[ -n $run_root ]] && remove_root "$run_root"
    return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The cached root is complete only when its marker is there: debootstrap works
# in a folder of its own, which becomes the root only once it has finished.
make_base() {
    [[ -f $base/.qor-complete ]] && return 0
    local mirror security partial=$cache/root.partial
    mirror=$(mirror_of "$(. /etc/os-release && echo "$VERSION_CODENAME")")
    [[ -n $mirror ]] || fail "no Debian mirror in /etc/apt/sources.list*"
    security=$(mirror_of "$(. /etc/os-release && echo "$VERSION_CODENAME")-security")
    echo "check-debian13: making a Debian 13 root in $base from $mirror"
    bash scripts/install-deps.sh debootstrap
    remove_root "$partial"
    rm -rf --one-file-system "$base"
    debootstrap --components=main "$suite" "$partial" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -n 30 "$cache/debootstrap.log" >&2; fail "debootstrap failed (log: $cache/debootstrap.log)"; }
    {
        echo "deb $mirror $suite main"
        echo "deb $mirror $suite-updates main"
        [[ -n $security ]] && echo "deb $security $suite-security main"
    } >"$partial/etc/apt/sources.list"
    # Services the packages bring are not started inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$partial/usr/sbin/policy-rc.d"
    chmod 755 "$partial/usr/sbin/policy-rc.d"
    touch "$partial/.qor-complete"
    mv "$partial" "$base"
}

# A copy of the cached root with this tree in /src and the system's file
# systems mounted; apt's downloads go to the cache.
make_run_root() {
    run_root=$cache/run
    remove_root "$run_root"
    cp -a "$base" "$run_root"
    mkdir -p "$cache/archives/partial" "$run_root/src"
    mount -t proc proc "$run_root/proc"
    mount -t sysfs sysfs "$run_root/sys"
    mount --rbind /dev "$run_root/dev"
    mount --make-rslave "$run_root/dev"
    mount -t tmpfs tmpfs "$run_root/dev/shm"
    mount -t tmpfs tmpfs "$run_root/tmp"
    mount --bind "$cache/archives" "$run_root/var/cache/apt/archives"
    cp /etc/resolv.conf "$run_root/etc/resolv.conf"
    git ls-files -z | tar --null -T - -c | tar -x -C "$run_root/src"
}

in_root() {
    chroot "$run_root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        QOR_PRESET=werror bash -c "cd /src && $1"
}

[[ $(id -u) -eq 0 ]] || fail "run as root: it makes and enters a Debian 13 root"
mkdir -p "$cache"
exec 9>"$cache/lock"
flock -n 9 || { echo "check-debian13: waiting for another run to finish with $cache"; flock 9; }
make_base
make_run_root
echo "check-debian13: in $(in_root '. /etc/os-release && echo "$PRETTY_NAME"')"
in_root 'bash scripts/test.sh' 2>&1 | tee "$cache/test.log" ||
    fail "the build or the tests failed on Debian 13, or the tests skipped say no reason (words: $cache/test.log)"
in_root 'bash scripts/check-package.sh build-werror' || fail "the package failed its checks on Debian 13"
echo "check-debian13: Debian 13 builds, tests and packages this tree"
