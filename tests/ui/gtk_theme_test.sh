#!/usr/bin/env bash
# Runs the window's tests of the mouse and the keys on a virtual X display with
# a window manager, under the GTK platform theme, which Qt loads on the desktop
# named (GNOME, XFCE, MATE, Cinnamon): its key bindings have Enter press a
# focused check box. Usage: gtk_theme_test.sh TEST_PROGRAM DESKTOP
set -euo pipefail
source "$(dirname "$0")/../../scripts/virtual-display.sh"
workdir=$(mktemp -d)
cleanup() {
    [ -z "${window_manager_pid:-}" ] || kill "$window_manager_pid" 2>/dev/null || true
    stop_virtual_display
    rm -rf "$workdir"
}
trap cleanup EXIT
start_virtual_display "$workdir" 1024x768x24
# Without one, a window is not always made active.
openbox --sm-disable >/dev/null 2>&1 &
window_manager_pid=$!
# The tests start once the window manager has taken the screen, which it says
# on the root window; on a busy machine that takes a while.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
# What GTK and the X libraries keep until the end is theirs; the same tests
# look for the program's own leaks in the headless run.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=$2 QOR_EXPECTED_PLATFORM_THEME=gtk3
"$1" --gtest_filter='PlatformTheme.*:InputTest.*:Qt/WindowScenarios.*' --gtest_brief=1
