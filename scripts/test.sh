#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; the build's
# words go to build.log in the build folder, shown where it fails, ctest shows
# the tests that did not pass, and the run ends with why tests were skipped
# and what to do about it; it fails where it cannot say why.
# QOR_PRESET picks another preset of CMakePresets.json (default release);
# QOR_CMAKE_ARGS adds to its configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
prepare_preset
build=$(preset_binary_dir)
echo "Building everything; the build's words go to $build/build.log"
if ! cmake --build --preset "$preset" >"$build/build.log" 2>&1; then
    grep -E -A8 ': (fatal )?error|Error [0-9]|CMake Error' "$build/build.log" | head -n 80 >&2
    echo "test.sh: the build failed; its words are in $build/build.log" >&2
    exit 1
fi
# On a terminal ctest shows its progress in one line; elsewhere, as in CI, the
# run shows the tests that did not pass and the summary, and ctest's words are
# kept in test.log in the build folder, where the skipped tests are checked
# against their reasons.
status=0
if [ -t 1 ]; then
    ctest --preset "$preset" --progress || status=$?
    ctest_words=()
else
    ctest --preset "$preset" 2>&1 | tee "$build/test.log" |
        grep -v -E '^ +Start +[0-9]+: |   Passed +[0-9.]+ sec$' || status=${PIPESTATUS[0]}
    ctest_words=("$build/test.log")
fi
if ! bash scripts/skip-reasons.sh "$build" "${ctest_words[@]}"; then
    [ "$status" != 0 ] || status=1
fi
exit "$status"
