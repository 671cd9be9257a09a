#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release ${QOR_CMAKE_ARGS:-}
cmake --build build -j2
exec ./build/bin/qor-mission-generator
