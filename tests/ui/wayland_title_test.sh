#!/usr/bin/env bash
# Runs the window's title bar test on a headless Wayland compositor, where Qt
# draws the title bar itself; the program finds the window on the screen by
# the background's colour, which it is given.
# Usage: wayland_title_test.sh TEST_PROGRAM
set -euo pipefail
source "$(dirname "$0")/../../scripts/wayland-display.sh"
workdir=$(mktemp -d "$PWD/wayland.XXXXXX")
cleanup() {
    stop_headless_compositor
    rm -rf "$workdir"
}
trap cleanup EXIT
start_headless_compositor "$workdir" 800 600
unset DISPLAY QT_WAYLAND_DISABLE_WINDOWDECORATION
export QT_QPA_PLATFORM=wayland QT_WAYLAND_DECORATION=bradient NO_AT_BRIDGE=1
export QOR_SCREEN_BACKGROUND="#$headless_background"
cd "$workdir"
"$1" --gtest_brief=1
