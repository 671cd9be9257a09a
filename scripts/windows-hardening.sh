#!/usr/bin/env bash
# Checks that Windows programs are hardened: ASLR with high entropy, DEP and
# terminal-server awareness among their PE characteristics, and the stack
# protector and fortified functions of libssp linked in (its messages are in
# the program), not taken from a DLL.
#
#   scripts/windows-hardening.sh PROGRAM.exe...
set -euo pipefail

fail() {
    echo "windows-hardening: $*" >&2
    exit 1
}

for program in "$@"; do
    headers=$(x86_64-w64-mingw32-objdump -p "$program")
    for characteristic in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do
        grep -qw "$characteristic" <<<"$headers" || fail "$program lacks $characteristic"
    done
    ! grep -qi 'DLL Name: libssp' <<<"$headers" || fail "$program imports libssp"
    for message in 'stack smashing detected' 'buffer overflow detected'; do
        grep -qa "$message" "$program" || fail "$program has no stack protector ($message)"
    done
    echo "windows-hardening: $(basename "$program"): high-entropy ASLR, DEP, terminal-server aware, stack protector"
done
