#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# QOR_PRESET picks another preset of CMakePresets.json (default release);
# QOR_CMAKE_ARGS adds to its configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
prepare_preset
cmake --build --preset "$preset"
ctest --preset "$preset"
