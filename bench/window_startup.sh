#!/usr/bin/env bash
# Measures the window program's start-up under Xvfb: the time from starting the
# process to its main window being mapped, and the peak resident memory at that
# point. One warm-up run, then the median of five.
#
#   bench/window_startup.sh [path/to/qor-mission-generator]
#
# Needs xvfb and x11-utils (xwininfo). Targets: under 300 ms and under 60 MB.
set -euo pipefail

program=$(realpath "${1:-$(dirname "$0")/../build/bin/qor-mission-generator}")
caption="QOR Random Mission Generator 0.01b"
runs=5
target_ms=300
target_mb=60

[[ -x $program ]] || { echo "window_startup: no program at $program" >&2; exit 2; }
for tool in Xvfb xwininfo; do
    command -v "$tool" >/dev/null || { echo "window_startup: $tool is missing" >&2; exit 2; }
done

workdir=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$workdir/display" 2>/dev/null &
xvfb_pid=$!
until [[ -s $workdir/display ]]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "window_startup: Xvfb did not start" >&2; exit 2; }
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$workdir/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

window_mapped() {
    xwininfo -name "$caption" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Prints "<milliseconds> <peak resident kB>" for one run.
measure_once() {
    local start end pid peak
    start=$(date +%s%N)
    (cd "$workdir" && exec "$program" 2>"$workdir/stderr") &
    pid=$!
    until window_mapped; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "window_startup: the program ended early:" >&2
            cat "$workdir/stderr" >&2
            exit 1
        fi
    done
    end=$(date +%s%N)
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure_once >/dev/null
: >"$workdir/results"
for ((run = 1; run <= runs; run++)); do
    measure_once | tee -a "$workdir/results" | awk -v r="$run" '{ printf "run %d: %d ms, %.1f MB\n", r, $1, $2 / 1024 }'
done

ms=$(cut -d' ' -f1 "$workdir/results" | median)
kb=$(cut -d' ' -f2 "$workdir/results" | median)
mb=$(awk -v kb="$kb" 'BEGIN { printf "%.1f", kb / 1024 }')
echo "median of $runs: start to window mapped $ms ms (target < $target_ms), peak RSS $mb MB (target < $target_mb)"
