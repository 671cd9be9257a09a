#!/usr/bin/env bash
# Fails when a Windows program outgrows its size budget: the window 512 KiB,
# the command 768 KiB, and both together, as the installer and the portable
# archive install them, 1.25 MiB.
#
#   scripts/windows-sizes.sh qor-mission-generator.exe qor-mission.exe
set -euo pipefail

window=$1 command=$2
status=0
check() {
    local what=$1 size=$2 budget=$3
    if ((size > budget)); then
        echo "windows-sizes: $what: $size bytes, over the budget of $budget" >&2
        status=1
    else
        echo "windows-sizes: $what: $size bytes, within the budget of $budget"
    fi
}
window_size=$(stat -c %s "$window")
command_size=$(stat -c %s "$command")
check "$(basename "$window")" "$window_size" $((512 * 1024))
check "$(basename "$command")" "$command_size" $((768 * 1024))
check "both programs" $((window_size + command_size)) $((1280 * 1024))
exit $status
