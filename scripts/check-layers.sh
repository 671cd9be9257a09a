#!/usr/bin/env bash
# Fails when an include crosses a layer: the Windows API helpers (platform/)
# include nothing of the others, the core (mission/) nothing of the windows or
# the command, the shared window rules nothing of either window, the command
# or the Windows helpers, the command nothing of the windows, each window
# nothing of the other or of the command (nor the Qt one of the Windows
# helpers), and no production folder anything of tests/, bench/, fuzz/ or
# tools/. Where a layer includes another's header, that header is one the
# other publishes (below); the rest are its internals, for its own sources,
# programs, tests, benchmarks and tools. Quoted and angled includes are both
# read; relative ones ("../x.h") are taken from the including file's folder.
#   check-layers.sh [SOURCE FOLDER, default this checkout]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

support="tests bench fuzz tools"
declare -A forbidden=(
    [platform]="mission window_rules ui win32 cli $support"
    [mission]="window_rules ui win32 cli $support"
    [window_rules]="platform ui win32 cli $support"
    [cli]="ui win32 $support"
    [ui]="platform win32 cli $support"
    [win32]="ui cli $support"
)

# The headers each layer publishes. The core keeps the safe save's parts and
# its seams for the tests; the command and the windows are top layers, whose
# headers are their own. release.h is the one the build writes from
# mission/release.h.in.
declare -A published=(
    [platform]="file_paths.h system_library.h windows_text.h"
    [mission]="catalogue.h collation.h command_options.h mission_check.h mission_format.h
        mission_writer.h random_source.h release.h reproduction.h safe_save.h shown_text.h"
    [window_rules]="window_controller.h window_layout.h window_rules.h"
    [cli]=""
    [ui]=""
    [win32]=""
)

faults=0
fail() {
    echo "check-layers: $*" >&2
    faults=$((faults + 1))
}

# Each list as " a.h b.h ", of headers that are there.
for layer in "${!published[@]}"; do
    read -r -d '' -a headers <<<"${published[$layer]}" || true
    for header in "${headers[@]}"; do
        [[ -f $layer/$header || -f $layer/$header.in ]] ||
            fail "$layer/ publishes $header, which it does not have"
    done
    published[$layer]=" ${headers[*]} "
done

# Each include as FILE:LINE:NAME.
includes() {
    find "$1" -type f -regex '.*\.\(c\|cpp\|h\|in\|rc\)' | sort |
        xargs -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
        sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1:\2/'
}

for layer in "${!forbidden[@]}"; do
    while IFS= read -r line; do
        place=${line%:*} name=${line##*:} header=${line##*:}
        if [[ $header == ../* || $header == ./* ]]; then
            header=$(realpath -m --relative-to=. "$(dirname "${place%:*}")/$header")
        fi
        target=${header%%/*}
        if [[ " ${forbidden[$layer]} " == *" $target "* ]]; then
            fail "$place: includes $name: $layer/ may not include $target/"
        elif [[ $target != "$layer" && -n ${published[$target]+set} &&
            ${published[$target]} != *" ${header#*/} "* ]]; then
            fail "$place: includes $name, which $target/ does not publish"
        fi
    done < <(includes "$layer")
done

if ((faults)); then
    echo "check-layers: $faults fault(s) in the layers" >&2
    exit 1
fi
echo "check-layers: no include crosses a layer"
