#!/usr/bin/env bash
# Cross-compiles the core and qor-mission for 64-bit Windows with mingw-w64,
# runs their tests under wine, and checks that the Windows program writes the
# same mission bytes as the Linux one in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest

# A fresh wine prefix of its own, and no dialogs: no display, no debug output
# and no offer to install Mono or Gecko.
workdir=$(mktemp -d)
export WINEPREFIX="$workdir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT
# Made once here, as the first program in a new prefix waits for its set-up.
wineboot --init </dev/null >/dev/null 2>&1

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ${QOR_CMAKE_ARGS:-}
cmake --build build-win -j2
# A zone away from UTC, so that the clock test tells UTC from local time.
TZ=Asia/Kolkata ctest --test-dir build-win --output-on-failure -j2

cmake -S . -B build ${QOR_CMAKE_ARGS:-} >/dev/null
cmake --build build -j2 --target qor-mission
compare() {
    build/bin/qor-mission "$@" --output - >"$workdir/linux.m" 2>/dev/null
    wine build-win/bin/qor-mission.exe "$@" --output - >"$workdir/windows.m" 2>/dev/null
    cmp "$workdir/linux.m" "$workdir/windows.m"
}
compare --seed 7
compare --seed 43200000 --aircraft "Su-27 Flanker" --theatre Baltics --skill 4 --wingman --guns-only
echo "windows-check: the Windows build passes its tests and writes the Linux build's bytes"
