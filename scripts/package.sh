#!/usr/bin/env bash
# Makes the Debian package in build/ and builds for it only what it holds: the
# two programs, their manual pages, the bash completion and the changelog, no
# test. Configures build/ first if nothing has (as scripts/run.sh does, with
# QOR_PRESET and QOR_CMAKE_ARGS). The package's folders and files get the
# modes of umask 022, as dpkg-buildpackage gives them, and its sums are
# checked where they land, in build/SHA256SUMS.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dpkg-dev file
[ -f build/CMakeCache.txt ] || cmake --preset "${QOR_PRESET:-release}" ${QOR_CMAKE_ARGS:-}
cmake --build build -j2 --target package_contents
(umask 022 && cd build && cpack -G DEB)
(cd build && sha256sum --check --quiet SHA256SUMS)
echo "package.sh: made $(ls build/qor-mission-generator_*.deb); build/SHA256SUMS checks it"
