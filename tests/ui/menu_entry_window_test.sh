#!/usr/bin/env bash
# A Linux pilot's road from QOR in a wine prefix to a mission in QOR's folder:
# in a home of its own, with a prefix whose QOR folder has a name that a shell
# or a desktop entry would read otherwise, qor-mission finds the folder and
# writes the menu entry, which desktop-file-validate takes without a word;
# gtk-launch starts the window from the entry on a virtual display, Enter there
# writes vaskel.m into QOR's folder, and the entry is removed again.
# Usage: menu_entry_window_test.sh COMMAND WINDOW_PROGRAM
set -euo pipefail
source "$(dirname "$0")/../../scripts/virtual-display.sh"
command=$1
window_program=$2
workdir=$(mktemp -d)
cleanup() {
    [ -z "${window_pid:-}" ] || kill "$window_pid" 2>/dev/null || true
    [ -z "${window_manager_pid:-}" ] || kill "$window_manager_pid" 2>/dev/null || true
    stop_virtual_display
    rm -rf "$workdir"
}
trap cleanup EXIT
fail() {
    echo "$0: $*" >&2
    exit 1
}

# within SECONDS COMMAND...: runs COMMAND until it succeeds, for SECONDS at most.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

export HOME=$workdir/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$workdir/runtime NO_AT_BRIDGE=1
unset WINEPREFIX WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
qor="$HOME/.wine/drive_c/Program Files/QOR \$HOME \\ 'x' %f"
mkdir -p "$qor" "$HOME/.wine/drive_c/windows/system32"
printf '@echo off\r\n' >"$qor/Qor.Bat"
mkdir "$workdir/bin"
ln -s "$window_program" "$workdir/bin/qor-mission-generator"
export PATH=$workdir/bin:$PATH

found=$("$command" --find-qor) || fail "--find-qor finds nothing"
[[ $found == "$qor" ]] || fail "--find-qor lists '$found', not '$qor'"
"$command" --install-menu-entry >/dev/null || fail "--install-menu-entry fails"
entry=$XDG_DATA_HOME/applications/qor-mission-generator.desktop
[ -f "$entry" ] || fail "no $entry"
said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses the entry: $said"
[ -z "$said" ] || fail "desktop-file-validate says: $said"

start_virtual_display "$workdir" 1024x768x24
openbox --sm-disable >/dev/null 2>&1 &
window_manager_pid=$!
within 10 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "the window manager does not start"

# From the entry, as the desktop's menu starts it.
(cd "$workdir" && gtk-launch qor-mission-generator >/dev/null 2>&1) ||
    fail "gtk-launch cannot start the entry"
window_id() { window=$(xdotool search --onlyvisible --name '^QOR Random Mission Generator' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
within 60 window_id || fail "the window does not show"
window_pid=$(xdotool getwindowpid "$window")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Return
within 30 test -s "$qor/vaskel.m" || fail "Enter in the window wrote no vaskel.m in QOR's folder"
"$command" --check "$qor/vaskel.m" >/dev/null || fail "the mission in QOR's folder is not whole"
[ ! -e "$HOME/vaskel.m" ] && [ ! -e "$workdir/vaskel.m" ] || fail "a mission landed elsewhere too"
kill "$window_pid"
window_pid=

"$command" --remove-menu-entry >/dev/null || fail "--remove-menu-entry fails"
[ ! -e "$entry" ] || fail "$entry stays after --remove-menu-entry"
echo "the window started from the menu entry wrote $qor/vaskel.m"
