#!/usr/bin/env bash
# Builds one commit twice, from two fresh clones in folders of different names
# and depths, at different times of day (faketime), with different umasks,
# time zones and locales, and compares byte for byte what is handed to users:
# both Linux programs, the Debian package, both Windows programs and the
# installer. Any difference is shown with diffoscope and fails the check. The
# builds are Release builds without the tests and benchmarks, which change
# none of these files.
#
#   scripts/check-reproducible.sh [COMMIT, default HEAD]
set -euo pipefail
cd "$(dirname "$0")/.."

# One build, run by this script in each clone: the Linux programs and package
# in build/ (preset release), the Windows programs and installer in build-win/
# (preset windows).
if [[ ${1:-} == --build ]]; then
    cd "$2"
    export QOR_PRESET=release QOR_CMAKE_ARGS="-DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF"
    source scripts/preset.sh
    configure_preset >build.log
    # The package, as a user makes it: what it holds is all that is built,
    # with umask 022, and its sums are checked where it lands.
    bash scripts/package.sh >>build.log
    configure_preset windows >>build.log
    cmake --build --preset windows --target installer >>build.log
    exit 0
fi

bash scripts/install-deps.sh dpkg-dev file g++-mingw-w64-x86-64-posix nsis faketime \
    diffoscope-minimal
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
artefacts=(build/bin/qor-mission build/bin/qor-mission-generator
    build/qor-mission-generator_*.deb
    build-win/bin/qor-mission.exe build-win/bin/qor-mission-generator.exe
    build-win/qor-mission-generator-*-setup.exe)

# build FOLDER UMASK TZ LOCALE CLOCK-OFFSET
build() {
    local folder=$1
    echo "check-reproducible: building $commit in $folder (umask $2, TZ=$3, LC_ALL=$4, clock $5)"
    (
        umask "$2"
        git clone -q --no-checkout "$PWD" "$folder"
        git -C "$folder" checkout -q "$commit"
        unset SOURCE_DATE_EPOCH
        export TZ=$3 LC_ALL=$4
        faketime -f "$5" bash "$PWD/scripts/check-reproducible.sh" --build "$folder"
    ) || { tail -n 40 "$folder/build.log" >&2; echo "check-reproducible: the build in $folder failed" >&2; exit 1; }
}

build "$workdir/a" 022 UTC C +0
build "$workdir/second/checkout/b" 077 Pacific/Kiritimati C.UTF-8 +9h

differ=0
for pattern in "${artefacts[@]}"; do
    # shellcheck disable=SC2086  # the pattern names one file
    first=$(echo "$workdir"/a/$pattern)
    second=$(echo "$workdir"/second/checkout/b/$pattern)
    [[ -f $first && -f $second ]] || { echo "check-reproducible: no $pattern" >&2; exit 1; }
    if cmp -s "$first" "$second"; then
        echo "same: $(sha256sum "$first" | cut -d' ' -f1)  $pattern"
    else
        echo "DIFFERENT: $pattern" >&2
        diffoscope --text - --max-text-report-size 100000 "$first" "$second" >&2 || true
        differ=1
    fi
done
for sums in build/SHA256SUMS build-win/SHA256SUMS; do
    (cd "$workdir/a/$(dirname "$sums")" && sha256sum --check --quiet SHA256SUMS) ||
        { echo "check-reproducible: $sums does not check its files where it stands" >&2; differ=1; }
    cmp -s "$workdir/a/$sums" "$workdir/second/checkout/b/$sums" ||
        { echo "DIFFERENT: $sums" >&2; differ=1; }
done
if ((differ)); then
    echo "check-reproducible: two builds of $commit differ" >&2
    exit 1
fi
echo "check-reproducible: two builds of $commit are byte for byte the same; toolchain:"
cat "$workdir/a/build/toolchain.txt" "$workdir/a/build-win/toolchain.txt" | sort -u
