#!/usr/bin/env bash
# Fails when an include crosses a layer: the core (mission/) includes nothing
# of the windows or the command, the shared window rules nothing of either
# window or the command, the command nothing of the windows, each window
# nothing of the other or of the command, and no production folder anything of
# tests/, bench/, fuzz/ or tools/. Quoted and angled includes are both read;
# relative ones ("../x.h") are taken from the including file's folder.
set -euo pipefail
cd "$(dirname "$0")/.."

support="tests bench fuzz tools"
declare -A forbidden=(
    [mission]="window_rules ui win32 cli $support"
    [window_rules]="ui win32 cli $support"
    [cli]="ui win32 $support"
    [ui]="win32 cli $support"
    [win32]="ui cli $support"
)

# The top folder an include names, as the include root or the file's folder
# resolves it.
included_layer() {
    local file=$1 name=$2
    if [[ $name == ../* || $name == ./* ]]; then
        name=$(realpath -m --relative-to=. "$(dirname "$file")/$name")
    fi
    echo "${name%%/*}"
}

crossings=0
for layer in "${!forbidden[@]}"; do
    while IFS= read -r line; do
        file=${line%%:*}
        name=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$line")
        target=$(included_layer "$file" "$name")
        for banned in ${forbidden[$layer]}; do
            if [[ $target == "$banned" ]]; then
                echo "check-layers: ${line%%#*} includes $name: $layer/ may not include $banned/" >&2
                crossings=$((crossings + 1))
            fi
        done
    done < <(git ls-files -- "$layer" | grep -E '\.(c|cpp|h|in|rc)$' |
        xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' || true)
done

if ((crossings)); then
    echo "check-layers: $crossings include(s) cross a layer" >&2
    exit 1
fi
echo "check-layers: no include crosses a layer"
