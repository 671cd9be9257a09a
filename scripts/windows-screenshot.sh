#!/usr/bin/env bash
# Draws docs/window-windows.png: the Windows window from build-win/ under wine,
# in a wine desktop of its own (so that wine draws the title bar) on a virtual
# X display. Build it first: cmake --build --preset windows --target qor-mission-generator
set -euo pipefail
cd "$(dirname "$0")/.."
output="${1:-docs/window-windows.png}"

bash scripts/install-deps.sh wine wine64 xvfb imagemagick x11-utils

source scripts/wine-desktop.sh
start_wine_desktop qor 400x420 build-win/bin/qor-mission-generator.exe
# The desktop shows one colour until the window has drawn itself.
for _ in $(seq 60); do
    import -window "$desktop" "$output"
    [ "$(identify -format %k "$output")" -gt 16 ] && break
    sleep 0.5
done
[ "$(identify -format %k "$output")" -gt 16 ] || { echo "windows-screenshot: no window" >&2; exit 1; }
sleep 1
import -window "$desktop" "$output"
echo "windows-screenshot: wrote $output"
