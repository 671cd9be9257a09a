# Sourced by the scripts that run wine: a virtual X display on a free number.

# start_virtual_display FOLDER SIZE: starts Xvfb with one screen of SIZE
# (such as 1024x768x24), noting its number in FOLDER, and exports DISPLAY. The
# display stays as it is between clients (-noreset), as a desktop's does.
start_virtual_display() {
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp -noreset 3>"$1/display" 2>/dev/null &
    virtual_display_pid=$!
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
    [ -s "$1/display" ] || { echo "$0: the virtual display did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$1/display")"
}

stop_virtual_display() {
    [ -z "${virtual_display_pid:-}" ] || kill "$virtual_display_pid" 2>/dev/null || true
    [ -z "${virtual_display_pid:-}" ] || wait "$virtual_display_pid" 2>/dev/null || true
}
