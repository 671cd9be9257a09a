#!/usr/bin/env bash
# Makes the Debian package in a build folder and checks it: what it holds, what
# it depends on, that its programs are hardened, that lintian finds no error,
# warning or hardening note in it and appstreamcli none in its metainfo, that
# it installs with apt, and that both programs run from the installed paths.
# The package is removed again afterwards, with anything its installation
# brought in, unless it was installed before. Needs root.
#
#   scripts/check-package.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

package=qor-mission-generator
build=$(realpath "${1:-build}")
workdir=$(mktemp -d)
window_pid=""
remove_after=false

fail() {
    echo "check-package: $*" >&2
    exit 1
}

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}

cleanup() {
    [[ -n $window_pid ]] && kill "$window_pid" 2>/dev/null && wait "$window_pid" 2>/dev/null
    if $remove_after; then
        echo "Removing $package and what its installation brought in"
        local added
        added=$(comm -13 "$workdir/before" <(installed_packages))
        # shellcheck disable=SC2086  # one package name per word
        [[ -n $added ]] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $added >/dev/null 2>&1
        installed_packages | cmp -s - "$workdir/before" || echo "check-package: the package list differs from before" >&2
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT

make_package() {
    rm -f "$build/${package}"_*.deb
    # cpack builds nothing itself: what the package holds comes first.
    cmake --build "$build" -j2 --target package_contents >"$workdir/cpack.log" 2>&1 ||
        { cat "$workdir/cpack.log" >&2; fail "building what the package holds failed"; }
    (cd "$build" && cpack -G DEB >"$workdir/cpack.log" 2>&1) || { cat "$workdir/cpack.log" >&2; fail "cpack failed"; }
    deb="$build/${package}_${package_version}_$(dpkg --print-architecture).deb"
    [[ -f $deb ]] || fail "cpack made no $deb"
    echo "Made $deb"
}

check_fields() {
    [[ $(dpkg-deb -f "$deb" Package) == "$package" ]] || fail "the package is not named $package"
    [[ $(dpkg-deb -f "$deb" Version) == "$package_version" ]] || fail "the package version is not $package_version"
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libqt6widgets6 libqt6gui6 libc6 fonts-liberation; do
        [[ $depends =~ (^|, )$needed( |,|$) ]] || fail "Depends lacks $needed: $depends"
    done
    echo "Depends: $depends"
}

check_contents() {
    dpkg-deb -c "$deb" | awk '{ print $6 }' >"$workdir/contents"
    for path in bin/qor-mission bin/qor-mission-generator \
        share/applications/$package.desktop \
        share/icons/hicolor/scalable/apps/$package.svg \
        share/icons/hicolor/48x48/apps/$package.png \
        share/metainfo/$package.metainfo.xml share/bash-completion/completions/qor-mission \
        share/doc/$package/copyright share/doc/$package/changelog.gz \
        share/man/man1/qor-mission.1.gz share/man/man1/qor-mission-generator.1.gz; do
        grep -qx "./usr/$path" "$workdir/contents" || fail "the package lacks /usr/$path"
    done
    ! grep -qv '^\./usr/' "$workdir/contents" || fail "the package holds files outside /usr"
}

check_files() {
    local root=$workdir/root
    dpkg-deb -x "$deb" "$root"
    local entry=$root/usr/share/applications/$package.desktop
    desktop-file-validate "$entry" || fail "the desktop entry is not valid"
    # The desktop shows the program starting until its window is up.
    grep -qx 'StartupNotify=true' "$entry" || fail "the desktop entry lacks StartupNotify=true"
    check_metainfo "$root/usr/share/metainfo/$package.metainfo.xml"
    zcat "$root/usr/share/doc/$package/changelog.gz" | head -n 1 | grep -qF "$package ($package_version) " ||
        fail "the changelog's entry is not of version $package_version"
    for page in "$root"/usr/share/man/man1/*.1.gz; do
        local warnings
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
    done
    for program in "$root"/usr/bin/*; do
        ! readelf -d "$program" | grep -qE 'RPATH|RUNPATH' || fail "$(basename "$program") carries an RPATH"
    done
}

# Two warnings are allowed, both for what the project does not have: the ID is
# the desktop entry's, which is not in reverse-DNS form as the project owns no
# domain, and Debian 13's appstreamcli misses a homepage, which it has none of.
check_metainfo() {
    local report problems
    report=$(appstreamcli validate --no-net "$1" 2>&1) || true
    [[ $report == *Validation* ]] || fail "appstreamcli validate did not run: $report"
    problems=$(grep -E '^[EW]: ' <<<"$report" |
        grep -v -e ' cid-desktopapp-is-not-rdns ' -e ':~: url-homepage-missing$' || true)
    [[ -z $problems ]] || fail "appstreamcli validate: $problems"
    echo "The metainfo is valid"
}

check_lintian() {
    lintian --fail-on error,warning --display-info --no-tag-display-limit "$deb" \
        >"$workdir/lintian.log" 2>&1 ||
        { cat "$workdir/lintian.log" >&2; fail "lintian found errors or warnings"; }
    ! grep -q ' hardening-' "$workdir/lintian.log" ||
        { cat "$workdir/lintian.log" >&2; fail "lintian finds the programs not hardened"; }
    echo "lintian finds no error or warning, and no hardening tag among its notes"
}

# Both programs carry every protection hardening-check knows. Control-flow
# integrity is not asked for (--nocfprotection): Debian 12's and 13's own start
# files carry no IBT and shadow-stack notes, so no program of theirs passes that
# check (/usr/bin/ls fails it too). Nor is branch protection, which Debian 13's
# hardening-check asks for (--nobranchprotection, which Debian 12's does not
# know): it looks for AArch64's BTI and PAC notes, which no program built for
# another architecture carries, trixie's /usr/bin/ls among them. Stack clash
# protection may stay "unknown", as the programs' functions are too small to
# need its probes.
check_hardening() {
    local report options=(--nocfprotection)
    [[ $(hardening-check --help 2>&1) == *--nobranchprotection* ]] && options+=(--nobranchprotection)
    for program in "$workdir"/root/usr/bin/*; do
        report=$(hardening-check "${options[@]}" "$program" || true)
        echo "$report"
        ! grep -v -e 'Stack clash protection: unknown' -e '(ignored)' <<<"$report" |
            grep -qE ': (no|unknown)' ||
            fail "$(basename "$program") is not hardened"
    done
}

install_package() {
    installed_packages >"$workdir/before"
    if grep -qx "$package" "$workdir/before"; then
        echo "$package was installed before: it is replaced by this build's and stays installed"
    else
        remove_after=true
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$workdir/apt.log" 2>&1 ||
        { cat "$workdir/apt.log" >&2; fail "apt-get install failed"; }
    echo "Installed $package"
}

check_command() {
    [[ $(/usr/bin/qor-mission --version) == "qor-mission $version" ]] || fail "/usr/bin/qor-mission --version"
    (cd "$workdir" && /usr/bin/qor-mission --aircraft "Su-27 Flanker" --skill 3 --wingman --seed 52312077)
    [[ -s $workdir/vaskel.m ]] || fail "the installed qor-mission wrote no vaskel.m"
    [[ $(man -w qor-mission) == /usr/share/man/man1/qor-mission.1* ]] || fail "man does not find qor-mission"
}

# The window is up once it has run its event loop for a while without ending.
check_window() {
    (cd "$workdir" && QT_QPA_PLATFORM=offscreen exec /usr/bin/qor-mission-generator 2>"$workdir/window.log") &
    window_pid=$!
    sleep 3
    kill -0 "$window_pid" 2>/dev/null || { cat "$workdir/window.log" >&2; fail "the installed window program ended at start"; }
    kill "$window_pid"
    wait "$window_pid" 2>/dev/null || true
    window_pid=""
    echo "The installed qor-mission-generator came up"
}

[[ $(id -u) -eq 0 ]] || fail "run as root: it installs and removes the package"
[[ -x $build/bin/qor-mission ]] || fail "no build in $build; build it first (bash scripts/test.sh)"
bash scripts/install-deps.sh dpkg-dev file desktop-file-utils man-db lintian appstream devscripts
version=$("$build/bin/qor-mission" --version | cut -d' ' -f2)
# Made on a Debian release other than 12, the package says which.
package_version=$version
debian_release=$(
    . /etc/os-release
    if [[ ${ID:-} == debian ]]; then echo "${VERSION_ID:-}"; fi
)
if [[ $debian_release =~ ^[0-9]+$ && $debian_release != 12 ]]; then
    package_version+="+deb$debian_release"
fi

make_package
check_fields
check_contents
check_files
check_hardening
check_lintian
install_package
check_command
check_window
echo "The package $(basename "$deb") is sound"
