#!/usr/bin/env bash
# Installs what is missing, builds the window program and the command (not the
# tests), and starts the window. QOR_PRESET picks another preset of
# CMakePresets.json (default release); QOR_CMAKE_ARGS adds to its
# configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
prepare_preset
cmake --build --preset "$preset" --target qor-mission-generator qor-mission
exec "$(preset_binary_dir)/bin/qor-mission-generator"
