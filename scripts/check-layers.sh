#!/usr/bin/env bash
# Fails when an include crosses a layer: the Windows API helpers (platform/)
# include nothing of the others, the core (mission/) nothing of the windows or
# the command, the shared window rules nothing of either window, the command
# or the Windows helpers, the command nothing of the windows, each window
# nothing of the other or of the command (nor the Qt one of the Windows
# helpers), and no production folder anything of tests/, bench/, fuzz/ or
# tools/. Where a layer includes another's header, that header is one the
# other publishes (the PUBLIC list of qor_publish_headers in its
# CMakeLists.txt); the rest are its internals. Quoted and angled includes are
# both read; relative ones ("../x.h") are taken from the including file's
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."

support="tests bench fuzz tools"
declare -A forbidden=(
    [platform]="mission window_rules ui win32 cli $support"
    [mission]="window_rules ui win32 cli $support"
    [window_rules]="platform ui win32 cli $support"
    [cli]="ui win32 $support"
    [ui]="platform win32 cli $support"
    [win32]="ui cli $support"
)

# The headers a layer publishes, one a line.
published_headers() {
    awk '/^qor_publish_headers\(/ { on = 1 } on { print } on && /\)/ { exit }' "$1/CMakeLists.txt" |
        tr -s '() \t' '\n' | sed -n '/^PUBLIC$/,$p' | grep '\.h$' || true
}
declare -A published=()
for layer in "${!forbidden[@]}"; do
    published[$layer]=" $(published_headers "$layer" | tr '\n' ' ')"
done

# The path an include names, as the include root or the file's folder
# resolves it.
included_path() {
    local file=$1 name=$2
    if [[ $name == ../* || $name == ./* ]]; then
        name=$(realpath -m --relative-to=. "$(dirname "$file")/$name")
    fi
    echo "$name"
}

crossings=0
for layer in "${!forbidden[@]}"; do
    while IFS= read -r line; do
        file=${line%%:*}
        name=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$line")
        header=$(included_path "$file" "$name")
        target=${header%%/*}
        if [[ $target != "$layer" && -n ${published[$target]+set} && -f $header &&
            ${published[$target]} != *" ${header#*/} "* ]]; then
            echo "check-layers: ${line%%#*} includes $name, which $target/ does not publish" >&2
            crossings=$((crossings + 1))
        fi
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
