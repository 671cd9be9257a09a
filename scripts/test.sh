#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# QOR_PRESET picks another configure preset of CMakePresets.json (default
# release); QOR_CMAKE_ARGS adds to it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset "${QOR_PRESET:-release}" ${QOR_CMAKE_ARGS:-}
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2
