# shellcheck shell=bash
# Sourced by the tests that run the window on Wayland: a headless Wayland
# compositor (weston) that draws in memory, on a plain background, and lets
# weston-screenshooter take what it shows.

# start_headless_compositor FOLDER WIDTH HEIGHT: starts weston with one output
# of that size, its runtime folder, socket, settings and log in FOLDER, and
# exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY; the background is of one colour,
# headless_background (red, green and blue in hexadecimal).
headless_background=204060
start_headless_compositor() {
    export XDG_RUNTIME_DIR=$1/runtime WAYLAND_DISPLAY=wl
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    printf '[core]\nidle-time=0\n[shell]\nbackground-image=\nbackground-color=%s\npanel-position=none\n' \
        "0xff$headless_background" >"$1/weston.ini"
    # Later westons name the renderer in an option of their own.
    local renderer=--use-pixman
    [[ $(weston --help 2>&1) != *--renderer* ]] || renderer=--renderer=pixman
    weston --config="$1/weston.ini" --backend=headless-backend.so "$renderer" \
        --width="$2" --height="$3" --socket="$WAYLAND_DISPLAY" --debug >/dev/null 2>"$1/weston.log" &
    headless_compositor_pid=$!
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || {
        echo "$0: the headless compositor did not start; its words:" >&2
        cat "$1/weston.log" >&2
        return 1
    }
}

stop_headless_compositor() {
    [ -z "${headless_compositor_pid:-}" ] || kill "$headless_compositor_pid" 2>/dev/null || true
    [ -z "${headless_compositor_pid:-}" ] || wait "$headless_compositor_pid" 2>/dev/null || true
}
