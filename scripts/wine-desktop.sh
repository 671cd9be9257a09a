# Sourced by the screenshot scripts: a fresh wine prefix on a virtual X display,
# both gone again when the script exits, and a program started in a wine
# desktop of its own, so that wine draws its title bar.
#   start_wine_desktop NAME SIZE PROGRAM [ARGUMENT...]
#       starts it and sets $desktop to the X window of the desktop

workdir=$(mktemp -d)
# wineserver keeps its socket in a folder under TMPDIR, which goes with the rest.
export TMPDIR="$workdir/tmp"
mkdir "$TMPDIR"
export WINEPREFIX="$workdir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
source scripts/virtual-display.sh
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_virtual_display
    rm -rf "$workdir"
}
trap cleanup EXIT

start_virtual_display "$workdir" 1024x768x24
wineboot --init </dev/null >/dev/null 2>&1

start_wine_desktop() {
    local name=$1 size=$2
    shift 2
    wine explorer /desktop="$name,$size" "$@" >/dev/null 2>&1 &
    desktop=
    for _ in $(seq 100); do
        desktop=$(xwininfo -root -tree |
            awk -v title="\"$name - Wine desktop\"" 'index($0, title) { print $1; exit }')
        [ -n "$desktop" ] && break
        sleep 0.2
    done
    [ -n "$desktop" ] || { echo "$(basename "$0"): no wine desktop appeared" >&2; exit 1; }
}
