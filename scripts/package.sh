#!/usr/bin/env bash
# Makes the Debian package in the preset's build folder (build/ for release,
# as scripts/run.sh picks it with QOR_PRESET and QOR_CMAKE_ARGS) and builds for
# it only what it holds: the two programs, their manual pages, the bash
# completion and the changelog, no test. Configures the folder first if
# nothing has. The package's folders and files get the modes of umask 022, as
# dpkg-buildpackage gives them, and its sums are checked where they land, in
# the folder's SHA256SUMS.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
bash scripts/install-deps.sh dpkg-dev file
build=$(preset_binary_dir)
[ -f "$build/CMakeCache.txt" ] || configure_preset
cmake --build --preset "$preset" --target package_contents
(umask 022 && cd "$build" && cpack -G DEB)
(cd "$build" && sha256sum --check --quiet SHA256SUMS)
echo "package.sh: made $(ls "$build"/qor-mission-generator_*.deb); $build/SHA256SUMS checks it"
